// The Bots tab's frame and its mirror of the server's bots: the poll while
// the tab is shown, the reply that replaces the list, and the names the
// list gives activity and personality keys.
#include <algorithm>
#include <string>

#include "client/assets/clock.h"
#include "client/gm/tester_menu/bots_reply.h"
#include "client/gm/tester_menu/bots_texts.h"
#include "client/gm/tester_menu/dialog_box_tester_menu.h"
#include "client/gm/tester_menu/tester_kit.h"
#include "client/gm/tester_menu/tester_texts.h"

using namespace tester_menu;

namespace {

constexpr std::uint8_t kLineColour = 1;
constexpr std::uint8_t kRefusedColour = 40;
constexpr int kBackWidth = 80;
constexpr int kBackHeight = 20;
// The button's 20 pixels and a gap of 6; the list gets the height that is left.
constexpr int kListBelowBack = 26;

// Looks the key up in the range from first up to, not including, last. A key the table lacks is
// returned as it came, so a new one from the server still shows as text.
std::string name_of(std::string_view key, const bots_texts::KeyName* first,
                    const bots_texts::KeyName* last) {
  const auto it =
      std::find_if(first, last, [key](const bots_texts::KeyName& k) { return key == k.key; });
  return it != last ? ui_text(it->text) : std::string(key);
}

// Byte order, as the server's names are not always ASCII.
bool name_lower_less(const BotEntry& a, const BotEntry& b) {
  // The casts matter where char is signed: there the byte 0xC3 would count as -61 and sort before
  // every ASCII letter.
  return std::lexicographical_compare(
      a.name_lower.begin(), a.name_lower.end(), b.name_lower.begin(), b.name_lower.end(),
      [](char x, char y) { return static_cast<unsigned char>(x) < static_cast<unsigned char>(y); });
}

}  // namespace

namespace tester_menu {

std::string bot_activity_name(std::string_view key) {
  return name_of(key, std::begin(bots_texts::kActivities), std::end(bots_texts::kActivities));
}

std::string bot_personality_name(std::string_view key) {
  return name_of(key, std::begin(bots_texts::kPersonalities), std::end(bots_texts::kPersonalities));
}

}  // namespace tester_menu

void DialogBox_TesterMenu::draw_bots(const rect& content) {
  // Unsigned, so a clock that wrapped past the stored time still polls.
  if (static_cast<std::uint32_t>(qm::shared::get_time_ms()) - bots.bots_request_ms > kBotsPollMs) {
    send_bots_request(kBotsStateOp);
  }
  // The poll above has to come before this return, or the tab would not ask for the state it is
  // waiting for.
  if (!bots.bots_state_known) {
    draw_label(content.x, content.y + 6, ui_text(texts::kWaitingForServer), kMutedText, 10, -4);
    return;
  }
  if (bots.bots_view == 1) {
    button({content.x, content.y, kBackWidth, kBackHeight}, bots_texts::kBack,
           [this] {
             end_edit();
             bots.bots_view = 0;
           },
           true, 0);
    draw_bots_list({content.x, content.y + kListBelowBack, content.w, content.h - kListBelowBack});
  } else {
    draw_bots_config(content);
  }
}

void DialogBox_TesterMenu::handle_bots_reply(const std::uint8_t* message, std::size_t length) {
  auto reply = read_bots_reply(message, length);
  if (!reply) return;
  // A refusal leaves the mirror as it was: the list, the marks and bots_state_known keep their
  // values.
  if (reply->status == kBotsNotGameMaster) {
    show_line(bots_texts::kGmsOnly, kRefusedColour);
    return;
  }
  if (!reply->has_state) return;
  if (reply->show_line && !reply->line.empty()) {
    show_line(ui_text(reply->line.c_str()), reply->status == 0 ? kLineColour : kRefusedColour);
  }
  bots.bots_state_known = true;
  bots.bots_enabled = reply->enabled;
  bots.bots_in_game = reply->in_game;
  bots.bot_aggression_default = reply->aggression;
  bots.bot_server_flags = reply->server_flags;
  // Replaces the whole list, so positions and references into the old one mean nothing after this.
  // The sort and the pruning of marks below both work on the new list.
  bots.bots = std::move(reply->records);
  // Stable, so bots whose lower-case names are equal keep the order the reply gave them.
  std::stable_sort(bots.bots.begin(), bots.bots.end(), name_lower_less);
  // Drops the marks of bots that are gone. Marks are matched by exact name, not by name_lower, and
  // survive a poll as long as the name is still listed.
  for (auto it = bots.marked_bots.begin(); it != bots.marked_bots.end();) {
    const bool listed = std::any_of(bots.bots.begin(), bots.bots.end(),
                                    [&](const BotEntry& b) { return b.name == *it; });
    // erase returns the iterator after the removed mark, so the loop has no step of its own;
    // advancing an erased iterator would be undefined.
    it = listed ? std::next(it) : bots.marked_bots.erase(it);
  }
}
