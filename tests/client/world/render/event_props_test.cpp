// The event decorations and the trap markers as drawn on an 800 x 600 screen:
// which maps and hunt states show them, where their frames, glow, prize items,
// sparkles and label land, the world anchor of each, the screen margins, and
// the trap list the markers are drawn from.
#include "client/world/render/event_props.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/render/view_projection.h"
#include "client/windows/items/item_sprite_metadata.h"
#include "client/world/screen/render_pass_calls.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/client/game_fixture.h"
#include "tests/client/world/hud/hud_recorders.h"
#include "tests/support/recording_sprite.h"
#include "tests/support/recording_text.h"
#include "tests/support/temp_dir.h"

namespace {

namespace render = qm::shared::render;
using qm::test::RecordingSprite;
using qm::test::same_colour;

// Also keeps the world anchor in force at each draw.
class AnchorSprite : public RecordingSprite {
 public:
  AnchorSprite(int w, int h) : RecordingSprite(16, w, h) {}
  struct Anchor {
    bool locked;
    float x;
    float y;
  };
  // Copies the shared projection options before passing the call on, so anchors[i] describes the
  // same call as draws()[i]. The copy has to be taken here, since the anchor lock is gone again
  // once the drawing method returns.
  void draw(int x, int y, int frame,
            const qm::shared::sprite::SpriteDrawParams* params) override {
    const auto& o = render::view_projection_state().options;
    anchors.push_back({o.anchor_locked, o.anchor_x, o.anchor_y});
    RecordingSprite::draw(x, y, frame, params);
  }
  std::vector<Anchor> anchors;
};

// Sprite sizes: the book 40 x 24, a pedestal 32 x 48, the pedestal's prize
// 20 x 10 and the trap picture 24 x 24.
constexpr int kBookSprite = 555;
constexpr int kPedestalSprite = 248;
// Must equal inventory_frame_index of id 233 in the metadata the fixture writes; kTrapFrame must
// equal ground_frame_index of id 313.
constexpr int kPrizeFrame = 4;
constexpr int kTrapFrame = 7;

class EventDisplaysTest : public ::testing::Test {
 protected:
  // The sprites are handed to the game's sprite stores. The raw pointers are kept only to read the
  // recordings; nothing in the fixture deletes them.
  EventDisplaysTest() {
    game.renderer = &boxes;
    screen = std::make_unique<Screen_OnGame>(&game);
    book = new AnchorSprite(40, 24);
    pedestal = new AnchorSprite(32, 48);
    glow = new AnchorSprite(64, 32);
    prize = new AnchorSprite(20, 10);
    trap = new AnchorSprite(24, 24);
    game.tile_sprites.set(kBookSprite, book);
    game.tile_sprites.set(kPedestalSprite, pedestal);
    game.effect_sprites.set(0, glow);
    game.item_sprites.set(2, prize);
    game.item_sprites.set(1, trap);
    const auto path = folder.path() / "meta.json";
    qm::test::SettingsTestHome::write(
        path, R"([{"id": 233, "inventory_frame_index": 4}, {"id": 313, "ground_frame_index": 7}])");
    // The metadata sits in one shared instance, so the destructor empties it again. The check is
    // an EXPECT because GoogleTest's ASSERT macros return from the enclosing function, which a
    // constructor does not allow.
    EXPECT_TRUE(ItemSpriteMetadata::load(ItemSpriteMetadata::instance(), path.string()));
  }
  // The screen goes first, while the game and the renderer it was built with are still in place.
  // The projection state is global, so it is put back for whatever test runs next.
  ~EventDisplaysTest() override {
    ItemSpriteMetadata::instance().clear();
    screen.reset();
    game.renderer = nullptr;
    render::view_projection_state() = saved_view;
  }

  // The book's tile (36, 33) has its screen corner at (400, 300).
  void at_city_hall() {
    // Screen position is tile times 32 minus camera: 36 * 32 = 1152 and 33 * 32 = 1056, so the
    // camera stands at (752, 756).
    game.map_key = "cityhall_1";
    game.camera.x = 36 * 32 - 400;
    game.camera.y = 33 * 32 - 300;
  }
  // Pedestal tiles x 100..119, y 87..101 from (100, 100) on.
  void at_hunt(std::uint8_t active, std::uint8_t pedestals) {
    // Bit i of pedestals says whether pedestal i holds a prize; active switches the whole group
    // on. The camera stands at (3100, 2684), which puts the corner of tile (105, 98) at (260,
    // 452).
    game.map_key = "viderid";
    game.camera.x = 100 * 32 - 100;
    game.camera.y = 87 * 32 - 100;
    screen->slime_hunt_active = active;
    screen->slime_hunt_pedestals = pedestals;
  }
  void clear() {
    for (auto* s : {book, pedestal, glow, prize, trap}) {
      // A test may erase a sheet and null its pointer, as happens to the book; the erased sprite
      // must not be touched here. Anchors are emptied together with the draws, or the two lists
      // would fall out of step.
      if (s == nullptr) continue;
      s->clear();
      s->anchors.clear();
    }
    boxes.boxes.clear();
    text.clear();
  }
  // 3D view on, as the 3D map renderer leaves it while it draws its world.
  void view_3d() {
    // Changes global state that the destructor restores, so tests call it after their 2D cases.
    // The ASSERT leaves only this helper: the calling test carries on, with a failure recorded.
    auto& v = render::view_projection_state();
    v.view_active = true;
    v.drawing_in_view = true;
    v.suspension_count = 0;
    ASSERT_TRUE(render::hd_sprites_enabled());
  }

  render::ViewProjectionState saved_view = render::view_projection_state();
  qm::test::SettingsHome home;
  qm::test::TempDir folder;
  qm::test::TestGame game;
  qm::test::BoxRecorder boxes;
  qm::test::RecordingText text;
  std::unique_ptr<Screen_OnGame> screen;
  AnchorSprite* book = nullptr;
  AnchorSprite* pedestal = nullptr;
  AnchorSprite* glow = nullptr;
  AnchorSprite* prize = nullptr;
  AnchorSprite* trap = nullptr;
};

using EventMapProps = EventDisplaysTest;
using TrapMarkers = EventDisplaysTest;

// The glow is drawn at the tile's corner (400, 300) itself, while the book's frame is centred on
// that corner: 400 - 20 = 380 and 300 - 12 = 288.
TEST_F(EventMapProps, BookStandsOnItsGlowUnderItsTileAnchor) {
  at_city_hall();
  screen->draw_event_map_props();

  ASSERT_EQ(glow->draws().size(), 1u);
  EXPECT_EQ(glow->draws()[0].x, 400);
  EXPECT_EQ(glow->draws()[0].y, 300);
  EXPECT_EQ(glow->draws()[0].frame, 1);
  EXPECT_FLOAT_EQ(glow->draws()[0].params.alpha, 0.5f);

  ASSERT_EQ(book->draws().size(), 1u);
  const auto& d = book->draws()[0];
  EXPECT_EQ(d.x, 380) << "(32 - 40) / 2 + 400 - 16";
  EXPECT_EQ(d.y, 288) << "(32 - 24) / 2 + 300 - 16";
  EXPECT_EQ(d.frame, 0);
  EXPECT_FLOAT_EQ(d.params.alpha, 1.0f);
  EXPECT_FALSE(d.params.tint);

  for (const auto* s : {glow, book}) {
    ASSERT_EQ(s->anchors.size(), 1u);
    EXPECT_TRUE(s->anchors[0].locked);
    EXPECT_FLOAT_EQ(s->anchors[0].x, 400.0f);
    EXPECT_FLOAT_EQ(s->anchors[0].y, 300.0f);
  }
  EXPECT_FALSE(render::view_projection_state().options.anchor_locked) << "anchor restored";
  EXPECT_TRUE(pedestal->draws().empty()) << "the hunt's pedestals belong to another map";
}

TEST_F(EventMapProps, BookCarriesItsLabelInABoxAboveIt) {
  at_city_hall();
  screen->draw_event_map_props();

  // 16 characters of 6 px, plus 12: a 108-px box centred on the book.
  const auto fills = boxes.of("fill");
  const auto borders = boxes.of("border");
  ASSERT_EQ(fills.size(), 1u);
  ASSERT_EQ(borders.size(), 1u);
  // The box ends at y 266 + 18 = 284, four pixels above the book's top at 288, and 346 + 108 / 2 =
  // 400 is the book's middle.
  for (const auto& b : {fills[0], borders[0]}) {
    EXPECT_EQ(b.x, 346);
    EXPECT_EQ(b.y, 266);
    EXPECT_EQ(b.w, 108);
    EXPECT_EQ(b.h, 18);
  }
  EXPECT_TRUE(same_colour(fills[0].colour, {0, 0, 0, 200}));
  EXPECT_TRUE(same_colour(borders[0].colour, {80, 60, 30, 200}));

  // all() also counts shadow copies, so a size of 1 rules them out. The text starts 6 px right of
  // the box's left edge and 3 px below its top.
  const auto labels = text.all("Book of Oathmere");
  ASSERT_EQ(labels.size(), 1u) << "drawn once, without shadow copies";
  const auto& label = labels[0];
  EXPECT_EQ(label.x, 352);
  EXPECT_EQ(label.y, 269);
  EXPECT_EQ(label.font, 0);
  EXPECT_EQ(label.size, 0);
  EXPECT_TRUE(same_colour(label.colour, {200, 168, 55, 255}));
  EXPECT_TRUE(label.anchored);
  EXPECT_FLOAT_EQ(label.anchor_x, 400.0f);
  EXPECT_FLOAT_EQ(label.anchor_y, 300.0f);
}

TEST_F(EventMapProps, SparklesTwinkleAroundTheBookAndFaintOnesAreSkipped) {
  at_city_hall();
  game.now_ms = 0;
  screen->draw_event_map_props();

  // At time 0 two of the twelve are too faint (alpha 12 and 2); one at 26
  // still shows.
  const auto lines = boxes.of("line");
  // Each shown sparkle is a cross of two lines, so ten of twelve give 20.
  ASSERT_EQ(lines.size(), 20u);
  // The first: angle 0 puts it at (393, 286), arm 2, alpha 110.
  EXPECT_EQ(lines[0].x, 391);
  EXPECT_EQ(lines[0].y, 286);
  // For a line the recorder's w and h hold the end point, not a size: 391 to 395 across, then 284
  // to 288 down, both through (393, 286).
  EXPECT_EQ(lines[0].w, 395);
  EXPECT_EQ(lines[0].h, 286);
  EXPECT_EQ(lines[1].x, 393);
  EXPECT_EQ(lines[1].y, 284);
  EXPECT_EQ(lines[1].w, 393);
  EXPECT_EQ(lines[1].h, 288);
  EXPECT_TRUE(same_colour(lines[0].colour, {255, 240, 160, 110}));
  int faint = 0;
  for (const auto& l : lines) faint += l.colour.a == 26;
  EXPECT_EQ(faint, 2);
  for (const auto& l : lines) EXPECT_GE(l.colour.a, 20);
}

TEST_F(EventMapProps, SparkleFollowsTheFrameTime) {
  // Centre (400, 300), spread 26 x 18; values worked out by hand.
  const struct {
    int row;
    std::uint32_t ms;
    bool shown;
    int x, y, arm, alpha;
  } cases[] = {
      {0, 0, true, 393, 286, 2, 110},  {1, 0, true, 412, 289, 2, 212},
      {6, 0, true, 408, 299, 1, 26},   {7, 0, false, 411, 284, 1, 12},
      {11, 0, false, 410, 300, 1, 2},  {0, 1024, true, 394, 283, 1, 20},
      {0, 1025, false, 394, 283, 1, 19},
  };
  // The cut-off is pinned between 1024 and 1025 ms, where row 0 goes from alpha 20 to 19 and stops
  // showing. A hidden sparkle still gets its position, arm and alpha, so the fields are compared
  // in every case.
  for (const auto& c : cases) {
    const auto s = event_props::sparkle_at(c.row, c.ms, 400, 300, 26, 18);
    EXPECT_EQ(s.shown, c.shown) << c.row << " at " << c.ms;
    EXPECT_EQ(s.alpha, c.alpha) << c.row << " at " << c.ms;
    EXPECT_EQ(s.x, c.x) << c.row << " at " << c.ms;
    EXPECT_EQ(s.y, c.y) << c.row << " at " << c.ms;
    EXPECT_EQ(s.arm, c.arm) << c.row << " at " << c.ms;
  }
  // Valid rows run from 0 to kSparkleCount - 1; those outside must come back as not shown.
  for (const int row : {-1, event_props::kSparkleCount, 1000}) {
    EXPECT_FALSE(event_props::sparkle_at(row, 0, 0, 0, 10, 10).shown) << row;
  }
}

// The key has to match exactly: another letter case, a trailing space or an empty key shows
// nothing.
TEST_F(EventMapProps, OnlyTheCurrentMapsPropsAreDrawn) {
  const struct {
    const char* map;
    bool book;
  } cases[] = {{"cityhall_1", true},  {"", false},         {"cityhall_2", false},
               {"CITYHALL_1", false}, {"cityhall_1 ", false}};
  for (const auto& c : cases) {
    at_city_hall();
    game.map_key = c.map;
    // The hunt is on as well, so a missing pedestal is due to the map and not to the hunt state.
    screen->slime_hunt_active = 1;
    clear();
    screen->draw_event_map_props();
    EXPECT_EQ(book->draws().size(), c.book ? 1u : 0u) << "'" << c.map << "'";
    EXPECT_EQ(glow->draws().size(), c.book ? 1u : 0u) << "'" << c.map << "'";
    EXPECT_EQ(text.draws.empty(), !c.book) << "'" << c.map << "'";
    EXPECT_TRUE(pedestal->draws().empty()) << "'" << c.map << "'";
  }
}

TEST_F(EventMapProps, PedestalsShowWhileTheHuntRunsAndHoldPrizesByMask) {
  at_hunt(1, 0b00000101);
  screen->draw_event_map_props();
  EXPECT_EQ(pedestal->draws().size(), 8u);
  EXPECT_TRUE(glow->draws().empty());
  EXPECT_TRUE(boxes.boxes.empty()) << "no label, no sparkles";

  // Pedestal 0 on tile (105, 98): frame at (244, 428); pedestal 2 on
  // (110, 101): (404, 524). Prizes centred, their middle 2 px above the top.
  ASSERT_EQ(prize->draws().size(), 2u);
  // Pedestal 0: the tile's corner (260, 452) less half of 32 x 48 gives (244, 428). The 20 x 10
  // prize is centred at 244 + 6 = 250 and starts at 428 - 2 - 5 = 421.
  EXPECT_EQ(prize->draws()[0].x, 250);
  EXPECT_EQ(prize->draws()[0].y, 421);
  EXPECT_EQ(prize->draws()[1].x, 410);
  EXPECT_EQ(prize->draws()[1].y, 517);
  EXPECT_EQ(prize->draws()[0].frame, kPrizeFrame);
  EXPECT_EQ(pedestal->draws()[0].x, 244);
  EXPECT_EQ(pedestal->draws()[0].y, 428);
  EXPECT_EQ(pedestal->draws()[0].frame, 11);
  ASSERT_EQ(prize->anchors.size(), 2u);
  EXPECT_FLOAT_EQ(prize->anchors[1].x, 420.0f) << "under its pedestal's tile";
  EXPECT_FLOAT_EQ(prize->anchors[1].y, 548.0f);

  const struct {
    std::uint8_t active;
    std::uint8_t mask;
    std::size_t pedestals;
    std::size_t prizes;
  } cases[] = {{0, 0b00000101, 0, 0}, {0, 0xFF, 0, 0}, {1, 0, 8, 0}, {1, 0xFF, 8, 8},
               {1, 0x80, 8, 1}};
  // With the hunt off the mask is ignored. With it on, the mask decides only about prizes: 0 still
  // draws eight pedestals, and 0x80 fills the eighth alone.
  for (const auto& c : cases) {
    at_hunt(c.active, c.mask);
    clear();
    screen->draw_event_map_props();
    EXPECT_EQ(pedestal->draws().size(), c.pedestals) << int(c.active) << " " << int(c.mask);
    EXPECT_EQ(prize->draws().size(), c.prizes) << int(c.active) << " " << int(c.mask);
  }
}

TEST_F(EventMapProps, FramesWhollyOffTheScreenAreSkippedUnlessIn3d) {
  // The book's frame is 40 x 24; shift the view so it just touches or just
  // leaves each edge.
  const struct {
    const char* what;
    int frame_x, frame_y;
    bool drawn;
  } cases[] = {{"one column in on the left", -39, 288, true},
               {"off the left", -40, 288, false},
               {"last column on the right", 799, 288, true},
               {"off the right", 800, 288, false},
               {"one row in at the top", 380, -23, true},
               {"off the top", 380, -24, false},
               {"last row at the bottom", 380, 599, true},
               {"off the bottom", 380, 600, false}};
  for (const auto& c : cases) {
    // Set again for each case, because the next two lines shift the camera relative to it.
    at_city_hall();
    // Moving the camera right moves the frame left. For frame_x -39 the shift is 419: the tile's
    // corner lands at 400 - 419 = -19 and the frame at -19 - 20 = -39, with the last of its 40
    // columns at x 0.
    game.camera.x += 380 - c.frame_x;
    game.camera.y += 288 - c.frame_y;
    clear();
    screen->draw_event_map_props();
    EXPECT_EQ(book->draws().size(), c.drawn ? 1u : 0u) << c.what;
    // The glow goes by the book's frame and not by its own 64 x 32 size, so both appear and vanish
    // together.
    EXPECT_EQ(glow->draws().size(), c.drawn ? 1u : 0u) << c.what;
    if (c.drawn) {
      EXPECT_EQ(book->draws()[0].x, c.frame_x) << c.what;
    }
  }

  view_3d();
  at_city_hall();
  game.camera.x += 5000;
  clear();
  screen->draw_event_map_props();
  EXPECT_EQ(book->draws().size(), 1u) << "the 3D view alone decides which tiles it hides";
}

TEST_F(EventMapProps, MissingSheetsDrawNothingOfTheirRow) {
  at_city_hall();
  game.tile_sprites.erase(kBookSprite);
  book = nullptr;
  screen->draw_event_map_props();
  EXPECT_TRUE(glow->draws().empty());
  EXPECT_TRUE(text.draws.empty());
  EXPECT_TRUE(boxes.boxes.empty());

  at_hunt(1, 0xFF);
  // The prize sheet is still loaded; only the lookup of its frame fails.
  ItemSpriteMetadata::instance().clear();
  screen->draw_event_map_props();
  EXPECT_EQ(pedestal->draws().size(), 8u) << "an unknown prize picture leaves the pedestals";
  EXPECT_TRUE(prize->draws().empty());
}

// The limits apply to the frame's start and leave out its size: x from -128 to 927, y from -128 to
// 727. At -128 the picture ends at -104, so unlike the map props a marker is drawn even when
// wholly off the screen.
TEST_F(TrapMarkers, DrawnWithinA128PixelMarginAroundTheScreen) {
  // The 24-px picture's frame starts 12 px left of and above the tile's
  // corner; place the tile so the frame starts where each case says.
  const struct {
    int x, y;
    bool drawn;
  } cases[] = {{-100, 300, true}, {-128, 300, true}, {-129, 300, false}, {927, 300, true},
               {928, 300, false}, {400, -128, true}, {400, -129, false}, {400, 727, true},
               {400, 728, false}};
  for (const auto& c : cases) {
    // The record starts with id, tile x, tile y and owner; armed_at comes last.
    game.world_traps = {{1, 50, 60, 1, 0, 0}};
    // Solves frame start = tile * 32 - 12 - camera for the camera. With c.x = -100 that is 1600 -
    // 12 + 100 = 1688, so the tile's corner is at -88.
    game.camera.x = 50 * 32 - 12 - c.x;
    game.camera.y = 60 * 32 - 12 - c.y;
    clear();
    screen->draw_trap_markers();
    ASSERT_EQ(trap->draws().size(), c.drawn ? 1u : 0u) << c.x << "," << c.y;
    if (!c.drawn) continue;
    EXPECT_EQ(trap->draws()[0].x, c.x);
    EXPECT_EQ(trap->draws()[0].y, c.y);
    EXPECT_EQ(trap->draws()[0].frame, kTrapFrame);
    ASSERT_EQ(trap->anchors.size(), 1u);
    EXPECT_TRUE(trap->anchors[0].locked);
    EXPECT_FLOAT_EQ(trap->anchors[0].x, static_cast<float>(c.x + 12)) << "the tile's corner";
    EXPECT_FLOAT_EQ(trap->anchors[0].y, static_cast<float>(c.y + 12));
  }
  EXPECT_FALSE(render::view_projection_state().options.anchor_locked) << "anchor restored";

  view_3d();
  game.world_traps = {{1, 50, 60, 1, 0, 0}};
  game.camera.x = 50 * 32 + 4000;
  clear();
  screen->draw_trap_markers();
  EXPECT_EQ(trap->draws().size(), 1u) << "the 3D view alone decides which tiles it hides";
}

TEST_F(TrapMarkers, OthersTrapsAreFainterWhateverTheirFields) {
  game.camera.x = 0;
  game.camera.y = 0;
  const struct {
    std::uint8_t owner;
    float alpha;
  } cases[] = {{2, 0.75f}, {1, 1.0f}, {0, 1.0f}, {3, 1.0f}, {255, 1.0f}};
  for (const auto& c : cases) {
    // The last two fields carry extreme values to show that they neither hide the marker nor
    // change its alpha.
    game.world_traps = {{9, 5, 5, c.owner, 0xFF, -1}};
    clear();
    screen->draw_trap_markers();
    ASSERT_EQ(trap->draws().size(), 1u) << int(c.owner);
    EXPECT_FLOAT_EQ(trap->draws()[0].params.alpha, c.alpha) << int(c.owner);
  }
}

TEST_F(TrapMarkers, ExtremeTilesAreSkippedAndAnEmptyListDrawsNothing) {
  game.camera.x = 0;
  game.camera.y = 0;
  // These are the ends of the signed 16-bit range. 32767 * 32 is 1048544 and needs more than 16
  // bits: cut to 16 it would wrap to -32, inside the margin, and the marker would appear near the
  // screen's corner.
  game.world_traps = {{1, -32768, 5, 1, 0, 0},
                      {2, 32767, 5, 1, 0, 0},
                      {3, 5, -32768, 1, 0, 0},
                      {4, 5, 32767, 1, 0, 0},
                      {5, 5, 5, 1, 0, 0}};
  screen->draw_trap_markers();
  ASSERT_EQ(trap->draws().size(), 1u);
  EXPECT_EQ(trap->draws()[0].x, 5 * 32 - 12);

  game.world_traps.clear();
  clear();
  screen->draw_trap_markers();
  EXPECT_TRUE(trap->draws().empty());

  game.world_traps = {{5, 5, 5, 1, 0, 0}};
  ItemSpriteMetadata::instance().clear();
  clear();
  screen->draw_trap_markers();
  EXPECT_TRUE(trap->draws().empty()) << "no picture for the trap: nothing";
}

// Adding removes the records with the same id and then appends, so after the first three calls the
// list is id 2, then the new id 1.
TEST(TrapList, LayingATrapAgainReplacesItAndRemovalTakesEveryCopy) {
  TrapListState list;
  list.add_world_trap({1, 10, 10, 1, 0, 0});
  list.add_world_trap({2, 20, 20, 2, 0, 500});
  list.add_world_trap({1, 11, 12, 2, 7, 900});
  ASSERT_EQ(list.world_traps.size(), 2u);
  EXPECT_EQ(list.world_traps[0].id, 2);
  EXPECT_EQ(list.world_traps[1].id, 1) << "the new record goes last";
  EXPECT_EQ(list.world_traps[1].x, 11);
  EXPECT_EQ(list.world_traps[1].y, 12);
  EXPECT_EQ(list.world_traps[1].armed_at, 900);

  list.remove_world_trap(77);
  EXPECT_EQ(list.world_traps.size(), 2u) << "an unknown id changes nothing";

  // A list that somehow holds an id twice loses both copies.
  list.world_traps.push_back({2, 1, 1, 1, 0, 0});
  list.remove_world_trap(2);
  ASSERT_EQ(list.world_traps.size(), 1u);
  EXPECT_EQ(list.world_traps[0].id, 1);
  list.add_world_trap({3, 1, 1, 1, 0, 0});
  list.world_traps.push_back({3, 2, 2, 1, 0, 0});
  // Adding clears duplicates as well: 1, 3, 3 becomes 1, and then 1, 3 with the new tile (4, 4).
  list.add_world_trap({3, 4, 4, 1, 0, 0});
  ASSERT_EQ(list.world_traps.size(), 2u);
  EXPECT_EQ(list.world_traps[1].x, 4);
}

// Goes through the render pass instead of calling the draw methods directly, to show which step
// each display hangs on. The clear() between steps keeps one step's draws out of the next count.
TEST_F(EventDisplaysTest, RenderPassStepsReachTheEventDisplays) {
  at_hunt(1, 0b1);
  game.world_traps = {{1, 105, 98, 1, 0, 0}};
  RenderPassCalls calls(*screen);

  calls.call(RenderCall::kMapDecorations);
  EXPECT_EQ(pedestal->draws().size(), 8u);
  EXPECT_TRUE(trap->draws().empty());
  EXPECT_TRUE(text.draws.empty());

  clear();
  calls.call(RenderCall::kPrepareWorldPass);
  EXPECT_EQ(trap->draws().size(), 1u);
  EXPECT_TRUE(pedestal->draws().empty());

  clear();
  calls.call(RenderCall::kSlimeKingBoard);
  EXPECT_NE(text.last("SLIME KING HUNT"), nullptr);
  EXPECT_TRUE(trap->draws().empty());
  EXPECT_TRUE(pedestal->draws().empty());
}

}  // namespace
