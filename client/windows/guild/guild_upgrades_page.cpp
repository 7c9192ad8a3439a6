// The UPGRADES page draws from the guild state the last guild record filled
// and sends only the purchase; whether it succeeds is the server's answer,
// which arrives as a notice and a new guild record.
#include "client/windows/guild/guild_upgrades_page.h"

#include <algorithm>
#include <string>
#include <vector>

#include "client/core/game.h"
#include "client/render/backend.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/hud/currency_text.h"
#include "client/ui/skin/skin_controls.h"
#include "client/windows/chat/window_helpers.h"
#include "client/windows/guild/dialog_box_guild_menu.h"
#include "client/windows/guild/guild_command.h"
#include "client/windows/guild/guild_menu_texts.h"
#include "client/windows/guild/guild_palette.h"
#include "client/windows/guild/guild_state.h"
#include "client/windows/guild/guild_upgrade_table.h"
#include "client/windows/upgrade/window_drawing.h"

namespace {

namespace text = guild_menu_text;
namespace colour = guild_upgrade_colour;
using guild_upgrade::filled;
using qm::shared::render::RgbaColor;

// The request click_upgrades_page sends to buy a level. It carries the kind alone, neither the
// level nor the price.
constexpr std::uint16_t kBuyUpgrade = 61;
// Rank 0 is the only rank draw_next_level gives an "Upgrade" button.
constexpr int kLeaderRank = 0;

// The grid.
constexpr int kGridTitleY = 94;
// Measured from the window's top. The five cards make three rows, with tops at 114, 178 and 242.
constexpr int kCardTop = 114;
constexpr int kCardHeight = 56;
// The card height of 56 plus 8 free pixels between rows. A taller card needs a larger pitch too,
// or the rows touch.
constexpr int kCardRowPitch = 64;
constexpr int kCardInset = 8;
constexpr int kCardGap = 8;
// The picture sits one pixel inside the card and never overlaps the text.
constexpr int kCardPictureSide = kCardHeight - 2;
// A full-size picture covers 1 to 54 from the card's left edge, so text at 66 stays clear of it.
constexpr int kTextAfterPicture = 66;
constexpr int kTextWithoutPicture = 8;
constexpr int kCardNameY = 6;
constexpr int kCardLevelY = 22;
constexpr int kCardStatusY = 38;

// The hovered card's tooltip.
constexpr int kTipWidth = 244;
constexpr int kTipLineHeight = 14;
constexpr int kTipPadding = 6;
constexpr int kTipMouseDx = 14;
constexpr int kTipMouseDy = 6;
constexpr int kTipAboveMouse = 10;
// The margin that the tooltip and the requirements box test against the window's edges.
constexpr int kEdge = 2;

// The detail view.
constexpr int kDetailNameY = 96;
constexpr int kPoolY = 118;
constexpr int kLevelY = 136;
constexpr int kInUseY = 152;
// With roles, the line goes below the "in use" text at 152. Without them that text is left out and
// the line moves up to 156.
constexpr int kSeparatorWithRoles = 168;
constexpr int kSeparatorPlain = 156;
constexpr int kDescriptionGap = 10;
constexpr int kDescriptionLine = 16;
constexpr int kNextCostDy = 8;
constexpr int kBonusDy = 24;
constexpr int kBuyDy = 46;
constexpr int kBuyWidth = 100;
constexpr int kButtonHeight = 22;
constexpr int kBackWidth = 80;
constexpr int kBackFromBottom = 30;
// The requirements box beside the "Upgrade" button.
constexpr int kNeedsDx = 116;
constexpr int kNeedsWidth = 210;
constexpr int kNeedsLine = 15;
// The height of the box besides its requirement lines: 19 down to the first line and 4 below the
// last.
constexpr int kNeedsPadding = 23;
constexpr int kNeedsHeaderDy = 4;
constexpr int kNeedsFirstLineDy = 19;
constexpr int kNeedsTextDx = 6;
// kNeedsDx plus kNeedsWidth, 116 + 210: the box's right edge measured from the window's left. It
// has to follow when either of them changes.
constexpr int kNeedsRoom = 326;

// The inputs of one frame, handed to every drawing step. It holds references, so it must not
// outlive the draw call. The window is not const because drawing records the click areas in it.
// The renderer can be null, which the steps check before they call it.
struct Page {
  DialogBox_GuildMenu& window;
  const GuildState& state;
  qm::shared::render::IRenderer* renderer;
  int x;
  int y;
  int w;
  int h;
  int mx;
  int my;
};

// The right and bottom edges are outside: left 10 with width 5 covers 10 to 14, so areas that
// touch never both match.
bool inside(int px, int py, int left, int top, int width, int height) {
  return px >= left && px < left + width && py >= top && py < top + height;
}

GuildHitRect shown_rect(int left, int top, int width, int height) { return {left, top, width, height, true}; }

void draw_line_text(int x, int y, const std::string& line, const RgbaColor& c) { draw_text_at(x, y, line.c_str(), c); }
// The boxes' lines stand 14 or 15 pixels apart and their widths are fixed, so
// they take the small size, which follows the font size setting.
void draw_box_text(int x, int y, const std::string& line, const RgbaColor& c) {
  window_drawing::draw_text_colored(x, y, line.c_str(), c, window_drawing::small_size());
}

// Roles handed out up to the level leave room; at the level they are full.
RgbaColor in_use_colour(int in_use, int level) { return in_use < level ? colour::kGood : colour::kFull; }

void draw_box(qm::shared::render::IRenderer* renderer, int left, int top, int width, int height) {
  if (renderer == nullptr) return;
  renderer->fill_rect(left, top, width, height, &colour::kTooltip);
  renderer->draw_rect(left, top, width, height, &guild_palette::kOutline, 1);
}

// The card's picture, when its file can be read; scaled down (never up) to
// fit the card's height.
bool draw_card_picture(qm::shared::render::IRenderer* renderer, const char* path, int left, int top) {
  std::int32_t iw = 0;
  std::int32_t ih = 0;
  // A size of zero or less is refused before the division below. On false the caller moves the
  // card's text left into the picture's place.
  if (renderer == nullptr || !renderer->get_image_size(path, &iw, &ih) || iw <= 0 || ih <= 0) return false;
  // The longer side decides, which keeps the proportions: 108x54 gets scale 0.5 and is drawn
  // 54x27, while 32x32 keeps its size.
  const float scale = std::min(1.0f, static_cast<float>(kCardPictureSide) / static_cast<float>(std::max(iw, ih)));
  draw_ui_image(renderer, {path, iw, ih}, left, top, static_cast<int>(iw * scale), static_cast<int>(ih * scale), 1.0f);
  return true;
}

void draw_card_status(const Page& p, const GuildUpgrade& upgrade, int level, int left, int top) {
  // This is -1 for the warehouse and summons, whose cases below do not use it.
  const int in_use = guild_upgrade::roles_in_use(p.state, upgrade.kind);
  switch (upgrade.kind) {
    case guild_upgrade::kWarehouse:
      draw_line_text(left, top, filled(text::kCardSlots, guild_upgrade::effect(upgrade.kind, level).storage_slots),
                     colour::kGood);
      break;
    case guild_upgrade::kCaptains:
    case guild_upgrade::kRaidmasters:
    case guild_upgrade::kHuntmasters:
      // The level is also the number of roles available. At level 0 none can be free, so 0 of 0
      // already takes the full colour.
      draw_line_text(left, top, filled(text::kInUse, in_use, level), in_use_colour(in_use, level));
      break;
    case guild_upgrade::kSummons: draw_line_text(left, top, filled(text::kCardSummonLevel, level), colour::kGood); break;
    default: draw_text_at(left, top, text::kCardRoleUnavailable, colour::kMuted); break;
  }
}

// The card at grid position `position`; true when the mouse is on it.
bool draw_card(const Page& p, const GuildUpgrade& upgrade, int position) {
  // The three insets are the left margin, the gap and the right margin, which works because
  // kCardGap equals kCardInset. A width of 400 gives cards of 188, at 8 and 204, and leaves 8 on
  // the right.
  const int card_width = (p.w - 3 * kCardInset) / 2;
  // Even positions go in the left column and odd ones in the right. Position 4 is therefore on the
  // left of the third row.
  const int left = p.x + (position % 2 == 0 ? kCardInset : card_width + kCardInset + kCardGap);
  const int top = p.y + kCardTop + kCardRowPitch * (position / 2);
  const bool hovered = inside(p.mx, p.my, left, top, card_width, kCardHeight);
  if (p.renderer != nullptr) {
    p.renderer->fill_rect(left, top, card_width, kCardHeight, hovered ? &colour::kCardHovered : &colour::kCard);
  }
  const bool pictured = draw_card_picture(p.renderer, hovered ? upgrade.hover_image : upgrade.image, left + 1, top + 1);
  // The outline comes after the background and the picture so that neither covers it.
  if (p.renderer != nullptr) p.renderer->draw_rect(left, top, card_width, kCardHeight, &guild_palette::kOutline, 1);

  const int text_left = left + (pictured ? kTextAfterPicture : kTextWithoutPicture);
  const int level = guild_upgrade::shown_level(p.state, upgrade.kind);
  draw_text_at(text_left, top + kCardNameY, upgrade.name, guild_palette::kTitle);
  if (guild_upgrade::at_highest(upgrade.kind, level)) {
    draw_line_text(text_left, top + kCardLevelY, filled(text::kCardLevelMax, level), guild_palette::kTitle);
  } else {
    draw_line_text(text_left, top + kCardLevelY, filled(text::kCardLevel, level), guild_palette::kText);
  }
  draw_card_status(p, upgrade, level, text_left, top + kCardStatusY);
  // Stored by kind and not by grid position, because click_upgrades_page takes the index of the
  // rect it hits as the selected kind. The kind must be a valid index of this array.
  p.window.upgrade_card_rects[static_cast<std::size_t>(upgrade.kind)] = shown_rect(left, top, card_width, kCardHeight);
  return hovered;
}

// Beside the mouse, turned left or up where it would leave the window.
void draw_card_tooltip(const Page& p, int kind) {
  // Uses the same capped level as the card, so the tooltip and the card agree.
  const std::vector<std::string> lines = guild_upgrade::tooltip_lines(kind, guild_upgrade::shown_level(p.state, kind));
  if (lines.empty()) return;
  const int lines_height = static_cast<int>(lines.size()) * kTipLineHeight;
  int left = p.mx + kTipMouseDx;
  // Pushed back to end 2 pixels inside the right edge. In a window at 0 with width 400 and the
  // mouse at 200, the box would end at 458, so it starts at 154 instead.
  if (p.mx + kTipMouseDx + kTipWidth > p.x + p.w - kEdge) left = p.x + p.w - kTipWidth - kEdge;
  // Done after the right edge, so in a window too narrow for the box the left edge wins and the
  // start of the text stays visible.
  left = std::max(left, p.x + kEdge);
  int top = p.my + kTipMouseDy;
  // Flips the box above the mouse near the bottom. With three lines, a window height of 400 and
  // the mouse at 380, the top becomes 380 - 42 - 10 = 328. The box is 48 high and ends at 376,
  // just above the mouse.
  if (p.my + lines_height + 2 * kTipMouseDy > p.y + p.h - kEdge) top = p.my - lines_height - kTipAboveMouse;
  draw_box(p.renderer, left, top, kTipWidth, lines_height + kTipPadding);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    draw_box_text(left + kTipPadding, top + kTipPadding / 2 + kTipLineHeight * static_cast<int>(i), lines[i],
                  guild_palette::kText);
  }
}

void draw_grid(const Page& p) {
  draw_text_centered(p.x, p.x + p.w, p.y + kGridTitleY, text::kUpgradesTitle, guild_palette::kTitle);
  // Remembers the kind under the mouse, with -1 for none. Cards do not overlap, so at most one can
  // match.
  int hovered = -1;
  for (std::size_t position = 0; position < kGuildUpgrades.size(); ++position) {
    if (draw_card(p, kGuildUpgrades[position], static_cast<int>(position))) hovered = kGuildUpgrades[position].kind;
  }
  // Drawn after the loop because the tooltip can reach over neighbouring cards, which would
  // otherwise be painted on top of it.
  if (hovered >= 0) draw_card_tooltip(p, hovered);
}

void draw_requirements(const Page& p, const GuildUpgradeCost& cost, int top) {
  const std::vector<guild_upgrade::Requirement> needs = guild_upgrade::requirements(cost, p.state);
  // In a window narrower than 328 the box would cross the right edge, so it is placed wholly
  // outside, against the window's left side. Otherwise it starts 116 from the left, past the
  // button.
  const int left = p.x + p.w - kEdge < p.x + kNeedsRoom ? p.x - kNeedsWidth : p.x + kNeedsDx;
  // Grows with the number of currencies needed: three lines give 3 * 15 + 23 = 68.
  draw_box(p.renderer, left, top, kNeedsWidth, static_cast<int>(needs.size()) * kNeedsLine + kNeedsPadding);
  draw_box_text(left + kNeedsTextDx, top + kNeedsHeaderDy, text::kNeedsHeader, guild_palette::kTitle);
  for (std::size_t i = 0; i < needs.size(); ++i) {
    draw_box_text(left + kNeedsTextDx, top + kNeedsFirstLineDy + kNeedsLine * static_cast<int>(i), needs[i].text,
                  needs[i].met ? colour::kGood : colour::kShort);
  }
}

// What the next level costs and gives, and who may buy it; `below` is the y
// under the description.
void draw_next_level(const Page& p, const GuildUpgrade& upgrade, int level, int below) {
  const int left = p.x + kCardInset;
  // Leaves before the button's rect is set, so at the highest level the rect stays hidden, as
  // draw_upgrades_page left it.
  if (guild_upgrade::at_highest(upgrade.kind, level)) {
    draw_text_at(left, below + kNextCostDy, text::kMaxLevelReached, colour::kMuted);
    return;
  }
  const GuildUpgradeCost next = guild_upgrade::next_cost(upgrade.kind, level);
  draw_currency_text_colored(p.window.game, left, below + kNextCostDy,
                             filled(text::kNextCost, next.gold, next.majestics, next.eks).c_str(), guild_palette::kDimText);
  draw_line_text(left, below + kBonusDy, guild_upgrade::bonus_text(upgrade.kind, level), colour::kGood);
  const int top = below + kBuyDy;
  // Every rank sees the cost and the bonus above. Without a game or with another rank the button
  // is not drawn and its rect stays hidden.
  if (p.window.game == nullptr || p.window.game->guild_rank != kLeaderRank) {
    draw_text_at(left, top, text::kOnlyGuildmaster, colour::kMuted);
    return;
  }
  const bool hovered = inside(p.mx, p.my, left, top, kBuyWidth, kButtonHeight);
  draw_skin_button(p.renderer, {left, top, kBuyWidth, kButtonHeight}, text::kUpgradeButton, hovered, true, false);
  // Set whether or not the guild can pay. A shortage shows in the requirements box but does not
  // disable the button.
  p.window.upgrade_buy_rect = shown_rect(left, top, kBuyWidth, kButtonHeight);
  if (hovered) draw_requirements(p, next, top);
}

void draw_detail(const Page& p, int kind) {
  const int left = p.x + kCardInset;
  // Null for a kind without a row. The steps below then leave out the name and the level, and show
  // the "coming soon" text in place of the next level.
  const GuildUpgrade* upgrade = guild_upgrade::find(kind);
  const int level = guild_upgrade::shown_level(p.state, kind);
  if (upgrade != nullptr) {
    draw_text_centered(p.x, p.x + p.w, p.y + kDetailNameY, upgrade->name, guild_palette::kTitle);
  }
  draw_currency_text_colored(p.window.game, left, p.y + kPoolY,
                             filled(text::kPoolLine, p.state.gold, p.state.majestics, p.state.eks).c_str(),
                             guild_palette::kDimText);
  if (upgrade != nullptr) {
    draw_line_text(left, p.y + kLevelY, filled(text::kDetailLevel, upgrade->name, level), guild_palette::kText);
  }
  const int in_use = guild_upgrade::roles_in_use(p.state, kind);
  // Zero roles in use still gets its line; only -1, a kind without roles, skips it.
  if (in_use >= 0) {
    draw_line_text(left, p.y + kInUseY, filled(text::kInUse, in_use, level), in_use_colour(in_use, level));
  }
  const int separator = p.y + (in_use >= 0 ? kSeparatorWithRoles : kSeparatorPlain);
  if (p.renderer != nullptr) {
    p.renderer->draw_line(left, separator, p.x + p.w - kCardInset, separator, &guild_palette::kSeparator, false);
  }
  // Follows the text downwards, so the next level's block moves with the length of the
  // description. With the separator at 156 and two lines it ends at 198, which puts the cost at
  // 206, the bonus at 222 and the button at 244.
  int below = separator + kDescriptionGap;
  for (const char* line : guild_upgrade::description_lines(kind)) {
    draw_text_at(left, below, line, guild_palette::kText);
    below += kDescriptionLine;
  }
  if (upgrade != nullptr) {
    draw_next_level(p, *upgrade, level, below);
  } else {
    draw_text_at(left, below + kNextCostDy, text::kComingSoon, colour::kMuted);
  }
  // Measured from the window's bottom, unlike the rest of the view: 30 up with a height of 22
  // leaves 8 pixels below the button.
  const int back_top = p.y + p.h - kBackFromBottom;
  const bool back_hovered = inside(p.mx, p.my, left, back_top, kBackWidth, kButtonHeight);
  draw_skin_button(p.renderer, {left, back_top, kBackWidth, kButtonHeight}, text::kUpgradeBack, back_hovered, true,
                   false);
  // Set for every kind, with a row or without, so the detail view always offers the way back to
  // the grid.
  p.window.upgrade_back_rect = shown_rect(left, back_top, kBackWidth, kButtonHeight);
}

}  // namespace

void draw_upgrades_page(DialogBox_GuildMenu& window, int x, int y, int width, int height, int mouse_x, int mouse_y) {
  // All rects are hidden before the state is checked, and then only what this frame draws is shown
  // again. Without this, the buy rect would stay marked visible after the highest level is reached
  // or the view is left.
  for (GuildHitRect& card : window.upgrade_card_rects) card.visible = false;
  window.upgrade_buy_rect.visible = false;
  window.upgrade_back_rect.visible = false;
  const GuildState* state = window.guild_state();
  if (state == nullptr) return;
  const Page page{window, *state, qm::shared::render::get_renderer(), x, y, width, height, mouse_x, mouse_y};
  // A negative selection means the grid; any other value is the kind whose detail view is open.
  if (window.selected_upgrade < 0) {
    draw_grid(page);
  } else {
    draw_detail(page, window.selected_upgrade);
  }
}

// Tests the click against the rects the last draw stored, so it has no layout of its own to keep
// in step. True means the click was used.
bool click_upgrades_page(DialogBox_GuildMenu& window, int mouse_x, int mouse_y) {
  if (window.selected_upgrade < 0) {
    for (std::size_t kind = 0; kind < window.upgrade_card_rects.size(); ++kind) {
      if (!window.upgrade_card_rects[kind].contains(mouse_x, mouse_y)) continue;
      // Only the selection changes here; the next draw shows the detail view.
      window.selected_upgrade = static_cast<int>(kind);
      return true;
    }
    return false;
  }
  if (window.upgrade_back_rect.contains(mouse_x, mouse_y)) {
    window.selected_upgrade = -1;
    return true;
  }
  if (window.upgrade_buy_rect.contains(mouse_x, mouse_y)) {
    // Nothing in the guild state is changed here, so the shown level and the pool stay as they are
    // until new data arrives.
    GuildCommand buy(kBuyUpgrade);
    buy.i32(6, window.selected_upgrade);
    window.send_message(buy.data(), buy.size(), false);
    return true;
  }
  return false;
}
