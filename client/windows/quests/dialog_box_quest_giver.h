// Window 90: a quest giver's offer. A small menu beside the giver, the quest
// list with its detail pane, and the reward choice for a finished quest; it
// answers the server with accept (2747), reward (2748) and closed (2778).
#pragma once

#include <cstddef>
#include <cstdint>

#include "client/ui/dialogs/dialog_box.h"
#include "client/windows/quests/quest_giver_offer.h"

class DialogBox_QuestGiver : public IDialogBox, public QuestGiverOffer {
 public:
  static constexpr int kId = 90;
  static constexpr int kMenuW = 110;
  static constexpr int kMenuH = 63;
  static constexpr int kListW = 460;
  static constexpr int kListH = 400;
  static constexpr int kHeaderH = 26;
  // The menu's three bands, from the window's top.
  static constexpr int kMenuBandTop = 8;
  static constexpr int kMenuBandH = 15;
  // Quest list rows and the detail pane.
  static constexpr int kRowX = 12;
  static constexpr int kRowTop = 36;
  static constexpr int kRowPitch = 48;
  static constexpr int kRowW = 158;
  static constexpr int kRowH = 44;
  static constexpr int kVisibleRows = 6;
  static constexpr int kDetailX = 182;
  static constexpr int kDetailTextX = 194;
  static constexpr int kButtonY = 362;
  static constexpr int kButtonH = 28;
  static constexpr int kAcceptX = 182;
  static constexpr int kAcceptW = 130;
  static constexpr int kCloseX = 368;
  static constexpr int kCloseW = 80;
  // Reward cards of the reward choice.
  static constexpr int kCardX = 38;
  static constexpr int kCardPitch = 204;
  static constexpr int kCardY = 129;
  static constexpr int kCardW = 180;
  static constexpr int kCardH = 130;
  // A talk to the same giver within this long skips its speech.
  static constexpr std::uint32_t kTalkMemoryMs = 1'799'999;

  static constexpr std::uint16_t kCommandAccept = 2747;
  static constexpr std::uint16_t kCommandReward = 2748;
  static constexpr std::uint16_t kCommandClosed = 2778;

  explicit DialogBox_QuestGiver(CGame* owner);

  void on_draw() override;
  bool on_click() override;
  bool on_disable() override;
  bool can_drag() const override { return mode != 0; }

  // Takes a whole offer notification and shows it as the menu beside the
  // NPC the player last clicked.
  void load_offer(const std::uint8_t* message, std::size_t length);
  void set_mode(int new_mode);
  // The giver speaks (unless it did lately), then the quest list opens.
  void begin_accept_flow();
  // (mx, my) relative to the window.
  void click_quest_list(int mx, int my);

  // Drawing; positions are on screen, the mouse in interface coordinates.
  void draw_menu(int mx, int my);
  void draw_quest_list(int mx, int my);
  int draw_objectives(const QuestGiverQuest& quest, int left, int top, int width);
  int draw_target_card(const QuestGiverQuest& quest, int left, int top, int width);
  int draw_reward_lines(const QuestGiverQuest& quest, int left, int top, int width, int mx, int my);
  void draw_reward_card(const QuestReward& reward, int left, int top, bool hovered);
  void draw_reward_icon(const QuestReward& reward, int cx, int cy, int size);
  void draw_reward_tooltip(const QuestReward& reward, int mx, int my);

 private:
  bool valid_quest(int index) const { return index >= 0 && index < quest_count; }
  void draw_reward_choice(int mx, int my);
  void send_command(std::uint16_t command, std::int32_t value1, std::int32_t value2);
};

inline constexpr std::uint16_t kNotifyQuestGiverOffer = 3077;

// The dispatcher's entry for the offer notification: opens window 90 and
// hands it the message; nothing when the window is missing.
void notify_quest_giver_offer(CGame& game, const std::uint8_t* bytes, std::size_t length);
