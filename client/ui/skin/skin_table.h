// The window skin's images and their borders: the art is drawn at four times
// its size on screen, so every window scales these down.
#pragma once

#include "client/ui/nine_slice.h"

namespace skin {

// After the path come the texture's width and height, which the draw_whole helpers pass as the
// source size, so they must match the image. The last four numbers are the borders, all zero for
// pieces that are stretched whole.
inline constexpr SkinPiece kWindowBg{"sprites/effects/hrui_window_bg.png", 64, 64, 20, 20, 20, 20};
inline constexpr SkinPiece kHeaderBg{"sprites/effects/hrui_header_bg.png", 64, 64, 18, 18, 18, 18};
// Holds one side only; the header draws it a second time mirrored for the right.
inline constexpr SkinPiece kHeaderSide{"sprites/effects/hrui_header_side.png", 16, 8, 6, 0, 2, 0};
inline constexpr SkinPiece kHeaderNotch{"sprites/effects/hrui_header_notch.png", 128, 28, 0, 0, 0, 0};
// Covers half the header: the second half is the same image mirrored, so the two meet in the
// middle.
inline constexpr SkinPiece kHeaderGradient{"sprites/effects/hrui_header_gradient.png", 512, 56, 0, 0, 0, 0};
inline constexpr SkinPiece kTribalBg{"sprites/effects/hrui_tribal_bg.png", 256, 74, 0, 0, 0, 0};
inline constexpr SkinPiece kCloseBg{"sprites/effects/hrui_close_bg.png", 64, 64, 16, 16, 16, 16};
inline constexpr SkinPiece kCloseIcon{"sprites/effects/hrui_close_icon.png", 32, 32, 0, 0, 0, 0};
inline constexpr SkinPiece kPattern{"sprites/effects/hrui_pattern.png", 512, 512, 0, 0, 0, 0};
inline constexpr SkinPiece kCheckBg{"sprites/effects/hrui_check_bg.png", 64, 64, 18, 18, 18, 18};
inline constexpr SkinPiece kCheckMark{"sprites/effects/hrui_check_mark.png", 32, 32, 0, 0, 0, 0};
inline constexpr SkinPiece kCheckHover{"sprites/effects/hrui_check_hover.png", 52, 52, 0, 0, 0, 0};
// Has the same width as the plus, so one scale factor keeps both icons equally wide.
inline constexpr SkinPiece kIconMinus{"sprites/effects/hrui_icon_minus.png", 34, 15, 0, 0, 0, 0};
inline constexpr SkinPiece kIconPlus{"sprites/effects/hrui_icon_plus.png", 34, 35, 0, 0, 0, 0};
inline constexpr SkinPiece kPaper{"sprites/effects/hrui_paper.png", 512, 512, 25, 15, 25, 15};

// The fifteen pieces above, in this order.
inline constexpr const SkinPiece* kTable[] = {
    &kWindowBg, &kHeaderBg,  &kHeaderSide, &kHeaderNotch, &kHeaderGradient,
    &kTribalBg, &kCloseBg,   &kCloseIcon,  &kPattern,     &kCheckBg,
    &kCheckMark, &kCheckHover, &kIconMinus, &kIconPlus,   &kPaper};

// Drawn directly, with their source sizes.
inline constexpr const char* kTribalFill = "sprites/effects/hrui_tribal_fill.png";  // 443 x 128
// Passed to draw_image as the second image over kTribalFill, with an offset that changes over
// time; it is not drawn by itself.
inline constexpr const char* kTribalLight = "sprites/effects/hrui_tribal_light.png";
// The tab code repeats these source sizes as plain numbers, so replacing an image with one of
// another size means changing the draw calls too.
inline constexpr const char* kTabGlow = "sprites/effects/hrui_tab_glow.png";  // 256 x 100
inline constexpr const char* kTabLine = "sprites/effects/hrui_tab_line.png";  // 48 + 32 + 48 x 6
inline constexpr const char* kTabArrow = "sprites/effects/hrui_tab_arrow.png";  // 22 x 10

}  // namespace skin
