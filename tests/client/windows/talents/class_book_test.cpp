// The class book asks for the talent state each time it is opened and never
// shows itself.
#include <gtest/gtest.h>

#include <vector>

#include "client/ui/hud/hud_command.h"
#include "tests/client/world/notify/game_screen_notice_fixture.h"

namespace {

// Opens window 69 and catches the bytes that leave through the HUD command sink. The sink captures
// the fixture, so the destructor has to take it out before the list it fills is gone.
class ClassBook : public qm::test::GameScreenNoticeTest {
 protected:
  ClassBook() {
    qm::hud::set_hud_command_sink([this](const std::uint8_t* bytes, std::size_t length) {
      sent.emplace_back(bytes, bytes + length);
    });
  }
  ~ClassBook() override { qm::hud::set_hud_command_sink(nullptr); }
  std::vector<std::vector<std::uint8_t>> sent;
};

TEST_F(ClassBook, EveryOpeningSendsTheRequestAndLeavesItClosed) {
  open(69);
  open(69);
  ASSERT_EQ(sent.size(), 2u);
  for (const auto& b : sent) {
    // The command number is sent low byte first: 0xD6 and 0x0A make 2774.
    EXPECT_EQ(b[4] | b[5] << 8, 2774);
    EXPECT_EQ(b[11], 1) << "action 1";
  }
  EXPECT_FALSE(windows().is_enabled(69));
}

TEST_F(ClassBook, NothingWithoutAPlayer) {
  CPlayer* saved = game.player;
  game.player = nullptr;
  open(69);
  // Put back before the checks, so the fixture is torn down with its own player record.
  game.player = saved;
  EXPECT_TRUE(sent.empty());
  EXPECT_FALSE(windows().is_enabled(69));
}

}  // namespace
