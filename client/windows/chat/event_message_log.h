// The short notices printed over the world: system answers, warnings, pickups.
#pragma once

class CGame;

class EventMessageLog {
 public:
  static EventMessageLog& instance();

  void set_game(CGame* game) { game_ = game; }
  CGame* game() const { return game_; }

 private:
  EventMessageLog() = default;
  CGame* game_ = nullptr;
};
