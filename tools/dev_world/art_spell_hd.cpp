#include "tools/dev_world/art_spell_hd.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "client/assets/archive_keystream.h"
#include "tools/dev_world/art_canvas.h"
#include "tools/dev_world/art_palette.h"

namespace qm::dev_world {
namespace {

constexpr int kHdScale = 2;
// Logical sizes; the sheet holds twice as many pixels each way.
constexpr int kBeamLength = 64;
constexpr int kBeamWidth = 12;
constexpr int kBurstSize = 48;
constexpr int kFrames = 40;  // effect frames of 50 ms

qm::test::TestFrameRect sheet_rect(int w, int h, int pivot_x, int pivot_y) {
  return {0,
          0,
          static_cast<std::uint16_t>(w),
          static_cast<std::uint16_t>(h),
          static_cast<std::int16_t>(pivot_x),
          static_cast<std::int16_t>(pivot_y)};
}

std::uint8_t scaled(std::uint8_t c, float f) { return static_cast<std::uint8_t>(std::clamp(c * f, 0.0f, 255.0f)); }

// Drawn additively, so its edges fade to black. The pivot sits on the left
// end's middle: the effect stretches it from the target toward the caster.
qm::test::TestSprite beam_sheet() {
  const int w = kBeamLength * kHdScale;
  const int h = kBeamWidth * kHdScale;
  Canvas sheet(w, h);
  for (int y = 0; y < h; ++y) {
    const float across = std::abs((static_cast<float>(y) + 0.5f) / static_cast<float>(h) * 2.0f - 1.0f);
    const float f = std::clamp(1.2f - across * across * 1.2f, 0.0f, 1.0f);
    for (int x = 0; x < w; ++x) {
      sheet.set(x, y, {scaled(kSpellHdBeamRed, f), scaled(kSpellHdBeamGreen, f), scaled(kSpellHdBeamBlue, f)},
                static_cast<std::uint8_t>(255 * f));
    }
  }
  qm::test::TestSprite sprite;
  sprite.rects.push_back(sheet_rect(w, h, 0, -h / 2));
  sprite.image = encode_png(sheet);
  sprite.has_hd_marker = true;
  sprite.hd = {kHdScale, 1, 1};
  return sprite;
}

qm::test::TestSprite burst_sheet() {
  const int s = kBurstSize * kHdScale;
  Canvas sheet(s, s);
  const float r = static_cast<float>(s) / 2.0f;
  for (int y = 0; y < s; ++y) {
    for (int x = 0; x < s; ++x) {
      const float dx = (static_cast<float>(x) + 0.5f - r) / r;
      const float dy = (static_cast<float>(y) + 0.5f - r) / r;
      const float k = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
      const float f = k * (2.0f - k);
      sheet.set(x, y, {scaled(255, f), scaled(200, f), scaled(120, f)}, static_cast<std::uint8_t>(255 * f));
    }
  }
  qm::test::TestSprite sprite;
  sprite.rects.push_back(sheet_rect(s, s, -s / 2, -s / 2));
  sprite.image = encode_png(sheet);
  sprite.has_hd_marker = true;
  sprite.hd = {kHdScale, 1, 1};
  return sprite;
}

std::string repeated(const char* entry, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += std::string(i == 0 ? "" : ", ") + entry;
  return out;
}

qm::test::AssetNonce spell_hd_nonce(std::uint32_t seed) {
  qm::test::AssetNonce nonce{};
  for (std::size_t i = 0; i < nonce.size(); ++i) {
    nonce[i] = static_cast<std::uint8_t>(art_noise(seed, 0x73706864u, static_cast<std::uint32_t>(i)) * 255.0f);
  }
  return nonce;
}

}  // namespace

std::string spell_hd_json() {
  // The beam holds for 1.5 s and fades over two frames; the burst flares on
  // the target a little later. Caster and target flash blue while the beam
  // is strongest, and the view shakes as it lands.
  std::string json = "{\"spells\": {\"010\": {\"fms\": 50, \"n\": " + std::to_string(kFrames) +
                     ", \"d0\": [" + std::to_string(kBeamLength) + ", 0], \"parts\": [\n";
  json += "  {\"cls\": \"B\", \"keys\": [[0, 0], [30, 0], [32, -1]], \"frames\": [[0, 0, 1]]},\n";
  json += "  {\"cls\": \"T\", \"lift\": -16, \"keys\": [[6, -1], [8, 0], [24, 0], [28, -1]], \"frames\": [[1, 0, 1]]}\n";
  json += " ],\n \"flash\": {\"T\": [" + repeated("[0, 0, 0]", 6) + ", " + repeated("[40, 90, 120]", 12) +
          "], \"C\": [" + repeated("[40, 90, 120]", 10) + "]},\n";
  json += " \"shake\": [0, 0, 0, 0, 0, 0, 0, 0, 0.6, 0.4, 0.2]}}}\n";
  return json;
}

std::string spell_lights_json() {
  // Bright at the burst, fading over the last two keys.
  return "{\"step\": 50, \"spells\": {\"10\": [\n"
         "  600, 40, 200, 255, 0.5, 0, 80,\n"
         "  900, 60, 200, 255, 0.2, 0, 90,\n"
         "  900, 255, 200, 120, 0, 0, 90,\n"
         "  300, 255, 200, 120, 0, 0, 60]}}\n";
}

qm::test::Bytes spell_hd_archive() { return qm::test::make_plain_archive({beam_sheet(), burst_sheet()}); }

void write_spell_hd_art(const std::filesystem::path& folder, std::uint32_t seed) {
  const std::filesystem::path base = folder / "sprites" / kSpellHdFolder;
  qm::test::write_text(base / "spells_hd.json", spell_hd_json());
  qm::test::write_text(base / "spell_lights.json", spell_lights_json());
  char name[16];
  std::snprintf(name, sizeof name, "s%03d.vrn", static_cast<int>(kSpellHdDemoSpell));
  qm::test::write_bytes(base / name, qm::test::make_enciphered_archive(
                                         spell_hd_archive(), qm::shared::sprite::archive_key(), spell_hd_nonce(seed)));
}

}  // namespace qm::dev_world
