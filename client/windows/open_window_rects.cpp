/*
 * Collects the rectangles of the open windows in one walk of the dialog manager, leaving out
 * sizeless, skipped and hosted windows.
 */
#include "client/windows/open_window_rects.h"

#include <algorithm>

#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/character/f5_hosted.h"

std::vector<clear_placement::Rect> open_window_rects(const DialogManager& windows,
                                                     std::initializer_list<int> skipped) {
  std::vector<clear_placement::Rect> rects;
  windows.any_front_to_back([&](IDialogBox& window) {
    // Every path returns false, so no window ends the walk early and the result keeps its
    // front-to-back order.
    if (window.w <= 0 || window.h <= 0) return false;
    if (std::find(skipped.begin(), skipped.end(), window.id) != skipped.end()) return false;
    if (dynamic_cast<const f5_hosted*>(&window) != nullptr) return false;
    rects.push_back({window.x, window.y, window.w, window.h});
    return false;
  });
  return rects;
}
