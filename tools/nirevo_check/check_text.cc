#include "check_text.h"

namespace nirevo::check::text {

const Text kHeading = {
    "nirevo-check ({}-bit): the module's own search for the player's window",
    "nirevo-check（{}ビット版）：モジュールと同じ方法でプレイヤーのウィンドウを探します"};
const Text kInspectionNoVersion = {
    "process inspection: none (the Windows version could not be read)",
    "プロセスの調べ方：なし（Windows のバージョンを取得できませんでした）"};
const Text kInspectionPsapi = {"process inspection: PSAPI (Windows NT family, platform id 2)",
                               "プロセスの調べ方：PSAPI（Windows NT 系、プラットフォーム ID 2）"};
const Text kInspectionToolhelp = {
    "process inspection: Toolhelp (Windows 95 family, platform id 1)",
    "プロセスの調べ方：Toolhelp（Windows 95 系、プラットフォーム ID 1）"};
const Text kInspectionUnknown = {"process inspection: none (unknown platform id {})",
                                 "プロセスの調べ方：なし（不明なプラットフォーム ID {}）"};

const Text kWindowLine = {
    "{}  pid {}  title \"{}\"  path {}  |  title has \"Winamp\": yes, \"Winamp AL\": {}, "
    "path has \"\\Winamp\\winamp.exe\": {}  =>  {}",
    "{}  pid {}  タイトル \"{}\"  パス {}  |  タイトルに \"Winamp\"：あり、\"Winamp AL\"：{}、"
    "パスに \"\\Winamp\\winamp.exe\"：{}  =>  {}"};
const Text kPathFound = {"\"{}\"", "\"{}\""};
const Text kPathNotLookedUp = {"not looked up", "（調べていません）"};
const Text kPathNone = {"none: {}", "なし：{}"};
const Text kYes = {"yes", "あり"};
const Text kNo = {"no", "なし"};
const Text kQualifies = {"qualifies", "プレイヤーとみなします"};
const Text kNotThePlayer = {"not the player", "プレイヤーではありません"};

const Text kNoWinampTitle = {"no top-level window has \"Winamp\" in its title",
                             "タイトルに \"Winamp\" を含むトップレベルウィンドウはありません"};
const Text kResultNone = {
    "result: no window qualifies, so iswinamprun answers 0",
    "結果：条件を満たすウィンドウがないので、iswinamprun は 0 を返します"};
const Text kResultWindow = {
    "result: the module would use window {} (the last one that qualifies), so iswinamprun "
    "answers 1",
    "結果：モジュールはウィンドウ {}（条件を満たす最後のウィンドウ）を使うので、iswinamprun は "
    "1 を返します"};

const Text kAnswers = {"answer: the player answers: playback state {} ({}), so commands reach it",
                       "応答：プレイヤーは応答しました。再生状態は {}（{}）で、コマンドは"
                       "プレイヤーに届きます"};
const Text kPlaying = {"playing", "再生中"};
const Text kPaused = {"paused", "一時停止中"};
const Text kStopped = {"stopped", "停止中"};
const Text kUnknownState = {"unknown", "不明"};
const Text kDoesNotAnswer = {
    "answer: the player does not answer: commands are refused (400) until it does; iswinamprun "
    "still answers 1",
    "応答：プレイヤーが応答しません。応答するまでコマンドは拒否されます（400）。iswinamprun は "
    "1 を返したままです"};

const Text kPressEnter = {"Press Enter to close this window.",
                          "Enter キーを押すと、このウィンドウを閉じます。"};
const Text kUsage = {"usage: nirevo-check [--lang ja|en]",
                     "使い方：nirevo-check [--lang ja|en]"};

const Text& WhyNoPath(player::ImagePathFailure failure) {
  using player::ImagePathFailure;
  static const Text kNone = {"none", "なし"};
  static const Text kVersion = {"the Windows version could not be read",
                                "Windows のバージョンを取得できませんでした"};
  static const Text kPlatform = {"unknown platform", "不明なプラットフォームです"};
  static const Text kPsapiMissing = {"PSAPI.DLL is missing", "PSAPI.DLL がありません"};
  static const Text kPsapiIncomplete = {
      "PSAPI.DLL lacks EnumProcessModules or GetModuleFileNameExA",
      "PSAPI.DLL に EnumProcessModules か GetModuleFileNameExA がありません"};
  static const Text kNotOpened = {"the process could not be opened",
                                  "プロセスを開けませんでした"};
  static const Text kNotReadable = {
      "the process's module list could not be read (a 64-bit program seen from the 32-bit "
      "module?)",
      "プロセスのモジュール一覧を読めませんでした（32ビットのモジュールからは読めない64ビットの"
      "プログラムかもしれません）"};
  static const Text kToolhelpMissing = {"kernel32 lacks the Toolhelp functions",
                                        "kernel32 に Toolhelp の関数がありません"};
  static const Text kSnapshot = {"no process snapshot",
                                 "プロセスのスナップショットを作れませんでした"};
  static const Text kNotInSnapshot = {"the process is not in the snapshot",
                                      "スナップショットにそのプロセスがありません"};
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
