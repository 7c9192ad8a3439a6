// Decoders of the eight static-data table messages into the game object's
// tables. Each checks the message before it stores anything and only then
// hands it to the cache, so a rejected message never reaches a cache file.
#pragma once

#include <cstddef>
#include <cstdint>

class CItem;
struct CoreGameState;
struct StaticDataState;

enum ConfigTableId : int {
  kTableItems = 0,
  kTableMagic,
  kTableSkills,
  kTableNpcTypes,
  kTableMapNames,
  kTableBalance,
  kTablePalette,
  kTableAttributes,
};

inline constexpr std::size_t kItemRecordSize = 104;
// The item name's field is 42 bytes; a name that fills it without a NUL keeps
// this many.
inline constexpr std::size_t kItemNameKept = 41;
inline constexpr std::size_t kSpellRecordSize = 52;
inline constexpr std::size_t kSkillRecordSize = 46;
inline constexpr std::size_t kNpcRecordSize = 27;
inline constexpr std::size_t kMapNameRecordSize = 42;
inline constexpr std::size_t kPaletteRecordSize = 4;
inline constexpr std::size_t kPrimaryAttributeRecordSize = 133;
inline constexpr std::size_t kSecondaryAttributeRecordSize = 100;

// Map keys are the server's and only a cache check or a reload empties the
// map, so a server that keeps sending new keys would grow it without end; a
// world's maps need far fewer names than this.
inline constexpr std::size_t kMapNameLimit = 4096;
inline constexpr char kMapNameLimitLine[] = "Map-name table is full";

// Copies one item-table record (kItemRecordSize bytes, all of them read) into
// `item`; the caller checks the id and the length first.
void decode_item(const std::uint8_t* record, CItem& item);

class StaticDataTables {
 public:
  StaticDataTables(CoreGameState& core, StaticDataState& state) : core_(core), state_(state) {}

  bool read_item_table(const std::uint8_t* bytes, std::size_t length);
  bool read_spell_table(const std::uint8_t* bytes, std::size_t length);
  bool read_skill_table(const std::uint8_t* bytes, std::size_t length);
  bool read_npc_type_table(const std::uint8_t* bytes, std::size_t length);
  bool read_map_name_table(const std::uint8_t* bytes, std::size_t length);
  bool read_balance_formulas(const std::uint8_t* bytes, std::size_t length);
  bool read_colour_palette(const std::uint8_t* bytes, std::size_t length);
  bool read_attribute_types(const std::uint8_t* bytes, std::size_t length);
  // The reader of table 0..7; false for another number.
  bool read_table(int table, const std::uint8_t* bytes, std::size_t length);

  // Whether the table has entries (the test of the cache check).
  bool has_entries(int table) const;
  // Forgets every item, spell and skill definition (before a cache check).
  void clear_definitions();
  // Links the player record's worn inventory slots to their equip positions;
  // true when any was linked (never without a player record).
  bool relink_equipment();

 private:
  CoreGameState& core_;
  StaticDataState& state_;
};

// What a replay hands to its callback: the decoders and the table they fill.
struct TableReplayContext {
  StaticDataTables* tables = nullptr;
  int table = -1;
};

// The replay callback of ConfigCache::load_table; `context` is a TableReplayContext.
bool replay_table_packet(const std::uint8_t* bytes, int length, void* context);

// Replays table `table` from its cache file through the decoders.
bool replay_cached_table(StaticDataTables& tables, int table);
