// The arena's notification records as the server lays them out: little-endian
// and packed, each kept whole with the message id and sub-code in front, so a
// field's offset is its offset in the notification. Read and written field by
// field, never by copying memory, so the layout holds on any host.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr std::uint32_t kArenaNotifyId = 0x0FA314D0;
inline constexpr std::uint16_t kArenaRoomStateCode = 3175;
inline constexpr std::uint16_t kArenaHitEventCode = 3176;
inline constexpr std::uint16_t kArenaLiveDuelsCode = 3236;
inline constexpr std::uint16_t kArenaQueueStateCode = 3237;
inline constexpr std::uint16_t kArenaFighterPositionsCode = 3238;

inline constexpr std::size_t kArenaMemberSlots = 4;
inline constexpr std::size_t kArenaWagerSlots = 3;
inline constexpr std::size_t kArenaLiveDuelEntries = 3;
// Names hold 10 characters and their NUL.
inline constexpr std::size_t kArenaNameBytes = 11;
inline constexpr std::size_t kArenaResultTextBytes = 64;
inline constexpr std::size_t kArenaAppearanceBytes = 68;
inline constexpr std::uint8_t kArenaSpectatorSlot = 0xFE;
// What the window writes as its own slot while the player is in no room.
inline constexpr std::uint8_t kArenaNoSlot = 255;

enum ArenaRoomPhase : std::uint8_t {
  kArenaPhaseNone = 0,
  kArenaPhaseForming = 1,
  kArenaPhaseWagering = 2,
  kArenaPhasePreparation = 3,
  kArenaPhaseFighting = 4,
  kArenaPhaseFinished = 5,
};

enum ArenaQueueState : std::uint8_t {
  kArenaQueueIdle = 0,
  kArenaQueueSearching = 1,
  kArenaQueueMatchFound = 2,
};

#pragma pack(push, 1)

struct ArenaWagerItem {
  std::int16_t item_id = 0;  // below 0: no item
  std::int16_t attribute_value = 0;
  std::uint8_t attribute_byte1 = 0;
  std::uint8_t unused5 = 0;
  std::uint8_t attribute_byte2 = 0;
  std::uint8_t unused7 = 0;
  std::uint8_t attribute_byte3 = 0;
  std::uint8_t unused9 = 0;
  std::uint8_t attribute_byte4 = 0;
  std::uint8_t unused11 = 0;
  std::uint8_t attribute_byte5 = 0;
  std::uint8_t unused13 = 0;
  std::int16_t durability = 0;
  std::uint16_t attribute_word1 = 0;
  std::uint16_t attribute_word2 = 0;
  std::int16_t gem_ids[3] = {};
  std::uint8_t gem_levels[3] = {};
  std::uint8_t colour_index = 0;
  std::uint8_t attribute_byte6 = 0;
  std::uint8_t unused31 = 0;
};

struct ArenaMemberRecord {
  std::uint8_t occupied = 0;
  std::uint8_t team = 0;
  std::uint8_t accepted = 0;
  std::uint8_t ready = 0;
  std::uint8_t alive = 0;
  std::uint8_t wagered_item_count = 0;
  std::uint8_t unused6[2] = {};
  std::int32_t wagered_gold = 0;
  char name[kArenaNameBytes] = {};
  std::uint8_t unused23 = 0;
  std::int16_t health = 0;
  std::int16_t mana = 0;
  std::int16_t character_type = 0;
  std::uint8_t unused30[2] = {};
  // The member's figure record, handed unchanged to the figure drawer.
  std::uint8_t appearance[kArenaAppearanceBytes] = {};
  ArenaWagerItem wagered_items[kArenaWagerSlots];
};

struct ArenaRoomRecord {
  std::uint32_t message_id = 0;
  std::uint16_t sub_code = 0;
  std::uint8_t phase = 0;  // ArenaRoomPhase
  std::uint8_t mode = 0;   // 0 "1 VS 1", 1 "2 VS 2"
  std::uint8_t own_slot = 0;
  std::uint8_t slot_count = 0;
  std::int16_t timer = 0;
  std::uint8_t result_kind = 0;
  std::uint8_t rounds_to_win = 0;
  std::uint8_t team_a_rounds = 0;
  std::uint8_t team_b_rounds = 0;
  char result_text[kArenaResultTextBytes] = {};
  ArenaMemberRecord members[kArenaMemberSlots];
  std::uint8_t arena = 0;
  std::uint8_t spectators_allowed = 0;
  std::uint8_t watcher_count = 0;
  std::uint8_t unused867 = 0;
};

struct ArenaQueueRecord {
  std::uint32_t message_id = 0;
  std::uint16_t sub_code = 0;
  std::uint8_t queue_state = 0;  // ArenaQueueState
  std::uint8_t mode = 0;
  std::uint8_t arena = 0;
  std::uint8_t rounds_to_win = 0;
  std::uint16_t queue_seconds = 0;
  std::uint8_t accept_seconds = 0;
  std::uint8_t accepted_mask = 0;
  std::uint8_t own_index = 0;
  std::uint8_t player_count = 0;
  std::uint8_t unused16[2] = {};
  char names[kArenaMemberSlots][kArenaNameBytes] = {};
};

struct ArenaLiveDuelEntry {
  std::uint8_t arena = 0;
  std::uint8_t unused1[3] = {};
  std::uint8_t team_a_rounds = 0;
  std::uint8_t team_b_rounds = 0;
  std::uint8_t spectatable = 0;
  std::uint8_t watchers = 0;
  std::int16_t seconds_left = 0;  // below 0: unknown
  std::uint8_t fighter_teams[kArenaMemberSlots] = {};
  char fighter_names[kArenaMemberSlots][kArenaNameBytes] = {};
};

struct ArenaLiveDuelsRecord {
  std::uint32_t message_id = 0;
  std::uint16_t sub_code = 0;
  std::uint8_t count = 0;
  std::uint8_t arenas_in_use = 0;
  std::uint8_t unused8[6] = {};
  ArenaLiveDuelEntry entries[kArenaLiveDuelEntries];
};

struct ArenaHitEvent {
  std::uint32_t message_id = 0;
  std::uint16_t sub_code = 0;
  std::uint16_t sequence = 0;
  std::int8_t source_slot = 0;
  std::int8_t target_slot = 0;
  std::int16_t amount = 0;
  std::uint8_t emphasised = 0;
  std::uint8_t unused13 = 0;
};

struct ArenaFighterPositions {
  std::uint32_t message_id = 0;
  std::uint16_t sub_code = 0;
  std::uint8_t unread6[4] = {};
  std::int16_t x[kArenaMemberSlots] = {};  // tiles; below 0: unknown
  std::int16_t y[kArenaMemberSlots] = {};
};

#pragma pack(pop)

inline constexpr std::size_t kArenaWagerItemSize = 32;
inline constexpr std::size_t kArenaMemberRecordSize = 196;
inline constexpr std::size_t kArenaRoomRecordSize = 868;
inline constexpr std::size_t kArenaQueueRecordSize = 62;
inline constexpr std::size_t kArenaLiveDuelEntrySize = 58;
inline constexpr std::size_t kArenaLiveDuelsRecordSize = 188;
inline constexpr std::size_t kArenaHitEventSize = 14;
inline constexpr std::size_t kArenaFighterPositionsSize = 26;

static_assert(sizeof(ArenaWagerItem) == kArenaWagerItemSize);
static_assert(sizeof(ArenaMemberRecord) == kArenaMemberRecordSize);
static_assert(sizeof(ArenaRoomRecord) == kArenaRoomRecordSize);
static_assert(sizeof(ArenaQueueRecord) == kArenaQueueRecordSize);
static_assert(sizeof(ArenaLiveDuelEntry) == kArenaLiveDuelEntrySize);
static_assert(sizeof(ArenaLiveDuelsRecord) == kArenaLiveDuelsRecordSize);
static_assert(sizeof(ArenaHitEvent) == kArenaHitEventSize);
static_assert(sizeof(ArenaFighterPositions) == kArenaFighterPositionsSize);

// Each reader fills the record from a notification of at least the record's
// size and returns false, leaving it untouched, for a shorter one. Bytes past
// the record are not looked at.
bool read_arena_room(const std::uint8_t* bytes, std::size_t length, ArenaRoomRecord& out);
bool read_arena_queue(const std::uint8_t* bytes, std::size_t length, ArenaQueueRecord& out);
bool read_arena_live_duels(const std::uint8_t* bytes, std::size_t length,
                            ArenaLiveDuelsRecord& out);
bool read_arena_hit_event(const std::uint8_t* bytes, std::size_t length, ArenaHitEvent& out);
bool read_arena_fighter_positions(const std::uint8_t* bytes, std::size_t length,
                            ArenaFighterPositions& out);

// Each writer fills exactly the record's size at `out`.
void write_arena_room(const ArenaRoomRecord& record, std::uint8_t* out);
void write_arena_queue(const ArenaQueueRecord& record, std::uint8_t* out);
void write_arena_live_duels(const ArenaLiveDuelsRecord& record, std::uint8_t* out);
void write_arena_hit_event(const ArenaHitEvent& record, std::uint8_t* out);
void write_arena_fighter_positions(const ArenaFighterPositions& record, std::uint8_t* out);

// A fresh member: all zero but the figure's eight item pairs, which a new
// figure holds as (0, -1).
ArenaMemberRecord empty_arena_member();
// A fresh room: zeros with fresh members.
ArenaRoomRecord empty_arena_room();

