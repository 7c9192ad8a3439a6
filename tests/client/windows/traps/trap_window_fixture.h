// The trap windows in the running game screen: the dialog manager built by
// the game's own window table, a recording renderer and text back-end, the
// fake clock and a fresh belt per test.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "client/core/game_records.h"
#include "client/core/settings/config_manager.h"
#include "client/windows/options/ui_language.h"
#include "client/windows/traps/trap_kinds.h"
#include "client/windows/traps/trap_state.h"
#include "tests/client/windows/npc/npc_window_fixture.h"

namespace qm::test {

class TrapWindowFixture : public NpcWindowFixture {
 protected:
  TrapWindowFixture() {
    TrapState::instance().reset();
    TrapState::instance().belt_owner = game.player->name;
    for (const TrapKind& kind : trap_kinds) {
      if (kind.spell < 0) continue;
      auto spell = std::make_unique<CMagic>();
      spell->name = std::string("Spell of ") + kind.stem;
      game.magic_table[static_cast<std::size_t>(kind.spell)] = std::move(spell);
    }
  }
  ~TrapWindowFixture() override {
    replace_language_table({});
    TrapState::instance().reset();
  }

  void learn(const TrapKind& kind) {
    if (kind.spell >= 0) game.player->spells_known[static_cast<std::size_t>(kind.spell)] = 1;
  }
  void learn_all() {
    for (const TrapKind& kind : trap_kinds) learn(kind);
  }
  static const TrapKind& kind(int id) { return *find_trap_kind(id); }
  static ConfigManager::TrapsSection& traps() { return ConfigManager::get().traps; }
  static std::array<std::uint8_t, trap_slot_count> belt() { return trap_slots(); }

  // The texts of the last frame in `font` that read `text`.
  std::vector<RecordedText> drawn(const std::string& text, int font) const {
    std::vector<RecordedText> out;
    for (const RecordedText& r : texts.texts()) {
      if (r.text == text && r.font == font) out.push_back(r);
    }
    return out;
  }
  // A wrapped text: its first line was drawn.
  bool drew_start_of(const std::string& text) const {
    for (const RecordedText& r : texts.texts()) {
      if (r.text.size() > 3 && text.rfind(r.text, 0) == 0) return true;
    }
    return false;
  }
  // Draws one frame with the mouse away from every window.
  void redraw() {
    texts.clear();
    hover(1, 1);
  }
};

}  // namespace qm::test
