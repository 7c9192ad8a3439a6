/*
 * Checks the sub-code, finds the achievements window and passes it a fixed-size copy of the notice
 * through the handler for that code.
 */
#include "client/world/notify/achievement_notices.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/titles/dialog_box_achievements.h"
#include "client/world/notify/notice_posting.h"

namespace {

constexpr std::uint16_t kPage = 3208;
constexpr std::uint16_t kProgress = 3209;
constexpr std::uint16_t kUnlocked = 3210;
constexpr std::uint16_t kWornTitle = 3211;

// Copies the smaller of the two lengths, so neither buffer is overrun; a null message gives all
// zeros.
std::vector<std::uint8_t> record(const std::uint8_t* message, std::size_t length, std::size_t size) {
  std::vector<std::uint8_t> out(size, 0);
  if (message != nullptr) std::memcpy(out.data(), message, std::min(length, size));
  return out;
}

}  // namespace

bool notify_achievements(CGame&, std::uint16_t sub_code, const std::uint8_t* message, std::size_t length) {
  namespace w = achievement_wire;
  // The range test relies on the four codes being consecutive, and the default case below relies
  // on this test.
  if (sub_code < kPage || sub_code > kWornTitle) return false;
  DialogManager* windows = notify_post::windows();
  auto* window = windows != nullptr ? dynamic_cast<DialogBox_Achievements*>(windows->get_dialog(DialogBox_Achievements::kId))
                                    : nullptr;
  // Without the window the notice is dropped but still counts as handled.
  if (window == nullptr) return true;
  switch (sub_code) {
    // The copy lives only until the call returns, so a handler must not keep the pointer.
    case kPage: window->on_achievement_list(record(message, length, w::kPageSize).data()); break;
    case kProgress: window->on_achievement_progress(record(message, length, w::kProgressSize).data()); break;
    case kUnlocked: window->on_achievement_unlocked(record(message, length, w::kUnlockSize).data()); break;
    default: window->on_equipped_title(record(message, length, w::kEquippedSize).data()); break;
  }
  return true;
}
