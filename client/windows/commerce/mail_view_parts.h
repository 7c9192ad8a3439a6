// What the mailbox's three views share: the theme's colours, the date
// texts and an item picture fitted into a row.
#pragma once

#include <cstdint>
#include <string>

#include "client/render/render_types.h"
#include "client/windows/commerce/dialog_box_mail.h"

class CGame;
class CItem;

namespace mail_view {

using qm::shared::render::RgbaColor;

inline constexpr RgbaColor kText{220, 215, 200, 255};
inline constexpr RgbaColor kHover{255, 225, 120, 255};
inline constexpr RgbaColor kHint{120, 120, 120, 255};
inline constexpr RgbaColor kFocus{200, 168, 55, 255};
inline constexpr RgbaColor kRule{155, 125, 45, 200};
inline constexpr RgbaColor kRowHighlight{200, 168, 55, 50};

// A horizontal rule `width` long from (x, y).
void rule(int x, int y, int width);
// "d/m/y" of Unix seconds through the window's clock.
std::string short_date(const DialogBox_Mail& window, std::uint32_t seconds);
// The picture of `definition` tinted by the instance colour, scaled down to
// fit `side` pixels and centred on (cx, cy).
void draw_item_picture(const CGame& game, const CItem& definition, std::uint8_t colour, int cx, int cy, int side);

}  // namespace mail_view
