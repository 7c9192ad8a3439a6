// The quest giver window's drawing: the menu, the quest list with its detail
// pane and the reward choice, with the reward icons and their tooltip.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "client/core/game.h"
#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/render/backend.h"
#include "client/render/input.h"
#include "client/render/renderer.h"
#include "client/render/screen_layout.h"
#include "client/render/text/styled_text.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/skin/skin_controls.h"
#include "client/ui/skin/window_skin.h"
#include "client/windows/items/item.h"
#include "client/windows/items/item_tooltip.h"
#include "client/windows/options/ellipsize_text.h"
#include "client/windows/options/ui_language.h"
#include "client/windows/quests/dialog_box_quest_giver.h"
#include "client/windows/quests/quest_giver_colours.h"
#include "client/windows/quests/quest_giver_target_card.h"
#include "client/windows/quests/quest_giver_texts.h"

namespace {

namespace text = quest_giver_text;
namespace colour = quest_giver_colour;
using qm::shared::render::RgbaColor;

constexpr int kMenuFontSize = 15;
constexpr int kTitleFontSize = 18;
constexpr int kTitleFont = -1;
// Text offsets from the window's top, one for each entry of draw_menu; that loop indexes this
// table, so the two must keep the same length.
constexpr std::array<int, 3> kMenuTextY = {11, 26, 41};
constexpr int kRowNameDy = 7;
constexpr int kRowStatusDy = 25;
constexpr int kRowTextDx = 8;
constexpr int kScrollX = 174;
constexpr int kScrollW = 5;
constexpr int kScrollH = 284;
constexpr int kMinThumb = 18;
constexpr int kWheelAreaW = 169;
constexpr int kWheelAreaH = 288;
constexpr int kDetailW = 266;
constexpr int kDetailH = 318;
constexpr int kDetailTextW = 242;
constexpr int kDetailTitleY = 46;
constexpr int kDescriptionY = 72;
constexpr int kDescriptionRoom = 184;
// Room with objectives before their rows are taken off: each costs kObjectiveRow, so the six a
// quest can hold still leave 160 - 120 = 40 pixels of description.
constexpr int kDescriptionRoomWithObjectives = 160;
constexpr int kObjectiveRow = 20;
constexpr int kStatusDy = 10;
constexpr int kStatusBlock = 34;
constexpr int kRewardRow = 18;
constexpr int kRewardTextDy = 2;
constexpr int kObjectiveIconSize = 18;
constexpr int kObjectiveNameDx = 26;
constexpr int kObjectiveNameRoom = 34;
constexpr int kCardIconSize = 40;
constexpr int kCardIconDy = 55;
constexpr int kCardLabelDy = 113;
constexpr int kCardLabelW = 176;
constexpr int kCardLabelH = 14;
constexpr int kTooltipIconColumn = 44;
constexpr int kTooltipGap = 14;
constexpr int kTooltipIconDx = 26;
constexpr int kTooltipIconSize = 28;
constexpr int kGoldPicture = 90;
constexpr int kCoinsPicture = 5950;
constexpr int kContributionPicture = 5988;
constexpr int kGoldAtlas = 1;
constexpr int kItemAtlas = 2;
constexpr std::uint8_t kCentredBoth = 1 | 4;
// Target card: sprite types up to this one are people and props, no monster.
constexpr int kLastPlainSpriteType = 9;
constexpr int kMapNameBuffer = 21;
constexpr int kCardTextX = 69;
constexpr int kCardTextInset = 76;
constexpr int kInfoFontSize = 10;
constexpr int kInfoLineHeight = 13;
constexpr int kMinCardHeight = 66;
constexpr int kPortraitFrame = 52;
constexpr int kPortrait = 48;
constexpr int kNameFont = -3;
constexpr int kNameFontSize = 14;
constexpr int kCardGap = 8;
constexpr std::uint8_t kRight = 2;

qm::shared::text::TextStyle style(const RgbaColor& c, int size = 0) {
  qm::shared::text::TextStyle out;
  out.color = c;
  out.size = size;
  return out;
}

void draw_text(int x, int y, const std::string& t, const RgbaColor& c, int size = 0, int font = 0) {
  const auto s = style(c, size);
  qm::shared::text::draw_text(font, x, y, t.c_str(), &s);
}

void draw_in_rect(int x, int y, int w, int h, const std::string& t, const RgbaColor& c,
                  std::uint8_t flags, int size = 0) {
  const auto s = style(c, size);
  qm::shared::text::draw_text_in_rect(0, x, y, w, h, t.c_str(), &s, flags);
}

// The measurement comes back packed, with the width in its low 32 bits; the mask drops the rest
// before narrowing. Size comes before font here, the reverse of draw_in_rect's and measure_text's
// habit of naming the font first.
int text_width(const std::string& t, int size = 0, int font = 0) {
  return static_cast<int>(qm::shared::text::measure_text(font, t.c_str(), size, false) & 0xFFFFFFFFu);
}

// Draws nothing while there is no renderer, so callers need no check of their own.
void fill(int x, int y, int w, int h, const RgbaColor& c) {
  if (auto* r = qm::shared::render::get_renderer()) r->fill_rect(x, y, w, h, &c);
}

void outline(int x, int y, int w, int h, const RgbaColor& c) {
  if (auto* r = qm::shared::render::get_renderer()) r->draw_rect(x, y, w, h, &c, 1);
}

// The right and bottom edges are excluded: a box at x 10 with width 5 covers 10 to 14. Boxes that
// touch, such as the two reward lines, therefore never both count as hovered.
bool in_box(int mx, int my, int x, int y, int w, int h) {
  return mx >= x && mx < x + w && my >= y && my < y + h;
}

std::string reward_label(const QuestReward& reward) {
  return compose_reward_label(reward.display_text, reward.detail);
}

}  // namespace

// Draws the shared frame first and then hands over to the drawing method of the current mode,
// which paints on top of it. The mouse position is read once, in the window's scaled coordinates,
// and passed down so that all hover tests in a frame agree.
void DialogBox_QuestGiver::on_draw() {
  auto* renderer = qm::shared::render::get_renderer();
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  // Remembers where the full-size window stands on each frame it is drawn. The compact menu is
  // left out, so its own position does not overwrite the remembered one.
  if (mode != 0) {
    list_pos_x = x;
    list_pos_y = y;
  }
  const bool full = mode != 0;
  draw_window_body(renderer, x, y, full ? kListW : kMenuW, full ? kListH : kMenuH, true);
  if (full) {
    // The rectangle is relative to the window, hence x and y are added for the hover test.
    const auto close_box = window_close_button_rect(kListW, kHeaderH);
    const bool close_hovered =
        in_box(mx, my, x + close_box.x, y + close_box.y, close_box.width, close_box.height);
    draw_window_header(renderer, x, y, kListW, mode == 2 ? text::kRewardTitle : text::kListTitle,
                       close_hovered, kHeaderH, true, nullptr);
  }
  switch (mode) {
    case 0: draw_menu(mx, my); break;
    case 1: draw_quest_list(mx, my); break;
    case 2: draw_reward_choice(mx, my); break;
    default: break;
  }
}

void DialogBox_QuestGiver::draw_menu(int mx, int my) {
  const std::array<const char*, 3> entries = {text::kAcceptQuest, text::kReward, text::kCancel};
  for (int i = 0; i < 3; ++i) {
    const int band_top = y + kMenuBandTop + kMenuBandH * i;
    const bool hovered = in_box(mx, my, x, band_top, kMenuW, kMenuBandH);
    RgbaColor c = hovered ? colour::kMenuHover : colour::kMenuEntry;
    // Runs after the hover colour is chosen, so the reward entry stays grey even under the mouse
    // until the state is 2.
    if (i == 1 && state != 2) c = colour::kGrey;
    const std::string shown = entries[static_cast<std::size_t>(i)];
    // Measured at the size it is drawn with; a different size here would push the entry off
    // centre.
    const int width = text_width(shown, kMenuFontSize);
    draw_text(x + (kMenuW - width) / 2, y + kMenuTextY[static_cast<std::size_t>(i)], shown, c,
              kMenuFontSize);
  }
}

// Paints in layers: rows, scroll bar, detail pane, buttons and finally the tooltip. The rows are
// drawn before the wheel is read, so a scroll step shows on the next frame.
void DialogBox_QuestGiver::draw_quest_list(int mx, int my) {
  // Scrolling starts with the first quest that does not fit. last_top is then at least 1, which
  // the thumb position below relies on as its divisor.
  const bool scrolls = quest_count >= kVisibleRows + 1;
  const int last_top = scrolls ? quest_count - kVisibleRows : 0;
  // Brings a kept scroll position back into range, so that a shorter list does not start past its
  // last full page.
  scroll_top = std::clamp(scroll_top, 0, last_top);

  for (int row = 0; row < kVisibleRows; ++row) {
    const int index = scroll_top + row;
    // Indices rise with the rows, so the first one without a quest ends the list.
    if (!valid_quest(index)) break;
    const QuestGiverQuest& quest = quests[static_cast<std::size_t>(index)];
    const int left = x + kRowX;
    const int top = y + kRowTop + kRowPitch * row;
    const bool is_selected = index == selected;
    const bool hovered = in_box(mx, my, left, top, kRowW, kRowH);
    if (is_selected || hovered) fill(left, top, kRowW, kRowH, colour::kRowFill);
    outline(left, top, kRowW, kRowH, is_selected ? colour::kAccentOutline : colour::kThinOutline);
    draw_text(left + kRowTextDx, top + kRowNameDy, quest.name,
              is_selected ? colour::kLightText : hovered ? colour::kWhite : colour::kMutedText);
    const int status_y = top + kRowStatusDy;
    // The order of these tests sets the priority: the active quest shows its own state even during
    // a cooldown. In a cooldown the completed quest is marked as such and the others show the
    // waiting time; only without one do they read as available.
    if (index == active_index) {
      if (state == 2) {
        draw_text(left + kRowTextDx, status_y, text::kCompletedActive, colour::kGreen);
      } else {
        draw_text(left + kRowTextDx, status_y, text::kInProgress, colour::kHighlightBlue);
      }
    } else if (cooldown_seconds >= 1) {
      if (index == completed_index) {
        draw_text(left + kRowTextDx, status_y, text::kCompleted, colour::kPaleGreen);
      } else {
        draw_text(left + kRowTextDx, status_y, available_in_text, colour::kGrey);
      }
    } else {
      draw_text(left + kRowTextDx, status_y, text::kAvailable, colour::kMutedText);
    }
  }

  if (scrolls) {
    outline(x + kScrollX, y + kRowTop, kScrollW, kScrollH, colour::kThinOutline);
    // The thumb's share of the track is six rows out of all quests: 12 quests give 6 / 12 * 284 =
    // 142 pixels. The 6.0 keeps the division in floating point; in integers it would be 0 for more
    // than six quests.
    const int thumb = std::max(kMinThumb, static_cast<int>(6.0 / quest_count * kScrollH));
    // The thumb travels only the track height less its own, so at last_top its lower end meets the
    // end of the track. Without the cast to double, the quotient would stay 0 until the last
    // position.
    const int thumb_y =
        y + kRowTop + static_cast<int>(static_cast<double>(scroll_top) / last_top * (kScrollH - thumb));
    fill(x + kScrollX, thumb_y, kScrollW, thumb, colour::kAccentOutline);
    auto* input = qm::shared::render::get_input();
    // The wheel is used up only over the list; elsewhere its movement is left for others.
    if (input != nullptr && input->get_wheel() != 0 &&
        in_box(mx, my, x + kRowX, y + kRowTop, kWheelAreaW, kWheelAreaH)) {
      // One row per frame whatever the size of the movement, with a negative wheel value going
      // down the list. The reset after it keeps the same movement from being counted again.
      scroll_top = std::clamp(scroll_top + (input->get_wheel() < 0 ? 1 : -1), 0, last_top);
      input->reset_wheel();
    }
  }

  const int pane_x = x + kDetailX;
  const int pane_y = y + kRowTop;
  fill(pane_x, pane_y, kDetailW, kDetailH, colour::kPanelFill);
  outline(pane_x, pane_y, kDetailW, kDetailH, colour::kThinOutline);
  // Only noted here and used at the end, because the tooltip has to lie above the buttons.
  int hovered_reward = -1;
  if (valid_quest(selected)) {
    const QuestGiverQuest& quest = quests[static_cast<std::size_t>(selected)];
    const int left = x + kDetailTextX;
    // Shortened with the same font and size as it is drawn in; otherwise the measured fit would
    // not match the text on screen.
    draw_text(left, y + kDetailTitleY, ellipsize_text(quest.name, kTitleFont, kTitleFontSize, kDetailTextW),
              colour::kHighlightBlue, kTitleFontSize, kTitleFont);
    const int line_height = qm::shared::text::get_line_height(0, 0);
    const int objectives = static_cast<int>(quest.objectives.size());
    // Each objective takes a row away from the description. Two objectives leave 160 - 40 = 120
    // pixels, which is eight lines at a line height of 15.
    const int room = objectives == 0 ? kDescriptionRoom
                                     : kDescriptionRoomWithObjectives - kObjectiveRow * objectives;
    // A line height below 1 gives no lines instead of a division by zero, and negative room counts
    // as none. Description lines beyond the limit are not drawn.
    const int max_lines = line_height < 1 ? 0 : std::max(0, room / line_height);
    const int shown_lines = std::min(max_lines, static_cast<int>(quest.description_lines.size()));
    int u = y + kDescriptionY;
    for (int i = 0; i < shown_lines; ++i) {
      // The words were justified when the offer was loaded; word.x is an offset from the left edge
      // of the text, so each is placed on its own without measuring again.
      for (const JustifiedWord& word : quest.description_lines[static_cast<std::size_t>(i)]) {
        draw_text(left + word.x, u, word.text, colour::kLightText);
      }
      u += line_height;
    }
    // Progress belongs to the active quest alone and goes before the cooldown line. If neither
    // applies, the space stays empty.
    if (selected == active_index && !progress_text.empty()) {
      draw_text(left, u + kStatusDy, progress_text, state == 2 ? colour::kGreen : colour::kHighlightBlue);
    } else if (cooldown_seconds >= 1) {
      draw_text(left, u + kStatusDy, available_again_text,
                selected == completed_index ? colour::kPaleGreen : colour::kGrey);
    }
    // Added whether or not a status line was drawn, so the blocks below keep their distance from
    // the description.
    u += kStatusBlock;
    // Both calls return the height they used, or 0 if they drew nothing, so an absent block leaves
    // no gap and what follows moves up.
    u += draw_objectives(quest, left, u, kDetailTextW);
    u += draw_target_card(quest, left, u, kDetailTextW);
    draw_text(left, u, text::kRewardsPick, colour::kMutedText);
    hovered_reward = draw_reward_lines(quest, left, u + kRewardRow, kDetailTextW, mx, my);
  }

  auto* renderer = qm::shared::render::get_renderer();
  // Accepting needs no running quest and no cooldown. The same flag gates the hover test, so a
  // disabled button does not light up.
  const bool can_accept = state == 0 && cooldown_seconds == 0;
  draw_skin_button(renderer, {x + kAcceptX, y + kButtonY, kAcceptW, kButtonH}, text::kAccept,
                   can_accept && in_box(mx, my, x + kAcceptX, y + kButtonY, kAcceptW, kButtonH),
                   can_accept, false);
  draw_skin_button(renderer, {x + kCloseX, y + kButtonY, kCloseW, kButtonH}, text::kClose,
                   in_box(mx, my, x + kCloseX, y + kButtonY, kCloseW, kButtonH), true, false);
  if (hovered_reward >= 0) {
    // A hovered reward is set only inside the valid_quest branch above, so selected is a usable
    // index here.
    draw_reward_tooltip(quests[static_cast<std::size_t>(selected)].rewards[static_cast<std::size_t>(hovered_reward)],
                        mx, my);
  }
}

// Returns the height used, which the caller adds to its drawing position. The heading takes 21
// pixels and each objective 20, and the result adds 3 more as a gap: two objectives return 64.
int DialogBox_QuestGiver::draw_objectives(const QuestGiverQuest& quest, int left, int top, int width) {
  if (quest.objectives.empty()) return 0;
  draw_text(left, top, text::kObjectives, colour::kMutedText);
  int row_y = top + 21;
  for (const QuestObjective& objective : quest.objectives) {
    // A throwaway reward lets the objective share the reward icon code. Type 2 takes the item
    // branch there and has no badge, so an item missing from the catalogue simply gets no icon.
    QuestReward as_item;
    as_item.type = 2;
    as_item.item_id = objective.item_id;
    draw_reward_icon(as_item, left + 9, row_y + 7, kObjectiveIconSize);
    const std::string count = std::to_string(objective.progress) + " / " + std::to_string(objective.required);
    // The count is measured first because the name gets what is left: with a width of 242 and a
    // count 40 wide, the name may take 242 - 40 - 34 = 168 pixels.
    const int count_w = text_width(count);
    draw_in_rect(left, row_y, width, kObjectiveRow, count,
                 objective.progress < objective.required ? colour::kHighlightBlue : colour::kGreen, kRight);
    draw_text(left + kObjectiveNameDx, row_y,
              ellipsize_text(objective.name, 0, 0, width - count_w - kObjectiveNameRoom), colour::kLightText);
    row_y += kObjectiveRow;
  }
  return kObjectiveRow * static_cast<int>(quest.objectives.size()) + 24;
}

// Draws both rewards and returns the row under the mouse, 0 or 1, or -1 for none. The caller uses
// that as an index into the quest's rewards.
int DialogBox_QuestGiver::draw_reward_lines(const QuestGiverQuest& quest, int left, int top, int width,
                                            int mx, int my) {
  int hovered = -1;
  for (int i = 0; i < 2; ++i) {
    const int row = top + kRewardRow * i;
    const bool over = in_box(mx, my, left, row, width, kRewardRow);
    if (over) hovered = i;
    const std::string label = "- " + reward_label(quest.rewards[static_cast<std::size_t>(i)]);
    draw_text(left, row + kRewardTextDy, ellipsize_text(label, 0, 0, width),
              over ? colour::kWhite : colour::kRewardGold);
  }
  return hovered;
}

// Draws the reward centred on cx, cy within a square of the given size. The catalogue picture
// comes first; without a catalogue entry coins and contribution fall back to a lettered badge,
// while gold and items draw nothing.
void DialogBox_QuestGiver::draw_reward_icon(const QuestReward& reward, int cx, int cy, int size) {
  // The three currencies use fixed catalogue ids and ignore the reward's item_id; other types look
  // up the item itself.
  const int picture = reward.type == 0   ? kGoldPicture
                      : reward.type == 1 ? kCoinsPicture
                      : reward.type == 3 ? kContributionPicture
                                         : reward.item_id;
  const CItem* definition = game != nullptr ? game->get_item_config(picture) : nullptr;
  if (definition != nullptr) {
    const ItemDraw item =
        game->get_item_draw(definition->display_id, reward.type == 0 ? kGoldAtlas : kItemAtlas, 0);
    // The badge below stands in for a missing catalogue entry only; an entry whose sprite is
    // missing leaves the spot empty.
    if (item.sprite == nullptr) return;
    const auto frame = item.sprite->frame_rect(item.frame);
    float scale = 1.0f;
    // An empty frame keeps scale 1, as its width or height would otherwise be a zero divisor.
    if (frame.width != 0 && frame.height != 0) {
      // The smaller ratio fits both sides and keeps the proportions: a 32 by 64 frame in size 40
      // gets min(1.25, 0.625) and becomes 20 by 40. Small frames are enlarged the same way.
      scale = std::min(static_cast<float>(size) / frame.width, static_cast<float>(size) / frame.height);
    }
    qm::shared::sprite::SpriteDrawParams params;
    params.scale = scale;
    // The position below is already worked out from the scaled frame's size; a pivot offset on top
    // of that would move the picture off centre.
    params.ignore_pivot = true;
    item.sprite->draw(cx - static_cast<int>(frame.width * scale) / 2,
                      cy - static_cast<int>(frame.height * scale) / 2, item.frame, &params);
    return;
  }
  const char* badge = reward.type == 1 ? text::kCoinsBadge : reward.type == 3 ? text::kContributionBadge : nullptr;
  if (badge == nullptr) return;
  const int left = cx - size / 2;
  // The badge is seven tenths as high as it is wide, and half of that lies above cy. Multiplying
  // before dividing keeps the integer result: size 40 gives a height of 28, starting 14 above the
  // centre.
  const int top = cy - size * 7 / 20;
  const int height = size * 7 / 10;
  fill(left, top, size, height, colour::kBadgeFill);
  outline(left, top, size, height, colour::kBadgeText);
  draw_in_rect(left, top, size, height, badge, colour::kBadgeText, kCentredBoth);
}

void DialogBox_QuestGiver::draw_reward_tooltip(const QuestReward& reward, int mx, int my) {
  ItemTooltip tip;
  tip.add_line(reward_label(reward), colour::kRewardGold);
  tip.add_line(text::kQuestReward, colour::kMutedText);
  if (reward.fragile != 0) {
    // The translation can be null, in which case the untranslated text is shown.
    const char* fragile = translate_ui_text(text::kFragile);
    tip.add_line(fragile != nullptr ? fragile : text::kFragile, colour::kFragile);
  }
  // The icon column must be the same here and in tip.draw, or the measured size would not match
  // the box drawn.
  const auto [tw, th] = tip.measure(kTooltipIconColumn);
  const auto& screen = qm::shared::render::get_screen_layout();
  int left = mx + kTooltipGap;
  int top = my + kTooltipGap;
  // Too close to the right edge, the tooltip flips to the other side of the mouse: on a screen 800
  // wide with the mouse at 700, a width of 150 would reach 864, so it starts at 700 - 150 - 14 =
  // 536.
  if (mx + tw + kTooltipGap > screen.logical_width - 1) left = mx - tw - kTooltipGap;
  // At the bottom it slides up instead of flipping, just far enough to end one pixel short of the
  // edge.
  if (my + th + kTooltipGap > screen.logical_height - 1) top = screen.logical_height - th - 1;
  tip.draw(left, top, qm::shared::render::get_renderer(), kTooltipIconColumn);
  // Drawn after the tooltip, whose background would otherwise cover it.
  draw_reward_icon(reward, left + kTooltipIconDx, top + th / 2, kTooltipIconSize);
}

void DialogBox_QuestGiver::draw_reward_card(const QuestReward& reward, int left, int top, bool hovered) {
  fill(left, top, kCardW, kCardH, colour::kPanelFill);
  outline(left, top, kCardW, kCardH, hovered ? colour::kWhite : colour::kThinOutline);
  draw_reward_icon(reward, left + kCardW / 2, top + kCardIconDy, kCardIconSize);
  draw_in_rect(left + 2, top + kCardLabelDy, kCardLabelW, kCardLabelH,
               ellipsize_text(reward_label(reward), 0, 0, kCardLabelW), colour::kRewardGold, kCentredBoth);
}

void DialogBox_QuestGiver::draw_reward_choice(int mx, int my) {
  // Without a valid active quest the first slot is shown. The quest array has a fixed size, so
  // that slot exists even when the offer holds no quests.
  const QuestGiverQuest& quest = quests[static_cast<std::size_t>(valid_quest(active_index) ? active_index : 0)];
  for (int card = 0; card < 2; ++card) {
    const int left = x + kCardX + kCardPitch * card;
    const int top = y + kCardY;
    draw_reward_card(quest.rewards[static_cast<std::size_t>(card)], left, top,
                     in_box(mx, my, left, top, kCardW, kCardH));
  }
  draw_skin_button(qm::shared::render::get_renderer(), {x + kCloseX, y + kButtonY, kCloseW, kButtonH},
                   text::kClose, in_box(mx, my, x + kCloseX, y + kButtonY, kCloseW, kButtonH), true, false);
}

// Returns the card's height plus the gap below it, or 0 when the quest has no card, so the caller
// can add the result as it is.
int DialogBox_QuestGiver::draw_target_card(const QuestGiverQuest& quest, int left, int top, int width) {
  // A negative target type means no target and has to be sorted out before the value is used as an
  // index into npc_types.
  if (game == nullptr || quest.no_target_card != 0 || quest.target_type < 0) return 0;
  const auto npc = static_cast<std::int16_t>(quest.target_type);
  const int sprite_type = game->get_npc_sprite_type(npc);
  if (sprite_type <= kLastPlainSpriteType) return 0;

  std::vector<std::string> items;
  const int tier = game->npc_types[static_cast<std::size_t>(npc)].level;
  // Tier 0, an unknown family and an empty map each leave out their piece, so the info text holds
  // only what is known.
  if (tier != 0) items.push_back(text::kTierPrefix + std::to_string(tier));
  const int family = quest_target_family(sprite_type);
  if (family >= 0) items.push_back(text::kTypePrefix + std::string(text::kFamilies[static_cast<std::size_t>(family)]));
  if (!quest.target_map.empty()) {
    // Starts zeroed, so a lookup that writes nothing reads as an empty name and the map's raw name
    // is shown instead.
    std::array<char, kMapNameBuffer> shown{};
    game->get_map_display_name(quest.target_map.c_str(), shown.data());
    items.emplace_back(shown[0] != '\0' ? std::string(shown.data()) : quest.target_map);
  }
  const int text_room = width - kCardTextInset;
  // Lines are broken by their width at kInfoFontSize, the size they are drawn with below; the two
  // must change together.
  const std::vector<std::string> lines = join_target_info(
      items, text_room, [](const std::string& line) { return text_width(line, kInfoFontSize); });

  // The 32 is the offset of the first info line from the card's top. Two lines need 26 + 32 = 58
  // and get the minimum of 66; three need 71 and make the card grow.
  const int height = std::max(kMinCardHeight, kInfoLineHeight * static_cast<int>(lines.size()) + 32);
  fill(left, top, width, height, colour::kPanelFill);
  outline(left, top, width, height, colour::kThinOutline);
  outline(left + 7, top + 7, kPortraitFrame, kPortraitFrame, colour::kAccentOutline);
  // The portrait is only the fallback for when the bust reports that it drew nothing.
  if (!game->draw_quest_bust(sprite_type, left + 9, top + 9, kPortrait, kPortrait)) {
    game->draw_npc_portrait(left + 9, top + 9, kPortrait, kPortrait, sprite_type, 0.0f);
  }
  std::string name = game->get_npc_name(npc);
  if (name.empty()) name = text::kUnknownTarget;
  draw_text(left + kCardTextX, top + 12, ellipsize_text(name, kNameFont, kNameFontSize, text_room),
            colour::kHighlightBlue, kNameFontSize, kNameFont);
  for (std::size_t k = 0; k < lines.size(); ++k) {
    draw_text(left + kCardTextX, top + 32 + kInfoLineHeight * static_cast<int>(k), lines[k], colour::kInfoSand,
              kInfoFontSize);
  }
  return height + kCardGap;
}
