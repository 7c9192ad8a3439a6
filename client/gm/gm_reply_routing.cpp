// Hands each game-master reply to its window, open or closed, or to the
// notice that acts on the game; a missing window drops it, and so does a
// player without the rights, but for the notices every player hears.
#include "client/gm/gm_reply_routing.h"

#include "client/core/game.h"
#include "client/core/game_queries.h"
#include "client/gm/admin/dialog_box_admin_drop_editor.h"
#include "client/gm/admin/dialog_box_admin_npc_editor.h"
#include "client/gm/gm_rights.h"
#include "client/gm/notices/moderation_reply.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/gm/tester_menu/dialog_box_tester_menu.h"
#include "client/world/notify/notify_families.h"

namespace gm_message {

// Sorts a game-master reply by its sub-command and delivers it. route_gm_reply reads the
// sub-command, reply_route turns it into a target and the shortest length that target takes, and
// only then are the player's rights tested and the bytes passed on, so what arrives at a handler
// has at least its minimum length. Exact numbers are matched before the range 50 to 69, so 59 goes
// to the map-closed notice and its neighbours to the map editor. An unlisted number gets the
// default route, which is dropped.
ReplyRoute reply_route(std::uint16_t sub_command) {
  switch (sub_command) {
    case 2: return {ReplyTarget::npc_snapshot, 158};
    case 4: return {ReplyTarget::npc_field_set, 14};
    case 6: return {ReplyTarget::drop_page, 682};
    case 8: return {ReplyTarget::drop_row_changed, 14};
    case 10: return {ReplyTarget::npc_step, 14};
    // Each of the tester menu's handlers checks its own minimum.
    case 21: case 23: case 25: case 28: case 30: case 32:
    case 34: case 36: case 38: case 41: case 43: case 45:
      return {ReplyTarget::tester_menu, kEnvelopeLength};
    case 26: return {ReplyTarget::moderation, 294};
    case 39: return {ReplyTarget::server_close, 298};
    case 59: return {ReplyTarget::map_closed, 146};
    default: break;
  }
  if (sub_command >= 50 && sub_command <= 69) return {ReplyTarget::map_editor, kEnvelopeLength};
  return {};
}

}  // namespace gm_message

namespace {

// Null when there is no dialog manager, or when what it returns for the id is null or of another
// class, since dynamic_cast gives null for both. Callers test the result before use.
template <typename Window>
Window* gm_window(int id) {
  DialogManager* dialogs = get_dialog_manager();
  return dialogs != nullptr ? dynamic_cast<Window*>(dialogs->get_dialog(id)) : nullptr;
}

}  // namespace

void CGame::route_gm_reply(const std::uint8_t* message, std::size_t length) {
  using gm_message::ReplyTarget;
  // Six bytes must be there before the sub-command at offset 4 is read.
  if (message == nullptr || length < gm_message::kEnvelopeLength) return;
  const NotifyReader reply(message, length);
  const std::uint16_t sub_command = reply.u16(gm_message::kSubCommandAt);
  const gm_message::ReplyRoute route = gm_message::reply_route(sub_command);
  if (route.target == ReplyTarget::dropped || length < route.minimum_length) return;
  // Rights come after the length test, so a reply that is unknown or too short goes without a log
  // line. Sub-commands 26, 39 and 59 pass for a player without rights.
  if (!gm_rights::held(player) && !gm_rights::reaches_every_player(sub_command)) {
    gm_rights::log_reply_dropped(sub_command);
    return;
  }
  switch (route.target) {
    // Already returned above; listed so that the switch names each target.
    case ReplyTarget::dropped: return;
    case ReplyTarget::npc_snapshot:
      if (auto* editor = gm_window<DialogBox_AdminNpcEditor>(DialogBox_AdminNpcEditor::kId)) {
        editor->on_npc_snapshot(message, length);
      }
      return;
    case ReplyTarget::npc_field_set:
      if (auto* editor = gm_window<DialogBox_AdminNpcEditor>(DialogBox_AdminNpcEditor::kId)) {
        editor->on_npc_field_set(message, length);
      }
      return;
    case ReplyTarget::npc_step:
      if (auto* editor = gm_window<DialogBox_AdminNpcEditor>(DialogBox_AdminNpcEditor::kId)) {
        editor->on_npc_step(message, length);
      }
      return;
    case ReplyTarget::drop_page:
      if (auto* editor = gm_window<DialogBox_AdminDropEditor>(DialogBox_AdminDropEditor::kId)) {
        editor->on_drop_page(message, length);
      }
      return;
    case ReplyTarget::drop_row_changed:
      if (auto* editor = gm_window<DialogBox_AdminDropEditor>(DialogBox_AdminDropEditor::kId)) {
        editor->on_drop_row_changed(message, length);
      }
      return;
    case ReplyTarget::tester_menu:
      if (auto* tester = gm_window<DialogBox_TesterMenu>(dialog_id::kTesterMenu)) {
        tester->handle_gm_reply(message, length);
      }
      return;
    case ReplyTarget::map_editor:
      // The map editor's replies go to the tester menu window as well, through a separate handler.
      if (auto* tester = gm_window<DialogBox_TesterMenu>(dialog_id::kTesterMenu)) {
        tester->handle_map_editor_reply(message, length);
      }
      return;
    case ReplyTarget::moderation: gm_notices::apply_moderation_reply(*this, message, length); return;
    case ReplyTarget::server_close: gm_notices::apply_server_close_reply(*this, message, length); return;
    case ReplyTarget::map_closed: gm_notices::apply_map_closed_reply(*this, message, length); return;
  }
}
