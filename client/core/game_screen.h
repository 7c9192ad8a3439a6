// Base of every screen and overlay the mode manager owns.
#pragma once

#include <cstdint>
#include <cstddef>

class CGame;

namespace cc {
class panel;
}

struct ScreenPoint {
  int x = 0;
  int y = 0;
};

inline constexpr std::uint8_t kNoMode = 254;

class IGameScreen {
 public:
  explicit IGameScreen(CGame* owner) : game(owner) {}
  virtual ~IGameScreen() = default;

  virtual void on_initialize() = 0;
  virtual void on_uninitialize() {}
  virtual void on_update() = 0;
  virtual void on_render() = 0;
  virtual const char* get_name() const = 0;
  virtual std::uint8_t get_mode() const { return kNoMode; }
  // For an overlay: a dark layer between it and the screen below.
  virtual bool wants_dim_layer() const { return true; }
  // For an overlay: it takes every key and mouse input from the screen below.
  virtual bool blocks_input() const { return true; }
  virtual bool on_char(std::uint32_t) { return false; }
  virtual bool on_key_down(int) { return false; }
  virtual bool on_key_up(int) { return false; }
  virtual bool on_login_response(std::uint16_t, const std::uint8_t*) { return false; }
  virtual bool on_game_message(std::uint32_t, std::uint16_t, const std::uint8_t*, std::size_t) {
    return false;
  }
  virtual float get_fade_in_seconds() const { return 0.0f; }
  virtual float get_fade_seconds_spare() const { return 0.0f; }
  virtual void on_leave() {}

  // Where frame `frame` of interface sprite `sprite_id` sits centred on the
  // logical screen; a missing or unloaded sprite counts as empty.
  ScreenPoint centre_ui_sprite(int sprite_id, int frame) const;

  // Makes the panel's next update see no presses or releases.
  void prime_panel_input(cc::panel& panel);
  void feed_panel_input(cc::panel& panel) { prime_panel_input(panel); }
  // Feeds this frame's input and clock to the panel. Input hidden by an
  // overlay or a transition never reaches it as a click edge.
  void update_panel(cc::panel& panel);
  // Forwards to the game object's interface sprite drawing.
  void draw_ui_sprite(int key, int x, int y, int frame, bool no_colour_key, int translucent);

  // The game object the screen belongs to (the window profiler reads its map key).
  CGame* owner() const { return game; }

 protected:
  CGame* game = nullptr;
  bool was_suppressed = true;
};
