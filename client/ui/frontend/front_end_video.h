// The looping background video of the front-end screens, scaled to fit the
// logical screen and centred.
#pragma once

#include <cstdint>

class VideoPlayer;

namespace qm::client::frontend {

inline constexpr char kFrontEndVideo[] = "sprites/login/intermediate_screens.mp4";

// Brings the video to `elapsed_ms` and draws its frame; nothing while the
// frame has no size or there is nothing to draw on. With `cover` the frame
// fills the whole screen (cut at two edges) instead of fitting inside it.
void draw_background_video(VideoPlayer& video, std::uint32_t elapsed_ms, bool cover = false);

}  // namespace qm::client::frontend
