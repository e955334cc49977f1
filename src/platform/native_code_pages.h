// Windows' conversions between its code pages and UTF-16, for the builds
// without Win32: the native platform and the simulated desktop convert as
// Windows does, best fit and default characters included, from the very
// tables Windows' kernel reads (the NLS files, as Wine ships them).
#ifndef NIREVO_PLATFORM_NATIVE_CODE_PAGES_H_
#define NIREVO_PLATFORM_NATIVE_CODE_PAGES_H_

#include <cstdint>

namespace nirevo::platform::native {

// As IsDBCSLeadByteEx, MultiByteToWideChar and WideCharToMultiByte with
// flags 0 (see platform.h). A code page without a table fails (false, 0),
// as Windows fails one it does not know, and says so once on stderr.
bool IsDBCSLeadByteEx(std::uint32_t code_page, unsigned char byte);
int MultiByteToWideChar(std::uint32_t code_page, const char* text, int count, char16_t* wide,
                        int capacity);
int WideCharToMultiByte(std::uint32_t code_page, const char16_t* wide, int count, char* text,
                        int capacity);

}  // namespace nirevo::platform::native

#endif  // NIREVO_PLATFORM_NATIVE_CODE_PAGES_H_
