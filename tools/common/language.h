// The language the tools speak to a person: Japanese where the user's
// interface language is Japanese, English elsewhere, and what --lang says
// wherever it is given. Only what a tool prints for a person is translated;
// a SAORI response is passed on as the module wrote it.
#ifndef NIREVO_TOOLS_COMMON_LANGUAGE_H_
#define NIREVO_TOOLS_COMMON_LANGUAGE_H_

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace nirevo::tools {

enum class Language { kEnglish, kJapanese };

// The language of a Windows language id (GetUserDefaultUILanguage): Japanese
// for every sublanguage of LANG_JAPANESE, English for any other.
Language LanguageOfLangId(std::uint16_t lang_id);

// The value of --lang: "ja" or "en"; nothing for any other.
std::optional<Language> ParseLanguage(std::string_view value);

// A text in both languages, each in UTF-8.
struct Text {
  const char* english;
  const char* japanese;
  const char* In(Language language) const {
    return language == Language::kJapanese ? japanese : english;
  }
};

// `pattern` with each "{}" replaced by the next of `values`, in order; a
// "{}" beyond the values stays as it is.
std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> values);

}  // namespace nirevo::tools

#endif  // NIREVO_TOOLS_COMMON_LANGUAGE_H_
