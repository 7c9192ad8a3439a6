// Every notification the client knows, at many lengths and with random or
// extreme bytes, goes through the dispatcher on a game in the world: the
// handlers must neither crash nor grow their state without bound.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "client/world/notify/notify_table.h"
#include "tests/client/world/notify/event_notice_fixture.h"

namespace {

constexpr std::uint32_t kServerChange = 2852;
// The ids with a sub-code table of their own or none.
constexpr std::uint32_t kOtherIds[] = {0x0FC94217u, 0x0FC94219u, 0x1C000002u, 0x1C000004u,
                                       0x1E000002u};
constexpr std::size_t kLengths[] = {4, 6, 7, 10, 23, 64, 100, 349, 1241, 3049, 3300, 5000};

class NotifySweep : public qm::test::EventNoticeTest {
 protected:
  // A message of `length` bytes: the id, the sub-code, then `fill` bytes.
  static std::vector<std::uint8_t> message(std::uint32_t id, std::uint16_t sub_code,
                                           std::size_t length, int fill, std::mt19937& random) {
    std::vector<std::uint8_t> bytes(length);
    for (std::size_t i = 0; i < length; ++i) {
      bytes[i] = fill >= 0 ? static_cast<std::uint8_t>(fill) : static_cast<std::uint8_t>(random());
    }
    const std::uint8_t head[6] = {static_cast<std::uint8_t>(id), static_cast<std::uint8_t>(id >> 8),
                                  static_cast<std::uint8_t>(id >> 16),
                                  static_cast<std::uint8_t>(id >> 24),
                                  static_cast<std::uint8_t>(sub_code),
                                  static_cast<std::uint8_t>(sub_code >> 8)};
    for (std::size_t i = 0; i < length && i < 6; ++i) bytes[i] = head[i];
    return bytes;
  }

  void send_all_forms(std::uint32_t id, std::uint16_t sub_code, std::mt19937& random) {
    for (std::size_t length : kLengths) {
      for (int fill : {-1, -1, 0x00, 0xFF, 0x7F}) {
        const std::vector<std::uint8_t> bytes = message(id, sub_code, length, fill, random);
        game.notify_dispatch(id, bytes.data(), bytes.size());
        // Some answers leave the world (a block, a forced logout); the rest
        // of the sweep needs it.
        if (get_game_screen() == nullptr) rebuild_screen();
        ASSERT_NE(get_game_screen(), nullptr);
      }
    }
  }
};

TEST_F(NotifySweep, AnyBytesAtAnyLengthAreTakenWithoutHarm) {
  std::mt19937 random(20261218);
  for (std::uint32_t code = kFirstNotifySubCode; code <= kLastNotifySubCode; ++code) {
    const auto sub_code = static_cast<std::uint16_t>(code);
    // The server change opens a connection of its own; its test covers it.
    if (notify_family_of(sub_code) == NotifyFamily::unknown || code == kServerChange) continue;
    send_all_forms(qm::test::kNotifyId, sub_code, random);
  }
  for (std::uint32_t id : kOtherIds) {
    for (std::uint16_t sub_code = 0; sub_code < 90; ++sub_code) send_all_forms(id, sub_code, random);
  }
  // What the server can make the client keep stays within its limits.
  EXPECT_LE(game.world_traps.size(), 1000u);
  ASSERT_NE(game.player, nullptr);
  EXPECT_LE(game.player->pet_table.size(), 50u);
}

}  // namespace
