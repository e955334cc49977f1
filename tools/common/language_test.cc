/*
 * Tests the choice of language and the filling of patterns, then checks the texts of the tools
 * themselves. The helpers IsUtf8 and Holes let one loop hold every listed text to the same rules.
 * The list is kept by hand, so a new text is checked only once it is added there.
 */
#include "common/language.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "nirevo_check/check_text.h"
#include "saori_call/saori_call_text.h"
#include "saori_host/load_failure.h"

namespace nirevo::tools {
namespace {

// The Japanese rows differ only above the low ten bits. 0x0410 and 0x0412 lie on either side of
// Japanese, so a mask that loses a low bit, or a comparison by range, would show.
TEST(LanguageTest, JapaneseOnlyWhereTheInterfaceLanguageIsJapanese) {
  const std::pair<std::uint16_t, Language> cases[] = {
      {0x0411, Language::kJapanese},  // ja-JP
      {0x0011, Language::kJapanese},  // Japanese, neutral
      {0x0811, Language::kJapanese},  // another sublanguage of Japanese
      {0x0409, Language::kEnglish},   // en-US
      {0x0804, Language::kEnglish},   // zh-CN
      {0x0412, Language::kEnglish},   // ko-KR
      {0x0000, Language::kEnglish},   // neutral
      {0x0410, Language::kEnglish},   // it-IT: 0x10, one below Japanese
  };
  for (const auto& [lang_id, language] : cases) {
    EXPECT_EQ(LanguageOfLangId(lang_id), language) << std::hex << lang_id;
  }
}

TEST(LanguageTest, LangOptionTakesJaOrEnOnly) {
  EXPECT_EQ(ParseLanguage("ja"), Language::kJapanese);
  EXPECT_EQ(ParseLanguage("en"), Language::kEnglish);
  // The match is exact: another case, a region suffix and a trailing space are each refused.
  for (const char* rejected : {"", "JA", "jp", "ja-JP", "english", "ja "}) {
    EXPECT_FALSE(ParseLanguage(rejected).has_value()) << '"' << rejected << '"';
  }
}

// Values and holes need not be equal in number: a value without a hole vanishes, and a hole
// without a value stays in the text.
TEST(LanguageTest, FillReplacesEachHoleInOrder) {
  EXPECT_EQ(Fill("{} of {}", {"1", "2"}), "1 of 2");
  EXPECT_EQ(Fill("再生状態は {}（{}）", {"1", "再生中"}), "再生状態は 1（再生中）");
  EXPECT_EQ(Fill("no holes", {"x"}), "no holes");
  EXPECT_EQ(Fill("{} and {}", {"only"}), "only and {}");
  EXPECT_EQ(Fill("{}{}", {"{}", "b"}), "{}b");  // a value is never filled itself
  EXPECT_EQ(Fill("", {}), "");
}

// Steps from character to character by the length each lead byte announces. It checks the form of
// the sequences, not which code points they spell.
bool IsUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    // Unsigned, because a plain char may be negative from 0x80 up and the shifts would then give
    // other numbers. A lead of 0xE6 shifted by 4 is 14, so three bytes; 0x81 fits no pattern and
    // gets length 0.
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3
                               : (lead >> 3) == 30                 ? 4
                                                                   : 0;
    // Refuses a sequence cut off by the end of the text before the loop below could read past it.
    // Length 0 must stop here too, or `i` would never advance.
    if (length == 0 || i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      // A continuation byte has the top bits 10, which is 2 after the shift.
      if ((static_cast<unsigned char>(text[i + k]) >> 6) != 2) return false;
    }
    i += length;
  }
  return true;
}

std::size_t Holes(std::string_view text) {
  std::size_t holes = 0;
  // Moves on by two, past the whole hole, as Fill does, so both count the same holes: "{}{}" has
  // two.
  for (std::size_t at = text.find("{}"); at != std::string_view::npos; at = text.find("{}", at + 2)) {
    ++holes;
  }
  return holes;
}

// Every text of the tools, in both languages: the same holes, so that each
// language says the same facts; English in ASCII; Japanese in UTF-8 and in
// Japanese (not the English left untranslated).
TEST(LanguageTest, EveryTextIsInBothLanguages) {
  namespace check = nirevo::check::text;
  namespace call = saori_call::text;
  std::vector<const Text*> texts = {
      &check::kHeading,       &check::kInspectionNoVersion, &check::kInspectionPsapi,
      &check::kInspectionToolhelp, &check::kInspectionUnknown, &check::kQualifies,
      &check::kNotThePlayer,  &check::kTitleLine,          &check::kPathNotLookedUp,
      &check::kPathNone,      &check::kHasWinamp,          &check::kLacksWinampAl,
      &check::kPathHasPlayer, &check::kYes,                &check::kNo,
      &check::kNotChecked,   &check::kPathFound,
      &check::kNoWinampTitle, &check::kResultNone,         &check::kResultWindow,
      &check::kAnswers,       &check::kPlaying,            &check::kPaused,
      &check::kStopped,       &check::kUnknownState,       &check::kDoesNotAnswer,
      &check::kPressEnter,    &check::kUsage,              &call::kUsage,
      &call::kCannotRead,     &call::kNoBlock};
  using player::ImagePathFailure;
  // These ten go in last, and the comparison at the end of the test counts back ten from the end.
  // A failure added here needs that number raised, and a text added after them would shift the
  // range.
  for (ImagePathFailure failure :
       {ImagePathFailure::kNone, ImagePathFailure::kVersionQueryFailed,
        ImagePathFailure::kUnknownPlatform, ImagePathFailure::kPsapiMissing,
        ImagePathFailure::kPsapiIncomplete, ImagePathFailure::kProcessNotOpened,
        ImagePathFailure::kModuleNotReadable, ImagePathFailure::kToolhelpMissing,
        ImagePathFailure::kSnapshotFailed, ImagePathFailure::kNotInSnapshot}) {
    // Keeps the address of what WhyNoPath refers to, so that Text must outlive this loop.
    texts.push_back(&check::WhyNoPath(failure));
  }
  for (const Text* text : texts) {
    const std::string_view english = text->english, japanese = text->japanese;
    EXPECT_FALSE(english.empty());
    // Fill goes by position: a translation short of a hole would silently lose a value, and one
    // with a hole too many would print "{}".
    EXPECT_EQ(Holes(english), Holes(japanese)) << english << "\n" << japanese;
    EXPECT_TRUE(IsUtf8(japanese)) << japanese;
    // Compares the characters, not the pointers, as both are string views here.
    EXPECT_NE(english, japanese);
    bool ascii = true;
    // Without the cast, a byte from 0x80 up could be negative where char is signed, and would pass
    // as ASCII.
    for (char c : english) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    EXPECT_TRUE(ascii) << english;
  }
  // Each reason names a failure of its own.
  for (std::size_t i = texts.size() - 10; i < texts.size(); ++i) {
    // Starting at i + 1 compares each pair once, 45 pairs for the ten, and never a text with
    // itself.
    for (std::size_t k = i + 1; k < texts.size(); ++k) {
      EXPECT_STRNE(texts[i]->japanese, texts[k]->japanese);
    }
  }
}

TEST(LanguageTest, LoadFailuresNameTheModuleAndTheCode) {
  using saori::LoadFailure;
  // Every row is given the same path and error code, so the expected text shows which failures
  // mention them: the code appears only for kCannotLoad, and kNone says nothing at all.
  struct Case {
    LoadFailure failure;
    Language language;
    const char* said;
  };
  const Case cases[] = {
      {LoadFailure::kNone, Language::kJapanese, ""},
      {LoadFailure::kBadPath, Language::kEnglish, "bad module path: C:\\x.dll"},
      {LoadFailure::kBadPath, Language::kJapanese, "モジュールのパスが正しくありません：C:\\x.dll"},
      {LoadFailure::kCannotLoad, Language::kEnglish, "cannot load C:\\x.dll (error 126)"},
      {LoadFailure::kCannotLoad, Language::kJapanese, "C:\\x.dll を読み込めません（エラー 126）"},
      {LoadFailure::kNotSaori, Language::kEnglish,
       "not a SAORI module: load, request or unload missing (C:\\x.dll)"},
      {LoadFailure::kNotSaori, Language::kJapanese,
       "SAORI モジュールではありません：load、request、unload のどれかがありません（C:\\x.dll）"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(saori::LoadFailureText(c.failure, "C:\\x.dll", 126, c.language), c.said);
  }
}

}  // namespace
}  // namespace nirevo::tools
