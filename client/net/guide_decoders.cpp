// The guide messages' record layouts and the guide map's hiding rules.
#include "client/net/guide_decoders.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "client/net/messages.h"

namespace qm::shared::net {

namespace {

// Decodes fixed-size little-endian records into the client's guide lists. The three list decoders
// share one path: checked_count validates the whole message, and only then is the old list cleared
// and refilled, so a valid message with zero records empties it. NPC markers also pass through
// is_hidden_npc_marker, which looks the type up in the caller's table. The shortcut message has no
// count and updates its array in place.
constexpr std::int16_t kHiddenNpcType = 127;
// Training targets and the stable horse are not worth a guide marker.
constexpr std::string_view kHiddenNpcNames[] = {"Test Dummy", "Appaloosa"};
// Owner types of guards, merchants and other town staff.
constexpr std::int16_t kHiddenOwnerTypes[] = {15, 19, 20, 24, 25, 26, 90, 92,
                                              93, 94, 95, 96, 104, 114, 129};

std::int16_t get_i16(const std::uint8_t* p) { return static_cast<std::int16_t>(get_u16(p)); }
std::int32_t get_i32(const std::uint8_t* p) { return static_cast<std::int32_t>(get_u32(p)); }

// The record count at offset 6, negative as 0; -1 when the message cannot
// hold the count and its records.
std::ptrdiff_t checked_count(const std::uint8_t* bytes, std::size_t length, std::size_t record_size) {
  if (bytes == nullptr || length < kGuideRecordsOffset) return -1;
  const std::int16_t raw = get_i16(bytes + kGuideCountOffset);
  const std::size_t count = raw < 0 ? 0 : static_cast<std::size_t>(raw);
  // Three markers need 8 + 3 * 6 = 26 bytes, so a 25-byte message is refused. Callers index
  // records without further checks because of this test.
  if (length < kGuideRecordsOffset + count * record_size) return -1;
  return static_cast<std::ptrdiff_t>(count);
}

}  // namespace

bool is_hidden_npc_marker(std::int16_t npc_type, const NpcTypeTable& npc_types) {
  if (npc_type < 0) return false;
  if (npc_type == kHiddenNpcType) return true;
  // Owner type 0 is not in the hidden list, so a type beyond the table or not present in it stays
  // visible.
  std::int16_t owner_type = 0;
  if (static_cast<std::size_t>(npc_type) < npc_types.size()) {
    const NpcType& type = npc_types[static_cast<std::size_t>(npc_type)];
    if (type.present != 0) {
      for (std::string_view name : kHiddenNpcNames) {
        if (type.name == name) return true;
      }
      owner_type = type.sprite_type;
    }
  }
  return std::find(std::begin(kHiddenOwnerTypes), std::end(kHiddenOwnerTypes), owner_type) !=
         std::end(kHiddenOwnerTypes);
}

bool decode_npc_markers(const std::uint8_t* bytes, std::size_t length, const NpcTypeTable& npc_types,
                        std::vector<NpcMarker>& markers) {
  const std::ptrdiff_t count = checked_count(bytes, length, kNpcMarkerRecordSize);
  if (count < 0) return false;
  markers.clear();
  for (std::ptrdiff_t i = 0; i < count; ++i) {
    const std::uint8_t* r = bytes + kGuideRecordsOffset + static_cast<std::size_t>(i) * kNpcMarkerRecordSize;
    const NpcMarker marker{get_i16(r), get_i16(r + 2), get_i16(r + 4)};
    // Dropped markers make the list shorter than the message's count.
    if (!is_hidden_npc_marker(marker.npc_type, npc_types)) markers.push_back(marker);
  }
  return true;
}

bool decode_guide_map_list(const std::uint8_t* bytes, std::size_t length,
                           std::unordered_map<std::string, GuideMapEntry>& maps) {
  const std::ptrdiff_t count = checked_count(bytes, length, kGuideMapRecordSize);
  if (count < 0) return false;
  maps.clear();
  for (std::ptrdiff_t i = 0; i < count; ++i) {
    const std::uint8_t* r = bytes + kGuideRecordsOffset + static_cast<std::size_t>(i) * kGuideMapRecordSize;
    // Records with the same name share one entry: their pits add up, while the kept value, width
    // and height come from the last record.
    GuideMapEntry& entry = maps[read_text_field(r, 24)];
    entry.kept_value = get_i16(r + 24);
    entry.width = get_i16(r + 26);
    entry.height = get_i16(r + 28);
    const GuidePit pit{get_i16(r + 30), get_i16(r + 32), get_i16(r + 34)};
    // A pit type of -1 adds no pit, but the map itself stays listed.
    if (pit.npc_type != -1) entry.pits.push_back(pit);
  }
  return true;
}

bool decode_recent_kills(const std::uint8_t* bytes, std::size_t length,
                         std::vector<RecentKill>& kills, std::vector<KillPicture>& pictures) {
  const std::ptrdiff_t count = checked_count(bytes, length, kRecentKillRecordSize);
  if (count < 0) return false;
  const auto n = static_cast<std::size_t>(count);
  kills.clear();
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint8_t* r = bytes + kGuideRecordsOffset + i * kRecentKillRecordSize;
    // The fields fill the 54-byte record exactly: 12 + 12 + 24 + 2 + 4.
    RecentKill kill;
    kill.killer = read_text_field(r, 12);
    kill.victim = read_text_field(r + 12, 12);
    kill.location = read_text_field(r + 24, 24);
    kill.weapon_item_id = get_i16(r + 48);
    kill.age_seconds = get_i32(r + 50);
    kills.push_back(std::move(kill));
  }

  pictures.clear();
  // The picture block is optional, so from here a bad or missing one still returns true with the
  // kills kept. Two kills put it at 8 + 2 * 54 = 116; its 6-byte head and two 144-byte pictures
  // end at 410. The subtraction below cannot wrap, since checked_count proved length is at least
  // p.
  const std::size_t p = kGuideRecordsOffset + n * kRecentKillRecordSize;
  if (length - p < 6) return true;
  if (get_u32(bytes + p) != kKillPictureMagic || get_u16(bytes + p + 4) != n) return true;
  if (length - p - 6 < n * kKillPictureRecordSize) return true;
  pictures.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    // Needs a KillPicture that holds at least 144 bytes.
    std::memcpy(pictures[i].data(), bytes + p + 6 + i * kKillPictureRecordSize, kKillPictureRecordSize);
  }
  return true;
}

bool apply_shortcut_slots(const std::uint8_t* bytes, std::size_t length,
                          std::array<std::int16_t, 5>& slots) {
  if (bytes == nullptr || length < kShortcutSlotsSize) return false;
  for (std::size_t i = 0; i < kServerShortcutSlots; ++i) {
    // The values start right after the 6-byte header. Read as unsigned, a -1 becomes 65535 and
    // fails the range test, so it leaves its slot alone.
    const std::uint16_t value = get_u16(bytes + 6 + 2 * i);
    if (value < 200) slots[i] = static_cast<std::int16_t>(value);
  }
  return true;
}

}  // namespace qm::shared::net
