// The full-screen death overlay: the world darkens, "YOU DIED" settles, the
// key hints offer the recap, the replay and the restart, and the recap panel
// lists who dealt the damage.
#pragma once

#include <cstdint>

#include "client/ui/dialogs/death_recap.h"
#include "client/ui/dialogs/death_screen_layout.h"
#include "client/ui/dialogs/dialog_manager.h"

class DialogBox_DeathScreen : public IDialogBox {
 public:
  explicit DialogBox_DeathScreen(CGame* owner);

  bool on_enable(int type, std::int64_t value1, int value2, const char* text) override;
  bool on_disable() override;
  bool on_click() override;
  void on_update() override;
  void on_draw() override;
  bool can_drag() const override { return false; }

  // `record` holds at least kDeathRecapSize bytes.
  void set_recap(const std::uint8_t* record);
  // The R key: starts the restart unless it runs already.
  bool on_key();

  // The layout of the last update.
  const DeathScreenLayout& layout() const { return layout_; }
  bool restart_started() const;

  std::int32_t open_time_ms = 0;
  float fade = 0.0f;
  std::int32_t restart_hit_width = 0;
  std::int32_t replay_hit_width = 0;
  float recap_visibility = 0.0f;
  std::int32_t last_update_ms = 0;
  DeathRecap recap;
  bool recap_present = false;

 private:
  void start_restart();
  DeathScreenLayout current_layout() const;
  void draw_title(std::int32_t elapsed, const DeathScreenLayout& l) const;
  void draw_hints(float hint, const DeathScreenLayout& l);
  void draw_recap_panel(const DeathScreenLayout& l) const;

  DeathScreenLayout layout_;
};
