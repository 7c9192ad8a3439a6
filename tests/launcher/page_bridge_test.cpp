// The page bridge: each command text against what it does (window calls,
// workers, events), the map filter, the address check and the resize rule.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "launcher/app/launch_game.h"
#include "launcher/app/page_bridge.h"
#include "launcher/app/test_invites.h"
#include "launcher/update/launcher_state.h"
#include "tests/launcher/bridge_recorder.h"
#include "tests/launcher/launcher_fixture.h"
#include "tests/launcher/launcher_test_util.h"

namespace qm::launcher {
namespace {

using Strings = std::vector<std::string>;

class PageBridge : public qm::test::LauncherFolderTest {
 protected:
  PageBridge() {
    reset_invite_state();
    reset_page_ready();
    launcher_config_defaults(launcher_config());
  }
  ~PageBridge() override {
    reset_invite_state();
    reset_page_ready();
    update_running.store(false);
  }
  // The client's settings.json of whoever runs the tests stays out of it.
  qm::test::ScopedEnv local_{"LOCALAPPDATA", std::nullopt};
  qm::test::ScopedEnv app_{"APPDATA", std::nullopt};
  qm::test::ScopedEnv home_{"HOME", at("home").string()};
  qm::test::BridgeRecorder rec_;
};

TEST_F(PageBridge, EachCommandLeadsToItsAction) {
  struct Case {
    const char* message;
    Strings host_calls;
    Strings workers;
    Strings events;
  };
  const Case cases[] = {
      {R"({"cmd":"minimize"})", {"minimize"}, {}, {}},
      {R"({"cmd":"close"})", {"close"}, {}, {}},
      {R"({"cmd":"dragWindow"})", {"drag"}, {}, {}},
      {R"({"cmd":"restartNow"})", {"restart"}, {}, {}},
      {R"({"cmd":"openPanel","view":"shop"})", {"panel:shop"}, {}, {}},
      {R"({"cmd":"openPanel","view":""})", {"panel:news"}, {}, {}},
      {R"({"cmd":"openPanel"})", {"panel:news"}, {}, {}},
      {R"({"cmd":"openPanel","view":"a&b#c"})", {"panel:a&b#c"}, {}, {}},
      {R"({"cmd":"closePanel"})", {"panel-close"}, {}, {}},
      {R"({"cmd":"setShape","shape":"settings"})", {"shape:settings"}, {}, {}},
      {R"({"cmd":"setShape","shape":"main"})", {"shape:main"}, {}, {}},
      {R"({"cmd":"resizeWindow","w":1000,"h":700})", {"resize:1000x700"}, {}, {}},
      {R"({"cmd":"resizeWindow"})", {"resize:800x600"}, {}, {}},
      {R"({"cmd":"resizeWindow","w":0,"h":600})", {}, {}, {}},
      {R"({"cmd":"resizeWindow","w":800,"h":-5})", {}, {}, {}},
      {R"({"cmd":"resizeWindow","w":1,"h":2147483647})", {"resize:1x16384"}, {}, {}},
      {R"({"cmd":"resizeWindow","w":99999999999,"h":700})", {"resize:16384x700"}, {}, {}},
      {R"({"cmd":"openURL","url":"https://example.org/a"})", {"url:https://example.org/a"}, {}, {}},
      {R"({"cmd":"openURL","url":"HTTPS://EXAMPLE.ORG"})", {"url:HTTPS://EXAMPLE.ORG"}, {}, {}},
      {R"({"cmd":"openURL","url":"http://x"})", {"url:http://x"}, {}, {}},
      {R"({"cmd":"openURL","url":"file:///etc/passwd"})", {}, {}, {}},
      {R"({"cmd":"openURL","url":"mailto:a@b"})", {}, {}, {}},
      {R"x({"cmd":"openURL","url":"javascript:alert(1)"})x", {}, {}, {}},
      {R"({"cmd":"openURL","url":"httpx://x"})", {}, {}, {}},
      {R"({"cmd":"openURL","url":""})", {}, {}, {}},
      {R"({"cmd":"launch"})", {}, {"launch"}, {}},
      {R"({"cmd":"launch","betaMode":true})", {}, {"launch"}, {}},
      {R"({"cmd":"launchWithMap","map":"North Farm-2!"})", {}, {"launch"}, {}},
      {R"({"cmd":"watchSpectator","map":"!!"})", {}, {"launch"}, {}},
      {R"({"cmd":"loginBeta","username":"u","password":"p"})", {}, {"beta-login"}, {}},
      {R"({"cmd":"requestTestInvite","name":"n"})", {}, {"invite"}, {}},
      {R"({"cmd":"checkUpdates"})", {}, {"update"}, {}},
      {R"({"cmd":"repair"})", {}, {"update"}, {}},
      {R"({"cmd":"clearBetaCreds"})", {}, {}, {}},
      // Unknown, differently cased or missing commands, and a posted string.
      {R"({"cmd":"Launch"})", {}, {}, {}},
      {R"({"cmd":"selfDestruct"})", {}, {}, {}},
      {R"({"command":"close"})", {}, {}, {}},
      {R"({"cmd":""})", {}, {}, {}},
      {R"("{\"cmd\":\"close\"}")", {}, {}, {}},
      {"", {}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    qm::test::RecordingHost& host = rec_.host;
    const size_t before = host.calls().size();
    rec_.clear();
    handle_web_message(c.message);
    const Strings calls = host.calls();
    EXPECT_EQ(Strings(calls.begin() + static_cast<long>(before), calls.end()), c.host_calls);
    EXPECT_EQ(rec_.worker_kinds(), c.workers);
    EXPECT_EQ(rec_.events(), c.events);
  }
}

TEST_F(PageBridge, WindowCommandsWithoutAWindowDoNothing) {
  set_bridge_host(nullptr);
  for (const char* m : {R"({"cmd":"minimize"})", R"({"cmd":"openPanel"})", R"({"cmd":"openURL","url":"http://x"})",
                        R"({"cmd":"setShape","shape":"settings"})"}) {
    handle_web_message(m);
  }
  EXPECT_TRUE(rec_.host.calls().empty());
}

TEST_F(PageBridge, ClosedEntryGateBlocksOnlyThePlainLaunch) {
  invite_entry_allowed.store(false);
  handle_web_message(R"({"cmd":"launch"})");
  EXPECT_TRUE(rec_.worker_kinds().empty());
  EXPECT_EQ(rec_.events(), Strings{"{\"event\":\"testInviteBlocked\"}"});
  rec_.clear();
  handle_web_message(R"({"cmd":"launchWithMap","map":"x"})");
  handle_web_message(R"({"cmd":"watchSpectator","map":"x"})");
  EXPECT_EQ(rec_.worker_kinds(), (Strings{"launch", "launch"}));
  EXPECT_TRUE(rec_.events().empty());
}

TEST_F(PageBridge, ReadyTwiceStartsOnePollButTwoProbesAndQueries) {
  handle_web_message(R"({"cmd":"ready"})");
  handle_web_message(R"({"cmd":"ready"})");
  EXPECT_TRUE(page_ready());
  EXPECT_EQ(rec_.worker_kinds(), (Strings{"status-probe", "invite", "invite-poll", "status-probe", "invite"}));
  const Strings calls = rec_.host.calls();
  EXPECT_EQ(calls, (Strings{"shape:main", "shape:main"}));
  Strings versions;
  int settings = 0;
  for (const std::string& e : rec_.events()) {
    if (e.find("\"event\":\"version\"") != std::string::npos) versions.push_back(e);
    if (e.find("\"event\":\"settings\"") != std::string::npos) ++settings;
  }
  EXPECT_EQ(versions, (Strings{"{\"event\":\"version\",\"value\":\"1.0.0\"}",
                               "{\"event\":\"version\",\"value\":\"1.0.0\"}"}));
  EXPECT_EQ(settings, 2);
  invite_polling.store(false);
}

TEST_F(PageBridge, SaveSettingsReadsTheDataMembers) {
  handle_web_message(
      R"({"cmd":"saveSettings","mode":"borderless","data":{"mode":"fullscreen","vsync":true,"gfxQuality":1,"gfxResolution":2}})");
  const std::string text = qm::test::read_file(at("settings.ini"));
  EXPECT_NE(text.find("mode = fullscreen\n"), std::string::npos);
  EXPECT_NE(text.find("vsync = 1\n"), std::string::npos);
  EXPECT_NE(text.find("unlimited_fps = 1\n"), std::string::npos);
  EXPECT_NE(text.find("[graphics]\nquality = 1\nresolution = 1\n"), std::string::npos);
  EXPECT_EQ(text.find("borderless"), std::string::npos);
}

TEST(MapFilter, KeepsLettersDigitsAndUnderscoreUpTo23) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"North Farm-2!", "NorthFarm2"},
      {"Dungeon_2", "Dungeon_2"},
      {"abcdefghijklmnopqrstuvwxyzabcd", "abcdefghijklmnopqrstuvw"},
      {"!!-- ..", ""},
      {"", ""},
      {"m\xC3\xA1p", "mp"},
      {"a/../b;rm -rf", "abrmrf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(filter_map_name(c.in), c.out);
  }
}

TEST(ResizeRule, KeepsCentreAndTopUnlessPastTheBottom) {
  struct Case {
    int left, top, right, bottom, w, h, screen_h;
    WindowBox expected;
  };
  const Case cases[] = {
      {100, 50, 900, 650, 1000, 700, 1080, {0, 50, 1000, 700}},
      {500, 50, 1300, 650, 1000, 700, 1080, {400, 50, 1000, 700}},
      {500, 500, 1300, 1100, 800, 700, 1080, {500, 190, 800, 700}},
      {500, 0, 1300, 600, 800, 1200, 1080, {500, -60, 800, 1200}},
      // Page numbers are clamped before any sum (these overflowed int).
      {0, 0, 800, 600, 1, 2147483647, 1080, {400, (1080 - 16384) / 2, 1, 16384}},
      {0, 2147483000, 800, 600, 800, 700, 1080, {0, 190, 800, 700}},
      {0, 0, 800, 600, 2147483647, 600, 1080, {0, 0, 16384, 600}},
      {0, 0, 800, 600, -2147483647 - 1, 0, 1080, {400, 0, 1, 1}},
      {2147483000, 0, 2147483647, 600, 800, 600, 1080, {2147482923, 0, 800, 600}},
  };
  for (const Case& c : cases) {
    const WindowBox got = resize_rule(c.left, c.top, c.right, c.bottom, c.w, c.h, c.screen_h);
    EXPECT_EQ(got.x, c.expected.x);
    EXPECT_EQ(got.y, c.expected.y);
    EXPECT_EQ(got.w, c.expected.w);
    EXPECT_EQ(got.h, c.expected.h);
  }
}

}  // namespace
}  // namespace qm::launcher
