// The development world's talent tree through the game service: what the
// client gets at entry and what each talent tree action answers, read back by
// the client's own handlers.
#include "tools/dev_world/tree_talent_service.h"

#include <gtest/gtest.h>

#include <array>

#include "client/core/game.h"
#include "client/net/messages.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/ui/hud/hud_command.h"
#include "client/windows/talents/dialog_box_talent_tree.h"
#include "client/world/chat/chat_messages.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/client/game_fixture.h"
#include "tests/support/fresh_statics.h"
#include "tests/tools/dev_world/client_in_world.h"
#include "tests/tools/dev_world/game_test_world.h"

namespace {

namespace dw = qm::dev_world;
using dw::Bytes;
using namespace dw::test_world;

// Joins bytes 4 and 5, low byte first, so 0x97 0x0C reads as 3223. The index is unchecked, so the
// message must hold at least six bytes.
std::uint16_t sub_code(const Bytes& m) { return static_cast<std::uint16_t>(m[4] | (m[5] << 8)); }

// Writes the action at offset 11 and its value at 15, both as 32-bit numbers. The casts keep the
// bit pattern, so -1 travels as 0xFFFFFFFF and the server sees the negative value. In the tests
// below action 1 asks for the tree, 2 learns a level, 3 chooses a talent and 4 picks a spell.
Bytes tree_command(std::int32_t action, std::int32_t value) {
  std::array<std::uint8_t, 27> b{};
  make_common_command(b.data(), dw::kCmdTalentTree, 20, 20, 0);
  qm::shared::net::put_u32(b.data() + 11, static_cast<std::uint32_t>(action));
  qm::shared::net::put_u32(b.data() + 15, static_cast<std::uint32_t>(value));
  return Bytes(b.begin(), b.end());
}

// Server state lives in conn and client state in game, and they meet only when a test passes an
// answer to to_client. A test that checks flags alone leaves the client as it was.
class DevTreeTalents : public ::testing::Test {
 protected:
  // The same connection takes each message, so talents chosen or learned by one send still count
  // for the next and the order of sends within a test matters.
  dw::Reply send(const Bytes& m) { return world.service.handle(conn, m, 1000); }
  void to_client(const dw::Reply& reply) {
    for (const Bytes& m : reply.messages) game.notify_dispatch(0x0FA314D0, m.data(), m.size());
  }
  // The one 3223 of an answer, with its flags.
  std::uint8_t flags_of(const dw::Reply& reply) {
    // EXPECT is used because ASSERT needs a void function. An empty answer returns 0xFF, which no
    // test expects, so the caller's comparison fails as well instead of reading a missing message.
    EXPECT_EQ(reply.messages.size(), 1u);
    if (reply.messages.empty()) return 0xFF;
    EXPECT_EQ(sub_code(reply.messages[0]), 3223);
    EXPECT_EQ(reply.messages[0].size(), 55u);
    return reply.messages[0][6];
  }
  // Members are built in this order and destroyed in reverse, so statics is there before the world
  // and the client and outlives both.
  qm::test::FreshStatics statics;
  GameWorld world;
  dw::GameConnection conn = alba_in_map(20, 20);
  qm::test::TestGame game;
};

TEST_F(DevTreeTalents, EntryOffersChoosingAndSendsTheConfiguration) {
  const dw::Reply entry = dw::tree_talents_at_entry(conn.tree_talents);
  // Must hold before messages[1] is read below.
  ASSERT_EQ(entry.messages.size(), 2u);
  EXPECT_EQ(sub_code(entry.messages[1]), 3224);
  EXPECT_EQ(entry.messages[1].size(), 1409u);
  to_client(entry);
  const TalentState& s = game.talent_tree;
  EXPECT_EQ(s.received, 1);
  EXPECT_EQ(s.config_received, 1);
  EXPECT_EQ(s.chosen_count(), 0);
  EXPECT_EQ(s.max_chosen, 2);
  EXPECT_LE(s.min_choose_level, dw::kDemoLevel) << "the demo character may choose";
  EXPECT_EQ(s.ziruzi_hp_price, 400);
  // The configuration repeats the built-in tables, so nothing reads differently.
  TalentState built_in = s;
  // With the mark cleared the copy stands for a client that got no configuration, so the loop
  // compares the sent tables with the built-in ones.
  built_in.config_received = 0;
  // Talents and levels both count from 1, which gives 90 pairs, with three values compared for
  // each.
  for (int t = 1; t <= 18; ++t) {
    for (int level = 1; level <= 5; ++level) {
      EXPECT_TRUE(s.is_level_available(t, level));
      EXPECT_EQ(s.level_cost(t, level).amounts, built_in.level_cost(t, level).amounts) << t << level;
      for (int v = 0; v < 3; ++v) EXPECT_FLOAT_EQ(s.level_value(t, level, v), built_in.level_value(t, level, v));
    }
  }
}

TEST_F(DevTreeTalents, RequestAnswersWithTheOpenFlag) {
  EXPECT_EQ(flags_of(send(tree_command(1, 0))), 1);
}

TEST_F(DevTreeTalents, ChooseLearnAndPickTheSpell) {
  EXPECT_EQ(flags_of(send(tree_command(2, 9))), 0) << "not chosen yet: unchanged";
  const dw::Reply chose = send(tree_command(3, 9));
  EXPECT_EQ(flags_of(chose), 2);
  to_client(chose);
  EXPECT_TRUE(game.talent_tree.is_chosen(9));
  EXPECT_EQ(game.talent_levelup_time, 0) << "a choice is no level-up";
  EXPECT_EQ(flags_of(send(tree_command(3, 9))), 0) << "chosen already";
  EXPECT_EQ(flags_of(send(tree_command(3, 5))), 2);
  EXPECT_EQ(flags_of(send(tree_command(3, 6))), 0) << "two of two chosen";
  // Fire, talent 9, is chosen by now but still at level 0, so a spell that is otherwise valid is
  // refused.
  EXPECT_EQ(flags_of(send(tree_command(4, 89))), 0) << "Fire is not at V";
  // Each answer goes to the client before the next learn, because the level is read from the
  // client's copy and must rise by one per round.
  for (int level = 1; level <= 5; ++level) {
    const dw::Reply learned = send(tree_command(2, 9));
    EXPECT_EQ(flags_of(learned), 2);
    EXPECT_EQ(learned.messages[0][7], 9);
    to_client(learned);
    EXPECT_EQ(game.talent_tree.levels[9], level);
    EXPECT_EQ(game.talent_levelup_talent, 9);
    EXPECT_EQ(game.talent_levelup_level, level);
  }
  EXPECT_EQ(game.talent_notice.kind, 4) << "Fire at V raises the legendary banner";
  EXPECT_EQ(flags_of(send(tree_command(2, 9))), 0) << "nothing above V";
  EXPECT_EQ(flags_of(send(tree_command(4, 90))), 0) << "not one of the two spells";
  const dw::Reply spell = send(tree_command(4, 93));
  EXPECT_EQ(flags_of(spell), 2);
  to_client(spell);
  EXPECT_EQ(game.talent_tree.granted_spell, 93);
  // The same request is accepted in the "/dev tree" test below, where no spell is held. Here 93
  // already is.
  EXPECT_EQ(flags_of(send(tree_command(4, 89))), 0) << "kept until a reset";
}

TEST_F(DevTreeTalents, BadValuesAnswerTheUnchangedState) {
  // 0 and 19 lie just outside talents 1 to 18, -1 and 99 are far out, and 7 is no known action. A
  // refusal still sends a 3223 with flags 0, so the client is never left without an answer in
  // these cases.
  for (const auto& c : std::array<std::array<std::int32_t, 2>, 5>{{{2, 0}, {2, 19}, {3, -1}, {3, 99}, {7, 1}}}) {
    EXPECT_EQ(flags_of(send(tree_command(c[0], c[1]))), 0) << c[0] << "/" << c[1];
  }
  EXPECT_EQ(conn.tree_talents.chosen_mask, 0u);
}

}  // namespace

#include "tools/dev_world/art_sheets.h"
#include "tools/dev_world/art_talent_tree.h"
#include "tools/dev_world/world_generator.h"

namespace {

TEST_F(DevTreeTalents, DevTreeGrantsFireFiveWithoutASpell) {
  const Bytes line = make_chat_plain(20, 20, "Alba", std::string(dw::kTreeLine));
  const dw::Reply granted = send(line);
  // 3 joins the two flags seen apart above: 1 from the plain request and 2 from a successful step.
  EXPECT_EQ(flags_of(granted), 3) << "opens the tree and reports the step";
  EXPECT_EQ(granted.messages[0][7], 9);
  to_client(granted);
  EXPECT_TRUE(game.talent_tree.is_chosen(9));
  EXPECT_EQ(game.talent_tree.levels[9], 5);
  EXPECT_EQ(game.talent_tree.granted_spell, 0);
  EXPECT_EQ(game.talent_levelup_talent, 9);
  EXPECT_EQ(game.talent_levelup_level, 5);
  EXPECT_EQ(flags_of(send(tree_command(4, 89))), 2) << "the spell can now be picked";
}

// The game's client in the demo world: the request the status overlay's
// "Choose Talents" sends, answered by the server, opens the tree window, and
// its learn button's answer starts the burst.
class ClientTree : public dw::test_world::ClientWithBag {
 protected:
  void SetUp() override {
    ClientWithBag::SetUp();
    // The bytes are copied into outbox, so they stay valid after the sender's buffer is gone.
    qm::hud::set_hud_command_sink([this](const std::uint8_t* b, std::size_t n) { outbox.emplace_back(b, b + n); });
  }
  void TearDown() override {
    // The sink captures this, so it is taken away before the fixture is torn down.
    qm::hud::set_hud_command_sink(nullptr);
    ClientWithBag::TearDown();
  }
  // Every command the client sent, through the server, answers back in.
  void flush() {
    std::vector<Bytes> sent;
    // Swapping empties outbox first. A command the client sends while handling an answer lands
    // there and waits for the next flush, and the loop never walks a vector that is growing.
    sent.swap(outbox);
    for (const Bytes& m : sent) {
      const dw::Reply reply = service->handle(connection, m, 0);
      for (const Bytes& answer : reply.messages) game.on_game_message(answer.size(), answer.data());
    }
  }
  std::vector<Bytes> outbox;
};

TEST_F(ClientTree, ChooseTalentsOpensTheTreeAndLearningStartsTheBurst) {
  DialogManager& windows = *get_game_screen()->dialogs();
  ASSERT_FALSE(windows.is_enabled(DialogBox_TalentTree::kId));
  game.request_talent_tree();
  ASSERT_EQ(outbox.size(), 1u);
  flush();
  ASSERT_TRUE(windows.is_enabled(DialogBox_TalentTree::kId));
  auto* tree = dynamic_cast<DialogBox_TalentTree*>(windows.get_dialog(DialogBox_TalentTree::kId));
  ASSERT_NE(tree, nullptr) << "window 119 is the tree, not a stand-in";
  EXPECT_EQ(tree->w, 556);

  game.choose_talent(2);
  flush();
  EXPECT_TRUE(game.talent_tree.is_chosen(2));
  EXPECT_EQ(game.talent_request_pending, 0) << "the answer ends the wait";
  game.learn_talent_level(2);
  flush();
  EXPECT_EQ(game.talent_tree.levels[2], 1);
  // The learn answer has set the level in the state, but the burst is read after the window's own
  // update, so time moves on and the window updates once.
  now += 10;
  tree->on_update();
  EXPECT_EQ(tree->animation().talent, 2);
  EXPECT_EQ(tree->animation().level, 1);
  // The state already says level 1 while the tree still shows 0, because the shown level follows
  // the burst and not the answer.
  EXPECT_EQ(tree->displayed_level(2), 0) << "lit when the burst flashes";
}

TEST(DevTalentTreeArt, TheTreeArchiveHoldsFramesZeroTo157) {
  const std::vector<qm::test::TestSprite> sprites = dw::placeholder_sprites({dw::kTalentTreeArchive, 1}, 7);
  ASSERT_EQ(sprites.size(), 1u);
  // Frames 0 to 157 make 158 rectangles, and the highest index read below is 157.
  ASSERT_EQ(sprites[0].rects.size(), 158u);
  struct Case {
    int frame, w, h;
  };
  for (const Case c : {Case{0, 64, 64}, Case{107, 64, 64}, Case{109, 72, 72}, Case{111, 96, 96},
                       Case{113, 128, 128}, Case{157, 128, 128}}) {
    EXPECT_EQ(sprites[0].rects[static_cast<std::size_t>(c.frame)].width, c.w) << c.frame;
    EXPECT_EQ(sprites[0].rects[static_cast<std::size_t>(c.frame)].height, c.h) << c.frame;
  }
  bool listed = false;
  // Or-ing over the whole list leaves listed true if at least one entry has the archive's name.
  for (const dw::PlaceholderArchive& a : dw::placeholder_archives()) listed |= a.name == dw::kTalentTreeArchive;
  EXPECT_TRUE(listed) << "the generator writes the archive the loading stage reads for sheet 101";
}

}  // namespace
