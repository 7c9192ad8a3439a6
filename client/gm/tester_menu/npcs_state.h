// The NPCs tab's mirror of the server's NPC types: the catalogue, the
// selected type's fields, its drop table and its spell list. The client keeps
// no NPC data of its own; every value here came in a reply.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tester_menu {

inline constexpr int kNpcsTab = 5;

inline constexpr int kNpcSearchFieldId = 19;
inline constexpr int kDropSearchFieldId = 20;
inline constexpr int kDropCellFieldId = 21;
inline constexpr int kSpellSearchFieldId = 25;
// A type field's input is its field id plus this.
inline constexpr int kNpcFieldInputBase = 100;

// The tab keeps values for field ids below this only.
inline constexpr int kNpcFieldSlots = 64;
inline constexpr int kMaxNpcSpells = 32;
// The magic table's ids.
inline constexpr int kMagicSlots = 100;

inline constexpr int kNpcFilterAll = 0;
inline constexpr int kNpcFilterBosses = 1;
inline constexpr int kNpcFilterDrops = 2;
// Filters from here on are tiers: filter - 2.
inline constexpr int kNpcFilterFirstTier = 3;

inline constexpr int kNpcSubtabCore = 0;
inline constexpr int kNpcSubtabCombat = 1;
inline constexpr int kNpcSubtabAi = 2;
inline constexpr int kNpcSubtabDrops = 3;
inline constexpr int kNpcSubtabMagic = 4;

// Fields that mean something to the client beyond display.
inline constexpr int kFieldHp = 1;
inline constexpr int kFieldBossLevel = 3;
inline constexpr int kFieldDropTable = 12;
inline constexpr int kFieldTier = 13;
inline constexpr int kFieldMagicLevel = 28;
inline constexpr int kFieldMaxMana = 32;

struct NpcTypeEntry {
  std::int32_t type_id = 0;
  std::int32_t sprite = 0;
  std::int32_t boss_level = 0;
  std::int32_t tier = 0;
  std::int32_t hp = 0;
  // 0 or less: none.
  std::int32_t drop_table = 0;
  std::int32_t on_map = 0;
  std::string name;
  // The sort and search key.
  std::string name_lower;
};

struct NpcFieldDef {
  std::int32_t id = 0;
  const char* label = "";
  const char* hint = "";
};

struct NpcTypeDetail {
  bool loaded = false;
  std::int32_t type_id = 0;
  std::int32_t sprite = 0;
  std::int32_t on_map = 0;
  std::string name;
  std::array<std::int32_t, kNpcFieldSlots> values{};
  std::array<bool, kNpcFieldSlots> known{};
};

struct DropEntry {
  std::int32_t item_id = 0;
  std::int32_t tier = 0;
  std::int32_t weight = 0;
  std::int32_t min_count = 0;
  std::int32_t max_count = 0;
  bool operator==(const DropEntry&) const = default;
};

struct NpcDropView {
  // The table, or the fact that the type has none, is known.
  bool loaded = false;
  // 0 or less: the type has no table.
  std::int32_t table_id = 0;
  std::int32_t npc_type = 0;
  std::int32_t shared_by = 0;
  std::string name;
  std::vector<DropEntry> entries;
};

struct NpcSpellView {
  bool loaded = false;
  std::int32_t npc_type = 0;
  std::int32_t magic_level = 0;
  std::int32_t max_mana = 0;
  // In the server's order, at most kMaxNpcSpells.
  std::vector<std::int32_t> spells;
};

struct npcs_tab_state {
  // The list.
  std::vector<NpcTypeEntry> npc_types;
  std::uint32_t npc_types_requested_at = 0;
  std::string npc_search;
  std::int32_t npc_filter = kNpcFilterAll;
  std::int32_t npc_list_scroll = 0;
  std::int32_t selected_npc_type = 0;

  // The selected type's detail.
  NpcTypeDetail npc_detail;
  std::map<std::int32_t, std::string> npc_field_edits;
  std::int32_t npc_subtab = kNpcSubtabCore;
  std::int32_t npc_fields_scroll = 0;

  // The drop table.
  NpcDropView npc_drop_view;
  std::string drop_search;
  std::int32_t drop_add_tier = 1;
  std::int32_t drop_list_scroll = 0;
  std::int32_t drop_edit_row = -1;
  // 1 weight, 2 minimum, 3 maximum.
  std::int32_t drop_edit_column = 0;
  std::string drop_cell_text;
  // The entry the first click on an "x" armed; the second click removes it
  // only while the view still holds an equal one.
  DropEntry drop_remove_armed;

  // The spell list.
  NpcSpellView npc_spells;
  std::string spell_search;
  std::int32_t npc_spells_scroll = 0;
  std::int32_t spell_candidates_scroll = 0;
};

}  // namespace tester_menu
