// A response header's value as the module holds it until the answer is
// written: the module's own text (ASCII: numbers and names, the same bytes
// in either character set of an answer), or a title as the player gave it,
// in UTF-16 or in the system's ANSI code page. Which character set the
// answer is in is the request's to say, so a title is converted once, where
// the answer is written.
#ifndef NIREVO_INTERFACE_HEADER_TEXT_H_
#define NIREVO_INTERFACE_HEADER_TEXT_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "platform/platform.h"

namespace nirevo {

class HeaderText {
 public:
  HeaderText() = default;
  // The module's own text: ASCII only.
  HeaderText(std::string text) : bytes_(std::move(text)) {}  // NOLINT(google-explicit-constructor)
  HeaderText(const char* text) : bytes_(text) {}              // NOLINT(google-explicit-constructor)

  static HeaderText Wide(std::u16string title) {
    HeaderText text;
    text.wide_ = std::move(title);
    text.is_wide_ = true;
    return text;
  }
  static HeaderText Ansi(std::string title, std::uint32_t code_page) {
    HeaderText text(std::move(title));
    text.code_page_ = code_page;
    return text;
  }

  // A title as SakuraScript text, for a ghost to speak: its "\" and "%"
  // escaped in the answer's character set, after the conversion to it;
  // written even when empty.
  static HeaderText SakuraScript(const HeaderText& title);
  // `text`, written even when empty, so that an engine that keeps the last
  // value it was sent for a header keeps this one.
  static HeaderText WrittenEvenEmpty(HeaderText text);

  bool empty() const { return is_wide_ ? wide_.empty() : bytes_.empty(); }
  bool written_when_empty() const { return written_empty_; }

  // Appends the value in `code_page` (Shift_JIS's 932 or UTF-8) to `out`,
  // characters the code page lacks as Windows converts them (escaped for
  // SakuraScript after that); answers the bytes appended, 0 when the
  // conversion failed.
  std::size_t AppendIn(platform::Platform& platform, std::uint32_t code_page,
                       std::string& out) const;

  // Module text compares as its bytes (for tests of the containers).
  friend bool operator==(const HeaderText& text, std::string_view bytes) {
    return !text.is_wide_ && text.code_page_ == 0 && text.bytes_ == bytes;
  }

 private:
  std::size_t AppendConverted(platform::Platform& platform, std::uint32_t code_page,
                              std::string& out) const;

  std::string bytes_;         // the module's text, or an ANSI title
  std::u16string wide_;       // a UTF-16 title
  std::uint32_t code_page_ = 0;  // an ANSI title's; 0 for the module's text
  bool is_wide_ = false;
  bool sakura_script_ = false;
  bool written_empty_ = false;
};

}  // namespace nirevo

#endif  // NIREVO_INTERFACE_HEADER_TEXT_H_
