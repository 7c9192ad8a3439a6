// The trade figure: which sheets and frames each body type takes, the eleven
// layers' order and places for both sets, scaling about the pivot, the
// palette tints with dye and darkening, skipped layers, and reading the
// appearance record from whatever bytes arrive.
#include "client/windows/commerce/character_preview.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "client/windows/commerce/character_preview_texts.h"
#include "client/windows/items/custom_dye.h"
#include "client/windows/items/item_sprite_metadata.h"
#include "client/world/player/player_record.h"
#include "tests/client/game_fixture.h"
#include "tests/support/recording_sprite.h"
#include "tests/support/temp_dir.h"

namespace {

namespace sprite = qm::shared::sprite;
using qm::test::RecordingSprite;

constexpr int kX = 400;
constexpr int kY = 400;
// The pivot is the point that scaling leaves in place, (229, 139) here. An offset of (171, 261)
// from it leads back to (kX, kY), since 229 + 171 = 400 and 139 + 261 = 400, so expected places
// can be written from either point.
constexpr int kPivotX = kX - 171;
constexpr int kPivotY = kY - 261;
// Frames 0 to 15 exist in each figure sheet; kFrames itself serves below as the first frame past
// the end.
constexpr int kFrames = 16;
// This tag shares one log with the sheet numbers, so it must differ from all six of them.
constexpr int kItemSheetTag = 1;

// What one draw of the figure was: the sheet number (or kItemSheetTag), the
// frame and where.
struct Seen {
  int sheet;
  int frame;
  int x;
  int y;
  bool operator==(const Seen&) const = default;
};

// GoogleTest finds this operator through the argument type and prints a mismatch as, say, {200 f0
// @400,400} instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Seen& s) {
  return out << "{" << s.sheet << " f" << s.frame << " @" << s.x << "," << s.y << "}";
}

// The recording sheets append to one shared log, so the order of its entries is the drawing order
// across sheets. A test fills a CharacterLook, calls draw() and reads the outcome through seen(),
// find() or the log itself.
class TradeFigure : public ::testing::Test {
 protected:
  void SetUp() override {
    // Body types 1 to 3 draw from 200, 218 and 219, types 4 to 6 from 240, 258 and 259.
    for (const int number : {200, 218, 219, 240, 258, 259}) add_sheet(number);
    // 64 frames leave room for the female worn frames, which reach 17. The worn pieces share this
    // one sheet, so they are told apart by frame and not by tag.
    auto* items = new RecordingSprite(64);
    items->set_log(&log, kItemSheetTag);
    game.item_sprites.set(0, items);
    // Look entry k wears display id 100 + k: worn frame k in the first set,
    // 10 + k in the female one.
    std::string json = "[";
    // For k = 3 this writes id 103 with male frame 3 and female frame 13. The comma goes before
    // each entry but the first, because JSON allows none after the last.
    for (int k = 0; k < 8; ++k) {
      if (k > 0) json += ",";
      json += R"({"id": )" + std::to_string(100 + k) + R"(, "pak_file": "worn", "male": {"equip_frame_index": )" +
              std::to_string(k) + R"(}, "female": {"equip_frame_index": )" + std::to_string(10 + k) + "}}";
    }
    json += "]";
    qm::test::SettingsTestHome::write(folder.path() / "meta.json", json);
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against an
    // unloaded table.
    ASSERT_TRUE(ItemSpriteMetadata::load(ItemSpriteMetadata::instance(), (folder.path() / "meta.json").string()));
    // Entry i is (i, 255 - i, i / 2), so the red part of a tint names the palette entry it came
    // from: colour 40 gives (40, 215, 20).
    for (int i = 0; i < 256; ++i) {
      game.palette[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                                                   static_cast<std::uint8_t>(i / 2), 255};
    }
  }
  // The metadata and the dye table are shared by the whole process and outlive the fixture.
  // Without this reset a later test would still see these worn frames and any dye entry set here.
  void TearDown() override {
    ItemSpriteMetadata::instance().clear();
    custom_dye_table().fill(CustomDyeEntry{});
  }

  void add_sheet(int number) {
    auto* sheet = new RecordingSprite(kFrames);
    sheet->set_log(&log, number);
    game.sprites.set(static_cast<std::uint64_t>(number), sheet);
  }
  // The downcast holds because add_sheet() puts nothing but RecordingSprite objects under these
  // numbers. Call it only for a number that is registered at the moment.
  RecordingSprite* sheet(int number) {
    return static_cast<RecordingSprite*>(game.sprites.get(static_cast<std::uint64_t>(number)));
  }

  // Every entry worn; layer A frame 5 in colour 40, layer B frame 3.
  static CharacterLook dressed() {
    CharacterLook look;
    look.layer_b_frame = 3;
    look.layer_a_colour = 40;
    look.layer_a_frame = 5;
    // The ids run from 100 to 107, exactly the range SetUp maps, so each entry resolves to a worn
    // frame. Entry 0 is the head piece, which hides layer A; a test that needs layer A has to
    // clear it.
    for (std::size_t k = 0; k < CharacterLook::kEquipment; ++k) {
      look.display_ids[k] = static_cast<std::int16_t>(100 + k);
    }
    return look;
  }

  // Here the factor comes before the flag, while draw_character_preview() takes the flag first.
  // Both convert silently between float and integer, so a swapped pair would still compile.
  void draw(std::uint8_t body, const CharacterLook& look, float scale = 1.0f, float factor = 1.0f,
            std::uint8_t flag = 0) {
    // Clearing first makes the log hold one figure per call, which the case loops rely on when
    // they compare whole lists or counts.
    log.clear();
    draw_character_preview(game, kX, kY, body, look, scale, flag, factor);
  }
  std::vector<Seen> seen() const {
    std::vector<Seen> out;
    for (const auto& e : log) out.push_back({e.tag, e.draw.frame, e.draw.x, e.draw.y});
    return out;
  }
  // Gives the first matching draw in drawing order, or null when the layer was skipped. A negative
  // frame matches any frame. The pointer leads into the log and is dead after the next draw().
  const RecordingSprite::Draw* find(int sheet_number, int frame = -1) const {
    for (const auto& e : log) {
      if (e.tag == sheet_number && (frame < 0 || e.draw.frame == frame)) return &e.draw;
    }
    return nullptr;
  }

  qm::test::SettingsHome home;
  qm::test::TestGame game;
  qm::test::TempDir folder;
  // This is the list of sprite draws. The program's own log messages are read through
  // home.log_text().
  std::vector<RecordingSprite::SharedLogEntry> log;
};

TEST_F(TradeFigure, BodyTypePicksTheSheetSetAndFrame) {
  struct Case {
    std::uint8_t body;
    std::vector<Seen> first_three;  // body, layer A, layer B
  };
  // Within each set the body frame counts from zero: type 3 gives frame 2 of sheet 200, type 4
  // frame 0 of sheet 240. The layer frames 5 and 3 come from the look and do not change with the
  // type. 0 and 7 are the nearest values outside 1..6.
  const Case cases[] = {
      {0, {}},
      {1, {{200, 0, kX, kY}, {218, 5, kX, kY}, {219, 3, kX, kY}}},
      {3, {{200, 2, kX, kY}, {218, 5, kX, kY}, {219, 3, kX, kY}}},
      {4, {{240, 0, kX, kY}, {258, 5, kX, kY}, {259, 3, kX, kY}}},
      {5, {{240, 1, kX, kY}, {258, 5, kX, kY}, {259, 3, kX, kY}}},
      {6, {{240, 2, kX, kY}, {258, 5, kX, kY}, {259, 3, kX, kY}}},
      {7, {}},
      {255, {}},
  };
  CharacterLook look = dressed();
  // With the head piece worn, layer A would be missing and a worn piece would move up into the
  // third place.
  look.display_ids[0] = -1;
  for (const Case& c : cases) {
    SCOPED_TRACE("body type " + std::to_string(c.body));
    draw(c.body, look);
    std::vector<Seen> all = seen();
    // The worn pieces that follow are left to the next test.
    if (all.size() > 3) all.resize(3);
    EXPECT_EQ(all, c.first_three);
    if (c.first_three.empty()) {
      EXPECT_TRUE(log.empty());
    }
  }
}

TEST_F(TradeFigure, ElevenLayersInOrderWithEachSetsOffsets) {
  struct Layer {
    // Entry k has its display id at byte 30 + 4 * k, so the first row, 7, is byte 58. Colours
    // follow another order: that same row takes byte 13, which is colours[3], not colours[7].
    int frame_k;  // the look entry, by its worn frame
    int colour_byte;
    // Offsets count from the pivot, so (171, 261) puts a piece exactly on (kX, kY).
    int dx, dy;
  };
  // The worn pieces, by their display id bytes 58, 42, 38, 46, 34, 54, 50, 30.
  const Layer male[] = {{7, 13, 41, 108},  {3, 15, 171, 261}, {2, 14, 171, 261}, {4, 16, 171, 261},
                        {1, 12, 171, 261}, {6, 11, 90, 141},  {5, 10, 57, 157},  {0, 17, 72, 106}};
  const Layer female[] = {{7, 13, 45, 114},  {3, 15, 171, 261}, {2, 14, 171, 261}, {4, 16, 171, 261},
                          {1, 12, 171, 261}, {6, 11, 84, 146},  {5, 10, 60, 162},  {0, 17, 72, 110}};
  struct Case {
    std::uint8_t body;
    int body_sheet;
    int layer_b_sheet;
    int frame_base;
    const Layer* layers;
  };
  // Types 2 and 5 are the middle ones of their sets, so the body frame is 1 in both cases.
  const Case cases[] = {{2, 200, 219, 0, male}, {5, 240, 259, 10, female}};
  CharacterLook look = dressed();
  // Eight different colours make a piece that reads its neighbour's byte visible in the tint.
  for (std::size_t j = 0; j < CharacterLook::kEquipment; ++j) look.colours[j] = static_cast<std::uint8_t>(20 + j);
  for (const Case& c : cases) {
    SCOPED_TRACE("body type " + std::to_string(c.body));
    draw(c.body, look);
    // The head piece at byte 30 is worn, so layer A is left out.
    std::vector<Seen> expected = {{c.body_sheet, 1, kX, kY}, {c.layer_b_sheet, 3, kX, kY}};
    for (int i = 0; i < 8; ++i) {
      const Layer& l = c.layers[i];
      // The first male row expects frame 7 at (229 + 41, 139 + 108) = (270, 247); the first female
      // row expects frame 17 at (274, 253).
      expected.push_back({kItemSheetTag, c.frame_base + l.frame_k, kPivotX + l.dx, kPivotY + l.dy});
    }
    // This has to be an ASSERT: the loop below indexes ten log entries and would run past the end
    // of a shorter log.
    ASSERT_EQ(seen(), expected);
    for (int i = 0; i < 8; ++i) {
      // The first two entries are the body and layer B, so worn piece i is entry 2 + i.
      const auto& params = log[static_cast<std::size_t>(2 + i)].draw.params;
      EXPECT_TRUE(params.tint);
      // Byte 13 is colours[3] = 23, and the palette's red equals its index, so the first piece
      // must show red 23.
      EXPECT_EQ(params.tint_r, 20 + c.layers[i].colour_byte - 10) << "layer " << i;
    }
  }
}

TEST_F(TradeFigure, LayerAShowsOnlyWithoutAHeadPieceAndAlwaysTakesItsColour) {
  struct Case {
    std::int16_t head_piece;
    std::uint8_t colour;
    bool shown;
  };
  // Zero and negative ids count as no head piece. Id 1 has no metadata and still hides layer A, so
  // the sign of the id decides, not whether a picture is found. Colour 0 is tinted too, with
  // palette entry 0, whereas a worn piece takes colour 0 as no colour.
  const Case cases[] = {{-1, 40, true}, {0, 0, true}, {-300, 7, true}, {1, 40, false}, {101, 40, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("display id " + std::to_string(c.head_piece));
    CharacterLook look;
    look.display_ids[0] = c.head_piece;
    look.layer_a_colour = c.colour;
    look.layer_a_frame = 4;
    draw(1, look);
    const auto* layer_a = find(218);
    ASSERT_EQ(layer_a != nullptr, c.shown);
    if (layer_a == nullptr) continue;
    EXPECT_EQ(layer_a->frame, 4);
    EXPECT_TRUE(layer_a->params.tint);
    EXPECT_EQ(layer_a->params.tint_r, c.colour);
    EXPECT_EQ(layer_a->params.tint_g, 255 - c.colour);
    EXPECT_EQ(layer_a->params.tint_b, c.colour / 2);
  }
}

// Scaled layers are placed with their frame offset about (x - 171, y - 261)
// and drawn without the sheet adding the offset again.
TEST_F(TradeFigure, ScaleMovesLayersAboutThePivot) {
  struct Case {
    float scale;
    std::int16_t pivot_x, pivot_y;  // the body sheet's frame offset
    int body_x, body_y;             // where the body lands, from the pivot
    int item_x, item_y;             // the first worn piece (offset 0, 0)
  };
  // A scaled place is (offset + 171) * scale across and (offset + 261) * scale down, both from the
  // pivot. Offset -161 at scale 2 gives 10 * 2 = 20. At 0.5, offset 0 gives 85.5 and lands on 86,
  // while -174 gives -1.5 and lands on -1.
  const Case cases[] = {
      {1.0f, -171, -261, 171, 261, 41, 108},  // unscaled: the sheet applies its own offset
      {2.0f, -171, -261, 0, 0, 82, 216},      // at the pivot: stays
      {2.0f, -161, -261, 20, 0, 82, 216},     // 10 px right of it: 20 px
      {2.0f, 0, 0, 342, 522, 82, 216},
      // The screen position is rounded, so halves go right and down on
      // either side of the pivot.
      {0.5f, 0, 0, 86, 131, 21, 54},
      {0.5f, -174, -261, -1, 0, 21, 54},
  };
  CharacterLook look;
  // Entry 7 is the piece placed at (41, 108) from the pivot, so at scale 2 it lands at (82, 216).
  look.display_ids[7] = 107;
  for (const Case& c : cases) {
    SCOPED_TRACE("scale " + std::to_string(c.scale) + " offset " + std::to_string(c.pivot_x));
    // The sheet keeps the offset of the previous case, so it is set anew before each draw.
    sheet(200)->set_frame_offset(c.pivot_x, c.pivot_y);
    draw(1, look, c.scale);
    const auto* body = find(200);
    const auto* item = find(kItemSheetTag);
    ASSERT_NE(body, nullptr);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(body->x - kPivotX, c.body_x);
    EXPECT_EQ(body->y - kPivotY, c.body_y);
    EXPECT_EQ(item->x - kPivotX, c.item_x);
    EXPECT_EQ(item->y - kPivotY, c.item_y);
    for (const auto& e : log) {
      EXPECT_FLOAT_EQ(e.draw.params.scale, c.scale);
      // Once the offset is part of the scaled position, the sheet must not apply it again, or the
      // layer would shift twice.
      EXPECT_EQ(e.draw.params.ignore_pivot, c.scale != 1.0f);
      EXPECT_FALSE(e.draw.params.smooth);
    }
  }
}

TEST_F(TradeFigure, TheDrawFlagAsksScaledLayersForSmoothFiltering) {
  CharacterLook look;
  look.display_ids[7] = 107;
  draw(1, look, 2.0f, 1.0f, 1);
  // The four are the body, layer A, layer B and the one worn piece. Asserting the count keeps the
  // loop from passing on an empty log.
  ASSERT_EQ(log.size(), 4u);
  for (const auto& e : log) EXPECT_TRUE(e.draw.params.smooth) << "sheet " << e.tag;
  // At scale 1 the same flag has no effect.
  draw(1, look, 1.0f, 1.0f, 1);
  ASSERT_EQ(log.size(), 4u);
  for (const auto& e : log) EXPECT_FALSE(e.draw.params.smooth) << "sheet " << e.tag;
}

TEST_F(TradeFigure, WornPiecesTakeColourDyeOrNothing) {
  // Dye 9 is looked up twice: palette entry 9 gives the second colour, and this entry gives the
  // detail mode, the three detail colours and the hue.
  custom_dye_table()[9] = CustomDyeEntry{2, 11, 22, 33, 440};
  game.palette[60] = {200, 100, 50, 255};
  game.palette[9] = {10, 20, 30, 255};
  struct Case {
    std::uint8_t colour;
    std::uint8_t dye;
    float factor;
    bool tint;
    std::array<int, 3> first;
    bool dyed;
    std::array<int, 3> second;
  };
  // The factor multiplies both colours: 200, 100, 50 at 0.5 become 100, 50, 25. Without a colour a
  // piece stays untinted at full factor and turns grey below it: 255 * 0.5 = 127.5 rounds to 128,
  // and 255 * 0.25 = 63.75 to 64.
  const Case cases[] = {
      {60, 9, 1.0f, true, {200, 100, 50}, true, {10, 20, 30}},
      {60, 9, 0.5f, true, {100, 50, 25}, true, {5, 10, 15}},
      {60, 0, 1.0f, true, {200, 100, 50}, false, {}},
      {60, 0, 0.5f, true, {100, 50, 25}, false, {}},
      {0, 9, 1.0f, false, {0, 0, 0}, false, {}},  // a dye alone is ignored
      {0, 9, 0.5f, true, {128, 128, 128}, false, {}},
      {0, 0, 0.25f, true, {64, 64, 64}, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("colour " + std::to_string(c.colour) + " dye " + std::to_string(c.dye) + " factor " +
                 std::to_string(c.factor));
    CharacterLook look;
    look.display_ids[7] = 107;  // colour byte 13, dye byte 21
    look.colours[3] = c.colour;
    look.dyes[3] = c.dye;
    draw(1, look, 1.0f, c.factor);
    const auto* item = find(kItemSheetTag);
    ASSERT_NE(item, nullptr);
    const auto& p = item->params;
    EXPECT_EQ(p.tint, c.tint);
    EXPECT_EQ((std::array<int, 3>{p.tint_r, p.tint_g, p.tint_b}), c.first);
    EXPECT_EQ(p.dye, c.dyed);
    EXPECT_EQ(p.gradient_dye, c.dyed);
    if (c.dyed) {
      EXPECT_EQ((std::array<int, 3>{p.dye2_r, p.dye2_g, p.dye2_b}), c.second);
      // The detail values are the same at factor 0.5, so darkening reaches the two tints and
      // leaves the custom dye entry as it is.
      EXPECT_EQ(p.detail_mode, 2);
      EXPECT_EQ((std::array<int, 4>{p.detail_r, p.detail_g, p.detail_b, p.detail_hue}),
                (std::array<int, 4>{11, 22, 33, 440}));
    } else {
      EXPECT_EQ(p.detail_mode, 0);
    }
  }
}

TEST_F(TradeFigure, ColourFactorDarkensTintsAndGreysTheRest) {
  game.palette[40] = {200, 100, 50, 255};
  CharacterLook look;
  look.layer_a_colour = 40;
  struct Case {
    float factor;
    bool grey;
    int grey_value;
    std::array<int, 3> layer_a;
  };
  // NaN compares false with everything, so it needs a row of its own to show that it ends up as
  // full colour and not as black.
  const Case cases[] = {
      {1.0f, false, 0, {200, 100, 50}},
      {0.5f, true, 128, {100, 50, 25}},
      {0.0f, true, 0, {0, 0, 0}},
      // A factor outside 0..1 is a caller's slip: full colour, or black below 0.
      {1.5f, false, 0, {200, 100, 50}},
      {std::numeric_limits<float>::quiet_NaN(), false, 0, {200, 100, 50}},
      {-1.0f, true, 0, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("factor " + std::to_string(c.factor));
    draw(1, look, 1.0f, c.factor);
    // The body and layer B have no colour of their own, so they get a tint only when there is
    // something to darken.
    for (const int untinted : {200, 219}) {
      const auto* d = find(untinted);
      ASSERT_NE(d, nullptr);
      EXPECT_EQ(d->params.tint, c.grey) << untinted;
      if (c.grey) {
        EXPECT_EQ((std::array<int, 3>{d->params.tint_r, d->params.tint_g, d->params.tint_b}),
                  (std::array<int, 3>{c.grey_value, c.grey_value, c.grey_value}));
      }
    }
    const auto* a = find(218);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ((std::array<int, 3>{a->params.tint_r, a->params.tint_g, a->params.tint_b}), c.layer_a);
  }
}

TEST_F(TradeFigure, MissingSheetsFramesAndUnmappedPiecesAreSkipped) {
  const auto log_has = [&](const std::string& line) { return home.log_text().find(line) != std::string::npos; };
  home.capture_log();
  struct Case {
    const char* what;
    std::uint8_t layer_a_frame;
    std::uint8_t layer_b_frame;
    std::int16_t piece;  // display id of the first worn piece
    bool drop_body;
    std::vector<int> sheets;
  };
  // kFrames is the first frame that does not exist and 255 the largest a byte can hold. In each
  // row one layer drops out and the others keep their order.
  const Case cases[] = {
      {"all there", 1, 2, 101, false, {200, 218, 219, kItemSheetTag}},
      {"no body sheet", 1, 2, 101, true, {218, 219, kItemSheetTag}},
      {"layer A frame past the sheet", kFrames, 2, 101, false, {200, 219, kItemSheetTag}},
      {"layer B frame past the sheet", 1, 255, 101, false, {200, 218, kItemSheetTag}},
      {"unmapped display id", 1, 2, 9999, false, {200, 218, 219}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The sheet is removed for this case alone and put back at the end of the loop, because the
    // later rows expect sheet 200 again.
    if (c.drop_body) game.sprites.erase(200);
    CharacterLook look;
    look.layer_a_frame = c.layer_a_frame;
    look.layer_b_frame = c.layer_b_frame;
    // The piece goes into entry 7 and not entry 0, so a positive id leaves layer A visible.
    look.display_ids[7] = c.piece;
    draw(1, look);
    std::vector<int> sheets;
    for (const auto& e : log) sheets.push_back(e.tag);
    EXPECT_EQ(sheets, c.sheets);
    if (c.drop_body) add_sheet(200);
  }
  EXPECT_TRUE(log_has(character_preview_text::missing_frame(218, kFrames, kFrames)));
  EXPECT_TRUE(log_has(character_preview_text::missing_frame(219, 255, kFrames)));
}

TEST_F(TradeFigure, AnUnsoundScaleOrBodyTypeDrawsNothingAndIsLogged) {
  home.capture_log();
  for (const float scale :
       {0.0f, -2.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    SCOPED_TRACE("scale " + std::to_string(scale));
    // A fully dressed look has ten layers to draw, so an accepted scale could not go unnoticed.
    // NaN passes a plain "scale <= 0" test, and infinity is above zero, so both need their own
    // check.
    draw(1, dressed(), scale);
    EXPECT_TRUE(log.empty());
  }
  // The scale is the default 1 here, so the body type alone is the reason for drawing nothing.
  draw(9, dressed());
  EXPECT_TRUE(log.empty());
  const std::string text = home.log_text();
  EXPECT_NE(text.find(character_preview_text::kBadScale), std::string::npos);
  EXPECT_NE(text.find(character_preview_text::unknown_body(9)), std::string::npos);
}

// An enormous scale pushes layers off any screen: they are not drawn rather
// than placed at a wrapped-around position.
TEST_F(TradeFigure, AHugeScaleLeavesOnlyLayersAtThePivot) {
  // This offset puts the body right on the pivot, where its distance is 0 and stays 0 at any
  // finite scale. The other layers lie some pixels away, and 41 * 1e30 is far beyond an int;
  // converting such a float to int is undefined in C++.
  sheet(200)->set_frame_offset(-171, -261);
  draw(1, dressed(), 1e30f);
  ASSERT_EQ(seen(), (std::vector<Seen>{{200, 0, kPivotX, kPivotY}}));
}

TEST(CharacterLookRead, FieldsComeFromTheirBytesAndAShortSpanKeepsTheRestEmpty) {
  std::array<std::uint8_t, CharacterLook::kSize> bytes{};
  // Each byte's value names its position, so a field read from the wrong place shows up: byte 10
  // holds 0xAA and byte 18 holds 0xB2.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(0xA0 + i);
  // Display ids: 0x1234, -2 (0xFFFE), then 300 + i.
  bytes[30] = 0x34;
  bytes[31] = 0x12;
  bytes[34] = 0xFE;
  bytes[35] = 0xFF;
  // Ids are stored low byte first: for i = 2, 302 is 0x012E, so byte 38 gets 0x2E and byte 39 gets
  // 0x01.
  for (std::size_t i = 2; i < 8; ++i) {
    bytes[30 + 4 * i] = static_cast<std::uint8_t>((300 + i) & 0xFF);
    bytes[31 + 4 * i] = static_cast<std::uint8_t>((300 + i) >> 8);
  }
  CharacterLook full;
  full.layer_b_frame = 0xA0;
  full.layer_a_colour = 0xA1;
  full.layer_a_frame = 0xA2;
  for (std::size_t i = 0; i < 8; ++i) {
    full.colours[i] = static_cast<std::uint8_t>(0xAA + i);
    full.dyes[i] = static_cast<std::uint8_t>(0xB2 + i);
    full.display_ids[i] = static_cast<std::int16_t>(300 + i);
  }
  full.display_ids[0] = 0x1234;
  full.display_ids[1] = -2;

  struct Case {
    std::size_t length;
    CharacterLook expected;
  };
  std::vector<Case> cases;
  cases.push_back({0, CharacterLook{}});
  CharacterLook two;
  two.layer_b_frame = 0xA0;
  two.layer_a_colour = 0xA1;
  cases.push_back({2, two});
  CharacterLook to_colours = two;
  to_colours.layer_a_frame = 0xA2;
  to_colours.colours[0] = 0xAA;
  // Eleven bytes end right after byte 10, which is the first colour.
  cases.push_back({11, to_colours});
  CharacterLook half_id = full;
  for (std::size_t i = 0; i < 8; ++i) half_id.display_ids[i] = -1;
  cases.push_back({31, half_id});  // one byte of the first display id is not enough
  CharacterLook one_id = half_id;
  one_id.display_ids[0] = 0x1234;
  cases.push_back({32, one_id});
  CharacterLook all_but_last = full;
  all_but_last.display_ids[7] = -1;
  // The last id fills bytes 58 and 59, so 59 bytes lose it and 60 are enough for every field.
  cases.push_back({59, all_but_last});
  cases.push_back({60, full});
  cases.push_back({CharacterLook::kSize, full});
  for (const Case& c : cases) {
    SCOPED_TRACE("length " + std::to_string(c.length));
    // The span is a shortened view of the full buffer. The bytes behind its end hold real values,
    // so reading too far changes the result instead of passing as zero.
    EXPECT_EQ(CharacterLook::read(std::span(bytes.data(), c.length)), c.expected);
  }
}

TEST(CharacterLookRead, ThePlayersEmptyDrawingBlockIsTheEmptyLook) {
  // Plain zero bytes would read as display ids of 0, not the -1 of an empty look, so the block has
  // to carry its empty ids explicitly.
  EXPECT_EQ(CharacterLook::read(empty_drawing_block()), CharacterLook{});
}

// Whatever bytes a trade partner's record holds, every field is one of its
// bytes (or empty past its end), and drawing it never asks a sheet for a frame
// it does not have.
TEST_F(TradeFigure, RandomRecordsReadInsideTheirBytesAndDrawOnlyRealFrames) {
  // The fixed seed gives the same records on each run with the same library, so a failing round
  // can be repeated.
  std::mt19937 random(81);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<int> length(0, 80);
  for (int round = 0; round < 200; ++round) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length(random)));
    for (auto& b : bytes) b = static_cast<std::uint8_t>(byte(random));
    // A few pieces from the mapped range, so some worn layers are drawn too.
    for (std::size_t at = 30; at + 1 < bytes.size() && at < 62; at += 8) {
      bytes[at] = static_cast<std::uint8_t>(100 + byte(random) % 8);
      bytes[at + 1] = 0;
    }
    const CharacterLook look = CharacterLook::read(bytes);
    const auto at = [&](std::size_t i) -> int { return i < bytes.size() ? bytes[i] : 0; };
    ASSERT_EQ(look.layer_b_frame, at(0));
    ASSERT_EQ(look.layer_a_colour, at(1));
    ASSERT_EQ(look.layer_a_frame, at(2));
    for (std::size_t i = 0; i < 8; ++i) {
      ASSERT_EQ(look.colours[i], at(10 + i));
      ASSERT_EQ(look.dyes[i], at(18 + i));
      const std::size_t id = 30 + 4 * i;
      // An id needs both of its bytes, otherwise it is -1. The cast restores the sign: 0xFE, 0xFF
      // becomes -2.
      const int expected = id + 1 < bytes.size() ? static_cast<std::int16_t>(at(id) | (at(id + 1) << 8)) : -1;
      ASSERT_EQ(look.display_ids[i], expected);
    }
    // The remainder gives types 0 to 7, so the two that draw nothing occur as well, and
    // alternating rounds take the unscaled and the scaled path.
    draw(static_cast<std::uint8_t>(byte(random) % 8), look, round % 2 == 0 ? 1.0f : 1.5f);
    for (const auto& e : log) {
      const int frames = e.tag == kItemSheetTag ? 64 : kFrames;
      ASSERT_GE(e.draw.frame, 0);
      ASSERT_LT(e.draw.frame, frames) << "sheet " << e.tag;
    }
  }
}

}  // namespace
