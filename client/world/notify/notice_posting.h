// What the notice handlers share: their event line colour, the windows of the
// game screen and the outcome sounds.
#pragma once

#include <cstdint>
#include <string>

class CGame;
class DialogManager;

namespace notify_post {

inline constexpr std::uint8_t kNoticeColour = 10;

// One event line in the notice colour; repeats allowed.
void line(CGame& game, const char* text);
inline void line(CGame& game, const std::string& text) { line(game, text.c_str()); }
// The game screen's windows, or null when another screen is current.
DialogManager* windows();
bool window_open(int id);
// An effect sound at tile distance 5.
void effect_sound(int id);
// The player's voice: (character, 21) for types 1..3, 22 for 4..6, else none.
void voice_sound(const CGame& game);

}  // namespace notify_post
