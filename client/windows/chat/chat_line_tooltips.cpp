// The chat window's tooltips at the mouse, drawn above every window: the
// linked item's tooltip and the text a translated line had before.
#include <algorithm>
#include <string>
#include <vector>

#include "client/core/game.h"
#include "client/render/backend.h"
#include "client/render/renderer.h"
#include "client/render/screen_layout.h"
#include "client/render/text/styled_text.h"
#include "client/translation/chat_languages.h"
#include "client/windows/chat/chat_window_draw.h"
#include "client/windows/chat/chat_window_texts.h"
#include "client/windows/chat/dialog_box_chat_history.h"
#include "client/windows/chat/format_short.h"
#include "client/windows/items/custom_dye.h"
#include "client/windows/items/item.h"
#include "client/windows/items/item_summary_lines.h"
#include "client/windows/items/item_summary_texts.h"
#include "client/windows/items/item_text_builder.h"
#include "client/windows/items/item_tooltip.h"
#include "client/windows/options/tr.h"
#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"

namespace text = chat_window_text;
using namespace chat_window_draw;

namespace {

constexpr int kOriginalWidth = 300;
constexpr int kOriginalLines = 6;


// Only the first eight bytes of the record are tested, so a field that should mark an item as
// attached has to lie within them. One nonzero byte there is enough, and a record that differs
// from zero only further on counts as absent.
bool attachment_present(const ChatLineAttachment& a) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(&a);
  return std::any_of(bytes, bytes + 8, [](std::uint8_t b) { return b != 0; });
}

}  // namespace

// The first hit rectangle under the mouse picks the item. Its text is built from the item
// configuration and, when present, the attachment, then measured, placed and drawn. A missing
// game, hit or configuration draws nothing.
void DialogBox_ChatHistory::draw_item_link_tooltip(int mx, int my) const {
  if (game == nullptr) return;
  const ItemHit* hit = nullptr;
  for (const ItemHit& candidate : item_hits) {
    if (candidate.rect.contains(mx, my)) {
      hit = &candidate;
      break;
    }
  }
  if (hit == nullptr) return;
  const CItem* d = game->get_item_config(hit->item_id);
  if (d == nullptr) return;
  const bool attached = attachment_present(hit->attachment);

  // Without an attachment the attributes keep their default state, and the same name and value
  // code below runs for both cases.
  ItemAttributes attributes;
  if (attached) {
    attributes = ItemAttributes::from_attachment(hit->attachment);
  }
  const ItemNameText name = ItemTextBuilder::instance().describe_attributes(static_cast<std::int16_t>(hit->item_id),
                                                                           attributes);
  const TooltipColour left = item_summary::kPlain;
  ItemTooltip tip;
  tip.add_line(name.text, item_summary::title_colour(name, false));
  if (const std::string category = item_summary::category_line(*d, {.chest = true}); !category.empty()) {
    tip.add_line(category, left);
  }
  const int position = d->equip_position;
  // Positions 1 to 13 count as worn equipment. The flag goes into the strength and speed lines and
  // decides whether durability is listed at all.
  const bool equipment = position >= 1 && position <= 13;
  item_summary::add_main_value_lines(tip, *d, false, item_summary::segment_list(name, item_line_kind::kDamageBonus),
                                     item_summary::segment_list(name, item_line_kind::kDefenceBonus));
  item_summary::add_segment_lines(tip, name);
  if (d->required_level != 0) tip.add_line(format_fields(text::kRequiredLevel, {d->required_level}), left);
  // Primary type 6 lowers the requirements by four per point, so a value of 5 gives a reduction of
  // 20. The same figure must reach both calls below, or their lines would disagree.
  const int reduction = attributes.primary_type == 6 ? 4 * attributes.primary_value : 0;
  tip.add_stat_requirements(d, reduction, game->player, game->accessory_bonuses);
  tip.add_strength_and_speed(d, reduction, d->weight, equipment, game->player, game->accessory_bonuses,
                             attributes.primary_type, attributes.primary_value);
  if (d->weight != 0) {
    item_summary::add_line_with_list(tip, item_summary::weight_text(d->weight),
                                     item_summary::segment_list(name, item_line_kind::kBonusGroup));
  }
  if (equipment && d->max_durability != 0) {
    // A link without an attachment carries no wear, so the maximum stands in for the current
    // durability and the item reads as full.
    const int current = attached ? hit->attachment.durability : d->max_durability;
    tip.add_line(format_fields(item_summary_text::kDurability, {current, d->max_durability}), left);
  }

  const qm::shared::render::ScreenLayout& screen = qm::shared::render::get_screen_layout();
  // The height is only right once every line has been added, so the measuring has to stay below
  // the last add_line call.
  const auto [tw, th] = tip.measure(0);
  (void)tw;
  int ty = my + 4;
  // Near the bottom edge the tooltip moves up to keep a margin of 4. On a screen 600 high with a
  // tooltip of 200 and the mouse at 500, 504 + 200 passes 596, so ty becomes 396. One taller than
  // the screen starts at 4 and runs off the bottom.
  if (ty + th > screen.logical_height - 4) ty = std::max(4, screen.logical_height - th - 4);
  qm::shared::render::IRenderer* r = qm::shared::render::get_renderer();
  // A negative display id means there is no picture; the text is still drawn at the same place.
  if (d->display_id >= 0) {
    const ItemDraw picture = game->get_item_draw(d->display_id, 2, d->gender == 2 ? 1 : 0);
    if (picture.sprite != nullptr && r != nullptr) {
      const auto box = rgba(0xDC000000u);
      const auto edge = rgba(0xFF1E3C50u);
      r->fill_rect(mx + 2, ty, 28, 28, &box);
      r->draw_rect(mx + 2, ty, 28, 28, &edge, 1);
      qm::shared::sprite::SpriteDrawParams params;
      // Colour 0 means untinted, and the custom dye is then not looked at either. With a colour,
      // the palette entry fills the tint first and the dye works on those parameters afterwards.
      if (attached && hit->attachment.colour != 0) {
        const auto& entry = game->palette[hit->attachment.colour];
        params.tint = true;
        params.tint_r = entry[0];
        params.tint_g = entry[1];
        params.tint_b = entry[2];
        if (hit->attachment.dye != 0) apply_custom_dye(params, hit->attachment.dye);
      }
      picture.sprite->draw(mx + 16, ty + 20, picture.frame, &params);
    }
  }
  // The picture box covers mx + 2 to mx + 30, so the text starts two pixels to its right.
  tip.draw(mx + 32, ty, r);
}

void DialogBox_ChatHistory::draw_original_tooltip(int mx, int my) const {
  const OriginalHit* hit = nullptr;
  for (const OriginalHit& candidate : original_hits) {
    // Hits without a stored original are passed over, so one of them cannot hide a later hit under
    // the same point.
    if (candidate.rect.contains(mx, my) && !candidate.original_text.empty()) {
      hit = &candidate;
      break;
    }
  }
  if (hit == nullptr) return;
  const std::string title = format_fields(
      text::kTitleWithLanguage,
      {tr_string(text::kOriginal), chat_translator::native_language_name(hit->original_language)});
  qm::shared::render::IRenderer* r = qm::shared::render::get_renderer();
  std::vector<std::string> lines;
  std::string rest = hit->original_text;
  // Each pass takes one line off the front of the rest. After six lines the loop stops and what
  // remains is not shown.
  while (!rest.empty() && static_cast<int>(lines.size()) < kOriginalLines) {
    // Measured as the lines are drawn, in the default font.
    const int fit = qm::shared::text::fit_text(0, rest.c_str(), kOriginalWidth, 0);
    // Either the whole rest fits or not even its first character does. Taking it whole in the
    // second case keeps the loop from running forever on a cut of zero.
    if (fit <= 0 || fit >= static_cast<int>(rest.size())) {
      lines.push_back(rest);
      break;
    }
    std::size_t cut = static_cast<std::size_t>(fit);
    // The search includes the position just after the fitted part, so a word that ends exactly at
    // the limit stays on this line. A space at position 0 is refused because it would give an
    // empty line; the cut then falls inside the word.
    const std::size_t space = rest.rfind(' ', cut);
    if (space != std::string::npos && space > 0) cut = space;
    lines.push_back(rest.substr(0, cut));
    rest.erase(0, cut);
    // The spaces at the break are dropped so the next line starts with a word. If only spaces are
    // left, the rest becomes empty and the loop ends.
    rest.erase(0, rest.find_first_not_of(' ') == std::string::npos ? rest.size() : rest.find_first_not_of(' '));
  }
  int t = default_width(title);
  for (const std::string& line : lines) t = std::max(t, default_width(line));
  const qm::shared::render::ScreenLayout& screen = qm::shared::render::get_screen_layout();
  const int bw = t + 16;
  // The text starts 23 below the top, each line takes 15, and 5 remain beneath: two lines give 58.
  const int bh = 15 * static_cast<int>(lines.size()) + 28;
  // To the right of the mouse the box would end at mx + t + 30. If that passes the margin it flips
  // to the left, where its right edge lands at mx - 6.
  const int bx = mx + t + 30 > screen.logical_width - 4 ? mx - t - 22 : mx + 14;
  // Above the mouse is preferred, with the bottom edge at my - 6. For a box 58 high, my = 68 still
  // fits and gives by = 4, while my = 67 puts it below at 81.
  const int by = my - bh - 10 >= 0 ? my - bh - 6 : my + 14;
  if (r != nullptr) {
    const auto fill = rgba(0xE6000000u);
    const auto outer = rgba(0xC81E3C50u);
    const auto inner = rgba(0x8C081219u);
    const auto rule = rgba(0xB4163041u);
    r->fill_rect(bx, by, bw, bh, &fill);
    r->draw_rect(bx, by, bw, bh, &outer, 1);
    r->draw_rect(bx + 1, by + 1, t + 14, bh - 2, &inner, 1);
    r->draw_line(bx + 4, by + 21, bx + t + 12, by + 21, &rule, false);
  }
  draw_default(bx + 8, by + 5, title, 0xFF5AD2F0, 0, 0);
  int ly = by + 23;
  for (const std::string& line : lines) {
    draw_default(bx + 8, ly, line, 0xFFC8C8C8, 0, 0);
    ly += 15;
  }
}
