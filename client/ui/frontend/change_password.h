// The change-password overlay over character selection, and what happens to
// the stored password when the server answers.
#pragma once

#include <cstdint>
#include <string>

#include "client/core/game_screen.h"
#include "client/ui/cc/panel.h"

namespace qm::client::frontend {

inline constexpr char kPasswordAllowedChars[] =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789!@#$%^&*_-.";
inline constexpr int kPasswordBoxLength = 11;
// What the request's fields carry of a password.
inline constexpr std::size_t kPasswordWireLength = 10;

// The first failing local check's message, empty when all pass.
std::string password_change_error(const std::string& account, const std::string& current,
                                  const std::string& fresh, const std::string& confirmation);

}  // namespace qm::client::frontend

class Overlay_ChangePassword : public IGameScreen {
 public:
  static constexpr int kCurrentId = 2;
  static constexpr int kNewId = 3;
  static constexpr int kConfirmId = 4;
  static constexpr int kChangeId = 10;
  static constexpr int kCancelId = 11;

  explicit Overlay_ChangePassword(CGame* owner) : IGameScreen(owner) {}
  ~Overlay_ChangePassword() override { panel.destroy_children(); }

  void on_initialize() override;
  void on_update() override;
  void on_render() override;
  const char* get_name() const override { return "Overlay_ChangePassword"; }
  bool wants_dim_layer() const override { return true; }
  bool blocks_input() const override { return true; }

  // The "Change" action: the checks, then the request.
  void submit_password_change();
  bool change_enabled() const;
  std::string box_text(int id) const;

  cc::panel panel;
  int last_focus_id = -1;
  std::string error_text;

 private:
  void install_draw_functions(int x0, int y0);
};
