// Drawing helpers the talent tree window and its card share: texts by ARGB
// colour, bars, badges and sheet frames fitted to a size.
#pragma once

#include <cstdint>
#include <string>

#include "client/windows/talents/talent_tree_texts.h"

namespace qm::shared::sprite {
class ISprite;
}

namespace tree_paint {

const char* pick(const tree_text::Pair& p);
std::string upper(std::string s);
// Measured once per text, font and size, then kept: for the fixed labels.
int text_width(const std::string& s, int font, int size);
// Measured every call: for amounts and counts that change.
int measure_width(const std::string& s, int font, int size);
void put_text(int x, int y, const std::string& s, std::uint32_t argb, int font, int size);
// Centred in the box.
void put_text_centred(int x, int y, int w, int h, const std::string& s, std::uint32_t argb, int font, int size);
void fill(int x, int y, int w, int h, std::uint32_t argb);
void frame(int x, int y, int w, int h, std::uint32_t argb);
// An axis-aligned bar from (x0, y0) to (x1, y1), `width` thick (at least 1).
void bar(float x0, float y0, float x1, float y1, float width, std::uint32_t argb);
// 0xRRGGBB with an alpha byte.
std::uint32_t with_alpha(std::uint32_t rgb, int alpha);
// A frame of the sheet centred on (cx, cy), scaled to `size` pixels wide.
void sheet_frame(qm::shared::sprite::ISprite* sheet, int frame, float cx, float cy, float size, std::uint32_t argb);
// "{}" fields filled in order.
std::string fill_fields(std::string pattern, std::initializer_list<std::string> values);

}  // namespace tree_paint
