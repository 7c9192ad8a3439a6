// The few drawing calls the enchanting window's panels and boxes share:
// texts in font 0, filled and framed boxes, skinned buttons, a box with its
// title bar, item pictures and the names' colours.
#pragma once

#include <cstdint>
#include <string>

class CGame;
class CItem;

namespace enchant_draw {

inline constexpr int kTextSize = 14;
inline constexpr std::uint8_t kLeft = 0;
inline constexpr std::uint8_t kCentre = 1;
inline constexpr std::uint8_t kRight = 2;
inline constexpr std::uint8_t kCentreBoth = 5;

// Colours the window uses in several places (0xAABBGGRR).
inline constexpr std::uint32_t kText = 0xFFC8C8C8u;
inline constexpr std::uint32_t kDim = 0xFF646464u;
inline constexpr std::uint32_t kRed = 0xFF3232DCu;
inline constexpr std::uint32_t kGreen = 0xFF58DA3Au;
inline constexpr std::uint32_t kBlue = 0xFF37A8C8u;
inline constexpr std::uint32_t kEpic = 0xFFB65FEEu;
inline constexpr std::uint32_t kHighlighted = 0xFF3BB9FFu;
inline constexpr std::uint32_t kRowLine = 0x6E323232u;
inline constexpr std::uint32_t kRowHover = 0xC80F232Du;

// The panels' fixed texts are C strings, drawn every frame: they are taken as
// they are, not copied into a string first.
void text(int x, int y, const char* line, std::uint32_t colour, int size = kTextSize, int font = 0);
void text_in(int x, int y, int w, int h, const char* line, std::uint32_t colour, std::uint8_t flags,
             int size = kTextSize, int font = 0);
int text_width(const char* line, int size = kTextSize, int font = 0);
inline void text(int x, int y, const std::string& line, std::uint32_t colour, int size = kTextSize, int font = 0) {
  text(x, y, line.c_str(), colour, size, font);
}
inline void text_in(int x, int y, int w, int h, const std::string& line, std::uint32_t colour, std::uint8_t flags,
                    int size = kTextSize, int font = 0) {
  text_in(x, y, w, h, line.c_str(), colour, flags, size, font);
}
void fill(int x, int y, int w, int h, std::uint32_t colour);
void frame(int x, int y, int w, int h, std::uint32_t colour);
void line(int x1, int y1, int x2, int y2, std::uint32_t colour);
// The mouse in (x, y, w, h), right and bottom edges outside.
inline bool over(int mx, int my, int x, int y, int w, int h) { return mx >= x && mx < x + w && my >= y && my < y + h; }
void button(int x, int y, int w, int h, const std::string& label, int mx, int my, bool enabled = true,
            bool active = false);
// Body and title bar with a close button lit under the mouse.
void window_frame(int x, int y, int w, int h, const char* title, int header, int mx, int my);
bool over_close(int x, int y, int w, int header, int mx, int my);

// The item's picture centred on (cx, cy), no larger than `side` either way,
// tinted by its colour.
void item_picture(const CGame& game, const CItem& item, int cx, int cy, int side);
// The colour of an item's name: epic, highlighted, else `plain`.
std::uint32_t name_colour(const CItem& item, std::uint32_t plain);
// The display name cut to `width` pixels.
std::string shown_name(const CItem& item, int width);

}  // namespace enchant_draw
