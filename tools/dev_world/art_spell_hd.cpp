#include "tools/dev_world/art_spell_hd.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "client/assets/archive_keystream.h"
#include "tools/dev_world/art_canvas.h"
#include "tools/dev_world/art_palette.h"

namespace qm::dev_world {
namespace {

constexpr int kHdScale = 2;
constexpr float kPi = 3.14159265f;
// Fire Strike's logical sizes; the sheet holds twice as many pixels each way.
constexpr int kBeamLength = 64;
constexpr int kBeamWidth = 12;
constexpr int kBurstSize = 48;
constexpr int kFrames = 40;  // effect frames of 50 ms

qm::test::TestFrameRect sheet_rect(int x, int w, int h, int pivot_x, int pivot_y) {
  return {static_cast<std::uint16_t>(x),
          0,
          static_cast<std::uint16_t>(w),
          static_cast<std::uint16_t>(h),
          static_cast<std::int16_t>(pivot_x),
          static_cast<std::int16_t>(pivot_y)};
}

std::uint8_t scaled(std::uint8_t c, float f) { return static_cast<std::uint8_t>(std::clamp(c * f, 0.0f, 255.0f)); }
Rgb8 times(HdColour c, float f) { return {scaled(c.r, f), scaled(c.g, f), scaled(c.b, f)}; }
// Strengths in sixteenth steps: the sheets are stored unfiltered, and steps
// keep them a few kilobytes.
float stepped(float f) { return std::round(std::clamp(f, 0.0f, 1.0f) * 16.0f) / 16.0f; }

// A sprite of `frames` frames side by side, each `w` x `h` logical pixels
// with its pivot at (pivot_x, pivot_y) logical pixels from its top-left
// corner; `paint` draws frame i into the canvas at sheet offset ox.
using Painter = std::function<void(Canvas& sheet, int frame, int ox)>;
qm::test::TestSprite hd_sprite(int w, int h, int frames, int pivot_x, int pivot_y, const Painter& paint) {
  const int fw = w * kHdScale;
  const int fh = h * kHdScale;
  Canvas sheet(fw * frames, fh);
  qm::test::TestSprite sprite;
  for (int i = 0; i < frames; ++i) {
    paint(sheet, i, i * fw);
    sprite.rects.push_back(sheet_rect(i * fw, fw, fh, -pivot_x * kHdScale, -pivot_y * kHdScale));
  }
  sprite.image = encode_png(sheet);
  sprite.has_hd_marker = true;
  sprite.hd = {kHdScale, 1, static_cast<std::uint16_t>(frames)};
  return sprite;
}

// The distance of sheet pixel (x, y) of a frame from its middle, 1 at the
// ellipse's rim.
float rim_distance(int x, int y, int fw, int fh) {
  const float dx = (static_cast<float>(x) + 0.5f) / static_cast<float>(fw) * 2.0f - 1.0f;
  const float dy = (static_cast<float>(y) + 0.5f) / static_cast<float>(fh) * 2.0f - 1.0f;
  return std::sqrt(dx * dx + dy * dy);
}

// Added: full colour in the middle, fading to black at the rim.
void paint_glow(Canvas& sheet, int ox, int fw, int fh, HdColour colour) {
  for (int y = 0; y < fh; ++y) {
    for (int x = 0; x < fw; ++x) {
      const float k = std::clamp(1.0f - rim_distance(x, y, fw, fh), 0.0f, 1.0f);
      const float f = stepped(std::min(1.0f, k * 2.6f));
      sheet.set(ox + x, y, times(colour, f), static_cast<std::uint8_t>(255 * f));
    }
  }
}
// Added: a ring round the middle at three quarters of the way to the rim.
void paint_ring(Canvas& sheet, int ox, int fw, int fh, HdColour colour) {
  for (int y = 0; y < fh; ++y) {
    for (int x = 0; x < fw; ++x) {
      const float f = stepped(1.0f - std::abs(rim_distance(x, y, fw, fh) - 0.72f) / 0.2f);
      sheet.set(ox + x, y, times(colour, f), static_cast<std::uint8_t>(255 * f));
    }
  }
}

qm::test::TestSprite glow_sprite(int w, int h, HdColour colour) {
  return hd_sprite(w, h, 1, w / 2, h / 2,
                   [&](Canvas& sheet, int, int ox) { paint_glow(sheet, ox, w * kHdScale, h * kHdScale, colour); });
}

qm::test::TestSprite ring_sprite(int w, int h, HdColour colour) {
  return hd_sprite(w, h, 1, w / 2, h / 2,
                   [&](Canvas& sheet, int, int ox) { paint_ring(sheet, ox, w * kHdScale, h * kHdScale, colour); });
}

// Two frames of one size, a glow and a ring, for a part that draws both on
// top of each other.
qm::test::TestSprite glow_and_ring_sprite(int w, int h, HdColour glow, HdColour ring) {
  return hd_sprite(w, h, 2, w / 2, h / 2, [&](Canvas& sheet, int frame, int ox) {
    if (frame == 0) {
      paint_glow(sheet, ox, w * kHdScale, h * kHdScale, glow);
    } else {
      paint_ring(sheet, ox, w * kHdScale, h * kHdScale, ring);
    }
  });
}

// Multiplied: white (no change) round a middle of `colour`. Every pixel is
// opaque, as multiplying keeps no alpha.
qm::test::TestSprite scorch_sprite(int w, int h, HdColour colour) {
  return hd_sprite(w, h, 1, w / 2, h / 2, [&](Canvas& sheet, int, int ox) {
    const int fw = w * kHdScale, fh = h * kHdScale;
    for (int y = 0; y < fh; ++y) {
      for (int x = 0; x < fw; ++x) {
        const float k = stepped((1.0f - rim_distance(x, y, fw, fh)) * 2.0f);
        const auto mix = [k](std::uint8_t c) {
          return static_cast<std::uint8_t>(std::lround(255.0f + (static_cast<float>(c) - 255.0f) * k));
        };
        sheet.set(ox + x, y, {mix(colour.r), mix(colour.g), mix(colour.b)}, 255);
      }
    }
  });
}

// Added: a bar along the sprite's x axis, its pivot in the middle, so a
// turned part lies along the way.
qm::test::TestSprite streak_sprite(int length, int width, HdColour colour) {
  return hd_sprite(length, width, 1, length / 2, width / 2, [&](Canvas& sheet, int, int ox) {
    const int fw = length * kHdScale, fh = width * kHdScale;
    for (int y = 0; y < fh; ++y) {
      const float across = std::abs((static_cast<float>(y) + 0.5f) / static_cast<float>(fh) * 2.0f - 1.0f);
      for (int x = 0; x < fw; ++x) {
        const float along = std::abs((static_cast<float>(x) + 0.5f) / static_cast<float>(fw) * 2.0f - 1.0f);
        const float f = stepped(std::min(1.0f, (1.0f - across * across) * (1.0f - along * along) * 1.8f));
        sheet.set(ox + x, y, times(colour, f), static_cast<std::uint8_t>(255 * f));
      }
    }
  });
}

// Eight lance heads, frame k pointing from the caster of octant k toward the
// target (the caster lies at k × 45° from it), each in its own hue.
qm::test::TestSprite lance_heads_sprite() {
  constexpr int kSize = 24;
  return hd_sprite(kSize, kSize, 8, kSize / 2, kSize / 2, [&](Canvas& sheet, int k, int ox) {
    const float angle = static_cast<float>(k) * 45.0f / 180.0f * kPi;
    // Toward the target: away from the caster.
    const float dx = -std::cos(angle), dy = -std::sin(angle);
    const float c = static_cast<float>(kSize * kHdScale) / 2.0f;
    const float s = static_cast<float>(kHdScale);
    const HdColour colour = lance_head_colour(k);
    const Rgb8 rgb{colour.r, colour.g, colour.b};
    sheet.fill_polygon({{ox + c + dx * 11 * s, c + dy * 11 * s},
                        {ox + c - dx * 8 * s - dy * 7 * s, c - dy * 8 * s + dx * 7 * s},
                        {ox + c - dx * 4 * s, c - dy * 4 * s},
                        {ox + c - dx * 8 * s + dy * 7 * s, c - dy * 8 * s - dx * 7 * s}},
                       rgb, 255);
  });
}

// Four frames of flames rising from the pivot, a little above the frame's
// foot: a bright core in `core` inside `colour`.
qm::test::TestSprite flames_sprite(HdColour colour, HdColour core) {
  constexpr int kW = 28, kH = 40;
  return hd_sprite(kW, kH, 4, kW / 2, kH - 8, [&](Canvas& sheet, int frame, int ox) {
    const int fw = kW * kHdScale, fh = kH * kHdScale;
    const float sway = std::sin(static_cast<float>(frame) * kPi / 2.0f) * 0.12f;
    const float height = 0.78f + 0.08f * static_cast<float>(frame % 2);
    for (int y = 0; y < fh; ++y) {
      // 0 at the foot, 1 at the top of the flame.
      const float up = (static_cast<float>(fh - 8 * kHdScale) - static_cast<float>(y)) / (static_cast<float>(fh) * height);
      if (up < -0.25f || up > 1.0f) continue;
      const float half = up < 0.0f ? std::sqrt(std::max(0.0f, 1.0f - up * up * 16.0f)) * 0.42f
                                   : 0.42f * (1.0f - up) * (1.0f + 0.6f * up);
      const float middle = 0.5f + sway * up;
      for (int x = 0; x < fw; ++x) {
        const float across = std::abs((static_cast<float>(x) + 0.5f) / static_cast<float>(fw) - middle);
        if (half <= 0.0f || across >= half) continue;
        const float k = 1.0f - across / half;
        const float f = stepped(std::min(1.0f, k * 2.2f) * (up > 0.7f ? (1.0f - up) / 0.3f : 1.0f));
        const float hot = stepped(k * k * (1.0f - std::max(0.0f, up)));
        const HdColour c{static_cast<std::uint8_t>(colour.r + (core.r - colour.r) * hot),
                         static_cast<std::uint8_t>(colour.g + (core.g - colour.g) * hot),
                         static_cast<std::uint8_t>(colour.b + (core.b - colour.b) * hot)};
        sheet.set(ox + x, y, times(c, f), static_cast<std::uint8_t>(255 * f));
      }
    }
  });
}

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
  sprite.rects.push_back(sheet_rect(0, w, h, 0, -h / 2));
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
  sprite.rects.push_back(sheet_rect(0, s, s, -s / 2, -s / 2));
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

std::string number(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return text;
}

// Fire Strike's pack keeps the nonce it was first written with.
qm::test::AssetNonce spell_hd_nonce(std::uint32_t seed, std::int16_t id) {
  const std::uint32_t salt =
      0x73706864u + (id == kSpellHdDemoSpell ? 0u : (static_cast<std::uint32_t>(id) + 1u) << 16);
  qm::test::AssetNonce nonce{};
  for (std::size_t i = 0; i < nonce.size(); ++i) {
    nonce[i] = static_cast<std::uint8_t>(art_noise(seed, salt, static_cast<std::uint32_t>(i)) * 255.0f);
  }
  return nonce;
}

std::string fire_strike_record() {
  // The beam holds for 1.5 s and fades over two frames; the burst flares on
  // the target a little later. Caster and target flash blue while the beam
  // is strongest, and the view shakes as it lands.
  std::string json = "{\"fms\": 50, \"n\": " + std::to_string(kFrames) + ", \"d0\": [" +
                     std::to_string(kBeamLength) + ", 0], \"parts\": [\n";
  json += "  {\"cls\": \"B\", \"keys\": [[0, 0], [30, 0], [32, -1]], \"frames\": [[0, 0, 1]]},\n";
  json += "  {\"cls\": \"T\", \"lift\": -16, \"keys\": [[6, -1], [8, 0], [24, 0], [28, -1]], \"frames\": [[1, 0, 1]]}\n";
  json += " ],\n \"flash\": {\"T\": [" + repeated("[0, 0, 0]", 6) + ", " + repeated("[40, 90, 120]", 12) +
          "], \"C\": [" + repeated("[40, 90, 120]", 10) + "]},\n";
  json += " \"shake\": [0, 0, 0, 0, 0, 0, 0, 0, 0.6, 0.4, 0.2]}";
  return json;
}

// The own preview on the caster's tile (caster and target are one there):
// the ground darkens into a violet circle, a ring of light lies on it and a
// spark hangs over the caster's head, for 1.2 s.
std::string fire_field_record() {
  return "{\"fms\": " + std::to_string(kHdSpellFrameMs) + ", \"n\": 24, \"parts\": [\n"
         "  {\"cls\": \"C\", \"lift\": " + std::to_string(kPreviewSparkLift) +
         ", \"keys\": [[2, -1], [5, 0], [16, 0], [19, -1]], \"frames\": [[2, 0, 1]]},\n"
         "  {\"cls\": \"T\", \"layer\": \"g\", \"keys\": [[0, -1], [3, 0], [18, 0], [23, -1]], \"frames\": [[1, 0, 1]]},\n"
         "  {\"cls\": \"T\", \"layer\": \"g\", \"mode\": \"mul\", \"keys\": [[0, 0], [22, -1]], \"frames\": [[0, 0, 1]]}\n"
         " ]}";
}

// Eight heads, one for each direction the lance can come from (0 when the
// caster stands on the target: no cast comes from there), a streak turned
// along the way and frost on the ground round the target.
std::string frost_lance_record() {
  std::string json = "{\"fms\": " + std::to_string(kHdSpellFrameMs) + ", \"n\": 20, \"d0\": [40, 0], \"oct_def\": 2, \"parts\": [\n";
  for (int k = 0; k < 8; ++k) {
    json += "  {\"cls\": \"P\", \"u\": " + number(kLanceHeadAlong) + ", \"oct\": " + std::to_string(k) +
            ", \"keys\": [[0, 0], [14, 0], [17, -1]], \"frames\": [[0, " + std::to_string(k) + ", 1]]},\n";
  }
  json += "  {\"cls\": \"P\", \"u\": " + number(kLanceStreakAlong) +
          ", \"rot\": true, \"d0\": [48, 0], \"keys\": [[0, 0], [10, 0], [14, -1]], \"frames\": [[1, 0, 1]]},\n";
  json += "  {\"cls\": \"T\", \"layer\": \"g\", \"keys\": [[2, -1], [6, 0], [17, 0], [20, -1]], \"frames\": [[2, 0, 1]]}\n";
  return json + " ]}";
}

// A swirl at the caster, three beads along the way, a marker one reference
// length along and across from the target, and a splash on it, drawn from a
// sheet half its size at twice the scale.
std::string tide_chain_record() {
  std::string json = "{\"fms\": " + std::to_string(kHdSpellFrameMs) + ", \"n\": 24, \"d0\": [" +
                     number(kChainReference) + ", 0], \"parts\": [\n";
  json += "  {\"cls\": \"C\", \"lift\": " + std::to_string(kChainSwirlLift) +
          ", \"keys\": [[0, 0], [18, 0], [21, -1]], \"frames\": [[0, 0, 1]]},\n";
  for (const float u : kChainBeadsAlong) {
    json += "  {\"cls\": \"P\", \"u\": " + number(u) +
            ", \"keys\": [[0, 0], [18, 0], [21, -1]], \"frames\": [[1, 0, 1]]},\n";
  }
  json += "  {\"cls\": \"P\", \"u\": " + number(kChainMarkerAlong) + ", \"v\": " + number(kChainMarkerAcross) +
          ", \"unit\": true, \"keys\": [[0, 0], [18, 0], [21, -1]], \"frames\": [[2, 0, 1]]},\n";
  json += "  {\"cls\": \"T\", \"up\": " + std::to_string(kChainSplashUp) +
          ", \"keys\": [[4, -1], [7, 0], [20, 0], [23, -1]], \"frames\": [[3, 0, 1]]}\n";
  return json + " ]}";
}

// A flare over the wall's middle tile: over ground scorched (multiplied) for
// Flame Wall, over a blue glow (added) for Frostfire Wall, whose flare has a
// ring laid on it (two frames of its sheet drawn on top of each other).
std::string wall_record(bool frost) {
  return "{\"fms\": " + std::to_string(kHdSpellFrameMs) + ", \"n\": 20, \"parts\": [\n"
         "  {\"cls\": \"T\", \"lift\": " + std::to_string(kFlareLift) +
         ", \"keys\": [[0, 0], [12, 0], [18, -1]], \"frames\": [[0, 0, " +
         std::string(frost ? "2" : "1") + "]]},\n"
         "  {\"cls\": \"T\", \"layer\": \"g\"" + std::string(frost ? "" : ", \"mode\": \"mul\"") +
         ", \"keys\": [[0, 0], [16, 0], [19, -1]], \"frames\": [[1, 0, 1]]}\n"
         " ]}";
}

// The burning tile's loop: flames stepping through their four frames (cross
// faded) over a scorch (multiplied, orange fire) or a glow (added, blue).
std::string loop_record(bool frost) {
  return "{\"fms\": " + std::to_string(kHdLoopFrameMs) + ", \"n\": " + std::to_string(kHdLoopFrames) +
         ", \"parts\": [\n"
         "  {\"cls\": \"T\", \"keys\": [[0, 0], [3, 1], [6, 2], [9, 3], [12, 0]], "
         "\"frames\": [[1, 0, 1], [1, 1, 1], [1, 2, 1], [1, 3, 1]]},\n"
         "  {\"cls\": \"T\", \"layer\": \"g\"" + std::string(frost ? "" : ", \"mode\": \"mul\"") +
         ", \"keys\": [[0, 0], [12, 0]], \"frames\": [[0, 0, 1]]}\n"
         " ]}";
}

}  // namespace

HdColour lance_head_colour(int octant) {
  const Rgb8 c = hsv_colour(static_cast<float>(((octant % 8) + 8) % 8) * 45.0f, 0.75f, 0.94f);
  return {c.r, c.g, c.b};
}

std::vector<HdSpellArt> hd_spell_art() {
  using qm::test::make_plain_archive;
  std::vector<HdSpellArt> art;
  art.push_back({kSpellHdDemoSpell, fire_strike_record(), make_plain_archive({beam_sheet(), burst_sheet()})});
  art.push_back({kHdPreviewSpell, fire_field_record(),
                 make_plain_archive({scorch_sprite(72, 44, kPreviewScorch), ring_sprite(64, 40, kPreviewRing),
                                     glow_sprite(20, 20, kPreviewSpark)})});
  art.push_back({kHdLanceSpell, frost_lance_record(),
                 make_plain_archive({lance_heads_sprite(), streak_sprite(48, 8, kLanceStreak),
                                     glow_sprite(48, 28, kLanceFrost)})});
  art.push_back({kHdChainSpell, tide_chain_record(),
                 make_plain_archive({glow_sprite(28, 28, kChainSwirl), glow_sprite(14, 14, kChainBead),
                                     ring_sprite(20, 20, kChainMarker),
                                     glow_sprite(kChainSplashSize / kChainSplashUp, kChainSplashSize / kChainSplashUp,
                                                 kChainSwirl)})});
  art.push_back({kHdFlameWallSpell, wall_record(false),
                 make_plain_archive({glow_sprite(kFlareSize, kFlareSize, kFlameFlare), scorch_sprite(64, 36, kFlameScorch)})});
  art.push_back({kHdFrostWallSpell, wall_record(true),
                 make_plain_archive({glow_and_ring_sprite(kFlareSize, kFlareSize, kFrostFlare, kFrostRing),
                                     glow_sprite(64, 36, kFrostGlow)})});
  art.push_back({kHdFireLoop, loop_record(false),
                 make_plain_archive({scorch_sprite(36, 22, kFireLoopScorch),
                                     flames_sprite(kFireLoopFlame, {240, 220, 120})})});
  art.push_back({kHdFrostLoop, loop_record(true),
                 make_plain_archive({glow_sprite(36, 22, kFrostLoopGlow),
                                     flames_sprite(kFrostLoopFlame, {170, 230, 240})})});
  return art;
}

std::string spell_hd_json() {
  std::string json = "{\"spells\": {";
  bool first = true;
  for (const HdSpellArt& spell : hd_spell_art()) {
    char key[8];
    std::snprintf(key, sizeof key, "%03d", static_cast<int>(spell.id));
    json += std::string(first ? "\n" : ",\n") + " \"" + key + "\": " + spell.record;
    first = false;
  }
  return json + "\n}}\n";
}

std::string spell_lights_json() {
  // Fire Strike: bright at the burst, fading over the last two keys. The
  // walls' flares light the night orange or blue for half a second.
  return "{\"step\": 50, \"spells\": {\"10\": [\n"
         "  600, 40, 200, 255, 0.5, 0, 80,\n"
         "  900, 60, 200, 255, 0.2, 0, 90,\n"
         "  900, 255, 200, 120, 0, 0, 90,\n"
         "  300, 255, 200, 120, 0, 0, 60],\n"
         " \"40\": [700, 255, 140, 40, 0, 0, 80, 700, 255, 140, 40, 0, 0, 80, 200, 255, 120, 40, 0, 0, 60],\n"
         " \"41\": [700, 60, 140, 255, 0, 0, 80, 700, 60, 140, 255, 0, 0, 80, 200, 60, 120, 255, 0, 0, 60]}}\n";
}

qm::test::Bytes spell_hd_archive() { return qm::test::make_plain_archive({beam_sheet(), burst_sheet()}); }

std::string spell_hd_pack_name(std::int16_t id) {
  char name[40];
  std::snprintf(name, sizeof name, "%s/s%03d.vrn", kSpellHdFolder, static_cast<int>(id));
  return name;
}

void write_spell_hd_art(const std::filesystem::path& folder, std::uint32_t seed) {
  const std::filesystem::path sprites = folder / "sprites";
  const std::filesystem::path base = sprites / kSpellHdFolder;
  qm::test::write_text(base / "spells_hd.json", spell_hd_json());
  qm::test::write_text(base / "spell_lights.json", spell_lights_json());
  for (const HdSpellArt& spell : hd_spell_art()) {
    qm::test::write_bytes(sprites / spell_hd_pack_name(spell.id),
                          qm::test::make_enciphered_archive(spell.archive, qm::shared::sprite::archive_key(),
                                                            spell_hd_nonce(seed, spell.id)));
  }
}

}  // namespace qm::dev_world
