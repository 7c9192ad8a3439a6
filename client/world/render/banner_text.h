// Building blocks of the big banners at the top of the screen: the fading bands of the
// warning banner, a line of three coloured parts, and the text splitting and
// measuring those lines need.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "client/render/render_types.h"

namespace qm::shared::render {
class IRenderer;
}

// One line drawn in three colours: {before, highlight, after}.
struct HighlightParts {
  std::string before;
  std::string highlight;
  std::string after;
};

// What the medal and sandstorm ribbons share.
namespace ribbon_look {
inline constexpr char kGlowPath[] = "sprites/interface/wb_glow.png";
inline constexpr char kRibbonPath[] = "sprites/interface/wb_ribbon.png";
// Half the gap the medal or icon leaves between the two half-lines.
inline constexpr float kCentreGap = 35.5f;
inline constexpr qm::shared::render::RgbaColor kParchment{239, 230, 207, 255};
inline constexpr qm::shared::render::RgbaColor kPlaceGold{240, 207, 122, 255};
inline constexpr qm::shared::render::RgbaColor kEdgeGold{214, 170, 80, 255};
}  // namespace ribbon_look

// `colour` at alpha clamp(alpha, 0, 1) x 255.
qm::shared::render::RgbaColor banner_alpha(qm::shared::render::RgbaColor colour, float alpha);
// A square picture of `source_side` pixels drawn centred on (cx, cy).
void draw_centred_picture(qm::shared::render::IRenderer* renderer, const char* path, float cx,
                          float cy, float side, int source_side,
                          qm::shared::render::RgbaColor colour);
// The text through the interface translation hook.
std::string translated_text(const std::string& text);

// Splits `pattern` at its first "{}" around `argument`; without one the
// pattern stays whole in the first part.
HighlightParts split_format_one(const std::string& pattern, const std::string& argument);
// Splits `text` around the first `highlight`; when there is none, the text up
// to its first space and the rest (a lone trailing space splits nothing).
HighlightParts split_at_highlight(const std::string& text, const std::string& highlight);
// The pen advance of `text` in bold, trailing blanks included.
int text_advance_width(int font, const std::string& text, int size);

// A text in a rectangle with the banners' black copy one pixel below-right
// (effect 5); `alpha` is the style's alpha factor.
void draw_banner_text(int font, int x, int y, int width, int height, const std::string& text,
                      qm::shared::render::RgbaColor colour, int size, bool bold, float alpha,
                      std::uint8_t align);

// A band whose alpha rises from both ends to `peak_alpha` x `fade` in the middle.
void draw_fade_band(qm::shared::render::IRenderer* renderer, int x, int y, int width, int height,
                    qm::shared::render::RgbaColor colour, float fade, float peak_alpha);
// The centred warning banner: an optional gold title band, the main band with
// its text, an optional line below.
void draw_warning_banner(qm::shared::render::IRenderer* renderer, const std::string& title,
                         const std::string& main_text, const std::string& line,
                         qm::shared::render::RgbaColor band_colour,
                         qm::shared::render::RgbaColor main_colour,
                         qm::shared::render::RgbaColor line_colour, float fade, float peak_alpha);
// Draws `parts` from x on the medal ribbon's row, each in its colour; leading
// blanks of a part only move the pen.
void draw_highlight_line(int font, const HighlightParts& parts,
                         const std::array<qm::shared::render::RgbaColor, 3>& colours, float x,
                         int size, float alpha);
