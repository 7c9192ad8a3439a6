/*
 * Drives companion drawing, the frame phase and the pet look, and checks each against tables of
 * worked numbers. A test writes its state into game_.current_object, the current cell and the
 * sprite table, then calls into the screen or the game. Drawing is judged by what the recording
 * sheets noted, the other two by the value they hand back. The sub-frame phase is a global that
 * outlives a draw, so the companion fixture sets it back to zero after each test. The pet tests
 * extend that fixture with a player and a map, since a pet is looked up in the player's table and
 * its attack is read from the map cell.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "client/assets/hd_rects.h"
#include "client/windows/social/pet_kinds.h"
#include "client/world/map/map_data.h"
#include "client/world/player/player_record.h"
#include "client/world/render/character_draw.h"
#include "tests/client/game_fixture.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/recording_sprite.h"

namespace {

namespace sprite = qm::shared::sprite;
using qm::test::RecordingSprite;

// A sheet with an HD layout that also notes the sub-frame phase of each draw.
class PhaseSprite : public RecordingSprite {
 public:
  // The HD count is kept apart from the base's frame count, so 6 and 12 describe a sheet with two
  // HD frames for each ordinary one.
  PhaseSprite(int frames, int hd_frames) : RecordingSprite(frames, 16, 16), hd_(hd_frames) {}
  int hd_rect_count() const override { return hd_; }
  void draw(int x, int y, int frame, const sprite::SpriteDrawParams* params) override {
    // The phase is a global and not a parameter, so it has to be read during the draw: the caller
    // puts the old value back afterwards.
    phases.push_back(sprite::hd_subframe_phase);
    RecordingSprite::draw(x, y, frame, params);
  }
  // One entry per draw, in step with draws(). The base's clear() does not reach it, so a test
  // empties both.
  std::vector<float> phases;

 private:
  int hd_;
};

class CompanionTest : public ::testing::Test {
 protected:
  CompanionTest() : screen_(&game_) {}
  void SetUp() override {
    game_.current_object = CEntityRenderState{};
    // Matches the third sheet of each group of eight: direction 3 is offset 2.
    game_.current_object.direction = 3;
  }
  void TearDown() override { sprite::hd_subframe_phase = 0.0f; }

  // Puts a recording sheet at every sprite of a companion set.
  std::vector<RecordingSprite*> fill_set(int first) {
    // 48 sheets are six groups of eight directions. The table is given the raw pointers and the
    // returned vector merely observes them, so a pointer is not to be used once its number has
    // been erased or replaced.
    std::vector<RecordingSprite*> sheets;
    for (int i = 0; i < 48; ++i) {
      auto* sheet = new RecordingSprite(16, 16, 16);
      game_.sprites.set(static_cast<std::uint64_t>(first + i), sheet);
      sheets.push_back(sheet);
    }
    return sheets;
  }

  // Members are built in this order: the statics and the settings home come before the game, and
  // the game before the screen that holds its address.
  qm::test::FreshStatics statics_;
  qm::test::SettingsHome home_;
  qm::test::TestGame game_;
  Screen_OnGame screen_;
};

// ---- companions

struct CompanionCase {
  std::vector<int> flags;  // companion flags set, 0..6
  int first_sprite;        // -1: nothing drawn
  int dx;
  int dy;
  float scale;
};

TEST_F(CompanionTest, TheFirstFlagChoosesTheSetItsPlaceAndItsSize) {
  // The sets start 50 apart, set n at 10800 + 50 * n. No case expects the eighth, 11150; it is
  // filled so that a stray draw from it would be recorded.
  const std::vector<int> firsts = {10800, 10850, 10900, 10950, 11000, 11050, 11100, 11150};
  std::vector<std::vector<RecordingSprite*>> sets;
  for (int first : firsts) sets.push_back(fill_set(first));
  // With two flags set the lower one wins: {1, 4} draws from 10850 at full size, not from 11000 at
  // 0.7.
  const std::vector<CompanionCase> cases = {
      {{0}, 10800, 0, 0, 1.0f},     {{1}, 10850, 0, 0, 1.0f},   {{2}, 10900, 0, -15, 1.0f},
      {{3}, 10950, 0, -15, 1.0f},   {{4}, 11000, 0, 20, 0.7f},  {{5}, 11050, 0, 20, 0.7f},
      {{6}, 11100, 0, 0, 0.7f},     {{1, 4}, 10850, 0, 0, 1.0f}, {{4, 6}, 11000, 0, 20, 0.7f},
      {{}, -1, 0, 0, 0.0f},
  };
  const int index = 5 * 8 + 2;  // standing, facing 3
  for (const CompanionCase& c : cases) {
    for (auto& set : sets) {
      for (RecordingSprite* sheet : set) sheet->clear();
    }
    game_.current_object.companions = {};
    for (int flag : c.flags) game_.current_object.companions[static_cast<std::size_t>(flag)] = 1;
    screen_.draw_companion(index, 120, 180, 3, 1000);

    // Draws are counted across all the sets, so a second companion drawn beside the right one
    // fails the test too.
    int drawn = 0;
    for (std::size_t s = 0; s < sets.size(); ++s) {
      for (std::size_t i = 0; i < sets[s].size(); ++i) {
        for (const RecordingSprite::Draw& d : sets[s][i]->draws()) {
          ++drawn;
          // Turns the sheet's place back into its sprite number: flag 4 with index 42 must be
          // sheet 11042.
          EXPECT_EQ(firsts[s] + static_cast<int>(i), c.first_sprite + index);
          EXPECT_EQ(d.x, 120 + c.dx);
          EXPECT_EQ(d.y, 180 + c.dy);
          EXPECT_EQ(d.frame, 3);
          EXPECT_FLOAT_EQ(d.params.scale, c.scale);
          EXPECT_FLOAT_EQ(d.params.alpha, 1.0f);
        }
      }
    }
    EXPECT_EQ(drawn, c.first_sprite < 0 ? 0 : 1) << c.first_sprite;
  }
}

TEST_F(CompanionTest, AnInvisibleObjectsCompanionIsHalfSeen) {
  auto set = fill_set(11000);
  game_.current_object.companions[4] = 1;
  game_.current_object.invisible = 1;
  screen_.draw_companion(2, 0, 0, 0, 0);
  ASSERT_EQ(set[2]->draws().size(), 1u);
  EXPECT_FLOAT_EQ(set[2]->draws()[0].params.alpha, 0.5f);
}

TEST_F(CompanionTest, IndicesOutsideTheSetAndMissingSheetsDrawNothing) {
  auto set = fill_set(10800);
  game_.current_object.companions[0] = 1;
  // 48 and 49 fall in the gap between two sets, and 1000 would be number 11800. Sheets 0 and 47
  // are checked below because an index clamped to the set would land on them.
  for (int index : {-1, -8, 48, 49, 1000}) screen_.draw_companion(index, 0, 0, 0, 0);
  game_.sprites.erase(10800 + 7);
  screen_.draw_companion(7, 0, 0, 0, 0);
  for (RecordingSprite* sheet : {set[0], set[47]}) EXPECT_TRUE(sheet->draws().empty());
}

struct HdCase {
  int group;
  std::uint32_t now;
  int frame;     // handed in
  int expected;  // drawn
  // Any other negative value, such as -2, checks just that the phase lies from 0 up to 1.
  float phase;   // -1: the object's own phase (0 here, no map)
};

TEST_F(CompanionTest, AnHdAngelPlaysItsOwnFramesWhileStandingOrHit) {
  // 12 HD frames over 6 frames: 60 ms each, a cycle of 720 ms.
  std::vector<PhaseSprite*> sheets;
  for (int i = 0; i < 48; ++i) {
    auto* sheet = new PhaseSprite(6, 12);
    game_.sprites.set(static_cast<std::uint64_t>(10850 + i), sheet);
    sheets.push_back(sheet);
  }
  game_.current_object.companions[1] = 1;
  // Groups 5, 0 and 2 run on the clock: the time within the 720 ms cycle over 120 gives the frame,
  // and the remainder the phase. 130 ms is 1.083, so frame 1 at phase 0.083, whatever frame was
  // handed in. Groups 1, 3 and 4 draw the frame handed in, even 6 on a sheet of six.
  const std::vector<HdCase> cases = {
      {5, 0, 4, 0, 0.0f},      {5, 60, 4, 0, 0.5f},     {5, 130, 4, 1, 130.0f / 120.0f - 1.0f},
      {5, 719, 4, 5, -2.0f},   {5, 720, 4, 0, 0.0f},    {5, 720 + 60, 2, 0, 0.5f},
      {0, 360, 7, 3, 0.0f},    {2, 540, 0, 4, 0.5f},    {4, 360, 5, 5, -1.0f},
      {3, 360, 6, 6, -1.0f},   {1, 360, 2, 2, -1.0f},
  };
  for (const HdCase& c : cases) {
    const int index = c.group * 8 + 2;
    sheets[static_cast<std::size_t>(index)]->clear();
    sheets[static_cast<std::size_t>(index)]->phases.clear();
    // No case expects 0.3, so a draw that leaves the phase alone and one that fails to restore it
    // both show.
    sprite::hd_subframe_phase = 0.3f;
    screen_.draw_companion(index, 0, 0, c.frame, c.now);
    PhaseSprite* sheet = sheets[static_cast<std::size_t>(index)];
    ASSERT_EQ(sheet->draws().size(), 1u) << c.group << " " << c.now;
    EXPECT_EQ(sheet->draws()[0].frame, c.expected) << c.group << " " << c.now;
    if (c.phase == -1.0f) {
      EXPECT_FLOAT_EQ(sheet->phases[0], 0.0f) << "the object's phase";
    } else if (c.phase >= 0.0f) {
      EXPECT_NEAR(sheet->phases[0], c.phase, 1e-4) << c.group << " " << c.now;
    } else {
      EXPECT_GE(sheet->phases[0], 0.0f);
      EXPECT_LT(sheet->phases[0], 1.0f);
    }
    EXPECT_FLOAT_EQ(sprite::hd_subframe_phase, 0.3f) << "put back after the draw";
  }
}

TEST_F(CompanionTest, PendantsKeepTheObjectsFrameWhateverTheirLayout) {
  auto* sheet = new PhaseSprite(6, 12);
  game_.sprites.set(11000 + 42, sheet);
  game_.current_object.companions[4] = 1;
  // Index 42 is group 5, where the angel's clock would give frame 1 at 130 ms; the pendant stays
  // at the 4 handed in.
  screen_.draw_companion(42, 0, 0, 4, 130);
  ASSERT_EQ(sheet->draws().size(), 1u);
  EXPECT_EQ(sheet->draws()[0].frame, 4);
}

// ---- the frame phase

struct PhaseCase {
  const char* name;
  bool map;
  int cell_x;
  int cell_y;
  std::int16_t frame_ms;
  std::uint32_t start;
  std::uint8_t hold;
  std::uint32_t now;
  float expected;
};

TEST_F(CompanionTest, TheFramePhaseIsTheShownPartOfTheFrame) {
  // The phase is the time since the start over the frame time, held at 0.999 so that it stays
  // below 1. The start 0xFFFFFFF6 lies 10 ms before the wrap, so a clock of 40 is 50 ms later, or
  // 0.5. A start of 2000 seen at 1050 is 950 ms ahead and gives 0.
  const std::vector<PhaseCase> cases = {
      {"no map", false, 3, 4, 100, 1000, 0, 1050, 0.0f},
      {"cell left of the window", true, -1, 4, 100, 1000, 0, 1050, 0.0f},
      {"cell below the window", true, 3, 81, 100, 1000, 0, 1050, 0.0f},
      {"no frame time", true, 3, 4, 0, 1000, 0, 1050, 0.0f},
      {"negative frame time", true, 3, 4, -5, 1000, 0, 1050, 0.0f},
      {"never started", true, 3, 4, 100, 0, 0, 1050, 0.0f},
      {"starts later", true, 3, 4, 100, 2000, 0, 1050, 0.0f},
      {"held", true, 3, 4, 100, 1000, 1, 1010, 0.999f},
      {"half way", true, 3, 4, 100, 1000, 0, 1050, 0.5f},
      {"overdue", true, 3, 4, 100, 1000, 0, 5000, 0.999f},
      {"across the clock's wrap", true, 80, 80, 100, 0xFFFFFFF6u, 0, 40, 0.5f},
  };
  for (const PhaseCase& c : cases) {
    game_.map_data.reset();
    if (c.map) {
      game_.map_data = std::make_unique<CMapData>(&game_);
      // Offsets -1 and 81 have no cell to fill in, while 80 is still inside the window.
      if (MapCell* cell = game_.map_data->cell_at_offset(c.cell_x, c.cell_y)) {
        cell->animation.frame_ms = c.frame_ms;
        cell->animation.last_step_ms = c.start;
        cell->animation.finished = c.hold;
      }
    }
    game_.current_cell_x = c.cell_x;
    game_.current_cell_y = c.cell_y;
    EXPECT_NEAR(game_.current_frame_phase(c.now), c.expected, 1e-5) << c.name;
  }
  game_.map_data.reset();
}

// ---- pet looks

class PetLookTest : public CompanionTest {
 protected:
  void SetUp() override {
    CompanionTest::SetUp();
    game_.player = &player_;
    game_.map_data = std::make_unique<CMapData>(&game_);
    game_.current_cell_x = 40;
    game_.current_cell_y = 40;
  }
  void TearDown() override {
    // player_ belongs to this derived fixture and is destroyed before the base's game_, so the
    // game must let go of it here.
    game_.player = nullptr;
    game_.map_data.reset();
    CompanionTest::TearDown();
  }
  void add_pet(const char* key, int kind) {
    PetTableEntry entry;
    // Copies at most five characters and no terminator; the key is a fixed field, not a C string.
    std::memcpy(entry.key.data(), key, std::min<std::size_t>(std::strlen(key), 5));
    entry.kind = static_cast<std::uint8_t>(kind);
    player_.pet_table.push_back(entry);
  }
  void name_object(const char* name) {
    // Cleared first, or "Azzy" written over "Nobody" would leave "Azzydy".
    game_.current_object.name = {};
    std::memcpy(game_.current_object.name.data(), name,
                std::min<std::size_t>(std::strlen(name), 11));
  }
  void action(int a, int b) {
    // Needs a map in place, as the cell is used without a check. The two arguments are the
    // attack's step in tiles.
    MapCell* cell = game_.map_data->cell_at_offset(40, 40);
    cell->action_args[0] = static_cast<std::int16_t>(a);
    cell->action_args[1] = static_cast<std::int16_t>(b);
  }
  int look(int owner_type, int motion) {
    game_.current_object.owner_type = static_cast<std::int16_t>(owner_type);
    EquipmentIndices indices;
    // Each owner type has 56 bodies, seven motions of eight directions: type 56 in motion 2 is
    // 16440 + 3136 + 16 = 19592. The number comes back unchanged when no pet look applies.
    indices.body = 16440 + owner_type * 56 + motion * 8;
    game_.apply_pet_look(indices);
    return indices.body;
  }
  void load_block(int variant) {
    for (int i = 0; i < 56; ++i) {
      game_.sprites.set(static_cast<std::uint64_t>(25000 + variant * 56 + i),
                        new RecordingSprite(1, 1, 1));
    }
  }

  CPlayer player_;
};

struct PetCase {
  const char* name;
  int owner_type;
  int motion;
  int action_a;
  int action_b;
  int expected;  // 0: the owner type's own body
};

TEST_F(PetLookTest, APetIsDrawnWithItsKindsBlock) {
  for (int variant = 0; variant < 12; ++variant) load_block(variant);
  add_pet("Fluff", 2);       // Cat, variant 1
  add_pet("Azzy!", 4);       // Baby Azrael, variant 3, attacks close
  add_pet("Donni", 9);       // Donnie, variant 8, attacks close
  add_pet("Odd01", 0);       // kind outside 1..12
  add_pet("Odd02", 200);
  add_pet("Azzy!", 1);       // a later entry with the same key is never reached
  // The result is 25000 + variant * 56 + motion * 8, so variant 3 starts at 25168. For a close
  // attacker, motion 2 becomes 5 when neither step exceeds one tile. A kind outside 1..12 falls
  // back on the owner type: 55 gives variant 0, 56 variant 1 and 14 variant 2.
  const std::vector<PetCase> cases = {
      {"Azzy!xyz", 56, 2, 1, 0, 25168 + 40},   // adjacent attack: motion 5
      {"Azzy!xyz", 56, 2, -1, -1, 25168 + 40},
      {"Azzy!xyz", 56, 2, 2, 0, 25168 + 16},   // two tiles away: the attack itself
      {"Azzy!xyz", 56, 2, 0, -2, 25168 + 16},
      {"Azzy!xyz", 56, 0, 0, 0, 25168},        // standing
      {"Azzy!xyz", 55, 1, 0, 0, 25168 + 8},
      {"Azzy!xyz", 14, 6, 0, 0, 25168 + 48},
      {"Fluff", 56, 2, 0, 0, 25056 + 16},      // no close attack
      {"Donni", 14, 2, 1, 1, 25448 + 40},
      {"Odd01", 56, 0, 0, 0, 25056},           // type 56's own variant 1
      {"Odd01", 55, 3, 0, 0, 25000 + 24},      // type 55: variant 0
      {"Odd02", 14, 0, 0, 0, 25112},           // type 14: variant 2
      {"Nobody", 56, 0, 0, 0, 0},
      {"Azzy", 56, 0, 0, 0, 0},                // four letters do not match five
      {"Azzy!xyz", 10, 0, 0, 0, 0},            // not a pet owner type
      {"Azzy!xyz", 1, 0, 0, 0, 0},
  };
  for (const PetCase& c : cases) {
    name_object(c.name);
    action(c.action_a, c.action_b);
    const int own = 16440 + c.owner_type * 56 + c.motion * 8;
    EXPECT_EQ(look(c.owner_type, c.motion), c.expected == 0 ? own : c.expected)
        << c.name << " type " << c.owner_type << " motion " << c.motion;
  }
}

TEST_F(PetLookTest, AMissingBlockOrMissingContextKeepsTheOwnBody) {
  add_pet("Azzy!", 4);
  name_object("Azzy!");
  action(0, 0);
  const int own = 16440 + 56 * 56 + 16;
  EXPECT_EQ(look(56, 2), own) << "block 25168 not loaded";

  load_block(3);
  // Outside the window the close-attack test cannot be made: the attack stays.
  game_.current_cell_x = 81;
  EXPECT_EQ(look(56, 2), 25168 + 16);
  game_.current_cell_x = 40;
  game_.map_data.reset();
  EXPECT_EQ(look(56, 2), 25168 + 16);

  game_.player = nullptr;
  // Block 25168 is loaded by now, so it is the absent pet table alone that keeps the own body.
  EXPECT_EQ(look(56, 2), own);
  game_.player = &player_;

  EquipmentIndices none;
  // A body of -1 must pass through, not be taken as a number to build on.
  none.body = -1;
  game_.current_object.owner_type = 56;
  game_.apply_pet_look(none);
  EXPECT_EQ(none.body, -1);
}

TEST(PetKinds, TwelveKindsWithTheirVariantsAndCloseAttackers) {
  for (int id = 1; id <= 12; ++id) {
    const PetKind* kind = pet_kind(id);
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(kind->id, id);
    EXPECT_EQ(kind->variant, id - 1);
    EXPECT_EQ(kind->close_attack != 0, id == 4 || id == 9 || id == 10) << id;
  }
  // 0 and 13 sit just outside the range, and 255 is the largest kind a pet table entry can hold.
  // The lookup answers null and does not clamp.
  for (int id : {0, -1, 13, 255}) EXPECT_EQ(pet_kind(id), nullptr);
  EXPECT_STREQ(pet_kind(4)->name, "Baby Azrael");
}

}  // namespace
