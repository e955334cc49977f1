// What the stand-in Win32 functions (windows.h here) were called with, and
// what they answer: a call each, its arguments as numbers in the order the
// SDK declares them.
#ifndef NIREVO_TESTING_WIN32_API_WIN32_CALLS_H_
#define NIREVO_TESTING_WIN32_API_WIN32_CALLS_H_

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace nirevo::test::win32 {

struct Call {
  std::string function;
  std::vector<std::uintptr_t> arguments;
  bool operator==(const Call& other) const {
    return function == other.function && arguments == other.arguments;
  }
  // As a failing test shows it: GlobalAlloc(0x0, 0x28).
  friend std::ostream& operator<<(std::ostream& out, const Call& call) {
    out << call.function << "(" << std::hex << std::showbase;
    for (std::size_t i = 0; i < call.arguments.size(); ++i) {
      out << (i == 0 ? "" : ", ") << call.arguments[i];
    }
    return out << std::dec << std::noshowbase << ")";
  }
};

// Every call since the last Forget(), in order.
const std::vector<Call>& Calls();
void Forget();

// What the stand-ins answer: a call's success (nonzero) or count, a sent
// message's result, the bytes a read copies, the standard handle, whether it
// is a console, the most bytes one WriteFile writes, the user's language.
struct Answers {
  std::uintptr_t result = 1;
  void* std_handle = reinterpret_cast<void*>(0x50);
  bool console = false;
  std::uint32_t most_written = 0xFFFFFFFF;
  std::uint16_t ui_language = 0x0409;
  std::uintptr_t message_result = 0;
  std::size_t bytes_read = 0;
  std::uint32_t platform_id = 2;
  const char* exe_file = "";
  std::uint32_t process_id = 0;
};
Answers& NextAnswers();

// The bytes written to files, one after another.
const std::string& Written();

// The size fields that the platform set in the structures it passed.
std::uint32_t LastVersionInfoSize();
std::uint32_t LastProcessEntrySize();

}  // namespace nirevo::test::win32

#endif  // NIREVO_TESTING_WIN32_API_WIN32_CALLS_H_
