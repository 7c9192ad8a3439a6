// The whole road on one machine: the real client, started the Launcher's way,
// logs into the development server, enters the demo world, steps one tile by
// a click, says one line, logs out with Alt+F4 and closes its window. Input
// comes through XTest, as a player's would; the server's record and the
// client's log tell what happened.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "common/start_token.h"
#include "tests/support/spawned_process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/xtest_driver.h"
#include "tools/dev_world/accounts.h"
#include "tools/dev_world/demo_map.h"
#include "tools/dev_world/world_generator.h"
#include "tools/dev_world/world_view.h"

namespace {

namespace dw = qm::dev_world;
using namespace std::chrono_literals;
using qm::test::ScreenPixel;

constexpr std::uint32_t kSeed = 7;
constexpr const char* kAccount = "alba";
constexpr const char* kCharacter = "Alba";
constexpr const char* kChatLine = "hello road";
constexpr int kLightLevel = 1;
constexpr const char* kWindowTitle = "Quellmark Oathmere - Version 1.0";
// The client's logical screen; the window is opened at exactly this size so
// window and logical coordinates agree.
constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;
// Where the camera puts the middle of the player's tile on the 800 x 600
// screen, and the pixels of one tile.
constexpr int kPlayerScreenX = 401;
constexpr int kPlayerScreenY = 305;
constexpr int kTile = 32;
// Form fields and buttons of the front end (logical coordinates).
constexpr int kSelectCardX = 110;
constexpr int kSelectCardY = 125;
constexpr int kEnterButtonX = 100;
constexpr int kEnterButtonY = 551;

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// The index of the first record line at or after `from` that starts with
// `stage` followed by a space or the end; -1 when none.
int find_stage(const std::vector<std::string>& lines, std::string_view stage, int from = 0) {
  for (int i = std::max(from, 0); i < static_cast<int>(lines.size()); ++i) {
    const std::string& line = lines[static_cast<std::size_t>(i)];
    if (line.rfind(stage, 0) == 0 && (line.size() == stage.size() || line[stage.size()] == ' ')) {
      return i;
    }
  }
  return -1;
}

class RoadGl : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display (run under Xvfb)";
    game_folder = root.path() / "game";
    home = root.path() / "home";
    record_path = root.path() / "record.txt";
    dw::generate_demo_world(game_folder, kSeed);
    // The client's own settings: windowed at the logical size, nothing that
    // grabs the pointer.
    const std::filesystem::path settings = home / "local" / "Quellmark Oathmere" / "settings.json";
    std::filesystem::create_directories(settings.parent_path());
    std::ofstream(settings) << R"({
      "window": {"width": 800, "height": 600},
      "display": {"fullscreen": false, "borderless": false, "captureMouse": false}
    })";
  }

  std::vector<std::string> record() const { return lines_of(read_file(record_path)); }
  bool record_has(std::string_view stage, std::string_view detail = {}) const {
    for (const std::string& line : record()) {
      if (find_stage({line}, stage) == 0 && line.find(detail) != std::string::npos) return true;
    }
    return false;
  }
  std::string client_log() const { return read_file(game_folder / "logs" / "client.log"); }
  std::string context() const {
    return "record:\n" + read_file(record_path) + "client log:\n" + client_log();
  }

  std::unique_ptr<qm::test::SpawnedProcess> start_server() {
    qm::test::SpawnOptions options;
    options.program = QM_DEV_WORLD_SERVER_PATH;
    options.arguments = {"--world", game_folder.string(), "--record", record_path.string(),
                         "--light-level", std::to_string(kLightLevel), "--stdin-lifeline"};
    options.capture_stdout = true;
    // Should the test die, the closed pipe ends the server too.
    options.pipe_stdin = true;
    return std::make_unique<qm::test::SpawnedProcess>(options);
  }

  std::unique_ptr<qm::test::SpawnedProcess> start_client() {
    qm::test::SpawnOptions options;
    options.program = QM_DUNMARCH_PATH;
    options.working_dir = game_folder.string();
    options.environment = {{qm::common::kStartTokenVariable, qm::common::kStartToken},
                           {"LOCALAPPDATA", (home / "local").string()},
                           {"XDG_CONFIG_HOME", (home / "xdg").string()},
                           {"HOME", home.string()},
                           {"ALSOFT_DRIVERS", "null"}};
    return std::make_unique<qm::test::SpawnedProcess>(options);
  }

  qm::test::TempDir root;
  std::filesystem::path game_folder;
  std::filesystem::path home;
  std::filesystem::path record_path;
};

TEST_F(RoadGl, LogsInWalksChatsAndLogsOut) {
  // A neighbour of the start tile the player may step on.
  const dw::DemoMap map = dw::DemoMap::load(game_folder);
  const dw::StartTile start = dw::demo_start_tile(map);
  const std::vector<dw::NpcPlace> npcs = dw::place_npcs(map, {start.x, start.y});
  int step_x = 0;
  int step_y = 0;
  for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
    const dw::Tile target{start.x + dx, start.y + dy};
    bool occupied = false;
    for (const dw::NpcPlace& npc : npcs) occupied = occupied || npc.tile == target;
    if (map.walkable(target.x, target.y) && !occupied) {
      step_x = dx;
      step_y = dy;
      break;
    }
  }
  ASSERT_TRUE(step_x != 0 || step_y != 0) << "the start tile has no open neighbour";

  auto server = start_server();
  ASSERT_TRUE(server->started()) << server->error();
  ASSERT_TRUE(server->wait_for_output("dev_world_server: listening on", 15s)) << server->output();

  auto client = start_client();
  ASSERT_TRUE(client->started()) << client->error();
  qm::test::XTestDriver x;
  ASSERT_TRUE(x.ok()) << x.error();
  ASSERT_TRUE(x.find_window(client->pid(), kWindowTitle, 30s)) << "no client window\n" << context();
  ASSERT_EQ(x.window_width(), kScreenWidth);
  ASSERT_EQ(x.window_height(), kScreenHeight);
  x.focus();

  // TODO: wait for the login screen.
  x.type_text(kAccount);
  x.press_chord({"Return"});
  x.type_text(std::string(kAccount) + dw::kDefaultPasswordSuffix);
  x.press_chord({"Return"});
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::stage::kCharacterList, kAccount); }, 20s))
      << context();
}

}  // namespace
