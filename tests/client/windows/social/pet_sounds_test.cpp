// The player's pets in the map update: recognised by name, their own sounds
// in place of the creature's generic ones, idle calls on their own schedule
// and the spark where a blow lands, drawn by the game screen's render pass.
#include "client/windows/social/pet_sounds.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/core/settings/config_manager.h"
#include "client/render/view_projection.h"
#include "client/media/audio_manager.h"
#include "client/windows/social/pet_kinds.h"
#include "client/world/map/map_frame_hooks.h"
#include "client/world/screen/render_pass_calls.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/client/world/map/map_move_fixture.h"
#include "tests/support/recording_sprite.h"

namespace qm::test {
namespace {

namespace pets = qm::client::pets;

// Places a type-55 creature on the map near the local player, moves the clock one frame and runs
// the map's object update. Pet sounds arrive by name through a sink, the generic ones as
// AudioManager requests, so each test can tell which of the two was played. Sparks collect in a
// list that the last test draws through the render pass. The schedules, sparks, sink, sound
// requests and the pet sound setting outlive a test, so the fixture resets them on both sides of
// it.
constexpr int kCentre = 40;
constexpr std::int16_t kCamX = 32 * kPivotX + (kCentre - 12) * 32;
constexpr std::int16_t kCamY = 32 * kPivotY + (kCentre - 9) * 32;

class PetSounds : public MapMoveTest {
 protected:
  PetSounds() {
    pets::reset_pet_sounds();
    // The sink holds a pointer to this fixture, so the destructor has to take it out again before
    // the fixture is gone.
    pets::set_pet_sound_sink([this](const std::string& name, int, int) { named.push_back(name); });
    AudioManager::instance().clear_sound_requests();
    ConfigManager::get().audio.petSounds = true;
    // The map starts at the test's clock, so the first update sees only the 101 ms that one_frame
    // adds.
    map->tick_ms = static_cast<std::uint32_t>(now);
    // A static member: a value left by an earlier test would carry over.
    CMapData::last_change_ms = 0;
    game.m_view_origin_x = static_cast<std::int16_t>(kPivotX + kCentre - 12);
    game.m_view_origin_y = static_cast<std::int16_t>(kPivotY + kCentre - 9);
    enter_local_player(1, kPivotX + kCentre, kPivotY + kCentre);
    // One pet of kind 4, which has sounds of its own, and one of kind 1, which keeps the generic
    // ones.
    list_pet(0, 4, "Azzy");
    list_pet(1, 1, "Bunny");
  }
  ~PetSounds() override {
    pets::set_pet_sound_sink({});
    pets::reset_pet_sounds();
    AudioManager::instance().clear_sound_requests();
    ConfigManager::get().audio.petSounds = true;
  }

  void list_pet(std::size_t slot, std::uint8_t species, const std::string& name) {
    PetSlot& pet = player.pets[slot];
    // A fresh slot first, because the copy below writes only the letters and would leave the end
    // of a longer old name behind.
    pet = PetSlot{};
    pet.species = species;
    std::copy(name.begin(), name.end(), pet.name.begin());
  }

  // A type-55 creature one step before `frame` of `action`, aiming at (dx, dy).
  MapCell& put(int action, int frame, const std::string& name, int dx = 0, int dy = 0,
               std::uint16_t id = 20001, int at_x = kCentre + 2) {
    MapCell& c = *map->cell_at_offset(at_x, kCentre);
    c.object_id = id;
    c.object_type = 55;
    c.name = name;
    map->action_timing[55][action] = ActionTiming{12, 100};
    // Starts at frame - 1, so the next step shows the wanted frame. `frame` has to be 1 or more: 0
    // would wrap to 255 in the byte.
    c.animation.set(static_cast<std::uint8_t>(action), 3, 12, 100, 0, static_cast<std::uint8_t>(frame - 1));
    // Counts the 100 ms of a step from now, so the creature doesn't move before one_frame runs.
    c.animation.last_step_ms = static_cast<std::uint32_t>(now);
    c.action_args = {static_cast<std::int16_t>(dx), static_cast<std::int16_t>(dy), 0, 0};
    return c;
  }
  // Moves the clock one frame on and runs the update.
  void one_frame() {
    // One millisecond more than the 100 ms step, enough for one step and too little for two.
    at(now + 101);
    map->update_objects("hero", kCamX, kCamY);
  }
  std::size_t generic_sounds() const { return AudioManager::instance().sound_requests().size(); }
  void clear_heard() {
    named.clear();
    AudioManager::instance().clear_sound_requests();
  }

  std::vector<std::string> named;
};

TEST_F(PetSounds, OneNameRuleFindsTheListedPet) {
  const struct {
    std::string name;
    int kind;
  } cases[] = {
      {"Azzy", 4}, {"Bunny", 1}, {"", 0}, {"Azz", 0},
      // The id and tag are the first five bytes; what follows names nothing.
      {"Bunny the second", 1}, {std::string("Azzy\0\xff", 6), 4}, {"Whiskers", 0},
  };
  // "Azz" is one letter short and finds nothing. The string built with a length of 6 holds "Azzy",
  // a zero and one stray byte; only its first five bytes count, so it still names kind 4.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(pets::pet_kind_by_name(&game, c.name), c.kind);
    // A listed pet of kinds 1 to 3 is known by name but not found here; Bunny gives kind 1 and
    // false.
    EXPECT_EQ(qm::client::map_links::find_pet(&game, 55, c.name), c.kind > 3);
    // The same name on another creature type is not a pet.
    EXPECT_FALSE(qm::client::map_links::find_pet(&game, 54, c.name));
  }
  game.player = nullptr;
  EXPECT_EQ(pets::pet_kind_by_name(&game, "Azzy"), 0);
  EXPECT_EQ(pets::pet_kind_by_name(nullptr, "Azzy"), 0);
}

TEST_F(PetSounds, WithPetSoundsOffOwnPetsAreSilentOthersKeepTheGenericSounds) {
  ConfigManager::get().audio.petSounds = false;
  // Frame 1 is the generic creature's swing.
  put(3, 1, "Azzy", 2, 0);
  one_frame();
  EXPECT_EQ(generic_sounds(), 0u);
  EXPECT_TRUE(named.empty());
  // Kind 1 normally uses the generic sounds, so the setting has to silence those for it as well.
  put(3, 1, "Bunny", 2, 0);
  one_frame();
  EXPECT_EQ(generic_sounds(), 0u) << "any own pet is silent";
  // The same swing by an unlisted name must be heard, which proves that the silence above came
  // from the setting and not from the setup.
  put(3, 1, "Stranger", 2, 0);
  one_frame();
  EXPECT_GT(generic_sounds(), 0u);
  EXPECT_TRUE(named.empty());
}

TEST_F(PetSounds, KindsOneToThreeKeepTheGenericSoundsAndMakeNoSparks) {
  // Takes in frames 3 and 4, the ones on which a kind 4 pet would play its hit and spark.
  for (const int frame : {1, 2, 3, 4}) {
    put(3, frame, "Bunny", 2, 0);
    one_frame();
  }
  EXPECT_GT(generic_sounds(), 0u);
  EXPECT_TRUE(named.empty());
  EXPECT_TRUE(pets::pet_hit_sparks().empty());
}

TEST_F(PetSounds, AStandingPetCallsTenToTwentySecondsAfterFirstSeenThenInTurn) {
  MapCell& pet = put(0, 1, "Azzy");
  // Puts the pet back at frame 0 of standing, so that each update is the same single step however
  // long the wait is.
  const auto stand_again = [&] {
    pet.animation.set(0, 3, 12, 100, 0, 0);
    pet.animation.last_step_ms = static_cast<std::uint32_t>(now);
  };
  one_frame();
  const std::int64_t seen = now;
  ASSERT_NE(pets::pet_sound_state(20001), nullptr);
  // The first sighting only sets the time of the call, 10000 to 19999 ms ahead, and plays nothing.
  const std::int64_t first = pets::pet_sound_state(20001)->next_idle_ms;
  EXPECT_GE(first - seen, 10000);
  EXPECT_LE(first - seen, 19999);
  // Standing frames step on; nothing until the call is due.
  while (now + 101 < first) {
    stand_again();
    one_frame();
  }
  EXPECT_TRUE(named.empty());
  // Waiting must not draw a new time, or a pet that stands still could put its call off again and
  // again.
  EXPECT_EQ(pets::pet_sound_state(20001)->next_idle_ms, first);
  stand_again();
  one_frame();
  ASSERT_EQ(named.size(), 1u);
  EXPECT_EQ(named[0], "pet/skeleton_god_skill_2_v.wav");
  const std::int64_t second = pets::pet_sound_state(20001)->next_idle_ms;
  EXPECT_GE(second - now, 10000);
  EXPECT_LE(second - now, 19999);
  // The next call takes the next idle sound.
  at(second - 101);
  stand_again();
  one_frame();
  ASSERT_EQ(named.size(), 2u);
  EXPECT_EQ(named[1], "pet/skeleton_magician_dead_1.wav");
  // A schedule left for more than two minutes starts again without a call.
  at(pets::pet_sound_state(20001)->next_idle_ms + 120001);
  stand_again();
  one_frame();
  EXPECT_EQ(named.size(), 2u);
  EXPECT_GT(pets::pet_sound_state(20001)->next_idle_ms, now);
}

TEST_F(PetSounds, KindFourAttacksOnItsNearOrFarFrameAndSparksThere) {
  const struct {
    int dx;
    int dy;
    int frame;
    std::int32_t key;
  } cases[] = {{2, 0, 3, 25677}, {1, 1, 4, 25676}, {0, -2, 3, 25677}};
  // A target two tiles off is hit on frame 3 with sprite key 25677, a neighbouring one, diagonal
  // included, on frame 4 with 25676.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dx * 10 + c.dy);
    // Also empties the spark list, so the size check counts this case alone.
    pets::reset_pet_sounds();
    clear_heard();
    // The other frame is silent and makes no spark.
    put(3, c.frame == 3 ? 4 : 3, "Azzy", c.dx, c.dy);
    one_frame();
    EXPECT_TRUE(named.empty());
    EXPECT_TRUE(pets::pet_hit_sparks().empty());
    put(3, c.frame, "Azzy", c.dx, c.dy);
    one_frame();
    EXPECT_EQ(generic_sounds(), 0u);
    ASSERT_EQ(named.size(), 1u);
    EXPECT_EQ(named[0], "pet/skeleton_magician_attack_2_explo.wav");
    ASSERT_EQ(pets::pet_hit_sparks().size(), 1u);
    const pets::PetHitSpark& s = pets::pet_hit_sparks()[0];
    EXPECT_EQ(s.sprite_key, c.key);
    // The spark belongs to the target's tile, not the pet's: the pet stands at kCentre + 2 and the
    // offset is added to that.
    EXPECT_EQ(s.x, (kPivotX + kCentre + 2 + c.dx) * 32);
    // 36 px above the tile's own position.
    EXPECT_EQ(s.y, (kPivotY + kCentre + c.dy) * 32 - 36);
    EXPECT_EQ(s.start_ms, static_cast<std::uint32_t>(now));
  }
}

TEST_F(PetSounds, StepsHurtAndDeathPlayTheirFrames) {
  // Kind 7 in a free slot; the two pets of the fixture stay listed.
  list_pet(2, 7, "Razzy");
  const struct {
    int action;
    int frame;
    const char* expected;
  } cases[] = {
      {1, 1, "pet/walk_common_walk_heavy_right.wav"}, {2, 1, "pet/walk_common_walk_heavy_left.wav"},
      {1, 1, "pet/walk_common_walk_heavy_right.wav"}, {1, 2, nullptr},
      {6, 1, "pet/voice_big_damage03.wav"},           {7, 2, nullptr},
      {10, 1, "pet/voice_big_die04.wav"},             {4, 1, nullptr},
  };
  // The rows run in order on one creature id with no reset between them, so what the sound state
  // keeps from one row is there for the next.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action * 10 + c.frame);
    clear_heard();
    put(c.action, c.frame, "Razzy");
    one_frame();
    if (c.expected == nullptr) {
      EXPECT_TRUE(named.empty());
    } else {
      ASSERT_EQ(named.size(), 1u);
      EXPECT_EQ(named[0], c.expected);
    }
  }
}

TEST_F(PetSounds, TheSixtyFifthSparkReplacesTheOldest) {
  MapCell cell;
  cell.object_type = 55;
  cell.name = "Azzy";
  // Action 3 on frame 3 with a target two tiles off is the far hit, so each call below adds a
  // spark without running the map update.
  cell.animation.action = 3;
  cell.animation.frame = 3;
  cell.action_args = {2, 0, 0, 0};
  for (int i = 0; i < 65; ++i) {
    at(now + 1);
    pets::add_pet_hit_spark(&game, cell, i, 0);
  }
  ASSERT_EQ(pets::pet_hit_sparks().size(), pets::kMaxPetHitSparks);
  // Sparks 0 to 64 were added at tiles 0 to 64. Tile 0 is gone, so the list now begins at (1 + 2)
  // * 32 = 96 and ends at 2112.
  EXPECT_EQ(pets::pet_hit_sparks().front().x, (1 + 2) * 32);
  EXPECT_EQ(pets::pet_hit_sparks().back().x, (64 + 2) * 32);
  // Without a target, or on the frame already shown, nothing is added.
  cell.action_args = {0, 0, 0, 0};
  pets::add_pet_hit_spark(&game, cell, 0, 0);
  cell.action_args = {2, 0, 0, 0};
  // The frame counts as already shown when it equals the previous one; without this check one hit
  // could spark on several updates.
  cell.animation.previous_frame = 3;
  pets::add_pet_hit_spark(&game, cell, 0, 0);
  // A spark from either call would have ended the list with x = 0 or 64 instead of 2112.
  EXPECT_EQ(pets::pet_hit_sparks().back().x, (64 + 2) * 32);
}

TEST_F(PetSounds, OneScheduleStaysPerListedPet) {
  // Forty ids share one pet's name, as when the creature comes back under a new id. Schedules are
  // held to kPetSlots, and the newest id has to be among those kept.
  for (std::uint16_t id = 1; id <= 40; ++id) {
    put(0, 1, "Azzy", 0, 0, id);
    one_frame();
  }
  int kept = 0;
  for (std::uint16_t id = 1; id <= 40; ++id) kept += pets::pet_sound_state(id) != nullptr ? 1 : 0;
  EXPECT_EQ(kept, static_cast<int>(kPetSlots));
  EXPECT_NE(pets::pet_sound_state(40), nullptr);
}

TEST_F(PetSounds, TheRenderPassDrawsEachSparkForNineFramesOfFortyMs) {
  auto* sheet = new RecordingSprite(9);
  game.sprites.set(25677, sheet);
  game.camera.x = 1000;
  game.camera.y = 2000;
  MapCell cell;
  cell.object_type = 55;
  cell.name = "Azzy";
  cell.animation.action = 3;
  cell.animation.frame = 3;
  cell.action_args = {2, 0, 0, 0};
  pets::add_pet_hit_spark(&game, cell, 40, 70);
  Screen_OnGame screen(&game);
  RenderPassCalls calls(screen);
  const auto before = qm::shared::render::view_projection_state().options;
  // The frame is elapsed / 40: 39 gives 0, 40 gives 1 and 359 gives 8. At 360 the nine frames are
  // over, so the spark is removed and not drawn.
  for (const int elapsed : {0, 39, 40, 359, 360}) {
    // Each time counts from the spark's own start, not from the pass before, and an empty list
    // leaves the clock alone.
    at(pets::pet_hit_sparks().empty() ? now : pets::pet_hit_sparks()[0].start_ms + elapsed);
    calls.call(RenderCall::kMountEffects);
  }
  // Five passes and four draws, the last pass drawing nothing.
  ASSERT_EQ(sheet->draws().size(), 4u);
  const int frames[] = {0, 0, 1, 8};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(sheet->draws()[i].frame, frames[i]);
    // The target is tile 40 + 2, and the camera is taken off: x = 1344 - 1000 = 344, and y = 2240
    // - 36 - 2000 = 204.
    EXPECT_EQ(sheet->draws()[i].x, 42 * 32 - 1000);
    EXPECT_EQ(sheet->draws()[i].y, 70 * 32 - 36 - 2000);
  }
  EXPECT_TRUE(pets::pet_hit_sparks().empty());
  EXPECT_EQ(qm::shared::render::view_projection_state().options, before) << "the projection is given back";
  game.sprites.set(25677, nullptr);
}

}  // namespace
}  // namespace qm::test
