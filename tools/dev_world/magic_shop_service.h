// The sorcerer's services on the development server: learning (2574) and
// unlearning (2941) a spell are noted in the stage record; the learned marks
// stay as the server sent them.
#pragma once

#include <string>

#include "tools/dev_world/service_reply.h"

namespace qm::dev_world {

bool is_magic_shop_message(const Bytes& message);
// The record line of such a message; a malformed one names its size.
std::string magic_shop_text(const Bytes& message);

}  // namespace qm::dev_world
