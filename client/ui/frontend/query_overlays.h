// The two yes/no questions over character selection that end in a login
// request: take over a character in use, and delete a character.
#pragma once

#include <cstdint>
#include <string>

#include "client/core/game_screen.h"
#include "client/ui/cc/panel.h"
#include "client/ui/frontend/login_reply.h"

namespace qm::client::frontend {

// The name the delete question shows and sends: the slot's character, or
// empty when `slot` (1-based) is 0, out of range or empty.
std::string delete_slot_name(const CharacterSlots& slots, std::uint16_t slot);
// What the question shows: that name, or "(unknown)".
std::string delete_question_label(const CharacterSlots& slots, std::uint16_t slot);

}  // namespace qm::client::frontend

class Overlay_QueryForceLogin : public IGameScreen {
 public:
  static constexpr int kYesId = 1;
  static constexpr int kNoId = 2;

  explicit Overlay_QueryForceLogin(CGame* owner) : IGameScreen(owner) {}
  ~Overlay_QueryForceLogin() override { panel.destroy_children(); }

  void on_initialize() override;
  void on_update() override;
  void on_render() override;
  const char* get_name() const override { return "Overlay_QueryForceLogin"; }
  bool wants_dim_layer() const override { return true; }
  bool blocks_input() const override { return true; }

  // Yes: the enter request again, as a forced entry.
  void send_forced_enter();

  cc::panel panel;
  std::uint32_t opened_ms = 0;
};

class Overlay_QueryDeleteCharacter : public IGameScreen {
 public:
  static constexpr int kDeleteId = 1;
  static constexpr int kCancelId = 2;

  explicit Overlay_QueryDeleteCharacter(CGame* owner) : IGameScreen(owner) {}
  ~Overlay_QueryDeleteCharacter() override { panel.destroy_children(); }

  void on_initialize() override;
  void on_update() override;
  void on_render() override;
  const char* get_name() const override { return "Overlay_QueryDeleteCharacter"; }
  bool wants_dim_layer() const override { return true; }
  bool blocks_input() const override { return true; }

  // DELETE: the delete request for the chosen slot; with no character in
  // that slot nothing is sent and the question closes.
  void send_delete_request();

  cc::panel panel;
  std::uint32_t opened_ms = 0;
};
