// The two notices that send the player to the Launcher: the movable in-game
// notice of a published update, and the modal window shown when the login
// server refuses this client's version.
#pragma once

#include <cstdint>

#include "client/core/game_screen.h"
#include "client/ui/cc/panel.h"

namespace qm::client::frontend {

inline constexpr int kVersionWindowW = 390;
inline constexpr int kVersionWindowShortH = 188;
inline constexpr int kVersionWindowTallH = 258;
inline constexpr int kVersionHeaderH = 34;

struct VersionWindowRect {
  int x = 0;
  int y = 0;
  int w = kVersionWindowW;
  int h = kVersionWindowShortH;
  bool has_versions = false;
};

// Centred on the logical screen, displaced by the offsets and kept on it.
// Taller once the published version is known.
VersionWindowRect version_window_rect(int offset_x, int offset_y, bool clamp);

// The in-game trigger: opens the update notice when an update is published,
// not dismissed, and no other overlay is up. True when it opened one.
bool open_update_notice_if_due(CGame* game);

// The drawing both notices share (interface coordinates).
struct VersionNoticeTexts {
  const char* title;
  const char* headline;
  const char* icon;
  std::uint8_t icon_r, icon_g, icon_b;
  const char* new_label;
  const char* footer;
  bool headline_fixed_width;  // the in-game notice's headline box is 400 wide
};
void draw_version_notice(const VersionWindowRect& r, int lift, const VersionNoticeTexts& texts,
                         bool close_hovered, bool launch_failed);
// A notice button: `primary` adds the in-game notice's outline and colours.
void draw_version_button(int x, int y, int w, int h, const char* label, bool hovered, bool held,
                         bool primary);
// The appearance curve: 1 - (1 - t)^3 over 350 ms.
float version_notice_ease(std::int64_t elapsed_ms);

}  // namespace qm::client::frontend

class Overlay_UpdateAvailable : public IGameScreen {
 public:
  explicit Overlay_UpdateAvailable(CGame* owner);
  ~Overlay_UpdateAvailable() override;

  void on_initialize() override;
  void on_update() override;
  void on_render() override;
  const char* get_name() const override { return "Overlay_UpdateAvailable"; }
  bool wants_dim_layer() const override { return false; }
  bool blocks_input() const override { return false; }
  bool on_key_down(int key) override;

  // Clicks on the notice (or while it is dragged) stay away from the world.
  bool covers_point(int x, int y) const;
  qm::client::frontend::VersionWindowRect window_rect() const;

  static constexpr int kUpdateNowId = 1;
  static constexpr int kUpdateLaterId = 2;
  static constexpr int kCloseId = 3;

  cc::panel panel;
  std::int64_t opened_ms = 0;
  int slide_offset = 0;
  int offset_x = 0;
  int offset_y = 0;
  int grab_x = 0;
  int grab_y = 0;
  bool dragging = false;
  bool mouse_was_down = false;

 private:
  void place_buttons();
  void later();
};

class Overlay_VersionNotMatch : public IGameScreen {
 public:
  explicit Overlay_VersionNotMatch(CGame* owner);
  ~Overlay_VersionNotMatch() override;

  void on_initialize() override;
  void on_update() override;
  void on_render() override;
  const char* get_name() const override { return "Overlay_VersionNotMatch"; }
  bool wants_dim_layer() const override { return false; }
  bool blocks_input() const override { return true; }

  // The drawing scale: 0.86 growing to 1 over 350 ms.
  float appearance_scale() const;

  static constexpr int kExitId = 1;
  static constexpr int kUpdateNowId = 2;
  static constexpr int kCloseId = 3;

  cc::panel panel;
  std::int64_t opened_ms = 0;

 private:
  void place_buttons();
  void exit_game();
};
