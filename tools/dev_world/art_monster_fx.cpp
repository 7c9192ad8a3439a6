#include "tools/dev_world/art_monster_fx.h"

#include <algorithm>
#include <cmath>

#include "tools/dev_world/art_canvas.h"
#include "tools/dev_world/server_tables.h"

namespace qm::dev_world {
namespace {

constexpr int kRingFrames = 6;
// 1.5 s of ring, well past the attack's end: the 3D view on a slow machine
// draws a frame every few hundred milliseconds, and its first after the
// attack may come half a second into the effect.
constexpr int kRingFrameMs = 250;

std::uint8_t scaled(std::uint8_t c, float f) { return static_cast<std::uint8_t>(std::clamp(c * f, 0.0f, 255.0f)); }

// Drawn additively: full colour where it is strongest, black at its edges.
void glow(Canvas& page, int left, int size, bool ring) {
  const float r = static_cast<float>(size) / 2.0f;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float d = std::hypot(static_cast<float>(x) + 0.5f - r, static_cast<float>(y) + 0.5f - r) / r;
      const float f = ring ? std::clamp(1.0f - std::abs(d - 0.7f) * 4.0f, 0.0f, 1.0f)
                           : std::clamp(1.0f - d * d, 0.0f, 1.0f);
      page.set(left + x, y, {scaled(kMonsterFxRed, f), scaled(kMonsterFxGreen, f), scaled(kMonsterFxBlue, f)},
               static_cast<std::uint8_t>(255 * f));
    }
  }
}

std::string slice(int x, int size, int oy) {
  return "[0, " + std::to_string(x) + ", 0, " + std::to_string(size) + ", " + std::to_string(size) + ", " +
         std::to_string(-size / 2) + ", " + std::to_string(oy) + "]";
}

// Every direction shows the ring for the whole attack, centred over the
// monster's tile.
std::string dirs() {
  std::string frames;
  for (int i = 0; i < kRingFrames; ++i) frames += std::string(i == 0 ? "" : ", ") + slice(0, kMonsterFxRingSize, -48);
  std::string out = "[";
  for (int d = 0; d < 8; ++d) out += std::string(d == 0 ? "" : ", ") + "[" + frames + "]";
  return out + "]";
}

std::string block(int release_ms) {
  return "{\"ms\": " + std::to_string(kRingFrameMs) + ", \"shake_ms\": [160], \"dirs\": " + dirs() +
         ",\n   \"projectile\": {\"speed\": 0.4, \"release_ms\": " + std::to_string(release_ms) +
         ", \"from\": [[16,-24],[16,-24],[16,-24],[16,-24],[16,-24],[16,-24],[16,-24],[16,-24]],\n"
         "    \"fly\": {\"ms\": 60, \"frames\": [" + slice(kMonsterFxRingSize, kMonsterFxBoltSize, -12) + "]},\n"
         "    \"hit\": {\"ms\": 80, \"frames\": [" + slice(0, kMonsterFxRingSize, -48) + ", " +
         slice(0, kMonsterFxRingSize, -48) + ", " + slice(0, kMonsterFxRingSize, -48) + "]}}}";
}

}  // namespace

std::string monster_fx_json() {
  return "{\"type_id\": " + std::to_string(kDemoNpcKinds[0].owner_type) + ", \"scale\": 1.0, \"pages\": [\"" +
         kMonsterFxPage + "\"],\n \"attack\": " + block(240) + ",\n \"magic\": " + block(160) + "}\n";
}

qm::test::Bytes monster_fx_page() {
  Canvas page(kMonsterFxRingSize + kMonsterFxBoltSize, kMonsterFxRingSize);
  glow(page, 0, kMonsterFxRingSize, true);
  glow(page, kMonsterFxRingSize, kMonsterFxBoltSize, false);
  return encode_png(page);
}

void write_monster_fx_art(const std::filesystem::path& folder) {
  const std::filesystem::path file = folder / kMonsterFxFile;
  qm::test::write_text(file, monster_fx_json());
  qm::test::write_bytes(file.parent_path() / kMonsterFxPage, monster_fx_page());
}

}  // namespace qm::dev_world
