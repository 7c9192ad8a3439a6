/*
 * Plays a pet's sounds from its animation frames and keeps the short-lived sparks shown where its
 * blows land. A map object is tied to one of the player's pets by name; the pet's species then
 * leads to a kind, a sound row and the frame of the blow. Idle calls and footsteps use a small
 * schedule per object id, while sparks go into a list that the drawing step also prunes.
 * Schedules, sparks and the sound sink live in function-local statics; a reset empties the first
 * two and leaves the sink in place.
 */
#include "client/windows/social/pet_sounds.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

#include "client/assets/clock.h"
#include "client/assets/sprite.h"
#include "client/base/rand_source.h"
#include "client/core/game.h"
#include "client/core/settings/config_manager.h"
#include "client/media/audio_manager.h"
#include "client/render/view_projection.h"
#include "client/windows/social/pet_kinds.h"
#include "client/world/map/map_data.h"
#include "client/world/player/player_record.h"

namespace qm::client::pets {

namespace {

constexpr std::size_t kNameKeyBytes = 5;
constexpr std::uint32_t kIdleMinMs = 10000;
constexpr int kIdleSpreadMs = 10000;
constexpr std::uint32_t kIdleStaleMs = 120000;
constexpr std::int32_t kSparkFarKey = 25672;
constexpr std::int32_t kSparkCloseKey = 25673;
constexpr int kSparkLift = 36;
constexpr int kCell = 32;

constexpr const char* kWalkDirt = "pet/common_walk_dirt_n.wav";
constexpr const char* kRabbitCall = "pet/easter_2021_rabbit_m_1027_12.wav";
constexpr const char* kSheepCall = "pet/12zi_sheep_boss_m_7009_07.wav";

// Indexed by pet kind id, so the four blank rows hold the places of ids 0 to 3 and a new row must
// go at its own id.
const std::array<PetSoundRow, 13> kRows{{
    {},
    {},
    {},
    {},
    {"pet/skeleton_god_walk_1.wav", nullptr, 1,
     {"pet/skeleton_god_skill_2_v.wav", "pet/skeleton_magician_dead_1.wav", "pet/skeleton_magician_walk_wind.wav"},
     "pet/skeleton_magician_attack_2_explo.wav", "pet/skeleton_god_damage_1.wav", "pet/skeleton_god_dead_1.wav"},
    {kWalkDirt, kWalkDirt, 1, {kRabbitCall, nullptr, nullptr}, "pet/12zi_rabbit_boss_m_721_attack_02.wav",
     "pet/12zi_rabbit_boss_m_721_hit_01.wav", "pet/12zi_rabbit_boss_m_721_death_03.wav"},
    {kWalkDirt, kWalkDirt, 1, {kSheepCall, nullptr, nullptr}, "pet/spell_spell_magician_lighting_bolt.wav",
     "pet/12zi_sheep_boss_m_7009_dmg_01.wav", kSheepCall},
    {"pet/walk_common_walk_heavy_right.wav", "pet/walk_common_walk_heavy_left.wav", 1,
     {"pet/voice_big_wait01.wav", nullptr, nullptr}, "pet/voice_big_attack01.wav", "pet/voice_big_damage03.wav",
     "pet/voice_big_die04.wav"},
    {"pet/ice_snow_dog_walk_1.wav", nullptr, 1, {"pet/ice_snow_dog_attack_1.wav", nullptr, nullptr},
     "pet/ice_snow_dog_attack_1.wav", "pet/ice_snow_dog_damage_1.wav", "pet/ice_snow_dog_dead_1.wav"},
    {kWalkDirt, kWalkDirt, 1, {kRabbitCall, nullptr, nullptr}, "pet/voice_small_attack03.wav",
     "pet/etc_m_damage_07.wav", "pet/fennec_fox_fall_1.wav"},
    {kWalkDirt, kWalkDirt, 1, {kRabbitCall, nullptr, nullptr}, "pet/voice_small_attack03.wav",
     "pet/etc_m_damage_07.wav", "pet/fennec_fox_fall_1.wav"},
    {kWalkDirt, kWalkDirt, 1, {"pet/reddragon_room_boss2_attack2_1.wav", nullptr, nullptr},
     "pet/fire_ghost_attack_explo_1.wav", "pet/voice_small_damage02.wav", "pet/voice_small_die02.wav"},
    {"pet/ent_huge_foot_t125.wav", "pet/ent_huge_foot_t125.wav", 1,
     {"pet/12zi_sheep_boss_m_7009_07_t125.wav", nullptr, nullptr}, "pet/spell_spell_archer_fast_blow_t125.wav",
     "pet/voice_big_damage01_t125.wav", "pet/voice_big_die01_t125.wav"},
}};

struct Schedule {
  std::uint16_t object_id = 0;
  std::uint32_t last_used = 0;  // order of use, for replacing the stalest
  PetSoundState state;
};

// One schedule per listed pet: a pet summoned again under a new object id
// takes over the longest unused entry instead of growing the table.
struct Schedules {
  std::vector<Schedule> entries;
  std::uint32_t uses = 0;

  // Finds the entry for an object id, or adds or recycles one. The reference points into the
  // vector, so use it before the next call, which may move or reassign the entries.
  PetSoundState& of(std::uint16_t id) {
    ++uses;
    for (Schedule& s : entries) {
      if (s.object_id == id) {
        s.last_used = uses;
        return s.state;
      }
    }
    if (entries.size() < kPetSlots) {
      entries.push_back({id, uses, {}});
      return entries.back().state;
    }
    Schedule& stale = *std::min_element(entries.begin(), entries.end(),
                                        [](const Schedule& a, const Schedule& b) { return a.last_used < b.last_used; });
    // The state starts afresh, so the new pet doesn't inherit the old one's idle time or step
    // count.
    stale = {id, uses, {}};
    return stale.state;
  }
};

Schedules& schedules() {
  static Schedules s;
  return s;
}

std::vector<PetHitSpark>& sparks() {
  static std::vector<PetHitSpark> list;
  return list;
}

std::function<void(const std::string&, int, int)>& sink() {
  static std::function<void(const std::string&, int, int)> f;
  return f;
}

std::uint32_t now_ms() { return static_cast<std::uint32_t>(qm::shared::get_time_ms()); }

// Only the first five bytes count: names such as Shadow and Shado2 give the same key. Shorter
// names are padded with zeros, so they match a slot only if its array also holds zeros after the
// text.
std::array<char, kNameKeyBytes> name_key(const char* bytes, std::size_t size) {
  std::array<char, kNameKeyBytes> key{};
  std::memcpy(key.data(), bytes, std::min(size, kNameKeyBytes));
  return key;
}

bool pet_sounds_on() { return ConfigManager::get().audio.petSounds; }

// A row counts only if it has an attack sound; without one the kind is treated as having no sounds
// of its own.
const PetSoundRow* own_row(const PetKind* kind) {
  if (kind == nullptr) return nullptr;
  const PetSoundRow* row = pet_sound_row(kind->id);
  return row != nullptr && row->attack != nullptr ? row : nullptr;
}

// Stops at the first null, so idle sounds must be filled from the front; one placed after a gap
// would not be counted.
int idle_count(const PetSoundRow& row) {
  int n = 0;
  while (n < 3 && row.idle[n] != nullptr) ++n;
  return n;
}

// Adds at most 9999 ms to the 10 seconds, so the delay stays under 20 seconds.
std::uint32_t random_idle_delay() {
  return kIdleMinMs + static_cast<std::uint32_t>(qm::shared::rand_value() % kIdleSpreadMs);
}

// Kind 4 strikes on frame 4 when the target is at (1, 0) and on frame 3 when it is at (3, 0).
// Kinds without a close attack use far_frame at every distance.
int attack_frame(const PetKind& kind, int dx, int dy) {
  return (pet_attack_is_near(kind, dx, dy) & 0xFF) == 1 ? kind.near_frame : kind.far_frame;
}

}  // namespace

// If two pets share a key, the one in the lower slot is returned. The pointer leads into the
// player's own slots and is not a copy.
const PetSlot* pet_slot_by_name(const CGame* game, const std::string& name) {
  if (name.empty() || game == nullptr || game->player == nullptr) return nullptr;
  const auto wanted = name_key(name.data(), name.size());
  for (const PetSlot& pet : game->player->pets) {
    if (!pet.occupied()) continue;
    if (name_key(pet.name.data(), pet.name.size()) == wanted) return &pet;
  }
  return nullptr;
}

int pet_kind_by_name(const CGame* game, const std::string& name) {
  const PetSlot* pet = pet_slot_by_name(game, name);
  return pet != nullptr ? pet->species : 0;
}

// Kinds 1 to 3 give null as well, so they get neither sounds of their own nor hit sparks here.
const PetKind* pet_kind_row_for_object(const CGame* game, const MapCell& cell) {
  if (cell.object_type != 55) return nullptr;
  const int kind = pet_kind_by_name(game, cell.name);
  return kind > 3 ? pet_kind(kind) : nullptr;
}

const PetSoundRow* pet_sound_row(int kind) {
  if (kind < 0 || kind >= static_cast<int>(kRows.size())) return nullptr;
  return &kRows[static_cast<std::size_t>(kind)];
}

// Distance is the larger of the two offsets, so a diagonal neighbour at (1, 1) is near and (2, 0)
// is not.
int pet_attack_is_near(const PetKind& kind, int dx, int dy) {
  return kind.close_attack != 0 && std::max(std::abs(dx), std::abs(dy)) <= 1 ? 1 : 0;
}

bool pet_uses_own_sounds(const CGame* game, const MapCell& cell) {
  if (cell.object_type != 55 || pet_slot_by_name(game, cell.name) == nullptr) return false;
  // With pet sounds switched off the answer is true for any pet of the player's, whatever its
  // kind, while play_pet_sounds plays nothing.
  if (!pet_sounds_on()) return true;
  return own_row(pet_kind_row_for_object(game, cell)) != nullptr;
}

void play_pet_sound_file(const char* name, int distance, int pan) {
  if (name == nullptr || *name == '\0') return;
  // A sink that has been set takes the place of the audio manager, so the sound is reported and
  // not played.
  if (sink()) {
    sink()(name, distance, pan);
    return;
  }
  AudioManager::instance().play_named_sound(name, distance, pan);
}

// Steps, blows, hurt and death look only at the current frame and not at the one before, so call
// this once per frame change; a second call on the same frame plays the sound again.
void play_pet_sounds(CGame* game, const MapCell& cell, int distance, int pan) {
  if (!pet_sounds_on()) return;
  const PetKind* kind = pet_kind_row_for_object(game, cell);
  const PetSoundRow* row = own_row(kind);
  if (row == nullptr) return;
  const int f = cell.animation.frame;
  switch (cell.animation.action) {
    case 0: {
      const int n = idle_count(*row);
      if (n == 0) break;
      PetSoundState& s = schedules().of(cell.object_id);
      const std::uint32_t now = now_ms();
      // The first visit only sets a time. Due at 15000 and called at 15200, it plays and picks a
      // new time; called at 140000 it is 125 seconds late, past the limit, so it only picks a new
      // time.
      if (s.next_idle_ms != 0 && now >= s.next_idle_ms && now - s.next_idle_ms <= kIdleStaleMs) {
        play_pet_sound_file(row->idle[s.idle_count % static_cast<std::uint32_t>(n)], distance, pan);
        ++s.idle_count;
      } else if (s.next_idle_ms != 0 && now < s.next_idle_ms) {
        break;
      }
      s.next_idle_ms = now + random_idle_delay();
      break;
    }
    case 1:
    case 2: {
      if (row->step_a == nullptr || f != row->step_frame) break;
      PetSoundState& s = schedules().of(cell.object_id);
      const std::uint32_t kinds = row->step_b != nullptr ? 2 : 1;
      // Even steps use step_a and odd ones step_b. With a single file the remainder is always 0,
      // so the null step_b is never reached.
      play_pet_sound_file(s.step_count % kinds == 0 ? row->step_a : row->step_b, distance, pan);
      ++s.step_count;
      break;
    }
    case 3:
    case 8:
      // The action arguments are the offset to the target in tiles, which decides between the near
      // and the far frame.
      if (f == attack_frame(*kind, cell.action_args[0], cell.action_args[1])) {
        play_pet_sound_file(row->attack, distance, pan);
      }
      break;
    case 6:
    case 7:
      if (f == 1) play_pet_sound_file(row->hurt, distance, pan);
      break;
    case 10:
      if (f == 1) play_pet_sound_file(row->death, distance, pan);
      break;
    default:
      break;
  }
}

// Adds one spark when a pet's blow lands. Only action 3 counts, though action 8 also plays the
// attack sound, and an offset of (0, 0) has no target tile to mark.
void add_pet_hit_spark(const CGame* game, const MapCell& cell, int cell_x, int cell_y) {
  if (cell.object_type != 55 || cell.animation.action != 3) return;
  const int dx = cell.action_args[0];
  const int dy = cell.action_args[1];
  if (dx == 0 && dy == 0) return;
  const PetKind* kind = pet_kind_row_for_object(game, cell);
  if (kind == nullptr) return;
  const bool near = pet_attack_is_near(*kind, dx, dy) == 1;
  const int frame = near ? kind->near_frame : kind->far_frame;
  // Comparing with previous_frame lets the spark through only on the change to the hit frame, not
  // again while that frame stays.
  if (cell.animation.frame != frame || cell.animation.previous_frame == frame) return;
  if (kind->spark < 1 || kind->spark > 5) return;
  const int e = kind->spark - 1;
  std::vector<PetHitSpark>& list = sparks();
  // New sparks go at the back, so the front one is the oldest and makes room when the list is
  // full.
  if (list.size() >= kMaxPetHitSparks) list.erase(list.begin());
  // Far and close keys alternate, hence the factor of 2. The close key is used only when a close
  // attacker strikes from afar: for spark 5, e is 4, giving 25680 when near and 25681 from a
  // distance.
  const std::int32_t key = (kind->close_attack == 0 || near ? kSparkFarKey : kSparkCloseKey) + 2 * e;
  // Stored in map pixels, so the camera can move while it shows: a pet at (10, 5) hitting (1, 0)
  // gives x = 352 and y = 160 - 36 = 124.
  list.push_back({(cell_x + dx) * kCell, (cell_y + dy) * kCell - kSparkLift, now_ms(), key});
}

// Draws the sparks and then drops those that have run out; without a game it still does the second
// part.
void draw_pet_hit_sparks(CGame* game) {
  std::vector<PetHitSpark>& list = sparks();
  if (list.empty()) return;
  const std::uint32_t now = now_ms();
  if (game != nullptr) {
    const int vx = game->camera.x;
    const int vy = game->camera.y;
    auto& state = qm::shared::render::view_projection_state();
    for (const PetHitSpark& s : list) {
      // The subtraction is done in 32 bits before widening, so it stays right when the millisecond
      // clock wraps round.
      const std::int64_t k = static_cast<std::int64_t>(now - s.start_ms) / kPetSparkFrameMs;
      if (k >= kPetSparkFrames) continue;
      qm::shared::sprite::ISprite* sprite = game->sprites.get(static_cast<std::uint64_t>(s.sprite_key));
      if (sprite == nullptr) continue;
      const int x = s.x - vx;
      const int y = s.y - vy;
      // In the 3D view the spark stands at the target's foot, not at its
      // own lifted corner.
      const qm::shared::render::SpriteDrawState saved = state;
      auto& o = state.options;
      o.anchor_lock_request = false;
      o.height_ramp = false;
      o.anchor_locked = true;
      o.anchor_x = static_cast<float>(x);
      // Adding the lift back gives the height of the target tile that was stored less 36.
      o.anchor_y = static_cast<float>(y + kSparkLift);
      o.point_offset_x = 0.0f;
      o.point_offset_y = 0.0f;
      sprite->draw(x, y, static_cast<int>(k), nullptr);
      // Only the SpriteDrawState part is put back, and after each spark, so the anchor set here
      // doesn't leak into whatever is drawn next.
      static_cast<qm::shared::render::SpriteDrawState&>(state) = saved;
    }
  }
  list.erase(std::remove_if(list.begin(), list.end(),
                            [now](const PetHitSpark& s) {
                              // The limit equals the one that stops drawing above. Removal keeps
                              // the order, which add_pet_hit_spark relies on to find the oldest in
                              // front.
                              return static_cast<std::int64_t>(now - s.start_ms) >= kPetSparkFrames * kPetSparkFrameMs;
                            }),
             list.end());
}

const std::vector<PetHitSpark>& pet_hit_sparks() { return sparks(); }

// Only looks: unlike Schedules::of it adds no entry and doesn't count as a use. The pointer holds
// until the table next changes.
const PetSoundState* pet_sound_state(std::uint16_t object_id) {
  for (const Schedule& s : schedules().entries) {
    if (s.object_id == object_id) return &s.state;
  }
  return nullptr;
}

// Passing an empty function sends sounds to the audio manager again.
void set_pet_sound_sink(std::function<void(const std::string&, int, int)> f) { sink() = std::move(f); }

void reset_pet_sounds() {
  schedules() = {};
  sparks().clear();
}

}  // namespace qm::client::pets
