#include "interface/header_text.h"

#include <limits>

#include "interface/sakura_script_text.h"

namespace nirevo {
namespace {

// The most bytes one UTF-16 unit becomes: three in UTF-8 (a surrogate pair,
// two units, becomes four), two in a double-byte code page.
constexpr std::size_t kMostBytesPerUnit = 3;

std::size_t AppendWide(platform::Platform& platform, std::uint32_t code_page,
                       const std::u16string& wide, std::string& out) {
  if (wide.empty()) return 0;
  if (wide.size() > std::numeric_limits<int>::max() / kMostBytesPerUnit) return 0;
  const std::size_t start = out.size();
  const int room = static_cast<int>(wide.size() * kMostBytesPerUnit);
  out.resize(start + static_cast<std::size_t>(room));
  const int written = platform.WideCharToMultiByte(code_page, wide.data(),
                                                   static_cast<int>(wide.size()), &out[start], room);
  out.resize(start + static_cast<std::size_t>(written > 0 ? written : 0));
  return out.size() - start;
}

}  // namespace

HeaderText HeaderText::SakuraScript(const HeaderText& title) {
  HeaderText text = WrittenEvenEmpty(title);
  text.sakura_script_ = true;
  return text;
}

HeaderText HeaderText::WrittenEvenEmpty(HeaderText text) {
  text.written_empty_ = true;
  return text;
}

std::size_t HeaderText::AppendIn(platform::Platform& platform, std::uint32_t code_page,
                                 std::string& out) const {
  if (!sakura_script_) return AppendConverted(platform, code_page, out);
  // Escaped in the answer's own set: the conversion may make a backslash
  // (Shift_JIS writes the yen sign as one).
  std::string converted;
  if (AppendConverted(platform, code_page, converted) == 0) return 0;
  const std::size_t start = out.size();
  AppendSakuraScript(platform, code_page, converted, out);
  return out.size() - start;
}

std::size_t HeaderText::AppendConverted(platform::Platform& platform, std::uint32_t code_page,
                                        std::string& out) const {
  if (is_wide_) return AppendWide(platform, code_page, wide_, out);
  if (code_page_ == 0 || code_page_ == code_page) {
    out.append(bytes_);
    return bytes_.size();
  }
  // A title in another ANSI code page: through UTF-16, as Windows converts.
  if (bytes_.empty() || bytes_.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    return 0;
  }
  std::u16string wide(bytes_.size(), u'\0');  // one unit a byte at most
  const int units = platform.MultiByteToWideChar(code_page_, bytes_.data(),
                                                 static_cast<int>(bytes_.size()), wide.data(),
                                                 static_cast<int>(wide.size()));
  if (units <= 0) return 0;
  wide.resize(static_cast<std::size_t>(units));
  return AppendWide(platform, code_page, wide, out);
}

}  // namespace nirevo
