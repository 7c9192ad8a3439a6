// Effects as drawn over the world: which slots are drawn in which order, and
// for each drawn type the sheet, frame, screen point and blending it asks for,
// recorded on sprite sheets that log into one shared list.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "client/effects/engine/effect.h"
#include "client/effects/engine/effect_draw_params.h"
#include "client/effects/engine/effect_manager.h"
#include "client/render/view_projection.h"
#include "tests/client/game_fixture.h"
#include "tests/support/rand_script.h"
#include "tests/support/recording_sprite.h"

namespace {

using qm::test::RecordingSprite;
using Log = std::vector<RecordingSprite::SharedLogEntry>;

// Every sheet index the draw table uses lies below this.
constexpr int kSheets = 260;

// Sheet whose frames all carry one pivot, as real centred sheets do.
class PivotSprite : public RecordingSprite {
 public:
  // Only the pivot is configured; the frame count stays at RecordingSprite's default and no shared
  // log is attached, so tests read such a sheet through its own draws() list.
  PivotSprite(int pivot_x, int pivot_y) : pivot_x_(pivot_x), pivot_y_(pivot_y) {}
  // Takes the rect from the base class and overwrites just the two pivot fields, so the frame's
  // other values stay those of a plain recording sheet.
  qm::shared::sprite::FrameRect frame_rect(int frame) const override {
    qm::shared::sprite::FrameRect rect = RecordingSprite::frame_rect(frame);
    rect.pivot_x = static_cast<std::int16_t>(pivot_x_);
    rect.pivot_y = static_cast<std::int16_t>(pivot_y_);
    return rect;
  }

 private:
  int pivot_x_;
  int pivot_y_;
};

// One expected sprite draw; sprite -1 means nothing is drawn.
struct Expect {
  // The defaults describe a plain opaque, unscaled, uncoloured draw, so a case spells out just the
  // fields that differ. An empty {} keeps sprite -1 and therefore stands for "no draw expected".
  int sprite = -1;
  int frame = 0;
  int x = 0;
  int y = 0;
  unsigned blend = 0;
  float alpha = 1.0f;
  float scale = 1.0f;
  bool tint = false;
  int tint_r = 0;
  int tint_g = 0;
  int tint_b = 0;
  bool dye = false;
  bool darken = false;
  bool smooth = false;
};

// Text for failure messages only; the comparison itself is done field by field in expect_draw.
std::string describe(const Expect& e) {
  return "sprite " + std::to_string(e.sprite) + " frame " + std::to_string(e.frame) + " at " +
         std::to_string(e.x) + "," + std::to_string(e.y);
}

// Uses EXPECT checks throughout, so one wrong field does not hide the others: a draw from the
// wrong sheet still reports its position, blending and flags.
void expect_draw(const RecordingSprite::SharedLogEntry& got, const Expect& want,
                 const std::string& label) {
  SCOPED_TRACE(label + ": want " + describe(want));
  const auto& p = got.draw.params;
  EXPECT_TRUE(got.draw.had_params);
  // The tag is the sheet index given to set_log in add_sheet, which is how a log entry tells which
  // sheet was asked to draw.
  EXPECT_EQ(got.tag, want.sprite);
  EXPECT_EQ(got.draw.frame, want.frame);
  EXPECT_EQ(got.draw.x, want.x);
  EXPECT_EQ(got.draw.y, want.y);
  EXPECT_EQ(p.blend_mode, want.blend);
  EXPECT_FLOAT_EQ(p.alpha, want.alpha);
  EXPECT_FLOAT_EQ(p.scale, want.scale);
  EXPECT_EQ(p.tint, want.tint);
  // The colour parts matter only while tinting is on. When no tint is wanted they are left
  // unchecked, so the draw code may leave any values in them.
  if (want.tint) {
    EXPECT_EQ(p.tint_r, want.tint_r);
    EXPECT_EQ(p.tint_g, want.tint_g);
    EXPECT_EQ(p.tint_b, want.tint_b);
  }
  EXPECT_EQ(p.dye, want.dye);
  EXPECT_EQ(p.darken, want.darken);
  EXPECT_EQ(p.smooth, want.smooth);
}

// The colour-offset preset of strength c.
Expect offset(int sprite, int frame, int x, int y, int c) {
  // Blend mode 2 with the same value in all three colour parts. c may be negative: the fading
  // cases run from 6 down past 0 to -20, and the rising ones start as low as -32.
  return {.sprite = sprite, .frame = frame, .x = x, .y = y, .blend = 2, .tint = true,
          .tint_r = c, .tint_g = c, .tint_b = c};
}

class EffectDraw : public ::testing::Test {
 protected:
  // View origin (100, 50): the standard effect's position P is (400, 250),
  // its destination tile D (540, 270), its source S (160, 90), its previous
  // position Q (390, 240).
  EffectDraw() : manager(&game) {
    // Tiles are 32 pixels wide and high, so destination tile (20, 10) lies at world (640, 320)
    // and, less this origin, on screen at (540, 270).
    game.camera.x = 100;
    game.camera.y = 50;
    // Fills the whole index range, so a case that draws nothing does so because of the effect's
    // type or state. Tests about a missing sheet erase it themselves.
    for (int i = 0; i < kSheets; ++i) add_sheet(i);
    // The manager draws nothing until it has been given the sprite table, so this has to happen
    // before the first draw() of a test.
    manager.set_extra(&game.effect_sprites);
  }

  // The default of 64 frames lies above the highest frame the tables ask for, which is 48 in the
  // silhouette cases.
  void add_sheet(int index, int frames = 64) {
    auto* sheet = new RecordingSprite(frames);
    // All sheets write to the same log. That is what makes the order of draws across different
    // sheets visible, which separate lists per sheet could not show.
    sheet->set_log(&log, index);
    game.effect_sprites.set(static_cast<std::uint64_t>(index), sheet);
  }

  // Places a fresh effect with the standard positions in a slot, destroying whatever the slot held
  // before. The returned reference stays usable until that slot is filled again or the manager is
  // cleared. type, frame, direction and frame_max are narrow fields, hence the casts here and in
  // the tests.
  CEffect& put(int slot, int type, int frame) {
    auto effect = std::make_unique<CEffect>();
    effect->type = static_cast<std::int16_t>(type);
    effect->frame = static_cast<std::int8_t>(frame);
    // Gives progress-driven types a known length: frame 13 is exactly half way, which the rune
    // circle test relies on.
    effect->frame_max = 26;
    effect->x = 500;
    effect->y = 300;
    effect->dst_x = 20;
    effect->dst_y = 10;
    effect->src_x = 260;
    effect->src_y = 140;
    effect->prev_x = 490;
    effect->prev_y = 290;
    manager.slots[static_cast<std::size_t>(slot)] = std::move(effect);
    return *manager.slots[static_cast<std::size_t>(slot)];
  }

  // Clears the log first, so the result holds the draws of this one pass. The returned reference
  // is to the shared log itself, so the next call replaces what an earlier caller was looking at.
  const Log& draw() {
    log.clear();
    manager.draw();
    return log;
  }

  // Runs one draw pass and compares it with the list, in order. Entries with sprite -1 are dropped
  // first, so {c.want} with an empty Expect turns into "the log must be empty", and a table can
  // mix visible and invisible cases.
  void expect_draws(const std::vector<Expect>& want, const std::string& label) {
    const Log& got = draw();
    std::vector<Expect> drawn;
    for (const Expect& e : want) {
      if (e.sprite >= 0) drawn.push_back(e);
    }
    // The sizes must match before the loop indexes both lists. ASSERT leaves only this helper, so
    // a table-driven test goes on with its next case after a mismatch.
    ASSERT_EQ(got.size(), drawn.size()) << label;
    for (std::size_t i = 0; i < drawn.size(); ++i) expect_draw(got[i], drawn[i], label);
  }

  qm::test::SettingsHome home;
  // Declared before game and manager, so it is destroyed after them: the sheets in the game's
  // table hold a pointer to this log.
  Log log;
  qm::test::TestGame game;
  // Built last because it takes the address of game, and for the same reason destroyed first.
  EffectManager manager;
};

TEST_F(EffectDraw, HigherSlotsAreDrawnOverLowerOnes) {
  // The higher slot is filled first, so passing depends on slot order and not on the order of
  // creation. Both effects share a type and a position; the frame number alone tells them apart.
  put(7, 1, 1);
  put(3, 1, 0);
  const Log& got = draw();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].draw.frame, 0);
  EXPECT_EQ(got[1].draw.frame, 1);
  EXPECT_EQ(got[0].draw.x, got[1].draw.x);
  EXPECT_EQ(got[0].draw.y, got[1].draw.y);
}

TEST_F(EffectDraw, DelayedAndSuppressedEffectsAreNotDrawn) {
  for (int type : {1, 5, 9, 2, 68, 82, 256}) {
    SCOPED_TRACE(type);
    manager.clear();
    CEffect& delayed = put(0, type, -1);
    // Type 2 shows nothing at direction 0. With a direction set, the empty log below can only come
    // from the frame of -1.
    delayed.direction = 3;
    EXPECT_TRUE(draw().empty());
    // Proves that the same record is drawable once its delay is over, so the two empty results
    // around this check come from the delay and from the suppression.
    delayed.frame = 0;
    EXPECT_FALSE(draw().empty());
    // The frame is still 0 here, so suppression has to win over an effect that has already
    // started.
    delayed.suppressed = 1;
    EXPECT_TRUE(draw().empty());
  }
}

TEST_F(EffectDraw, TypesOutsideTheSwitchDrawNothingAndLeaveTheLoopGoing) {
  // Drawable effects sit below and above the odd types. If one of those ended the loop instead of
  // being skipped, frame 1 from slot 6 would be missing.
  put(0, 1, 0);
  put(1, 3, 0);
  put(2, 255, 0);
  put(3, 300, 0);
  put(4, 0, 0);
  put(5, -7, 0);
  put(6, 1, 1);
  const Log& got = draw();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].draw.frame, 0);
  EXPECT_EQ(got[1].draw.frame, 1);
}

TEST_F(EffectDraw, NothingIsDrawnBeforeTheSpriteTableIsHandedOver) {
  // A second manager on the same game, without the set_extra call the fixture makes for its own.
  // The sheets exist and would log, so an empty log shows that the manager did not reach them.
  EffectManager without_sprites(&game);
  for (int type : {1, 9, 68, 80, 253}) {
    auto effect = std::make_unique<CEffect>();
    effect->type = static_cast<std::int16_t>(type);
    effect->frame = 0;
    // The type number doubles as the slot number, which simply keeps the five effects apart.
    without_sprites.slots[static_cast<std::size_t>(type)] = std::move(effect);
  }
  without_sprites.draw();
  EXPECT_TRUE(log.empty());
}

// Every type of the "draw nothing" list stays invisible; every other type
// of 1..257 that is not drawn procedurally shows something.
TEST_F(EffectDraw, EveryTypeIsEitherDrawnOrListedAsInvisible) {
  // Each pair is an inclusive range of types, so a single type is written twice, as in {3, 3}.
  // When a type gains or loses its picture, this list has to change with it.
  const std::vector<std::pair<int, int>> invisible = {
      {3, 3},     {19, 19},   {28, 29},   {34, 34},   {37, 39},   {52, 52},   {57, 59},
      {71, 71},   {74, 79},   {83, 99},   {103, 106}, {108, 109}, {114, 119}, {122, 122},
      {129, 129}, {138, 141}, {145, 150}, {154, 157}, {159, 160}, {163, 164}, {167, 168},
      {170, 170}, {172, 175}, {178, 179}, {184, 185}, {188, 189}, {191, 191}, {197, 197},
      {207, 211}, {215, 215}, {224, 241}, {255, 255}};
  // These are skipped altogether: the test claims neither that they are visible nor that they are
  // invisible.
  const std::vector<int> procedural = {137, 143, 151, 166, 195, 220, 222, 223, 254, 257};
  qm::test::RandScript rand({}, 1);
  for (int type = 1; type <= 257; ++type) {
    bool listed = false;
    for (const auto& [first, last] : invisible) listed = listed || (type >= first && type <= last);
    bool drawn_elsewhere = false;
    for (int p : procedural) drawn_elsewhere = drawn_elsewhere || p == type;
    if (drawn_elsewhere) continue;
    manager.clear();
    // Frame 1 and direction 3 are chosen so that conditional types show up: 62 and 216 are hidden
    // at frame 0, and 2 and 251 draw nothing without a direction.
    CEffect& e = put(0, type, 1);
    e.direction = 3;
    e.value2 = 1;
    const bool visible = !draw().empty();
    // Compares both ways: a listed type that draws fails just as an unlisted one that stays blank
    // does.
    EXPECT_EQ(visible, !listed) << "type " << type;
  }
}

// One case of a type drawn with one sprite per frame.
struct SingleCase {
  const char* name;
  int type;
  int frame;
  Expect want;
  // Random numbers the draw is to consume, in order. Empty for types whose frame follows from the
  // effect alone.
  std::vector<int> rand = {};
  int direction = 0;
};

TEST_F(EffectDraw, OneSpriteTypesPickSheetFrameplaceAndBlending) {
  // Type 8 runs backwards: frame 0 shows 4, frame 4 shows 0, and 5 is past the end. Offsets are in
  // pixels from the base point: type 35 is P plus (-30, -18), giving (370, 232); 176 is D plus
  // (50, 85), giving (590, 355); 249 is D plus (65, 80), giving (605, 350). The "on screen" types
  // use the effect's x and y without subtracting the view, hence (500, 300).
  const SingleCase cases[] = {
      {"1 at P", 1, 2, {.sprite = 8, .frame = 2, .x = 400, .y = 250, .blend = 1}},
      {"4 lifted", 4, 1, {.sprite = 1, .frame = 1, .x = 400, .y = 210}},
      {"8 starts at its last frame", 8, 0,
       {.sprite = 11, .frame = 4, .x = 400, .y = 250, .blend = 1}},
      {"8 ends at frame 0", 8, 4, {.sprite = 11, .frame = 0, .x = 400, .y = 250, .blend = 1}},
      {"8 past its end", 8, 5, {}},
      {"13 slow start", 13, 12, {.sprite = 11, .frame = 27, .x = 400, .y = 250, .blend = 1}},
      {"13 after", 13, 13, {.sprite = 11, .frame = 21, .x = 400, .y = 250, .blend = 1}},
      {"14", 14, 1, {.sprite = 11, .frame = 29, .x = 400, .y = 250, .blend = 1, .alpha = 0.5f}},
      {"15", 15, 0, {.sprite = 11, .frame = 33, .x = 400, .y = 250, .blend = 1, .alpha = 0.5f}},
      {"16 one frame", 16, 5, {.sprite = 0, .frame = 0, .x = 400, .y = 250, .blend = 1}},
      {"100 one frame", 100, 3, {.sprite = 0, .frame = 0, .x = 400, .y = 250, .blend = 1}},
      {"18", 18, 3, {.sprite = 18, .frame = 3, .x = 400, .y = 250, .blend = 1, .alpha = 0.7f}},
      {"20 one frame", 20, 5, {.sprite = 8, .frame = 1, .x = 400, .y = 250, .blend = 1}},
      {"27 one frame", 27, 5, {.sprite = 8, .frame = 1, .x = 400, .y = 250, .blend = 1}},
      {"32", 32, 2, {.sprite = 11, .frame = 22, .x = 400, .y = 250, .blend = 1}},
      {"35 shifted", 35, 2, {.sprite = 6, .frame = 2, .x = 370, .y = 232, .blend = 1}},
      {"51", 51, 1, {.sprite = 28, .frame = 12, .x = 400, .y = 250, .blend = 1, .alpha = 0.25f}},
      {"55 enlarged", 55, 3,
       {.sprite = 28, .frame = 3, .x = 400, .y = 250, .blend = 1, .scale = 1.05f}},
      {"62 hidden at 0", 62, 0, {}},
      {"62", 62, 2, {.sprite = 31, .frame = 21, .x = 400, .y = 250, .alpha = 0.7f}},
      {"65 slow", 65, 7, {.sprite = 31, .frame = 22, .x = 400, .y = 250, .alpha = 0.7f}},
      {"73 below", 73, 2, {.sprite = 75, .frame = 2, .x = 400, .y = 285}},
      {"82 bottom centre", 82, 3, {.sprite = 101, .frame = 3, .x = 400, .y = 600, .blend = 1}},
      {"101 at D", 101, 2, {.sprite = 50, .frame = 2, .x = 540, .y = 270, .blend = 1}},
      {"121 at D", 121, 2, {.sprite = 50, .frame = 2, .x = 540, .y = 270, .blend = 1}},
      {"158 at D", 158, 4, {.sprite = 52, .frame = 4, .x = 540, .y = 270, .blend = 1}},
      {"128 at D", 128, 4, {.sprite = 56, .frame = 4, .x = 540, .y = 270, .blend = 1}},
      {"176 below right", 176, 1, {.sprite = 90, .frame = 1, .x = 590, .y = 355, .blend = 1}},
      {"194", 194, 1, {.sprite = 99, .frame = 1, .x = 540, .y = 270, .blend = 1, .alpha = 0.5f}},
      {"213", 213, 3, {.sprite = 134, .frame = 3, .x = 400, .y = 250, .blend = 1}},
      {"216 hidden at 0", 216, 0, {}},
      {"216 subtracts", 216, 1, {.sprite = 31, .frame = 20, .x = 400, .y = 250, .blend = 6}},
      {"217 smaller", 217, 2,
       {.sprite = 3, .frame = 2, .x = 400, .y = 250, .blend = 6, .scale = 0.85f}},
      {"219 smaller", 219, 2,
       {.sprite = 15, .frame = 2, .x = 400, .y = 250, .blend = 1, .scale = 0.85f}},
      {"246", 246, 2, {.sprite = 108, .frame = 2, .x = 590, .y = 327, .blend = 1}},
      {"249", 249, 2, {.sprite = 111, .frame = 2, .x = 605, .y = 350, .blend = 1}},
      {"244", 244, 2, {.sprite = 96, .frame = 2, .x = 400, .y = 250, .blend = 1, .alpha = 0.5f}},
      // The random-frame types ignore their own frame.
      {"9 random", 9, 3, {.sprite = 11, .frame = 2, .x = 400, .y = 250, .blend = 1}, {7}},
      {"11 random half", 11, 3, {.sprite = 11, .frame = 8, .x = 400, .y = 250, .blend = 4}, {13}},
      {"12 random", 12, 3,
       {.sprite = 11, .frame = 12, .x = 400, .y = 250, .blend = 1, .alpha = 0.5f}, {8}},
      {"110 random", 110, 0, {.sprite = 0, .frame = 3, .x = 400, .y = 250, .blend = 1}, {5}},
      {"120 by direction", 120, 0, {.sprite = 5, .frame = 10, .x = 400, .y = 250, .blend = 1}, {6},
       3},
      {"251 without direction", 251, 0, {}, {6}, 0},
      {"200 on screen", 200, 0, {.sprite = 133, .frame = 1, .x = 500, .y = 300, .blend = 1}, {16}},
      {"203 on screen", 203, 0, {.sprite = 136, .frame = 2, .x = 500, .y = 300, .blend = 1}, {20}},
      {"205 on screen", 205, 0, {.sprite = 138, .frame = 1, .x = 500, .y = 300, .blend = 1}, {13}},
      {"206 on screen", 206, 0, {.sprite = 139, .frame = 1, .x = 500, .y = 300, .blend = 1}, {21}},
      {"252 random", 252, 0, {.sprite = 104, .frame = 2, .x = 400, .y = 250, .blend = 1}, {5}},
  };
  for (const SingleCase& c : cases) {
    manager.clear();
    CEffect& e = put(0, c.type, c.frame);
    e.direction = static_cast<std::int8_t>(c.direction);
    // Must exist before the draw, since the random frame is picked while drawing and not when the
    // effect is created.
    qm::test::RandScript rand(c.rand);
    expect_draws({c.want}, c.name);
    // Catches a type that stops taking its random number even if the picture happens to match. In
    // the "251 without direction" case the number is taken although nothing is drawn.
    EXPECT_TRUE(rand.used_up()) << c.name;
  }
}

TEST_F(EffectDraw, ScreenPointTypesIgnoreTheViewWhileWorldTypesFollowIt) {
  put(0, 82, 3);
  put(1, 101, 2);
  // With the origin at 0, D is the plain world point of tile (20, 10), (640, 320).
  game.camera.x = 0;
  game.camera.y = 0;
  expect_draws({{.sprite = 101, .frame = 3, .x = 400, .y = 600, .blend = 1},
                {.sprite = 50, .frame = 2, .x = 640, .y = 320, .blend = 1}},
               "view at 0");
  // Type 101 moves against the view: 640 + 300 = 940 and 320 - 1000 = -680. Negative screen points
  // are passed on, not dropped. Type 82 keeps (400, 600).
  game.camera.x = -300;
  game.camera.y = 1000;
  expect_draws({{.sprite = 101, .frame = 3, .x = 400, .y = 600, .blend = 1},
                {.sprite = 50, .frame = 2, .x = 940, .y = -680, .blend = 1}},
               "view moved");
}

TEST_F(EffectDraw, SheetSeventyFiveIsRequiredByType73) {
  put(0, 73, 2);
  // Takes the sheet away after the effect exists; the draw then has to skip it quietly.
  game.effect_sprites.erase(75);
  EXPECT_TRUE(draw().empty());
}

struct FadeCase {
  int type;
  int frame;
  Expect want;
};

TEST_F(EffectDraw, FadingTypesTurnFromAdditiveToAShrinkingOffset) {
  // The first phase of a fade: blend mode 1 at full alpha with no tint, in contrast to offset(),
  // which describes the second phase.
  const auto add = [](int sprite, int frame, int x, int y) {
    return Expect{.sprite = sprite, .frame = frame, .x = x, .y = y, .blend = 1};
  };
  // The offset falls by a fixed amount per frame. Type 5 loses 5 each time: 5 at frame 7, 0 at 8,
  // -10 at 10. Type 72 loses 1: 0 at frame 8, -4 at 12. The cases on both sides of a switch, such
  // as frames 6 and 7 of type 5, pin the frame where additive ends. Type 183 draws 40 pixels below
  // D, at y 310.
  const FadeCase cases[] = {
      {5, 6, add(3, 6, 400, 250)},
      {5, 7, offset(3, 7, 400, 250, 5)},
      {5, 8, offset(3, 8, 400, 250, 0)},
      {5, 10, offset(3, 10, 400, 250, -10)},
      {6, 5, add(6, 5, 400, 250)},
      {6, 6, offset(6, 6, 400, 250, 6)},
      {10, 8, offset(6, 8, 400, 250, -6)},
      {221, 7, offset(6, 7, 400, 250, 0)},
      {7, 3, add(6, 3, 400, 250)},
      {7, 5, offset(6, 5, 400, 250, -3)},
      // 50 and 72 start at offset 0 and hold their last frame while fading.
      {50, 6, offset(22, 6, 400, 250, 0)},
      {50, 7, offset(22, 6, 400, 250, -5)},
      {50, 10, offset(22, 6, 400, 250, -20)},
      {72, 8, offset(51, 8, 400, 250, 0)},
      {72, 9, offset(51, 8, 400, 250, -1)},
      {72, 12, offset(51, 8, 400, 250, -4)},
      {102, 4, add(4, 4, 540, 270)},
      {102, 5, offset(4, 5, 540, 270, 0)},
      {127, 6, offset(4, 6, 540, 270, -5)},
      {171, 7, offset(4, 7, 540, 270, -10)},
      {113, 5, add(62, 5, 540, 270)},
      {113, 6, offset(62, 6, 540, 270, -5)},
      {144, 8, add(63, 8, 540, 270)},
      {144, 9, offset(63, 9, 540, 270, -20)},
      {180, 9, offset(60, 9, 540, 270, -12)},
      {183, 2, add(94, 2, 540, 310)},
      {183, 10, offset(94, 10, 540, 310, -15)},
      {190, 9, offset(61, 9, 540, 270, -12)},
  };
  for (const FadeCase& c : cases) {
    manager.clear();
    put(0, c.type, c.frame);
    expect_draws({c.want}, "type " + std::to_string(c.type) + " f " + std::to_string(c.frame));
  }
}

TEST_F(EffectDraw, ArrowsFaceTheirDirectionAndTakeTheirKindsColour) {
  // The sheet holds two frames per direction, starting at direction 1: (direction - 1) * 2 gives 0
  // for 1, 4 for 3 and 14 for 8. Direction 0 has no picture. value2 selects the colour; 0 and 5
  // have none, so those arrows carry neither tint nor dye.
  const struct {
    int direction;
    int value2;
    Expect want;
  } cases[] = {
      {0, 0, {}},
      {3, 0, {.sprite = 7, .frame = 4, .x = 400, .y = 250}},
      {8, 5, {.sprite = 7, .frame = 14, .x = 400, .y = 250}},
      {3, 120,
       {.sprite = 7, .frame = 4, .x = 400, .y = 250, .tint = true, .tint_r = 220, .tint_g = 60,
        .tint_b = 60, .dye = true}},
      {1, 78,
       {.sprite = 7, .frame = 0, .x = 400, .y = 250, .tint = true, .tint_r = 80, .tint_g = 200,
        .tint_b = 80, .dye = true}},
      {2, 118,
       {.sprite = 7, .frame = 2, .x = 400, .y = 250, .tint = true, .tint_r = 180, .tint_g = 180,
        .tint_b = 200, .dye = true}},
      {2, 119,
       {.sprite = 7, .frame = 2, .x = 400, .y = 250, .tint = true, .tint_r = 220, .tint_g = 180,
        .tint_b = 40, .dye = true}},
  };
  for (const auto& c : cases) {
    manager.clear();
    CEffect& e = put(0, 2, 0);
    e.direction = static_cast<std::int8_t>(c.direction);
    e.value2 = c.value2;
    expect_draws({c.want}, "direction " + std::to_string(c.direction) + " kind " +
                               std::to_string(c.value2));
  }
}

TEST_F(EffectDraw, RisingEmberClimbsOnePixelPer150Ms) {
  // The lift is (min(elapsed, 150) + 150 * frame) / 150 in whole pixels. With the time at 1000, a
  // step at 851 gives 149 / 150 = 0 and one at 850 gives 150 / 150 = 1. At frame 3 a step at 700
  // is cut from 300 to 150 ms, so the lift is 600 / 150 = 4.
  const struct {
    int frame;
    std::uint32_t last_step;
    int lift;  // -1: nothing drawn
  } cases[] = {
      {2, 925, 2},   // 75 ms since the last step: (75 + 300) / 150
      {0, 1000, 0},  {0, 851, 0}, {0, 850, 1}, {0, 0, 1},  // clamped to 150 ms
      {3, 1000, 3},  {3, 700, 4},
      {1, 1100, 1},  // the step lies ahead of the frame time: no extra lift
      {4, 1000, -1},
  };
  // Fixes the frame time that the last_step values are measured against.
  game.now_ms = 1000;
  for (const auto& c : cases) {
    manager.clear();
    CEffect& e = put(0, 256, c.frame);
    e.last_frame_time = c.last_step;
    // Stays at sprite -1 for a lift of -1, so that case expects an empty log.
    Expect want;
    if (c.lift >= 0) {
      want = {.sprite = 11, .frame = c.frame + 28, .x = 400, .y = 250 - c.lift, .alpha = 0.75f,
              .tint = true, .tint_r = 255, .tint_g = 255, .tint_b = 255, .dye = true,
              .smooth = true};
    }
    expect_draws({want}, "frame " + std::to_string(c.frame) + " step " +
                             std::to_string(c.last_step));
  }
}

TEST_F(EffectDraw, OrbitingMoteWaitsForItsCounterThenCyclesSixFrames) {
  CEffect& e = put(0, 253, 0);
  // aux2 is the threshold and aux1 the running counter. At 89 against 90 the mote is still hidden;
  // the first case below, 90, shows that reaching the threshold is enough.
  e.aux2 = 90;
  e.aux1 = 89;
  EXPECT_TRUE(draw().empty());
  // The frame is aux1 / 6 % 6, plus 6 when value2 is not zero. 95 / 6 = 15 gives 3, 96 / 6 = 16
  // gives 4, and 108 / 6 = 18 wraps to 0. 143 with value2 = 3 gives 23 % 6 + 6 = 11. A negative
  // value2 counts as set, as 108 with -1 gives 6.
  const struct {
    int aux1;
    int value2;
    int frame;
  } cases[] = {{90, 0, 3}, {95, 0, 3}, {96, 0, 4}, {107, 0, 5}, {108, 0, 0}, {125, 0, 2},
               {90, 2, 9}, {108, -1, 6}, {143, 3, 11}};
  for (const auto& c : cases) {
    e.aux1 = c.aux1;
    e.value2 = c.value2;
    expect_draws({{.sprite = 168, .frame = c.frame, .x = 400, .y = 250}},
                 "aux1 " + std::to_string(c.aux1) + " value2 " + std::to_string(c.value2));
  }
  // The counter is still well past the threshold here, so the missing sheet is the reason for the
  // empty log.
  game.effect_sprites.erase(168);
  EXPECT_TRUE(draw().empty());
}

TEST_F(EffectDraw, BlastLayersItsSheetsThenLetsTheLastImageFade) {
  put(0, 68, 5);
  // The list order is the order of painting, so later entries lie on top. Sheet 44 appears twice,
  // first blended normally at P plus (-2, -3), then additively two pixels further left.
  expect_draws({{.sprite = 40, .frame = 5, .x = 400, .y = 250},
                {.sprite = 41, .frame = 5, .x = 400, .y = 250, .blend = 1, .alpha = 0.5f},
                {.sprite = 44, .frame = 5, .x = 398, .y = 247, .alpha = 0.7f},
                {.sprite = 44, .frame = 5, .x = 396, .y = 247, .blend = 1}},
               "f 5");
  // From frame 12 one image remains, sheet 40 held at frame 11. It stays opaque up to 14, fades
  // through 0.7, 0.5 and 0.25 at 15 to 17, and is gone from 18 on, however large the frame grows.
  const struct {
    int frame;
    Expect want;
  } tail[] = {
      {12, {.sprite = 40, .frame = 11, .x = 400, .y = 250}},
      {14, {.sprite = 40, .frame = 11, .x = 400, .y = 250}},
      {15, {.sprite = 40, .frame = 11, .x = 400, .y = 250, .blend = 1, .alpha = 0.7f}},
      {16, {.sprite = 40, .frame = 11, .x = 400, .y = 250, .blend = 1, .alpha = 0.5f}},
      {17, {.sprite = 40, .frame = 11, .x = 400, .y = 250, .blend = 1, .alpha = 0.25f}},
      {18, {}},
      {40, {}},
  };
  for (const auto& c : tail) {
    // Changes the frame of the existing effect in slot 0, so the steps are seen on one and the
    // same record.
    manager.slots[0]->frame = static_cast<std::int8_t>(c.frame);
    expect_draws({c.want}, "f " + std::to_string(c.frame));
  }
}

TEST_F(EffectDraw, AuraUsesItsRichSheetsOnlyWhenAskedAndPresent) {
  const Expect plain_normal{.sprite = 91, .frame = 4, .x = 400, .y = 250};
  const Expect plain_glow{.sprite = 92, .frame = 4, .x = 400, .y = 250, .blend = 1, .alpha = 0.5f};
  // Sheet 210 keeps frame 0 and sits 8 pixels above P, while the other three follow the effect's
  // frame at P. Sheet 208 is drawn twice, opaque and then as a faint additive copy.
  const std::vector<Expect> rich = {
      {.sprite = 210, .frame = 0, .x = 400, .y = 242, .blend = 1, .alpha = 0.3f},
      {.sprite = 208, .frame = 4, .x = 400, .y = 250},
      {.sprite = 208, .frame = 4, .x = 400, .y = 250, .blend = 1, .alpha = 0.21f},
      {.sprite = 209, .frame = 4, .x = 400, .y = 250, .blend = 1, .alpha = 0.65f},
  };
  const Expect sparks{.sprite = 66, .frame = 4, .x = 400, .y = 240, .blend = 1, .alpha = 0.6f};

  CEffect& e = put(0, 80, 4);
  e.value2 = 1;
  std::vector<Expect> with_sparks = rich;
  with_sparks.push_back(sparks);
  expect_draws(with_sparks, "80 rich");

  // Only the type changes. value2 is still 1, so the rich sheets stay and the spark layer alone
  // drops out.
  e.type = 196;
  expect_draws(rich, "196 rich: no sparks");

  e.type = 80;
  e.frame = 19;
  std::vector<Expect> late = rich;
  // Moves the expectation to frame 19 for the animated layers; sheet 210 does not animate and
  // keeps 0.
  for (Expect& x : late) x.frame = x.sprite == 210 ? 0 : 19;
  expect_draws(late, "80 rich at 19: sparks over");

  e.frame = 4;
  e.value2 = 0;
  expect_draws({plain_normal, plain_glow}, "80 plain");

  e.value2 = 1;
  // Sheets 209 and 210 are still present, but without 208 the whole rich set is given up for the
  // plain pair. A half-rich mix would fail here.
  game.effect_sprites.erase(208);
  expect_draws({plain_normal, plain_glow}, "80 without sheet 208");
}

TEST_F(EffectDraw, RuneCircleRingFollowsItsProgress) {
  // Half way through its 26 frames, so both the circle and the ring are expected.
  CEffect& e = put(0, 107, 13);
  const Expect circle{.sprite = 152, .frame = 13, .x = 436, .y = 206, .blend = 1};
  expect_draws({circle, {.sprite = 158, .frame = 6, .x = 548, .y = 286, .blend = 1}}, "half way");
  e.frame = 26;
  // Copies the circle, since position and blending stay the same while its frame follows the
  // effect up to the last one.
  Expect last = circle;
  last.frame = 26;
  expect_draws({last}, "at its last frame the ring is gone");
  // With frame_max 0 there is no length to measure progress against. The circle must still appear,
  // at frame 26, and the ring must not.
  e.frame_max = 0;
  expect_draws({last}, "a record without a last frame draws only the circle");
}

struct LayerCase {
  const char* name;
  int type;
  int frame;
  std::vector<Expect> want;
  std::vector<int> rand = {};
  int value2 = 0;
};

TEST_F(EffectDraw, LayeredTypesDrawTheirSheetsInOrder) {
  // Shared by 41, 43 and 46: frame 48 of sheet 21, darkened, at the source point S. It is the same
  // at each frame tested, while the second layer animates at P.
  const Expect silhouette{.sprite = 21, .frame = 48, .x = 160, .y = 90, .darken = true};
  // While rising, the offset is 8 per frame short of frame 6: type 41 at frame 3 has -24, type 47
  // at 2 has -32, type 43 at 6 has 0. The frame of 47 and 49 is f % 8 + 1, so 7 shows 8 and 9
  // wraps to 2. Type 181 plays at a third of the speed of 60: frame 8 counts as step 2. For 67,
  // random values 3, 4 and 5 lead to alpha 0.25, 1 and 0.7.
  const LayerCase cases[] = {
      {"17 trail",
       17,
       0,
       {{.sprite = 11, .frame = 44, .x = 400, .y = 250, .blend = 1},
        {.sprite = 11, .frame = 44, .x = 390, .y = 240, .blend = 1, .alpha = 0.5f}},
       {4, 5}},
      {"41 rising", 41, 3, {silhouette, offset(21, 3, 400, 250, -24)}},
      {"43 rising", 43, 6, {silhouette, offset(21, 22, 400, 250, 0)}},
      {"43 standing", 43, 10, {silhouette, {.sprite = 21, .frame = 21, .x = 400, .y = 250}}},
      {"46 late", 46, 14, {silhouette, {.sprite = 21, .frame = 41, .x = 400, .y = 250}}},
      {"47 rising",
       47,
       2,
       {{.sprite = 46, .frame = 0, .x = 160, .y = 90, .alpha = 0.7f},
        offset(46, 3, 400, 250, -32)}},
      {"49 standing",
       49,
       7,
       {{.sprite = 48, .frame = 0, .x = 160, .y = 90, .alpha = 0.7f},
        {.sprite = 48, .frame = 8, .x = 400, .y = 250}}},
      {"49 wrapped",
       49,
       9,
       {{.sprite = 48, .frame = 0, .x = 160, .y = 90, .alpha = 0.7f},
        {.sprite = 48, .frame = 2, .x = 400, .y = 250}}},
      {"60 early",
       60,
       3,
       {{.sprite = 31, .frame = 18, .x = 400, .y = 250},
        {.sprite = 31, .frame = 3, .x = 400, .y = 250, .blend = 1, .alpha = 0.5f}}},
      {"181 slowed",
       181,
       8,
       {{.sprite = 31, .frame = 17, .x = 400, .y = 250},
        {.sprite = 31, .frame = 2, .x = 400, .y = 250, .blend = 1, .alpha = 0.5f}}},
      {"66",
       66,
       4,
       {{.sprite = 39, .frame = 4, .x = 400, .y = 250, .alpha = 0.7f},
        {.sprite = 39, .frame = 4, .x = 400, .y = 250, .blend = 1}}},
      {"67 dim",
       67,
       7,
       {{.sprite = 0, .frame = 1, .x = 400, .y = 270, .blend = 1, .alpha = 0.25f},
        {.sprite = 35, .frame = 2, .x = 400, .y = 250, .blend = 1, .alpha = 0.7f}},
       {3}},
      {"67 bright",
       67,
       7,
       {{.sprite = 0, .frame = 1, .x = 400, .y = 270, .blend = 1},
        {.sprite = 35, .frame = 2, .x = 400, .y = 250, .blend = 1, .alpha = 0.7f}},
       {4}},
      {"67 warm",
       67,
       7,
       {{.sprite = 0, .frame = 1, .x = 400, .y = 270, .blend = 1, .alpha = 0.7f},
        {.sprite = 35, .frame = 2, .x = 400, .y = 250, .blend = 1, .alpha = 0.7f}},
       {5}},
      {"81 plain", 81, 3, {{.sprite = 100, .frame = 3, .x = 470, .y = 320, .blend = 1}}},
      {"81 warm",
       81,
       3,
       {{.sprite = 100, .frame = 3, .x = 470, .y = 320, .blend = 1, .tint = true, .tint_r = 255,
         .tint_g = 165, .tint_b = 55}},
       {},
       1},
      {"199",
       199,
       5,
       {{.sprite = 91, .frame = 5, .x = 400, .y = 250},
        {.sprite = 92, .frame = 5, .x = 400, .y = 250, .blend = 1, .alpha = 0.5f}}},
      {"245",
       245,
       5,
       {{.sprite = 158, .frame = 5, .x = 400, .y = 250, .alpha = 0.7f},
        {.sprite = 154, .frame = 5, .x = 400, .y = 250, .alpha = 0.7f}}},
  };
  for (const LayerCase& c : cases) {
    manager.clear();
    CEffect& e = put(0, c.type, c.frame);
    e.value2 = c.value2;
    qm::test::RandScript rand(c.rand);
    // The number of layers is checked along with their order, so an extra or a missing layer fails
    // even if the others match.
    expect_draws(c.want, c.name);
    EXPECT_TRUE(rand.used_up()) << c.name;
  }
}

TEST_F(EffectDraw, RandomTypesDrawAFreshFrameEveryTime) {
  put(0, 9, 0);
  // Two numbers for two draws of an untouched effect. A frame remembered from the first draw would
  // show 1 again instead of 3.
  qm::test::RandScript rand({1, 3});
  ASSERT_EQ(draw().size(), 1u);
  EXPECT_EQ(log[0].draw.frame, 1);
  ASSERT_EQ(draw().size(), 1u);
  EXPECT_EQ(log[0].draw.frame, 3);
}

TEST_F(EffectDraw, ProjectionStateIsTheSameAfterTheLoop) {
  // This state is reached through a free function and not through the manager, so a change left
  // behind by the loop would carry over to whatever is drawn next.
  const auto before = qm::shared::render::save_sprite_draw_state();
  // An empty manager first, so that the loop's own setup and restore is checked apart from any
  // effect.
  manager.draw();
  EXPECT_TRUE(qm::shared::render::save_sprite_draw_state() == before);
  put(0, 1, 0);
  // Slots 0 to 3 mix a plain world type, a layered one, a screen-point one and an unknown one, so
  // the state has to be restored after each of these paths.
  put(1, 68, 3);
  put(2, 82, 1);
  put(3, 300, 0);
  EXPECT_FALSE(draw().empty());
  EXPECT_TRUE(qm::shared::render::save_sprite_draw_state() == before);
}

TEST_F(EffectDraw, ScaledDrawShrinksAboutTheFramesCentre) {
  // Replaces the fixture's sheet 3 in the table. The raw pointer stays good for the checks as long
  // as the table keeps this sheet.
  auto* sheet = new PivotSprite(-20, -41);
  game.effect_sprites.set(3, sheet);
  qm::effects::draw_effect_sprite_scaled(manager, 3, 100, 200, 2,
                                         qm::effects::params_subtract(0.5f));
  ASSERT_EQ(sheet->draws().size(), 1u);
  const RecordingSprite::Draw& d = sheet->draws()[0];
  // 15 % of the pivot, truncated toward zero.
  EXPECT_EQ(d.x, 103);
  // 200 plus 15 % of 41, which is 6.15 and is cut to 6.
  EXPECT_EQ(d.y, 206);
  EXPECT_EQ(d.frame, 2);
  // The scale is set by the function itself; the parameters passed in supply just the blend mode
  // and the alpha.
  EXPECT_FLOAT_EQ(d.params.scale, 0.85f);
  EXPECT_EQ(d.params.blend_mode, 6u);
  EXPECT_FLOAT_EQ(d.params.alpha, 0.5f);

  auto* right = new PivotSprite(40, 7);
  game.effect_sprites.set(4, right);
  qm::effects::draw_effect_sprite_scaled(manager, 4, 0, 0, 0, qm::effects::params_additive(1.0f));
  ASSERT_EQ(right->draws().size(), 1u);
  // A positive pivot shifts the other way: 15 % of 40 is 6, giving -6, and 15 % of 7 is 1.05, cut
  // to 1, giving -1.
  EXPECT_EQ(right->draws()[0].x, -6);
  EXPECT_EQ(right->draws()[0].y, -1);

  // Near the i32 limits the shift is clamped rather than overflowing.
  const int max = std::numeric_limits<std::int32_t>::max();
  const int min = std::numeric_limits<std::int32_t>::min();
  // The pivots pick the direction of the shift: sheet 3 would push x and y above the maximum,
  // sheet 4 below the minimum.
  qm::effects::draw_effect_sprite_scaled(manager, 3, max, max, 0, {});
  qm::effects::draw_effect_sprite_scaled(manager, 4, min, min, 0, {});
  EXPECT_EQ(sheet->draws().back().x, max);
  EXPECT_EQ(right->draws().back().x, min);
  EXPECT_EQ(right->draws().back().y, min);

  // Through the draw loop: type 218 at P.
  auto* strike = new PivotSprite(-20, -41);
  game.effect_sprites.set(14, strike);
  put(0, 218, 1);
  manager.draw();
  ASSERT_EQ(strike->draws().size(), 1u);
  // P is (400, 250), and the same pivot as on sheet 3 adds 3 and 6.
  EXPECT_EQ(strike->draws()[0].x, 403);
  EXPECT_EQ(strike->draws()[0].y, 256);
}

TEST_F(EffectDraw, PositionsNearTheIntegerLimitsAreClamped) {
  const int max = std::numeric_limits<std::int32_t>::max();
  const int min = std::numeric_limits<std::int32_t>::min();
  // The view is placed so that subtracting it leaves the 32-bit range: x becomes max + 1000 and y
  // becomes min - 1000. Both have to stop at the limit and not wrap round to the other end.
  game.camera.x = -1000;
  game.camera.y = 1000;
  CEffect& p = put(0, 1, 0);
  p.x = max;
  p.y = min;
  CEffect& d = put(1, 101, 0);
  // Here the step from tile to pixel, times 32, already exceeds the range before the view is
  // subtracted.
  d.dst_x = max;
  d.dst_y = min;
  // Type 35 adds (-30, -18) as well. The exact x is max + 970, still above the limit, so clamping
  // the final sum gives max; clamping first and shifting afterwards would give max - 30.
  CEffect& shifted = put(2, 35, 0);
  shifted.x = max;
  shifted.y = min;
  // Type 203 does not use the view, so the two limits come through unchanged.
  CEffect& on_screen = put(3, 203, 0);
  on_screen.x = min;
  on_screen.y = max;
  const Log& got = draw();
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[0].draw.x, max);
  EXPECT_EQ(got[0].draw.y, min);
  EXPECT_EQ(got[1].draw.x, max);
  EXPECT_EQ(got[1].draw.y, min);
  EXPECT_EQ(got[2].draw.x, max);
  EXPECT_EQ(got[2].draw.y, min);
  EXPECT_EQ(got[3].draw.x, min);
  EXPECT_EQ(got[3].draw.y, max);
}

// Server-given values in every field: every draw must stay well defined and
// ask only for frames that are not negative.
TEST_F(EffectDraw, AnyFieldValuesDrawSafely) {
  const int max = std::numeric_limits<std::int32_t>::max();
  const int min = std::numeric_limits<std::int32_t>::min();
  // The two ends of the range, the values around zero, and 120, which is one of the arrow kinds
  // with a colour of its own.
  const int values[] = {min, -1, 0, 1, 120, max};
  // A fixed seed repeats the same random numbers in each run, so a failing type can be reproduced.
  qm::test::SeededRand rand(7);
  int slot = 0;
  // Runs past both ends of the known types, so numbers without a picture are covered too.
  for (int type = -2; type <= 260; ++type) {
    for (int frame : {0, 3, 12, 127}) {
      for (int v : values) {
        CEffect& e = put(slot, type, frame);
        e.x = v;
        // The complement exists for each int, whereas -v would overflow at the minimum. It also
        // gives y the opposite sign to x, so the two limits meet in one effect.
        e.y = ~v;
        e.dst_x = v;
        e.dst_y = v;
        e.src_x = v;
        e.prev_y = v;
        e.aux1 = v;
        e.aux2 = ~v;
        e.value2 = v;
        // Keeps the low byte: the minimum becomes 0, the maximum -1, and 120 stays 120. That gives
        // directions outside the normal range and a negative frame_max.
        e.direction = static_cast<std::int8_t>(v);
        e.frame_max = static_cast<std::int8_t>(v);
        e.last_frame_time = static_cast<std::uint32_t>(v);
        // One type takes 24 slots, 4 frames times 6 values, and they are drawn in a single pass
        // below. The modulo keeps the index inside the slot array.
        slot = (slot + 1) % EffectManager::kSlots;
      }
    }
    draw();
    for (const auto& entry : log) EXPECT_GE(entry.draw.frame, 0) << "type " << type;
    // Empties the slots so that the next pass, and the type named in a failure message, concern
    // one type alone.
    manager.clear();
    slot = 0;
  }
}

}  // namespace
