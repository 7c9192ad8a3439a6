// A reply host that records what the handler asks of the game object.
#pragma once

#include <string>
#include <vector>

#include "client/ui/frontend/login_reply.h"

namespace qm::test {

class FakeReplyHost : public qm::client::frontend::ILoginReplyHost {
 public:
  void change_game_mode(std::uint8_t mode) override { modes.push_back(mode); }
  bool selection_screen_current() const override { return selection_current; }
  // Opening selection also makes selection_screen_current answer true from then on, whereas
  // change_game_mode just records the mode.
  void open_character_selection() override {
    ++selection_opened;
    selection_current = true;
  }
  std::uint32_t now_ms() const override { return clock_ms; }
  std::int64_t now_epoch_seconds() const override { return epoch_s; }
  // Copies the view into an owned string, so the record doesn't depend on the caller's buffer.
  void log_line(std::string_view line) override { log.emplace_back(line); }

  std::vector<int> modes;
  bool selection_current = false;
  int selection_opened = 0;
  // Both clocks stand still until a test sets them, which keeps time-based results exact.
  std::uint32_t clock_ms = 5000;
  std::int64_t epoch_s = 1'800'000'000;
  std::vector<std::string> log;
};

}  // namespace qm::test
