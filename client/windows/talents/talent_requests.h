// The class talent request (command 2774): action 1 asks for the state and
// opens the altar, 2 learns, 3 equips, 4 raises a talent one level.
#pragma once

#include <cstdint>

class CGame;

inline constexpr std::uint16_t kCommandClassTalent = 2774;
inline constexpr int kTalentActionOpen = 1;
inline constexpr int kTalentActionLearn = 2;
inline constexpr int kTalentActionEquip = 3;
inline constexpr int kTalentActionLevel = 4;

// Nothing goes out without the game or the player record.
void send_talent_action(CGame* game, int action, int argument);
void send_talent_request(CGame* game);
