// The dropped-item layer with recording sheets: the picture and its colours,
// the beam, when the mouse is over the item, the label and Shift, the cursor
// note, bad items; and the label request as the game server receives it.
#include "client/world/render/ground_items.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "client/core/game.h"
#include "client/core/settings/config_manager.h"
#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "client/render/screen_layout.h"
#include "client/windows/items/item.h"
#include "client/windows/items/item_sprite_metadata.h"
#include "client/world/map/map_data.h"
#include "client/world/commands/mouse_cursor.h"
#include "client/world/commands/object_picking.h"
#include "client/world/player/player_record.h"
#include "client/world/render/world_layer_hooks.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/client/game_fixture.h"
#include "tests/client/game_server_link.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/net_scripted_server.h"
#include "tests/support/recording_backend.h"
#include "tests/support/recording_sprite.h"
#include "tests/support/temp_dir.h"

namespace {

using qm::test::RecordingSprite;
using world_layers::HoverItem;

constexpr std::int16_t kSword = 100;      // display 40, plain sheet frames
constexpr std::int16_t kRobe = 101;       // display 41, male and female frames
constexpr std::int16_t kUndefined = 555;  // no definition
constexpr int kTileX = 140;
constexpr int kTileY = 141;
constexpr int kX = 200;
constexpr int kY = 150;
// The world pass's HUD line on the 800x600 screen.
constexpr int kHudLine = 551;

// Keeps the position and the colour of the first pixel of each block. That is enough to recognise
// a beam and its tier, because the tint is carried by transparent pixels too.
class PixelCount : public qm::test::RecordingRenderer {
 public:
  PixelCount() : RecordingRenderer(std::make_shared<qm::test::CallRecord>()) {}
  struct Block {
    int x, y;
    std::array<std::uint8_t, 3> colour;
  };
  std::vector<Block> blocks;
  void draw_pixels(std::int32_t x, std::int32_t y, std::int32_t, std::int32_t,
                   const std::uint8_t* rgba, std::int32_t, std::int32_t, std::int32_t) override {
    blocks.push_back({x, y, {rgba[0], rgba[1], rgba[2]}});
  }
};

class GroundItemLayer : public ::testing::Test {
 protected:
  GroundItemLayer() : screen(&game) {
    // The input object has to be installed before input() is used on the next line; no real window
    // is opened for it.
    qm::shared::render::install_input_without_window();
    input()->set_active(true);
    game.renderer = &renderer;
    game.now_ms = 50000;
    const auto meta = folder.path() / "meta.json";
    // Display 40 has separate ground and inventory frames, so a test can tell which was used;
    // display 41 has a ground frame for each gender.
    qm::test::SettingsTestHome::write(
        meta, R"([{"id": 40, "ground_frame_index": 3, "inventory_frame_index": 5},
                  {"id": 41, "pak_file": "robe", "male": {"ground_frame_index": 1},
                   "female": {"ground_frame_index": 2}}])");
    // A constructor cannot use ASSERT, which returns from the function it stands in, so a failed
    // load is reported and set-up goes on.
    EXPECT_TRUE(ItemSpriteMetadata::load(ItemSpriteMetadata::instance(), meta.string()));
    game.item_table.resize(7000);
    define(kSword, 40);
    define(kRobe, 41);
    // The sheet goes into the ground slot, number 1. The pointer is kept to read its draws and
    // resize its frames.
    ground = new RecordingSprite(16, 20, 12);
    game.item_sprites.set(1, ground);
    for (int i = 0; i < 256; ++i) {
      // Red equals the palette index and green is its complement, so a test can read back from a
      // draw which entry was used: entry 9 gives 9 and 246.
      game.palette[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(i),
                                                   static_cast<std::uint8_t>(255 - i),
                                                   static_cast<std::uint8_t>(i / 2), 255};
    }
    mouse_cursor::reset();
    cell.ground_item_id = kSword;
    // The bytes start at 1 and differ from their neighbours, so a copy that is shifted or left at
    // zero shows up.
    for (std::size_t i = 0; i < cell.ground_item.size(); ++i) {
      cell.ground_item[i] = static_cast<std::uint8_t>(i + 1);
    }
  }
  // The cursor, the metadata and the settings are global, so what this fixture put into them is
  // undone here. The pointers into the game are cleared in the body, before any member is
  // destroyed.
  ~GroundItemLayer() override {
    mouse_cursor::set_projection_source({});
    mouse_cursor::reset();
    ItemSpriteMetadata::instance().clear();
    ConfigManager::get().interface.bigItem = false;
    game.renderer = nullptr;
    game.player = nullptr;
    qm::shared::render::destroy_window();
  }

  qm::shared::render::IInput* input() { return qm::shared::render::get_input(); }
  // The table must already reach past the id. The reference is taken before the pointer is moved
  // into the table and stays valid, since the move changes the owner and not the object's address.
  CItem& define(std::int16_t id, std::int16_t display) {
    auto item = std::make_unique<CItem>();
    item->id = id;
    item->display_id = display;
    item->name = "Item " + std::to_string(id);
    CItem& out = *item;
    game.item_table[static_cast<std::size_t>(id)] = std::move(item);
    return out;
  }
  // A new input frame is begun before the key event is fed, so the change belongs to the frame
  // that the next draw looks at. Key code 16 is Shift.
  void shift(bool down) {
    input()->begin_frame();
    if (down)
      input()->feed_key_down(16);
    else
      input()->feed_key_up(16);
  }
  // One pass over the item with the mouse at (mx, my).
  void draw(int mx, int my) {
    // Beginning a frame clears the cursor's note about a ground item, but hovered and hover_text
    // keep what an earlier call wrote. A test that draws more than once must clear them itself.
    mouse_cursor::begin_frame(mx, my);
    world_layers::draw_ground_item(screen, cell, kTileX, kTileY, kX, kY, game.now_ms, hovered,
                                   hover_text, kHudLine);
  }
  // 100 pixels to the side is well out of the item's reach, so the picture can be checked without
  // a label, a hover or a request.
  void draw_away() { draw(kX + 100, kY); }

  qm::test::FreshStatics fresh;
  qm::test::SettingsHome home;
  qm::test::TempDir folder;
  qm::test::TestGame game;
  Screen_OnGame screen;
  PixelCount renderer;
  RecordingSprite* ground = nullptr;
  MapCell cell;
  HoverItem hovered;
  std::string hover_text;
};

// ---- the picture

TEST_F(GroundItemLayer, FrameIsCentredInTheTileWithoutPivot) {
  const struct {
    int w, h, x, y;
  } sizes[] = {{20, 12, 190, 144}, {21, 13, 189, 143}, {32, 32, 184, 134}, {40, 8, 180, 146}};
  // The corner is the tile point less half the frame size, and a half pixel goes downwards: a
  // width of 21 gives 200 - 10.5 = 189.5, drawn at 189.
  for (const auto& s : sizes) {
    ground->clear();
    ground->set_frame_size(s.w, s.h);
    draw_away();
    ASSERT_EQ(ground->draws().size(), 1u);
    const RecordingSprite::Draw& d = ground->draws()[0];
    EXPECT_EQ(d.x, s.x) << s.w << "x" << s.h;
    EXPECT_EQ(d.y, s.y) << s.w << "x" << s.h;
    EXPECT_EQ(d.frame, 3);
    // The sheet's own pivot would shift the picture a second time, after the centring already done
    // from the frame size.
    EXPECT_TRUE(d.params.ignore_pivot);
    EXPECT_FLOAT_EQ(d.params.alpha, 1.0f);
    EXPECT_FALSE(d.params.tint) << "no colour: undyed";
  }
}

TEST_F(GroundItemLayer, LargeItemSheetFirstThenTheGroundSheet) {
  ConfigManager::get().interface.bigItem = true;
  draw_away();
  // The fallback changes the frame along with the sheet: it uses ground frame 3, not inventory
  // frame 5, which would be the wrong picture on the ground sheet.
  ASSERT_EQ(ground->draws().size(), 1u) << "no large sheet: the ground sheet answers";
  EXPECT_EQ(ground->draws()[0].frame, 3);

  auto* large = new RecordingSprite(16, 24, 24);
  game.item_sprites.set(2, large);
  ground->clear();
  draw_away();
  EXPECT_TRUE(ground->draws().empty());
  ASSERT_EQ(large->draws().size(), 1u);
  EXPECT_EQ(large->draws()[0].frame, 5);
  // Centring uses the size of the sheet that was chosen: 24 wide gives 200 - 12.
  EXPECT_EQ(large->draws()[0].x, 188);
}

TEST_F(GroundItemLayer, GenderTwoDrawsTheFemaleFrame) {
  cell.ground_item_id = kRobe;
  CItem& robe = *game.item_table[kRobe];
  // Gender 0 and 1 share the male frame, so an item without a gender still has a picture.
  for (const auto& [gender, frame] : {std::pair{0, 1}, {1, 1}, {2, 2}}) {
    robe.gender = static_cast<std::uint8_t>(gender);
    ground->clear();
    draw_away();
    ASSERT_EQ(ground->draws().size(), 1u);
    EXPECT_EQ(ground->draws()[0].frame, frame) << gender;
  }
}

TEST_F(GroundItemLayer, ColoursComeFromTheCellOrFromSelfColouredDefinitions) {
  const struct {
    std::int16_t kind;
    std::int16_t definition_colour;
    std::uint8_t colour, dye;
    int tint;  // palette entry, -1 undyed
    int second;
  } cases[] = {
      {0, 0, 0, 0, -1, -1},    {0, 0, 0, 7, -1, -1},   {0, 0, 5, 0, 5, -1},  {0, 0, 5, 7, 5, 7},
      {32, 9, 5, 0, 9, -1},    {34, 9, 5, 7, 9, 7},    {33, 9, 5, 0, 5, -1}, {32, 0, 5, 0, -1, -1},
      {32, 300, 5, 0, -1, -1}, {34, -4, 5, 0, -1, -1},
  };
  CItem& sword = *game.item_table[kSword];
  // Kinds 32 and 34 take the main colour from the definition and ignore the cell's, while 33 does
  // not. Colour 0 means undyed, as do 300 and -4, which lie outside the palette of 256. The second
  // colour comes from the cell's dye in either case, but needs a main colour: colour 0 with dye 7
  // stays undyed.
  for (const auto& c : cases) {
    sword.effect_type = c.kind;
    sword.effect_value[0] = c.definition_colour;
    cell.item_colour = c.colour;
    cell.item_dye = c.dye;
    ground->clear();
    draw_away();
    ASSERT_EQ(ground->draws().size(), 1u);
    const auto& p = ground->draws()[0].params;
    const std::string where = "kind " + std::to_string(c.kind) + " colour " +
                              std::to_string(c.colour) + " dye " + std::to_string(c.dye);
    if (c.tint < 0) {
      EXPECT_FALSE(p.tint) << where;
      EXPECT_FALSE(p.dye) << where;
      continue;
    }
    EXPECT_TRUE(p.dye) << where;
    // Red holds the palette index itself, so it names the entry directly; green confirms that the
    // whole entry was taken.
    EXPECT_EQ(p.tint_r, c.tint) << where;
    EXPECT_EQ(p.tint_g, 255 - c.tint) << where;
    EXPECT_EQ(p.gradient_dye, c.second >= 0) << where;
    if (c.second >= 0) {
      EXPECT_EQ(p.dye2_r, c.second) << where;
    }
  }
}

TEST_F(GroundItemLayer, ItemsOutsideTheTableOrWithoutDefinitionAreLeftOut) {
  game.player = nullptr;
  shift(true);
  // A running glow and a live label are set up so that a valid item would show a beam, a hover and
  // a text; what is missing below is then due to the id.
  cell.item_glow_until_ms = game.now_ms + 5000;
  cell.item_label = "Ghost";
  cell.item_label_start_ms = game.now_ms;
  cell.item_label_duration_ms = 5000;
  // 7000 is one past the last index of the table. The negative ids must be refused before they are
  // converted to an unsigned index, where they would become huge. kUndefined is within the table,
  // but its entry is empty.
  for (std::int16_t id : {std::int16_t{0}, std::int16_t{-1}, std::int16_t{-32768},
                          std::int16_t{7000}, std::int16_t{9000}, kUndefined}) {
    cell.ground_item_id = id;
    draw(kX, kY);
    EXPECT_TRUE(ground->draws().empty()) << id;
    EXPECT_TRUE(renderer.blocks.empty()) << id;
    EXPECT_EQ(hovered.item_id, 0) << id;
    EXPECT_FALSE(mouse_cursor::over_ground_item()) << id;
    // Shift chooses between the hover and the label, so a second draw without it is needed to see
    // that the label is left out too. It is pressed again at the end for the next id.
    shift(false);
    draw(kX, kY);
    EXPECT_EQ(hover_text, "") << id;
    shift(true);
  }
}

// ---- the beam

TEST_F(GroundItemLayer, BeamStandsOverTheItemUntilItsEnd) {
  cell.item_rarity = 2;
  cell.item_glow_until_ms = game.now_ms + 5000;
  draw_away();
  ASSERT_EQ(renderer.blocks.size(), 1u);
  // The beam uses the item's own point and not the corner of its frame, so its place does not
  // depend on the size of the picture.
  EXPECT_EQ(renderer.blocks[0].x, kX - 28);
  EXPECT_EQ(renderer.blocks[0].y, kY - 70);
  EXPECT_EQ(renderer.blocks[0].colour, (std::array<std::uint8_t, 3>{95, 45, 150}));
  EXPECT_EQ(ground->draws().size(), 1u) << "the item is drawn over its beam";

  // The end is exclusive: at exactly that time the beam is gone. An end of 0 is a cell that has no
  // glow.
  for (std::uint32_t end : {game.now_ms, game.now_ms - 1, 0u}) {
    renderer.blocks.clear();
    cell.item_glow_until_ms = end;
    draw_away();
    EXPECT_TRUE(renderer.blocks.empty()) << end;
  }
}

// ---- the mouse

TEST_F(GroundItemLayer, MouseWithin16PixelsOnBothAxesIsOver) {
  cell.item_label = "Sword";
  cell.item_label_start_ms = game.now_ms;
  cell.item_label_duration_ms = 5000;
  const struct {
    int dx, dy;
    bool over;
  } cases[] = {{0, 0, true},   {16, 16, true},  {-16, -16, true}, {16, -16, true}, {17, 0, false},
               {0, 17, false}, {-17, 0, false}, {0, -17, false},  {17, 17, false}, {16, 17, false}};
  // The reach is a square with its edge included, not a circle: (16, 16) counts although it is
  // more than 22 pixels away, and one pixel more on either axis does not.
  for (const auto& c : cases) {
    // A miss leaves the text untouched, so the text of the previous hit has to be cleared before
    // the next draw.
    hover_text.clear();
    draw(kX + c.dx, kY + c.dy);
    EXPECT_EQ(!hover_text.empty(), c.over) << c.dx << "," << c.dy;
  }
}

TEST_F(GroundItemLayer, MouseIsMappedBackThroughTheViewTransform) {
  cell.item_label = "Sword";
  cell.item_label_start_ms = game.now_ms;
  cell.item_label_duration_ms = 5000;
  mouse_cursor::set_projection_source([](mouse_cursor::PickAffine& m) {
    // Maps x to 2x + 10 and y to 2y + 20, so picking has to apply the inverse to the mouse.
    m = {2.0, 0.0, 10.0, 0.0, 2.0, 20.0};
    return true;
  });
  // The mouse at (442, 288) maps back to (216, 134), exactly 16 pixels off on both axes and
  // therefore just inside the reach.
  draw(2 * (kX + 16) + 10, 2 * (kY - 16) + 20);
  EXPECT_EQ(hover_text, "Sword (5)");
  hover_text.clear();
  // Without the mapping this mouse would be a hit; undone it becomes (103, 65), far from the item
  // at (200, 150).
  draw(kX + 16, kY);
  EXPECT_EQ(hover_text, "") << "the unmapped point is far off in the view";
  // The mapped position is for the duration of the item check alone; code that reads the cursor
  // afterwards must find the real one.
  EXPECT_EQ(mouse_cursor::cursor_x(), kX + 16) << "the cursor is given back";

  // A transform that cannot be undone leaves the mouse as it is.
  mouse_cursor::set_projection_source([](mouse_cursor::PickAffine& m) {
    // The determinant is 0.0005 * 0.0005, not zero but too small to divide by sensibly. The
    // unmapped mouse is then used, and the same point that missed above now hits.
    m = {0.0005, 0.0, 0.0, 0.0, 0.0005, 0.0};
    return true;
  });
  draw(kX + 16, kY);
  EXPECT_EQ(hover_text, "Sword (5)");
}

TEST_F(GroundItemLayer, LabelShowsItsSecondsLeftRoundedUp) {
  const struct {
    std::uint32_t elapsed;
    std::int32_t duration;
    std::string label;
    std::string text;
  } cases[] = {
      {4999, 5000, "Sword", "Sword (1)"},
      {4000, 5000, "Sword", "Sword (1)"},
      {3999, 5000, "Sword", "Sword (2)"},
      {0, 5000, "Sword", "Sword (5)"},
      {5000, 5000, "Sword", ""},
      {9000, 5000, "Sword", ""},
      {0, 5000, "", ""},
      {0, 0, "Sword", ""},
      {0, 60000, "Sword", "Sword (15)"},
      {20000, 60000, "Sword", ""},
      {0, -5, "Sword", ""},
  };
  // The seconds left are rounded up, so a live label never reads 0: 1 ms left gives 1, and 1001 ms
  // gives 2. A duration of 60000 is cut to 15 seconds, so at 20000 elapsed the label is already
  // gone. Zero and negative durations show nothing.
  for (const auto& c : cases) {
    EXPECT_EQ(world_layers::item_label_text(c.label, 1000, c.duration, 1000 + c.elapsed), c.text)
        << c.elapsed << " of " << c.duration;
  }
  // Start times are compared by difference across the clock's wrap.
  EXPECT_EQ(world_layers::item_label_text("Axe", 0xFFFFFF00u, 2000, 0x100), "Axe (2)");

  cell.item_label = "Sword";
  cell.item_label_start_ms = game.now_ms - 3999;
  cell.item_label_duration_ms = 5000;
  draw(kX, kY);
  EXPECT_EQ(hover_text, "Sword (2)");
}

TEST_F(GroundItemLayer, ShiftAsksForTheDescriptionInsteadOfTheLabel) {
  cell.item_label = "Sword";
  cell.item_label_start_ms = game.now_ms;
  cell.item_label_duration_ms = 5000;
  shift(true);
  // Away from the item Shift alone must not set the hover, so this is checked before the draw that
  // does set it.
  draw(kX + 100, kY);
  EXPECT_EQ(hovered.item_id, 0) << "not over the item";
  draw(kX + 3, kY - 3);
  EXPECT_EQ(hovered.item_id, kSword);
  // The whole record has to be copied along with the id, since the description reads the amount
  // from it.
  EXPECT_TRUE(std::equal(cell.ground_item.begin(), cell.ground_item.end(), hovered.record));
  EXPECT_EQ(hover_text, "");
}

TEST_F(GroundItemLayer, CursorNotesTheItemWithinSquaredDistance170AboveTheHud) {
  const int hud_line = kHudLine;
  const struct {
    int mx, my, y;
    bool over;
  } cases[] = {
      {kX + 13, kY, kY, true},
      {kX + 10, kY + 8, kY, true},   // 164
      {kX + 11, kY + 7, kY, false},  // 170
      {kX + 14, kY, kY, false},
      {kX, hud_line, hud_line, true},
      {kX, hud_line + 1, hud_line, false},
  };
  // The comparison is strict: 13 squared is 169 and counts, while 11 and 7 give 121 + 49 = 170 and
  // do not. The HUD line itself still counts, but one pixel below it fails although the item is
  // just one pixel away.
  for (const auto& c : cases) {
    mouse_cursor::begin_frame(c.mx, c.my);
    // Called directly and not through draw(), because the item's height on the screen varies from
    // case to case.
    world_layers::draw_ground_item(screen, cell, kTileX, kTileY, kX, c.y, game.now_ms, hovered,
                                   hover_text, kHudLine);
    EXPECT_EQ(mouse_cursor::over_ground_item(), c.over) << c.mx << "," << c.my;
  }
  mouse_cursor::begin_frame(kX, kY);
  EXPECT_FALSE(mouse_cursor::over_ground_item()) << "a new frame forgets it";
}

// ---- the label request, as the game server receives it

class ItemHoverRequest : public GroundItemLayer {
 protected:
  // The request carries the player's tile, so a player must be present before anything is hovered.
  ItemHoverRequest() {
    player.x = 135;
    player.y = 136;
    game.player = &player;
  }
  // The scripted server is a member of this class and is destroyed right after this body, so the
  // game's socket is closed first.
  ~ItemHoverRequest() override { game.m_game_socket.reset(); }

  std::vector<qm::test::Bytes> requests() const {
    std::vector<qm::test::Bytes> out;
    for (const auto& m : server.received()) {
      // The size is tested first, so a short message is never read past its end. The command
      // number is sent low byte first: 2614 is 0x0A36, so 0x36 comes before 0x0A.
      if (m.size() >= 6 && m[0] == 0xDC && m[1] == 0x14 && m[2] == 0xA3 && m[3] == 0x0F &&
          m[4] == (2614 & 0xFF) && m[5] == (2614 >> 8)) {
        out.push_back(m);
      }
    }
    return out;
  }
  // Lets what was sent reach the server; the count that arrived. With 0
  // expected, only waits long enough for a stray request to show.
  std::size_t arrived(std::size_t expected) {
    if (expected > 0) {
      // Waits for at least the expected number, not exactly it; a surplus is caught by the extra
      // rounds that follow.
      qm::test::pump_game_until(game, server, [&] { return requests().size() >= expected; });
    }
    for (int i = 0; i < 30; ++i) qm::test::pump_game_once(game, server);
    return requests().size();
  }
  // Sets the game's clock as well as drawing, because the layer is given game.now_ms as the
  // current time.
  void hover_at(std::uint32_t now) {
    game.now_ms = now;
    draw(kX, kY);
  }

  qm::test::NetScriptedServer server;
  CPlayer player;
};

TEST_F(ItemHoverRequest, IsTheByteExact69ByteCommand) {
  ASSERT_TRUE(qm::test::connect_game_to(game, server));
  hover_at(50000);
  ASSERT_EQ(arrived(1), 1u);
  // The fields fill the first 19 bytes: 4 for the id, 2 for the command, 2 and 2 for the player's
  // tile, 1 zero, then 4 and 4 for the item's tile. The remaining 50 must be sent as zeros.
  qm::test::Bytes expected(69, 0);
  const std::uint8_t head[] = {0xDC, 0x14, 0xA3, 0x0F,  // message id
                               0x36, 0x0A,              // command 2614
                               135,  0,    136,  0,     // the player's tile
                               0,                       //
                               140,  0,    0,    0,     // the item's tile
                               141,  0,    0,    0};
  std::copy(std::begin(head), std::end(head), expected.begin());
  EXPECT_EQ(requests()[0], expected);
  // Sending also records the time, from which the next 250 ms are counted.
  EXPECT_EQ(world_layers::item_hover_request_ms(), 50000u);
}

TEST_F(ItemHoverRequest, AtMostOnceEvery250MsOverAllItems) {
  ASSERT_TRUE(qm::test::connect_game_to(game, server));
  // Of the six attempts, those at 50000, 50250 and 50500 go out. 50249 is one millisecond early,
  // and 50400 is 150 after the second request, so the wait counts from the last one sent and not
  // from the first.
  hover_at(50000);
  hover_at(50249);
  // Another item within the same 250 ms waits too.
  game.now_ms = 50100;
  // The second item is two tiles on, at 2 * 32 = 64 pixels, and the mouse is moved onto it; the
  // throttle is thus what stops it.
  mouse_cursor::begin_frame(kX + 64, kY);
  world_layers::draw_ground_item(screen, cell, kTileX + 2, kTileY, kX + 64, kY, game.now_ms,
                                 hovered, hover_text, kHudLine);
  hover_at(50250);
  hover_at(50400);
  hover_at(50500);
  ASSERT_EQ(arrived(3), 3u);
  // Byte 11 is the low byte of the item's column: 140 is the first item, while the second would
  // give 142.
  EXPECT_EQ(requests()[1][11], 140) << "the item first hovered";
}

TEST_F(ItemHoverRequest, ShiftOrAMouseElsewhereSendsNothing) {
  ASSERT_TRUE(qm::test::connect_game_to(game, server));
  shift(true);
  hover_at(50000);
  shift(false);
  game.now_ms = 50000;
  // 17 pixels is one beyond the reach, so this draw is a miss without Shift.
  draw(kX + 17, kY);
  EXPECT_EQ(arrived(0), 0u);
  // Just 10 ms later, so a request would be held back here if one of the silent draws had started
  // the throttle.
  hover_at(50010);
  EXPECT_EQ(arrived(1), 1u) << "nothing was held back by the unsent ones";
}

TEST_F(ItemHoverRequest, ItemsOutsideTheTableOrWithoutDefinitionSendNothing) {
  ASSERT_TRUE(qm::test::connect_game_to(game, server));
  std::uint32_t now = 50000;
  for (std::int16_t id : {std::int16_t{0}, std::int16_t{-1}, std::int16_t{7000}, kUndefined}) {
    cell.ground_item_id = id;
    // The clock moves on by a full second each time, so the 250 ms limit cannot be the reason that
    // nothing is sent.
    hover_at(now += 1000);
  }
  EXPECT_EQ(arrived(0), 0u);
  EXPECT_EQ(world_layers::item_hover_request_ms(), 0u);
  cell.ground_item_id = kSword;
  // The same cell with a valid id does send, which shows that the connection worked throughout.
  hover_at(now += 1000);
  EXPECT_EQ(arrived(1), 1u);
}

// After a server change the game has no game connection for a while: the
// request is dropped without a crash and does not hold back the next one.
TEST_F(ItemHoverRequest, WithoutGameConnectionNothingIsSentAndTheThrottleWaits) {
  ASSERT_EQ(game.m_game_socket, nullptr);
  EXPECT_FALSE(world_layers::send_item_hover_request(game, kTileX, kTileY));
  hover_at(50000);
  // The time is recorded after a successful send alone. Otherwise the attempt at 50000 would block
  // the one at 50010 below.
  EXPECT_EQ(world_layers::item_hover_request_ms(), 0u);
  ASSERT_TRUE(qm::test::connect_game_to(game, server));
  hover_at(50010);
  hover_at(50100);
  EXPECT_EQ(arrived(1), 1u);
  EXPECT_EQ(world_layers::item_hover_request_ms(), 50010u);

  game.m_game_socket.reset();
  // 290 ms after the last request the throttle would allow a new one, so it is the missing
  // connection that stops it, and the recorded time stays at 50010.
  hover_at(50300);
  EXPECT_EQ(world_layers::item_hover_request_ms(), 50010u);
}

}  // namespace
