// The overlays that tell the player what the network is doing: opening a
// connection, awaiting a reply, awaiting the first game data, reconnecting
// after a lost link, and a short one-line message.
#pragma once

#include <cstdint>

#include "client/core/game_screen.h"

// Escape is refused for this long after Connecting, WaitingResponse and
// WaitInitData open.
inline constexpr std::int64_t kOverlayEscapeAfterMs = 7000;
// Attempts the reconnection makes before it gives up.
inline constexpr std::int32_t kReconnectAttempts = 17;
inline constexpr std::int64_t kReconnectDelayMs = 3000;
// A character in the world for less than this is not entered again after a
// reconnection.
inline constexpr std::int64_t kReenterAfterMs = 30000;
inline constexpr std::int64_t kInitDataGiveUpMs = 6000;
inline constexpr std::int64_t kMessageShownMs = 1500;

// What Connecting and WaitingResponse share: the clock at opening, the
// character-figure animation tick, and the Escape cancel.
class ConnectionWaitOverlay : public IGameScreen {
 public:
  using IGameScreen::IGameScreen;
  void on_initialize() override;
  void on_update() override;
  std::int64_t opened_ms() const { return opened_ms_; }

 protected:
  // Whether the cancel also ends a pending server transfer.
  virtual bool cancel_ends_transfer() const = 0;
  void draw_card(const char* title, const char* status_line);

  std::int64_t opened_ms_ = 0;
  std::int64_t last_tick_ms_ = 0;
};

class Overlay_Connecting : public ConnectionWaitOverlay {
 public:
  using ConnectionWaitOverlay::ConnectionWaitOverlay;
  void on_render() override;
  const char* get_name() const override { return "Overlay_Connecting"; }

 protected:
  bool cancel_ends_transfer() const override { return true; }
};

class Overlay_WaitingResponse : public ConnectionWaitOverlay {
 public:
  using ConnectionWaitOverlay::ConnectionWaitOverlay;
  void on_render() override;
  const char* get_name() const override { return "Overlay_WaitingResponse"; }

 protected:
  bool cancel_ends_transfer() const override { return false; }
};

class Overlay_WaitInitData : public IGameScreen {
 public:
  using IGameScreen::IGameScreen;
  void on_initialize() override;
  void on_update() override;
  void on_render() override;
  const char* get_name() const override { return "Overlay_WaitInitData"; }

 private:
  std::int64_t opened_ms_ = 0;
};

class Overlay_ConnectionLost : public IGameScreen {
 public:
  using IGameScreen::IGameScreen;
  void on_initialize() override;
  void on_update() override;
  void on_render() override;
  const char* get_name() const override { return "Overlay_ConnectionLost"; }

 private:
  std::int64_t opened_ms_ = 0;
};

class Overlay_Msg : public IGameScreen {
 public:
  using IGameScreen::IGameScreen;
  void on_initialize() override;
  void on_update() override;
  void on_render() override;
  const char* get_name() const override { return "Overlay_Msg"; }

 private:
  std::int64_t opened_ms_ = 0;
};

// Whether the world-entry veil hides the waiting overlay now; sets the
// veil's reveal time on the first look after the world is in.
bool enter_veil_hides_overlay(std::uint32_t now_ms);

// One step of the character-figure counters (direction 1..8, frame 1..8,
// tick 0..7) that the selection screen and the overlays above it share.
void advance_preview_counters(std::int32_t& direction, std::int32_t& frame, std::int32_t& tick);
