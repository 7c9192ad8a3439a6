#include "client/gm/notices/closing_banner.h"

namespace gm_notices {

void draw_server_closing_banner(qm::shared::render::IRenderer*, int, int, const std::string&,
                                const std::string&) {}

}  // namespace gm_notices
