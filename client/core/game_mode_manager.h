// Owns the current screen and the overlay, switches screens through the fade
// phases, and keeps the client's mode byte (4 = in the world).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "client/core/game_screen.h"

class CGame;

class GameModeManager {
 public:
  using Factory = std::function<std::unique_ptr<IGameScreen>(CGame*)>;

  static GameModeManager& instance();
  ~GameModeManager();

  void initialize(CGame* owner);

  // Requests screen class T; it becomes current at the swap.
  template <typename T>
  void set_screen(const char* name) {
    request_screen(name, [](CGame* owner) { return std::make_unique<T>(owner); });
  }
  void request_screen(const char* name, Factory factory);
  // Ends the overlay now; it is deleted at the end of the next update.
  void clear_overlay();
  // Replaces the overlay at once; the new one is initialised now.
  void set_overlay(std::unique_ptr<IGameScreen> overlay);
  // Advances the fade phases by dt seconds; the swap happens in phase 2.
  void update_transition(float dt_seconds);
  // The screen's and overlay's update; input is suppressed for the screen
  // while a transition runs or a blocking overlay is up.
  void update();
  // The screen, then the dim layer and the overlay.
  void render();
  // Black over the frame while a transition runs, 0..1.
  float get_fade_alpha() const;
  // Deletes the pending-delete screen (the end of the frame's update).
  void finish_update();
  void shutdown();

  std::uint8_t get_mode() const { return mode_; }
  void set_mode(std::uint8_t mode) { mode_ = mode; }
  std::uint8_t get_phase() const { return phase_; }
  std::uint32_t last_change_ms() const { return last_change_ms_; }
  void set_fade_seconds(float fade_out, float fade_in) {
    fade_out_seconds_ = fade_out;
    fade_in_seconds_ = fade_in;
  }
  IGameScreen* current_screen() const { return screen_.get(); }
  IGameScreen* overlay() const { return overlay_.get(); }
  bool has_pending_screen() const { return !pending_name_.empty(); }
  const std::string& previous_screen_name() const { return previous_name_; }

  // Back to the start state (tests, and the process's own shut-down).
  void reset();

 private:
  GameModeManager() = default;
  void swap();

  CGame* game_ = nullptr;
  std::unique_ptr<IGameScreen> screen_;
  std::unique_ptr<IGameScreen> overlay_;
  std::unique_ptr<IGameScreen> pending_delete_;
  Factory factory_;
  std::string previous_name_;
  std::string pending_name_;
  std::uint8_t mode_ = 2;
  std::uint8_t phase_ = 0;
  float fade_out_seconds_ = 0.0f;
  float fade_in_seconds_ = 0.0f;
  float elapsed_ = 0.0f;
  std::uint32_t last_change_ms_ = 0;
};
