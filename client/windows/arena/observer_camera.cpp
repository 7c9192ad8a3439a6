// Least form of the observer's free camera: it never asks to scroll yet.
#include "client/core/game.h"

std::uint8_t CGame::observer_camera_step() { return 0; }
