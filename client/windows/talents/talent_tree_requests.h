// The talent tree command (2775): action 1 asks for the state, 2 learns the
// next level of a talent, 3 chooses a talent, 4 picks the spell of Fire V.
#pragma once

#include <cstdint>

class CGame;

inline constexpr std::uint16_t kCommandTalentTree = 2775;
inline constexpr int kTreeActionRequest = 1;
inline constexpr int kTreeActionLearn = 2;
inline constexpr int kTreeActionChoose = 3;
inline constexpr int kTreeActionSpell = 4;

// Nothing goes out without the game or the player record.
void send_talent_command(CGame* game, int action, int value);
