/*
 * Covers the two questions that guard a login request: forced entry, opened by mode 9, and
 * deleting a character, opened by mode 13. Tests fill the game's account and character fields,
 * change the mode so that the overlay opens, then call its send method or feed it keys. A sent
 * request leaves its bytes in the pending login message and puts the connecting overlay up. A
 * declined one leaves no message and no overlay. Two further tests check the darkening against a
 * test clock and the wording for a slot number.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "client/assets/clock.h"
#include "client/core/game_mode_manager.h"
#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "client/ui/frontend/char_info.h"
#include "client/ui/frontend/login_requests.h"
#include "client/ui/frontend/query_overlays.h"
#include "tests/client/game_fixture.h"
#include "tests/support/login_server_messages.h"
#include "tests/support/recording_backend.h"

namespace {

namespace fe = qm::client::frontend;
using qm::test::Bytes;

std::unique_ptr<CCharInfo> named(const char* name) {
  auto info = std::make_unique<CCharInfo>();
  info->name = name;
  return info;
}

class QueryOverlays : public ::testing::Test {
 protected:
  QueryOverlays() {
    qm::shared::render::install_input_without_window();
    game.server_address = "127.0.0.1";
    // The scripted server is a member declared before the game, so it already exists and can name
    // its port here.
    game.login_port = script.port();
    game.world_name = "WS1";
    game.m_account_name = "alice";
    game.m_password = "secret1";
    GameModeManager::instance().initialize(&game);
  }
  ~QueryOverlays() override { qm::shared::render::destroy_window(); }

  IGameScreen* overlay() const { return GameModeManager::instance().overlay(); }
  std::string overlay_name() const { return overlay() == nullptr ? "" : overlay()->get_name(); }
  qm::shared::render::IInput& input() { return *qm::shared::render::get_input(); }
  // One frame of the overlay, then the input's frame edges cleared, as the
  // program's loop does before the next frame's events.
  void update() {
    // Expects an overlay to be up. The update may close it, so nothing after this line touches it.
    overlay()->on_update();
    input().begin_frame();
  }

  qm::test::SettingsHome home;
  qm::test::LoginServerScript script;
  qm::test::TestGame game;
};

TEST_F(QueryOverlays, YesSendsTheEnterRequestAgainAsAForcedEntry) {
  game.m_character_name = "Hero";
  game.character_map_name = "town1";
  game.character_level = 37;
  game.change_game_mode(9);
  auto* question = dynamic_cast<Overlay_QueryForceLogin*>(overlay());
  ASSERT_NE(question, nullptr);
  // Called directly, so this checks the request itself and not how the button is hit.
  question->send_forced_enter();

  EXPECT_EQ(game.login_request_word, 0x0F1D);
  fe::EnterFields fields{"Hero", "town1", "alice", "secret1", 37, "WS1"};
  const fe::EnterRequest expected = fe::build_enter_request(fe::kEnterTypeForced, fields);
  ASSERT_EQ(game.m_pending_login_message.size(), 90u);
  EXPECT_EQ(game.m_pending_login_message, Bytes(expected.begin(), expected.end()));
  // The request word 0x0F1D lies low byte first at offsets 4 and 5. These checks, like the size,
  // do not lean on the builder that made the expected bytes.
  EXPECT_EQ(game.m_pending_login_message[4], 0x1D);
  EXPECT_EQ(game.m_pending_login_message[5], 0x0F);
  EXPECT_EQ(game.result_code(), "33");
  EXPECT_EQ(overlay_name(), "Overlay_Connecting");
}

TEST_F(QueryOverlays, DeleteSendsTheSlotInTheTypeFieldAndItsName) {
  game.character_list[0] = named("Hero");
  game.character_list[1] = named("Mage");
  // The request word counts slots from 1, so 2 means character_list[1], the Mage.
  game.login_request_word = 2;
  game.change_game_mode(13);
  auto* question = dynamic_cast<Overlay_QueryDeleteCharacter*>(overlay());
  ASSERT_NE(question, nullptr);
  question->send_delete_request();

  const fe::DeleteRequest expected = fe::build_delete_request(2, "Mage", "alice", "secret1", "WS1");
  ASSERT_EQ(game.m_pending_login_message.size(), 69u);
  EXPECT_EQ(game.m_pending_login_message, Bytes(expected.begin(), expected.end()));
  // Offsets 4 and 5 carry the slot number here, low byte first, where the forced entry has its
  // request word.
  EXPECT_EQ(game.m_pending_login_message[4], 2);
  EXPECT_EQ(game.m_pending_login_message[5], 0);
  // The name starts at offset 6, and building a string from the pointer reads up to its zero byte.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&game.m_pending_login_message[6])), "Mage");
  EXPECT_EQ(game.result_code(), "33");
  EXPECT_EQ(overlay_name(), "Overlay_Connecting");
}

TEST_F(QueryOverlays, DeleteWithoutAnOccupiedSlotSendsNothingAndCloses) {
  game.character_list[0] = named("Hero");
  // Slot 0 comes before the first one, 2 has nobody in it, and 5 finds no character either.
  for (std::uint16_t slot : {0, 2, 5}) {
    game.login_request_word = slot;
    // A mark to be overwritten: sending sets "33", so finding "xx" afterwards shows the send path
    // was not taken.
    game.set_result_code("xx");
    game.change_game_mode(13);
    auto* question = dynamic_cast<Overlay_QueryDeleteCharacter*>(overlay());
    ASSERT_NE(question, nullptr);
    question->send_delete_request();
    EXPECT_TRUE(game.m_pending_login_message.empty()) << slot;
    EXPECT_EQ(game.m_login_socket, nullptr) << slot;
    EXPECT_EQ(game.result_code(), "xx") << slot;
    EXPECT_EQ(overlay(), nullptr) << slot;
  }
}

TEST_F(QueryOverlays, EnterRightAfterOpeningDeclines) {
  game.character_list[0] = named("Hero");
  // Points at the occupied first slot, so the delete question has something to send and an empty
  // message really means it was declined.
  game.login_request_word = 1;
  for (std::uint8_t mode : {std::uint8_t(9), std::uint8_t(13)}) {
    // The first round leaves Enter down; without this release the second round would have no fresh
    // press.
    input().feed_key_up(13);
    // Keeps the pointer off both buttons, so that Enter alone decides.
    input().feed_mouse_position(-100, -100);
    game.change_game_mode(mode);
    ASSERT_NE(overlay(), nullptr);
    update();  // the first frame only takes the input as it is
    input().feed_key_down(13);
    update();
    EXPECT_EQ(overlay(), nullptr) << int(mode);
    EXPECT_TRUE(game.m_pending_login_message.empty()) << int(mode);
  }
}

TEST_F(QueryOverlays, EscapeDeclines) {
  game.change_game_mode(9);
  ASSERT_NE(overlay(), nullptr);
  update();
  input().feed_key_down(27);
  update();
  EXPECT_EQ(overlay(), nullptr);
  EXPECT_TRUE(game.m_pending_login_message.empty());
}

// The background darkening of both questions, on the test clock.
TEST_F(QueryOverlays, DarkeningFollowsTheTimeSinceOpening) {
  auto record = std::make_shared<qm::test::CallRecord>();
  qm::shared::render::install_renderer_maker(
      [record] { return std::make_unique<qm::test::RecordingRenderer>(record); });
  ASSERT_TRUE(qm::shared::render::create_renderer(0));
  std::int64_t clock = 5000;
  // The source refers to a local variable and therefore has to be removed before the test returns.
  qm::shared::set_time_ms_source([&clock] { return clock; });
  // The delete question darkens evenly to 160 over 200 ms, so 100 ms gives 80, and then holds. The
  // forced entry question draws no such fill at 599 ms and has its full 128 at 600, on an area one
  // pixel smaller each way.
  const struct {
    std::uint8_t mode;
    std::int64_t after_ms;
    const char* fill;  // null: no full-screen fill
  } cases[] = {
      {13, 0, "renderer.fill_rect 0,0 800x600 a0"},
      {13, 100, "renderer.fill_rect 0,0 800x600 a80"},
      {13, 200, "renderer.fill_rect 0,0 800x600 a160"},
      {13, 5000, "renderer.fill_rect 0,0 800x600 a160"},
      {9, 599, nullptr},
      {9, 600, "renderer.fill_rect 0,0 799x599 a128"},
  };
  for (const auto& c : cases) {
    // Reset before the mode change, so every overlay opens at 5000 and after_ms is its exact age.
    clock = 5000;
    game.change_game_mode(c.mode);
    ASSERT_NE(overlay(), nullptr);
    clock += c.after_ms;
    record->clear();
    overlay()->on_render();
    // The search text includes the corner 0,0, which leaves out fills that start elsewhere, such
    // as a centred panel.
    const qm::test::CallRecord::Call* first = record->find("renderer.fill_rect 0,0 ");
    if (c.fill == nullptr) {
      EXPECT_EQ(first, nullptr) << int(c.mode) << " " << c.after_ms;
    } else {
      ASSERT_NE(first, nullptr) << int(c.mode) << " " << c.after_ms;
      EXPECT_EQ(first->name, c.fill) << int(c.mode) << " " << c.after_ms;
    }
  }
  qm::shared::set_time_ms_source(nullptr);
  qm::shared::render::destroy_renderer();
  qm::shared::render::install_renderer_maker(nullptr);
}

TEST(DeleteQuestionLabel, NamesTheSlotOrUnknown) {
  fe::CharacterSlots slots;
  // Index 1 is slot number 2, so number 1 must come out as unknown although a character sits at
  // that index.
  slots[1] = named("Mage");
  const struct {
    std::uint16_t slot;
    const char* shown;
  } cases[] = {{0, "(unknown)"}, {1, "(unknown)"}, {2, "Mage"}, {4, "(unknown)"}, {5, "(unknown)"},
               {0xFFFF, "(unknown)"}};
  for (const auto& c : cases) {
    EXPECT_EQ(fe::delete_question_label(slots, c.slot), c.shown) << c.slot;
  }
  // For an empty slot the name is an empty string, while the label puts "(unknown)" in its place.
  EXPECT_EQ(fe::delete_slot_name(slots, 1), "");
  EXPECT_EQ(fe::delete_slot_name(slots, 2), "Mage");
}

}  // namespace
