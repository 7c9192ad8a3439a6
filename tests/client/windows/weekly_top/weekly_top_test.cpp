// The week's top players: the server list as the dispatcher hands it over
// (bounds, fallbacks, texts), the figures on their tiles of the current map
// with the hover the last one drawn takes, and the tooltip it asks for.
#include "client/windows/weekly_top/weekly_top.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/assets/clock.h"
#include "client/render/backend.h"
#include "client/render/input.h"
#include "client/render/backend_internal.h"
#include "client/world/map/map_data.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/client/game_fixture.h"
#include "tests/client/world/render/event_hud_recorders.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/message_builder.h"
#include "tests/support/recording_sprite.h"
#include "tests/support/recording_text.h"

namespace {

using qm::shared::render::RgbaColor;
using qm::test::MessageBuilder;

// Follows the weekly list from the server message to the screen. `weekly` packs `Sent` entries
// into a message, `notify` passes it through the game's dispatcher, and `list` shows the slots it
// filled. `draw_weekly_top_figure` then draws the entries of one tile and notes which figure the
// mouse is on, and `draw_weekly_top_tooltip` uses up that note, so figures have to be drawn before
// the tooltip in a frame. The clock is the fixture's `now`, which picks the animation frame.
constexpr std::uint32_t kNotifyId = 0x0FA314D0;
constexpr RgbaColor kGoldTitle{200, 168, 55, 255};
constexpr RgbaColor kPaleTitle{195, 204, 216, 255};

// The defaults form one valid entry on tile 10,12 of the fixture's map, so a test sets just the
// fields it is about. Values are sent as they stand, including ones the reader has to correct.
struct Sent {
  std::uint8_t rank = 1;
  std::uint8_t look = 1;
  std::uint8_t direction = 3;
  std::uint8_t badge = 0;
  std::uint16_t x = 10;
  std::uint16_t y = 12;
  std::uint32_t eks = 0;
  std::uint16_t achievements = 0;
  std::int32_t points_x10 = 0;
  std::string name = "Ayla";
  std::string map = "huntzone1";
};

// `entries` whole entries with `count` announced; `cut` bytes short.
MessageBuilder weekly(std::uint8_t count, const std::vector<Sent>& entries, std::size_t cut = 0) {
  // `count` is written independently of the number of entries, which lets a test announce more or
  // fewer than it sends.
  MessageBuilder m(kNotifyId, kNotifyWeeklyTop);
  m.u8(kWeeklyTopCountAt, count);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const Sent& e = entries[i];
    // Offsets within an entry follow on without gaps: the name takes 11 bytes from 18 to 28, the
    // map 12 from 29 to 40, and the look bytes start at 41.
    const std::size_t at = kWeeklyTopEntriesAt + i * kWeeklyTopEntryBytes;
    m.u8(at, e.rank).u8(at + 1, e.look).u8(at + 2, e.direction).u8(at + 3, e.badge);
    m.u16(at + 4, e.x).u16(at + 6, e.y).u32(at + 8, e.eks).u16(at + 12, e.achievements);
    m.i32(at + 14, e.points_x10).text(at + 18, e.name, 11).text(at + 29, e.map, 12);
    // Each entry gets its own run of values, starting at 0, 16, 32 and so on, so bytes read from a
    // neighbouring entry or a shifted offset show up.
    for (std::size_t k = 0; k < kWeeklyTopLookBytes; ++k) {
      m.u8(at + 41 + k, static_cast<std::uint8_t>(i * 16 + k));
    }
  }
  const std::size_t full = kWeeklyTopEntriesAt + entries.size() * kWeeklyTopEntryBytes;
  // Cutting shortens the last entry from its end; the lower limit keeps the header.
  m.length(std::max<std::size_t>(kWeeklyTopEntriesAt, full - cut));
  return m;
}

class WeeklyTop : public ::testing::Test {
 protected:
  WeeklyTop() {
    // The clock reads `now` through `this` at each call, so assigning `now` is enough to move
    // time.
    qm::shared::set_time_ms_source([this]() -> std::int64_t { return now; });
    qm::shared::render::install_input_without_window();
    game.renderer = &boxes;
    game.map_key = "huntzone1";
  }
  // The installed clock captures `this` and must not outlive the fixture. `boxes` is declared
  // after `game` and is destroyed first, so the renderer pointer is cleared before `game` goes
  // down.
  ~WeeklyTop() override {
    game.renderer = nullptr;
    qm::shared::set_time_ms_source({});
  }

  // A failed ASSERT returns from this helper only; the calling test carries on.
  void notify(const MessageBuilder& m) {
    ASSERT_TRUE(game.notify_dispatch(kNotifyId, m.data(), m.size()));
  }
  void mouse(int x, int y) { qm::shared::render::get_input()->feed_mouse_position(x, y); }
  const WeeklyTopList& list() const { return weekly_top_list(); }
  std::vector<qm::test::RecordedText> texts_of(const std::string& s) const {
    std::vector<qm::test::RecordedText> out;
    for (const auto& t : text.draws) {
      if (t.text == s) out.push_back(t);
    }
    return out;
  }

  qm::test::FreshStatics statics;
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  std::int64_t now = 100000;
  qm::test::ImageBoxRecorder boxes;
  qm::test::RecordingText text;
  qm::test::FigureRecorder figures;
};

TEST_F(WeeklyTop, TheListReadsOnlyWholeEntriesUpToFour) {
  // `count` is the number announced, `sent` the entries really packed, `cut` the bytes missing at
  // the end and `active` the slots that must be filled.
  struct Case {
    const char* what;
    std::uint8_t count;
    std::size_t sent;
    std::size_t cut;
    std::size_t active;
  };
  const std::vector<Case> cases = {
      {"count 5 reads four", 5, 5, 0, 4},
      {"count 255 reads four", 255, 4, 0, 4},
      {"count 2 of four sent", 2, 4, 0, 2},
      {"third entry one byte short", 3, 3, 1, 2},
      {"header alone", 4, 0, 0, 0},
      {"count 0", 0, 3, 0, 0},
  };
  for (const Case& c : cases) {
    // Names must not be empty here, because an entry without a name is not active.
    std::vector<Sent> entries(c.sent);
    for (std::size_t i = 0; i < entries.size(); ++i) {
      entries[i].rank = static_cast<std::uint8_t>(i + 1);
      entries[i].name = "P" + std::to_string(i);
    }
    notify(weekly(c.count, entries, c.cut));
    std::size_t active = 0;
    // All slots are scanned, because the list lives on between cases: after a case with four
    // entries, a count of 2 must also switch off the last two.
    for (std::size_t i = 0; i < kWeeklyTopSlots; ++i) {
      if (!list()[i].active) continue;
      ++active;
      EXPECT_EQ(list()[i].rank, i + 1) << c.what;
      EXPECT_EQ(list()[i].appearance[0], i * 16) << c.what;
      EXPECT_EQ(list()[i].appearance[67], i * 16 + 67) << c.what << ": the extra value too";
    }
    EXPECT_EQ(active, c.active) << c.what;
  }
  // A short message shorter than the header hides everything.
  notify(weekly(2, {Sent{}, Sent{}}));
  // The first four bytes are `kNotifyId` in little-endian order. The message before it filled two
  // slots, so there is something to hide.
  const std::uint8_t header_only[] = {0xD0, 0x14, 0xA3, 0x0F, 0x92, 0x0C};
  ASSERT_TRUE(game.notify_dispatch(kNotifyId, header_only, sizeof header_only));
  for (const WeeklyTopEntry& e : list()) EXPECT_FALSE(e.active);
}

TEST_F(WeeklyTop, FieldsFallBackAndTextsStopAtTheirLastCharacter) {
  Sent odd;
  // Look 9 and direction 0 are out of range and fall back to 1 and 4. The other numbers are kept:
  // 65535 is the largest 16-bit value, and 4000000000 fits only an unsigned 32-bit field.
  odd.look = 9;
  odd.direction = 0;
  odd.badge = 2;
  odd.x = 65535;
  odd.y = 300;
  odd.eks = 4000000000u;
  odd.achievements = 70;
  odd.points_x10 = -15;
  // The last byte of a text field is never read as a character, so the 11-byte name yields ten and
  // the 12-byte map eleven.
  odd.name = "Abcdefghijk";   // eleven: the last is cut
  odd.map = "Huntzone1XYZ";  // twelve
  // Look 6 and direction 8 are accepted unchanged. They are stored even though the empty name
  // leaves the entry inactive.
  Sent fine;
  fine.look = 6;
  fine.direction = 8;
  fine.name = "";
  notify(weekly(2, {odd, fine}));
  const WeeklyTopEntry& e = list()[0];
  ASSERT_TRUE(e.active);
  EXPECT_EQ(e.look, 1);
  EXPECT_EQ(e.direction, 4);
  EXPECT_EQ(e.badge, 2);
  EXPECT_EQ(e.tile_x, 65535);
  EXPECT_EQ(e.tile_y, 300);
  EXPECT_EQ(e.eks, 4000000000u);
  EXPECT_EQ(e.achievements, 70);
  EXPECT_EQ(e.points_x10, -15);
  EXPECT_EQ(e.name, "Abcdefghij");
  EXPECT_EQ(e.map, "Huntzone1XY");
  EXPECT_FALSE(list()[1].active) << "an empty name is no figure";
  EXPECT_EQ(list()[1].look, 6);
  EXPECT_EQ(list()[1].direction, 8);
}

TEST_F(WeeklyTop, TitleAndStatisticsTexts) {
  struct Case {
    std::int32_t points_x10;
    const char* points;
  };
  // Tenths are dropped towards zero: -15 becomes -1, not -2, and 9 becomes 0.
  for (const Case& c : std::vector<Case>{{1234, "123"}, {-15, "-1"}, {9, "0"}, {-10, "-1"}, {0, "0"}}) {
    WeeklyTopEntry e;
    e.rank = 3;
    e.eks = 12;
    e.achievements = 5;
    e.points_x10 = c.points_x10;
    EXPECT_EQ(weekly_top_statistics(e),
              std::string("12 EKs   5 Achievements   ") + c.points + " Points");
    EXPECT_EQ(weekly_top_title(e), "TOP 3 - Of The Week");
  }
}

TEST_F(WeeklyTop, TheMapMatchesIgnoringCaseButNotLength) {
  WeeklyTopEntry e;
  e.map = "HuntZone1";
  EXPECT_TRUE(weekly_top_on_map(e, "huntzone1"));
  EXPECT_TRUE(weekly_top_on_map(e, "HUNTZONE1"));
  EXPECT_FALSE(weekly_top_on_map(e, "huntzone2"));
  // A shorter name that is a prefix of the entry's map must fail, and so must a longer one that
  // starts with it.
  EXPECT_FALSE(weekly_top_on_map(e, "huntzone"));
  EXPECT_FALSE(weekly_top_on_map(e, "huntzone11"));
}

TEST_F(WeeklyTop, TheTooltipFlipsAtTheEdgesAndKeepsItsMargin) {
  // `mx`,`my` is the mouse, `cw` the content width and `bh` the box height; `x`,`y` is the
  // expected corner. The box starts 16 pixels right of and below the mouse, or ends 8 before it
  // when flipped. With the mouse at x 700 and a width of 208, the right edge would be 924, so x
  // becomes 700 - 208 - 8 = 484. At 575 the edge would be 799, which already breaks the 2-pixel
  // margin.
  struct Case {
    const char* what;
    int mx, my, cw, bh;
    int x, y;
  };
  // Screen 800 x 600; box width cw + 8.
  const std::vector<Case> cases = {
      {"room right and below", 100, 100, 200, 80, 116, 116},
      {"right edge flips left", 700, 100, 200, 80, 484, 116},
      {"bottom edge flips up", 100, 560, 200, 80, 116, 472},
      {"flipped past the left is pushed back", 150, 100, 700, 80, 2, 116},
      {"too wide to fit stays at 2", 5, 5, 900, 700, 2, 2},
      {"just fits right", 558, 100, 200, 80, 574, 116},
      {"one pixel more flips", 575, 100, 200, 80, 359, 116},
  };
  for (const Case& c : cases) {
    const WeeklyTopBox box = weekly_top_tooltip_box(c.mx, c.my, c.cw, c.bh, 800, 600);
    EXPECT_EQ(box.width, c.cw + 8) << c.what;
    EXPECT_EQ(box.height, c.bh) << c.what;
    // The expected x is capped at the last position that leaves 2 pixels free on the right: 590
    // for a box 208 wide. For one 908 wide that would be -110, so the floor of 2 applies.
    EXPECT_EQ(box.x, std::min(c.x, std::max(800 - box.width - 2, 2))) << c.what;
    EXPECT_EQ(box.y, c.y) << c.what;
  }
}

TEST_F(WeeklyTop, FiguresStandOnTheirTileOfTheCurrentMap) {
  Sent first;
  first.rank = 1;
  first.look = 2;
  first.direction = 6;
  first.map = "HUNTZONE1";
  Sent second = first;
  second.rank = 2;
  second.look = 9;  // drawn as look 1
  // Same tile on another map, to show that position alone is not enough.
  Sent elsewhere = first;
  elsewhere.map = "huntzone2";
  Sent beside = first;
  beside.x = 11;
  notify(weekly(4, {first, second, elsewhere, beside}));

  // 1400 ms / 200 is step 7, and 7 modulo 4 gives frame 3.
  now = 200 * 7;
  draw_weekly_top_figure(game, 10, 12, 300, 250);
  ASSERT_EQ(figures.bodies.size(), 2u) << "both on the tile, not the other map's";
  for (const auto& body : figures.bodies) {
    EXPECT_EQ(body.x, 300);
    EXPECT_EQ(body.y, 250);
    EXPECT_EQ(body.frame, 3) << "idle steps of 200 ms, four of them";
  }
  figures.clear();
  draw_weekly_top_figure(game, 11, 12, 332, 250);
  EXPECT_EQ(figures.bodies.size(), 1u);
  figures.clear();
  // Changing the current map key is enough; the stored list is not sent again.
  game.map_key = "huntzone2";
  draw_weekly_top_figure(game, 10, 12, 300, 250);
  EXPECT_EQ(figures.bodies.size(), 1u);
}
// Puts two figures on one tile, so the mouse is over both at once, and gives their sprites known
// sizes. The first draw in the constructor only finds out which body sprites the figures ask for;
// test sprites are then stored under those numbers and the trial draw is cleared.
class WeeklyTopHover : public WeeklyTop {
 protected:
  WeeklyTopHover() {
    Sent gold;
    gold.rank = 1;
    gold.look = 2;
    gold.badge = 1;
    gold.eks = 12;
    gold.achievements = 3;
    gold.points_x10 = 1234;
    gold.name = "Goldie";
    Sent silver = gold;
    silver.rank = 2;
    silver.badge = 2;
    silver.name = "Silvia";
    notify(weekly(2, {gold, silver}));
    // Every body the two figures draw reports a 40 x 60 box from its point.
    draw_weekly_top_figure(game, 10, 12, 300, 250);
    for (const auto& body : figures.bodies) {
      // Both figures have the same look and may ask for the same sprite; one already stored is
      // left alone.
      if (game.sprites.get(static_cast<std::uint64_t>(body.sprite)) != nullptr) continue;
      auto* sheet = new qm::test::RecordingSprite(64, 40, 60);
      game.sprites.set(static_cast<std::uint64_t>(body.sprite), sheet);
    }
    badge = new qm::test::RecordingSprite(2, 30, 30);
    game.sprites.set(96, badge);
    ground = new qm::test::RecordingSprite(2, 30, 30);
    game.effect_sprites.set(0, ground);
    figures.clear();
  }
  // One complete frame with fresh recorders: the figures set the hover and the tooltip reads it.
  void frame() {
    text.clear();
    boxes.clear();
    figures.clear();
    badge->clear();
    ground->clear();
    draw_weekly_top_figure(game, 10, 12, 300, 250);
    draw_weekly_top_tooltip(game);
  }
  qm::test::RecordingSprite* badge = nullptr;
  qm::test::RecordingSprite* ground = nullptr;
};

TEST_F(WeeklyTopHover, TheLastFigureUnderTheMouseWinsAndItsTooltipShowsOnce) {
  // Inside the 40 x 60 box at 300,250, which both figures share.
  mouse(310, 270);
  frame();
  ASSERT_EQ(figures.bodies.size(), 2u);
  ASSERT_EQ(ground->draws().size(), 2u) << "a faint ground mark under each";
  EXPECT_EQ(ground->draws()[0].frame, 1);
  EXPECT_FLOAT_EQ(ground->draws()[0].params.alpha, 0.5f);
  ASSERT_EQ(texts_of("TOP 2 - Of The Week").size(), 1u) << "the second drawn wins the hover";
  EXPECT_TRUE(qm::test::same_colour(texts_of("TOP 2 - Of The Week")[0].colour, kPaleTitle));
  EXPECT_TRUE(texts_of("TOP 1 - Of The Week").empty());
  EXPECT_EQ(texts_of("Silvia").size(), 1u);
  ASSERT_EQ(badge->draws().size(), 1u);
  EXPECT_EQ(badge->draws()[0].frame, 1);
  // Without this, a later frame with no figure under the mouse would still show the old tooltip.
  EXPECT_FALSE(weekly_top_hovered().has_value()) << "the tooltip takes the hover";

  // Right and bottom edges of the box are outside: no tooltip.
  mouse(340, 270);
  frame();
  EXPECT_TRUE(texts_of("TOP 2 - Of The Week").empty());
  // x is back inside, so the bottom edge at 250 + 60 = 310 decides alone.
  mouse(310, 310);
  frame();
  EXPECT_EQ(figures.bodies.size(), 2u);
  EXPECT_TRUE(texts_of("TOP 2 - Of The Week").empty());
  EXPECT_TRUE(boxes.of("fill").empty());
}

TEST_F(WeeklyTopHover, TheGoldTitleAndTheBoxBesideTheMouse) {
  // Only the first figure under the mouse.
  Sent gold;
  gold.look = 2;
  gold.badge = 1;
  gold.eks = 12;
  gold.achievements = 3;
  gold.points_x10 = 1234;
  gold.name = "Goldie";
  // The shorter list replaces the one from the constructor, which takes the second figure off the
  // tile.
  notify(weekly(1, {gold}));
  // The last pixel still inside: 300 + 40 - 1 and 250 + 60 - 1.
  mouse(339, 309);
  frame();
  const auto titles = texts_of("TOP 1 - Of The Week");
  ASSERT_EQ(titles.size(), 1u);
  EXPECT_TRUE(qm::test::same_colour(titles[0].colour, kGoldTitle));
  const auto fills = boxes.of("fill");
  ASSERT_EQ(fills.size(), 2u) << "the box and the separator";
  EXPECT_EQ(fills[0].x, 339 + 16);
  EXPECT_EQ(fills[0].y, 309 + 16);
  EXPECT_TRUE(qm::test::same_colour(fills[0].colour, RgbaColor{0, 0, 0, 200}));
  // The badge starts 8 pixels in and is 30 wide, so it ends at 38 and the title at 40 clears it.
  EXPECT_EQ(titles[0].x, 355 + 40);
  EXPECT_EQ(titles[0].y, 325 + 8);
  ASSERT_EQ(boxes.of("border").size(), 1u);
  EXPECT_EQ(boxes.of("border")[0].w, fills[0].w);
  bool stats = false;
  for (const auto& t : text.draws) stats = stats || t.text.find("123 Points") != std::string::npos;
  EXPECT_TRUE(stats) << "points sent times ten";
  ASSERT_EQ(badge->draws().size(), 1u);
  EXPECT_EQ(badge->draws()[0].frame, 0);
  EXPECT_EQ(badge->draws()[0].x, 355 + 8);
}

// The world pass of the game screen draws the figures on their tiles and the
// tooltip of the one under the mouse after every object.
TEST_F(WeeklyTopHover, TheWorldPassDrawsThemOnTheirTileAndTheTooltipAfter) {
  constexpr int kViewTile = 2;  // tile 10, 12 in view
  game.map_data = std::make_unique<CMapData>(&game);
  game.map_data->set_pivot(0, 0);
  // The player stands on tile 13,15, away from the figures' tile, so its body is not counted with
  // theirs.
  CPlayer player;
  player.name = "Hero";
  player.object_id = 7;
  player.appearance_type = 1;
  player.x = 13;
  player.y = 15;
  player.hp = 10;
  game.player = &player;
  Screen_OnGame screen(&game);
  // With tile 2 at the view's origin and 32 pixels a tile, tile 10,12 lands at 256,320.
  const int x = (10 - kViewTile) * 32;
  const int y = (12 - kViewTile) * 32;
  mouse(x + 5, y + 5);
  text.clear();
  figures.clear();
  screen.draw_world_objects(0, 0, kViewTile, kViewTile, 0, 0, x + 5, y + 5);
  // `player` is local to this test, so the game must let go of it before it is destroyed.
  game.player = nullptr;
  std::size_t on_tile = 0;
  // The pass may draw other bodies as well; only those exactly at the tile's point count.
  for (const auto& body : figures.bodies) on_tile += body.x == x && body.y == y ? 1 : 0;
  EXPECT_EQ(on_tile, 2u) << "both figures at their tile's point";
  EXPECT_EQ(texts_of("TOP 2 - Of The Week").size(), 1u);
}

}  // namespace
