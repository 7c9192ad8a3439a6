// STUB: replaced by the voice lines.
#include "client/windows/tutorial/navi.h"

namespace qm::client::navi {

std::uint32_t play_voice(const std::string&) { return 0; }
void step_voice_tick(CGame&) {}
void set_voice_player_for_tests(VoicePlayer) {}

}  // namespace qm::client::navi
