// The quest talk of an NPC: by its kind it writes the NPC talk lines, fills
// the quest officer's offer or claim, collects the officer's board or opens
// the pets officer.
#include <cstdint>
#include <string>
#include <vector>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/quests/dialog_box_quest_officer.h"
#include "client/windows/npc/dialog_box_npc_talk.h"
#include "client/world/notify/quest_notices.h"
#include "client/world/notify/quest_talk.h"
#include "client/world/screen/screen_on_game.h"

namespace {

constexpr int kPetsOfficerWindow = 73;
constexpr int kOfferMode = 1;
constexpr int kBoardMode = 2;
constexpr int kClaimMode = 3;

constexpr char kBlankLine[] = "  ";

using quest_talk::QuestTalk;

// The talk texts name the values by what they mean for a quest giver.
struct Offer {
  int mode, b, c, contribution, target, count, x, y, range;
  std::string map_key;

  // The letters of QuestTalk get their hunt meaning here: e, f and g are position and range.
  // show_officer_offer stores the same fields as bonus, slot and claim key, so the two readings
  // must not be mixed.
  explicit Offer(const QuestTalk& t)
      : mode(t.kind),
        b(t.b),
        c(t.c),
        contribution(t.m),
        target(t.d),
        count(t.n),
        x(t.e),
        y(t.f),
        range(t.g),
        map_key(t.map_key) {}
  bool anywhere() const { return quest_talk::means_anywhere(map_key); }
};

// The buffer starts zeroed, so a lookup that writes nothing gives an empty string. It has room for
// 31 characters and the terminator.
std::string map_display_name(const CGame& game, const std::string& key) {
  char name[32]{};
  game.get_map_display_name(key.c_str(), name);
  return name;
}

void open_quest_officer(DialogManager& windows, int mode, int value = 0) {
  windows.enable_dialog(DialogBox_QuestOfficer::kId, mode, value, 0, nullptr);
}

// Stores the claim before opening the window. The value passed on is the kind counted from
// kClaimFirst, so the first claim kind passes 0.
void show_claim(Screen_OnGame& screen, const QuestTalk& t) {
  quest_talk::store_claim(screen.quest_officer_offer, t);
  open_quest_officer(*screen.dialogs(), kClaimMode, t.kind - quest_talk::kClaimFirst);
}

// Fills the offer in full before the window opens. Reached only for kinds 1 and 7 with b equal to
// 1, after the caller has checked that dialogs() is not null.
void show_officer_offer(const CGame& game, Screen_OnGame& screen, const QuestTalk& t) {
  QuestOfficerOffer& offer = screen.quest_officer_offer;
  offer.pending = 1;
  offer.kind = static_cast<std::int16_t>(t.kind);
  offer.tag = 1;
  offer.gold = t.c;
  offer.contribution = t.m;
  offer.value_d = t.d;
  offer.value_n = t.n;
  offer.bonus = t.e;
  offer.slot = t.f;
  offer.claim_key = t.g;
  offer.text = t.text;
  offer.map_key = t.map_key;
  offer.npc_name = game.get_npc_name(static_cast<std::int16_t>(t.d));
  // A map key that means anywhere and a map with an empty display name both end up as "Anywhere".
  const std::string shown = quest_talk::means_anywhere(t.map_key) ? "" : map_display_name(game, t.map_key);
  offer.place = shown.empty() ? "Anywhere" : shown;
  open_quest_officer(*screen.dialogs(), kOfferMode);
}

// The objective's place and reward, then the question.
void add_hunt_lines(const CGame& game, const Offer& o, const char* contribution_label,
                    std::vector<std::string>& lines) {
  // An anywhere quest gets just the location line; position and contribution are written only for
  // a named map.
  if (o.anywhere()) {
    lines.emplace_back("Location : Anywhere");
  } else {
    lines.push_back("Map : " + map_display_name(game, o.map_key));
    // An x of 0 leaves out the position line, whatever y holds. With x 120, y 80 and range 10 it
    // reads "Position: 120,80 within 10 blocks".
    if (o.x != 0) {
      lines.push_back("Position: " + std::to_string(o.x) + "," + std::to_string(o.y) + " within " +
                      std::to_string(o.range) + " blocks");
    }
    lines.push_back(contribution_label + std::to_string(o.contribution) + "Points");
  }
  lines.insert(lines.end(),
               {kBlankLine, "I will appreciate it if you succeed.", "So, would you?", kBlankLine});
}

// Modes 1, 7 and 10 have texts; any other gives an empty list, and show_npc_talk then writes just
// its leading blank line.
std::vector<std::string> talk_lines(const CGame& game, const Offer& o) {
  std::vector<std::string> lines;
  switch (o.mode) {
    case 1:
      lines.push_back("Objective: slay " + std::to_string(o.count) + " " +
                      game.get_npc_name(static_cast<std::int16_t>(o.target)));
      add_hunt_lines(game, o, "Contribution:", lines);
      break;
    case 7:
      lines.emplace_back("Objective: Observe the enemy");
      add_hunt_lines(game, o, "Contribution: ", lines);
      break;
    case 10:
      lines = {"Operation plan: Enemy rear invasion",
               "Direct teleport to enemy's rear region",
               "and try to destroy the main facilities",
               "or a mission of making guerila tactics",
               "to obstruct their actions",
               " "};
      lines.push_back(o.anywhere() ? "Teleport destination: presuposition unknown"
                                   : "Teleport destination: " + map_display_name(game, o.map_key));
      lines.insert(lines.end(), {kBlankLine, "Would you try this quest?", kBlankLine});
      break;
    default:
      break;
  }
  return lines;
}

void show_npc_talk(const CGame& game, Screen_OnGame& screen, const Offer& o) {
  DialogManager& windows = *screen.dialogs();
  windows.enable_dialog(DialogBox_NpcTalk::kId, o.b, o.mode, 0, nullptr);
  // Outside 1 to 100 the window is opened but no talk line is written here.
  if (o.mode < 1 || o.mode > 100) return;
  const auto* talk =
      dynamic_cast<const DialogBox_NpcTalk*>(windows.get_dialog(DialogBox_NpcTalk::kId));
  if (talk == nullptr) return;
  // Line n is blanked and the text starts at n + 1, so the ten lines of mode 10 fill n + 1 to n +
  // 10. set_talk_line drops lines beyond the table.
  const int n = talk->first_line;
  quest_notices::set_talk_line(screen, n, kBlankLine);
  const std::vector<std::string> lines = talk_lines(game, o);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    quest_notices::set_talk_line(screen, n + 1 + static_cast<int>(i), lines[i]);
  }
}

}  // namespace

// Sorts the talk by kind. Each threshold test relies on the ones above having taken the larger
// kinds, so their order must stay. Without a game screen or its dialogs the message is dropped,
// which lets the helpers dereference dialogs() without a check of their own.
void CGame::show_quest_offer(const qm::common::MessageReader& message) {
  Screen_OnGame* screen = get_game_screen();
  if (screen == nullptr || screen->dialogs() == nullptr) return;
  const QuestTalk t = quest_talk::read_quest_talk(message);
  const Offer o(t);
  if (t.kind >= quest_talk::kPetsOfficerFirst) {
    screen->dialogs()->enable_dialog(kPetsOfficerWindow, 0, 0, 0, nullptr);
  } else if (t.kind >= quest_talk::kClaimFirst) {
    show_claim(*screen, t);
  } else if (t.kind >= quest_talk::kBoardEntryFirst) {
    if (quest_talk::store_board_entry(screen->quest_officer_board, t))
      open_quest_officer(*screen->dialogs(), kBoardMode);
  } else if (t.kind >= quest_talk::kBoardHeaderFirst) {
    const auto now = static_cast<std::uint32_t>(qm::shared::get_time_ms());
    if (quest_talk::store_board_header(screen->quest_officer_board, t, now))
      open_quest_officer(*screen->dialogs(), kBoardMode);
  } else if ((t.kind == 1 || t.kind == 7) && t.b == 1) {
    show_officer_offer(*this, *screen, t);
  } else {
    // Everything left comes here, including kinds 1 and 7 whose b is not 1.
    show_npc_talk(*this, *screen, o);
  }
}

void notify_quest_offer(CGame& game, std::uint16_t sub_code, const NotifyReader& message) {
  if (sub_code == quest_notices::kQuestOffer) game.show_quest_offer(message);
}
