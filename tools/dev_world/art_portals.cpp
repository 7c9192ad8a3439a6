/*
 * Paints the portal animations pixel by pixel and finds the archive name they belong under in the
 * client's effect table. Sheets come in pairs, base then glow, coloured from the client's list of
 * portal kinds. Within a sheet the frames fill a grid row by row, and a pixel's look follows from
 * its angle and elliptical distance around the cell's middle plus the frame's turn.
 */
#include "tools/dev_world/art_portals.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "client/core/loading/stages_equipment_effects.h"
#include "client/effects/world_fx/portal_fx.h"
#include "tools/dev_world/art_canvas.h"

namespace qm::dev_world {

namespace {

constexpr int kPortalKey = 260;
constexpr int kColumns = 12;
constexpr float kPi = 3.14159265f;

// Null when no range starts at the key; portal_archive then returns an empty name.
const qm::loading::EffectRange* portal_range() {
  for (const qm::loading::EffectRange& r : qm::loading::kEffectRangesAfterViderid) {
    if (r.first == kPortalKey) return &r;
  }
  return nullptr;
}

Rgb8 kind_colour(std::size_t row) {
  const auto& k = qm::client::portal_fx::kPortalKinds[row];
  return {static_cast<std::uint8_t>(k.red), static_cast<std::uint8_t>(k.green), static_cast<std::uint8_t>(k.blue)};
}

// Elliptical distance from the cell's middle, 1 on the rim.
float rim_distance(float x, float y, float& angle) {
  // The rim lies 6 pixels inside the cell, 42 across and 26 down from the middle, which leaves
  // room for the glow outside it.
  const float dx = (x - kPortalCellWidth / 2.0f) / (kPortalCellWidth / 2.0f - 6.0f);
  const float dy = (y - kPortalCellHeight / 2.0f) / (kPortalCellHeight / 2.0f - 6.0f);
  angle = std::atan2(dy, dx);
  return std::hypot(dx, dy);
}

qm::test::TestSprite portal_sheet(Rgb8 colour, bool glow) {
  const int rows = (kPortalFrames + kColumns - 1) / kColumns;
  Canvas sheet(kPortalCellWidth * kColumns, kPortalCellHeight * rows);
  qm::test::TestSprite sprite;
  for (int f = 0; f < kPortalFrames; ++f) {
    const int ox = (f % kColumns) * kPortalCellWidth;
    const int oy = (f / kColumns) * kPortalCellHeight;
    // One full turn over the 48 frames, 7.5 degrees a frame, so a frame after the last would equal
    // the first and the loop closes without a jump.
    const float turn = 2.0f * kPi * static_cast<float>(f) / kPortalFrames;
    for (int y = 0; y < kPortalCellHeight; ++y) {
      for (int x = 0; x < kPortalCellWidth; ++x) {
        float angle = 0.0f;
        const float d = rim_distance(x + 0.5f, y + 0.5f, angle);
        if (d > 1.15f) continue;
        if (glow) {
          // A bright rim with a pulse running round it; black adds nothing.
          const float rim = std::clamp(1.0f - std::fabs(d - 0.95f) * 6.0f, 0.0f, 1.0f);
          // The angle is multiplied by a whole number here and in the arms below, so the jump of
          // atan2 from pi to -pi leaves no seam.
          const float pulse = 0.75f + 0.25f * std::cos(angle * 3.0f - turn);
          const float a = rim * pulse;
          if (a <= 0.0f) continue;
          const auto level = [a](int c) { return static_cast<std::uint8_t>(std::lround(c * a)); };
          sheet.set(ox + x, oy + y, Rgb8{level(colour.r), level(colour.g), level(colour.b)}, level(255));
        } else if (d <= 1.0f) {
          // Dark arms turning inward.
          const float arms = 0.5f + 0.5f * std::sin(angle * 2.0f + d * 6.0f - turn);
          // The arms fade out towards the rim: shade is 0.25 there and stays under 0.60 inside.
          const float shade = 0.25f + 0.35f * arms * (1.0f - d);
          const auto level = [shade](int c) { return static_cast<std::uint8_t>(std::lround(c * shade)); };
          sheet.set(ox + x, oy + y, Rgb8{level(colour.r), level(colour.g), level(colour.b)}, 230);
        }
      }
    }
    // Centred on the portal's point.
    sprite.rects.push_back({static_cast<std::uint16_t>(ox), static_cast<std::uint16_t>(oy), kPortalCellWidth,
                            kPortalCellHeight, static_cast<std::int16_t>(-kPortalCellWidth / 2),
                            static_cast<std::int16_t>(-kPortalCellHeight / 2)});
  }
  sprite.image = encode_png(sheet);
  return sprite;
}

}  // namespace

const std::string& portal_archive() {
  static const std::string name = portal_range() != nullptr ? portal_range()->archive : std::string();
  return name;
}

std::vector<qm::test::TestSprite> portal_sprites(std::uint32_t count) {
  std::vector<qm::test::TestSprite> out;
  out.reserve(count);
  const std::size_t kinds = qm::client::portal_fx::kPortalKinds.size();
  for (std::uint32_t i = 0; i < count; ++i) {
    if (i < 2 * kinds) {
      // Even entries are base sheets, odd ones glow: i = 5 is the glow of kind 2.
      out.push_back(portal_sheet(kind_colour(i / 2), i % 2 == 1));
    } else {
      // With at least one kind, entry 0 took the branch above, so out is not empty here.
      out.push_back(out.back());
    }
  }
  return out;
}

}  // namespace qm::dev_world
