// Standing figures: which sheets each layer comes from, the order the layers
// are drawn in per direction, their dyes and the scaled frame drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/assets/null_sprite.h"
#include "client/core/character_preview.h"
#include "client/windows/items/custom_dye.h"
#include "client/world/map/map_data.h"
#include "client/world/player/player_record.h"
#include "tests/client/game_fixture.h"
#include "tests/support/recording_sprite.h"

namespace {

namespace sprite = qm::shared::sprite;
using qm::test::RecordingSprite;

// One entry of the shared log. The table letter says which of the game's two sheet tables the key
// belongs to, and the copied draw stays readable after later draws on the same sheet.
struct LoggedDraw {
  char table = '?';  // 's' body sheets, 'e' equipment sheets
  std::int64_t key = 0;
  RecordingSprite::Draw draw;
};

// Logs every draw with its table and key into one list shared by all sheets,
// so the order across layers is visible.
class LoggingSprite : public RecordingSprite {
 public:
  LoggingSprite(std::vector<LoggedDraw>* log, char table, std::int64_t key)
      : log_(log), table_(table), key_(key) {}
  // The base class records the call first, so draws().back() is this very call when it goes into
  // the shared log.
  void draw(int x, int y, int frame, const sprite::SpriteDrawParams* params) override {
    RecordingSprite::draw(x, y, frame, params);
    log_->push_back({table_, key_, draws().back()});
  }
  // Replaces just the pivot of the recorded frame rectangle, so a test can choose a pivot per
  // sheet and see how scaling shifts the draw position.
  sprite::FrameRect frame_rect(int frame) const override {
    sprite::FrameRect rect = RecordingSprite::frame_rect(frame);
    rect.pivot_x = pivot_x;
    rect.pivot_y = pivot_y;
    return rect;
  }
  sprite::BoundsRect last_bounds_rect() const override { return bounds; }

  std::int16_t pivot_x = 0;
  std::int16_t pivot_y = 0;
  // The top of -1 matches what the preview returns when it draws nothing, so a test that wants to
  // recognise the body's bounds has to put other values here first.
  sprite::BoundsRect bounds{0, -1, 0, 0};

 private:
  std::vector<LoggedDraw>* log_;
  char table_;
  std::int64_t key_;
};

class Preview : public ::testing::Test {
 protected:
  // Fills both sheet tables before a test draws. A key not added here never reaches the log, so a
  // test with a higher look, style or appearance must widen these ranges first or it will see
  // missing layers.
  Preview() {
    // Every sheet a figure of looks 0-2, styles 0-5 and appearances 0-12 can
    // ask for, in both sets.
    for (int key = 380; key < 380 + 3 * 120; ++key) add('s', key);
    // Six styles of 15 sheets for underwear and hair in each set. The tests ask for style * 15 + 2
    // in peaceful stance and + 3 in combat stance: hair style 2 is 1600 + 30 + 2 = 1632.
    for (int base : {1400, 1600, 11400, 11600}) {
      for (int key = base; key < base + 6 * 15; ++key) add('s', key);
    }
    // The tests' NPC types have 56 keys each, of which the first 8 are filled, one per direction.
    for (int type : {10, 15, 199}) {
      for (int key = 16448 + type * 56; key < 16448 + type * 56 + 8; ++key) add('s', key);
    }
    // Thirteen appearances of 13 sheets each. Appearance 5 in peaceful stance is 5 * 13 + 2 = 67,
    // and the second set lies 10000 higher.
    for (int base : {0, 10000}) {
      for (int key = base; key < base + 13 * 13; ++key) add('e', key);
    }
  }

  void add(char table, std::int64_t key) {
    auto* sheet = new LoggingSprite(&log, table, key);
    (table == 's' ? game.sprites : game.equipment_sprites).set(static_cast<std::uint64_t>(key),
                                                               sheet);
  }
  // Meant for keys the constructor added: the cast takes for granted that the stored sheet is a
  // LoggingSprite.
  LoggingSprite* sheet(char table, std::int64_t key) {
    return static_cast<LoggingSprite*>(
        (table == 's' ? game.sprites : game.equipment_sprites).get(static_cast<std::uint64_t>(key)));
  }

  // Clears the log first, so it holds the layers of the latest call alone. Tile (3, 4) and anchor
  // (100, 200) are the values the cell, position and hit checks further down expect.
  sprite::BoundsRect draw(std::uint8_t shadow = 0, float scale = 1.0f) {
    log.clear();
    return game.draw_character_preview(3, 4, 100, 200, 0, 0, shadow, scale);
  }
  // "s400", "e67", ... in drawing order.
  std::vector<std::string> keys() const {
    std::vector<std::string> out;
    for (const LoggedDraw& d : log) out.push_back(std::string(1, d.table) + std::to_string(d.key));
    return out;
  }

  // Declared before the game, so it is constructed first and destroyed last, and the game lives
  // wholly inside its lifetime.
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  std::vector<LoggedDraw> log;
};

// Builds a fresh object with everything else at its default. Assigning it to game.preview_object
// at the start of a case wipes the pairs, dyes and styles the previous case set.
PreviewObject figure(std::int16_t type, std::uint8_t direction) {
  PreviewObject o;
  o.type = type;
  o.direction = direction;
  return o;
}

// The expected keys follow 396 + look * 120 + stance * 8 + (direction - 1). For look 2, combat
// stance and direction 8 that is 396 + 240 + 8 + 7 = 651. The type does not enter into it, which
// is why types 1 and 4 both give 400.
TEST_F(Preview, BodySheetFollowsLookStanceAndDirection) {
  struct Case {
    std::int16_t type;
    std::int16_t look;
    std::uint8_t stance;
    std::uint8_t direction;
    std::int64_t body;
  };
  const Case cases[] = {
      {1, 0, 0, 5, 400},  // peaceful, facing south
      {1, 0, 1, 5, 408},  // combat stance
      {4, 0, 0, 5, 400},  // the body sheets are shared by both sets
      {2, 1, 0, 1, 516},
      {3, 2, 1, 8, 651},
      {6, 2, 0, 3, 638},
  };
  for (const Case& c : cases) {
    game.preview_object = figure(c.type, c.direction);
    game.preview_object.look = c.look;
    game.preview_object.combat_stance = c.stance;
    draw();
    // Ends the test before log[0] is read from an empty list.
    ASSERT_FALSE(log.empty()) << "type " << c.type;
    EXPECT_EQ(log[0].table, 's');
    EXPECT_EQ(log[0].key, c.body) << "type " << c.type << " look " << c.look;
  }
}

// Hair and underwear come from the sheets the body-part loaders fill: the
// underwear sets from 1400 and the hair sets from 1600 (+10000 female).
TEST_F(Preview, LayerSheetsOfBothSets) {
  struct Case {
    std::int16_t type;
    std::uint8_t stance;
    std::vector<std::string> keys;
  };
  // Types 5 and 6 take hair, underwear and equipment 10000 keys higher, while the body key stays
  // the same. Combat stance adds 8 to the body key but 1 to each other layer, since a body has one
  // sheet per direction and the other sheets hold all directions.
  const Case cases[] = {
      {1, 0, {"s400", "s1632", "s1417", "e67"}},
      {1, 1, {"s408", "s1633", "s1418", "e68"}},
      {5, 0, {"s400", "s11632", "s11417", "e10067"}},
      {6, 1, {"s408", "s11633", "s11418", "e10068"}},
  };
  for (const Case& c : cases) {
    game.preview_object = figure(c.type, 5);
    game.preview_object.combat_stance = c.stance;
    game.preview_object.hair_style = 2;
    game.preview_object.underwear_style = 1;
    game.preview_object.pairs[1] = {1, 5};  // armour of appearance 5
    draw();
    EXPECT_EQ(keys(), c.keys) << "type " << c.type << " stance " << int{c.stance};
  }
}

// Wears all eight pairs at once, each with its own appearance, so a key in the log names its pair.
// Pair 1 is worn, so no underwear sheet shows up in the expected lists.
TEST_F(Preview, LayerOrderPerDirection) {
  struct Case {
    std::uint8_t direction;
    std::uint8_t layer_order;
    std::vector<std::string> order;
  };
  // Pair n wears appearance n, so its sheet is 2 + 13 n in peaceful stance.
  const std::string p1 = "e15", p2 = "e28", p3 = "e41", p4 = "e54", p5 = "e67", p6 = "e80",
                    p7 = "e93", p8 = "e106";
  // Two things vary. The direction decides where pairs 6, 7 and 8 go around the body and the inner
  // layers, and the layer_order flag changes the inner run from 4, 3, 5, 2, 1 to 5, 4, 3, 2, 1.
  // With pair 6 worn in directions 1, 7 and 8 the body is no longer the first draw.
  const Case cases[] = {
      // North: the mantle behind the body, pair 8 after pair 7.
      {1, 0, {p6, "s396", "s1602", p4, p3, p5, p2, p1, p7, p8}},
      {3, 0, {"s398", "s1602", p4, p3, p5, p2, p1, p7, p8, p6}},
      // South-east to south-west: pair 8 right after the body.
      {4, 0, {"s399", p8, "s1602", p4, p3, p5, p2, p1, p7, p6}},
      {5, 0, {"s400", p8, "s1602", p4, p3, p5, p2, p1, p7, p6}},
      {5, 1, {"s400", p8, "s1602", p5, p4, p3, p2, p1, p7, p6}},
      // West and north-west: mantle first, pair 8 after pair 1.
      {7, 0, {p6, "s402", "s1602", p4, p3, p5, p2, p1, p8, p7}},
      {8, 1, {p6, "s403", "s1602", p5, p4, p3, p2, p1, p8, p7}},
  };
  for (const Case& c : cases) {
    game.preview_object = figure(1, c.direction);
    game.preview_object.layer_order = c.layer_order;
    for (int i = 0; i < 8; ++i) game.preview_object.pairs[i] = {1, static_cast<std::int16_t>(i + 1)};
    draw();
    EXPECT_EQ(keys(), c.order) << "direction " << int{c.direction} << " flag "
                               << int{c.layer_order};
  }
}

TEST_F(Preview, UnderwearOnlyWithoutPairOneAndArmourHidden) {
  struct Case {
    const char* what;
    PreviewObject::Pair pair1;
    PreviewObject::Pair pair2;
    std::uint8_t hide_armour;
    std::vector<std::string> keys;
  };
  // A pair counts as worn when its first value is set and its appearance is not negative, so {1,
  // 0} is a real item with sheet 2, while {0, 3} and {1, -1} leave the underwear on. Pair 2 does
  // not replace the underwear, and hide_armour removes pair 2 alone.
  const Case cases[] = {
      {"bare", {0, 0}, {0, 0}, 0, {"s400", "s1602", "s1402"}},
      {"pair 1 worn", {1, 0}, {0, 0}, 0, {"s400", "s1602", "e2"}},
      {"pair 1 not present", {0, 3}, {0, 0}, 0, {"s400", "s1602", "s1402"}},
      {"pair 1 negative look", {1, -1}, {0, 0}, 0, {"s400", "s1602", "s1402"}},
      {"armour", {0, 0}, {1, 4}, 0, {"s400", "s1602", "s1402", "e54"}},
      {"armour hidden", {0, 0}, {1, 4}, 1, {"s400", "s1602", "s1402"}},
  };
  for (const Case& c : cases) {
    game.preview_object = figure(1, 5);
    game.preview_object.pairs[0] = c.pair1;
    game.preview_object.pairs[1] = c.pair2;
    game.preview_object.hide_armour = c.hide_armour;
    draw();
    EXPECT_EQ(keys(), c.keys) << c.what;
  }
}

// Sets eight worn pairs, a hair style and the shadow flag, all of which a player type would show,
// to prove that these types ignore them. One log entry also rules out a shadow, because a shadow
// is a draw of its own.
TEST_F(Preview, NpcDrawsOnlyItsHalfTransparentBody) {
  struct Case {
    std::int16_t type;
    std::uint8_t direction;
    std::int64_t body;
  };
  // The key is 16448 + type * 56 + (direction - 1): type 15 facing 3 gives 16448 + 840 + 2.
  const Case cases[] = {{10, 1, 16448 + 560}, {15, 3, 16448 + 840 + 2}, {199, 8, 16448 + 11144 + 7}};
  for (const Case& c : cases) {
    game.preview_object = figure(c.type, c.direction);
    for (int i = 0; i < 8; ++i) game.preview_object.pairs[i] = {1, 1};
    game.preview_object.hair_style = 1;
    draw(/*shadow=*/1);
    ASSERT_EQ(log.size(), 1u) << "type " << c.type;
    EXPECT_EQ(log[0].key, c.body);
    EXPECT_FLOAT_EQ(log[0].draw.params.alpha, 0.5f);
    EXPECT_FALSE(log[0].draw.params.shadow);
  }
}

TEST_F(Preview, NothingDrawnForUnknownDirectionsAndTypes) {
  struct Case {
    std::int16_t type;
    std::uint8_t direction;
  };
  // Directions run from 1 to 8, so 0, 9 and 255 are refused. Types 0, 7, 8, 9 and negative ones
  // have no figure, and -32768 is the lowest value the field can hold.
  const Case cases[] = {{1, 0}, {1, 9}, {1, 255}, {0, 5}, {7, 5}, {8, 5}, {9, 5}, {-1, 5},
                        {-32768, 5}, {12, 0}};
  for (const Case& c : cases) {
    game.preview_object = figure(c.type, c.direction);
    const sprite::BoundsRect bounds = draw();
    EXPECT_TRUE(log.empty()) << "type " << c.type << " direction " << int{c.direction};
    // A top of -1 tells the caller that there are no bounds to use.
    EXPECT_EQ(bounds.top, -1);
  }
}

// A body sheet covers one direction, so its frame is the animation frame itself. Hair and
// equipment sheets hold the directions one after another in blocks of 8 frames, so direction 6
// with frame 3 becomes (6 - 1) * 8 + 3 = 43.
TEST_F(Preview, BodyTakesTheFrameOthersTheDirectionBlock) {
  game.preview_object = figure(4, 6);
  game.preview_object.animation_frame = 3;
  game.preview_object.pairs[0] = {1, 0};
  draw();
  // Body, hair and pair 1. The worn pair 1 takes the place of the underwear, which keeps the count
  // at three.
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].draw.frame, 3);           // body sheet of direction 6
  EXPECT_EQ(log[1].draw.frame, 5 * 8 + 3);   // hair
  EXPECT_EQ(log[2].draw.frame, 5 * 8 + 3);   // pair 1
  // At scale 1 the layers share one anchor, with no offset of their own.
  for (const LoggedDraw& d : log) {
    EXPECT_EQ(d.draw.x, 100);
    EXPECT_EQ(d.draw.y, 200);
  }
}

// A primary dye alone gives a plain tint. Primary and secondary together switch on the two-colour
// dye, and a secondary without a primary changes nothing.
TEST_F(Preview, PairsAreDyedFromThePalette) {
  game.palette[7] = {10, 20, 30, 255};
  game.palette[9] = {40, 50, 60, 255};
  // Indexed by the same secondary dye number as palette[9]. The second colour is expected from the
  // palette (40, 50, 60), while the mode 2 and hue 400 come from this entry, whose own 1, 2, 3
  // must not appear as dye2.
  custom_dye_table()[9] = CustomDyeEntry{2, 1, 2, 3, 400};
  struct Case {
    int pair;  // 1..8
    int primary_entry;
    int secondary_entry;
  };
  // Each pair has its own primary entry in colours, in no regular order, and its secondary entry
  // always lies 8 further on: pair 2 reads entries 2 and 10.
  const Case pairs[] = {{1, 7, 15}, {2, 2, 10}, {3, 4, 12}, {4, 5, 13},
                        {5, 6, 14}, {6, 0, 8},  {7, 1, 9},  {8, 3, 11}};
  struct Dye {
    std::uint8_t primary;
    std::uint8_t secondary;
  };
  const Dye dyes[] = {{0, 0}, {0, 9}, {7, 0}, {7, 9}};
  for (const Case& c : pairs) {
    for (const Dye& dye : dyes) {
      game.preview_object = figure(1, 5);
      game.preview_object.pairs[static_cast<std::size_t>(c.pair - 1)] = {1, 0};
      game.preview_object.colours[static_cast<std::size_t>(c.primary_entry)] = dye.primary;
      game.preview_object.colours[static_cast<std::size_t>(c.secondary_entry)] = dye.secondary;
      draw();
      // Just one pair is worn and the body, hair and underwear come from the other table, so a
      // single 'e' entry can match.
      const LoggedDraw* layer = nullptr;
      for (const LoggedDraw& d : log) {
        if (d.table == 'e') layer = &d;
      }
      ASSERT_NE(layer, nullptr) << "pair " << c.pair;
      const sprite::SpriteDrawParams& p = layer->draw.params;
      const std::string what = "pair " + std::to_string(c.pair) + " dyes " +
                               std::to_string(dye.primary) + "/" + std::to_string(dye.secondary);
      EXPECT_EQ(p.tint, dye.primary != 0) << what;
      if (dye.primary != 0) {
        EXPECT_EQ(p.tint_r, 10) << what;
        EXPECT_EQ(p.tint_g, 20) << what;
        EXPECT_EQ(p.tint_b, 30) << what;
      }
      // Dye 0 means undyed, so both numbers have to be non-zero. For 0/9 the fields below must
      // keep their zero defaults.
      const bool two = dye.primary != 0 && dye.secondary != 0;
      EXPECT_EQ(p.dye, two) << what;
      EXPECT_EQ(p.gradient_dye, two) << what;
      EXPECT_EQ(p.dye2_r, two ? 40 : 0) << what;
      EXPECT_EQ(p.dye2_g, two ? 50 : 0) << what;
      EXPECT_EQ(p.dye2_b, two ? 60 : 0) << what;
      EXPECT_EQ(p.detail_mode, two ? 2 : 0) << what;
      EXPECT_EQ(p.detail_hue, two ? 400 : 0) << what;
    }
  }
  // The table is shared beyond this test's game object, so the entry goes back to its default for
  // the tests that follow.
  custom_dye_table()[9] = CustomDyeEntry{};
}

TEST_F(Preview, UnderwearTakesAPlainTintAndOtherLayersNone) {
  game.palette[12] = {1, 2, 3, 255};
  game.preview_object = figure(1, 5);
  game.preview_object.underwear_colour = 12;
  draw();
  ASSERT_EQ(keys(), (std::vector<std::string>{"s400", "s1602", "s1402"}));
  // Refers into log, so it has to be read before the next draw() clears the list.
  const sprite::SpriteDrawParams& under = log[2].draw.params;
  EXPECT_TRUE(under.tint);
  EXPECT_EQ(under.tint_r, 1);
  EXPECT_EQ(under.tint_g, 2);
  EXPECT_EQ(under.tint_b, 3);
  EXPECT_FALSE(under.dye);
  EXPECT_FALSE(log[0].draw.params.tint);
  EXPECT_FLOAT_EQ(log[0].draw.params.alpha, 1.0f);
  EXPECT_FALSE(log[1].draw.params.tint);

  // Changes the colour alone on the same figure, so the missing tint can come from nothing else.
  // Colour 0 means no tint.
  game.preview_object.underwear_colour = 0;
  draw();
  EXPECT_FALSE(log[2].draw.params.tint);
}

// The shadow needs both the flag and a detail level above 0. It is an extra draw of the body sheet
// with the same frame, placed before the body, so the body key appears twice and the log grows
// from three entries to four.
TEST_F(Preview, ShadowOnlyWithTheFlagAndDetail) {
  struct Case {
    std::uint8_t flag;
    int detail;
    bool shadow;
  };
  const Case cases[] = {{1, 2, true}, {1, 1, true}, {1, 0, false}, {0, 2, false}};
  for (const Case& c : cases) {
    ConfigManager::get().display.detailLevel = c.detail;
    game.preview_object = figure(1, 5);
    game.preview_object.animation_frame = 2;
    draw(c.flag);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0].draw.params.shadow, c.shadow) << "flag " << int{c.flag} << " detail " << c.detail;
    if (c.shadow) {
      EXPECT_EQ(keys(), (std::vector<std::string>{"s400", "s400", "s1602", "s1402"}));
      EXPECT_EQ(log[0].draw.frame, 2);
      EXPECT_FALSE(log[1].draw.params.shadow);
    } else {
      EXPECT_EQ(log.size(), 3u);
    }
  }
}

TEST_F(Preview, ReturnsTheBodyBoundsAndToleratesMissingSheets) {
  // A sheet that is actually drawn gets bounds of its own, so the returned rectangle can only have
  // come from the body layer.
  sheet('s', 400)->bounds = sprite::BoundsRect{90, 150, 130, 210};
  game.preview_object = figure(1, 5);
  const sprite::BoundsRect bounds = draw();
  EXPECT_EQ(bounds.left, 90);
  EXPECT_EQ(bounds.top, 150);
  EXPECT_EQ(bounds.right, 130);
  EXPECT_EQ(bounds.bottom, 210);

  // A look and an appearance with no sheets: the null sprite stands in.
  sprite::NullSprite::reset_missing_draw_count();
  game.preview_object = figure(2, 5);
  game.preview_object.look = 30000;
  // Wearing pair 1 matters here: without it the underwear of style 0 would be drawn from sheet
  // 1402, which exists, and the log would not be empty.
  game.preview_object.pairs[0] = {1, 30000};
  game.preview_object.hair_style = 255;
  const sprite::BoundsRect missing = draw();
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(missing.top, -1);
  EXPECT_GT(sprite::NullSprite::missing_draw_count(), 0);
}

TEST_F(Preview, ScaledFigureMovesEachFrameByItsPivot) {
  struct Case {
    float scale;
    std::int16_t pivot_x;
    std::int16_t pivot_y;
    int x;
    int y;
  };
  // The anchor moves by (scale - 1) * pivot, cut towards zero. At scale 2 a pivot of -20 gives 100
  // - 20 = 80, and at scale 0.5 it gives 100 + 10 = 110. A huge, infinite or NaN result cannot be
  // converted to int, so those rows expect the plain anchor.
  const Case cases[] = {
      {1.0f, -20, -40, 100, 200},
      {2.0f, -20, -40, 80, 160},
      {1.5f, -21, -41, 90, 180},   // -10.5 and -20.5 cut towards zero
      {0.5f, -20, -40, 110, 220},
      // Scales no placement can follow leave the anchor where it is.
      {1.0e30f, -20, -40, 100, 200},
      {std::numeric_limits<float>::infinity(), -20, -40, 100, 200},
      {std::numeric_limits<float>::quiet_NaN(), -20, -40, 100, 200},
  };
  for (const Case& c : cases) {
    sheet('s', 400)->pivot_x = c.pivot_x;
    sheet('s', 400)->pivot_y = c.pivot_y;
    game.preview_object = figure(1, 5);
    draw(0, c.scale);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0].draw.x, c.x) << "scale " << c.scale;
    EXPECT_EQ(log[0].draw.y, c.y) << "scale " << c.scale;
    // NaN never compares equal, even to itself, so the scale that was passed on is compared for
    // the other rows alone.
    if (!std::isnan(c.scale)) {
      EXPECT_FLOAT_EQ(log[0].draw.params.scale, c.scale);
    }
  }
}

TEST(DrawScaledSprite, KeepsTheCallersRecordAndFallsBackToTheNullSprite) {
  SpriteTable table;
  auto* sheet = new RecordingSprite();
  table.set(5, sheet);
  sprite::SpriteDrawParams params;
  params.alpha = 0.25f;
  // The scale goes into a copy of the record: the caller's still reads 1 afterwards, while the
  // sheet sees scale 3 together with the caller's alpha.
  draw_scaled_sprite(table, 5, 1, params, 10, 20, 3.0f);
  EXPECT_FLOAT_EQ(params.scale, 1.0f);
  ASSERT_EQ(sheet->draws().size(), 1u);
  EXPECT_FLOAT_EQ(sheet->draws()[0].params.scale, 3.0f);
  EXPECT_FLOAT_EQ(sheet->draws()[0].params.alpha, 0.25f);

  sprite::NullSprite::reset_missing_draw_count();
  // Three ways to have no sheet: a slot set to null, a key never set and a negative key. Each must
  // end in one counted draw on the null sprite and leave the real sheet untouched.
  table.set(6, nullptr);
  draw_scaled_sprite(table, 6, 0, params, 0, 0, 1.0f);
  draw_scaled_sprite(table, 7, 0, params, 0, 0, 2.0f);
  draw_scaled_sprite(table, -1, 0, params, 0, 0, 1.0f);
  EXPECT_EQ(sprite::NullSprite::missing_draw_count(), 3);
  EXPECT_EQ(sheet->draws().size(), 1u);
}

class PreviewInWorld : public Preview {
 protected:
  // Makes a game screen current and returns a borrowed pointer to it. The unique_ptr hands
  // ownership on, so the pointer is good until GameModeManager drops that screen, and null if the
  // factory was never called.
  Screen_OnGame* enter_world() {
    Screen_OnGame* screen = nullptr;
    qm::test::make_current(game, "Screen_OnGame", [&screen](CGame* g) {
      auto made = std::make_unique<Screen_OnGame>(g);
      screen = made.get();
      return made;
    });
    return screen;
  }
};

// Two effects of drawing the figure inside the world are checked together. The hits of id 77 get
// the figure's anchor and the current frame stamp in every row, whatever the slot. The overlay of
// cell (3, 4) is cleared just when the figure names a non-zero slot that holds no text.
TEST_F(PreviewInWorld, FloatingTextFollowsTheFigureOrItsCellOverlayGoes) {
  Screen_OnGame* screen = enter_world();
  ASSERT_NE(screen, nullptr);
  game.map_data = std::make_unique<CMapData>(&game);
  game.map_data->set_pivot(0, 0);
  CPlayer player;
  // The figure itself gets no id. The text, the hits and this player share 77, and game.player is
  // what links them.
  player.object_id = 77;
  game.player = &player;
  FloatingTextList& texts = screen->floating_texts();
  FloatingText hello;
  hello.owner = 77;
  hello.text = "hello";
  ASSERT_NE(texts.place_slot(12, hello), nullptr);
  // The figure's hits follow it.
  texts.show_damage(5, false, 0, 77, game.map_data.get(), 0, 0, 0, false, false, false);

  struct Case {
    const char* what;
    std::int32_t slot;
    bool released;
  };
  const Case cases[] = {
      {"no slot", 0, false},
      {"slot in use", 12, false},
      {"free slot", 13, true},
      {"slot past the list", 9000, true},
  };
  for (const Case& c : cases) {
    MapCell* cell = game.map_data->cell_at(3, 4);
    ASSERT_NE(cell, nullptr);
    // Set again for each case, because a released case leaves 0 behind.
    cell->text_slot = 21;
    game.preview_object = figure(1, 5);
    game.preview_object.floating_text_slot = c.slot;
    draw();
    EXPECT_EQ(cell->text_slot == 0, c.released) << c.what;
    const DamageStack* hits = texts.damage_stack(77);
    ASSERT_NE(hits, nullptr);
    EXPECT_EQ(hits->frame_stamp, texts.frame_counter());
    EXPECT_EQ(hits->anchor_x, 100);
    EXPECT_EQ(hits->anchor_y, 200);
  }
  // The player is a local and dies before the fixture's game, so the game must let go of its
  // address first.
  game.player = nullptr;
  // The manager is a shared instance. Resetting it here drops the screen while the game it was
  // built with still exists.
  GameModeManager::instance().reset();
}

// Slot 13 with no text would release the cell in the world. Here no game screen is current, so the
// cell keeps its 21.
TEST_F(Preview, OutsideTheWorldNoTextOrCellIsTouched) {
  game.map_data = std::make_unique<CMapData>(&game);
  MapCell* cell = game.map_data->cell_at(3, 4);
  ASSERT_NE(cell, nullptr);
  cell->text_slot = 21;
  game.preview_object = figure(1, 5);
  game.preview_object.floating_text_slot = 13;
  draw();
  EXPECT_EQ(cell->text_slot, 21);
}

}  // namespace

namespace {

TEST(ReleaseCellSprite, ClearsOnlyThatCellAndIgnoresTilesOutsideTheWindow) {
  CMapData map(nullptr);
  map.set_pivot(10, 20);
  // The x coordinate doubles as the marker, so each cell starts with its own non-zero value: 10,
  // 11 and 90. With the pivot at (10, 20), cell (90, 100) is the far corner of the window.
  for (auto [x, y] : {std::pair{10, 20}, std::pair{11, 20}, std::pair{90, 100}}) {
    map.cell_at(x, y)->text_slot = x;
  }
  map.release_cell_sprite(11, 20);
  // One step left, right and below the window, then a tile far away on both axes. None of these
  // calls may reach a cell, so the two other markers must survive.
  map.release_cell_sprite(9, 20);
  map.release_cell_sprite(91, 20);
  map.release_cell_sprite(10, 101);
  map.release_cell_sprite(-100000, 100000);
  EXPECT_EQ(map.cell_at(10, 20)->text_slot, 10);
  EXPECT_EQ(map.cell_at(11, 20)->text_slot, 0);
  EXPECT_EQ(map.cell_at(90, 100)->text_slot, 90);
}

}  // namespace
