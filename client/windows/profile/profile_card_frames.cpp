// Card frames, styles and their unlocks: the editor's frame swatches and
// style row, their tooltip, the coin purchase box and the unlock command.
#include <algorithm>

#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/core/game.h"
#include "client/core/game_queries.h"
#include "client/net/messages.h"
#include "client/render/backend.h"
#include "client/render/renderer.h"
#include "client/render/text/styled_text.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/windows/profile/profile_card.h"
#include "client/windows/titles/achievement_records.h"
#include "client/world/player/player_record.h"

using namespace profile_card;

namespace {

using card_kit::inside;
using card_kit::with_alpha;

// Draws the card editor's frame swatches and style row, and turns clicks on them into a selection
// or an unlock request. Drawing notes the item under the mouse in hovered_picker_kind and
// hovered_picker_index (kind 0 is a frame, kind 1 a style), and draw_picker_tooltip reads them, so
// the tooltip has to come after both rows. A click on a locked item priced in Coins stores it in
// confirm_kind and confirm_index. The purchase box is drawn from these fields, and the next click
// handled by on_confirmation_click closes it and may send the unlock.
constexpr int kFrameThumbSprite = 98;
// Frames 9..15 of the thumbnail sheet picture frames 1..7.
constexpr int kFrameThumbFirst = 8;
// Picture 7 is sheet frame 7 + 8 = 15, so a sheet with fewer than 16 frames is not used and plain
// boxes are drawn instead.
constexpr int kFrameThumbFrames = 16;
// Swatch i starts at content_x + 22 * i and is 19 wide, which leaves 3 pixels between neighbours.
// Drawing and click testing both rely on these sizes.
constexpr int kSwatchStep = 22;
constexpr int kSwatchWidth = 19;
constexpr int kSwatchHeight = 24;
constexpr int kRowHeight = 13;
constexpr int kConfirmHeight = 96;
constexpr std::uint8_t kLeftMiddle = 4;
constexpr std::uint8_t kCentred = 5;

constexpr RgbaColor kSwatchFill{0, 0, 0, 0x5A};
constexpr RgbaColor kSwatchIdle{0xE2, 0xD6, 0xBE, 0x33};
constexpr RgbaColor kPlainSwatch{0x0A, 0x09, 0x07, 255};
constexpr RgbaColor kPlainEdge{0x5A, 0x5D, 0x68, 255};
// The three town colours equal those in the header's kTowns table, so change both places together
// to keep the plain swatch and the town text alike.
constexpr RgbaColor kTownVuzariv{0xE0, 0x5A, 0x4A, 255};
constexpr RgbaColor kTownOther{0x5C, 0x9C, 0xFF, 255};
constexpr RgbaColor kTownNone{0x3C, 0xD2, 0x3C, 255};
constexpr RgbaColor kLockedName{0x5A, 0x5D, 0x68, 255};
constexpr RgbaColor kCoinLabel{0xD6, 0x99, 0x2C, 255};
constexpr RgbaColor kUnlockedStatus{0x44, 0xB8, 0xCC, 255};
constexpr RgbaColor kOtherStatus{0xAF, 0xB2, 0xC3, 255};
constexpr RgbaColor kDim{0, 0, 0, 0x6E};
constexpr RgbaColor kBoxFill{0x08, 0x09, 0x0C, 0xF5};
// The box fill's colour at a lower alpha: laid over the Buy button it fades the button towards the
// box without hiding it.
constexpr RgbaColor kBuyDimmed{0x08, 0x09, 0x0C, 0x96};
constexpr RgbaColor kWhite{0xF0, 0xF0, 0xF0, 255};
constexpr RgbaColor kShort{0xDC, 0x46, 0x46, 255};

void text_in(int size, int x, int y, int w, int h, const std::string& text, RgbaColor colour, std::uint8_t flags) {
  card_kit::draw_card_text(card_kit::kCardFont, size, x, y, w, h, text, colour, flags);
}

// Names by index; an index the tables do not have names nothing.
std::string frame_name(int index) {
  return index >= 0 && index < kFrameCount ? kFrameNames[static_cast<std::size_t>(index)] : "";
}
std::string style_name(int index) {
  return index >= 0 && index < kStyleCount ? kCardStyles[static_cast<std::size_t>(index)].name : "";
}
// Kind 0 is a frame; any other value is read as a style.
std::string item_name(int kind, int index) { return kind == 0 ? frame_name(index) : style_name(index); }

// The two arrows' hit area around an arrow drawn at x on the row at y.
bool on_arrow(int mx, int my, int arrow_x, int row_y) { return inside(mx, my, arrow_x - 4, row_y - 2, 13, 17); }

// Measures shared by the drawing and the click test of the purchase box, so that Buy reacts where
// it is shown.
struct ConfirmBox {
  int top = 0;
  int buy_width = 0;
};
// Centres the box vertically in the panel and splits the content width into two buttons with 8
// pixels between them. A content width of 208 gives buttons of 100, Buy from 0 to 100 and Cancel
// from 108 to 208. An odd width rounds down and the gap becomes 9.
ConfirmBox confirm_box(const CardEditorLayout& l) {
  return {l.panel_y + (l.panel_height - kConfirmHeight) / 2, (l.content_width - 8) / 2};
}

}  // namespace

// Hover is only set here, not cleared, so hovered_picker_kind must already be negative when the
// mouse is over no item, or an earlier tooltip would stay.
void DialogBox_ProfileCard::draw_frame_picker(const CardEditorLayout& l) {
  auto* r = qm::shared::render::get_renderer();
  if (r == nullptr) return;
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  qm::shared::sprite::ISprite* thumbs = game != nullptr ? game->sprites.get(kFrameThumbSprite) : nullptr;
  const bool have_thumbs = thumbs != nullptr && thumbs->frame_count() >= kFrameThumbFrames;
  const RgbaColor accent = card_accent_colour();
  for (int i = 0; i < kFrameCount; ++i) {
    const int x = l.content_x + kSwatchStep * i;
    const int y = l.frame_row_y;
    const bool hovered = inside(mx, my, x, y, kSwatchWidth, kSwatchHeight);
    const bool unlocked = frame_unlocked(i);
    r->fill_rect(x, y, kSwatchWidth, kSwatchHeight, &kSwatchFill);
    // Selection wins over hover, so the selected swatch keeps its highlight edge while the mouse
    // is on it.
    const RgbaColor edge = i == selected_frame ? kHighlight : hovered ? accent : kSwatchIdle;
    r->draw_rect(x, y, kSwatchWidth, kSwatchHeight, &edge, 1);
    // Index 0 has no thumbnail and takes the plain box below, as do the other frames when the
    // sheet is absent or too short.
    if (i >= 1 && have_thumbs) {
      qm::shared::sprite::SpriteDrawParams params;
      params.scale = 0.625f;
      params.ignore_pivot = true;
      params.alpha = unlocked ? 1.0f : 0.35f;
      thumbs->draw(x + 2, y + 2, i + kFrameThumbFirst, &params);
    } else {
      r->fill_rect(x + 4, y + 5, 11, 15, &kPlainSwatch);
      RgbaColor outline = kPlainEdge;
      // Only frame 0 takes the colour of the owner's town; a numbered frame that fell back to the
      // plain box keeps the neutral edge.
      if (i == 0) {
        const int town = owner_town();
        outline = town == 1 ? kTownVuzariv : town == 2 ? kTownOther : kTownNone;
      }
      r->draw_rect(x + 4, y + 5, 11, 15, &outline, 1);
    }
    if (!unlocked) {
      // 9.5 and 12 are half of the swatch's 19 by 24, which puts the padlock in the middle, over
      // the faded thumbnail.
      card_kit::draw_card_icon(*r, card_kit::kIconPadlock, static_cast<float>(x) + 9.5f, static_cast<float>(y + 12),
                               10, kMuted);
    }
    if (hovered) {
      hovered_picker_kind = 0;
      hovered_picker_index = i;
    }
  }
}

// Lays the row out from the right edge, because the name's width varies with the selected style.
// With content_x 10, width 200 and a name 40 wide, right is 205, the name starts at 161, the left
// arrow is at 152 and the label is 136 wide, ending at 146. The left arrow's hit area starts at
// 152 - 4 = 148, so label and arrow do not overlap.
StyleRowLayout DialogBox_ProfileCard::style_row_layout(const CardEditorLayout& l) const {
  StyleRowLayout s;
  const int right = l.content_x + l.content_width - 5;
  const int n = card_kit::measure_card_text(card_kit::kCardFont, 10, style_name(selected_style));
  s.right_arrow_x = right;
  s.name_x = right - n - 4;
  s.name_width = n;
  s.left_arrow_x = right - n - 13;
  s.label_x = l.content_x;
  s.label_y = l.style_row_y;
  // A long name in a narrow panel would make this negative; the clamp turns that into an empty
  // label.
  s.label_width = std::max(0, right - n - l.content_x - 19);
  s.label_height = kRowHeight;
  return s;
}

void DialogBox_ProfileCard::draw_style_row(const CardEditorLayout& l) {
  auto* r = qm::shared::render::get_renderer();
  if (r == nullptr) return;
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  const StyleRowLayout s = style_row_layout(l);
  const int y = l.style_row_y;
  const RgbaColor accent = card_accent_colour();
  card_kit::draw_side_arrow(*r, s.left_arrow_x, y + 6, true, on_arrow(mx, my, s.left_arrow_x, y) ? kHighlight : accent);
  card_kit::draw_side_arrow(*r, s.right_arrow_x, y + 6, false,
                            on_arrow(mx, my, s.right_arrow_x, y) ? kHighlight : accent);

  // An index outside the table must not reach kCardStyles below; it gets the locked colour and an
  // empty name.
  const bool known = selected_style >= 0 && selected_style < kStyleCount;
  const bool unlocked = style_unlocked(selected_style);
  const RgbaColor name_colour =
      unlocked && known ? kCardStyles[static_cast<std::size_t>(selected_style)].colour : kLockedName;
  text_in(10, s.name_x, y, s.name_width + 2, kRowHeight, style_name(selected_style), name_colour, kLeftMiddle);
  if (inside(mx, my, s.name_x, y, s.name_width, kRowHeight)) {
    hovered_picker_kind = 1;
    hovered_picker_index = selected_style;
  }

  std::string label = "Card style";
  RgbaColor colour = kMuted;
  // Until the record is loaded the unlock rule is not known, so the plain "Card style" label stays
  // even for a locked style.
  if (loaded && !unlocked) {
    const CardRecord rec = record_view();
    const std::int32_t value = rec.unlock_value(1, selected_style);
    switch (rec.unlock_kind(1, selected_style)) {
      case kUnlockByCoins:
        label = "Unlock for " + format_number_grouped_signed(value) + " Coins";
        // The highlight marks the label as clickable. It covers the same rectangle that
        // on_style_click tests, and the other unlock kinds do not get it because a click on them
        // opens nothing.
        colour = inside(mx, my, s.label_x, s.label_y, s.label_width, s.label_height) ? kHighlight : kCoinLabel;
        break;
      case kUnlockByAchievement: {
        const Achievement* a = find_achievement(value);
        label = a != nullptr ? "Achievement: " + a->name : "Achievement";
        break;
      }
      default: label = "Needs " + format_number_grouped_signed(value) + " achievement points"; break;
    }
  }
  text_in(10, s.label_x, s.label_y, s.label_width, s.label_height,
          card_kit::fit_text_ellipsis(card_kit::kCardFont, 10, label, s.label_width), colour, kLeftMiddle);
}

// Checks the unlocked state first, so the price or condition is looked up just for locked items.
// "Selected" is reported for frames alone; the style in use reads "Unlocked".
std::string DialogBox_ProfileCard::unlock_status_text(int kind, int index) const {
  const bool unlocked = kind == 0 ? frame_unlocked(index) : style_unlocked(index);
  if (unlocked) return kind == 0 && index == selected_frame ? "Selected" : "Unlocked";
  const CardRecord rec = record_view();
  const std::int32_t value = rec.unlock_value(kind, index);
  switch (rec.unlock_kind(kind, index)) {
    case kUnlockByPoints:
      return "Needs " + std::to_string(value) + " achievement points (you have " +
             std::to_string(rec.achievement_points()) + ")";
    case kUnlockByAchievement: {
      const Achievement* a = find_achievement(value);
      return a != nullptr ? "Complete the achievement " + a->name : "Complete an achievement";
    }
    case kUnlockByCoins: return "Click to unlock for " + std::to_string(value) + " Coins";
    default: return "Locked";
  }
}

// Reads the hover fields set by the two rows and draws nothing while the kind is negative or the
// record is not loaded.
void DialogBox_ProfileCard::draw_picker_tooltip() {
  auto* r = qm::shared::render::get_renderer();
  if (r == nullptr || !loaded || hovered_picker_kind < 0) return;
  const int kind = hovered_picker_kind;
  const int index = hovered_picker_index;
  const bool unlocked = kind == 0 ? frame_unlocked(index) : style_unlocked(index);
  const CardRecord rec = record_view();
  const std::uint8_t how = rec.unlock_kind(kind, index);
  std::vector<card_kit::TooltipLine> lines;
  lines.push_back({item_name(kind, index) + (kind == 0 ? " frame" : " style"), kHighlight});
  lines.push_back({unlock_status_text(kind, index),
                   unlocked ? kUnlockedStatus : how == kUnlockByCoins ? kCoinLabel : kOtherStatus});
  // An achievement unlock gets a third line with the achievement's description; an id that is not
  // found leaves the tooltip at two lines.
  if (!unlocked && how == kUnlockByAchievement) {
    if (const Achievement* a = find_achievement(rec.unlock_value(kind, index))) {
      lines.push_back({a->description, kMuted});
    }
  }
  card_kit::draw_text_tooltip(*r, lines, scaled_mouse_x(), scaled_mouse_y());
}

void DialogBox_ProfileCard::draw_unlock_confirmation(const CardEditorLayout& l) {
  auto* r = qm::shared::render::get_renderer();
  if (r == nullptr || confirm_kind < 0) return;
  const CardRecord rec = record_view();
  const std::int32_t price = rec.unlock_value(confirm_kind, confirm_index);
  const std::int32_t coins = rec.coins();
  const ConfirmBox box = confirm_box(l);
  const int t = box.top;
  const int cx = l.content_x;
  const int cw = l.content_width;
  // The veil over the whole panel goes first, so the box and its buttons stay at full strength on
  // top of it.
  r->fill_rect(l.panel_x, l.panel_y, l.panel_width, l.panel_height, &kDim);
  r->fill_rect(cx - 4, t, cw + 8, kConfirmHeight, &kBoxFill);
  const RgbaColor edge = with_alpha(card_accent_colour(), 0x8C);
  r->draw_rect(cx - 4, t, cw + 8, kConfirmHeight, &edge, 1);
  const std::string what = confirm_kind == 0 ? "frame" : "style";
  text_in(11, cx, t + 8, cw, 14, "Unlock " + item_name(confirm_kind, confirm_index) + " " + what, kHighlight,
          kCentred);
  text_in(11, cx, t + 23, cw, 14, "for " + std::to_string(price) + " Coins?", kWhite, kCentred);
  if (coins >= price) {
    text_in(10, cx, t + 38, cw, 14, "You have " + std::to_string(coins) + " Coins.", kMuted, kCentred);
  } else {
    // Widened before subtracting so that the difference cannot overflow: a price of 2000000000
    // against -500000000 Coins would not fit 32 bits.
    const std::int64_t missing = static_cast<std::int64_t>(price) - coins;
    text_in(10, cx, t + 38, cw, 14, "You need " + std::to_string(missing) + " more Coins.", kShort, kCentred);
  }
  draw_card_button(cx, t + 66, box.buy_width, card_kit::kIconExchange, "Buy", 26);
  // Drawn after the button so that it covers it. It has the same place and 20 pixel height as the
  // click test in on_confirmation_click, which also refuses the purchase when Coins are short.
  if (coins < price) r->fill_rect(cx, t + 66, box.buy_width, 20, &kBuyDimmed);
  draw_card_button(cx + cw - box.buy_width, t + 66, box.buy_width, card_kit::kIconClose, "Cancel", 26);
}

// Returns true for a click on any swatch, even one that changes nothing, and false when the click
// belongs to something else.
bool DialogBox_ProfileCard::on_frame_click(const CardEditorLayout& l) {
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  for (int k = 0; k < kFrameCount; ++k) {
    if (!inside(mx, my, l.content_x + kSwatchStep * k, l.frame_row_y, kSwatchWidth, kSwatchHeight)) continue;
    end_phrase_edit();
    // Frame 0 can be chosen before the record has loaded; the others need it to tell whether they
    // are unlocked.
    if (k == 0) {
      selected_frame = 0;
    } else if (loaded) {
      if (frame_unlocked(k)) {
        // Falling through without either branch is normal for a frame locked by points or an
        // achievement: the click is used up and the selection stays.
        selected_frame = k;
      } else if (record_view().unlock_kind(0, k) == kUnlockByCoins) {
        confirm_kind = 0;
        confirm_index = k;
      }
    }
    return true;
  }
  return false;
}

// The arrows may land on a locked style. That is how its unlock label comes into view and can be
// clicked to buy it.
bool DialogBox_ProfileCard::on_style_click(const CardEditorLayout& l) {
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  const StyleRowLayout s = style_row_layout(l);
  const int y = l.style_row_y;
  const bool left = on_arrow(mx, my, s.left_arrow_x, y);
  if (left || on_arrow(mx, my, s.right_arrow_x, y)) {
    const int current = selected_style >= 0 && selected_style < kStyleCount ? selected_style : 0;
    // Stepping left adds the count less one, which keeps the value from going negative. With 5
    // styles, left from 0 gives (0 + 4) % 5 = 4, and right from 4 gives (4 + 1) % 5 = 0.
    selected_style = (current + (left ? kStyleCount - 1 : 1)) % kStyleCount;
    const int f = kStyleDefaultFrame[static_cast<std::size_t>(selected_style)];
    // The style brings its default frame along when that frame can be used; otherwise the frame
    // chosen before stays.
    if (f == 0 || (loaded && frame_unlocked(f))) selected_frame = f;
    return true;
  }
  if (!inside(mx, my, s.label_x, s.label_y, s.label_width, s.label_height)) return false;
  // An unlocked style has nothing to buy, so the click is reported as unused.
  if (selected_style == 0 || (loaded && style_unlocked(selected_style))) return false;
  if (loaded && record_view().unlock_kind(1, selected_style) == kUnlockByCoins) {
    end_phrase_edit();
    confirm_kind = 1;
    confirm_index = selected_style;
  }
  return true;
}

// A click anywhere closes the box; only one on Buy with enough Coins goes on. Cancel therefore
// needs no test of its own.
void DialogBox_ProfileCard::on_confirmation_click(const CardEditorLayout& l) {
  const int kind = confirm_kind;
  const int index = confirm_index;
  // Cleared before the early returns so that each of them leaves the box closed; kind and index
  // were copied first for the use below.
  confirm_kind = -1;
  if (kind < 0) return;
  const CardRecord rec = record_view();
  const ConfirmBox box = confirm_box(l);
  if (!inside(scaled_mouse_x(), scaled_mouse_y(), l.content_x, box.top + 66, box.buy_width, 20)) return;
  if (rec.coins() < rec.unlock_value(kind, index)) return;
  send_unlock(kind, index);
  // The bought item is selected as soon as the request is sent, without waiting here for an
  // answer.
  if (kind == 0) {
    selected_frame = index;
  } else {
    selected_style = index;
  }
}

// Sends kind and index as two 32-bit values at bytes 11 to 14 and 15 to 18, after the common
// command has been built. Without a player record the tile position is sent as 0, 0.
void DialogBox_ProfileCard::send_unlock(int kind, int index) {
  const CPlayer* me = player();
  std::uint8_t message[qm::shared::net::kCommonCommandSize] = {};
  make_common_command(message, kUnlockCommand, me != nullptr ? me->tile_x : 0, me != nullptr ? me->tile_y : 0, 0);
  qm::shared::net::put_u32(message + 11, static_cast<std::uint32_t>(kind));
  qm::shared::net::put_u32(message + 15, static_cast<std::uint32_t>(index));
  send_message(message, sizeof message, true);
}

// Names the frame and style that an achievement unlocks, or gives an empty text when there are
// none, the unlock table has not been received or the id is not positive.
std::string card_reward_text(const DialogBox_ProfileCard& card, std::int32_t achievement_id) {
  if (!card.unlocks.received || achievement_id <= 0) return {};
  // One table holds both kinds: frame i is slot i and style i is slot kFrameCount + i. The value
  // counts as an achievement id only when the slot's kind says so, since it may also be a price or
  // a number of points.
  const auto grants = [&](std::size_t slot) {
    return card.unlocks.kinds[slot] == kUnlockByAchievement && card.unlocks.values[slot] == achievement_id;
  };
  int frame = -1;
  // Index 0 is skipped in both loops. If several slots name the same achievement, the last one is
  // reported.
  for (int i = 1; i < kFrameCount; ++i) {
    if (grants(static_cast<std::size_t>(i))) frame = i;
  }
  int style = -1;
  for (int i = 1; i < kStyleCount; ++i) {
    if (grants(static_cast<std::size_t>(kFrameCount + i))) style = i;
  }
  if (frame > 0 && style > 0) {
    const std::string f = frame_name(frame);
    const std::string s = style_name(style);
    // A shared name is written once: "Gold" for both gives "Gold frame + style", while "Gold" and
    // "Silver" give "Gold frame, Silver style".
    return f == s ? f + " frame + style" : f + " frame, " + s + " style";
  }
  if (frame > 0) return frame_name(frame) + " frame";
  if (style > 0) return style_name(style) + " style";
  return {};
}
