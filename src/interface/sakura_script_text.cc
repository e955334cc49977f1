#include "interface/sakura_script_text.h"

namespace nirevo {

void AppendSakuraScript(platform::Platform& platform, std::uint32_t code_page,
                        std::string_view text, std::string& out) {
  // In UTF-8 no byte below 0x80 is part of another character.
  const bool double_byte = code_page != platform::kCodePageUtf8;
  bool trail = false;  // the byte is the second of a double-byte character
  for (const char c : text) {
    if (!trail && (c == '\\' || c == '%')) out.push_back('\\');
    out.push_back(c);
    trail = !trail && double_byte &&
            platform.IsDBCSLeadByteEx(code_page, static_cast<unsigned char>(c));
  }
}

}  // namespace nirevo
