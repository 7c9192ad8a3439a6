// The recorder of the seconds before the player's death and its viewer. No
// clip is recorded yet, so there is never a replay to open.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

class CGame;

class DeathReplayRecorder {
 public:
  static DeathReplayRecorder& instance();

  // True when replays are switched on and a clip of the last death exists.
  bool can_open() const { return false; }
  void open_viewer(CGame* game);
  // The viewer's keys; never taken while no viewer can open.
  bool handle_key(int) { return false; }
  // Never open yet: there is no clip to show.
  bool viewer_open() const { return false; }
  // The player died: the clip ends here.
  void mark_death() {}
  // The player is alive again: the clip is dropped.
  void reset() {}

  // Who killed the player, as the server names them, for the replay's caption.
  void set_killer(std::uint8_t kind, std::string name, std::string guild, std::string note) {
    killer_kind_ = kind;
    killer_name_ = std::move(name);
    killer_guild_ = std::move(guild);
    killer_note_ = std::move(note);
  }
  std::uint8_t killer_kind() const { return killer_kind_; }
  const std::string& killer_name() const { return killer_name_; }
  const std::string& killer_guild() const { return killer_guild_; }
  const std::string& killer_note() const { return killer_note_; }

 private:
  DeathReplayRecorder() = default;

  std::uint8_t killer_kind_ = 0;
  std::string killer_name_;
  std::string killer_guild_;
  std::string killer_note_;
};
