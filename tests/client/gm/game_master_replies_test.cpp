// Game-master replies and the two tool notifications reach their windows,
// open or closed, through the game's own dispatch.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/assets/clock.h"
#include "client/gm/admin/dialog_box_admin_drop_editor.h"
#include "client/gm/admin/dialog_box_admin_npc_editor.h"
#include "client/gm/item_creator/dialog_box_item_creator.h"
#include "client/gm/notices/map_closed_notice.h"
#include "tests/client/gm/kept_reply.h"
#include "client/gm/tester_menu/dialog_box_tester_menu.h"
#include "tests/client/world/notify/game_screen_notice_fixture.h"
#include "tests/support/net_log_capture.h"

namespace {

using qm::test::MessageBuilder;
using Strings = std::vector<std::string>;

// The id fills the first four bytes of a message and the 16-bit sub-command the next two, so a
// header is 6 bytes and payload offsets start at 6.
constexpr std::uint32_t kReplyId = 0x1E000002;
constexpr std::uint32_t kNotify = 0x0FA314D0;
// Holds the count at offset 6 and a hundred 11-byte keys from offset 8: 8 + 100 * 11 = 1108.
constexpr std::size_t kMapListLength = 1108;

// The tester menu of the game, keeping what reached each of its entry points.
class RecordingTesterMenu : public DialogBox_TesterMenu {
 public:
  using DialogBox_TesterMenu::DialogBox_TesterMenu;
  void handle_gm_reply(const std::uint8_t* message, std::size_t length) override {
    // Kept before the base handler runs, so a message counts as delivered even if the real window
    // then rejects its content. The base call still follows, so the window's own parsing is
    // exercised with every message. The other recorders below keep the same order.
    gm_reply.keep(message, length, kKeptLimit);
    DialogBox_TesterMenu::handle_gm_reply(message, length);
  }
  void handle_map_editor_reply(const std::uint8_t* message, std::size_t length) override {
    map_editor_reply.keep(message, length, kKeptLimit);
    DialogBox_TesterMenu::handle_map_editor_reply(message, length);
  }
  void on_map_list(const std::uint8_t* message, std::size_t length) override {
    map_list.keep(message, length, kKeptLimit);
    DialogBox_TesterMenu::on_map_list(message, length);
  }
  KeptReply gm_reply;
  KeptReply map_editor_reply;
  KeptReply map_list;

 private:
  // 65536 bytes, well above the longest message sent in these tests (14000), so the limit does not
  // get in the way when whole messages are compared.
  static constexpr std::size_t kKeptLimit = 1 << 16;
};

// The three tool windows, keeping what reached them before reading it.
class RecordingNpcEditor : public DialogBox_AdminNpcEditor {
 public:
  using DialogBox_AdminNpcEditor::DialogBox_AdminNpcEditor;
  void on_npc_snapshot(const std::uint8_t* message, std::size_t length) override {
    snapshot_kept.keep(message, length, kKeptLimit);
    DialogBox_AdminNpcEditor::on_npc_snapshot(message, length);
  }
  void on_npc_step(const std::uint8_t* message, std::size_t length) override {
    step_kept.keep(message, length, kKeptLimit);
    DialogBox_AdminNpcEditor::on_npc_step(message, length);
  }
  KeptReply snapshot_kept;
  KeptReply step_kept;

 private:
  static constexpr std::size_t kKeptLimit = 1 << 16;
};
class RecordingDropEditor : public DialogBox_AdminDropEditor {
 public:
  using DialogBox_AdminDropEditor::DialogBox_AdminDropEditor;
  void on_drop_page(const std::uint8_t* message, std::size_t length) override {
    page_kept.keep(message, length, kKeptLimit);
    DialogBox_AdminDropEditor::on_drop_page(message, length);
  }
  KeptReply page_kept;

 private:
  static constexpr std::size_t kKeptLimit = 1 << 16;
};
class RecordingItemCreator : public DialogBox_ItemCreator {
 public:
  using DialogBox_ItemCreator::DialogBox_ItemCreator;
  void set_search_results(const std::uint8_t* message, std::size_t length) override {
    results_kept.keep(message, length, kKeptLimit);
    DialogBox_ItemCreator::set_search_results(message, length);
  }
  KeptReply results_kept;

 private:
  static constexpr std::size_t kKeptLimit = 1 << 16;
};

class GameMasterReplyTest : public qm::test::GameScreenNoticeTest {
 protected:
  GameMasterReplyTest() {
    // The lambda captures this fixture, so the clock source must not outlive it; the destructor
    // takes it away again. The member it reads is already initialised when the constructor body
    // runs.
    qm::shared::set_time_ms_source([this]() -> std::int64_t { return now; });
    player().is_game_master = 1;
    // The accessors below ask for the recording types by window id, so these four have to be
    // registered before a test looks at any entry point.
    windows().register_dialog(std::make_unique<RecordingTesterMenu>(&game));
    windows().register_dialog(std::make_unique<RecordingNpcEditor>(&game));
    windows().register_dialog(std::make_unique<RecordingDropEditor>(&game));
    windows().register_dialog(std::make_unique<RecordingItemCreator>(&game));
  }
  // Runs before the base fixture is torn down. Without it, a later clock read would go through a
  // pointer to a destroyed fixture.
  ~GameMasterReplyTest() override { qm::shared::set_time_ms_source({}); }

  // As the game screen hands a received reply on.
  void reply(const MessageBuilder& m) {
    // True is expected for dropped replies as well, so it proves nothing about delivery; tests ask
    // taken() for that.
    EXPECT_TRUE(game.notify_dispatch(kReplyId, m.data(), m.size()));
  }
  void notify(const MessageBuilder& m) {
    EXPECT_TRUE(game.notify_dispatch(kNotify, m.data(), m.size()));
  }

  RecordingTesterMenu& tester() { return window<RecordingTesterMenu>(dialog_id::kTesterMenu); }
  RecordingItemCreator& creator() { return window<RecordingItemCreator>(DialogBox_ItemCreator::kId); }
  RecordingNpcEditor& npc_editor() { return window<RecordingNpcEditor>(DialogBox_AdminNpcEditor::kId); }
  RecordingDropEditor& drop_editor() { return window<RecordingDropEditor>(DialogBox_AdminDropEditor::kId); }

  // Which entry point took the last message, by name; empty when none did
  // since the previous call.
  std::string taken() {
    std::string out;
    // Compares each entry point's running count with the one seen at the previous call. Names come
    // out in alphabetical order, joined by commas, so a message reaching two windows gives
    // something like "handle_gm_reply,on_npc_step" and fails a comparison with a single name.
    // Several deliveries to one entry point between two calls still give its name once.
    for (const auto& [name, kept] : entries()) {
      // A name not seen before starts at zero, so the first call reports whatever has been kept
      // since the windows were made.
      int& seen = seen_[name];
      if (kept->times_kept() == seen) continue;
      seen = kept->times_kept();
      if (!out.empty()) out += ",";
      out += name;
    }
    return out;
  }
  // What the entry point of that name kept last.
  const std::vector<std::uint8_t>& kept_by(const std::string& name) {
    // The map is a temporary, but it holds only pointers to records that live in the windows. An
    // unknown name makes at() throw instead of quietly adding an entry.
    return entries().at(name)->bytes();
  }
  std::map<std::string, const KeptReply*> entries() {
    return {
        {"on_npc_snapshot", &npc_editor().snapshot_kept},
        {"on_npc_step", &npc_editor().step_kept},
        {"on_drop_page", &drop_editor().page_kept},
        {"handle_gm_reply", &tester().gm_reply},
        {"handle_map_editor_reply", &tester().map_editor_reply},
        {"on_map_list", &tester().map_list},
        {"set_search_results", &creator().results_kept},
    };
  }

  // The time the game's clock reports, in milliseconds. No test here moves it, so time stands
  // still during a test.
  std::int64_t now = 50000;
  std::map<std::string, int> seen_;
};

// Every window is closed here: replies update a window whether it is shown
// or not.
TEST_F(GameMasterReplyTest, EachSubCommandReachesItsEntryPointFromItsMinimumLengthOn) {
  struct Case {
    std::uint16_t sub_command;
    std::size_t minimum;
    // Must be one of the keys in entries(), since it is both compared with taken() and looked up
    // through kept_by().
    const char* entry;
  };
  std::vector<Case> cases = {
      {2, 158, "on_npc_snapshot"},
      {6, 682, "on_drop_page"},
      {10, 14, "on_npc_step"},
  };
  for (const std::uint16_t sub : {21, 23, 25, 28, 30, 32, 34, 36, 38, 41, 43, 45}) {
    cases.push_back({sub, 6, "handle_gm_reply"});
  }
  for (std::uint16_t sub = 50; sub <= 69; ++sub) {
    // 59 lies inside the range but does not go to the tester menu: it fills the map closed notice,
    // as the test without rights shows.
    if (sub != 59) cases.push_back({sub, 6, "handle_map_editor_reply"});
  }
  for (int id : {dialog_id::kTesterMenu, DialogBox_AdminNpcEditor::kId,
                 DialogBox_AdminDropEditor::kId}) {
    ASSERT_FALSE(windows().is_enabled(id));
  }
  // Called only to set the baseline, so that the first comparison sees nothing but the message
  // sent just before it.
  taken();
  for (const Case& c : cases) {
    // length() comes last because it fixes the final size. With a minimum of 6 the byte written at
    // offset 6 is cut off again, and the short message is 5 bytes, ending in the middle of the
    // sub-command.
    reply(MessageBuilder(kReplyId, c.sub_command).u8(6, 7).length(c.minimum - 1));
    EXPECT_EQ(taken(), "") << "sub-command " << c.sub_command << " one byte short";
    const MessageBuilder m = MessageBuilder(kReplyId, c.sub_command).u8(6, 7).length(c.minimum);
    reply(m);
    EXPECT_EQ(taken(), c.entry) << "sub-command " << c.sub_command;
    EXPECT_EQ(kept_by(c.entry), m.bytes()) << "sub-command " << c.sub_command;
  }
  EXPECT_EQ(tester().gm_reply.handed_length(), 6u) << "handed on with its own length";
  EXPECT_EQ(tester().map_editor_reply.handed_length(), 6u);
  EXPECT_TRUE(lines().empty());
}

TEST_F(GameMasterReplyTest, RepliesOfFiveBytesOrLessAndUnlistedSubCommandsAreDropped) {
  taken();
  // Nothing at all, the id without a sub-command, and the id with only half of one.
  for (const std::size_t length : {0, 4, 5}) {
    reply(MessageBuilder(kReplyId, 21).length(length));
    EXPECT_EQ(taken(), "") << length << " bytes";
  }
  reply(MessageBuilder(kReplyId, 21).length(6));
  EXPECT_EQ(taken(), "handle_gm_reply") << "6 bytes reach the tester menu, which checks its own minimum";
  EXPECT_EQ(tester().gm_reply.bytes().size(), 6u);

  for (const std::uint16_t sub : {0, 1, 3, 5, 7, 9, 20, 22, 24, 27, 46, 49, 70, 71, 2666, 65535}) {
    // 14000 bytes is more than any minimum used above, so these are dropped for their number and
    // not their length. 2666 is in the list because it means something only under the notification
    // id.
    reply(MessageBuilder(kReplyId, sub).length(14000));
    EXPECT_EQ(taken(), "") << "sub-command " << sub;
  }
  // Replies 4 and 8 only confirm a change: accepted, nothing kept.
  for (const std::uint16_t sub : {4, 8}) {
    reply(MessageBuilder(kReplyId, sub).length(14));
    EXPECT_EQ(taken(), "") << "sub-command " << sub;
  }
  // Goes straight to the router with a null pointer. The claimed 800 bytes would pass a check for
  // the 6-byte header, so the length alone does not turn this message away.
  game.route_gm_reply(nullptr, 800);
  EXPECT_EQ(taken(), "");
  EXPECT_TRUE(lines().empty());
  EXPECT_TRUE(sounds().empty());
}

TEST_F(GameMasterReplyTest, SixtyReachesTheMapEditorEntryAndSeventyDoesNot) {
  taken();
  const MessageBuilder sixty = MessageBuilder(kReplyId, 60).u8(6, 0).length(20);
  reply(sixty);
  EXPECT_EQ(taken(), "handle_map_editor_reply");
  EXPECT_EQ(tester().map_editor_reply.bytes(), sixty.bytes());
  reply(MessageBuilder(kReplyId, 70).length(20));
  EXPECT_EQ(taken(), "");
}

TEST_F(GameMasterReplyTest, ReplyTwoReachesTheClosedNpcEditorWhole) {
  ASSERT_FALSE(windows().is_enabled(DialogBox_AdminNpcEditor::kId));
  MessageBuilder m(kReplyId, 2);
  m.u8(6, 0).i16(10, 12).text(12, "Orc", 20).length(158);
  reply(m);
  EXPECT_EQ(npc_editor().snapshot_kept.bytes(), m.bytes());

  // Opened and closed again, it still takes them.
  open(DialogBox_AdminNpcEditor::kId);
  windows().disable_dialog(DialogBox_AdminNpcEditor::kId);
  // Carries 13 where the first reply had 12, so a record left over from the first reply cannot
  // satisfy the comparison.
  const MessageBuilder next = MessageBuilder(kReplyId, 2).i16(10, 13).length(158);
  reply(next);
  EXPECT_EQ(npc_editor().snapshot_kept.bytes(), next.bytes());
}

TEST_F(GameMasterReplyTest, LongRepliesReachTheWindowsWhole) {
  // No length() here: writing a byte at offset 400 makes the message 401 bytes long. The three
  // replies are far over their minimums of 158, 682 and 14, which are therefore lower bounds and
  // not exact sizes.
  reply(MessageBuilder(kReplyId, 2).u8(157, 9).u8(400, 1));
  EXPECT_EQ(npc_editor().snapshot_kept.handed_length(), 401u);
  reply(MessageBuilder(kReplyId, 6).length(5000));
  EXPECT_EQ(drop_editor().page_kept.handed_length(), 5000u);
  reply(MessageBuilder(kReplyId, 10).length(300));
  EXPECT_EQ(npc_editor().step_kept.handed_length(), 300u);
}

TEST_F(GameMasterReplyTest, MapListsReachTheTesterMenuWithTheirLength) {
  struct Case {
    const char* what;
    std::int16_t count;
    std::size_t length;
    std::string first_key;
  };
  // The count is not checked on the way, so impossible ones still have to arrive. The short case
  // claims three keys, which would need 8 + 3 * 11 = 41 bytes, but its 30 bytes hold only two.
  const Case cases[] = {
      {"negative count", -1, kMapListLength, "huntzone1"},
      {"no maps", 0, kMapListLength, ""},
      {"41 maps", 41, kMapListLength, "fightzone9"},
      {"more than a list holds", 150, kMapListLength, "huntzone1"},
      {"short", 3, 30, "huntzone1"},
      {"header only", 0, 6, ""},
      {"a key of 11 bytes", 1, kMapListLength, "abcdefghijk"},
  };
  ASSERT_FALSE(windows().is_enabled(dialog_id::kTesterMenu));
  taken();
  for (const Case& c : cases) {
    MessageBuilder m(kNotify, 2667);
    if (c.length > 6) m.i16(6, c.count);
    m.text(8, c.first_key, 11).text(19, "next", 11).length(c.length);
    notify(m);
    EXPECT_EQ(taken(), "on_map_list") << c.what;
    EXPECT_EQ(tester().map_list.handed_length(), c.length) << c.what;
    EXPECT_EQ(tester().map_list.bytes(), m.bytes()) << c.what;
  }
}

TEST_F(GameMasterReplyTest, SearchResultsReachTheItemCreatorOpenOrClosed) {
  const MessageBuilder results = MessageBuilder(kNotify, 2666).i32(6, 2).text(10, "Dagger", 41).length(2308);
  taken();
  notify(results);
  EXPECT_EQ(taken(), "set_search_results");
  EXPECT_EQ(creator().results_kept.bytes(), results.bytes());

  open(DialogBox_ItemCreator::kId);
  // Claims one result, yet ends at 12 bytes, before the 41-byte name starting at offset 10 could
  // be complete. It is still handed on with its real length, which the window needs in order to
  // stay inside the message.
  const MessageBuilder short_one = MessageBuilder(kNotify, 2666).i32(6, 1).length(12);
  notify(short_one);
  EXPECT_EQ(taken(), "set_search_results");
  EXPECT_EQ(creator().results_kept.bytes(), short_one.bytes());
  EXPECT_EQ(creator().results_kept.handed_length(), 12u);
}

// A player whose rights went (or never were) gets no game-master reply into
// a window, open or closed, each dropped with a line; the notices that act
// on any player's own game still reach it.
TEST_F(GameMasterReplyTest, WithoutTheRightsOnlyTheNoticesEveryPlayerHearsGetThrough) {
  qm::test::LogCapture log;
  open(DialogBox_AdminNpcEditor::kId);
  open(DialogBox_AdminDropEditor::kId);
  // Taken away only after the windows are open, so this covers a player who loses the rights while
  // the tools are on screen.
  player().is_game_master = 0;
  struct Case {
    std::uint16_t sub_command;
    std::size_t length;
  };
  // Every length is at or above the minimum from the first test, so missing rights are the only
  // reason for a drop. The list ends up with 5 + 12 + 19 = 36 cases, and as many log lines are
  // expected.
  std::vector<Case> cases = {{2, 158}, {4, 14}, {6, 682}, {8, 14}, {10, 14}};
  for (const std::uint16_t sub : {21, 23, 25, 28, 30, 32, 34, 36, 38, 41, 43, 45}) cases.push_back({sub, 400});
  for (std::uint16_t sub = 50; sub <= 69; ++sub) {
    if (sub != 59) cases.push_back({sub, 13392});
  }
  taken();
  for (const Case& c : cases) {
    reply(MessageBuilder(kReplyId, c.sub_command).u8(6, 2).length(c.length));
    EXPECT_EQ(taken(), "") << "sub-command " << c.sub_command;
  }
  // Replies 4 and 8 pass through none of the recorded entry points, so taken() cannot notice them;
  // an unchanged status shows that no confirmation got through.
  EXPECT_EQ(npc_editor().change_status, DialogBox_AdminNpcEditor::kNoChange);
  EXPECT_EQ(drop_editor().change_status, DialogBox_AdminDropEditor::kNoChange);
  EXPECT_EQ(log.count("reply dropped: not a game master"), cases.size());

  // An unmute, a closing countdown and a closed map.
  reply(MessageBuilder(kReplyId, 26).u8(6, 3).length(294));
  EXPECT_EQ(lines(), std::vector<std::string>{"A GM removed your mute. You can talk again."});
  reply(MessageBuilder(kReplyId, 39).u8(6, 1).i32(10, 60).i32(14, 120).length(298));
  EXPECT_NE(game.server_close_at_ms, 0);
  // This notice lives outside the fixture, so it is cleared first; otherwise one left showing by
  // an earlier test would make the check below pass.
  gm_notices::map_closed_notice() = {};
  reply(MessageBuilder(kReplyId, 59).text(6, "huntzone1", 11).length(146));
  EXPECT_TRUE(gm_notices::map_closed_notice().shown);
  // Still the same count: none of the three notices was logged as dropped.
  EXPECT_EQ(log.count("reply dropped: not a game master"), cases.size());
}

// From the game connection: the game object hands the reply to its screen,
// which gives it to the dispatcher.
TEST_F(GameMasterReplyTest, AReceivedReplyTravelsThroughTheGameScreen) {
  taken();
  const MessageBuilder m = MessageBuilder(kReplyId, 41).u8(6, 0).text(7, "ok", 10).length(226);
  // Enters one step earlier than reply(), and takes the length before the data, the reverse of
  // notify_dispatch().
  game.on_game_message(m.size(), m.data());
  EXPECT_EQ(taken(), "handle_gm_reply");
  EXPECT_EQ(tester().gm_reply.bytes(), m.bytes());
}

}  // namespace
