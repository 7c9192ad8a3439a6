// The nine commands the client registers at start-up, in the order the
// registry asks them.
#pragma once

#include <memory>
#include <vector>

#include "client/windows/chat/chat_command.h"

// navi, tree, perf, luz, cine, mountdump, fxhd, portalfx, patchnotes.
std::vector<std::unique_ptr<ChatCommand>> make_builtin_chat_commands();
