// The chat lines, tabs and per-character chat files of the process.
#pragma once

class ChatManager {
 public:
  static ChatManager& instance();

  // Start state: no lines, no tab state, nothing pending.
  void reset();
  // End of the client: pending work finished, every line released.
  void shutdown();
  bool active() const { return active_; }

 private:
  ChatManager() = default;
  bool active_ = false;
};
