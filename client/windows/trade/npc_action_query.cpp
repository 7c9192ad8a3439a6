// Least form: the values are kept and the window is enabled; its own
// drawing and buttons come with the trade windows.
#include "client/windows/trade/npc_action_query.h"

#include "client/base/static_reset.h"
#include "client/core/game_queries.h"
#include "client/ui/dialogs/dialog_manager.h"

namespace {

constexpr int kWindowId = 20;
constexpr std::size_t kNameMax = 31;

// One copy serves the whole program, so before the first opening the getters answer with mode 0,
// an empty name and a count of 0.
struct State {
  DialogBox_NpcActionQuery::Opening opening;
  int opens = 0;
};

State& state() {
  static State value;
  return value;
}

[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] { state() = State{}; });

}  // namespace

void DialogBox_NpcActionQuery::open_with(int mode, int slot, int kind, int amount, int object_id,
                                         int tile_x, int tile_y, std::string_view name) {
  State& s = state();
  // Stored before the window is enabled, so whatever enabling runs already reads the new values.
  // The name is copied, so the caller's view need not outlive the call.
  s.opening = Opening{mode, slot, kind, amount, object_id, tile_x, tile_y,
                      std::string(name.substr(0, kNameMax))};
  // Counts the call even when there is no dialog manager to show the window; the static reset
  // takes it back to 0.
  ++s.opens;
  if (DialogManager* dialogs = get_dialog_manager()) {
    dialogs->enable_dialog(kWindowId, mode, object_id, kind, nullptr);
  }
}

int DialogBox_NpcActionQuery::mode() { return state().opening.mode; }

const DialogBox_NpcActionQuery::Opening& DialogBox_NpcActionQuery::last_opening() {
  return state().opening;
}

int DialogBox_NpcActionQuery::open_count() { return state().opens; }
