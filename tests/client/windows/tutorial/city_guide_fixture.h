// A town with a city guide in the running game screen: an 800 x 600 screen
// whose map square is 420 pixels at (190, 95) for a 100 x 100 map, its
// minimap image on disk, the guide map window (9) placed at (600, 10) and
// open, the seen-keys file in a temporary folder.
#pragma once

#include <SFML/Graphics/Image.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "client/assets/install_layout.h"
#include "client/core/settings/config_manager.h"
#include "client/ui/dialogs/dialog_box.h"
#include "client/windows/minimap/minimap3d/minimap_images.h"
#include "client/windows/tutorial/city_guide_view.h"
#include "client/windows/tutorial/city_guides.h"
#include "client/windows/tutorial/navi.h"
#include "client/world/map/map_data.h"
#include "client/world/screen/render_pass_calls.h"
#include "tests/client/windows/npc/npc_window_fixture.h"
#include "tests/support/temp_dir.h"

namespace qm::test {

// The pulse (1300 ms) and the pointer's bob (850 ms) both start a period here.
inline constexpr std::int64_t kCityStill = 22100 * 30;
inline constexpr int kSquareX = 190;
inline constexpr int kSquareY = 95;
inline constexpr int kSquareSide = 420;
inline constexpr int kGuideMapWindowX = 600;
inline constexpr int kGuideMapWindowY = 10;
inline constexpr int kGuideMapWindowSide = 180;

// Maps a tile of the 100 tile map to its screen pixel, cutting fractions toward zero: tile 50
// gives 190 + 210 = 400, and tile 33 gives 190 + 138 = 328.
inline int tile_to_x(int t) { return kSquareX + static_cast<int>(std::trunc(t / 100.0f * kSquareSide)); }
inline int tile_to_y(int t) { return kSquareY + static_cast<int>(std::trunc(t / 100.0f * kSquareSide)); }

// Sets up process-wide state in its constructor and undoes it in its destructor, since the guide,
// the image cache, the layout cache and the voice player outlive a test.
class CityGuideFixture : public NpcWindowFixture {
 protected:
  CityGuideFixture() {
    namespace navi = qm::client::navi;
    namespace mm = qm::client::minimap3d;
    // The members are built before this body runs, so the working directory is already the
    // temporary folder.
    std::filesystem::create_directories(folder.path() / "save");
    std::filesystem::create_directories(folder.path() / "mapdata");
    // A layout remembered from another working directory would send file lookups to the wrong
    // place.
    qm::shared::data::reset_packaged_layout_cache();
    navi::state() = navi::NaviState{};
    navi::state().loaded = true;
    // Records each requested path and reports voice_seconds as the length. The value is read at
    // each call, so a test can change it in between.
    navi::set_voice_player_for_tests([this](const std::string& path) {
      voice_paths.push_back(path);
      return voice_seconds;
    });
    ConfigManager::get().display.navi_enabled = true;
    // 663000 ms is 510 pulses and 780 bobs, so both animations stand at their start.
    now = kCityStill;
    mm::minimap_image_cache().reset();
    // No texture is made without a window; the image only has to be read.
    mm::minimap_image_cache().set_texture_upload([](const mm::RgbaImage&) { return true; });
    if (game.map_data == nullptr) game.map_data = std::make_unique<CMapData>(nullptr);
    game.map_data->map_size_x = 100;
    game.map_data->map_size_y = 100;
    game.map_key = "huntzone1";
    game.player->name = "Ana";
    // The file's name must match the map key set above.
    write_map_image("huntzone1");
    IDialogBox* guide_map = dialogs().get_dialog(qm::client::navi::kGuideMapWindow);
    // If the window table has no such window, the setup goes on without placing one.
    if (guide_map != nullptr) {
      guide_map->x = kGuideMapWindowX;
      guide_map->y = kGuideMapWindowY;
      guide_map->w = kGuideMapWindowSide;
      guide_map->h = kGuideMapWindowSide;
      guide_map->enabled = true;
    }
  }
  ~CityGuideFixture() override {
    // This body runs before the members are destroyed, so the voice callback that captures the
    // fixture is gone before its path list is.
    qm::client::minimap3d::minimap_image_cache().reset();
    qm::client::navi::set_voice_player_for_tests({});
    qm::client::navi::state() = qm::client::navi::NaviState{};
    qm::shared::data::reset_packaged_layout_cache();
  }

  qm::client::navi::NaviState& s() { return qm::client::navi::state(); }
  IDialogBox* guide_map() { return dialogs().get_dialog(qm::client::navi::kGuideMapWindow); }

  void write_map_image(const std::string& key) const {
    sf::Image image;
    image.create(64, 64, sf::Color(40, 120, 60));
    // A failed save is reported and ends only this helper, not the constructor that called it.
    ASSERT_TRUE(image.saveToFile((folder.path() / "mapdata" / (key + ".mm.jpg")).string()));
  }
  std::filesystem::path seen_file() const { return folder.path() / "save" / "navi_menu_seen.txt"; }
  // A file that does not exist reads as an empty string. Binary mode keeps the line ends as they
  // were written.
  std::string seen_text() const {
    std::ifstream in(seen_file(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  // The text is derived from the id, so a test can tell from the drawn words which chapter is
  // showing: id "a" gives "Chapter a.".
  static qm::client::navi::CityChapter chapter(const std::string& id, const std::string& kind) {
    qm::client::navi::CityChapter c;
    c.id = id;
    c.kind = kind;
    c.text = "Chapter " + id + ".";
    return c;
  }
  static qm::client::navi::CityChapter exits(const std::string& id, std::vector<qm::client::navi::CitySpot> spots) {
    qm::client::navi::CityChapter c = chapter(id, "exits");
    c.spots = std::move(spots);
    return c;
  }
  static qm::client::navi::CityChapter zones(const std::string& id, const std::string& kind,
                                             std::vector<qm::client::navi::CityZone> list) {
    qm::client::navi::CityChapter c = chapter(id, kind);
    c.zones = std::move(list);
    return c;
  }
  // A town guide for `map`, arriving from `from` (empty: from anywhere).
  static qm::client::navi::CityMap town(const std::string& id, const std::string& map, const std::string& from,
                                        std::vector<qm::client::navi::CityChapter> chapters) {
    qm::client::navi::CityMap m;
    m.id = id;
    m.map = map;
    m.from = from;
    // Every town gets the same two doors, so tests that need others must replace them.
    m.doors = {{10, 10}, {90, 50}};
    m.chapters = std::move(chapters);
    return m;
  }
  // A running tutorial of three Next steps, as the server tells it.
  void run_tutorial(bool finished = false, bool guides_after_finish = false) {
    // Steps are appended to the list, so a second call in one test leaves six.
    for (int i = 0; i < 3; ++i) {
      qm::client::navi::NaviStep step;
      step.id = "step" + std::to_string(i);
      step.text = "A step of the guide.";
      s().steps.push_back(step);
    }
    // The progress goes through the game's own message dispatch and not straight into the state,
    // so the real handler is what starts or finishes the tutorial. Offset 8 carries the finished
    // flag and offset 9 whether guides go on afterwards.
    MessageBuilder m(kNotifyId, qm::client::navi::kNotifyProgress);
    m.i16(6, 0).u8(8, finished ? 1 : 0).u8(9, guides_after_finish ? 1 : 0).i32(10, 0).u8(14, 0).u8(15, 0);
    ASSERT_TRUE(game.notify_dispatch(kNotifyId, m.data(), m.size()));
  }
  // The frame's guide update and its drawing, as the render pass calls them.
  void update() { RenderPassCalls(*on_game).call(RenderCall::kTutorialGuide); }
  // The whole span passes before a single update, so the guide sees one jump and not a run of
  // frames.
  void update_after(std::int64_t ms) {
    now += ms;
    update();
  }
  void overlay() {
    // Clears shapes and texts first, so the records hold this frame alone. The guide's update is a
    // separate call and is not made here.
    recorded().shapes.clear();
    texts.clear();
    RenderPassCalls(*on_game).call(RenderCall::kTutorialOverlay);
  }
  // Changes the map key and updates once, so the guide meets the new map at once. No minimap image
  // is written; a map other than huntzone1 needs its own write_map_image call.
  void arrive(const std::string& map) {
    game.map_key = map;
    update();
  }

  float voice_seconds = 0.0f;
  std::vector<std::string> voice_paths;
  // The folder must be declared before the working directory guard. Destruction runs backwards, so
  // the guard is undone before the folder goes away.
  TempDir folder;
  ScopedWorkingDir in_folder{folder.path()};
};

}  // namespace qm::test
