// The chat input's three texts (what is typed, its channel prefix and the
// whisper target being typed), which a map change empties; and the labels
// the chat line shows before its text, by channel character.
#pragma once

#include <array>
#include <string>

std::array<std::string, 3>& chat_input_texts();

namespace chat_input_text {

inline constexpr char kGlobal[] = "Global:";
inline constexpr char kParty[] = "Party:";
// printf template over the trade channel's counter.
inline constexpr char kTrade[] = "Trade %d/10:";
inline constexpr char kCommand[] = "Command:";
inline constexpr char kGuild[] = "Guild:";
inline constexpr char kTown[] = "Town:";
// After the whisper partner's name.
inline constexpr char kWhisperSuffix[] = ":";

}  // namespace chat_input_text
