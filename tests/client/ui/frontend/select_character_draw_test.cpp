// What the selection screen draws, through a recording renderer and font:
// the card column geometry, the character panel's rows and the city emblems.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "client/core/game_mode_manager.h"
#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "client/render/text/font_table.h"
#include "client/render/text/text_renderer.h"
#include "client/ui/frontend/char_info.h"
#include "client/ui/frontend/front_draw.h"
#include "client/ui/frontend/screen_select_character.h"
#include "client/world/notify/character_stats.h"
#include "tests/client/game_fixture.h"
#include "tests/client/net/net_test_support.h"
#include "tests/client/ui/skin/skin_recorder.h"
#include "tests/support/recording_sprite.h"

namespace {

using qm::shared::render::RgbaColor;

// Stands in for the text renderer and records each draw instead of showing it. Sizes follow a
// fixed rule, so layout results do not depend on an installed font.
class TextLog : public qm::shared::text::ITextRenderer {
 public:
  struct Entry {
    int x, y, w, h;
    std::string text;
  };
  bool load_font(const char*) override { return true; }
  bool load_font_by_name(const char*) override { return true; }
  void set_default_size(int) override {}
  void set_hinting(bool) override {}
  void set_hd_mode(bool) override {}
  bool is_loaded() const override { return true; }
  qm::shared::text::TextSize measure(const char* text, int size, bool) override {
    // Each byte counts as `size` pixels, so "Aria" at size 10 measures 40 × 10. Bytes are counted,
    // not letters, so a UTF-8 character of two bytes is twice as wide.
    return {static_cast<std::int32_t>(std::strlen(text)) * size, size};
  }
  int fit_chars(const char*, int, int) override { return 0; }
  int get_line_height(int size) override { return size; }
  void draw(int x, int y, const char* text, const RgbaColor*, int, bool) override {
    // A width and height of -1 mark a draw without a box. The text is copied into the entry, so
    // the caller's buffer may change afterwards.
    drawn.push_back({x, y, -1, -1, text});
  }
  void draw_in_rect(int x, int y, int w, int h, const char* text, const RgbaColor*, std::uint8_t,
                    int, bool) override {
    drawn.push_back({x, y, w, h, text});
  }
  void batch_begin() override {}
  void batch_end() override {}
  // The last draw of `text`: a drop shadow comes before the text itself.
  const Entry* find(const std::string& text) const {
    // The result points into `drawn`, so it becomes invalid when the list is cleared and may do so
    // with the next draw.
    for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
      if (it->text == text) return &*it;
    }
    return nullptr;
  }
  std::vector<Entry> drawn;
};

// Fixture with a recording renderer and font installed in the global slots, where the screen's
// drawing code picks them up.
class SelectDraw : public ::testing::Test {
 protected:
  void SetUp() override {
    // The maker has to be in place before create_renderer, which uses it to build the recorder.
    qm::shared::render::install_renderer_maker(
        [] { return std::make_unique<qm::test::SkinRecorder>(); });
    ASSERT_TRUE(qm::shared::render::create_renderer(0));
    qm::shared::text::set_default_text_renderer(&font);
    qm::shared::text::set_text_renderer(0, &font);  // font -1
    qm::shared::text::set_text_renderer(2, &font);  // font -3
    GameModeManager::instance().initialize(&game);
    // Statistics are global and kept by character name, so those of another test's "Aria" would
    // otherwise show here. They are cleared again on the way out.
    clear_character_stats();
  }
  void TearDown() override {
    clear_character_stats();
    // `font` is a member and dies after this function, so every global slot pointing to it is
    // emptied first.
    qm::shared::text::set_default_text_renderer(nullptr);
    qm::shared::text::set_text_renderer(0, nullptr);
    qm::shared::text::set_text_renderer(2, nullptr);
    qm::shared::render::destroy_renderer();
    qm::shared::render::install_renderer_maker({});
  }
  qm::test::SkinRecorder& recorder() {
    // The cast to a reference throws std::bad_cast if another kind of renderer is active, so a
    // wrong setup cannot pass unnoticed.
    return dynamic_cast<qm::test::SkinRecorder&>(*qm::shared::render::get_renderer());
  }
  // Fills one slot, replacing what it held. It leaves character_count alone; a test that needs the
  // count sets it itself.
  void put(int slot, const std::string& name, const std::string& city = "") {
    auto info = std::make_unique<CCharInfo>();
    info->name = name;
    info->gender = 1;
    info->appearance = 1;
    info->level = 12;
    info->city = city;
    game.character_list[static_cast<std::size_t>(slot)] = std::move(info);
  }

  qm::test::SettingsHome home;
  qm::test::TestGame game;
  TextLog font;
};

TEST_F(SelectDraw, CardsStackByOccupancyInAPanelSizedToThem) {
  put(0, "Aria");
  put(2, "Cato");
  game.character_count = 2;
  Screen_SelectCharacter screen(&game);
  int tops[4];
  for (int slot = 0; slot < 4; ++slot) {
    int height = 0;
    screen.card_box(slot, tops[slot], height);
  }
  // An occupied card takes 64 pixels and an empty one 34: 96 + 64 = 160, + 34 = 194, + 64 = 258.
  EXPECT_EQ((std::vector<int>{tops[0], tops[1], tops[2], tops[3]}),
            (std::vector<int>{96, 160, 194, 258}));

  screen.draw_character_cards(1.0f, 0);
  bool panel = false;
  for (const auto& f : recorder().fills) {
    // The last empty card ends its step at 258 + 34 = 292, and the panel from 72 with height 220
    // ends there too. With other slots filled the height would differ.
    panel = panel || (f.x == 12 && f.y == 72 && f.w == 196 && f.h == 220);
  }
  EXPECT_TRUE(panel);
  ASSERT_NE(font.find("Aria"), nullptr);
  EXPECT_EQ(font.find("Aria")->y, 96 + 6);
  ASSERT_NE(font.find("Cato"), nullptr);
  EXPECT_EQ(font.find("Cato")->y, 194 + 6);
  std::vector<int> empty_tops;
  for (const auto& e : font.drawn) {
    // The match is exact, and the comparison below expects one entry per empty slot in slot order.
    if (e.text == "+  Create Character") empty_tops.push_back(e.y);
  }
  EXPECT_EQ(empty_tops, (std::vector<int>{160, 258}));
}

TEST_F(SelectDraw, InfoRowsShowStatisticsOrDashes) {
  put(0, "Aria");
  Screen_SelectCharacter screen(&game);
  screen.draw_character_info(1.0f, 0);
  int dashes = 0;
  for (const auto& e : font.drawn) dashes += e.text == "---" ? 1 : 0;
  EXPECT_GE(dashes, 5) << "map, city and the three statistics";

  // The dashes of the first draw have to go, so that the searches see only the second one.
  font.drawn.clear();
  // The name links the statistics to the card, so it must equal the one given to put().
  store_character_stats("Aria", CharacterStats{4000, 1234567, 3});
  screen.draw_character_info(1.0f, 0);
  ASSERT_NE(font.find("1h 06m"), nullptr);
  EXPECT_EQ(font.find("1h 06m")->x, 618 + 11);
  EXPECT_EQ(font.find("1h 06m")->w, 148);
  ASSERT_NE(font.find("1,234,567"), nullptr);
  // Four row steps of 14 below the first row at 166, which is 222.
  EXPECT_EQ(font.find("1,234,567")->y, 166 + 14 * 4);
  EXPECT_NE(font.find("3"), nullptr);
}

// Seconds are cut down to whole minutes, never rounded up: 4000 is one hour and 400 s, so 6
// minutes, and 59 s is still 0. Minutes have two digits, hours as many as they need.
TEST_F(SelectDraw, PlayedTimeFormat) {
  EXPECT_EQ(qm::client::frontend::format_played_time(4000), "1h 06m");
  EXPECT_EQ(qm::client::frontend::format_played_time(59), "0h 00m");
  EXPECT_EQ(qm::client::frontend::format_played_time(36000 + 3599), "10h 59m");
}

TEST_F(SelectDraw, EmblemsOnlyForTheExactCityNames) {
  struct Case {
    const char* city;
    int frame;
  };
  // A frame of -1 means that no emblem may be drawn. Other letter case, a trailing space and an
  // empty name all count as no match.
  const Case cases[] = {{"Vuzariv", 0}, {"Zazuvi", 1}, {"vuzariv", -1}, {"Zazuvi ", -1}, {"", -1}};
  for (const Case& c : cases) {
    // Each case gets a new sheet, so its draws start empty, and the sheet is taken out again at
    // the end of the loop. The pointer is not used after that.
    auto* sheet = new qm::test::RecordingSprite(2, 20, 10);
    game.sprites.set(96, sheet);
    put(0, "Aria", c.city);
    Screen_SelectCharacter screen(&game);
    screen.draw_character_cards(1.0f, 0);
    if (c.frame < 0) {
      EXPECT_TRUE(sheet->draws().empty()) << c.city;
    } else {
      ASSERT_EQ(sheet->draws().size(), 1u) << c.city;
      EXPECT_EQ(sheet->draws()[0].frame, c.frame);
      EXPECT_EQ(sheet->draws()[0].x, 19 - 20 + 172);
      // The 10 pixel high emblem is centred in a card height of 58: 96 + 24 = 120.
      EXPECT_EQ(sheet->draws()[0].y, 96 + (58 - 10) / 2);
    }
    game.sprites.erase(96);
  }
}

TEST_F(SelectDraw, EnteringSlidesThePanelsOutAndLiftsTheTitle) {
  qm::test::FakeClock clock;
  put(0, "Aria");
  game.character_count = 1;
  Screen_SelectCharacter screen(&game);
  screen.on_render();
  ASSERT_NE(font.find("Select Character"), nullptr);
  EXPECT_EQ(font.find("Select Character")->y, 24);

  // A sixth of the way in, e = 0.5: slide 120, alpha 0.5.
  screen.entering = true;
  // The start is taken from the fake clock, so the time spent in the animation is exactly what the
  // test advances.
  screen.enter_start_ms = static_cast<int>(clock.now());
  // 272 ms is half of the stretch in which the panels leave, which gives e = 0.5.
  clock.advance(272);
  font.drawn.clear();
  recorder().fills.clear();
  screen.on_render();
  ASSERT_NE(font.find("Select Character"), nullptr);
  EXPECT_EQ(font.find("Select Character")->y, -40 + 24);
  bool slid = false;
  for (const auto& f : recorder().fills) slid = slid || (f.x == 12 - 120 && f.y == 72);
  EXPECT_TRUE(slid);

  // Past 0.34 of the animation the panels, title and buttons are gone.
  clock.advance(400);
  // Needed for the checks below: find() would otherwise still return the title from the earlier
  // frame.
  font.drawn.clear();
  screen.on_render();
  EXPECT_EQ(font.find("Select Character"), nullptr);
  EXPECT_EQ(font.find("START GAME"), nullptr);
}

}  // namespace
