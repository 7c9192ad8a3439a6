#include "client/gm/notices/moderation_reply.h"

namespace gm_notices {

void apply_moderation_reply(CGame&, const std::uint8_t*, std::size_t) {}
void apply_server_close_reply(CGame&, const std::uint8_t*, std::size_t) {}
void apply_map_closed_reply(CGame&, const std::uint8_t*, std::size_t) {}

}  // namespace gm_notices
