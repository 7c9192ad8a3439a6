// The mail being read: sender, date and subject, the body box that shrinks
// as attachments grow, the two columns of claimable items, Back, Claim All
// and Delete.
#include <algorithm>
#include <cstdio>
#include <string>

#include "client/core/game.h"
#include "client/ui/dialogs/deferred_tooltip.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/windows/commerce/item_tooltip_forms.h"
#include "client/windows/commerce/mail_texts.h"
#include "client/windows/commerce/mail_view_parts.h"
#include "client/windows/items/item.h"
#include "client/windows/items/item_text_builder.h"
#include "client/windows/npc/service_window_draw.h"

namespace {

using mail_view::RgbaColor;
using qm::shared::render::IntRect;

// Applied after formatting, so whatever text the format adds around the subject counts towards
// these bytes too.
constexpr std::size_t kSubjectLineBytes = 72;
constexpr std::size_t kBodyPiece = 54;
constexpr int kLinePitch = 14;
constexpr int kColumnWidth = 175;
constexpr int kEntryWidth = 173;
constexpr int kEntryHeight = 13;
constexpr std::size_t kNameShown = 50;

constexpr RgbaColor kUnclaimedHead{80, 220, 80, 255};
constexpr RgbaColor kClaimed{160, 155, 135, 255};
constexpr RgbaColor kEntryHover{200, 168, 55, 255};
constexpr RgbaColor kEpic{238, 95, 182, 255};
constexpr RgbaColor kHighlighted{255, 185, 59, 255};
constexpr RgbaColor kPlainEntry{160, 220, 120, 255};

constexpr IntRect kBack{10, 368, 50, 18};
constexpr IntRect kClaimAll{70, 368, 120, 22};
constexpr IntRect kDelete{250, 368, 112, 22};

// Even indexes fill the left column and odd ones the right, two to a line: entry 3 lands at left
// 10 + 175 = 185 and top 92 + box_height + 13. Drawing, clicking and the tooltip share this
// function so that they agree on where an entry is; the result is relative to the window's corner.
IntRect entry_area(int j, int box_height) {
  return {10 + (j % 2) * kColumnWidth, 92 + box_height + (j / 2) * kEntryHeight, kEntryWidth, kEntryHeight};
}

}  // namespace

CItem mail_attachment_item(const mail::MailAttachment& a) {
  CItem item;
  item.id = static_cast<std::int16_t>(a.id);
  // Going through 32 unsigned bits stops sign extension: an amount of -1 becomes 4294967295, not
  // the largest 64-bit value.
  item.count = static_cast<std::uint64_t>(static_cast<std::uint32_t>(a.amount));
  item.attribute_words = a.attribute_words;
  item.durability = a.durability;
  item.colour = a.colour;
  item.attribute_bytes = a.attribute_bytes;
  item.gem_id = a.gem_id;
  item.gem_level = a.gem_level;
  item.epic = a.epic;
  return item;
}

// Entries are drawn in order while the hovered index is noted, and the tooltip is requested once,
// after everything else has been drawn.
void DialogBox_Mail::draw_read(int mx, int my) {
  using namespace mail_view;
  const std::tm t = local_time(static_cast<std::time_t>(open_mail.sent_time));
  char line[160];
  // std::tm counts months from 0 and years from 1900, hence the two additions.
  std::snprintf(line, sizeof line, mail_text::kFromLine, open_mail.sender.c_str(), t.tm_mday, t.tm_mon + 1,
                t.tm_year + 1900, t.tm_hour, t.tm_min);
  draw_text_at(x + 10, y + 28, line, kText);
  std::snprintf(line, sizeof line, mail_text::kSubjectLine, open_mail.subject.c_str());
  draw_text_at(x + 10, y + 46, std::string(mail::cut_text(line, kSubjectLineBytes)).c_str(), kText);
  rule(x + 10, y + 66, 350);

  // click_read derives the same height from the same count; the entries below the box would stop
  // matching their click areas if the two differed.
  const int h = read_box_height(open_mail.item_count);
  service_draw::frame(x + 10, y + 70, 350, h, kRule);
  // Eight pixels go to padding and each line takes 14: a box 120 high shows (120 - 8) / 14 = 8
  // lines. A very low box still gets one, and body text past the last line is not drawn.
  const auto lines = static_cast<std::size_t>(std::max((h - 8) / kLinePitch, 1));
  int line_y = y + 74;
  for (const std::string_view piece : mail::cut_pieces(open_mail.body, kBodyPiece, lines)) {
    draw_text_at(x + 14, line_y, std::string(piece).c_str(), kText);
    line_y += kLinePitch;
  }

  // The announced count may exceed the array, so loops run to this capped number instead of
  // item_count.
  const int n = static_cast<int>(mail::shown_items(open_mail));
  int hovered = -1;
  if (open_mail.item_count != 0) {
    const bool any_unclaimed = std::any_of(open_mail.items.begin(), open_mail.items.begin() + n,
                                           [](const mail::MailAttachment& a) { return a.claimed == 0; });
    draw_text_at(x + 10, y + 78 + h, any_unclaimed ? mail_text::kAttachedItems : mail_text::kAllClaimed,
                 any_unclaimed ? kUnclaimedHead : kClaimed);
    for (int j = 0; j < n; ++j) {
      const mail::MailAttachment& a = open_mail.items[static_cast<std::size_t>(j)];
      const IntRect area = entry_area(j, h);
      const bool claimed = a.claimed != 0;
      // A claimed entry never counts as hovered, so it gets neither the highlight nor a tooltip;
      // click_read skips it as well.
      const bool over = !claimed && service_draw::hit(*this, area, mx, my);
      if (over) hovered = j;
      // This name stays when there is no game object or the item's id has no configuration.
      std::string name = mail_text::kUnknownItem;
      ItemNameText described;
      if (game != nullptr && game->get_item_config(static_cast<std::int16_t>(a.id)) != nullptr) {
        described = ItemTextBuilder::instance().item_display_name(mail_attachment_item(a));
        name = described.text;
      }
      // Added before the cut, so the prefix uses up part of the 50 bytes.
      if (a.epic != 0) name = mail_text::kEpicPrefix + name;
      std::snprintf(line, sizeof line, claimed ? mail_text::kItemEntryClaimed : mail_text::kItemEntry, j + 1,
                    std::string(mail::cut_text(name, kNameShown)).c_str());
      // The first match wins: claimed hides every other state, and hovering hides the epic and
      // highlighted colours.
      const RgbaColor colour = claimed ? kClaimed : over ? kEntryHover : a.epic != 0 ? kEpic
                               : described.highlighted ? kHighlighted : kPlainEntry;
      draw_text_at(x + area.x, y + area.y, line, colour);
    }
  }

  draw_text_at(x + 10, y + 371, mail_text::kBack, service_draw::hit(*this, kBack, mx, my) ? kHover : kText);
  // click_read repeats this condition, so the button cannot be clicked while it is not drawn.
  if (n > 0 && open_mail.all_claimed == 0) service_draw::button(*this, kClaimAll, mail_text::kClaimAll, mx, my);
  service_draw::button(*this, kDelete, mail_text::kDelete, mx, my);
  if (hovered >= 0) {
    const IntRect area = entry_area(hovered, h);
    draw_read_tooltip(hovered, x + area.x, y + area.y);
  }
}

// Back changes only the mode; open_mail is kept, so a claim answer that arrives later can still be
// matched to it. Claims and deletion just send requests, and the view changes when their answers
// come.
bool DialogBox_Mail::click_read(int mx, int my) {
  if (service_draw::hit(*this, kBack, mx, my)) {
    mode = kInbox;
    return true;
  }
  const int h = read_box_height(open_mail.item_count);
  const int n = static_cast<int>(mail::shown_items(open_mail));
  for (int j = 0; j < n; ++j) {
    if (open_mail.items[static_cast<std::size_t>(j)].claimed != 0) continue;
    if (service_draw::hit(*this, entry_area(j, h), mx, my)) {
      // The slot is the zero-based index, one less than the number drawn. It is at most 19, so it
      // cannot be mistaken for the claim-all value 255.
      request_claim(static_cast<std::uint8_t>(j));
      return true;
    }
  }
  if (n > 0 && open_mail.all_claimed == 0 && service_draw::hit(*this, kClaimAll, mx, my)) {
    request_claim(mail::kClaimAll);
    return true;
  }
  if (service_draw::hit(*this, kDelete, mx, my)) {
    request_delete();
    return true;
  }
  return false;
}

void DialogBox_Mail::draw_read_tooltip(int index, int entry_x, int entry_y) {
  if (game == nullptr) return;
  const mail::MailAttachment& a = open_mail.items[static_cast<std::size_t>(index)];
  // The closure carries its own copy of the item and of the window position, so replacing
  // open_mail before the tooltip is drawn does not affect it.
  set_deferred_tooltip([owner = game, shown = mail_attachment_item(a), left = static_cast<int>(x),
                        top = static_cast<int>(y), entry_x, entry_y] {
    draw_mail_read_item_tooltip(*owner, shown, left, top, entry_x, entry_y);
  });
}
