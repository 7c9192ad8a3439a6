// Screenshots: free names per second and map, the stamp drawn into the frame,
// the folder the file lands in whatever the map is called, and the lines that
// say whether it was saved.
#include "client/core/screenshot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "client/assets/install_layout.h"
#include "client/render/text/font_table.h"
#include "client/render/text/text_renderer.h"
#include "client/windows/chat/event_message_log.h"
#include "tests/client/game_fixture.h"
#include "tests/support/recording_backend.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using qm::shared::text::RgbaColor;

// Takes calendar values and shifts them to what std::tm stores: at(2025, 3, ...) sets tm_year 125
// and tm_mon 2. Weekday and day of the year stay zero.
std::tm at(int year, int month, int day, int hour, int minute, int second) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  return t;
}

// Writes a small file where it is asked to, as a real renderer would, or
// fails when told to; remembers every path it was given.
class ShotRenderer : public qm::test::RecordingRenderer {
 public:
  ShotRenderer() : RecordingRenderer(std::make_shared<qm::test::CallRecord>()) {}
  bool save_screenshot(const char* path) override {
    // Recorded before any failure, so a test can tell a failed attempt from a save that was never
    // tried. A null path is kept as an empty string.
    paths.emplace_back(path != nullptr ? path : "");
    if (fail || path == nullptr) return false;
    std::ofstream out(path, std::ios::binary);
    out << "png";
    // False when the file could not be opened, for example because its folder is missing. A
    // successful shot thus also proves that the folder was made first.
    return static_cast<bool>(out);
  }
  std::vector<std::string> paths;
  bool fail = false;
};

// The arguments of one draw_in_rect call, with the text and colour copied so they can be checked
// after the call has returned.
struct TextDraw {
  int x, y, width, height;
  std::string text;
  RgbaColor color;
  int flags, size;
  bool bold;
};

// Reports itself as loaded so that callers go on to draw, and keeps only what arrives through
// draw_in_rect. Text sent through draw leaves no trace, and measuring gives an empty size.
class StampRecorder : public qm::shared::text::ITextRenderer {
 public:
  std::vector<TextDraw> draws;
  bool load_font(const char*) override { return true; }
  bool load_font_by_name(const char*) override { return true; }
  void set_default_size(int) override {}
  void set_hinting(bool) override {}
  void set_hd_mode(bool) override {}
  bool is_loaded() const override { return true; }
  qm::shared::text::TextSize measure(const char*, int, bool) override { return {}; }
  int fit_chars(const char*, int, int) override { return 0; }
  int get_line_height(int) override { return 14; }
  void draw(int, int, const char*, const RgbaColor*, int, bool) override {}
  void draw_in_rect(int x, int y, int width, int height, const char* text, const RgbaColor* color,
                    std::uint8_t flags, int size, bool bold) override {
    // The colour is read through the pointer at once, so a caller must pass one.
    draws.push_back({x, y, width, height, text, *color, flags, size, bold});
  }
  void batch_begin() override {}
  void batch_end() override {}
};

class Screenshot : public ::testing::Test {
 protected:
  void SetUp() override {
    qm::shared::data::reset_packaged_layout_cache();
    // The clock stands still, so all shots of a test fall into the same second unless the test
    // sets another clock.
    qm::client::set_screenshot_clock([] { return at(2025, 3, 3, 14, 5, 9); });
    EventMessageLog::instance().clear();
    game.renderer = &renderer;
    game.map_name_overrides["testmap"] = "Vuzariv";
    game.map_key = "testmap";
  }
  void TearDown() override {
    qm::client::set_screenshot_clock(nullptr);
    qm::shared::text::set_default_text_renderer(nullptr);
    EventMessageLog::instance().clear();
    game.renderer = nullptr;
    qm::shared::data::reset_packaged_layout_cache();
  }

  // Event lines of colour 10, oldest first.
  static std::vector<std::string> lines() {
    std::vector<std::string> out;
    for (const EventLine& line : EventMessageLog::instance().second()) {
      // Blank entries in the log are left out, so the tests compare just the messages.
      if (!line.text.empty()) out.push_back(line.text);
    }
    return out;
  }

  // Builds the path for the fixed clock in the plain layout, relative to the working directory.
  // The counter is passed as text and must already have its three digits.
  static std::string shot(const std::string& map, const char* counter) {
    return "save/Screenshots/qmshot20250303_140509_" + map + counter + ".png";
  }

  fs::path in_folder(const std::string& relative) const { return folder.path() / relative; }

  qm::test::SettingsHome home;
  qm::test::TestGame game;
  // folder has to be declared before cwd, which is built from its path. Members go away in reverse
  // order, so cwd is destroyed while folder still exists.
  qm::test::TempDir folder;
  qm::test::ScopedWorkingDir cwd{folder.path()};
  ShotRenderer renderer;
};

// The 31 December row shows that the stamp puts the month before the day, which 03:03 cannot.
// Counters are padded to three digits, 42 becoming 042, and an empty map name leaves the
// underscore directly before them.
TEST(ScreenshotNames, StampAndFileNameFollowTheClock) {
  const struct {
    std::tm now;
    const char* map;
    int counter;
    const char* stamp;
    const char* file;
  } cases[] = {
      {at(2025, 3, 3, 14, 5, 9), "Vuzariv", 0, "03:03 - 14:05:09",
       "F/qmshot20250303_140509_Vuzariv000.png"},
      {at(2025, 12, 31, 23, 59, 59), "Vuzariv Jail", 999, "12:31 - 23:59:59",
       "F/qmshot20251231_235959_Vuzariv Jail999.png"},
      {at(2001, 1, 2, 0, 0, 0), "", 42, "01:02 - 00:00:00", "F/qmshot20010102_000000_042.png"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(qm::client::screenshot_stamp_text(c.now), c.stamp);
    EXPECT_EQ(qm::client::screenshot_file_name("F", c.now, c.map, c.counter), c.file);
  }
}

// Each refused byte turns into one underscore and none is dropped, so the length stays the same:
// the six bytes of "../../" become six underscores. Dots are refused too, so a map name can add
// neither a parent folder nor a file extension.
TEST(ScreenshotNames, MapNameKeepsOnlyLettersDigitsSpaceDashUnderscore) {
  const struct {
    const char* name;
    const char* safe;
  } cases[] = {
      {"Vuzariv", "Vuzariv"},
      {"White Dragon Cave 1F", "White Dragon Cave 1F"},
      {"a-b_c 09 AZaz", "a-b_c 09 AZaz"},
      {"", ""},
      {"Dragon's Lair", "Dragon_s Lair"},
      {"..", "__"},
      {"../../outside", "______outside"},
      {"a/b\\c", "a_b_c"},
      {"C:evil", "C_evil"},
      {"/etc/passwd", "_etc_passwd"},
      {"tab\there", "tab_here"},
      {"\xC3\xA9t\xC3\xA9", "__t__"},  // each byte of a non-ASCII letter
      {"a*b?c\"d<e>f|g", "a_b_c_d_e_f_g"},
      {"dot.png", "dot_png"},
  };
  for (const auto& c : cases) {
    const std::string safe = qm::client::screenshot_safe_map_name(c.name);
    EXPECT_EQ(safe, c.safe) << c.name;
  }
}

TEST_F(Screenshot, TwoShotsInOneSecondGetCountersZeroThenOne) {
  game.take_screenshot();
  // The first shot is on disk by now, because ShotRenderer really writes it; that file is what
  // moves the counter to 001.
  game.take_screenshot();
  EXPECT_EQ(renderer.paths, (std::vector<std::string>{shot("Vuzariv", "000"), shot("Vuzariv", "001")}));
  EXPECT_EQ(lines(), (std::vector<std::string>{"Screenshot saved to " + shot("Vuzariv", "000") + ".",
                                               "Screenshot saved to " + shot("Vuzariv", "001") + "."}));
  EXPECT_TRUE(fs::exists(in_folder(shot("Vuzariv", "001"))));
}

TEST_F(Screenshot, EmptyMapNameLeavesNothingBetweenTimeAndCounter) {
  game.map_key.clear();
  game.take_screenshot();
  EXPECT_EQ(renderer.paths, (std::vector<std::string>{shot("", "000")}));
  // Spelled out in full because shot() builds the expected name itself and could hide a mistake of
  // its own.
  EXPECT_EQ(renderer.paths.front(), "save/Screenshots/qmshot20250303_140509_000.png");
}

TEST_F(Screenshot, TakenNamesAreSkippedAndNothingIsWrittenThroughALink) {
  fs::create_directories(in_folder("save/Screenshots"));
  std::ofstream(in_folder(shot("Vuzariv", "000"))) << "older";
  // A link to nowhere still holds its name: writing there would land elsewhere.
  fs::create_symlink(in_folder("elsewhere.png"), in_folder(shot("Vuzariv", "001")));
  fs::create_directory(in_folder(shot("Vuzariv", "002")));
  game.take_screenshot();
  EXPECT_EQ(renderer.paths, (std::vector<std::string>{shot("Vuzariv", "003")}));
  EXPECT_FALSE(fs::exists(in_folder("elsewhere.png")));
  std::ifstream older(in_folder(shot("Vuzariv", "000")));
  std::string text;
  older >> text;
  EXPECT_EQ(text, "older");
}

TEST_F(Screenshot, AllThousandNamesTakenSaysUnableToSave) {
  fs::create_directories(in_folder("save/Screenshots"));
  // Counters run from 000 to 999, so these files use up every name for this second and map. The
  // buffer holds three digits and the closing zero.
  for (int i = 0; i < 1000; ++i) {
    char counter[4];
    std::snprintf(counter, sizeof(counter), "%03d", i);
    std::ofstream(in_folder(shot("Vuzariv", counter)));
  }
  game.take_screenshot();
  // The search for a name gives up before the renderer is asked to save anything.
  EXPECT_TRUE(renderer.paths.empty());
  EXPECT_EQ(lines(), (std::vector<std::string>{"Unable to save anymore screenshots."}));

  // Another second frees the names again.
  qm::client::set_screenshot_clock([] { return at(2025, 3, 3, 14, 5, 10); });
  game.take_screenshot();
  EXPECT_EQ(renderer.paths,
            (std::vector<std::string>{"save/Screenshots/qmshot20250303_140510_Vuzariv000.png"}));
}

TEST_F(Screenshot, StampIsDrawnWhiteAndCentredInTheUpperRight) {
  StampRecorder font;
  qm::shared::text::set_default_text_renderer(&font);
  game.take_screenshot();
  ASSERT_EQ(font.draws.size(), 1u);
  const TextDraw& d = font.draws.front();
  EXPECT_EQ(d.text, "03:03 - 14:05:09");
  // The box spans 500 to 650 across and 30 to 45 down.
  EXPECT_EQ((std::vector<int>{d.x, d.y, d.width, d.height}), (std::vector<int>{500, 30, 150, 15}));
  EXPECT_EQ((std::vector<int>{d.color.r, d.color.g, d.color.b, d.color.a}),
            (std::vector<int>{255, 255, 255, 255}));
  EXPECT_EQ(d.flags, 1);
  EXPECT_EQ(d.size, 0);
  EXPECT_FALSE(d.bold);
}

TEST_F(Screenshot, PackagedLayoutMapsThePathOnceIntoMediaSave) {
  for (const char* dir : {"graphics", "media", "system"}) fs::create_directories(in_folder(dir));
  // SetUp dropped the cache before these folders existed, so it is dropped again now that they do.
  qm::shared::data::reset_packaged_layout_cache();
  game.take_screenshot();
  const std::string expected = "media/save/Screenshots/qmshot20250303_140509_Vuzariv000.png";
  // The renderer gets the path already mapped, and the saved message names that same path, so a
  // player can find the file.
  EXPECT_EQ(renderer.paths, (std::vector<std::string>{expected}));
  EXPECT_TRUE(fs::exists(in_folder(expected)));
  EXPECT_FALSE(fs::exists(in_folder("save")));
  EXPECT_EQ(lines(), (std::vector<std::string>{"Screenshot saved to " + expected + "."}));

  // The taken name is seen where it was written, so the next shot moves on.
  game.take_screenshot();
  EXPECT_EQ(renderer.paths.back(), "media/save/Screenshots/qmshot20250303_140509_Vuzariv001.png");
}

TEST_F(Screenshot, FailedSaveSaysSoAndLogsThePath) {
  // Capturing starts before the shot, or the warning would be missed.
  home.capture_log();
  renderer.fail = true;
  game.take_screenshot();
  const std::string path = shot("Vuzariv", "000");
  EXPECT_EQ(lines(), (std::vector<std::string>{"Screenshot failed, could not save " + path + "."}));
  const std::string log = home.log_text();
  EXPECT_NE(log.find("[WARN]"), std::string::npos) << log;
  EXPECT_NE(log.find("could not save '" + path + "'"), std::string::npos) << log;
  // A failed save must not leave a success line in the log as well.
  EXPECT_EQ(log.find("saved to"), std::string::npos) << log;
}

TEST_F(Screenshot, NamesFromTheServerNeverLeaveTheScreenshotFolder) {
  home.capture_log();
  const struct {
    const char* key;
    const char* override_name;  // null: the key itself is shown
    const char* file_part;
  } cases[] = {
      {"testmap", "../../outside", "______outside"},
      {"testmap", "/tmp/abs", "_tmp_abs"},
      {"testmap", "..\\..\\win", "______win"},
      {"../up", nullptr, "___up"},
      {"a/b", nullptr, "a_b"},
  };
  for (const auto& c : cases) {
    renderer.paths.clear();
    game.map_key = c.key;
    // The override belongs to "testmap" alone. In the last two rows the key is another one, so the
    // key itself is cleaned: "../up" becomes "___up".
    if (c.override_name != nullptr) game.map_name_overrides["testmap"] = c.override_name;
    game.take_screenshot();
    // Stops the test here if nothing was saved, because front() needs an entry.
    ASSERT_EQ(renderer.paths.size(), 1u) << c.key;
    const fs::path written(renderer.paths.front());
    EXPECT_EQ(written.parent_path(), fs::path("save/Screenshots")) << written;
    EXPECT_EQ(written.filename().string(),
              std::string("qmshot20250303_140509_") + c.file_part + "000.png");
  }
  EXPECT_NE(home.log_text().find("using '______outside'"), std::string::npos) << home.log_text();
  // Only the screenshot folder and the files in it were made.
  std::vector<std::string> entries;
  for (const auto& e : fs::recursive_directory_iterator(folder.path())) {
    entries.push_back(fs::relative(e.path(), folder.path()).string());
  }
  // Directory iteration has no fixed order, so both lists are sorted before they are compared.
  std::sort(entries.begin(), entries.end());
  // A "save/Videos" folder appears beside the screenshots, so it belongs to the expected tree.
  std::vector<std::string> expected = {"save", "save/Screenshots", "save/Videos"};
  for (const auto& c : cases) {
    expected.push_back(std::string("save/Screenshots/qmshot20250303_140509_") + c.file_part +
                       "000.png");
  }
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(entries, expected);
}

TEST_F(Screenshot, WithoutARendererNothingIsClaimed) {
  home.capture_log();
  game.renderer = nullptr;
  game.take_screenshot();
  // With no renderer the player sees neither a success nor a failure line; the reason goes to the
  // log alone.
  EXPECT_TRUE(lines().empty());
  EXPECT_NE(home.log_text().find("no renderer"), std::string::npos);
}

}  // namespace
