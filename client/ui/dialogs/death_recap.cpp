/*
 * Holds the record as raw bytes and decodes a field only when its getter is called. assign() fills
 * the buffer and terminates the names; the getters then read at the fixed offsets below, with
 * numbers in little-endian order. Before the first assign() the zeroed buffer yields zero numbers
 * and empty names.
 */
#include "client/ui/dialogs/death_recap.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t kTotalDamageAt = 6;
constexpr std::size_t kDurationAt = 10;
constexpr std::size_t kMitigatedAt = 20;
constexpr std::size_t kSourceCountAt = 21;
constexpr std::size_t kKillerAt = 27;
constexpr std::size_t kNameField = 32;
// Eight sources of 40 bytes from offset 62 end at 382, exactly kDeathRecapSize; these values must
// change together.
constexpr std::size_t kSourcesAt = 62;
constexpr std::size_t kSourceSize = 40;
constexpr std::size_t kSourceDamageAt = 32;
constexpr std::size_t kSourceHitsAt = 36;
constexpr std::size_t kSourceKindAt = 38;

// Assembles the value byte by byte, so neither an unaligned offset such as 6 nor the host's byte
// order matters.
std::uint32_t read_u32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
         std::uint32_t(p[3]) << 24;
}

std::string read_name(const std::uint8_t* p) {
  const auto* text = reinterpret_cast<const char*>(p);
  return std::string(text, strnlen(text, kNameField));
}

}  // namespace

void DeathRecap::assign(const std::uint8_t* record) {
  // A null record leaves the previous contents in place; any other must point to at least
  // kDeathRecapSize readable bytes.
  if (record == nullptr) return;
  std::memcpy(bytes.data(), record, kDeathRecapSize);
  bytes[kKillerAt + kNameField - 1] = 0;
  for (std::size_t i = 0; i < kDeathRecapShownSources; ++i) {
    bytes[kSourcesAt + i * kSourceSize + kNameField - 1] = 0;
  }
}

std::int32_t DeathRecap::total_damage() const {
  return static_cast<std::int32_t>(read_u32(bytes.data() + kTotalDamageAt));
}

std::int32_t DeathRecap::duration_ms() const {
  return static_cast<std::int32_t>(read_u32(bytes.data() + kDurationAt));
}

std::uint8_t DeathRecap::mitigated_percent() const { return bytes[kMitigatedAt]; }

std::uint8_t DeathRecap::source_count() const { return bytes[kSourceCountAt]; }

int DeathRecap::shown_sources() const {
  // The sent count is a byte and can reach 255, while the buffer has room for eight sources.
  return std::min<int>(source_count(), kDeathRecapShownSources);
}

std::string DeathRecap::killer_name() const {
  std::string name = read_name(bytes.data() + kKillerAt);
  return name.empty() ? std::string("Unknown") : name;
}

DeathRecapSource DeathRecap::source(int index) const {
  DeathRecapSource out;
  // Checks against the buffer's capacity, not the sent count, so callers should loop up to
  // shown_sources().
  if (index < 0 || index >= kDeathRecapShownSources) return out;
  const std::uint8_t* p = bytes.data() + kSourcesAt + static_cast<std::size_t>(index) * kSourceSize;
  out.name = read_name(p);
  out.damage = static_cast<std::int32_t>(read_u32(p + kSourceDamageAt));
  // Low byte first: 0x2C followed by 0x01 gives 300 hits.
  out.hits = static_cast<std::uint16_t>(p[kSourceHitsAt] | p[kSourceHitsAt + 1] << 8);
  out.kind = p[kSourceKindAt];
  return out;
}

qm::shared::render::RgbaColor death_recap_kind_colour(std::uint8_t kind) {
  switch (kind) {
    case 1: return {184, 179, 168, 255};
    case 2: return {80, 140, 215, 255};
    case 3: return {215, 60, 55, 255};
    case 4: return {110, 100, 90, 255};
    // Also covers kind 0, which a default DeathRecapSource carries.
    default: return {226, 224, 220, 255};
  }
}
