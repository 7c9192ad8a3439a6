// The rectangles the open windows take on the screen, for the notices and
// windows that keep clear of them. A window the character window shows as
// one of its tabs is drawn inside that window and counts as part of it.
#pragma once

#include <initializer_list>
#include <vector>

#include "client/ui/clear_placement.h"

class DialogManager;

// Every open window of any layer with a size, but those of `skipped`.
std::vector<clear_placement::Rect> open_window_rects(const DialogManager& windows,
                                                     std::initializer_list<int> skipped = {});
