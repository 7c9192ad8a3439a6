// Reads the damage glyph strings back from a recording damage-text sheet's
// draws, so a test can compare what was spelled, where it was centred and at
// which scale, instead of counting frames.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "client/windows/damage_text/damage_glyph_table.h"
#include "tests/support/recording_sprite.h"

namespace qm::test {

// One glyph string: its characters, its look, the point it was centred on
// (x across, y the baseline the glyph offsets hang from), its scale and alpha.
struct DamageGlyphText {
  std::string text;
  int style = -1;
  double x = 0, y = 0;
  float scale = 0, alpha = 0;
};

// Column and glyph index of an outline frame.
inline std::pair<int, int> locate_damage_glyph(int frame) {
  const int style = frame / qm::mounts::kDamageFramesPerStyle;
  for (int c = 0; c < qm::mounts::kDamageGlyphColumns; ++c) {
    for (int g = 0; g < qm::mounts::kDamageGlyphCount; ++g) {
      if (qm::mounts::damage_glyph(style, c, g).back_frame == frame) return {c, g};
    }
  }
  ADD_FAILURE() << "frame " << frame << " is no outline";
  return {0, 0};
}

// The glyph strings in drawing order: each is a run of outline frames
// followed by as many face frames. The sheet's own pictures past the glyph
// frames (bursts, sparks, ...) are skipped.
inline std::vector<DamageGlyphText> damage_glyph_texts(const std::vector<RecordingSprite::Draw>& d) {
  constexpr int kGlyphFrames = qm::mounts::kDamageFramesPerStyle * qm::mounts::kDamageGlyphStyles;
  const auto outline = [](const RecordingSprite::Draw& draw) {
    return draw.frame >= 0 && draw.frame < kGlyphFrames && draw.frame % 2 == 0;
  };
  std::vector<DamageGlyphText> out;
  std::size_t i = 0;
  while (i < d.size()) {
    if (!outline(d[i])) {
      ++i;
      continue;
    }
    std::size_t n = 0;
    while (i + n < d.size() && outline(d[i + n])) ++n;
    DamageGlyphText t;
    t.style = d[i].frame / qm::mounts::kDamageFramesPerStyle;
    t.scale = d[i].params.scale;
    t.alpha = d[i].params.alpha;
    if (i + 2 * n > d.size()) {
      ADD_FAILURE() << "outlines at draw " << i << " lack their faces";
      break;
    }
    double width = 0;
    for (std::size_t j = 0; j < n; ++j) {
      const auto [column, glyph] = locate_damage_glyph(d[i + j].frame);
      const qm::mounts::DamageGlyph& g = qm::mounts::damage_glyph(t.style, column, glyph);
      t.text.push_back(qm::mounts::kDamageGlyphAlphabet[glyph]);
      width += g.advance;
      if (j == 0) {
        // The first face sits at the pen's start plus its offset.
        EXPECT_EQ(d[i + n].frame, g.front_frame) << "faces follow the outlines";
        t.y = d[i + n].y + d[i + n].params.offset_y - t.scale * g.front_y;
        t.x = d[i + n].x + d[i + n].params.offset_x - t.scale * g.front_x;
      }
    }
    t.x += width * t.scale * 0.5;
    out.push_back(t);
    i += 2 * n;
  }
  return out;
}

inline std::vector<DamageGlyphText> damage_glyph_texts(const RecordingSprite& sheet) {
  return damage_glyph_texts(sheet.draws());
}

}  // namespace qm::test
