// What the event score boards keep between frames on the game screen.
#pragma once

#include <cstdint>

struct EventBoardState {};
