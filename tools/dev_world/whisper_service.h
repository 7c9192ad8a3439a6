// Whispers the way the client sends them: "/to Name" on its own first, then
// the words as a plain line. The name is held for the one line that follows,
// which then reads as "/to Name words" to the whisper answer.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace qm::dev_world {

// True for a name the world can whisper to.
using WhisperPartnerKnown = std::function<bool(std::string_view name)>;

// A bare "/to Name" of a known partner is held in `aimed`: true, and the
// line is answered with nothing. Otherwise false, and a held name turns a
// following plain line into the one-line whisper form; a command line
// drops it.
bool aim_whisper(std::string& aimed, std::string& text, const WhisperPartnerKnown& known);

}  // namespace qm::dev_world
