// The game screen with its windows and player, a fixed set of game message
// texts ("message 9" for entry 9 and so on), recording windows where the
// world notices open windows by type, and the weather, chat and event logs
// started afresh.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/core/game_records.h"
#include "client/effects/weather/weather_fx.h"
#include "client/windows/chat/chat_manager.h"
#include "client/world/notify/world_notices.h"
#include "tests/client/world/notify/game_screen_notice_fixture.h"

namespace qm::test {

inline constexpr std::uint32_t kWorldNotifyId = 0x0FA314D0;

// Keeps every opening with its type and first value.
class OpeningLog : public DialogBox_Placeholder {
 public:
  using DialogBox_Placeholder::DialogBox_Placeholder;
  bool on_enable(int type, std::int64_t value1, int, const char*) override {
    openings.emplace_back(type, value1);
    return true;
  }
  std::vector<std::pair<int, std::int64_t>> openings;
};

class WorldNoticeTest : public GameScreenNoticeTest {
 protected:
  static constexpr int kTextWindow = 18;
  static constexpr int kRoleWindow = 33;
  static constexpr int kResurrectWindow = 50;

  WorldNoticeTest() {
    WeatherFx::instance().reset();
    ChatManager::instance().reset();
    for (int id : {kTextWindow, kRoleWindow, kResurrectWindow}) {
      auto log = std::make_unique<OpeningLog>(id, &game);
      logs_.emplace_back(id, log.get());
      windows().register_dialog(std::move(log));
    }
    for (std::size_t n = 0; n < game.game_messages.size(); ++n) {
      game.game_messages[n] = std::make_unique<CMsg>(0, "message " + std::to_string(n), 0);
    }
  }
  ~WorldNoticeTest() override {
    WeatherFx::instance().reset();
    ChatManager::instance().reset();
  }

  static MessageBuilder message(std::uint16_t sub_code) {
    return MessageBuilder(kWorldNotifyId, sub_code);
  }
  static std::uint16_t sub_code_of(const MessageBuilder& m) {
    return static_cast<std::uint16_t>(m.bytes()[4] | (m.bytes()[5] << 8));
  }
  void session(const MessageBuilder& m) { notify_session_notices(game, sub_code_of(m), reader(m)); }
  void world(const MessageBuilder& m) { notify_world_events(game, sub_code_of(m), reader(m)); }

  // Openings of a recording window: (type, first value), oldest first.
  std::vector<std::pair<int, std::int64_t>> openings(int id) const {
    for (const auto& [log_id, log] : logs_) {
      if (log_id == id) return log->openings;
    }
    return {};
  }
  std::string top_notice() const { return screen->top_notice_text; }
  int top_notice_seconds() const { return screen->top_notice_seconds; }
  // The text window's page; an empty line stands for a missing one.
  std::vector<std::string> page(std::size_t count) const {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < count; ++i) {
      const auto& line = screen->text_window_lines[i];
      out.push_back(line != nullptr ? line->text : "");
    }
    return out;
  }
  std::vector<std::pair<int, int>> sound_ids() const {
    std::vector<std::pair<int, int>> out;
    for (const Sound& s : sounds()) out.emplace_back(s.category, s.id);
    return out;
  }
  void clear_logs() {
    EventMessageLog::instance().clear();
    AudioManager::instance().clear_sound_requests();
  }

 private:
  std::vector<std::pair<int, OpeningLog*>> logs_;
};

}  // namespace qm::test
