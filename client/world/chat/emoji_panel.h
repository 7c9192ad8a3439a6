// The chat bar's emoji panel and the quick emote wheel: their geometry,
// shared by the mouse handling and the drawing so that both always agree.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

struct EmojiPickerLayout {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t width = 288;
  std::int32_t height = 0;
  std::int32_t cell = 34;
  std::int32_t columns = 8;
  std::int32_t tab_height = 22;
  std::int32_t margin = 5;
  std::int32_t rows = 1;
  std::int32_t tab_count = 10;
  std::int32_t tab_rows = 1;
};

inline constexpr int kEmojiVisibleRows = 5;

// `right` is the screen width − 1.
EmojiPickerLayout emoji_picker_layout(int button_x, int button_y, int button_width, int right,
                                      int category);

struct EmoteWheelSpot {
  int dx = 0;
  int dy = 0;
  int frame = 0;
  std::string_view shortcode;
};
inline constexpr int kEmoteWheelSpots = 9;
inline constexpr int kEmoteWheelHalfBox = 27;
// Position i, in order 0 (top) clockwise.
const std::array<EmoteWheelSpot, kEmoteWheelSpots>& emote_wheel_spots();
// The wheel's centre on a screen of that logical size.
int emote_wheel_centre_x(int width);
int emote_wheel_centre_y(int height);
