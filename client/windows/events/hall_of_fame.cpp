/*
 * Keeps the latest hall of fame message as raw bytes and decodes its fields on demand.
 * on_hall_of_fame_notify overwrites the single record returned by hall_of_fame, and the accessors
 * read numbers from it at fixed offsets, lowest byte first. The free functions turn a record into
 * row counts, heights, texts and colours, checking loaded where an absent record must look
 * different from an empty one.
 */
#include "client/windows/events/hall_of_fame.h"

#include <algorithm>
#include <cstring>

#include "client/base/static_reset.h"
#include "client/windows/options/tr.h"

namespace {

// These offsets count from the start of the message, as do the entries at 20. Ten entries of 23
// bytes end at 250, exactly the size kept, so no entry can read past the array.
constexpr std::size_t kSecondsAt = 6;
constexpr std::size_t kCountAt = 10;
constexpr std::size_t kOwnRankAt = 11;
constexpr std::size_t kOwnPointsAt = 12;
constexpr int kMinRows = 3;
constexpr int kRowHeight = 18;
constexpr int kFrameHeight = 104;
constexpr std::uint32_t kSecondsPerDay = 86400;
constexpr std::uint32_t kSecondsPerHour = 3600;
constexpr std::uint8_t kMarkerGold = 1;
constexpr std::uint8_t kMarkerGreen = 2;
constexpr std::uint32_t kGold = 0xFFC8A837;
constexpr std::uint32_t kGreen = 0xFF78DC5A;
constexpr std::uint32_t kOwn = 0xFFFFF0B4;
constexpr std::uint32_t kPlain = 0xFFC8C8C8;

// Assembled byte by byte because the fields sit at unaligned offsets, and so the result does not
// depend on the machine's byte order.
std::uint32_t u32_at(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::uint16_t u16_at(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

// The callback puts back a blank record with loaded at 0, the state before any notification.
[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] { hall_of_fame() = HallOfFame{}; });

}  // namespace

std::uint32_t HallOfFame::seconds_left() const { return u32_at(bytes.data() + kSecondsAt); }

std::uint8_t HallOfFame::count() const { return std::min(bytes[kCountAt], kMaxEntries); }

std::uint8_t HallOfFame::own_rank() const { return bytes[kOwnRankAt]; }

std::int32_t HallOfFame::own_points_x10() const {
  return static_cast<std::int32_t>(u32_at(bytes.data() + kOwnPointsAt));
}

HallOfFameEntry HallOfFame::entry(std::size_t index) const {
  HallOfFameEntry out;
  // An index past the last slot yields a blank entry. Slots beyond count() are still decoded, so
  // callers bound their loops with hall_of_fame_rows.
  if (index >= kMaxEntries) return out;
  const std::uint8_t* p = bytes.data() + kEntriesAt + index * kEntryBytes;
  const auto* name = reinterpret_cast<const char*>(p);
  // A name filling all 11 bytes has no terminator, so the search must stop at the field's end.
  out.name.assign(name, strnlen(name, kNameBytes));
  // The offsets follow the 11 name bytes: four for kills, two for achievements, four for points
  // and one for the marker. The last of the 23 bytes is not read.
  out.enemy_kills = u32_at(p + 11);
  out.achievements = u16_at(p + 15);
  out.points_x10 = static_cast<std::int32_t>(u32_at(p + 17));
  out.marker = p[21];
  return out;
}

HallOfFame& hall_of_fame() {
  static HallOfFame record;
  return record;
}

void on_hall_of_fame_notify(const std::uint8_t* message, std::size_t length) {
  HallOfFame& record = hall_of_fame();
  // Cleared before copying, so a short message cannot leave fields of the previous one behind.
  record.bytes.fill(0);
  if (message != nullptr) std::memcpy(record.bytes.data(), message, std::min(length, HallOfFame::kBytes));
  record.bytes[kCountAt] = std::min(record.bytes[kCountAt], HallOfFame::kMaxEntries);
  record.loaded = 1;
}

int hall_of_fame_rows(const HallOfFame& record) { return record.loaded != 0 ? record.count() : 0; }

int hall_of_fame_height(const HallOfFame& record) {
  // At least three rows of space are kept, so zero to three entries give 158 pixels and ten give
  // 284.
  return std::max(hall_of_fame_rows(record), kMinRows) * kRowHeight + kFrameHeight;
}

std::string hall_of_fame_closes_line(const HallOfFame& record) {
  // An unloaded record counts as zero seconds. Hours are cut to whole ones: 200000 seconds gives 2
  // days and 7 hours.
  const std::uint32_t seconds = record.loaded != 0 ? record.seconds_left() : 0;
  return fill_tr_pattern(hall_of_fame_text::kCloses, seconds / kSecondsPerDay,
                         (seconds % kSecondsPerDay) / kSecondsPerHour);
}

std::string hall_of_fame_own_line(const HallOfFame& record) {
  if (record.loaded == 0) return {};
  // Points are held in tenths and the fraction is dropped, so 127 shows as 12.
  const std::int32_t points = record.own_points_x10() / 10;
  const std::uint8_t rank = record.own_rank();
  if (rank == 0) return fill_tr_pattern(hall_of_fame_text::kOutside, points);
  return fill_tr_pattern(hall_of_fame_text::kOwnRank, static_cast<unsigned>(rank), points);
}

std::uint32_t hall_of_fame_name_colour(const HallOfFame& record, int rank) {
  // The rank test comes before the subtraction, since rank 0 would otherwise become a huge index.
  // Ranks above 10 get marker 0 from the blank entry.
  const std::uint8_t marker = rank >= 1 ? record.entry(static_cast<std::size_t>(rank - 1)).marker : 0;
  if (marker == kMarkerGold) return kGold;
  if (marker == kMarkerGreen) return kGreen;
  return hall_of_fame_value_colour(record, rank);
}

std::uint32_t hall_of_fame_value_colour(const HallOfFame& record, int rank) {
  // An own rank of 0 means the player is outside the list, so rank 0 must not match it.
  return rank >= 1 && rank == record.own_rank() ? kOwn : kPlain;
}
