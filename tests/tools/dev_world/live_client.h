// The real client and the development server as separate processes, the way
// a player meets them: a scratch world and home, the client's settings, the
// server's record and the client's log to read back. Shared by the tests
// that drive the client through XTest.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "client/ui/screen_loading.h"
#include "common/start_token.h"
#include "tests/support/spawned_process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/xtest_driver.h"
#include "tools/dev_world/demo_contents.h"
#include "tools/dev_world/stage_record.h"
#include "tools/dev_world/world_generator.h"

namespace qm::dev_world::live {

inline constexpr const char* kWindowTitle = "Quellmark Oathmere - Version 1.0";

// Where the pointer rests between actions: on no control of any screen, and
// far enough apart that the cursor drawn on one does not reach the other.
struct Spot {
  int x = 0;
  int y = 0;
};
inline constexpr Spot kParkA{660, 400};
inline constexpr Spot kParkB{708, 400};

// Two read-backs of a typed box, `width` pixels a row, show the same text:
// they differ at most within one band of three adjacent columns, where the
// caret pulses with the clock.
inline bool same_text_shown(const std::vector<qm::test::ScreenPixel>& a,
                            const std::vector<qm::test::ScreenPixel>& b, int width) {
  constexpr int kCaretColumns = 3;
  if (a.size() != b.size() || a.empty() || width <= 0) return false;
  int first = -1;
  int last = -1;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] == b[i]) continue;
    const int column = static_cast<int>(i % static_cast<std::size_t>(width));
    if (first < 0 || column < first) first = column;
    if (column > last) last = column;
  }
  return first < 0 || last - first < kCaretColumns;
}

// A stretch of the news window's title bar, clear of its title and of the
// character window the class offer opens.
inline constexpr int kNewsBarX = 450;
inline constexpr int kNewsBarY = 94;
inline constexpr int kNewsBarW = 110;
inline constexpr int kNewsBarH = 20;
// The patch notes window stands at (90, 36), 620 x 470; its newest row's
// badge ends near x 245 on the row 56 below the window's top, and its left
// part is clear of the news.
inline constexpr int kPatchBadgeX = 200;
inline constexpr int kPatchBadgeY = 94;
inline constexpr int kPatchNotesClickX = 150;
inline constexpr int kPatchNotesClickY = 300;
// The client swallows a right click that comes this soon after the last.
inline constexpr std::chrono::milliseconds kRightClickPause{400};

inline std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// A record line of `stage`, whose rest holds `detail` when one is given.
inline bool line_is(const std::string& line, std::string_view stage, std::string_view detail = {}) {
  if (line.rfind(stage, 0) != 0) return false;
  const std::string_view rest = std::string_view(line).substr(stage.size());
  if (!rest.empty() && rest.front() != ' ') return false;
  return detail.empty() || rest.find(detail) != std::string_view::npos;
}

class LiveClientTest : public ::testing::Test {
 protected:
  static bool have_display() { return std::getenv("DISPLAY") != nullptr; }

  // Writes the world of `seed` and the client's settings file. The build
  // writes the roads' usual world once; each test gets a copy of its own.
  void prepare(std::uint32_t seed, const std::string& settings_json) {
    game_folder = root.path() / "game";
    home = root.path() / "home";
    record_path = root.path() / "record.txt";
#ifdef QM_ROAD_WORLD_PATH
    if (seed == QM_ROAD_WORLD_SEED && std::filesystem::is_directory(QM_ROAD_WORLD_PATH)) {
      std::filesystem::copy(QM_ROAD_WORLD_PATH, game_folder, std::filesystem::copy_options::recursive);
    } else {
      generate_demo_world(game_folder, seed);
    }
#else
    generate_demo_world(game_folder, seed);
#endif
    // A folder the game has started from before, as most players' is: the
    // loading screen stands its shorter time, not the first start's.
    std::ofstream(game_folder / kLoadedOnceFlag) << '1';
    std::filesystem::create_directories(settings_path().parent_path());
    std::ofstream(settings_path()) << settings_json;
  }

  // The game folder as a new install leaves it, for a road about the first
  // start.
  void start_as_new_install() { std::filesystem::remove(game_folder / kLoadedOnceFlag); }

  std::filesystem::path settings_path() const { return home / "local" / "Quellmark Oathmere" / "settings.json"; }

  std::vector<std::string> record() const { return lines_of(read_file(record_path)); }
  bool record_has(std::string_view stage, std::string_view detail = {}) const {
    for (const std::string& line : record()) {
      if (line_is(line, stage, detail)) return true;
    }
    return false;
  }
  int record_count(std::string_view stage) const {
    int n = 0;
    for (const std::string& line : record()) n += line_is(line, stage) ? 1 : 0;
    return n;
  }
  std::string client_log() const { return read_file(game_folder / "logs" / "client.log"); }
  // What to print when a step fails: the record, and the log's head and tail
  // (it repeats some lines many times).
  std::string context() const {
    const std::string full = client_log();
    const std::string log =
        full.size() <= 6000 ? full : full.substr(0, 3000) + "\n...\n" + full.substr(full.size() - 3000);
    return "record:\n" + read_file(record_path) + "client log:\n" + log;
  }

  // The release notes the player has not read yet (the demo world ships a
  // newer one than any settings name) open by themselves a moment after
  // entry, and the client notes them as seen when they open.
  bool notes_opened() const {
    const nlohmann::json settings = nlohmann::json::parse(read_file(settings_path()), nullptr, false);
    if (!settings.is_object() || !settings.contains("display") || !settings["display"].is_object()) return false;
    const auto seen = settings["display"].find("patchNotesSeen");
    return seen != settings["display"].end() && seen->is_string() && *seen == kDemoNewestPatchNotes;
  }

  // The release notes' newest badge. The screen's colour grading moves the
  // badge's green, so look for plainly green pixels rather than one colour;
  // greener than any grass shade, which shows there once the notes close.
  bool notes_shown(qm::test::XTestDriver& x) {
    int green = 0;
    for (const qm::test::ScreenPixel& p : x.pixels(kPatchBadgeX, kPatchBadgeY, 60, 20)) {
      green += p.g > p.r + 90 && p.g > p.b + 50 ? 1 : 0;
    }
    return green > 40;
  }
  // The news' title bar.
  bool news_shown(qm::test::XTestDriver& x) {
    const qm::test::ScreenPixel bar{15, 15, 15};
    return x.count_colour(kNewsBarX, kNewsBarY, kNewsBarW, kNewsBarH, bar, 6) > 1100;
  }

  // A moment after entry the release notes open over the middle of the
  // world, and the news when they are closed. As a player does, wait for
  // the notes, read their newest badge and close them with a right click on
  // their left part, then read the news' title bar and close it the same
  // way. False when either never showed or stayed open.
  bool close_news(qm::test::XTestDriver& x) {
    using namespace std::chrono_literals;
    // A slow machine spends a while in the burn into the world before the
    // notes open; the step that failed is kept for the failure's message.
    const auto step = [&](const char* what, bool done) {
      if (!done) news_step = what;
      return done;
    };
    if (!step("no news sent", qm::test::wait_until([&] { return record_has(stage::kNews); }, 30s))) return false;
    if (!step("notes not noted as seen", qm::test::wait_until([&] { return notes_opened(); }, 30s))) return false;
    if (!step("notes not shown", qm::test::wait_until([&] { return notes_shown(x); }, 20s))) return false;
    x.click(kPatchNotesClickX, kPatchNotesClickY, 3);
    if (!step("notes stayed", qm::test::wait_until([&] { return !notes_shown(x); }, 5s))) return false;
    std::this_thread::sleep_for(kRightClickPause);
    if (!step("news not shown", qm::test::wait_until([&] { return news_shown(x); }, 20s))) return false;
    x.click(kNewsBarX + kNewsBarW / 2, kNewsBarY + kNewsBarH / 2, 3);
    return step("news stayed", qm::test::wait_until([&] { return !news_shown(x); }, 5s));
  }
  // What close_news last found wrong.
  std::string news_step;

  std::unique_ptr<qm::test::SpawnedProcess> start_server(std::vector<std::string> extra = {}) {
    qm::test::SpawnOptions options;
    options.program = QM_DEV_WORLD_SERVER_PATH;
    options.arguments = {"--world", game_folder.string(), "--record", record_path.string()};
    options.arguments.insert(options.arguments.end(), extra.begin(), extra.end());
    options.arguments.push_back("--stdin-lifeline");
    options.capture_stdout = true;
    // Should the test die, the closed pipe ends the server too.
    options.pipe_stdin = true;
    return std::make_unique<qm::test::SpawnedProcess>(options);
  }

  // Started as the Launcher starts it, with its settings in the scratch home.
  std::unique_ptr<qm::test::SpawnedProcess> start_client() {
    if (!default_display) set_road_display();
    qm::test::SpawnOptions options;
    options.program = QM_DUNMARCH_PATH;
    options.working_dir = game_folder.string();
    options.environment = {{qm::common::kStartTokenVariable, qm::common::kStartToken},
                           {"LOCALAPPDATA", (home / "local").string()},
                           {"XDG_CONFIG_HOME", (home / "xdg").string()},
                           {"HOME", home.string()},
                           {"ALSOFT_DRIVERS", "null"}};
    if (renderer_threads > 0) options.environment.emplace_back("LP_NUM_THREADS", std::to_string(renderer_threads));
    return std::make_unique<qm::test::SpawnedProcess>(options);
  }
  // The software renderer's threads for the client; 0 leaves what the run
  // gives every test (one, beside many others). The 3D map's frame costs
  // ten times the flat world's, and a road about it takes four (and two of
  // CTest's slots, in road_schedule.cmake).
  int renderer_threads = 0;
  static constexpr int k3dRendererThreads = 4;

  // How the client draws unless the road's settings say otherwise, both a
  // player's settings: the normal resolution rather than the HD default, and
  // 24 frames a second rather than the monitor's rate. An HD frame costs the
  // software renderer about three times a normal one (it drew 12 a second
  // on a core); capped, a road takes half a core and still sees twice the
  // frames, so more roads share the cores. A road about the default picture
  // sets `default_display`.
  bool default_display = false;
  static constexpr int kRoadFrameRate = 24;
  void set_road_display() {
    nlohmann::json settings = nlohmann::json::parse(read_file(settings_path()), nullptr, false);
    if (!settings.is_object() || !settings["display"].is_object()) return;
    nlohmann::json& display = settings["display"];
    const auto unless_set = [&](const char* key, const nlohmann::json& value) {
      if (!display.contains(key)) display[key] = value;
    };
    unless_set("gfxResolution", 0);
    // With the swap tied to the monitor, the client keeps the monitor's rate.
    unless_set("vsync", false);
    unless_set("fpsLimit", kRoadFrameRate);
    unless_set("fpsAuto", false);
    std::ofstream(settings_path()) << settings.dump(2);
  }

  qm::test::TempDir root;
  std::filesystem::path game_folder;
  std::filesystem::path home;
  std::filesystem::path record_path;
};

}  // namespace qm::dev_world::live
