/*
 * Holds the messages of saori-call, each with the English first and the Japanese second. They are
 * written to standard error just as they stand, so each one carries its own final line break.
 */
#include "saori_call_text.h"

namespace saori_call::text {

// The descriptions start at column 20 in English and 21 in Japanese, counted from 0. A Japanese
// character takes two columns, so レベル is six wide, and padding must be counted in columns and not
// in characters.
const Text kUsage = {
    "usage: saori-call [options] MODULE.dll [ARGUMENT0 [ARGUMENT1 ...]]\n"
    "  sends one request to the SAORI module MODULE.dll and prints its response:\n"
    "  EXECUTE with Argument0, Argument1, ... or, without arguments, GET Version\n"
    "  --security LEVEL  the SecurityLevel header (default Local; \"\" leaves it out)\n"
    "  --utf8            ask for the answer in UTF-8 (default Shift_JIS)\n"
    "  --raw FILE        send FILE's bytes as the request (\"-\": standard input)\n"
    "  --version         send GET Version even with arguments\n"
    "  --echo            print the request before the response\n"
    "  --quiet           print nothing; only the exit status tells\n"
    "  --lang ja|en      the language of these messages\n"
    "  exit status: 0 for a 2xx response, 1 for any other response,\n"
    "               2 when the module cannot be used\n",
    "使い方：saori-call [オプション] モジュール.dll [引数0 [引数1 ...]]\n"
    "  SAORI モジュール（モジュール.dll）にリクエストを一つ送り、応答を表示します。\n"
    "  引数があれば Argument0、Argument1、… を付けた EXECUTE を、\n"
    "  なければ GET Version を送ります\n"
    "  --security レベル  SecurityLevel ヘッダの値（既定は Local。\n"
    "                     \"\" ならヘッダを付けません）\n"
    "  --utf8             応答を UTF-8 で受け取ります（既定は Shift_JIS）\n"
    "  --raw ファイル     ファイルの中身をそのままリクエストとして送ります\n"
    "                     （\"-\" なら標準入力から読みます）\n"
    "  --version          引数があっても GET Version を送ります\n"
    "  --echo             応答の前にリクエストを表示します\n"
    "  --quiet            何も表示せず、終了コードだけで結果を返します\n"
    "  --lang ja|en       このようなメッセージの言語\n"
    "  終了コード：2xx の応答なら 0、それ以外の応答なら 1、\n"
    "              モジュールを使えなければ 2\n"};
// The file name must already be UTF-8 when it is filled in, like the text around it; main converts
// it from the system's code page first.
const Text kCannotRead = {"saori-call: cannot read {}\n", "saori-call: {} を読み込めません\n"};
const Text kNoBlock = {"saori-call: the module answered no block\n",
                       "saori-call: モジュールが応答のブロックを返しませんでした\n"};

}  // namespace saori_call::text
