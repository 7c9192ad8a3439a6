// The banner that counts down to the server's closing at the top of the screen.
#pragma once

#include <string>

namespace qm::shared::render {
class IRenderer;
}

namespace gm_notices {

void draw_server_closing_banner(qm::shared::render::IRenderer* renderer, int seconds_left,
                                int full_length_s, const std::string& reason,
                                const std::string& detail);

}  // namespace gm_notices
