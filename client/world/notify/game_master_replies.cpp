// Routes the game-master replies and the two tool notifications to the
// windows that asked for them; a window that is absent or closed drops them.
#include <vector>

#include "client/core/game.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/gm/tester_menu/dialog_box_tester_menu.h"
#include "client/windows/gm/gm_windows.h"
#include "client/world/notify/game_master_notices.h"
#include "client/world/notify/notice_posting.h"

namespace {

constexpr std::size_t kHeaderLength = 5;
constexpr std::size_t kTypeAt = 4;

// The window under `id` while it is open.
template <typename Window>
Window* open_window(int id) {
  DialogManager* dialogs = notify_post::windows();
  if (dialogs == nullptr) return nullptr;
  auto* window = dynamic_cast<Window*>(dialogs->get_dialog(id));
  return window != nullptr && window->enabled ? window : nullptr;
}

bool tester_reply(std::uint16_t type) {
  switch (type) {
    case 21: case 23: case 25: case 28: case 30: case 32:
    case 34: case 36: case 38: case 41: case 43: case 45:
      return true;
    default:
      return false;
  }
}

bool map_tab_reply(std::uint16_t type) {
  return type >= 50 && type <= 69 && type != gm_notices::kModerationNotice;
}

std::vector<std::uint8_t> received_bytes(const NotifyReader& message) {
  std::vector<std::uint8_t> bytes(message.length());
  message.copy(0, bytes.data(), bytes.size());
  return bytes;
}

}  // namespace

namespace gm_notices {

std::size_t minimum_reply_length(std::uint16_t type) {
  switch (type) {
    case 2: return 158;
    case 4: case 8: case 10: return 14;
    case 6: return 682;
    case kAccountModeration: return 294;
    case kRestriction: return 298;
    case kModerationNotice: return 146;
    default: return tester_reply(type) || map_tab_reply(type) ? kHeaderLength + 1 : 0;
  }
}

}  // namespace gm_notices

void CGame::gm_reply(const std::uint8_t* bytes, std::size_t length) {
  if (bytes == nullptr || length <= kHeaderLength) return;
  const NotifyReader message(bytes, length);
  const std::uint16_t type = message.u16(kTypeAt);
  const std::size_t minimum = gm_notices::minimum_reply_length(type);
  if (minimum == 0 || length < minimum) return;
  using namespace gm_window_id;
  switch (type) {
    case 2:
      if (auto* editor = open_window<DialogBox_AdminNpcEditor>(kAdminNpcEditor)) {
        editor->on_npc_record(bytes, length);
      }
      return;
    case 10:
      if (auto* editor = open_window<DialogBox_AdminNpcEditor>(kAdminNpcEditor)) {
        editor->on_npc_step(bytes, length);
      }
      return;
    case 6:
      if (auto* editor = open_window<DialogBox_AdminDropEditor>(kAdminDropEditor)) {
        editor->on_drop_table(bytes, length);
      }
      return;
    case 4:
    case 8:
      return;
    case gm_notices::kAccountModeration:
      gm_notices::apply_account_moderation(*this, message);
      return;
    case gm_notices::kRestriction:
      gm_notices::apply_restriction(*this, message);
      return;
    case gm_notices::kModerationNotice:
      gm_notices::show_moderation_notice(*this, message);
      return;
    default:
      break;
  }
  auto* tester = open_window<DialogBox_TesterMenu>(dialog_id::kTesterMenu);
  if (tester == nullptr) return;
  if (tester_reply(type)) {
    tester->handle_gm_reply(bytes, length);
  } else {
    tester->handle_map_editor_reply(bytes, length);
  }
}

void notify_game_master_reply(CGame& game, const NotifyReader& message) {
  const std::vector<std::uint8_t> bytes = received_bytes(message);
  game.gm_reply(bytes.data(), bytes.size());
}

void notify_game_master(CGame&, std::uint16_t sub_code, const NotifyReader& message) {
  using namespace gm_window_id;
  if (sub_code == gm_notices::kItemCreatorNotice) {
    if (auto* creator = open_window<DialogBox_ItemCreator>(kItemCreator)) {
      const std::vector<std::uint8_t> bytes = received_bytes(message);
      creator->on_notification(bytes.data(), bytes.size());
    }
  } else if (sub_code == gm_notices::kTesterMenuNotice) {
    if (auto* tester = open_window<DialogBox_TesterMenu>(dialog_id::kTesterMenu)) {
      const std::vector<std::uint8_t> bytes = received_bytes(message);
      tester->on_map_list(bytes.data(), bytes.size());
    }
  }
}
