/*
 * Gives no preferred position, whatever the window size.
 */
#include "client/windows/hud/tutorial_placement.h"

std::optional<std::pair<int, int>> tutorial_window_placement(const CGame&, int, int) { return std::nullopt; }
