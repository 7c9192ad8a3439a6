/*
 * Paints the caster's casting sprites. For each of eight directions it draws one strip of four
 * poses, the body through draw_creature and the fire through draw_flame, and encodes it once. The
 * sprites then share those eight images and differ only in which one they take. Both archive
 * lookups search the loading stage table by first key, and the body archive's name decides the
 * colours of the casting strips.
 */
#include "tools/dev_world/art_caster.h"

#include <algorithm>
#include <array>

#include "client/core/loading/sprite_keys.h"
#include "client/core/loading/stages_characters.h"
#include "client/effects/sprite_fx/caster_fx.h"
#include "tools/dev_world/art_canvas.h"
#include "tools/dev_world/art_figures.h"
#include "tools/dev_world/art_sheet_parts.h"
#include "tools/dev_world/art_sheets.h"

namespace qm::dev_world {
namespace {

namespace fx = qm::client::viderid_fx;

// Closed, kindling, roaring, dying down.
constexpr int kPoses = 4;
// The strip pose shown by each frame: frames 2 to 8 hold the roar, and 9, 10 and 11 step down
// through poses 3, 1 and 0. Values must stay below kPoses, as they select a cell of the strip.
constexpr int kPoseOfFrame[kCasterCastingFrames] = {0, 1, 2, 2, 2, 2, 2, 2, 2, 3, 1, 0};
constexpr float kFlameLength[kPoses] = {0.0f, 5.0f, 12.0f, 8.0f};
constexpr Rgb8 kFlameEdge{220, 70, 20};
// The mouth, from the foot point: the head's lower front.
constexpr int kMouthHeight = 40;

// Matches a set's first key exactly, not a key somewhere inside its range.
std::string archive_at(std::int32_t first) {
  for (const loading::StageSet& set : loading::kMonsterSetsD) {
    if (set.first == first) return set.archive;
  }
  return {};
}

// The screen step of each facing, 1 north clockwise to 8 north-west.
constexpr std::array<std::array<int, 2>, 8> kFacing{
    {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}}};

// Facing east (direction 3) at length 12 the centre lies 6 + 12 = 18 right of the foot and the
// edge reaches 12.6 further, to 30.6. The cell ends 32 from the foot, so a longer flame would
// spill into the next pose.
void draw_flame(Canvas& c, int foot_x, int foot_y, int direction, float length) {
  if (length <= 0.0f) return;
  const auto& f = kFacing[static_cast<std::size_t>(direction - 1)];
  const float mx = static_cast<float>(foot_x + 6 * f[0]);
  const float my = static_cast<float>(foot_y - kMouthHeight + 3 * f[1]);
  const float cx = mx + static_cast<float>(f[0]) * length;
  const float cy = my + static_cast<float>(f[1]) * length * 0.5f;
  c.fill_ellipse(cx, cy, 3.0f + 0.8f * length, 2.0f + 0.4f * length, kFlameEdge);
  c.fill_ellipse(cx, cy, 1.5f + 0.45f * length, 1.0f + 0.25f * length, kCasterFlame);
}

}  // namespace

std::string caster_body_archive() { return archive_at(qm::loading_keys::npc_block_key(fx::kCasterType)); }

std::string caster_casting_archive() { return archive_at(fx::kCastingSpriteBase + 1); }

std::vector<qm::test::TestSprite> caster_casting_sprites(const PlaceholderArchive& archive, std::uint32_t seed) {
  // If no stage names a body archive, the casting archive's own name picks the colours instead.
  const std::string body = caster_body_archive();
  std::array<qm::test::Bytes, 8> by_direction;
  for (int d = 1; d <= 8; ++d) {
    Canvas strip(kCasterCastingCellWidth * kPoses, kFigureCellHeight);
    for (int pose = 0; pose < kPoses; ++pose) {
      const int foot_x = kCasterCastingCellWidth * pose + kCasterCastingFootX;
      // In the body sheet's own colours, standing.
      draw_creature(strip, foot_x, kFigureFootY, body.empty() ? archive.name : body, seed, d, 0);
      // Facing away the flame is hidden behind the head.
      if (d >= 3 && d <= 7) draw_flame(strip, foot_x, kFigureFootY, d, kFlameLength[pose]);
    }
    by_direction[static_cast<std::size_t>(d - 1)] = encode_png(strip);
  }
  std::vector<qm::test::TestSprite> out;
  out.reserve(archive.sprites);
  for (std::uint32_t i = 0; i < archive.sprites; ++i) {
    qm::test::TestSprite sprite;
    sprite.image = by_direction[i % 8];
    for (const int pose : kPoseOfFrame) {
      sprite.rects.push_back(sheets::rect(kCasterCastingCellWidth * pose, 0, kCasterCastingCellWidth, kFigureCellHeight,
                                          -kCasterCastingFootX, -kFigureFootY));
    }
    out.push_back(std::move(sprite));
  }
  return out;
}

}  // namespace qm::dev_world
