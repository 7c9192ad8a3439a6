// The local player's pets in the world: which type-55 creature is one of
// them, the sounds they make in place of the creature's generic ones (idle
// calls, steps, attack, hurt, death) and the short spark where a blow lands.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CGame;
struct MapCell;
struct PetKind;
struct PetSlot;

namespace qm::client::pets {

// The one rule naming a pet's world object: the object's name is not empty
// and its first five bytes (id and tag, missing bytes read as 0) equal those
// of the pet's record name. Null when no listed pet matches or no player.
const PetSlot* pet_slot_by_name(const CGame* game, const std::string& name);
// The listed pet's kind (species), 0 when none.
int pet_kind_by_name(const CGame* game, const std::string& name);
// The kind row of a type-55 object that is the player's pet of a kind above 3.
const PetKind* pet_kind_row_for_object(const CGame* game, const MapCell& cell);

struct PetSoundRow {
  const char* step_a = nullptr;
  const char* step_b = nullptr;
  int step_frame = 1;
  const char* idle[3] = {nullptr, nullptr, nullptr};
  const char* attack = nullptr;
  const char* hurt = nullptr;
  const char* death = nullptr;
};
// Rows 0..12 by kind; rows 0..3 are empty. Null outside.
const PetSoundRow* pet_sound_row(int kind);

// 1 when the kind fights close and the target is a neighbouring cell.
int pet_attack_is_near(const PetKind& kind, int dx, int dy);
// True when the object's generic type-55 sounds give way: the player's pet
// with its own sounds, or any of the player's pets while pet sounds are off.
bool pet_uses_own_sounds(const CGame* game, const MapCell& cell);
// The frame's own sound of the player's pet, at the caller's distance and pan.
void play_pet_sounds(CGame* game, const MapCell& cell, int distance, int pan);
void play_pet_sound_file(const char* name, int distance, int pan);

struct PetHitSpark {
  std::int32_t x = 0;  // map pixels
  std::int32_t y = 0;
  std::uint32_t start_ms = 0;
  std::int32_t sprite_key = 0;
};
inline constexpr std::size_t kMaxPetHitSparks = 64;
inline constexpr std::int64_t kPetSparkFrameMs = 40;
inline constexpr int kPetSparkFrames = 9;

// On the frame a pet's blow lands, a spark at the target cell.
void add_pet_hit_spark(const CGame* game, const MapCell& cell, int cell_x, int cell_y);
// Draws the live sparks and drops the spent ones; once per frame.
void draw_pet_hit_sparks(CGame* game);
const std::vector<PetHitSpark>& pet_hit_sparks();

// Idle calls of one object (by id); one entry per object seen.
struct PetSoundState {
  std::uint32_t next_idle_ms = 0;  // 0: not scheduled
  std::uint32_t idle_count = 0;
  std::uint32_t step_count = 0;
};
const PetSoundState* pet_sound_state(std::uint16_t object_id);

// Tests: where the sounds go (empty: the audio manager), and a fresh start.
void set_pet_sound_sink(std::function<void(const std::string&, int, int)> sink);
void reset_pet_sounds();

}  // namespace qm::client::pets
