/*
 * Tests the commands that take a number in "Argument1", from the request text down to the messages
 * the simulated player receives. A loop over cases clears the received messages before each
 * command and then compares the complete list, so extra messages and a wrong order are caught. The
 * expected message numbers and converted values are written out, apart from the argument checks,
 * which compute the milliseconds with the wrapping multiplication.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "player/player_arithmetic.h"
#include "testing/player_fixture.h"

namespace nirevo::player {
namespace {

using test::Answer;
using test::MenuMessage;
using test::Message;
using test::UserMessage;

class NumericTailTest : public test::PlayerFixture {};

// Uses "jumptime" to show how an argument is read, since its message carries the value. Leading
// zeros and "-0" are accepted. The limit is nine bytes with the sign, so "123456789" passes and
// "-123456789" does not. A plus sign, spaces, a decimal point, a hexadecimal prefix and bytes
// outside ASCII are refused, and then nothing is sent.
TEST_F(NumericTailTest, ArgumentChecks) {
  struct Case { std::string argument; bool accepted; std::int32_t seconds; };
  const std::vector<Case> cases = {
      {"0", true, 0},           {"-0", true, 0},         {"007", true, 7},
      {"90", true, 90},         {"-5", true, -5},        {"123456789", true, 123456789},
      {"-12345678", true, -12345678}, {"000000000", true, 0},
      {"1234567890", false, 0}, {"-123456789", false, 0}, {"", false, 0},
      {"-", false, 0},          {"+5", false, 0},        {"5 ", false, 0},
        {"1.5", false, 0},       {"--5", false, 0},
      {"0x10", false, 0},       {"5-", false, 0},        {"\xef\xbc\x95", false, 0},
  };
  for (const Case& c : cases) {
    player.received.clear();
    // A fixed answer from the player makes "Result" the same for each accepted argument, so only
    // the message differs.
    player.jump_answer = 1;
    const std::string response = host.Execute("jumptime", c.argument);
    if (c.accepted) {
      EXPECT_EQ(response, Answer("200 OK", {{"Result", "1"}})) << c.argument;
      EXPECT_EQ(player.received,
                std::vector<Message>{UserMessage(WrappingMultiply(c.seconds, 1000), 106)})
          << c.argument;
    } else {
      EXPECT_EQ(response, Answer("400 Bad Request")) << c.argument;
      EXPECT_TRUE(player.received.empty()) << c.argument;
    }
  }
}

// The missing argument is noticed before the word is looked at, so known and unknown words are
// treated alike.
TEST_F(NumericTailTest, WordsWithoutArgument1AreDoneWithNothingSent) {
  for (std::string word : {"jumptime", "playtrack", "setvolume", "anything"}) {
    EXPECT_EQ(host.Execute(word), Answer("204 No Content")) << word;
  }
  EXPECT_TRUE(player.received.empty());
}

// The second value would be refused as a number, so the 204 shows that it is not read; 100 percent
// arrives as level 255.
TEST_F(NumericTailTest, OnlyTheFirstArgument1Counts) {
  EXPECT_EQ(host.Request(test::ExecuteText(
                {{"Argument0", "setvolume"}, {"Argument1", "100"}, {"Argument1", "x"}})),
            Answer("204 No Content"));
  EXPECT_EQ(player.received, std::vector<Message>{UserMessage(255, 122)});
}

// Covers both sides of the 32-bit limit: 2147483 seconds make 2147483000 milliseconds and just
// fit, while 999999999 seconds wrap to -727380968. "Result" follows the player's answer and not
// the time asked for.
TEST_F(NumericTailTest, JumpTimeReportsThePlayersAnswer) {
  struct Case { std::string seconds; std::int32_t wparam; std::int32_t answer; std::string result; };
  const std::vector<Case> cases = {
      {"90", 90000, 0, "0"},
      {"-5", -5000, -1, "-1"},
      {"999999999", -727380968, 1, "1"},
      {"2147483", 2147483000, 0, "0"},
  };
  for (const Case& c : cases) {
    player.received.clear();
    player.jump_answer = c.answer;
    EXPECT_EQ(host.Execute("jumptime", c.seconds), Answer("200 OK", {{"Result", c.result}}))
        << c.seconds;
    EXPECT_EQ(player.received, std::vector<Message>{UserMessage(c.wparam, 106)}) << c.seconds;
  }
}

TEST_F(NumericTailTest, PlayTrackStopsSelectsAndPlays) {
  // The index sent is one less than the number, with no range check: "0" sends -1, and the
  // nine-byte "-99999999" sends -100000000.
  for (auto [number, index] : {std::pair{"1", 0}, {"0", -1}, {"12", 11}, {"-99999999", -100000000}}) {
    player.received.clear();
    EXPECT_EQ(host.Execute("playtrack", number), Answer("204 No Content")) << number;
    EXPECT_EQ(player.received, (std::vector<Message>{MenuMessage(40047), UserMessage(index, 121),
                                                     MenuMessage(40045)}))
        << number;
  }
  EXPECT_EQ(player.playing, 1);
}

TEST_F(NumericTailTest, SetVolumeSendsTheLevelAndReadsBack) {
  // Level 0 is never sent for 0 percent, which becomes 1. Values outside 0 to 100 are converted
  // like the others and not clamped: 101 gives 258 and -20 gives -49.
  for (auto [percent, level] : {std::pair{"0", 1}, {"20", 51}, {"40", 102}, {"100", 255},
                                {"101", 258}, {"-1", -1}, {"-20", -49}}) {
    player.received.clear();
    EXPECT_EQ(host.Execute("setvolume", percent), Answer("204 No Content")) << percent;
    EXPECT_EQ(player.received, std::vector<Message>{UserMessage(level, 122)}) << percent;
  }
  // Setting and then querying must give back the same percentage for each of the 101 values, so a
  // change to the rounding in one direction has to be matched in the other.
  for (int percent = 0; percent <= 100; ++percent) {
    host.Execute("setvolume", std::to_string(percent));
    EXPECT_EQ(host.Execute("getvolume"), Answer("200 OK", {{"Result", std::to_string(percent)}}));
  }
}

// "3" sends index 2 in both messages, first 213 and then 212. With three entries, "4" and "0" fall
// outside the list and answer 200 without a "Result", whereas "abc" is not a number and is refused
// with 400.
TEST_F(NumericTailTest, NumberedGetTitleCountsFromOne) {
  player.SetPlaylist(player_process(), {"a", "b", "c"});
  EXPECT_EQ(host.Execute("gettitle", "3"), Answer("200 OK", {{"Result", "c"}}));
  EXPECT_EQ(player.received, (std::vector<Message>{UserMessage(2, 213), UserMessage(2, 212)}));
  EXPECT_EQ(host.Execute("gettitle", "4"), Answer("200 OK"));
  EXPECT_EQ(host.Execute("gettitle", "0"), Answer("200 OK"));
  EXPECT_EQ(host.Execute("gettitle", "abc"), Answer("400 Bad Request"));
}

}  // namespace
}  // namespace nirevo::player
