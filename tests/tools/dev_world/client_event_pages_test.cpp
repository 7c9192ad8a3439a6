// The officer's upcoming-events and hall-of-fame pages on the client in the
// demo world: entering the world fills the schedule the events page lists,
// and asking for the scores (2771, as the officer's "Scores" row does) brings
// the board the hall of fame shows, with the player on it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "client/net/messages.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/events/dialog_box_command_hall_menu.h"
#include "client/windows/events/event_schedule.h"
#include "client/windows/events/hall_of_fame.h"
#include "client/windows/stores/server_list_stores.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/support/fresh_statics.h"
#include "tests/tools/dev_world/client_in_world.h"
#include "tools/dev_world/event_schedule_service.h"

namespace {

namespace dw = qm::dev_world;
namespace net = qm::shared::net;
using dw::Bytes;

// Checks the two pages in two steps: first the store that the server's messages filled, then the
// size of the window after drawing from it. The schedule needs no request, as entering the world
// in the setup already brings it, while the scores stay unloaded until the test asks for them.
// Both pages are the same window, opened with a different type number.
class ClientEventPages : public dw::test_world::ClientInWorld {
 protected:
  void SetUp() override {
    prepare(dw::GameConnection::Phase::entered);
    // Set before the world is entered, so that the connection counts as past its cache check when
    // the entry messages are made.
    connection.cache_checked = true;
    enter_world();
  }
  // The type picks the page: the tests pass 5 for the events and 6 for the hall of fame.
  DialogBox_CommandHallMenu* open(int type) {
    DialogManager* windows = get_game_screen()->dialogs();
    windows->enable_dialog(DialogBox_CommandHallMenu::kId, type, 0, 0, nullptr);
    return dynamic_cast<DialogBox_CommandHallMenu*>(windows->get_dialog(DialogBox_CommandHallMenu::kId));
  }
  qm::test::FreshStatics statics;
};

TEST_F(ClientEventPages, EnteringTheWorldBringsTheScheduleThePageLists) {
  const auto& events = scheduled_event_store().entries;
  ASSERT_EQ(events.size(), 5u);
  int activated = 0;
  for (const ScheduledEventEntry& e : events) {
    EXPECT_TRUE(e.enabled) << e.name;
    EXPECT_FALSE(e.description.empty()) << e.name;
    activated += e.activated ? 1 : 0;
  }
  EXPECT_EQ(activated, 1);
  // Rows are built against the current time, so five rows for five entries means that no event was
  // dropped.
  EXPECT_EQ(event_schedule::build_rows(events, event_schedule::now_seconds()).size(), 5u) << "all still to come";
  DialogBox_CommandHallMenu* page = open(5);
  ASSERT_NE(page, nullptr);
  page->on_draw();
  EXPECT_EQ(page->w, 340);
}

TEST_F(ClientEventPages, AskingForTheScoresBringsTheWeeksBoard) {
  // Shows that the board seen later comes from the answer and was not left by the entry or by
  // another test.
  EXPECT_EQ(hall_of_fame().loaded, 0);
  Bytes ask(net::kCommonCommandSize, 0);
  make_common_command(ask.data(), dw::kCmdHallOfFame, static_cast<std::int16_t>(connection.tile_x),
                      static_cast<std::int16_t>(connection.tile_y), 0);
  const dw::Reply reply = service->handle(connection, ask, 2000);
  ASSERT_EQ(reply.messages.size(), 1u);
  for (const Bytes& m : reply.messages) game.on_game_message(m.size(), m.data());
  const HallOfFame& record = hall_of_fame();
  ASSERT_EQ(record.loaded, 1);
  ASSERT_GE(record.own_rank(), 1);
  // Ranks count from 1 and entries from 0, so rank 1 is entry 0; the assertion above keeps the
  // subtraction from going below zero.
  EXPECT_EQ(record.entry(static_cast<std::size_t>(record.own_rank() - 1)).name, "Alba");
  DialogBox_CommandHallMenu* page = open(6);
  ASSERT_NE(page, nullptr);
  page->on_draw();
  // The height follows the number of rows, 18 for each plus a fixed 104: ten rows would make 284.
  EXPECT_EQ(page->h, hall_of_fame_rows(record) * 18 + 104);
}

}  // namespace
