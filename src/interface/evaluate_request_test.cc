/*
 * Checks the security decision as a plain table, then whole requests through a TestHost with a
 * simulated player running. The request tests compare the full response text, so status, header
 * order and line ends are all fixed by them. What the player received is examined as well, because
 * a refused request must not touch it. The module loaded by the host has policy 2, which serves
 * Local and Unknown callers.
 */
#include "interface/evaluate_request.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/test_host.h"

namespace nirevo {
namespace {

using test::Answer;
using test::ExecuteText;
using test::SimDesktop;
using test::TestHost;

// Policies 1 and -1 have no case of their own in the function and must behave as 2 does: only
// External is refused.
TEST(CheckSecurityLevelTest, PolicyTable) {
  using L = SecurityLevel;
  struct Case { std::int32_t policy; L level; bool served; };
  const Case cases[] = {
      {0, L::kLocal, true},  {0, L::kUnknown, true},  {0, L::kExternal, true},
      {1, L::kLocal, true},  {1, L::kUnknown, true},  {1, L::kExternal, false},
      {2, L::kLocal, true},  {2, L::kUnknown, true},  {2, L::kExternal, false},
      {3, L::kLocal, true},  {3, L::kUnknown, false}, {3, L::kExternal, false},
      {-1, L::kLocal, true}, {-1, L::kUnknown, true}, {-1, L::kExternal, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CheckSecurityLevel(c.policy, c.level), c.served)
        << "policy " << c.policy << " level " << static_cast<int>(c.level);
  }
}

// `host` is declared after `desktop` because it is built from it and must be destroyed first. The
// constructor body runs after both, so the player appears once the module is already loaded.
// TearDown runs while `host` is still alive, so the desktop must balance even with a module
// current.
class EvaluateRequestTest : public ::testing::Test {
 protected:
  EvaluateRequestTest() { player = &desktop.player(desktop.AddPlayer()); }
  void TearDown() override { EXPECT_TRUE(desktop.Balanced()); }

  SimDesktop desktop;
  test::SimPlayer* player;
  TestHost host{desktop};
};

TEST_F(EvaluateRequestTest, StatusByCallerAndMethod) {
  struct Case { std::string request; std::string status; bool player_reached; };
  const std::string play = "Argument0: play\r\n";
  // Values match exactly: "local" and "Local " count as Unknown and are still served. Of two equal
  // headers the first decides, so External then Local is refused while the reverse is served. The
  // method ends at " SAORI/", so version 2.0 passes, but a bare "EXECUTE" line keeps its CR and
  // matches nothing.
  const std::vector<Case> cases = {
      {"GET Version SAORI/1.0\r\n\r\n", "200 OK", false},
      {"GET Version SAORI/1.0\r\nSecurityLevel: Local\r\n\r\n", "200 OK", false},
      {"GET Version SAORI/1.0\r\nSecurityLevel: External\r\n\r\n", "400 Bad Request", false},
      {"EXECUTE SAORI/1.0\r\n" + play + "\r\n", "204 No Content", true},
      {"EXECUTE SAORI/1.0\r\nSecurityLevel: local\r\n" + play + "\r\n", "204 No Content", true},
      {"EXECUTE SAORI/1.0\r\nSecurityLevel: Local \r\n" + play + "\r\n", "204 No Content", true},
      {"EXECUTE SAORI/1.0\r\nSecurityLevel: External\r\n" + play + "\r\n", "400 Bad Request", false},
      {"EXECUTE SAORI/1.0\r\nSecurityLevel: External\r\nSecurityLevel: Local\r\n" + play + "\r\n",
       "400 Bad Request", false},
      {"EXECUTE SAORI/1.0\r\nSecurityLevel: Local\r\nSecurityLevel: External\r\n" + play + "\r\n",
       "204 No Content", true},
      {"EXECUTE SAORI/1.0\r\nSecurityLevel: Local\r\n\r\n", "400 Bad Request", false},
      {"EXECUTE SAORI/1.0\r\nargument0: play\r\n\r\n", "400 Bad Request", false},
      {"EXECUTE SAORI/2.0\r\n" + play + "\r\n", "204 No Content", true},
      {"execute SAORI/1.0\r\n" + play + "\r\n", "400 Bad Request", false},
      {"GET SAORI/1.0\r\n" + play + "\r\n", "400 Bad Request", false},
      {"EXECUTE\r\n" + play + "\r\n", "400 Bad Request", false},
      {"", "400 Bad Request", false},
  };
  for (const Case& c : cases) {
    // The cases share one player, so a command left from an earlier case would make a refused one
    // look as if it had reached it.
    player->received.clear();
    EXPECT_EQ(host.Request(c.request), Answer(c.status)) << c.request;
    EXPECT_EQ(!player->received.empty(), c.player_reached) << c.request;
  }
}

TEST_F(EvaluateRequestTest, EmptyArgument0StillReachesTheDispatcher) {
  // The dispatcher searches for the player and, with it running, answers an
  // unknown word without "Argument1" with 204.
  EXPECT_EQ(host.Request(ExecuteText({{"Argument0", ""}})), Answer("204 No Content"));
  // With this title the window no longer passes for the player's, so the same request now fails in
  // the dispatcher.
  desktop.window(reinterpret_cast<platform::WindowHandle>(0x10)).title = "closed";
  EXPECT_EQ(host.Request(ExecuteText({{"Argument0", ""}})), Answer("400 Bad Request"));
}

TEST_F(EvaluateRequestTest, CharsetAndSenderAreTheModulesOwnAndNeverTwice) {
  // The player's 255 is reported as 100 in the answer.
  player->volume = 255;
  // The request's "Charset" chooses between the two sets an answer is in;
  // one the module does not write in is answered in Shift_JIS.
  for (const auto& [asked, answered] : {std::pair{"UTF-8", "UTF-8"}, {"EUC-JP", "Shift_JIS"}}) {
    // The caller's "Sender" must not be echoed, and "Result" falls between the module's two
    // headers because names are written in byte order.
    EXPECT_EQ(host.Request(ExecuteText({{"Sender", "someone"},
                                        {"Charset", asked},
                                        {"Argument0", "getvolume"}})),
              "SAORI/1.0 200 OK\r\nCharset: " + std::string(answered) +
                  "\r\nResult: 100\r\nSender: nirevo\r\n\r\n");
  }
}

}  // namespace
}  // namespace nirevo
