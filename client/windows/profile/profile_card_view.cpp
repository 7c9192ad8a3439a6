// The view page: another player's card and the own card's preview, with the
// equipment worn, the showcase, the phrase, their tooltips and the buttons.
#include "client/windows/profile/profile_card.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/core/game.h"
#include "client/render/backend.h"
#include "client/render/renderer.h"
#include "client/render/text/styled_text.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/hud/currency_icon.h"
#include "client/ui/hud/currency_words.h"
#include "client/ui/title_text.h"
#include "client/windows/items/custom_dye.h"
#include "client/windows/items/item.h"
#include "client/windows/players/player_menu.h"
#include "client/windows/titles/achievement_records.h"
#include "client/world/tooltip/item_tooltip_builder.h"

using namespace profile_card;

namespace {

constexpr std::uint8_t kLeftMiddle = 4;
constexpr std::uint8_t kRightMiddle = 2 | 4;
constexpr int kItemTable = 0;
constexpr int kItemAtlas = 2;
constexpr int kSlotBox = 26;
// Thirteen slots at seven per row give a row of seven and a row of six, with slot 7 opening the
// second.
constexpr int kSlotsPerRow = 7;
constexpr int kMedal = 22;
constexpr int kTooltipDrop = 25;
constexpr int kHiddenBoxHeight = 42;
constexpr int kButtonRow = 20;
constexpr int kLabelOffset = 28;
// Icons below this number are frames of the small sheet, the rest of the large one.
constexpr int kLargeIconStart = 1000;
constexpr std::uint64_t kIconSheet = 93;
constexpr std::uint64_t kLargeIconSheet = 50;

constexpr RgbaColor kLabel{0xBE, 0xB8, 0xAA, 255};
constexpr RgbaColor kSoft{0xAF, 0xB2, 0xC3, 255};
constexpr RgbaColor kPhraseText{0xC8, 0xC2, 0xB6, 255};
constexpr RgbaColor kPoints{0xD6, 0x99, 0x2C, 255};
// The alpha 0x59 is 89 of 255, about 35 percent, so the window body still shows through the box
// drawn for hidden gear.
constexpr RgbaColor kHiddenFill{0, 0, 0, 0x59};
constexpr RgbaColor kHiddenEdge{0xD2, 0xB4, 0x78, 0x59};
constexpr RgbaColor kHiddenTitle{0xD9, 0xCC, 0xB4, 255};
constexpr RgbaColor kHiddenText{0x96, 0x96, 0xA0, 255};

// Indexed by the record's equipment slot number, so the order is fixed by the record and not by
// taste. The array is sized by kEquipmentSlots: a name left out would compile and leave a null
// pointer at the end for the empty-slot tooltip to read.
constexpr std::array<const char*, kEquipmentSlots> kSlotNames{
    "Head", "Body", "Arms", "Legs", "Boots", "Neck", "Ring", "Angel", "Back", "Weapon", "Shield", "Quiver", "Torch"};

using card_kit::with_alpha;

// These values are row numbers into both the layout's button_y and the kViewButtons table, and
// on_view_click compares the row it hit with them. Reordering the table without the enum would
// make a button do another button's work.
enum ViewButton : int { kWhisperButton = 0, kTradeButton = 1, kCloseButton = 2 };
// The same pairing for the preview page, where the table is kPreviewButtons. Row 0 means Back here
// and Whisper on another player's card, so a row number has a meaning only together with the
// preview flag.
enum PreviewButton : int { kBackButton = 0, kPreviewCloseButton = 1 };

// Takes the size after the colour so that left-aligned callers can leave out the flags; card_kit
// wants the size second, right after the font. Both are plain ints, so swapped arguments would
// still compile.
void draw_card_text(int font, int x, int y, int w, int h, const std::string& text, RgbaColor colour, int size,
                    std::uint8_t flags = kLeftMiddle) {
  card_kit::draw_card_text(font, size, x, y, w, h, text, colour, flags);
}

// Compares squared distances, which avoids a square root. A point exactly on the radius counts as
// inside.
bool within(float mx, float my, float cx, float cy, float radius) {
  const float dx = mx - cx;
  const float dy = my - cy;
  return dx * dx + dy * dy <= radius * radius;
}

}  // namespace

// Paints from the top down: header, stat rows, the optional sections, then the buttons. All
// positions come from the layout, and on_view_click tests the same layout fields, so both must be
// given a layout built for the same page.
void DialogBox_ProfileCard::draw_view_page(const CardViewLayout& l, bool preview) {
  auto* renderer = qm::shared::render::get_renderer();
  if (renderer == nullptr) return;
  const int cx = l.content_x;
  const int w = l.content_width;
  draw_header(l, false);

  const std::vector<CardStatRow> rows = stat_rows(false);
  // One line stands in for the rows: the loading text until the record has arrived, or the privacy
  // text when it has arrived and yields no rows.
  if (!loaded || rows.empty()) {
    draw_card_text(card_kit::kCardFont, cx + 2, l.stats_top, w, 15,
                   loaded ? "This player keeps everything private." : "Loading...", kMuted, 10);
  }
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const CardStatRow& row = rows[k];
    // Rows are 17 apart and the bar behind each is 15 high, which leaves a gap of 2 between bars.
    const int y = l.stats_top + 17 * static_cast<int>(k);
    card_kit::draw_banner_bar(*renderer, cx, y, w, 15, false);
    int x = cx + 6;
    // Type 0 means the label names no currency. Otherwise the icon is drawn first and its returned
    // advance moves x, so the label and the room left for the value both start after the icon.
    if (const int type = currency_type_from_label(row.label.c_str(), row.label.size()); type != 0) {
      x += draw_currency_icon(game, type, x, y + 7, currency_icon_size(10), 1.0f);
    }
    draw_card_text(card_kit::kCardFont, x, y, w, 15, row.label, kLabel, 10);
    const int label_width = card_kit::measure_card_text(card_kit::kCardFont, 10, row.label);
    // The value gets what the label leaves over. With cx 0, w 200, no icon and a label 60 wide, x
    // is 6 and the room is 200 - 60 - 6 - 14 = 120. The value ends at 194, so it starts no further
    // left than 74, 8 past the label's end at 66. The floor of 20 keeps the width positive beside
    // a very long label.
    const std::string value =
        card_kit::fit_text_ellipsis(card_kit::kCardFont, 11, row.value, std::max(20, cx + w - label_width - x - 14));
    draw_card_text(card_kit::kCardFont, cx, y, w - 6, 15, value, row.colour, 11, kRightMiddle);
  }

  // The sections read the stored record, so they wait until it has been loaded.
  if (loaded) draw_view_sections(l, preview, card_header_colour());

  struct Button {
    int icon;
    const char* label;
  };
  static constexpr std::array<Button, 2> kPreviewButtons{{{card_kit::kIconInfo, "Back"},
                                                          {card_kit::kIconClose, "Close"}}};
  static constexpr std::array<Button, 3> kViewButtons{{{card_kit::kIconTalk, "Whisper"},
                                                       {card_kit::kIconExchange, "Trade"},
                                                       {card_kit::kIconClose, "Close"}}};
  const Button* buttons = preview ? kPreviewButtons.data() : kViewButtons.data();
  // The smaller of the layout's count and the table's length, so the loop cannot read past the two
  // preview buttons or the three view buttons.
  const int count = std::min(l.button_count, preview ? 2 : 3);
  for (int i = 0; i < count; ++i) {
    draw_card_button(cx, l.button_y[static_cast<std::size_t>(i)], w, buttons[i].icon, buttons[i].label, kLabelOffset);
  }
}

// Each section is drawn only if the layout gave it a y of 0 or more; a negative y marks a section
// that was left out. The preview flag is not needed here, because the note at the end has its own
// y in the layout.
void DialogBox_ProfileCard::draw_view_sections(const CardViewLayout& l, bool, RgbaColor header) {
  auto* renderer = qm::shared::render::get_renderer();
  if (renderer == nullptr) return;
  qm::shared::render::IRenderer& r = *renderer;
  const int cx = l.content_x;
  const int w = l.content_width;

  if (l.equipment_header_y >= 0) {
    card_kit::draw_card_section_header(r, cx, l.equipment_header_y, w, "Equipment", header);
    const int gy = l.equipment_grid_y;
    if (l.equipment_shown) {
      // The slots below look up their item definitions, and a slot whose definition is not found
      // is drawn as empty, so the table is requested before the loop.
      if (game != nullptr) game->ensure_config_table(kItemTable);
      for (int i = 0; i < kEquipmentSlots; ++i) {
        // Columns are 29 apart and rows 30. Slot 9 is column 2 of row 1, so it lands at cx + 58,
        // gy + 30.
        draw_equipment_slot(i, cx + 29 * (i % kSlotsPerRow), gy + 30 * (i / kSlotsPerRow));
      }
    } else {
      r.fill_rect(cx, gy, w, kHiddenBoxHeight, &kHiddenFill);
      r.draw_rect(cx, gy, w, kHiddenBoxHeight, &kHiddenEdge, 1);
      card_kit::draw_card_icon(r, card_kit::kIconPadlock, static_cast<float>(cx + 16), static_cast<float>(gy + 21), 16,
                               card_accent_colour());
      card_kit::draw_spaced_text(card_kit::kTitleFont, 10, cx + 32, gy + 9, 12, to_upper_title("Equipment Hidden"),
                                 kHiddenTitle, 1);
      // The name can be long, so the whole sentence is shortened to the box. The text starts 32 in
      // and is w - 36 wide, which leaves 4 free at the right edge.
      const std::string notice =
          card_kit::fit_text_ellipsis(card_kit::kCardFont, 10, target_name + " keeps their gear private.", w - 36);
      draw_card_text(card_kit::kCardFont, cx + 32, gy + 21, w - 36, 12, notice, kHiddenText, 10);
    }
  }

  if (l.showcase_header_y >= 0) {
    card_kit::draw_card_section_header(r, cx, l.showcase_header_y, w, "Showcase", header);
    int drawn = 0;
    for (const std::int32_t id : shown_showcase()) {
      // An empty place is skipped without advancing drawn, so the remaining medals close up to the
      // left.
      if (id <= 0) continue;
      draw_achievement_medal(id, cx + 30 * drawn, l.showcase_icons_y + (l.names_height - kMedal) / 2,
                             with_alpha(kRingLight, 0xB3), 1, true);
      ++drawn;
    }
    // The names start after showcase_count places of 30, for example at cx + 60 for two medals.
    // That count has to agree with the number of positive ids drawn above, or the names would run
    // over a medal or leave a hole.
    const int names_x = cx + 30 * l.showcase_count;
    const int lines = static_cast<int>(l.name_lines.size());
    // Centres the block of names in the same height as the medals. With names_height 33 and one
    // line of 11, the line starts 11 down, while the medals start (33 - 22) / 2 = 5 down.
    const int first_y = l.showcase_icons_y + (l.names_height - 11 * lines) / 2;
    for (int i = 0; i < lines; ++i) {
      draw_card_text(card_kit::kCardFont, names_x, first_y + 11 * i, w - 30 * l.showcase_count, 11,
                     l.name_lines[static_cast<std::size_t>(i)], kSoft, 10);
    }
  }

  if (l.phrase_header_y >= 0) {
    card_kit::draw_card_section_header(r, cx, l.phrase_header_y, w, "Phrase", header);
    for (std::size_t i = 0; i < l.phrase_lines.size(); ++i) {
      draw_card_text(card_kit::kPhraseFont, cx + 4, l.phrase_text_y + 14 * static_cast<int>(i), w - 8, 14,
                     l.phrase_lines[i], l.phrase_empty ? kMuted : kPhraseText, 11);
    }
  }

  if (l.note_y >= 0) {
    draw_card_text(card_kit::kCardFont, cx, l.note_y, w, 13, "Preview: this is what others see.", kHighlight, 10);
  }
}

// Draws the disc, then the item on top, and notes the hover as it goes. It sets hovered_slot but
// does not clear it, so a value from an earlier frame stays until something else resets it.
void DialogBox_ProfileCard::draw_equipment_slot(int slot, int x, int y) {
  auto* renderer = qm::shared::render::get_renderer();
  if (renderer == nullptr) return;
  const EquipmentSlot entry = record_view().equipment(slot);
  // An id without a definition is treated like an empty slot: a faint ring and no picture.
  // draw_equipment_tooltip makes the same test, so picture and tooltip agree.
  const bool present = entry.item_id >= 1 && game != nullptr && game->get_item_config(entry.item_id) != nullptr;
  const auto centre_x = static_cast<float>(x + kSlotBox / 2);
  const auto centre_y = static_cast<float>(y + kSlotBox / 2);
  card_kit::DiscButtonLook look;
  look.ring = with_alpha(kRingLight, present ? 0xB3 : 0x40);
  look.ring_width = 1;
  look.outer_width = 2;
  // A radius of 14 reaches one past the 26 wide box. Neighbouring centres are at least 29 apart,
  // so two slots cannot be hovered at once.
  look.hovered = within(static_cast<float>(scaled_mouse_x()), static_cast<float>(scaled_mouse_y()), centre_x,
                        centre_y, 14.0f);
  look.glow_width = 7;
  look.glow = card_accent_colour();
  card_kit::draw_disc_button(*renderer, centre_x, centre_y, kSlotBox, look);
  if (present) draw_equipment_item(entry, x, y, kSlotBox);
  if (look.hovered) hovered_slot = slot;
}

// Draws the picture shrunk to fit and centred in a square box whose top left corner is x, y. A
// missing definition or sprite frame draws nothing.
void DialogBox_ProfileCard::draw_equipment_item(const EquipmentSlot& entry, int x, int y, int box) {
  if (game == nullptr) return;
  const CItem* definition = game->get_item_config(entry.item_id);
  if (definition == nullptr) return;
  const ItemDraw picture = game->get_item_draw(definition->display_id, kItemAtlas, definition->use_kind == 2 ? 1 : 0);
  if (!card_kit::has_frame(picture.sprite, picture.frame)) return;
  const qm::shared::sprite::FrameRect frame = picture.sprite->frame_rect(picture.frame);
  const auto fw = static_cast<float>(frame.width);
  const auto fh = static_cast<float>(frame.height);
  const float fit = 0.72f * static_cast<float>(box);
  // The picture may fill 72 percent of the box, and the 1.0 in the list keeps small pictures from
  // being enlarged. In a box of 26 the limit is 18.72, so a 36 by 24 picture gets 0.52 from its
  // width. A zero side takes 1.0 and avoids dividing by zero.
  const float k = frame.width == 0 || frame.height == 0 ? 1.0f : std::min({1.0f, fit / fw, fit / fh});

  qm::shared::sprite::SpriteDrawParams params;
  // Colour 0 means undyed. The second colour is looked at only inside this branch, so colour_b has
  // no effect on an item whose colour_a is 0.
  if (entry.colour_a != 0) {
    const auto& a = game->palette[entry.colour_a];
    params.tint = true;
    params.tint_r = a[0];
    params.tint_g = a[1];
    params.tint_b = a[2];
    if (entry.colour_b != 0) {
      const auto& b = game->palette[entry.colour_b];
      params.dye = true;
      params.gradient_dye = true;
      params.dye2_r = b[0];
      params.dye2_g = b[1];
      params.dye2_b = b[2];
      apply_custom_dye(params, entry.colour_b);
    }
  }
  params.scale = k;
  // Placed by its corner: the picture's own pivot is for the bag.
  params.ignore_pivot = true;
  const auto bx = static_cast<float>(box);
  // Splits the space left over after scaling. The 36 by 24 picture becomes 18.72 by 12.48 in a box
  // of 26, so it is offset by 3.64 and 6.76, rounded to 4 and 7.
  picture.sprite->draw(x + static_cast<int>(std::lround((bx - fw * k) / 2.0f)),
                       y + static_cast<int>(std::lround((bx - fh * k) / 2.0f)), picture.frame, &params);
}

void DialogBox_ProfileCard::draw_equipment_tooltip(int slot) {
  auto* renderer = qm::shared::render::get_renderer();
  // The range test turns away a slot number that stands for no hover, and it also guards the
  // kSlotNames lookup at the end.
  if (renderer == nullptr || slot < 0 || slot >= kEquipmentSlots) return;
  const CardRecord r = record_view();
  const EquipmentSlot entry = r.equipment(slot);
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  if (entry.item_id >= 1 && game != nullptr && game->get_item_config(entry.item_id) != nullptr) {
    const EquipmentAttributes a = r.attributes(slot);
    // Rebuilds a temporary item from the record so that the ordinary item tooltip builder can
    // describe it.
    CItem item;
    item.id = entry.item_id;
    item.colour = entry.colour_a;
    item.dye = entry.colour_b;
    // The same instance fields the item attribute notice fills.
    item.attribute_bytes[1] = a.bytes[0];
    item.attribute_bytes[2] = a.bytes[1];
    item.attribute_bytes[3] = a.bytes[2];
    item.attribute_bytes[4] = a.bytes[3];
    // The record stores entry 0 fifth: bytes 0 to 3 fill entries 1 to 4 and byte 4 fills entry 0.
    // Copying index for index would mix up the attributes.
    item.attribute_bytes[0] = a.bytes[4];
    item.epic = a.bytes[5];
    item.extra_instance_byte = a.bytes[6];
    // The three words are gem ids and the three tail bytes are their levels, paired by index.
    for (std::size_t i = 0; i < a.words.size(); ++i) item.gem_id[i] = a.words[i];
    for (std::size_t i = 0; i < a.tail.size(); ++i) item.gem_level[i] = a.tail[i];
    // The record holds a signed 16-bit upgrade and the item a byte. Clamping turns 300 into 255
    // and -1 into 0, where a bare cast would give 44 and 255.
    item.upgrade_level() = static_cast<std::uint8_t>(std::clamp<int>(entry.upgrade, 0, 255));
    item.durability = static_cast<std::int16_t>(a.durability);
    const ItemTooltip tip = build_item_tooltip(*game, item);
    tip.draw(mx, my + kTooltipDrop, renderer);
    return;
  }
  // Reached for an empty slot and for an item id with no definition: the tooltip names the slot
  // instead of an item.
  card_kit::draw_text_tooltip(*renderer,
                              {{kSlotNames[static_cast<std::size_t>(slot)], kHighlight}, {"Empty", kMuted}}, mx, my);
}

void DialogBox_ProfileCard::draw_achievement_tooltip(std::int32_t id) {
  auto* renderer = qm::shared::render::get_renderer();
  const Achievement* a = find_achievement(id);
  // An id that matches no achievement shows no tooltip at all.
  if (renderer == nullptr || a == nullptr) return;
  card_kit::draw_text_tooltip(*renderer,
                              {{a->name, kHighlight},
                               {a->description, kSoft},
                               {std::to_string(a->points) + " points", kPoints}},
                              scaled_mouse_x(), scaled_mouse_y());
}

// Builds the medal in layers: disc face, icon, mask, ring. The ring and face are drawn even for an
// unknown id, which leaves a blank medal that cannot be hovered.
void DialogBox_ProfileCard::draw_achievement_medal(std::int32_t id, int x, int y, RgbaColor ring, int ring_width,
                                                   bool hoverable) {
  auto* renderer = qm::shared::render::get_renderer();
  if (renderer == nullptr) return;
  qm::shared::render::IRenderer& r = *renderer;
  const auto centre_x = static_cast<float>(x + kMedal / 2);
  const auto centre_y = static_cast<float>(y + kMedal / 2);
  card_kit::draw_disc(r, centre_x, centre_y, kMedal, card_kit::kDiscFace);
  if (const Achievement* a = find_achievement(id); a != nullptr && game != nullptr) {
    const bool large = a->icon >= kLargeIconStart;
    qm::shared::sprite::ISprite* sheet = game->sprites.get(large ? kLargeIconSheet : kIconSheet);
    // The large sheet counts its frames from 0 again, so icon 1005 is frame 5 there, while icon
    // 999 is frame 999 of the small sheet.
    const int frame = large ? a->icon - kLargeIconStart : a->icon;
    if (card_kit::has_frame(sheet, frame)) {
      const qm::shared::sprite::FrameRect rect = sheet->frame_rect(frame);
      const int longest = std::max(rect.width, rect.height);
      // Scales the longer side to exactly 22, up as well as down, unlike the equipment pictures. A
      // 44 by 33 icon gets 0.5 and an 11 by 11 icon gets 2.
      const float k =
          rect.width == 0 || rect.height == 0 ? 1.0f : static_cast<float>(kMedal) / static_cast<float>(longest);
      qm::shared::sprite::SpriteDrawParams params;
      params.scale = k;
      params.ignore_pivot = true;
      sheet->draw(static_cast<int>(std::lround(centre_x - static_cast<float>(rect.width) * k / 2.0f)),
                  static_cast<int>(std::lround(centre_y - static_cast<float>(rect.height) * k / 2.0f)), frame,
                  &params);
    }
    // Rounds the square icon into the disc.
    const std::vector<std::uint8_t>& mask = masks.disc(kMedal, card_kit::kMedalMaskOpacity);
    // Has to follow the icon, since it covers what is already drawn there, and come before the
    // ring, which would otherwise be covered too.
    r.draw_pixels(x, y, kMedal, kMedal, mask.data(), kMedal, kMedal, 0);
    if (hoverable && within(static_cast<float>(scaled_mouse_x()), static_cast<float>(scaled_mouse_y()), centre_x,
                            centre_y, 12.0f)) {
      hovered_achievement = id;
    }
  }
  const int p = ring_width;
  // The ring lies outside the medal. With a width of 1 it is a 24 by 24 box with corner radius 12,
  // which is a full circle.
  r.draw_round_rect(x - p, y - p, kMedal + 2 * p, kMedal + 2 * p, kMedal / 2 + p, &ring, p);
}

// Returns true when the click was used. The cross in the header is tested first, then the button
// rows; a click elsewhere returns false and changes nothing.
bool DialogBox_ProfileCard::on_view_click(const CardViewLayout& l, bool preview) {
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  const int cx = l.content_x;
  const int w = l.content_width;
  if (within(static_cast<float>(mx), static_cast<float>(my), static_cast<float>(cx + w) - 7.5f,
             static_cast<float>(l.panel_y) + 15.5f, 8.5f)) {
    disable_dialog(kId);
    return true;
  }
  int hit = -1;
  for (int i = 0; i < std::min(l.button_count, 3); ++i) {
    const int by = l.button_y[static_cast<std::size_t>(i)];
    // The far edges are excluded, so rows that touch do not share a pixel.
    if (mx >= cx && mx < cx + w && my >= by && my < by + kButtonRow) hit = i;
  }
  if (hit < 0) return false;
  if (preview) {
    if (hit == kBackButton) {
      // Back keeps the window open and turns it into the editor. The editor has its own layout, so
      // the window rectangle is set anew along with the mode.
      mode = kEditOwn;
      set_rect_from(editor_layout());
    } else {
      disable_dialog(kId);
    }
    return true;
  }
  switch (hit) {
    case kWhisperButton: start_whisper_to(game, target_name); break;
    case kTradeButton: send_trade_ask(*this, target_id); break;
    // The Close row lands here and needs no work of its own, because all three rows go on to close
    // the card.
    default: break;
  }
  disable_dialog(kId);
  return true;
}
