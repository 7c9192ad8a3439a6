// The server's summary of the player's last death: who dealt the damage, how
// much, and how much of it was mitigated. Kept as the wire record's bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "client/render/render_types.h"

inline constexpr std::size_t kDeathRecapSize = 382;
inline constexpr int kDeathRecapShownSources = 8;

struct DeathRecapSource {
  std::string name;
  std::int32_t damage = 0;
  std::uint16_t hits = 0;
  std::uint8_t kind = 0;
};

struct DeathRecap {
  std::array<std::uint8_t, kDeathRecapSize> bytes{};

  // Copies one record and ends every name at its 32nd byte, so a name sent
  // without its terminator stays inside its field.
  void assign(const std::uint8_t* record);
  std::int32_t total_damage() const;
  std::int32_t duration_ms() const;
  std::uint8_t mitigated_percent() const;
  // As sent; the window shows at most kDeathRecapShownSources.
  std::uint8_t source_count() const;
  int shown_sources() const;
  // "Unknown" when the server sent none.
  std::string killer_name() const;
  // Index 0..7; a default source outside that range.
  DeathRecapSource source(int index) const;
};

// The marker colour of a damage source's kind.
qm::shared::render::RgbaColor death_recap_kind_colour(std::uint8_t kind);
