// The quest notices: the player's quest list and its changes, rewards and the
// summaries the quest windows show. They belong to the game screen: while
// another screen is current they change nothing.
#pragma once

#include <cstdint>
#include <string>

#include "client/world/notify/notify_families.h"

class Screen_OnGame;

namespace quest_notices {

inline constexpr std::uint16_t kQuestOffer = 2903;
inline constexpr std::uint16_t kQuestUpdated = 2918;
inline constexpr std::uint16_t kQuestRemoved = 2919;
inline constexpr std::uint16_t kQuestCompleted = 2920;
inline constexpr std::uint16_t kQuestReward = 2921;
inline constexpr std::uint16_t kQuestProgress = 3042;
inline constexpr std::uint16_t kTrackerList = 3080;
inline constexpr std::uint16_t kQuestList = 3088;
inline constexpr std::uint16_t kQuestOfficer = 3089;
inline constexpr std::uint16_t kStatusSummary = 3090;
inline constexpr std::uint16_t kQuestChainState = 3092;
inline constexpr std::uint16_t kNothing = 3093;
inline constexpr std::uint16_t kQuestNotice = 3094;

inline constexpr char kCompletedText[] = "Congratulations! You completed your quest!";

void set_quest_list(Screen_OnGame& screen, const NotifyReader& message);
void update_quest(Screen_OnGame& screen, const NotifyReader& message);
void set_quest_progress(Screen_OnGame& screen, const NotifyReader& message);
void complete_quest(CGame& game, Screen_OnGame& screen, const NotifyReader& message);
void remove_quest(Screen_OnGame& screen, const NotifyReader& message);
void give_quest_reward(CGame& game, Screen_OnGame& screen, const NotifyReader& message);

// The number of slots in use.
int used_quest_slots(const Screen_OnGame& screen);
// Replaces talk line `n` of the NPC talk window; a line outside the table is
// not written.
void set_talk_line(Screen_OnGame& screen, int n, const std::string& text);

}  // namespace quest_notices
