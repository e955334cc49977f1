/*
 * Holds the English and Japanese wording of the player check, each Text with the English first,
 * and picks the reason shown when a window's path is missing. The caller chooses a language with
 * In, then fills the "{}" by position, so both languages must keep the same placeholders in the
 * same order. What WhyNoPath answers goes into the placeholder of kPathNone. No text ends in a
 * line break, because the program adds one as it writes.
 */
#include "check_text.h"

namespace nirevo::check::text {

const Text kHeading = {
    "nirevo-check ({}-bit): the module's own search for the player's window",
    "nirevo-check（{}ビット版）：モジュールと同じ方法でプレイヤーを探します"};
const Text kInspectionNoVersion = {
    "process inspection: none (the Windows version could not be read)",
    "プロセスの調べ方：なし（Windows のバージョンを取得できませんでした）"};
// The ids are those Windows reports in dwPlatformId: 2 for the NT family, 1 for the Windows 95
// family. Both are written into their texts, so of the inspection lines only kInspectionUnknown
// takes a value.
const Text kInspectionPsapi = {"process inspection: PSAPI (Windows NT family, platform id 2)",
                               "プロセスの調べ方：PSAPI（Windows NT 系、プラットフォーム ID 2）"};
const Text kInspectionToolhelp = {
    "process inspection: Toolhelp (Windows 95 family, platform id 1)",
    "プロセスの調べ方：Toolhelp（Windows 95 系、プラットフォーム ID 1）"};
const Text kInspectionUnknown = {"process inspection: none (unknown platform id {})",
                                 "プロセスの調べ方：なし（不明なプラットフォーム ID {}）"};

const Text kQualifies = {"qualifies: window {}, pid {}",
                         "プレイヤーとみなします：ウィンドウ {}、pid {}"};
const Text kNotThePlayer = {"not the player: window {}, pid {}",
                            "プレイヤーではありません：ウィンドウ {}、pid {}"};
const Text kTitleLine = {"  title: \"{}\"", "  タイトル：\"{}\""};
const Text kPathFound = {"  path: \"{}\"", "  パス：\"{}\""};
const Text kPathNotLookedUp = {"  path: not looked up (the title rules the window out)",
                               "  パス：調べていません（タイトルで対象外です）"};
const Text kPathNone = {"  path: none ({})", "  パス：なし（{}）"};
const Text kHasWinamp = {"  title contains \"Winamp\": {}", "  タイトルに \"Winamp\" を含む：{}"};
// Worded as a negative so that a yes speaks for the window, as in the other two tests. A title
// with "Winamp AL" gets yes from kHasWinamp and no here.
const Text kLacksWinampAl = {"  title does not contain \"Winamp AL\": {}",
                             "  タイトルに \"Winamp AL\" を含まない：{}"};
const Text kPathHasPlayer = {"  path contains \"\\Winamp\\winamp.exe\": {}",
                             "  パスに \"\\Winamp\\winamp.exe\" を含む：{}"};
const Text kYes = {"yes", "はい"};
const Text kNo = {"no", "いいえ"};
// A third answer, so that a test that was not run is not read as one that failed.
const Text kNotChecked = {"not checked", "調べていません"};

const Text kNoWinampTitle = {"no top-level window has \"Winamp\" in its title",
                             "タイトルに \"Winamp\" を含むトップレベルウィンドウはありません"};
const Text kResultNone = {
    "result: no window qualifies, so iswinamprun answers 0",
    "結果：条件を満たすウィンドウがないので、iswinamprun は 0 を返します"};
// The second line is indented by the width of the label: eight columns for "result: ", but six in
// Japanese, where each of the three characters of 結果： fills two columns. The answer and title
// texts below keep the same count.
const Text kResultWindow = {
    "result: the module would use window {} (the last that qualifies),\n"
    "        so iswinamprun answers 1",
    "結果：モジュールはウィンドウ {}（条件を満たす最後のもの）を使うので、\n"
    "      iswinamprun は 1 を返します"};

const Text kAnswers = {"answer: the player answers (playback state {}: {}),\n"
                       "        so commands reach it",
                       "応答：プレイヤーは応答しました（再生状態 {}：{}）。\n"
                       "      コマンドは届きます"};
const Text kPlaying = {"playing", "再生中"};
const Text kPaused = {"paused", "一時停止中"};
const Text kStopped = {"stopped", "停止中"};
const Text kUnknownState = {"unknown", "不明"};
const Text kDoesNotAnswer = {
    "answer: the player does not answer: commands are refused (400) until it does;\n"
    "        iswinamprun still answers 1",
    "応答：プレイヤーが応答しません。応答するまでコマンドは拒否されます（400）。\n"
    "      iswinamprun は 1 を返し続けます"};

const Text kWideTitles = {
    "titles: the player gives them in Unicode (Winamp 5 or later), so every\n"
    "        character reaches the ghost",
    "曲名：プレイヤーが Unicode で渡すので（Winamp 5 以降）、\n"
    "      どの文字もゴーストに届きます"};
const Text kAnsiTitles = {
    "titles: no Unicode title (a player older than Winamp 5, or an empty\n"
    "        playlist): a character the system's code page lacks is lost",
    "曲名：Unicode の曲名がありません（Winamp 5 より前のプレイヤーか、\n"
    "      プレイリストが空です）。システムの文字コードにない文字は失われます"};

const Text kPressEnter = {"Press Enter to close this window.",
                          "Enter キーを押すと、このウィンドウを閉じます。"};
const Text kUsage = {"usage: nirevo-check [--lang ja|en]",
                     "使い方：nirevo-check [--lang ja|en]"};

// A Japanese reason too long for one line takes two, the second under the
// first one's text.
const Text& WhyNoPath(player::ImagePathFailure failure) {
  using player::ImagePathFailure;
  // Static, so the reference returned stays valid after the call.
  static const Text kNone = {"none", "なし"};
  static const Text kVersion = {"the Windows version could not be read",
                                "Windows のバージョンを取得できませんでした"};
  static const Text kPlatform = {"unknown platform", "不明なプラットフォームです"};
  static const Text kPsapiMissing = {"PSAPI.DLL is missing", "PSAPI.DLL がありません"};
  // The Japanese indent of 14 columns matches the start of kPathNone: two spaces and six
  // characters of two columns each. The English line comes to 73 columns with its brackets, so it
  // needs no break.
  static const Text kPsapiIncomplete = {
      "PSAPI.DLL lacks EnumProcessModules or GetModuleFileNameExA",
      "PSAPI.DLL に EnumProcessModules か\n"
      "              GetModuleFileNameExA がありません"};
  static const Text kNotOpened = {"the process could not be opened",
                                  "プロセスを開けませんでした"};
  // A 32-bit process cannot list the modules of a 64-bit one through PSAPI. Other causes are
  // possible, so the text only asks.
  static const Text kNotReadable = {"its module list could not be read: a 64-bit program?",
                                    "モジュール一覧を読めませんでした。\n"
                                    "              64ビットのプログラムの可能性があります"};
  static const Text kToolhelpMissing = {"kernel32 lacks the Toolhelp functions",
                                        "kernel32 に Toolhelp の関数がありません"};
  static const Text kSnapshot = {"no process snapshot",
                                 "プロセスのスナップショットを作れませんでした"};
  static const Text kNotInSnapshot = {"the process is not in the snapshot",
                                      "スナップショットにそのプロセスがありません"};
  // Without a default, a compiler that checks enum switches can warn when a new failure has no
  // reason here. A value outside the enum reaches the return below.
  switch (failure) {
    case ImagePathFailure::kNone: return kNone;
    case ImagePathFailure::kVersionQueryFailed: return kVersion;
    case ImagePathFailure::kUnknownPlatform: return kPlatform;
    case ImagePathFailure::kPsapiMissing: return kPsapiMissing;
    case ImagePathFailure::kPsapiIncomplete: return kPsapiIncomplete;
    case ImagePathFailure::kProcessNotOpened: return kNotOpened;
    case ImagePathFailure::kModuleNotReadable: return kNotReadable;
    case ImagePathFailure::kToolhelpMissing: return kToolhelpMissing;
    case ImagePathFailure::kSnapshotFailed: return kSnapshot;
    case ImagePathFailure::kNotInSnapshot: return kNotInSnapshot;
  }
  return kNone;
}

}  // namespace nirevo::check::text
