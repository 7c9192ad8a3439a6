// A game with the game screen current, a player record, a map and a fake
// clock, for the notification handlers; lines, sounds and floating texts are
// read back from their logs.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/core/game_mode_manager.h"
#include "client/media/audio_manager.h"
#include "client/windows/chat/event_message_log.h"
#include "client/world/hud/floating_text_list.h"
#include "client/world/map/map_data.h"
#include "client/world/notify/notify_families.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/client/game_fixture.h"
#include "tests/support/message_builder.h"

namespace qm::test {

inline constexpr std::uint32_t kNotifyId = 0x0FA314D0;
inline constexpr std::uint16_t kPlayerId = 77;

// Construction installs the clock, empties the logs and makes the game screen current. A test then
// builds a message, passes it through magic() or stats(), and reads the result back with lines(),
// sounds() or floating_texts_of().
class NoticeFixture : public ::testing::Test {
 protected:
  NoticeFixture() {
    // The clock reads the member at each call, so a test moves time by assigning to now. The
    // lambda holds this, which is why the destructor has to take the source out again.
    qm::shared::set_time_ms_source([this]() -> std::int64_t { return now; });
    EventMessageLog::instance().clear();
    AudioManager::instance().clear_sound_requests();
    game.map_data = std::make_unique<CMapData>(&game);
    make_current(game, "Screen_OnGame", [](CGame* g) { return std::make_unique<Screen_OnGame>(g); });
    screen = get_game_screen();
    player = game.player;
    // The player stands on the map so texts can be hung above it.
    game.map_data->set_pivot(0, 0);
    if (player != nullptr) {
      player->object_id = kPlayerId;
      player->x = 10;
      player->y = 10;
      game.map_data->cell_at(10, 10)->object_id = kPlayerId;
    }
  }
  // This body runs before the members are destroyed, so the mode manager is reset while the game
  // still exists.
  ~NoticeFixture() override {
    GameModeManager::instance().reset();
    game.player = nullptr;
    qm::shared::set_time_ms_source({});
  }

  // Fatal assertions cannot be used in a constructor, so the two pointers are checked here, before
  // the test body uses them.
  void SetUp() override {
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(player, nullptr);
  }

  NotifyReader reader(const MessageBuilder& m) const { return NotifyReader(m.data(), m.size()); }
  void magic(const MessageBuilder& m) { notify_magic(game, sub_code(m), reader(m)); }
  void stats(const MessageBuilder& m) { notify_statistics(game, sub_code(m), reader(m)); }
  // The sub-code lies low byte first at offsets 4 and 5. The bytes 0x7D 0x0C give 0x7D | 0x0C00 =
  // 0x0C7D, which is 3197.
  static std::uint16_t sub_code(const MessageBuilder& m) {
    return static_cast<std::uint16_t>(m.bytes()[4] | (m.bytes()[5] << 8));
  }

  // The posted lines of the second list (notices, HP, MP, SP, experience),
  // oldest first, without the empty places a cleared list starts with.
  static std::vector<std::string> lines() {
    std::vector<std::string> out;
    // Empty lines are skipped only until the first text. After that they are kept, so "", "", "A",
    // "", "B" gives "A", "", "B" and an empty line posted in between still shows.
    bool started = false;
    for (const EventLine& line : EventMessageLog::instance().second()) {
      if (!started && line.text.empty()) continue;
      started = true;
      out.push_back(line.text);
    }
    return out;
  }
  // The skipping matches lines(), so index i here is the colour of line i there.
  static std::vector<std::uint8_t> line_codes() {
    std::vector<std::uint8_t> out;
    bool started = false;
    for (const EventLine& line : EventMessageLog::instance().second()) {
      if (!started && line.text.empty()) continue;
      started = true;
      out.push_back(static_cast<std::uint8_t>(line.colour_code));
    }
    return out;
  }
  static std::vector<std::pair<int, int>> sounds() {
    std::vector<std::pair<int, int>> out;
    for (const SoundRequest& r : AudioManager::instance().sound_requests()) out.emplace_back(r.category, r.sound_id);
    return out;
  }
  std::vector<std::string> floating_texts_of(std::int32_t object_id) {
    std::vector<std::string> out;
    // Slots 1 to 499 are searched and empty ones passed over. The result is in slot order, which
    // need not be the order in which the texts were added.
    for (int slot = 1; slot < 500; ++slot) {
      const FloatingText* t = screen->floating_texts().get_slot(slot);
      if (t != nullptr && screen->floating_texts().is_owned_by(slot, object_id)) out.push_back(t->text);
    }
    return out;
  }
  // For use in mid-test, so that later checks see just what was posted since. Floating texts are
  // not removed.
  void clear_logs() {
    EventMessageLog::instance().clear();
    AudioManager::instance().clear_sound_requests();
  }

  SettingsHome home;
  TestGame game;
  std::int64_t now = 50000;
  Screen_OnGame* screen = nullptr;
  CPlayer* player = nullptr;
};

}  // namespace qm::test
