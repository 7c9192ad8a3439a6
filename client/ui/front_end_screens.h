// The front-end screens and overlays the mode table makes. Those not built
// yet are shells that only report their name and mode.
#pragma once

#include <cstdint>

#include "client/core/game_screen.h"
#include "client/ui/frontend/create_account.h"
#include "client/ui/frontend/login_screen.h"
#include "client/ui/frontend/main_menu.h"
#include "client/ui/frontend/connection_overlays.h"
#include "client/ui/frontend/login_result_overlay.h"
#include "client/ui/frontend/change_password.h"
#include "client/ui/frontend/create_character.h"
#include "client/ui/frontend/query_overlays.h"
#include "client/ui/frontend/screen_quit.h"
#include "client/ui/frontend/screen_select_character.h"
#include "client/ui/frontend/update_notices.h"
#include "client/ui/screen_loading.h"

namespace qm::client::detail {

// A screen with nothing to do yet but be current.
template <std::uint8_t Mode>
class FrontEndShell : public IGameScreen {
 public:
  explicit FrontEndShell(CGame* owner) : IGameScreen(owner) {}
  void on_initialize() override {}
  void on_update() override {}
  void on_render() override {}
  std::uint8_t get_mode() const override { return Mode; }
};

}  // namespace qm::client::detail

#define QM_FRONT_END_SHELL(Name, Mode, Dim, Blocks)                              \
  class Name : public qm::client::detail::FrontEndShell<Mode> {                  \
   public:                                                                       \
    using FrontEndShell::FrontEndShell;                                          \
    const char* get_name() const override { return #Name; }                      \
    bool wants_dim_layer() const override { return Dim; }                        \
    bool blocks_input() const override { return Blocks; }                         \
  };

#undef QM_FRONT_END_SHELL
