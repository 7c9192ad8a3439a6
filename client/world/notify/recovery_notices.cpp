// The recovery list and its status reach window 89 through the game screen's
// window manager; without a game screen they have nowhere to go.
#include <algorithm>
#include <string>

#include "client/base/logger.h"
#include "client/core/game_queries.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/items/dialog_box_recovery_items.h"
#include "client/world/notify/dispatcher_handlers.h"
#include "common/message_reader.h"

namespace {

constexpr std::uint16_t kRecoveryList = 3075;

// A list that declares more entries than it carries whole is read as far as
// it goes; the shortfall is worth a line in the log.
void log_short_list(const std::uint8_t* bytes, std::size_t length) {
  const qm::common::MessageReader m(bytes, length);
  const int declared = std::clamp<int>(m.i16(recovery::kCountAt), 0, static_cast<int>(recovery::kMaxEntries));
  const std::size_t whole =
      m.length() > recovery::kEntriesAt ? (m.length() - recovery::kEntriesAt) / recovery::kEntryBytes : 0;
  if (whole >= static_cast<std::size_t>(declared) || !qm::logger::is_enabled(qm::logger::error)) return;
  qm::logger::write(1, qm::logger::error,
                    "[notify] lista de recuperación de " + std::to_string(length) + " bytes: declara " +
                        std::to_string(declared) + " entradas y trae " + std::to_string(whole) + " enteras");
}

}  // namespace

void notify_recovery_items(std::uint16_t sub_code, const std::uint8_t* bytes, std::size_t length) {
  DialogManager* dialogs = get_dialog_manager();
  auto* window = dialogs != nullptr
                     ? dynamic_cast<DialogBox_RecoveryItems*>(dialogs->get_dialog(DialogBox_RecoveryItems::kId))
                     : nullptr;
  if (window == nullptr) return;
  if (sub_code == kRecoveryList) {
    log_short_list(bytes, length);
    window->set_entries(bytes, length);
  } else {
    window->set_status(bytes, length);
  }
}
