// The NPCs tab's drop table and spell list on the wire: the two requests
// (sub-commands 35 and 42) and the replies 36 and 43 read into plain values.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "client/gm/tester_menu/npcs_state.h"

namespace tester_menu {

inline constexpr std::uint16_t kDropTableRequest = 35;
inline constexpr std::uint16_t kDropTableReply = 36;
inline constexpr std::uint16_t kNpcSpellRequest = 42;
inline constexpr std::uint16_t kNpcSpellReply = 43;

inline constexpr std::size_t kDropRequestLength = 30;
inline constexpr std::size_t kSpellRequestLength = 10;
// The fixed part of reply 36; its entries follow.
inline constexpr std::size_t kDropReplyHeaderLength = 162;
inline constexpr std::size_t kDropReplyEntryLength = 16;
inline constexpr std::size_t kSpellReplyLength = 146;

inline constexpr int kDropFetch = 0;
inline constexpr int kDropAdd = 1;
inline constexpr int kDropRemove = 2;
inline constexpr int kDropChange = 3;

inline constexpr int kSpellFetch = 0;
inline constexpr int kSpellAdd = 1;
inline constexpr int kSpellRemove = 2;

// Reply statuses.
inline constexpr std::uint8_t kReplyOk = 0;
inline constexpr std::uint8_t kReplyNotGameMaster = 1;
// The spell list is not ready yet: the view keeps waiting.
inline constexpr std::uint8_t kSpellReplyPending = 2;

// The entry a fetch carries: the server reads none of it.
inline constexpr DropEntry kFetchEntry{0, 1, 0, 1, 1};

struct DropTableReply {
  std::uint8_t status = 0;
  bool show_message = false;
  std::int32_t table_id = 0;
  std::int32_t npc_type = 0;
  std::int32_t shared_by = 0;
  std::string name;
  std::string message;
  std::vector<DropEntry> entries;
};

struct NpcSpellReply {
  std::uint8_t status = 0;
  bool show_message = false;
  std::int32_t npc_type = 0;
  std::int32_t magic_level = 0;
  std::int32_t on_map = 0;
  std::int32_t max_mana = 0;
  std::string message;
  std::vector<std::int32_t> spells;
};

// The tier goes as one byte and the type id as 16 bits, as the server reads them.
std::array<std::uint8_t, kDropRequestLength> drop_table_request(std::int32_t table_id,
                                                                std::int32_t npc_type,
                                                                int operation,
                                                                const DropEntry& entry);
// `value` clamped to 0..255.
std::array<std::uint8_t, kSpellRequestLength> npc_spell_request(std::int32_t npc_type,
                                                                int operation, int value);

// None for a reply shorter than its fixed part; entries are cut to the whole
// records received, texts to their fields.
std::optional<DropTableReply> read_drop_table_reply(const std::uint8_t* message,
                                                    std::size_t length);
// None for a reply shorter than its fixed part; at most kMaxNpcSpells ids.
std::optional<NpcSpellReply> read_npc_spell_reply(const std::uint8_t* message,
                                                  std::size_t length);

}  // namespace tester_menu
