#include "tools/dev_world/art_pings.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "client/core/loading/stages_equipment_effects.h"
#include "tools/dev_world/art_canvas.h"

namespace qm::dev_world {

namespace {

// Kind 1 is drawn from the first sheet, other kinds from the second, kind 2
// from the third.
constexpr std::array<Rgb8, 3> kPingColours{{{235, 60, 50}, {238, 214, 64}, {70, 150, 240}}};
constexpr float kRingWidth = 2.0f;

// The client's ping range: the effect range three sheets long starting at
// the first key the guide map draws pings from.
constexpr std::int16_t kPingKey = 201;

const qm::loading::EffectRange* ping_range() {
  for (const qm::loading::EffectRange& r : qm::loading::kEffectRangesAfterSpellHd) {
    if (r.first == kPingKey) return &r;
  }
  return nullptr;
}

qm::test::TestSprite ping_sheet(Rgb8 colour) {
  Canvas sheet(kPingCell * kPingFrames, kPingCell);
  const float mid = kPingCell / 2.0f;
  for (int f = 0; f < kPingFrames; ++f) {
    // Widens from a dot to the cell's edge, fading as it goes.
    const float radius = 2.5f + 2.2f * static_cast<float>(f);
    const auto alpha = static_cast<std::uint8_t>(240 - 30 * f);
    for (int y = 0; y < kPingCell; ++y) {
      for (int x = 0; x < kPingCell; ++x) {
        const float d = std::hypot(x + 0.5f - mid, y + 0.5f - mid);
        const bool ring = std::fabs(d - radius) <= kRingWidth / 2.0f + 0.25f;
        const bool core = d <= 1.5f;
        if (ring || core) sheet.set(f * kPingCell + x, y, colour, alpha);
      }
    }
  }
  qm::test::TestSprite sprite;
  // Centred on the pinged tile's point.
  for (int f = 0; f < kPingFrames; ++f) {
    sprite.rects.push_back({static_cast<std::uint16_t>(f * kPingCell), 0, kPingCell, kPingCell,
                            static_cast<std::int16_t>(-kPingCell / 2), static_cast<std::int16_t>(-kPingCell / 2)});
  }
  sprite.image = encode_png(sheet);
  return sprite;
}

}  // namespace

const std::string& ping_archive() {
  static const std::string name = ping_range() != nullptr ? ping_range()->archive : std::string();
  return name;
}

std::int16_t first_ping_sheet() { return kPingKey; }

Rgb8 ping_colour(int index) {
  return kPingColours[static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(kPingColours.size()) - 1))];
}

std::vector<qm::test::TestSprite> ping_sprites(std::uint32_t count) {
  std::vector<qm::test::TestSprite> out;
  out.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    if (i < kPingColours.size()) {
      out.push_back(ping_sheet(kPingColours[i]));
    } else {
      out.push_back(out.back());
    }
  }
  return out;
}

}  // namespace qm::dev_world
