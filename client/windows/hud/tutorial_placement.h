// Where the tutorial guide wants a window while it runs. The guide comes with
// the tutorial windows; until then it has no wish and windows open where they
// would.
#pragma once

#include <optional>
#include <utility>

class CGame;

std::optional<std::pair<int, int>> tutorial_window_placement(const CGame& game, int width, int height);
