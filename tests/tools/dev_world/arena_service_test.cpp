// The development server's arena: "/dev arena" finds a match with two demo
// names and 10 s to accept; the arena command accepts (own bit) or rejects
// (queue cleared), and the window's opening and refresh get two live duels.
// The client, fed those answers through its own message entry, opens its
// arena window on the found match and stores what the server said.
#include "tools/dev_world/arena_service.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "client/net/messages.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/arena/arena_command.h"
#include "client/windows/arena/arena_state.h"
#include "client/world/chat/chat_messages.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/support/fresh_statics.h"
#include "tests/tools/dev_world/client_in_world.h"
#include "tests/tools/dev_world/game_test_world.h"

namespace {

namespace dw = qm::dev_world;
namespace net = qm::shared::net;
using dw::Bytes;

// The two-byte code sits right behind the four-byte message id, so a message must hold at least
// six bytes before it is passed here; nothing in the helper checks that.
int sub_code(const Bytes& m) { return net::get_u16(m.data() + 4); }

// Built with the client's own encoder, so the server is tested on the bytes the client would send.
// The two remaining fields of the command stay zero and empty because these ops are tested through
// op and arg alone.
Bytes command(std::uint8_t op, std::uint8_t arg) {
  const auto bytes = encode_arena_command({op, arg, 0, {}});
  return Bytes(bytes.begin(), bytes.end());
}

// A name field is 11 bytes wide and may be filled to its end without a terminator, so the length
// is bounded at 11 instead of relying on a closing zero. "Alba" followed by zeros gives four
// characters.
std::string name_at(const Bytes& m, std::size_t at) {
  return std::string(reinterpret_cast<const char*>(m.data() + at), ::strnlen(reinterpret_cast<const char*>(m.data() + at), 11));
}

// The connection carries the arena's queue state from one send to the next, so the order of sends
// within a test matters. Each test gets its own world and connection.
class DevArena : public ::testing::Test {
 protected:
  dw::Reply send(const Bytes& m) { return world.service.handle(conn, m, 1000); }
  dw::Reply chat(const std::string& line) { return send(make_chat_plain(20, 20, conn.character, line)); }

  dw::test_world::GameWorld world;
  dw::GameConnection conn = dw::test_world::alba_in_map(20, 20);
};

TEST_F(DevArena, TheChatCommandFindsAMatchWithTwoNamesAndTenSecondsToAccept) {
  const dw::Reply reply = chat(std::string(dw::kArenaLine));
  ASSERT_EQ(reply.messages.size(), 1u);
  const Bytes& q = reply.messages[0];
  // The size is asserted, not merely expected, because the fixed offsets below are read without
  // any further bounds check.
  ASSERT_EQ(q.size(), 62u);
  EXPECT_EQ(net::get_u32(q.data()), net::kMsgNotify);
  EXPECT_EQ(sub_code(q), 3237);
  EXPECT_EQ(q[6], 2) << "match found";
  EXPECT_EQ(q[12], 10) << "seconds to accept";
  EXPECT_EQ(q[13], 0) << "nobody accepted yet";
  EXPECT_EQ(q[14], 0) << "own index";
  EXPECT_EQ(q[15], 2);
  EXPECT_EQ(name_at(q, 18), "Alba");
  // The second name starts at 29, which is 18 plus the 11 bytes of the first.
  EXPECT_FALSE(name_at(q, 29).empty());
  EXPECT_NE(name_at(q, 29), "Alba");
  EXPECT_EQ(world.record.lines().back(), "arena match found");
}

TEST_F(DevArena, AcceptSetsTheOwnBitAndRejectClearsTheQueue) {
  // Accepting before any match was found must be answered with nothing; the same command gets a
  // reply a few lines down, once the chat line has created the match.
  EXPECT_TRUE(send(command(kArenaOpAnswerMatch, 1)).messages.empty()) << "no match waiting";
  chat(std::string(dw::kArenaLine));
  dw::Reply reply = send(command(kArenaOpAnswerMatch, 1));
  ASSERT_EQ(reply.messages.size(), 1u);
  EXPECT_EQ(sub_code(reply.messages[0]), 3237);
  EXPECT_EQ(reply.messages[0][6], 2);
  // The own index is 0, so accepting sets bit 1 << 0 and leaves the bit of the other player clear.
  EXPECT_EQ(reply.messages[0][13], 0b01);

  // The same op with argument 0 is the rejection. It follows an acceptance here, so the test also
  // shows that an accepted bit does not survive it.
  reply = send(command(kArenaOpAnswerMatch, 0));
  ASSERT_EQ(reply.messages.size(), 1u);
  const Bytes& q = reply.messages[0];
  EXPECT_EQ(q[6], 0) << "idle";
  EXPECT_EQ(q[13], 0);
  EXPECT_EQ(q[15], 0) << "no names";
  EXPECT_EQ(conn.arena.queue_state, 0);
}

TEST_F(DevArena, OpeningAndRefreshingGetTwoLiveDuels) {
  // Both ops must produce the same kind of answer, so one body checks them in turn on the same
  // connection.
  for (std::uint8_t op : {kArenaOpWindowOpened, kArenaOpRefreshDuels}) {
    const dw::Reply reply = send(command(op, 0));
    ASSERT_EQ(reply.messages.size(), 1u) << int(op);
    const Bytes& d = reply.messages[0];
    ASSERT_EQ(d.size(), 188u);
    EXPECT_EQ(sub_code(d), 3236);
    EXPECT_EQ(d[6], 2) << "count";
    for (std::size_t entry = 0; entry < 2; ++entry) {
      // Entries follow a 14-byte head and take 58 bytes each: they start at 14, 72 and 130, and
      // the third ends at 188, the size asserted above.
      const std::size_t at = 14 + entry * 58;
      EXPECT_GE(d[at], 1);
      EXPECT_LE(d[at], 3);
      // Byte 7 is a bit mask of the arenas, which count from 1: arena 3 needs bit 2, value 4.
      EXPECT_NE(d[7] & (1 << (d[at] - 1)), 0) << "its arena is marked in use";
      EXPECT_FALSE(name_at(d, at + 14).empty());
      EXPECT_FALSE(name_at(d, at + 25).empty());
    }
    EXPECT_EQ(d[14 + 2 * 58], 0) << "the third entry is empty";
  }
}

TEST_F(DevArena, OtherOpsAndBadLengthsChangeNothing) {
  chat(std::string(dw::kArenaLine));
  EXPECT_TRUE(send(command(kArenaOpCancelSearch, 0)).messages.empty());
  // This is a rejection cut by one byte. Had the server acted on it, the queue would be cleared
  // and the state checked at the end would no longer be 2.
  Bytes shorter = command(kArenaOpAnswerMatch, 0);
  shorter.pop_back();
  EXPECT_TRUE(send(shorter).messages.empty());
  EXPECT_EQ(conn.arena.queue_state, 2);
}

class ClientArena : public dw::test_world::ClientWithBag {
 protected:
  // Hands a request to the server and every answer to the client in the order sent. The assertion
  // returns only from this helper, so a test goes on after it fails.
  void deliver(const Bytes& request) {
    const dw::Reply reply = service->handle(connection, request, 0);
    ASSERT_FALSE(reply.close);
    for (const Bytes& answer : reply.messages) game.on_game_message(answer.size(), answer.data());
  }
  DialogManager& dialogs() { return *get_game_screen()->dialogs(); }

  qm::test::FreshStatics statics;
};

TEST_F(ClientArena, TheFoundMatchOpensTheArenaWindowAndTheAnswersReachTheState) {
  deliver(make_chat_plain(20, 20, "Alba", std::string(dw::kArenaLine)));
  EXPECT_TRUE(arena_match_found());
  EXPECT_TRUE(dialogs().is_enabled(kArenaWindowId));
  EXPECT_EQ(arena_state().queue.accept_seconds, 10);
  EXPECT_EQ(arena_state().queue.player_count, 2);

  deliver(command(kArenaOpAnswerMatch, 1));
  // Only the lowest bit is looked at, the one belonging to the player's own index.
  EXPECT_EQ(arena_state().queue.accepted_mask & 1, 1);

  deliver(command(kArenaOpRefreshDuels, 0));
  EXPECT_EQ(arena_state().live_duels.count, 2);

  // Rejecting comes last because it clears the match that the earlier steps depend on.
  deliver(command(kArenaOpAnswerMatch, 0));
  EXPECT_FALSE(arena_match_found());
  EXPECT_EQ(arena_state().queue.queue_state, 0);
}

}  // namespace
