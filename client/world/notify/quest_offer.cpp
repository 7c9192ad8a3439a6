// The quest offer of a quest-giving NPC: by its mode it writes the NPC talk
// lines, fills the quest officer's offer, collects a quest chain's steps or
// opens the pets officer.
#include <cstdint>
#include <string>
#include <vector>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/quests/quest_officer_window.h"
#include "client/windows/npc/dialog_box_npc_talk.h"
#include "client/world/notify/quest_notices.h"
#include "client/world/screen/screen_on_game.h"

namespace {

constexpr int kPetsOfficerWindow = 73;
constexpr int kOfferMode = 1;
constexpr int kChainMode = 2;
constexpr int kDetailMode = 3;

constexpr std::size_t kTitleWidth = 41;
constexpr std::size_t kMapKeyWidth = 20;
constexpr char kBlankLine[] = "  ";

struct Offer {
  int mode, b, c, contribution, target, count, x, y, range;
  std::string title;
  std::string map_key;

  explicit Offer(const NotifyReader& m)
      : mode(m.i16(6)),
        b(m.i16(8)),
        c(m.i16(10)),
        contribution(m.i16(12)),
        target(m.i16(14)),
        count(m.i16(16)),
        x(m.i16(18)),
        y(m.i16(20)),
        range(m.i16(22)),
        title(m.text(24, kTitleWidth)),
        map_key(m.text(66, kMapKeyWidth)) {}
  bool anywhere() const { return map_key.compare(0, 4, "NONE") == 0; }
};

std::string map_display_name(const CGame& game, const std::string& key) {
  char name[32]{};
  game.get_map_display_name(key.c_str(), name);
  return name;
}

void open_quest_officer(DialogManager& windows, int mode, int value = 0) {
  windows.enable_dialog(DialogBox_QuestOfficer::kId, mode, value, 0, nullptr);
}

void show_details(Screen_OnGame& screen, const Offer& o) {
  QuestOfficerOffer& offer = screen.quest_officer_offer;
  offer.kind = 1;
  offer.second_value = 100;
  offer.b = static_cast<std::int16_t>(o.b);
  offer.c = o.c;
  offer.contribution = o.contribution;
  offer.target = o.target;
  offer.count = o.count;
  offer.x = o.x;
  offer.y = o.y;
  offer.range = o.range;
  offer.npc_name.clear();
  offer.title = o.target > 0 ? "Item A" : "";
  offer.location = "npc=" + std::to_string(o.range) + " lv=" + std::to_string(o.b) +
                   " qi=" + std::to_string(o.mode - 3000);
  open_quest_officer(*screen.dialogs(), kDetailMode, o.mode - 3000);
}

void add_chain_step(Screen_OnGame& screen, const Offer& o) {
  QuestChain& chain = screen.quest_chain;
  if (chain.active == 0) return;
  const int number = o.mode - 2000;
  QuestChainStep& step = chain.steps[static_cast<std::size_t>(number)];
  step.step = number;
  step.b = o.b;
  step.flag_a = static_cast<std::uint8_t>(o.b & 1);
  step.flag_b = static_cast<std::uint8_t>((o.b >> 1) & 1);
  step.b_high = (o.b >> 8) & 0xFF;
  step.c = o.c;
  step.target = o.target;
  step.count = o.count;
  step.x = o.x;
  step.y = o.y;
  step.range = o.range;
  step.contribution = o.contribution;
  step.map = o.map_key;
  chain.received_steps += 1;
  if (chain.received_steps == chain.expected_steps)
    open_quest_officer(*screen.dialogs(), kChainMode);
}

void start_chain(Screen_OnGame& screen, const Offer& o) {
  QuestChain& chain = screen.quest_chain;
  chain.active = 1;
  chain.number = o.mode - 1000;
  chain.b = o.b;
  chain.c = o.c;
  chain.contribution = o.contribution;
  chain.expected_steps = o.target;
  chain.count = o.count;
  chain.arrival_ms = static_cast<std::int32_t>(qm::shared::get_time_ms());
  chain.map = o.map_key;
  chain.received_steps = 0;
  chain.steps.fill(QuestChainStep{});
  if (chain.expected_steps == 0) open_quest_officer(*screen.dialogs(), kChainMode);
}

void show_officer_offer(const CGame& game, Screen_OnGame& screen, const Offer& o) {
  QuestOfficerOffer& offer = screen.quest_officer_offer;
  offer.kind = static_cast<std::uint8_t>(o.b);
  offer.second_value = static_cast<std::int16_t>(o.mode);
  offer.b = 1;
  offer.c = o.c;
  offer.contribution = o.contribution;
  offer.target = o.target;
  offer.count = o.count;
  offer.x = o.x;
  offer.y = o.y;
  offer.range = o.range;
  offer.title = o.title;
  offer.map = o.map_key;
  offer.npc_name = game.get_npc_name(static_cast<std::int16_t>(o.target));
  offer.location = o.anywhere() ? "Anywhere" : map_display_name(game, o.map_key);
  open_quest_officer(*screen.dialogs(), kOfferMode);
}

// The objective's place and reward, then the question.
void add_hunt_lines(const CGame& game, const Offer& o, const char* contribution_label,
                    std::vector<std::string>& lines) {
  if (o.anywhere()) {
    lines.emplace_back("Location : Anywhere");
  } else {
    lines.push_back("Map : " + map_display_name(game, o.map_key));
    if (o.x != 0) {
      lines.push_back("Position: " + std::to_string(o.x) + "," + std::to_string(o.y) + " within " +
                      std::to_string(o.range) + " blocks");
    }
    lines.push_back(contribution_label + std::to_string(o.contribution) + "Points");
  }
  lines.insert(lines.end(),
               {kBlankLine, "I will appreciate it if you succeed.", "So, would you?", kBlankLine});
}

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
  if (o.mode < 1 || o.mode > 100) return;
  const auto* talk =
      dynamic_cast<const DialogBox_NpcTalk*>(windows.get_dialog(DialogBox_NpcTalk::kId));
  if (talk == nullptr) return;
  const int n = talk->first_line;
  quest_notices::set_talk_line(screen, n, kBlankLine);
  const std::vector<std::string> lines = talk_lines(game, o);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    quest_notices::set_talk_line(screen, n + 1 + static_cast<int>(i), lines[i]);
  }
}

}  // namespace

void CGame::show_quest_offer(const qm::common::MessageReader& message) {
  Screen_OnGame* screen = get_game_screen();
  if (screen == nullptr || screen->dialogs() == nullptr) return;
  const Offer o(message);
  if (o.mode >= 5000) {
    screen->dialogs()->enable_dialog(kPetsOfficerWindow, 0, 0, 0, nullptr);
  } else if (o.mode >= 3000) {
    show_details(*screen, o);
  } else if (o.mode >= 2000) {
    if (o.mode < 2000 + kQuestChainSteps) add_chain_step(*screen, o);
  } else if (o.mode >= 1000) {
    start_chain(*screen, o);
  } else if ((o.mode == 1 || o.mode == 7) && o.b == 1) {
    show_officer_offer(*this, *screen, o);
  } else {
    show_npc_talk(*this, *screen, o);
  }
}

void notify_quest_offer(CGame& game, std::uint16_t sub_code, const NotifyReader& message) {
  if (sub_code == quest_notices::kQuestOffer) game.show_quest_offer(message);
}
