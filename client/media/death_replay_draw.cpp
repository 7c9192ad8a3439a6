// One frame of a death replay and its overlay, for the viewer and the export.
#include "client/media/death_replay_recorder.h"

void DeathReplayRecorder::draw_replay(CGame&, const qm::client::death_replay::clip&, float, std::uint32_t, float,
                                      const std::string&, const std::string&, bool, bool) {}

const sf::Image* DeathReplayRecorder::frame_image(const qm::client::death_replay::clip&, int) { return nullptr; }
