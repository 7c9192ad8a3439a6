// Decoders of the game guide's server messages (NPC markers, map list with
// monster pits, recent kills with their pictures) and of the server's copy of
// the shortcut slots. Each reads at most `length` bytes and changes nothing
// when the message is shorter than its count announces.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "client/net/npc_type.h"
#include "client/net/world_entry_state.h"

namespace qm::shared::net {

inline constexpr std::uint32_t kMsgNpcMarkers = 0x05080406;
inline constexpr std::uint32_t kMsgGuideMapList = 0x05080407;
inline constexpr std::uint32_t kMsgRecentKills = 0x05080408;
inline constexpr std::uint32_t kMsgShortcutSlots = 0x0FC94291;
// "GEKP" read as a little-endian u32.
inline constexpr std::uint32_t kKillPictureMagic = 0x504B4547;

inline constexpr std::size_t kGuideCountOffset = 6;
inline constexpr std::size_t kGuideRecordsOffset = 8;
inline constexpr std::size_t kNpcMarkerRecordSize = 6;
inline constexpr std::size_t kGuideMapRecordSize = 36;
inline constexpr std::size_t kRecentKillRecordSize = 54;
inline constexpr std::size_t kKillPictureRecordSize = 144;
inline constexpr std::size_t kShortcutSlotsSize = 12;
inline constexpr std::size_t kServerShortcutSlots = 3;

using NpcTypeTable = std::array<NpcType, 200>;

// Whether the guide map leaves out a marker of this NPC type.
bool is_hidden_npc_marker(std::int16_t npc_type, const NpcTypeTable& npc_types);

// Each returns false, leaving its outputs untouched, for a message shorter
// than its record count needs.
bool decode_npc_markers(const std::uint8_t* bytes, std::size_t length, const NpcTypeTable& npc_types,
                        std::vector<NpcMarker>& markers);
bool decode_guide_map_list(const std::uint8_t* bytes, std::size_t length,
                           std::unordered_map<std::string, GuideMapEntry>& maps);
// The pictures are replaced by the trailing picture block when it is whole and
// its count matches, and emptied otherwise.
bool decode_recent_kills(const std::uint8_t* bytes, std::size_t length,
                         std::vector<RecentKill>& kills, std::vector<KillPicture>& pictures);
// Slots 1 to 3 are the first three of the five; values of 200 or more leave
// their slot.
bool apply_shortcut_slots(const std::uint8_t* bytes, std::size_t length,
                          std::array<std::int16_t, 5>& slots);

}  // namespace qm::shared::net
