// The guide's tutorial on the development server: the progress notice's
// bytes, the progress reports it answers, the map enter and "/dev tutorial"
// telling where the player stands; and what the generator writes for the
// guide: its steps, the shop keeper's menu help, the demo map's city guide,
// the demo strips and its portrait sheet.
#include "tools/dev_world/tutorial_service.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "client/assets/sprite_archive.h"
#include "client/core/loading/sprite_loaders.h"
#include "client/core/loading/sprite_makers.h"
#include "client/core/sprite_tables.h"
#include "client/net/messages.h"
#include "client/windows/tutorial/demos.h"
#include "client/windows/tutorial/navi.h"
#include "client/windows/tutorial/navi_state.h"
#include "client/world/chat/chat_messages.h"
#include "tests/support/recording_sprite_factory.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/dev_world/game_test_world.h"
#include "tools/dev_world/art_guide_portrait.h"
#include "tools/dev_world/city_hall.h"
#include "tools/dev_world/accounts.h"
#include "tools/dev_world/art_map3d.h"
#include "tools/dev_world/demo_contents.h"
#include "tools/dev_world/demo_map.h"
#include "tools/dev_world/server_tables.h"
#include "tools/dev_world/world_generator.h"

namespace {

namespace dw = qm::dev_world;
namespace net = qm::shared::net;
namespace navi = qm::client::navi;
namespace sprite = qm::shared::sprite;
using dw::Bytes;

// The report as the client's guide sends it: its tile, the step and the value.
Bytes report(std::int32_t step, std::int32_t value) {
  // The step goes at offset 11 and the value at 15, four bytes each, so a report needs 19 bytes to
  // hold both. The cases below use value 0 for a step entered, 1 for skipped and 2 for completed.
  // Negative numbers keep their bit pattern through the casts.
  Bytes m(net::kCommonCommandSize);
  make_common_command(m.data(), navi::kCmdProgress, 20, 21, 0);
  net::put_u32(m.data() + 11, static_cast<std::uint32_t>(step));
  net::put_u32(m.data() + 15, static_cast<std::uint32_t>(value));
  return m;
}

// The step starts at -1, which differs from the tutorial's first step 0, so an unfilled notice
// cannot pass for one at the start.
struct Notice {
  int step = -1;
  bool finished = false;
};

// The progress notice among `messages`, read at the client's offsets; none
// when there is no such notice.
std::optional<Notice> notice_in(const std::vector<Bytes>& messages) {
  // A later notice replaces an earlier one, so with several in one reply the last one counts, as
  // it would for a client that handles them in order.
  std::optional<Notice> found;
  for (const Bytes& m : messages) {
    // The size test comes first and stops the condition early, so the four bytes at 0 and the two
    // at 4 are read only from messages that have them.
    if (m.size() < 6 || net::get_u32(m.data()) != net::kMsgNotify || net::get_u16(m.data() + 4) != navi::kNotifyProgress) {
      continue;
    }
    // A wrong size fails the test but does not end the search. A notice that is too short is then
    // passed over, so bytes 6 to 8 are never read past its end.
    EXPECT_EQ(m.size(), navi::kProgressNotifySize);
    if (m.size() < navi::kProgressNotifySize) continue;
    // The step is a signed 16-bit number: bytes 0x2C 0x01 give 300, and 0xFF 0xFF would give -1.
    // The end mark is byte 8, where anything but zero means finished.
    found = Notice{static_cast<std::int16_t>(net::get_u16(m.data() + 6)), m[8] != 0};
  }
  return found;
}

// Pins the 16 bytes one by one. D0 14 A3 0F is 0x0FA314D0 and 94 0C is 3220, both low byte first;
// the step follows at 6, the end mark at 8 and 0x01F4, which is 500, at 10. Step 300 is 0x012C and
// so fills both step bytes, which a notice that wrote a single byte would get wrong.
TEST(TutorialService, TheNoticeHoldsTheStepTheEndAndTheReward) {
  struct Case {
    const char* what;
    dw::TutorialProgress progress;
    Bytes bytes;
  };
  const Case cases[] = {
      {"the start", {0, false}, {0xD0, 0x14, 0xA3, 0x0F, 0x94, 0x0C, 0, 0, 0, 0, 0xF4, 0x01, 0, 0, 0, 0}},
      {"step 3, going on", {3, false}, {0xD0, 0x14, 0xA3, 0x0F, 0x94, 0x0C, 3, 0, 0, 0, 0xF4, 0x01, 0, 0, 0, 0}},
      {"ended at step 4", {4, true}, {0xD0, 0x14, 0xA3, 0x0F, 0x94, 0x0C, 4, 0, 1, 0, 0xF4, 0x01, 0, 0, 0, 0}},
      {"a step past a byte", {300, false}, {0xD0, 0x14, 0xA3, 0x0F, 0x94, 0x0C, 0x2C, 0x01, 0, 0, 0xF4, 0x01, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(dw::tutorial_progress_bytes(c.progress), c.bytes) << c.what;
  // The server tools and the client each define these two numbers, so the checks keep the pairs
  // from drifting apart.
  EXPECT_EQ(dw::kTutorialNotice, navi::kNotifyProgress);
  EXPECT_EQ(dw::kCmdTutorialProgress, navi::kCmdProgress);
}

// The stored step is taken from the report and not counted on from the old one: from step 3, a
// report of step 4 with value 2 ends at step 4, finished. Entering a step also clears the finished
// mark, as the second case shows.
TEST(TutorialService, EachReportIsAnsweredWithWhereThePlayerNowStands) {
  struct Case {
    const char* what;
    dw::TutorialProgress before;
    std::int32_t step;
    std::int32_t value;
    dw::TutorialProgress after;
    const char* record;
  };
  const Case cases[] = {
      {"a step entered", {0, false}, 1, 0, {1, false}, "2772 step 1 entered"},
      {"a step entered brings a finished tutorial back", {4, true}, 2, 0, {2, false}, "2772 step 2 entered"},
      {"skipped", {2, false}, 2, 1, {2, true}, "2772 step 2 skipped"},
      {"completed", {3, false}, 4, 2, {4, true}, "2772 step 4 completed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The call changes the progress in place, so it works on a copy and the case table stays as
    // written.
    dw::TutorialProgress progress = c.before;
    const dw::TutorialAnswer answer = dw::answer_tutorial_progress(progress, report(c.step, c.value));
    EXPECT_EQ(progress.step, c.after.step);
    EXPECT_EQ(progress.finished, c.after.finished);
    EXPECT_EQ(answer.record, c.record);
    ASSERT_EQ(answer.messages.size(), 1u);
    // The answer is compared with the notice built from the expected progress, which ties the
    // reply to the state that was stored.
    EXPECT_EQ(answer.messages[0], dw::tutorial_progress_bytes(c.after));
  }
}

// A refusal has three parts, checked for each case: no message goes back, the reason is recorded,
// and the progress stays as it was.
TEST(TutorialService, WhatItCannotTakeIsNotedAndLeavesTheProgress) {
  struct Case {
    const char* what;
    Bytes message;
    const char* record;
  };
  Bytes short_report = report(1, 0);
  // The value takes bytes 15 to 18, so 18 bytes are one short of holding it.
  short_report.resize(18);
  Bytes head_only = report(1, 0);
  // Six bytes end before the step at offset 11, so neither number can be read.
  head_only.resize(6);
  const Case cases[] = {
      {"a report too short for its value", short_report, "2772 short request refused"},
      {"a report of the head only", head_only, "2772 short request refused"},
      {"a negative step", report(-1, 0), "2772 step out of range refused"},
      {"a step the notice cannot carry", report(40000, 0), "2772 step out of range refused"},
      {"an unknown value", report(1, 9), "2772 step 1 value 9 refused"},
      {"a negative value", report(1, -1), "2772 step 1 value -1 refused"},
      {"the first server-side condition", report(1, 3), "2772 step 1 waits for a condition the demo never grants"},
      {"the second server-side condition", report(1, 4), "2772 step 1 waits for a condition the demo never grants"},
  };
  // Step 40000 is above 32767, the most the notice's signed 16-bit step can hold. Values 3 and 4
  // are known but refused with a reason of their own, apart from an unknown value such as 9.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starting at step 2 makes an unwanted change visible, since the reports name step 1 and a
    // reset would give 0.
    dw::TutorialProgress progress{2, false};
    const dw::TutorialAnswer answer = dw::answer_tutorial_progress(progress, c.message);
    EXPECT_TRUE(answer.messages.empty());
    EXPECT_EQ(answer.record, c.record);
    EXPECT_EQ(progress.step, 2);
    EXPECT_FALSE(progress.finished);
  }
}

// Runs reports through the whole game service instead of calling the tutorial functions directly.
// The progress is kept in conn, so it lasts through the sends and map enters of one test.
class TutorialOnTheServer : public ::testing::Test {
 protected:
  dw::Reply send(const Bytes& m) { return world.service.handle(conn, m, 1000); }
  dw::Reply chat(std::string_view line) { return send(make_chat_plain(20, 20, conn.character, line)); }
  // The map entered again from the table request, as after a cache replay.
  dw::Reply enter_again() {
    // The phase and the cache mark are put back to where the service takes a table request.
    // conn.tutorial is left alone, and that is why a second entry can resume.
    conn.phase = dw::GameConnection::Phase::entered;
    conn.cache_checked = true;
    Bytes request(net::kTableRequestSize);
    net::make_table_request(request.data(), net::TableFlags{});
    return send(request);
  }
  // Gives the newest line of the record, so it has to be read right after the send it checks. The
  // record must hold at least one line, because back() on an empty list is undefined.
  const std::string& last_record() const { return world.record.lines().back(); }

  dw::test_world::GameWorld world;
  dw::GameConnection conn = dw::test_world::alba_in_map(20, 20);
};

TEST_F(TutorialOnTheServer, TheMapEnterStartsTheTutorialAndAReentryResumesWhereThePlayerStands) {
  const dw::Reply first = enter_again();
  ASSERT_FALSE(first.close);
  // Shows that the request led to a real map enter, so the notice found next came along with it.
  ASSERT_NE(dw::test_world::map_enter_in(first.messages), nullptr);
  std::optional<Notice> at_entry = notice_in(first.messages);
  ASSERT_TRUE(at_entry.has_value()) << "the map enter tells the guide where to start";
  EXPECT_EQ(at_entry->step, 0);
  EXPECT_FALSE(at_entry->finished);

  // The player goes on to step 2: the answer and the next map enter agree.
  std::optional<Notice> answered = notice_in(send(report(2, 0)).messages);
  ASSERT_TRUE(answered.has_value());
  EXPECT_EQ(answered->step, 2);
  EXPECT_FALSE(answered->finished);
  // The service puts "tutorial " in front of the text that answer_tutorial_progress returns.
  EXPECT_EQ(last_record(), "tutorial 2772 step 2 entered");
  std::optional<Notice> resumed = notice_in(enter_again().messages);
  ASSERT_TRUE(resumed.has_value());
  EXPECT_EQ(resumed->step, 2);
  EXPECT_FALSE(resumed->finished);

  // Skipped: every later entry says it is over.
  answered = notice_in(send(report(2, 1)).messages);
  ASSERT_TRUE(answered.has_value());
  EXPECT_TRUE(answered->finished);
  resumed = notice_in(enter_again().messages);
  ASSERT_TRUE(resumed.has_value());
  // Skipping keeps the step at 2 and changes the finished mark alone, so the client still learns
  // where the player stopped.
  EXPECT_EQ(resumed->step, 2);
  EXPECT_TRUE(resumed->finished);
}

TEST_F(TutorialOnTheServer, TheDevLineStartsAFinishedTutorialOver) {
  // Value 2 at step 4 completes the tutorial. The check after it makes sure there is a finished
  // one to start over.
  send(report(4, 2));
  ASSERT_TRUE(conn.tutorial.finished);
  const dw::Reply restarted = chat(dw::kTutorialLine);
  const std::optional<Notice> notice = notice_in(restarted.messages);
  ASSERT_TRUE(notice.has_value());
  EXPECT_EQ(notice->step, 0);
  EXPECT_FALSE(notice->finished);
  ASSERT_EQ(restarted.messages.size(), 1u) << "the line itself is not echoed";
  EXPECT_EQ(last_record(), "tutorial restarted at step 0");
  // Entering again shows that the restart was stored in the connection and not merely announced.
  const std::optional<Notice> resumed = notice_in(enter_again().messages);
  ASSERT_TRUE(resumed.has_value());
  EXPECT_EQ(resumed->step, 0);
  EXPECT_FALSE(resumed->finished);
}

TEST_F(TutorialOnTheServer, AShortReportGetsNoAnswerAndKeepsTheConnection) {
  Bytes m = report(1, 0);
  // 15 bytes keep the step, which ends at byte 14, and drop the value. The service must refuse it
  // without closing the connection.
  m.resize(15);
  const dw::Reply reply = send(m);
  EXPECT_FALSE(reply.close);
  EXPECT_TRUE(reply.messages.empty());
  EXPECT_EQ(last_record(), "tutorial 2772 short request refused");
  // The report named step 1, which could still be read, yet the progress stays at 0.
  EXPECT_EQ(conn.tutorial.step, 0);
}

// The generated world, written once for the checks of what the guide reads.
class TutorialWorldFiles : public ::testing::Test {
 protected:
  // Generating the world once per suite keeps the tests quick, but they all share the folder, so a
  // test must not change the files in it.
  static void SetUpTestSuite() {
    folder_ = new qm::test::TempDir;
    dw::generate_demo_world(folder_->path(), 5);
  }
  static void TearDownTestSuite() {
    // Archive contents still held from this folder are let go before the folder itself is deleted.
    sprite::forget_open_archive_contents();
    delete folder_;
    folder_ = nullptr;
  }
  static std::filesystem::path path(const std::string& relative) { return folder_->path() / relative; }
  // Set between SetUpTestSuite and TearDownTestSuite and null outside them, so path() may be
  // called only from within a test of this suite.
  static qm::test::TempDir* folder_;
};
qm::test::TempDir* TutorialWorldFiles::folder_ = nullptr;

TEST_F(TutorialWorldFiles, TheTutorialFileHoldsTheStepsTheGuideCanRun) {
  std::ifstream in(path(dw::kDemoTutorialFileName), std::ios::binary);
  ASSERT_TRUE(in) << "the guide opens " << navi::kTutorialPath;
  // The generator and the client must name the same relative path, or the guide would look for its
  // steps elsewhere.
  EXPECT_STREQ(dw::kDemoTutorialFileName, navi::kTutorialPath);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // With exceptions turned off, broken text gives a discarded value instead of a throw, which the
  // next line turns into a plain failure.
  const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
  ASSERT_FALSE(root.is_discarded()) << "not JSON";
  ASSERT_TRUE(root.is_object());
  // contains() has to come first: root is const, and operator[] on a const object with a missing
  // key is undefined.
  ASSERT_TRUE(root.contains("steps") && root["steps"].is_array());
  const nlohmann::json& steps = root["steps"];
  ASSERT_EQ(steps.size(), static_cast<std::size_t>(dw::kDemoTutorialSteps));
  struct Expected {
    const char* id;
    const char* advance;
  };
  // The first four are the ones the entry road goes through (the camera
  // demo passed over on the demo map); the reward shows on the last.
  const Expected expected[] = {{"welcome", "next"},  {"camera", "next"},     {"walk", "moved"},
                               {"bag", "dialog"},    {"points", "next"},     {"bar_button", "next"},
                               {"bag_key", "next"},  {"to_guard", "next"},   {"portals", "next"},
                               {"farewell", "next"}};
  // The loop below indexes expected by the step's number, so the two lengths must agree before it
  // runs.
  ASSERT_EQ(std::size(expected), steps.size());
  // Together with gate_map, a list of names, and show_points, a boolean, these two lists are the
  // keys a step may have. A new key in the generated file has to be added here under its type, or
  // the check in the loop fails.
  const std::vector<std::string> integer_keys = {"walk_to", "big_map_portal", "gate_level"};
  const std::vector<std::string> string_keys = {"id",       "text",       "advance",   "dialog", "focus", "gate",
                                                "demo_key", "demo_label", "demo_open", "demo"};
  for (std::size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(i);
    const nlohmann::json& step = steps[i];
    ASSERT_TRUE(step.is_object());
    ASSERT_TRUE(step.contains("id") && step["id"].is_string());
    EXPECT_EQ(step["id"], expected[i].id);
    ASSERT_TRUE(step.contains("text") && step["text"].is_string());
    const std::string shown = step["text"];
    EXPECT_FALSE(shown.empty()) << "a step without text is skipped";
    // The bubble cuts its text, points suffix included, at 220 bytes.
    EXPECT_LT(shown.size(), 180u);
    // A step without "advance" counts as "next", so leaving the key out and writing the default
    // both pass.
    EXPECT_EQ(step.value("advance", "next"), expected[i].advance);
    // Sorts each key by the type it must hold and then checks the value. A misspelt key is in none
    // of the groups and fails by name.
    for (const auto& [key, value] : step.items()) {
      const bool integer = std::find(integer_keys.begin(), integer_keys.end(), key) != integer_keys.end();
      const bool string = std::find(string_keys.begin(), string_keys.end(), key) != string_keys.end();
      const bool names = key == "gate_map";
      EXPECT_TRUE(integer || string || names || key == "show_points") << "unexpected key " << key;
      if (names) {
        ASSERT_TRUE(value.is_array()) << key;
        for (const nlohmann::json& name : value) EXPECT_TRUE(name.is_string()) << key;
      } else if (integer) {
        EXPECT_TRUE(value.is_number_integer()) << key;
      } else if (string) {
        EXPECT_TRUE(value.is_string()) << key;
      } else {
        EXPECT_TRUE(value.is_boolean()) << key;
      }
    }
  }
  EXPECT_EQ(steps[3].value("dialog", ""), "Inventory") << "the bag step waits for the bag";
  // An absent show_points reads as false, so the other nine steps may leave it out.
  for (std::size_t i = 0; i < steps.size(); ++i) {
    EXPECT_EQ(steps[i].value("show_points", false), i == 4) << "only the points step adds the points";
  }
}

// Returns a reference and so has no way to say "not found". It throws instead, which the test
// framework reports as a failure of the running test. The name is compared as a std::string, by
// its characters and not by its address.
const dw::DemoNpcKind& npc_kind_named(const char* name) {
  const auto* kind = std::find_if(dw::kDemoNpcKinds.begin(), dw::kDemoNpcKinds.end(),
                                  [&](const dw::DemoNpcKind& k) { return std::string(k.table_name) == name; });
  if (kind == dw::kDemoNpcKinds.end()) throw std::logic_error(std::string("no NPC kind ") + name);
  return *kind;
}

// The file as the client reads it: every step kept, the shop keeper's two
// rows explained under the menu code its menu opens with (its owner type),
// the trail aimed at what guards are drawn as, and the demo map's guide with
// its doors on the map and a chapter of each kind the guide can show there.
TEST_F(TutorialWorldFiles, TheClientReadsTheStepsTheShopHelpAndTheDemoMapsCityGuide) {
  // The guide's state is global and is filled by ensure_loaded, so it starts from an empty one
  // here. Steps left by an earlier test would otherwise be counted too.
  navi::state() = navi::NaviState{};
  {
    // The client opens its files by relative path, so the working directory is the generated
    // folder while it loads. The inner block ends that before anything else runs.
    qm::test::ScopedWorkingDir in_game(folder_->path());
    navi::ensure_loaded();
  }
  // A copy is taken and the global state emptied at once, so a check that stops the test early
  // leaves nothing behind for later tests.
  const navi::NaviState s = navi::state();
  navi::state() = navi::NaviState{};
  ASSERT_EQ(s.steps.size(), static_cast<std::size_t>(dw::kDemoTutorialSteps)) << "a step was dropped";

  // Finds steps by id and not by position, and throws on a missing one because a reference must be
  // returned. The reference points into s, which lives as long as the test.
  const auto step = [&](const char* id) -> const navi::NaviStep& {
    const auto found =
        std::find_if(s.steps.begin(), s.steps.end(), [&](const navi::NaviStep& st) { return st.id == id; });
    if (found == s.steps.end()) throw std::logic_error(std::string("no step ") + id);
    return *found;
  };
  EXPECT_EQ(step("bar_button").focus_button, 2);
  const navi::NaviStep& key = step("bag_key");
  EXPECT_EQ(key.demo_key, "I");
  EXPECT_NE(key.demo_open, 0) << "the bag's window name is not known";
  EXPECT_EQ(key.demo_open, navi::dialog_id_from_name("Inventory"));
  // The trail's target is an owner type, so it is looked up from the Guard's entry and follows a
  // change made there.
  EXPECT_EQ(step("to_guard").walk_to, npc_kind_named("Guard").owner_type);
  EXPECT_EQ(step("portals").big_map_portal, 0);
  // The camera demo shows on the 3D maps alone (elsewhere it would end the
  // moment it began), and the walk after it holds for every player, so the
  // guide passes on to it on any other map.
  const navi::NaviStep& camera = s.steps[dw::kDemoCameraStep];
  EXPECT_EQ(camera.id, "camera");
  EXPECT_TRUE(camera.demo_camera);
  EXPECT_EQ(camera.gate, navi::NaviGate::in_map);
  EXPECT_EQ(camera.gate_map, (std::vector<std::string>{dw::kDemo3dMapKey, dw::kChasmMapKey}));
  const navi::NaviStep& walk = s.steps[dw::kDemoCameraStep + 1];
  EXPECT_EQ(walk.gate, navi::NaviGate::level);
  EXPECT_EQ(walk.gate_level, 1);
  // Each special field may be set on its own step and nowhere else. The portal and the button are
  // numbers where 0 is valid, as the "portals" step shows, so "set" means 0 or more; for walk_to,
  // 0 means none.
  for (const navi::NaviStep& st : s.steps) {
    SCOPED_TRACE(st.id);
    EXPECT_EQ(st.big_map_portal >= 0, st.id == "portals");
    EXPECT_EQ(st.walk_to != 0, st.id == "to_guard");
    EXPECT_EQ(st.focus_button >= 0, st.id == "bar_button");
    EXPECT_EQ(!st.demo_key.empty(), st.id == "bag_key");
    EXPECT_EQ(st.demo_camera, st.id == "camera");
  }

  const int shop = npc_kind_named("Shopkeeper").owner_type;
  ASSERT_EQ(s.menu_helps.size(), 2u);
  // The row numbers must match the order in the file, since a row is tied to its help text by its
  // index in the shop's menu.
  for (std::size_t i = 0; i < s.menu_helps.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(s.menu_helps[i].owner, shop);
    EXPECT_EQ(s.menu_helps[i].row, static_cast<int>(i)) << "rows in file order: Buy, then Sell";
    EXPECT_FALSE(s.menu_helps[i].text.empty());
    EXPECT_EQ(s.menu_helps[i].id.find_first_of("|\r\n"), std::string::npos) << "a seen key it could not read back";
  }

  ASSERT_EQ(s.city_maps.size(), 1u);
  const navi::CityMap& city = s.city_maps[0];
  EXPECT_EQ(city.id, dw::kDemoCityGuideId);
  EXPECT_EQ(city.map, dw::kDemoMapKey);
  EXPECT_TRUE(city.from.empty()) << "the guide starts whichever way the player comes back";
  // A door on each house the map holds.
  const dw::DemoMap map = dw::DemoMap::load(folder_->path());
  // Without a house the comparison of doors and houses below would pass with both lists empty.
  ASSERT_FALSE(map.houses().empty());
  std::vector<std::pair<int, int>> doors;
  for (const navi::DoorPoint& door : city.doors) doors.emplace_back(door.first, door.second);
  std::vector<std::pair<int, int>> houses;
  for (const dw::MapHouse& house : map.houses()) houses.emplace_back(house.x, house.y);
  // Both lists are sorted, so the order in which doors and houses were written does not matter,
  // while a missing, extra or doubled door still shows.
  std::sort(doors.begin(), doors.end());
  std::sort(houses.begin(), houses.end());
  EXPECT_EQ(doors, houses);
  // Tiles run from 0 to kDemoMapSize - 1, so the size itself is already off the map.
  const auto on_map = [](int x, int y) { return x >= 0 && y >= 0 && x < dw::kDemoMapSize && y < dw::kDemoMapSize; };
  std::vector<std::string> kinds;
  for (const navi::CityChapter& chapter : city.chapters) {
    SCOPED_TRACE(chapter.id);
    kinds.push_back(chapter.kind);
    EXPECT_FALSE(chapter.text.empty());
    for (const navi::CitySpot& spot : chapter.spots) {
      EXPECT_TRUE(on_map(spot.x, spot.y));
      EXPECT_FALSE(spot.dest.empty());
    }
    for (const navi::CityZone& zone : chapter.zones) {
      // The last tile of a zone is x + w - 1: a zone at x 10 with width 5 covers 10 to 14.
      // Checking both corners is enough for a rectangle.
      EXPECT_TRUE(on_map(zone.x, zone.y) && on_map(zone.x + zone.w - 1, zone.y + zone.h - 1));
    }
    if (chapter.kind == "exits") {
      // The way out is the gate to the city hall.
      ASSERT_EQ(chapter.spots.size(), 1u);
      EXPECT_EQ(chapter.spots[0].x, dw::kDemoMapGate.x);
      EXPECT_EQ(chapter.spots[0].y, dw::kDemoMapGate.y);
      EXPECT_EQ(chapter.spots[0].dest, dw::kCityHallMapKey);
    }
    if (chapter.kind == "safe") {
      ASSERT_EQ(chapter.zones.size(), 1u);
      // The safe ground holds the arrival.
      const dw::StartTile start = dw::demo_start_tile(map);
      const navi::CityZone& zone = chapter.zones[0];
      // The start is inside from x up to but not including x + w, and the same for y, which
      // matches how the far corner was counted above.
      EXPECT_TRUE(start.x >= zone.x && start.x < zone.x + zone.w && start.y >= zone.y && start.y < zone.y + zone.h)
          << "arrival (" << start.x << ", " << start.y << ")";
    }
  }
  // Pins the chapters and their order. It also proves that the "exits" and "safe" branches in the
  // loop ran, since a missing chapter would have skipped their checks silently.
  EXPECT_EQ(kinds, (std::vector<std::string>{"quest_officer", "exits", "safe"}));
}

// Each demo strip at four times the size the demos draw it, its frames side
// by side, painted (neither blank nor one block of colour); the arc's frames
// differ as the swing moves; the backdrop is the size the demos cut from it.
TEST_F(TutorialWorldFiles, TheDemoStripsArePaintedAtFourTimesTheirDrawnSize) {
  for (int r = 0; r < navi::kDemoRowCount; ++r) {
    const navi::DemoSprite& strip = navi::demo_sprite(static_cast<navi::DemoRow>(r));
    SCOPED_TRACE(strip.path);
    sf::Image image;
    ASSERT_TRUE(image.loadFromFile(path(strip.path).string()));
    // The sheet is four times the drawn size in both directions, with frames added along x. A
    // strip drawn 32 wide with 3 frames would need 32 * 4 * 3 = 384 pixels across.
    const int fw = static_cast<int>(strip.width) * 4;
    const int fh = static_cast<int>(strip.height) * 4;
    ASSERT_EQ(image.getSize().x, static_cast<unsigned>(fw * strip.frames));
    ASSERT_EQ(image.getSize().y, static_cast<unsigned>(fh));
    std::vector<std::vector<std::uint8_t>> frames;
    for (int f = 0; f < strip.frames; ++f) {
      // Keeps the alpha of each pixel and not its colour, so two frames count as different only
      // when their shapes differ.
      std::vector<std::uint8_t> alpha;
      int drawn = 0;
      for (int y = 0; y < fh; ++y) {
        for (int x = 0; x < fw; ++x) {
          const sf::Uint8 a = image.getPixel(static_cast<unsigned>(f * fw + x), static_cast<unsigned>(y)).a;
          alpha.push_back(a);
          drawn += a != 0;
        }
      }
      // The lit wheel, the smallest strip, fills about a seventieth of its frame.
      EXPECT_GT(drawn, fw * fh / 100) << "frame " << f << " is nearly blank";
      // At least one pixel must stay clear; a frame painted from edge to edge gives drawn equal to
      // fw * fh and fails.
      EXPECT_LT(drawn, fw * fh) << "frame " << f << " is a block";
      frames.push_back(std::move(alpha));
    }
    // Compares each frame with the one before it. A strip of a single frame has no such pair and
    // skips the loop.
    for (std::size_t f = 1; f < frames.size(); ++f) EXPECT_NE(frames[f], frames[f - 1]) << "frame " << f;
  }
  sf::Image backdrop;
  ASSERT_TRUE(backdrop.loadFromFile(path(navi::kDemoBackdropPath).string()));
  EXPECT_EQ(backdrop.getSize(), sf::Vector2u(navi::kDemoBackdropSource, navi::kDemoBackdropSource));
  EXPECT_GT(backdrop.getPixel(128, 128).a, 150) << "dark in the middle";
  EXPECT_EQ(backdrop.getPixel(0, 0).a, 0) << "clear at the corner";
}

TEST_F(TutorialWorldFiles, ThePortraitSheetHoldsFourPaintedFramesUnderTheGuidesKey) {
  // This factory stands in for the real one and yields LoaderSprite objects, which remember the
  // path and entry they were made from. It has to be set before make_sprite, which creates sprites
  // through it.
  qm::test::RecordingSpriteFactory factory{path("sprites")};
  sprite::set_sprite_factory(&factory);
  SpriteTablesState tables;
  qm::loading::make_sprite(tables, dw::kGuidePortraitArchive, navi::kPortraitSprite, 1, false);
  const auto* sheet =
      dynamic_cast<qm::test::LoaderSprite*>(qm::loading::table_of(tables, qm::loading::TableId::sprites).get(navi::kPortraitSprite));
  ASSERT_NE(sheet, nullptr) << "nothing under key " << navi::kPortraitSprite;
  // Uses the path and entry the loader chose to read the picture from the archive. The record is
  // held by value, so it stays usable after the table is cleared below, while sheet is not touched
  // again.
  const sprite::ArchiveSpriteRecord record =
      sprite::read_archive_sprite_image(sheet->path, static_cast<std::uint64_t>(sheet->entry));
  qm::loading::table_of(tables, qm::loading::TableId::sprites).clear();
  // The factory is a local object and the global pointer must not outlast it.
  sprite::set_sprite_factory(nullptr);
  EXPECT_EQ(dw::kGuidePortraitKey, navi::kPortraitSprite);
  ASSERT_EQ(record.rects.size(), static_cast<std::size_t>(dw::kGuidePortraitFrames));
  sf::Image image;
  ASSERT_TRUE(image.loadFromMemory(record.image.data(), record.image.size()));
  std::vector<std::vector<std::uint8_t>> frames;
  for (const sprite::FrameRect& r : record.rects) {
    SCOPED_TRACE(frames.size());
    EXPECT_EQ(r.width, dw::kGuidePortraitWidth);
    EXPECT_EQ(r.height, dw::kGuidePortraitHeight);
    // getPixel does not check its coordinates, so a frame reaching past the sheet has to stop the
    // test here, before the loops read it.
    ASSERT_LE(r.x + r.width, static_cast<int>(image.getSize().x));
    ASSERT_LE(r.y + r.height, static_cast<int>(image.getSize().y));
    std::vector<std::uint8_t> pixels;
    int drawn = 0;
    int colours = 0;
    sf::Color last = sf::Color::Transparent;
    for (int y = 0; y < r.height; ++y) {
      for (int x = 0; x < r.width; ++x) {
        const sf::Color p = image.getPixel(static_cast<unsigned>(r.x + x), static_cast<unsigned>(r.y + y));
        // All four channels are kept, unlike the strips above, so a change of colour alone also
        // makes two frames differ.
        pixels.insert(pixels.end(), {p.r, p.g, p.b, p.a});
        drawn += p.a != 0;
        // Counts changes of colour along the scan, not distinct colours. A visible run A A B A
        // gives 3: the first A against the transparent start, then B, then A again.
        colours += p.a != 0 && p != last;
        last = p;
      }
    }
    // A figure, not a blank or a block of one colour.
    EXPECT_GT(drawn, r.width * r.height / 4);
    EXPECT_LT(drawn, r.width * r.height);
    EXPECT_GT(colours, 20);
    frames.push_back(std::move(pixels));
  }
  for (std::size_t f = 1; f < frames.size(); ++f) EXPECT_NE(frames[f], frames[f - 1]) << "frame " << f << " moves";
}

}  // namespace
