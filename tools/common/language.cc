/*
 * Chooses the language from a Windows id or an option's value, and fills the holes of a text's
 * pattern.
 */
#include "language.h"

namespace nirevo::tools {

Language LanguageOfLangId(std::uint16_t lang_id) {
  constexpr std::uint16_t kPrimaryLanguageMask = 0x3ff;  // PRIMARYLANGID
  constexpr std::uint16_t kLangJapanese = 0x11;          // LANG_JAPANESE
  // The low ten bits hold the primary language: 0x0411 and 0x0811 both leave 0x11.
  return (lang_id & kPrimaryLanguageMask) == kLangJapanese ? Language::kJapanese
                                                          : Language::kEnglish;
}

std::optional<Language> ParseLanguage(std::string_view value) {
  if (value == "ja") return Language::kJapanese;
  if (value == "en") return Language::kEnglish;
  return std::nullopt;
}

std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> values) {
  std::string text;
  auto next = values.begin();
  for (std::size_t at = 0;;) {
    const std::size_t hole = pattern.find("{}", at);
    // Surplus values are dropped. After a hole at the very end, `at` equals the pattern's length
    // and substr gives empty text.
    if (hole == std::string_view::npos || next == values.end()) {
      text.append(pattern.substr(at));
      return text;
    }
    text.append(pattern.substr(at, hole - at)).append(*next++);
    at = hole + 2;
  }
}

}  // namespace nirevo::tools
