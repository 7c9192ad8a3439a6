// One entry window at a time, in the turns' order.
#include "client/ui/dialogs/entry_windows.h"

#include <utility>

#include "client/ui/dialogs/dialog_manager.h"

namespace {

// The window that stands for each turn; the class offer is a page of the
// character window.
constexpr std::array<int, EntryWindows::kTurns> kShownWindows{dialog_id::kPatchNotes, dialog_id::kNews,
                                                              dialog_id::kCharacter};

}  // namespace

void EntryWindows::expect(Turn turn) {
  Slot& slot = slots_[index(turn)];
  if (slot.state == State::kIdle) slot.state = State::kExpected;
}

void EntryWindows::pass(Turn turn) {
  Slot& slot = slots_[index(turn)];
  if (slot.state == State::kExpected) slot = Slot{};
}

void EntryWindows::ask(DialogManager& dialogs, Turn turn, Opener open) {
  Slot& slot = slots_[index(turn)];
  slot.state = State::kAsked;
  slot.open = std::move(open);
  update(dialogs);
}

void EntryWindows::update(DialogManager& dialogs) {
  // A window the player opened himself counts too: the next one would cover it.
  for (const int id : kShownWindows) {
    if (dialogs.is_enabled(id)) return;
  }
  for (Slot& slot : slots_) {
    // An earlier turn still to decide keeps its place in front.
    if (slot.state == State::kExpected) return;
    if (slot.state != State::kAsked) continue;
    const Opener open = std::exchange(slot, Slot{}).open;
    if (open != nullptr && open(dialogs)) return;
  }
}
