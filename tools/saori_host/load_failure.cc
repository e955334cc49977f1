/*
 * Turns a load failure into one sentence in the chosen language, without a program name or line
 * break, which the caller adds.
 */
#include "load_failure.h"

namespace saori {

using nirevo::tools::Fill;
using nirevo::tools::Text;

std::string LoadFailureText(LoadFailure failure, const std::string& path, unsigned long code,
                            nirevo::tools::Language language) {
  static const Text kBadPath = {"bad module path: {}", "モジュールのパスが正しくありません：{}"};
  static const Text kCannotLoad = {"cannot load {} (error {})",
                                   "{} を読み込めません（エラー {}）"};
  static const Text kNotSaori = {
      "not a SAORI module: load, request or unload missing ({})",
      "SAORI モジュールではありません：load、request、unload のどれかがありません（{}）"};
  switch (failure) {
    case LoadFailure::kNone: return {};
    case LoadFailure::kBadPath: return Fill(kBadPath.In(language), {path});
    case LoadFailure::kCannotLoad:
      // Only this failure shows the code: path C:\a.dll with code 126 gives "cannot load C:\a.dll
      // (error 126)" in English.
      return Fill(kCannotLoad.In(language), {path, std::to_string(code)});
    case LoadFailure::kNotSaori: return Fill(kNotSaori.In(language), {path});
  }
  // Reached only by a value outside the enum, which gives an empty text as kNone does.
  return {};
}

}  // namespace saori
