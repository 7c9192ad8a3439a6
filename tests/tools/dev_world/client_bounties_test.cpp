// The demo world's outlaws and bounty board on the client: the server's
// answers reach the wanted list and the bounty board through the game's own
// message entry, and a placement made in the board's form, sent with the
// client's builder, shows on the board that answers it.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "client/net/messages.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/bounties/bounty_texts.h"
#include "client/windows/bounties/dialog_box_bounties.h"
#include "client/windows/bounties/dialog_box_wanted_list.h"
#include "client/windows/chat/text_input_manager.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/support/fresh_statics.h"
#include "tests/tools/dev_world/client_in_world.h"
#include "tools/dev_world/bounty_service.h"

// The records are packed: their multi-byte fields go into the assertions as
// values (unary +), since the macros bind references to their arguments.
namespace {

namespace dw = qm::dev_world;
namespace net = qm::shared::net;
using dw::Bytes;

// Runs the demo server and the game client side by side: a request is built as bytes, the service
// answers it for the fixture's connection, and the answers go in order into the game, whose
// windows the tests then read. The tests open a window first and keep a reference to it, so what
// they check is the state the answers left in that same window. The second test places and cancels
// on one connection, so the server's stakes carry over from step to step.
class ClientBounties : public dw::test_world::ClientInWorld {
 protected:
  void SetUp() override {
    prepare(dw::GameConnection::Phase::entered);
    connection.cache_checked = true;
    enter_world();
  }
  void TearDown() override {
    // Typing ends before the base takes the world down, since the placement test leaves text in
    // the shared input manager.
    text_input_manager::end_input();
    ClientInWorld::TearDown();
  }
  DialogManager& dialogs() { return *get_game_screen()->dialogs(); }
  template <class Window>
  Window& open() {
    // Window supplies both the id to enable and the type to cast to, so it must be the class the
    // manager holds under that id.
    dialogs().enable_dialog(Window::kId, 0, 0, 0, nullptr);
    return *dynamic_cast<Window*>(dialogs().get_dialog(Window::kId));
  }
  std::int16_t tile_x() const { return static_cast<std::int16_t>(connection.tile_x); }
  std::int16_t tile_y() const { return static_cast<std::int16_t>(connection.tile_y); }
  // The server's answer to `m`, handed to the client's message entry.
  std::size_t to_client(const Bytes& m) {
    const dw::Reply reply = service->handle(connection, m, static_cast<std::uint64_t>(now));
    for (const Bytes& answer : reply.messages) game.on_game_message(answer.size(), answer.data());
    // Counts what the server sent; whether the client took it in shows in the windows' state.
    return reply.messages.size();
  }
  std::size_t poll(std::uint16_t command) {
    Bytes m(net::kCommonCommandSize, 0);
    make_common_command(m.data(), command, tile_x(), tile_y(), 0);
    return to_client(m);
  }
  std::size_t bounty(std::uint16_t command, std::int32_t amount, const std::string& name) {
    const auto bytes = make_bounty_message(command, tile_x(), tile_y(), amount, name);
    return to_client(Bytes(bytes.begin(), bytes.end()));
  }
  qm::test::FreshStatics statics;
};

TEST_F(ClientBounties, TheWantedListShowsSevenOutlawsWithFiguresBestRewardFirst) {
  auto& list = open<DialogBox_WantedList>();
  ASSERT_EQ(poll(dw::kCmdWantedList), 1u);
  ASSERT_EQ(list.entry_count, 7);
  for (int i = 0; i < list.entry_count; ++i) {
    const WantedEntry& e = list.entries[static_cast<std::size_t>(i)];
    SCOPED_TRACE(std::string(entry_name(e)));
    EXPECT_GE(e.figure_kind, 1);
    EXPECT_LE(e.figure_kind, 6) << "drawn from a demo look";
  }
  // order receives indexes into entries, so the best reward is looked up through order[0], not
  // read from entries[0].
  std::array<int, kWantedEntries> order{};
  ASSERT_EQ(filter_and_sort_wanted(list, order), 7);
  EXPECT_EQ(entry_name(list.entries[static_cast<std::size_t>(order[0])]), "Vex");
}

TEST_F(ClientBounties, APlacementFromTheFormShowsOnTheNextBoardAndACancelTakesItOff) {
  auto& board = open<DialogBox_Bounties>();
  ASSERT_EQ(poll(dw::kCmdBountyBoard), 1u);
  ASSERT_EQ(board.record_count, 3);
  EXPECT_EQ(board.figures_present, 1);
  EXPECT_EQ(board.limits.own_active, 1);
  // The result is an index, negative when the name is not on the board, so it is asserted before
  // records is indexed with it.
  const int vex = board.find_by_name("vex");
  ASSERT_GE(vex, 0);
  EXPECT_NE(+board.records[static_cast<std::size_t>(vex)].own_stake, 0) << "the player's own stake";

  board.prefill_target("Sableth");
  text_input_manager::instance().set_text("500000");
  ASSERT_TRUE(board.can_place());
  board.submit_bounty();
  // A second submit must not add a second placement: the pending mark is still 1 here and returns
  // to 0 with the server's answer.
  board.submit_bounty();
  ASSERT_EQ(board.placement_pending, 1);
  // The test sends the placement itself, from the amount and target the form holds, so the typed
  // 500000 passes through the form's own parsing.
  ASSERT_EQ(bounty(dw::kCmdPlaceBounty, static_cast<std::int32_t>(board.current_amount()), board.target_name), 1u);
  EXPECT_EQ(board.placement_pending, 0);
  EXPECT_EQ(board.status_text, bounty_text::kPlaced);
  EXPECT_EQ(board.limits.own_active, 2);
  EXPECT_EQ(board.selected_name, "Sableth");
  const int sableth = board.find_by_name("Sableth");
  ASSERT_GE(sableth, 0) << "the new record";
  EXPECT_NE(+board.records[static_cast<std::size_t>(sableth)].own_stake, 0);

  // The player's active bounties went from 1 to 2 with Sableth, and the cancellation must bring
  // them back to 1.
  ASSERT_EQ(bounty(dw::kCmdCancelBounty, 0, "Sableth"), 1u);
  EXPECT_EQ(board.limits.own_active, 1);
  EXPECT_LT(board.find_by_name("Sableth"), 0) << "a record left without gold goes";
}

}  // namespace
