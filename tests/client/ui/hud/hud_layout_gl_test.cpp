// The HUD on the 800x600 screen under the game's own start-up and renderer
// (Xvfb): one frame of the world screen is read back and its text pixels are
// found where the HUD's panels are, none cut at the screen's edge, and with
// full bar art each text where the bar's outlines put it, apart from the others.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>

#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "client/assets/clock.h"
#include "client/assets/sfml_sprite.h"
#include "client/core/game_mode_manager.h"
#include "client/core/game_queries.h"
#include "client/core/settings/config_manager.h"
#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "client/render/sfml_renderer.h"
#include "client/render/text/styled_text.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/ui/hud/bar_pieces.h"
#include "client/ui/hud/button_bar.h"
#include "client/ui/hud/dialog_box_hud_element.h"
#include "client/ui/hud/dialog_box_hud_panel.h"
#include "client/ui/hud/hotbar_layout.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/client/game_fixture.h"
#include "tests/client/ui/hud/bar_art_fixture.h"
#include "tests/support/asset_writer.h"

namespace {

namespace render = qm::shared::render;

constexpr int kScreenW = 800;
constexpr int kScreenH = 600;
constexpr int kHotbarWindow = 122;
constexpr int kHudPanelWindow = 29;
// The art's flat colour is far darker than any text colour of the HUD (and
// the world behind it is left empty), so a bright pixel is a text pixel.
const sf::Color kArt(40, 40, 64);
constexpr int kTextFloor = 110;

struct Box {
  int x = 0, y = 0, w = 0, h = 0;
  bool contains(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
  bool overlaps(const Box& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
};

// The bar as a new character has it (the small size, 0.8), drawn from art at
// the screen's own scale: orb, potion sockets, ten slots with their keys
// above, HP and MP bars over SP and experience, the combat button and its
// count, the window buttons.
constexpr float kSmall = 0.8f;
constexpr int kBarW = 640;
constexpr int kBarH = 96;
// Centred on the screen's bottom edge.
const float kBarLeft = std::floor((kScreenW - kBarW * kSmall) / 2.0f);
const float kBarTop = kScreenH - kBarH * kSmall;
const char* kOutlinedBarLayout = R"({"W": 640, "H": 96,
  "orb": [48, 52], "orb_ri": 36, "orb_ro": 42,
  "sockets": [[104, 30], [104, 74]], "sock_r": 10, "badges": [[118, 40], [118, 84]], "badge_r": 6,
  "slot": 32, "slots": [[130,60],[166,60],[202,60],[238,60],[274,60],[310,60],[346,60],[382,60],[418,60],[454,60]],
  "key": [16, -8],
  "hp_bar": [[130, 4], [306, 16]], "mp_bar": [[314, 4], [490, 16]],
  "sp_bar": [[130, 26], [306, 36]], "exp_bar": [[314, 26], [490, 36]],
  "combat": [528, 52], "combat_ro": 28, "combat_badge": [528, 84],
  "button": 16, "buttons": [[566,14],[584,14],[602,14],[620,14],[566,36],[584,36],[602,36],[620,36]],
  "pm": [[576, 72], [592, 72]], "sz": [[612, 72], [628, 72]]})";
// The same bar with nothing but its slots, as the development world's first
// art had it.
const char* kSlotsOnlyLayout = R"({"W": 640, "H": 96,
  "slot": 32, "slots": [[130,60],[166,60],[202,60],[238,60],[274,60],[310,60],[346,60],[382,60],[418,60],[454,60]],
  "key": [16, -8]})";

enum class Art { kSlotsOnlyBar, kOutlinedBar, kPiecesFrom32, kClassicFrom32 };

struct Case {
  const char* name;
  Art art;
  int style;
};

class HudLayoutGl : public ::testing::Test {
 protected:
  void SetUp() override {
    qm::shared::set_time_ms_source([this] { return now; });
    home.write_settings(R"({"window": {"width": 800, "height": 600},
      "display": {"fullscreen": false, "borderless": true, "captureMouse": false}})");
    game.set_window(render::create_window());
    ASSERT_TRUE(game.initialize());
    ASSERT_TRUE(render::open_window());
    ASSERT_TRUE(game.on_start());
    renderer = render::sfml_renderer();
    ASSERT_NE(renderer, nullptr);
    ASSERT_TRUE(game.formulas.compile_formula("max_hp", "240", ""));
    ASSERT_TRUE(game.formulas.compile_formula("max_mp", "120", ""));
    ASSERT_TRUE(game.formulas.compile_formula("max_sp", "100", ""));
    ASSERT_TRUE(game.formulas.compile_formula("level_exp", "1000", ""));
    game.m_character_name = "Tester";
    game.map_display_name = "Demo Fields";
  }
  void TearDown() override {
    GameModeManager::instance().reset();
    qm::hud::reset_hotbar_layout();
    game.on_uninitialize();
    art.reset();
    render::destroy_window();
    qm::shared::set_time_ms_source({});
  }

  // A fresh folder for the case's art, the game's working folder meanwhile.
  void write_art(Art kind) {
    art.reset();
    art = std::make_unique<qm::test::BarArtFolder>();
    switch (kind) {
      case Art::kSlotsOnlyBar:
      case Art::kOutlinedBar: {
        const std::string layout = kind == Art::kOutlinedBar ? kOutlinedBarLayout : kSlotsOnlyLayout;
        art->write("pieces.json", R"({"scale": 1, "layouts": {"10": )" + layout + R"(}, "layouts_r": {"10": )" +
                                        layout + R"(}, "by_n": {"10": {"frame": {"img": "frame.png", "w": 640, "h": 96}}},
            "by_n_r": {"10": {"frame": {"img": "frame.png", "w": 640, "h": 96}}}, "shared": {"hover": {}}})");
        write_png(art->path() / qm::hud::kButtonBarFolder / "frame.png", kBarW, kBarH);
        break;
      }
      case Art::kPiecesFrom32:
        sheet(qm::hud::kHudPieceSprite, 40);
        break;
      case Art::kClassicFrom32:
        sheet(qm::hud::kClassicBarSprite, 19);
        break;
    }
  }
  static void write_png(const std::filesystem::path& path, unsigned w, unsigned h) {
    sf::Image image;
    image.create(w, h, kArt);
    ASSERT_TRUE(image.saveToFile(path.string()));
  }
  // A sheet of flat 32 x 32 frames under `key` of the game's sprite table.
  void sheet(int key, int frames) {
    const auto png = art->path() / "frame32.png";
    write_png(png, 32, 32);
    std::ifstream in(png, std::ios::binary);
    qm::test::TestSprite s;
    s.image.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    for (int i = 0; i < frames; ++i) s.rects.push_back({0, 0, 32, 32, 0, 0});
    const auto path = art->path() / ("sheet" + std::to_string(key) + ".pak");
    qm::test::write_bytes(path, qm::test::make_plain_archive({s}));
    game.sprites.set(static_cast<std::uint64_t>(key),
                     new qm::shared::sprite::SFMLSprite(renderer, path.string(), 0, false));
  }

  // The world screen made current, the player in it, the HUD style chosen.
  void enter_world(int style) {
    ConfigManager::get().set_hud_style(style);
    qm::test::make_current(game, "Screen_OnGame", [](CGame* g) { return std::make_unique<Screen_OnGame>(g); });
    ASSERT_NE(game.player, nullptr);
    game.player->hp = 240;
    game.player->mp = 120;
    game.player->sp = 100;
    game.player->experience = 250;
    game.player->tile_x = 32;
    game.player->tile_y = 31;
  }

  // One frame as the program draws it, read back at the logical size: a
  // logical pixel is text when any of its back-buffer pixels is bright.
  std::vector<bool> frame() {
    renderer->begin_frame();
    GameModeManager::instance().render();
    renderer->back_buffer()->display();
    sf::Image image;
    if (!(renderer->hd_text().has_content() && renderer->compose_hd_screenshot(image))) {
      image = renderer->back_buffer()->getTexture().copyToImage();
    }
    const int scale = static_cast<int>(image.getSize().x) / kScreenW;
    EXPECT_GE(scale, 1);
    EXPECT_EQ(image.getSize().y, static_cast<unsigned>(kScreenH * scale));
    std::vector<bool> text(kScreenW * kScreenH, false);
    for (int y = 0; y < kScreenH * scale; ++y) {
      for (int x = 0; x < kScreenW * scale; ++x) {
        const sf::Color c = image.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
        if (c.a >= 200 && std::min({c.r, c.g, c.b}) >= kTextFloor) text[(y / scale) * kScreenW + x / scale] = true;
      }
    }
    return text;
  }

  static int count_in(const std::vector<bool>& text, const Box& b) {
    int n = 0;
    for (int y = std::max(b.y, 0); y < std::min(b.y + b.h, kScreenH); ++y) {
      for (int x = std::max(b.x, 0); x < std::min(b.x + b.w, kScreenW); ++x) n += text[y * kScreenW + x] ? 1 : 0;
    }
    return n;
  }

  // The rectangles of the HUD windows open in the style, and the compact
  // style's unit frame.
  std::vector<Box> hud_panels() const {
    std::vector<Box> panels;
    DialogManager* dialogs = get_dialog_manager();
    if (dialogs == nullptr) return panels;
    std::vector<int> ids{kHotbarWindow, kHudPanelWindow};
    for (int id = qm::hud::kHudPieceFirst; id <= qm::hud::kHudPieceLast; ++id) ids.push_back(id);
    for (const int id : ids) {
      const IDialogBox* w = dialogs->get_dialog(id);
      if (w != nullptr && dialogs->is_enabled(id) && w->w > 0 && w->h > 0) panels.push_back({w->x, w->y, w->w, w->h});
    }
    Box frame;
    if (qm::hud::unit_frame_rect(frame.x, frame.y, frame.w, frame.h)) panels.push_back(frame);
    return panels;
  }

  qm::test::SettingsHome home;
  qm::test::BarArtFolder folder;
  std::unique_ptr<qm::test::BarArtFolder> art;
  qm::test::TestGame game;
  render::SFMLRenderer* renderer = nullptr;
  std::int64_t now = 100000;
};

// Whatever the art, the HUD's texts are drawn inside its windows: none at the
// screen's left edge, none beside or above the bar.
TEST_F(HudLayoutGl, TextsStayInsideTheHudPanels) {
  const Case cases[] = {
      {"hotbar from art without outlines", Art::kSlotsOnlyBar, 2},
      {"hotbar from outlined art", Art::kOutlinedBar, 2},
      {"compact hotbar from art without outlines", Art::kSlotsOnlyBar, 3},
      {"movable pieces from 32-pixel frames", Art::kPiecesFrom32, 1},
      {"classic bar from 32-pixel frames", Art::kClassicFrom32, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game.sprites.clear();
    write_art(c.art);
    enter_world(c.style);
    frame();
    const std::vector<bool> text = frame();
    const std::vector<Box> panels = hud_panels();
    ASSERT_FALSE(panels.empty());
    int inside = 0;
    std::vector<std::string> outside;
    for (int y = 0; y < kScreenH; ++y) {
      for (int x = 0; x < kScreenW; ++x) {
        if (!text[y * kScreenW + x]) continue;
        bool in_panel = false;
        for (const Box& p : panels) in_panel = in_panel || p.contains(x, y);
        if (in_panel) {
          ++inside;
        } else if (outside.size() < 8) {
          outside.push_back(std::to_string(x) + "," + std::to_string(y));
        }
      }
    }
    EXPECT_GT(inside, 0) << "the HUD shows its texts";
    EXPECT_TRUE(outside.empty()) << "text pixels outside the HUD's windows, e.g. at " << outside.front();
    EXPECT_EQ(count_in(text, {0, 0, 2, kScreenH}), 0) << "text cut at the screen's left edge";
    GameModeManager::instance().reset();
    qm::hud::reset_hotbar_layout();
  }
}

// One text of the outlined bar: its anchor in art units, how it hangs from
// the anchor (-1 starts, 0 centres, 1 ends there) and its size at full scale.
struct BarText {
  std::string text;
  float ax, ay;
  int align;
  int size;
};

// Where the drawn text lies on the screen, a little wider for anti-aliasing
// and the drop shadow.
Box expected_box(const BarText& t) {
  const int size = static_cast<int>(std::lround(kSmall * static_cast<float>(t.size)));
  const std::uint64_t extent = qm::shared::text::measure_text(0, t.text.c_str(), size, false);
  const auto w = static_cast<float>(extent & 0xFFFFFFFFu);
  const auto h = static_cast<float>(extent >> 32);
  const float x = kBarLeft + t.ax * kSmall;
  const float y = kBarTop + t.ay * kSmall;
  const float left = t.align < 0 ? x : (t.align == 0 ? x - w / 2.0f : x - w);
  constexpr int kSlack = 2;
  return {static_cast<int>(std::floor(left)) - kSlack, static_cast<int>(std::floor(y - h / 2.0f)) - kSlack,
          static_cast<int>(std::ceil(w)) + 2 * kSlack + 1, static_cast<int>(std::ceil(h)) + 2 * kSlack + 1};
}

std::string describe(const Box& b) {
  return "(" + std::to_string(b.x) + "," + std::to_string(b.y) + " " + std::to_string(b.w) + "x" +
         std::to_string(b.h) + ")";
}

// Full art puts each text of the bar at its outline, and no two texts on
// top of each other: each shows in its own box, and nothing else does.
TEST_F(HudLayoutGl, OutlinedBarTextsStandApartWhereTheArtPutsThem) {
  write_art(Art::kOutlinedBar);
  enter_world(2);
  frame();
  const std::vector<bool> text = frame();
  std::vector<BarText> texts = {
      {"240/240", 130 + 7, 10, -1, 12}, {"120/120", 490 - 7, 10, 1, 12},  {"SP 100/100", 130 + 8, 31, -1, 12},
      {"25.0%", 490 - 8, 31, 1, 12},    {"0", 118, 40, 0, 12},            {"0", 118, 84, 0, 12},
      {"0", 528, 84, 0, 15},
  };
  const char* keys[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"};
  for (int i = 0; i < 10; ++i) texts.push_back({keys[i], 130.0f + 36.0f * i + 16, 60 - 8, 0, 14});
  std::vector<Box> boxes;
  for (const BarText& t : texts) boxes.push_back(expected_box(t));
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    for (std::size_t j = i + 1; j < boxes.size(); ++j) {
      ASSERT_FALSE(boxes[i].overlaps(boxes[j])) << "the layout itself crowds " << texts[i].text << " and "
                                                << texts[j].text;
    }
  }
  for (std::size_t i = 0; i < texts.size(); ++i) {
    EXPECT_GE(count_in(text, boxes[i]), 3) << texts[i].text << " is not at " << describe(boxes[i]);
  }
  const Box bar{static_cast<int>(kBarLeft), static_cast<int>(kBarTop), static_cast<int>(kBarW * kSmall),
                kScreenH - static_cast<int>(kBarTop)};
  std::vector<std::string> stray;
  for (int y = bar.y; y < bar.y + bar.h; ++y) {
    for (int x = bar.x; x < bar.x + bar.w; ++x) {
      if (!text[y * kScreenW + x]) continue;
      bool placed = false;
      for (const Box& b : boxes) placed = placed || b.contains(x, y);
      if (!placed && stray.size() < 8) stray.push_back(std::to_string(x) + "," + std::to_string(y));
    }
  }
  EXPECT_TRUE(stray.empty()) << "text pixels where no text belongs, e.g. at " << stray.front();
}

}  // namespace
