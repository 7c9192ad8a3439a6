// The local player's record: who the player is on the map, how they look,
// what their commands are doing, what they carry, their pets and mounts.
// One record lives at a time in a process-wide slot; the game keeps a plain
// pointer to it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "client/core/static_data/static_data_state.h"
#include "client/net/net_session_host.h"
#include "client/ui/hud/hud_player_fields.h"

class CItem;
class CMapData;

// The map-enter bookkeeping of the player's movement.
struct MotionState {
  std::uint16_t state_word = 256;
  std::int32_t step_count = 0;
  std::int32_t frame_count = 0;
  std::int16_t target_index = -1;

  void reset() { *this = MotionState{}; }
};

// The drawing block (68 bytes) and the appearance record (70 bytes) of the
// player's own figure, laid out as the server sends them for every object.
inline constexpr std::size_t kAppearanceBlockSize = 68;
inline constexpr std::size_t kStatusBlockSize = 70;
inline constexpr std::size_t kDrawingBlockSize = kAppearanceBlockSize;
inline constexpr std::size_t kAppearanceRecordSize = kStatusBlockSize;

// The eight equipment words of a drawing block start here, four bytes apart,
// each followed by its companion word.
inline constexpr std::size_t kFirstEquipmentWord = 28;
inline constexpr std::size_t kEquipmentWordCount = 8;
inline constexpr std::size_t kDrawingMountByte = 26;
inline constexpr int kHighestMount = 24;

inline constexpr std::size_t kPetSlots = 3;
inline constexpr std::size_t kMountSlots = 50;
inline constexpr std::size_t kMountValueCount = 5;
inline constexpr std::size_t kKnownSpellSlots = 100;
inline constexpr std::size_t kSkillSlots = 60;
inline constexpr std::size_t kPetBonusCount = 17;
// What each of the pets' bonuses adds to, in the record's order.
enum class PetBonusStat : std::size_t {
  kHp, kMana, kStrength, kDexterity, kMagic, kPhysAbsorption, kMagicResistance, kPhysicalDamage,
  kMagicalDamage, kHitRate, kManaSave, kCritical, kCrushDamage, kExperience, kGold, kPoisonResist,
  kMagicAbsorption
};

struct PetSlot {
  // 0 = empty, else the pet's species.
  std::uint8_t species = 0;
  std::array<char, 20> name{};
  std::uint8_t spare = 0;
  std::uint8_t level = 0;
  std::int32_t hp = 0;
  std::int32_t max_hp = 0;
  std::int32_t hunger = 100;
  std::int32_t mana = 0;
  std::int32_t max_mana = 0;
  // Worked out by the pet notification from the values above and the time.
  std::uint32_t respawn_at = 0;
  std::uint8_t pet_class = 0;
  std::array<std::uint8_t, 3> spells{};
  std::uint8_t spell_slots = 1;
  std::uint8_t quest_mode = 0;
  // 0 peace, 1 attack, 2 aggro.
  std::uint8_t combat_mode = 1;

  bool occupied() const { return species != 0; }
};

// One pet of the player's pet list as the world drawing matches it: the first
// five bytes of the pet object's name and the pet kind (1..12).
struct PetTableEntry {
  std::array<char, 5> key{};
  std::uint8_t kind = 0;
  // labels: what the pet's label shows; the name may fill all 20 bytes
  // without a terminator, the mode is 0 peace, 2 aggro, else attack
  std::array<char, 20> name{};
  std::int8_t level = 0;
  std::uint8_t health_percent = 0;
  std::uint8_t second_percent = 0;
  std::uint8_t mode = 1;
  // The entry's fifth value byte, which no drawing reads.
  std::uint8_t extra = 0;
};
inline constexpr std::size_t kPetTableSize = 50;

// One mount; its five one-byte values sit in the record's parallel arrays
// (`CPlayer::mount_values`) at the same index.
struct MountEntry {
  std::int32_t id = 0;
  std::uint8_t kind = 0;
  std::uint8_t flag = 0;
  std::array<char, 16> name{};
  std::int32_t value = 0;
  std::uint8_t state = 0;
};

// Member names other code already used stay as references to the one
// storage, so both names read and write the same value. The 70-byte
// appearance record is `status`: `appearance` has always been the 68-byte
// drawing block here.
class CPlayer : public HudPlayerFields {
 public:
  CPlayer();
  ~CPlayer();
  // The name references bind to this object's own storage.
  CPlayer(const CPlayer&) = delete;
  CPlayer& operator=(const CPlayer&) = delete;
  CPlayer(CPlayer&&) = delete;
  CPlayer& operator=(CPlayer&&) = delete;

  // Command state: what the player asked for and whether the next request
  // may go out. `commands` holds the part the network session resets.
  std::int16_t dest_x = 0;
  std::int16_t dest_y = 0;
  std::uint8_t action = 0;
  qm::shared::net::PlayerMotionState commands;
  std::uint8_t& ready = commands.command_ready;
  std::uint32_t& last_command_ms = commands.last_motion_command;
  std::uint8_t& pending_commands = commands.unanswered;
  std::int32_t predicted_x = -1;
  std::int32_t predicted_y = -1;
  // Set by a rejected step: the next search does not step back onto the
  // predicted tile once.
  std::uint8_t correction_pending = 0;
  // 0: obstacles are passed trying the directions clockwise, 1 counter-clockwise.
  std::uint8_t turn_side = 0;
  std::uint8_t pending_facing = 0;
  std::uint32_t busy_until_ms = 0;
  MotionState motion;

  // Identity and tile.
  std::string name;
  std::uint16_t object_id = 0;
  std::int16_t appearance_type = 0;
  std::int16_t x = 0;
  std::int16_t y = 0;
  std::uint8_t direction = 0;
  // A push the server ordered after a hit, and the amount shown with it.
  std::int16_t dash_direction = 0;
  std::int32_t dash_value = 0;

  // Values (mp, sp, hunger, experience and poisoned come with the HUD's fields).
  std::int32_t hp = 0;
  std::uint8_t status_received = 0;
  // Strength, vitality, dexterity, intelligence, magic, agility.
  std::array<std::int32_t, 6> base_stats{};
  std::int32_t& strength = base_stats[0];
  std::int32_t& vitality = base_stats[1];
  std::int32_t& dexterity = base_stats[2];
  std::int32_t& intelligence = base_stats[3];
  std::int32_t& magic = base_stats[4];
  std::int32_t& agility = base_stats[5];
  // The class path the Oathmere answer chose (0 none).
  std::uint8_t class_byte = 0;
  std::int32_t level = 0;
  std::int32_t stat_points = 0;
  std::array<std::int16_t, 6> pending_stat_changes{};
  std::int32_t pk_count = 0;
  std::int32_t enemy_kills = 0;
  std::int32_t contribution = 0;
  // The prize gold the city hall officer pays out.
  std::int32_t prize_gold = 0;
  std::int32_t reputation = 0;
  std::int32_t& super_attacks = critical_count;
  std::int32_t special_ability_type = 0;
  std::int32_t special_ability_wait_s = 0;

  // The own figure.
  std::array<std::uint8_t, kDrawingBlockSize> drawing{};
  std::array<std::uint8_t, kAppearanceRecordSize> status{};
  std::array<std::uint8_t, kAppearanceRecordSize> illusion_appearance{};
  std::array<std::uint8_t, kDrawingBlockSize> illusion_drawing{};

  std::array<std::uint8_t, kKnownSpellSlots> spells_known{};
  // 0..100 per skill; at 100 a weapon's skill counts as mastered.
  std::array<std::uint8_t, kSkillSlots> skill_levels{};
  std::uint8_t& magic_percent = skill_levels[4];

  // Status flags.
  std::uint8_t& attack_mode = combat_mode;
  std::uint8_t& safe_attack_mode = safe_attack;
  std::uint8_t language_confused = 0;
  std::uint8_t frozen = 0;
  std::uint8_t auto_attack_mode = 0;
  std::uint8_t alt_held = 0;
  std::uint8_t special_ability_ready = 0;
  // Town flags, from the town text (apply_town_flags).
  std::uint8_t is_hunter = 0;
  std::uint8_t is_vuzariv = 0;
  std::uint8_t is_citizen = 0;
  std::uint8_t is_game_master = 0;
  // 0 for a traveller (no town), 1 for Vuzariv, 2 for the other town.
  int town() const { return is_citizen == 0 ? 0 : (is_vuzariv != 0 ? 1 : 2); }
  std::int32_t crusade_site_x = -1;
  std::int32_t crusade_site_y = -1;

  // Inventory, enchanting bag and warehouse; null = empty slot.
  std::array<std::unique_ptr<CItem>, kInventorySlots> inventory;
  std::array<std::array<std::int32_t, 17>, 15> shard_counts{};
  std::array<std::array<std::int32_t, 17>, 18> fragment_counts{};
  std::array<std::array<std::int32_t, 20>, 9> slaying_counts{};
  // Kept for recovery, in arrival order.
  std::vector<std::unique_ptr<CItem>> bag_items;
  std::vector<std::unique_ptr<CItem>>& disenchanted_items = bag_items;
  std::array<std::unique_ptr<CItem>, kWarehouseSlots> warehouse;

  // Pets.
  std::array<PetSlot, kPetSlots> pets{};
  // 0..2; any larger value: no pet equipped.
  std::uint32_t equipped_pet_slot = 0xFFFFFFFFU;
  // The slot the pet window shows; above 2 reads as 0.
  std::uint8_t selected_pet_slot = 0;
  // At most kPetTableSize entries, oldest first.
  std::vector<PetTableEntry> pet_table;
  // The first two add to the maximum HP and MP.
  std::array<std::int32_t, kPetBonusCount> pet_bonuses{};
  // When the server's push order arrived.
  std::uint32_t dash_start_ms = 0;

  // labels: the player's own guild (rank -1 none; role bit 0 raidmaster,
  // bit 1 huntmaster; mark kind 255 a custom mark) and wanted value; the
  // worn title lives in CGame::titles
  std::string guild_name;
  std::int32_t guild_rank = -1;
  std::uint8_t guild_role = 0;
  std::uint8_t guild_mark_kind = 0;
  std::int32_t wanted = 0;

  // Mounts, oldest first.
  std::array<MountEntry, kMountSlots> mounts{};
  std::array<std::array<std::uint8_t, kMountSlots>, kMountValueCount> mount_values{};
  std::int32_t mount_count = 0;

  // Per-map values the map enter clears.
  std::uint8_t map_flag = 0;
  std::uint8_t map_flag_second = 0;
  std::array<std::int32_t, 3> map_values{};
  std::int32_t value_a = 0;
  std::int32_t value_b = 0;
  // 0 Vuzariv, otherwise Zazuvi.
  std::uint8_t side = 0;
  // Set from the drawing block's byte 4 at map enter.
  std::uint8_t appearance_flag = 0;
  std::uint8_t action_flag = 0;

  // Names the record was first reached by.
  std::int16_t& tile_x = x;
  std::int16_t& tile_y = y;
  std::int16_t& player_type = appearance_type;
  std::array<std::uint8_t, kDrawingBlockSize>& appearance = drawing;
  std::uint8_t& game_master = is_game_master;
  std::uint8_t& citizen = is_citizen;
  std::int32_t& construction_points = value_a;
  // 1 walk, 2 run: the command code.
  std::uint8_t& motion_byte = action;
  std::int32_t& levelup_points = stat_points;
  std::array<std::int16_t, 6>& levelup_increments = pending_stat_changes;

  // The mount number of the drawing block; above kHighestMount counts as none.
  int mount() const;

  // Back to "no command": ready, nothing predicted, nothing pending.
  void reset_command_state();
  // The direction of the next step from one tile toward another, 0 for none.
  std::uint8_t next_step_direction(int from_x, int from_y, int to_x, int to_y, const CMapData& map,
                                   bool skip_back, bool reversed);
  // Chooses `turn_side` for the way from the tile to the destination.
  void step_toward(int from_x, int from_y, const CMapData& map);
  // Walk, run, dash and charge wait for the start-up delay on the motion clock.
  void set_action(std::uint8_t code);
};

// Motion-clock milliseconds before walking, running, dashing or charging are
// taken; 0 = none. Process-wide; cleared once reached.
std::int32_t& action_start_delay_ms();

// A drawing block with no equipment: every word 0, the companion words -1.
std::array<std::uint8_t, kDrawingBlockSize> empty_drawing_block();

struct PlayerTownFlags {
  std::uint8_t is_hunter;
  std::uint8_t is_vuzariv;
  std::uint8_t is_citizen;
};

// The flags a town text gives: the first town name the text begins with.
PlayerTownFlags town_flags_for(std::string_view town);
// Applied each time the player-status message arrives.
void apply_town_flags(CPlayer& player, std::string_view town);

// The pet window's slot after the pet notification: the server's choice when
// it is 0..2, else the shown slot while it holds a pet, else the first
// occupied slot, else unchanged.
void choose_selected_pet_slot(CPlayer& player, int server_choice);

// Updates the entry with the same id and kind, or appends one; with all slots
// in use the oldest entry goes first. Returns the entry's index.
std::size_t store_mount(CPlayer& player, const MountEntry& entry,
                        const std::array<std::uint8_t, kMountValueCount>& values);
// Up to 15 bytes of the text, NUL-padded.
void set_mount_name(MountEntry& entry, std::string_view text);

// The process-wide owning slot the game screen fills on every entry into the world.
std::unique_ptr<CPlayer>& player_record_slot();

// Entry into the world: a new record replaces the old one and keeps only the
// old record's drawing block (zeros when there was none). Returns the new record.
CPlayer* renew_player_record();
