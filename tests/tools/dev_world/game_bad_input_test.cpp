// Messages that are malformed or come out of order: each gets one
// "bad-message" line and ends the connection (with the entry refusal while
// the client still waits for its entry), never a throw or a read past the
// message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/net/messages.h"
#include "client/net/static_data_messages.h"
#include "client/world/chat/chat_messages.h"
#include "client/world/commands/motion_messages.h"
#include "tests/tools/dev_world/game_test_world.h"

namespace {

namespace dw = qm::dev_world;
namespace net = qm::shared::net;
using dw::Bytes;
using Phase = dw::GameConnection::Phase;
using namespace dw::test_world;

// A well-formed walk, 25 bytes long. The cases send it whole in the wrong phase, or cut to 24 and
// padded to 26 in the right one.
Bytes walk_north() {
  MotionMessage m{};
  make_motion_message(m, 1, 20, 20, 1, 0, 0, 0, 7);
  return Bytes(m.begin(), m.end());
}

Bytes all_tables() {
  Bytes out(net::kTableRequestSize);
  net::make_table_request(out.data(), {true, true, true, true, true, true, true, true});
  return out;
}

// Takes the message by value, as the two helpers below do, so the shared originals stay intact. An
// offset outside the message makes at() throw instead of writing past the end.
Bytes with_byte(Bytes bytes, std::size_t at, std::uint8_t value) {
  bytes.at(at) = value;
  return bytes;
}

// Cuts the message or pads it with zeros, so a message made one byte too long differs from the
// good one only by a trailing zero.
Bytes resized(Bytes bytes, std::size_t size) {
  bytes.resize(size, 0);
  return bytes;
}

// `count` copies of `value` written over the bytes from `at`.
Bytes filled(Bytes bytes, std::size_t at, std::size_t count, std::uint8_t value) {
  for (std::size_t i = 0; i < count; ++i) bytes.at(at + i) = value;
  return bytes;
}

TEST(GameBadInput, EachIsRecordedAndEndsTheConnection) {
  // These four are well-formed, so a case fails only through its phase or the one change made to
  // it. The good sizes are 61 bytes for the entry and 581 for the init-data request, which is 61
  // bytes followed by eight hashes of 65.
  const Bytes entry = entry_message("Alba", "alba", "0123456789abcdef");
  const Bytes init_request = init_data_request("Alba", "alba");
  const Bytes chat = make_chat_plain(20, 20, "Alba", "hi");
  Bytes keep_alive(net::kKeepAliveSize);
  net::make_keep_alive(keep_alive.data(), 5);

  struct Case {
    const char* what;
    Phase phase;
    bool cache_checked;
    Bytes message;
  };
  // Each row aims at one fault and keeps the rest valid. Filling 65 bytes from 61 + 65 * 3 = 256
  // overwrites the whole fourth hash, its end included. Chat text starts at byte 22, so the line
  // cut to 24 bytes has an 'x' where its end should be. The oversize chat line does finish with a
  // zero, at byte kMaxClientMessage, which leaves its length as the only thing wrong.
  const std::vector<Case> cases = {
      // Waiting for the entry.
      {"an empty message", Phase::awaiting_entry, false, {}},
      {"a message without its type", Phase::awaiting_entry, false, {0x05, 0x02, 0x04, 0x05, 0x00}},
      {"an oversize message", Phase::awaiting_entry, false, resized(entry, dw::kMaxClientMessage + 1)},
      {"a game entry one byte short", Phase::awaiting_entry, false, resized(entry, 60)},
      {"a game entry one byte long", Phase::awaiting_entry, false, resized(entry, 62)},
      {"a character name without its end", Phase::awaiting_entry, false, filled(entry, 6, 11, 'A')},
      {"an account name without its end", Phase::awaiting_entry, false, filled(entry, 17, 11, 'a')},
      {"a password without its end", Phase::awaiting_entry, false, filled(entry, 28, 11, 'p')},
      {"a ticket without its end", Phase::awaiting_entry, false, filled(entry, 40, 20, 't')},
      {"a walk before the entry", Phase::awaiting_entry, false, walk_north()},
      {"a table request before the entry", Phase::awaiting_entry, false, all_tables()},
      {"an init-data request before the entry", Phase::awaiting_entry, false, init_request},
      {"chat before the entry", Phase::awaiting_entry, false, chat},
      {"an unknown message before the entry", Phase::awaiting_entry, false, Bytes(10, 0xEE)},
      // Entered, before map enter.
      {"a walk before map enter", Phase::entered, true, walk_north()},
      {"chat before map enter", Phase::entered, true, chat},
      {"tables before the cache check", Phase::entered, false, all_tables()},
      {"a second init-data request", Phase::entered, true, init_request},
      {"a second game entry", Phase::entered, false, entry},
      {"an init-data request one byte short", Phase::entered, false, resized(init_request, 580)},
      {"an init-data request for another character", Phase::entered, false, init_data_request("Bram", "bram")},
      {"a hash without its end", Phase::entered, false, filled(init_request, 61 + 65 * 3, 65, 'f')},
      {"a table request one byte short", Phase::entered, true, resized(all_tables(), 13)},
      {"a keep-alive one byte short", Phase::entered, false, resized(keep_alive, 14)},
      // In the map.
      {"a motion request of 24 bytes", Phase::in_map, true, resized(walk_north(), 24)},
      {"a motion request of 26 bytes", Phase::in_map, true, resized(walk_north(), 26)},
      {"a chat line of its header only", Phase::in_map, true, resized(chat, 22)},
      {"a chat line without its end", Phase::in_map, true, with_byte(resized(chat, 24), 23, 'x')},
      {"a link chat line cut inside its records", Phase::in_map, true,
       resized(make_chat_links(20, 20, "Alba", {}, "hi"), 100)},
      {"a game entry in the map", Phase::in_map, true, entry},
      {"an init-data request in the map", Phase::in_map, true, init_request},
      {"an oversize chat line", Phase::in_map, true,
       with_byte(filled(resized(chat, dw::kMaxClientMessage + 1), 22, dw::kMaxClientMessage - 22, 'x'),
                 dw::kMaxClientMessage, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new world for each case keeps the record empty at the start, which the count of exactly
    // one line relies on.
    GameWorld world;
    dw::GameConnection conn;
    // The phase is set directly instead of playing through the entry, so the account, character
    // and tile that belong to it are filled in by hand. The names matter to the case that asks for
    // Bram on Alba's connection.
    conn.phase = c.phase;
    conn.cache_checked = c.cache_checked;
    conn.account = "alba";
    conn.character = "Alba";
    conn.tile_x = 20;
    conn.tile_y = 20;
    dw::Reply reply;
    // The reply is declared outside the macro because the assignment happens in the macro's own
    // block and the checks below still need the result.
    ASSERT_NO_THROW(reply = world.service.handle(conn, c.message, 1000));
    EXPECT_TRUE(reply.close);
    // Only a client still waiting for its entry is told anything, namely the refusal. In the later
    // phases the connection closes without a message.
    if (c.phase == Phase::awaiting_entry) {
      ASSERT_EQ(reply.messages.size(), 1u);
      EXPECT_EQ(id_of(reply.messages[0]), net::kMsgInitData);
      EXPECT_EQ(type_of(reply.messages[0]), net::kInitDataRefused);
    } else {
      EXPECT_TRUE(reply.messages.empty());
    }
    ASSERT_EQ(world.record.lines().size(), 1u);
    // rfind with position 0 can match only at the very start, so this tests the prefix of the
    // line.
    EXPECT_EQ(world.record.lines()[0].rfind("bad-message ", 0), 0u) << world.record.lines()[0];
    EXPECT_EQ(conn.phase, c.phase) << "a bad message moves nothing on";
    // Even the entries that are wrong by a single byte must not claim the world.
    EXPECT_FALSE(world.service.world_taken());

    // The connection is done: even a good message is no longer answered.
    const dw::Reply after = world.service.handle(conn, keep_alive, 1000);
    EXPECT_TRUE(after.close);
    EXPECT_TRUE(after.messages.empty());
    EXPECT_EQ(world.record.lines().size(), 1u);
  }
}

}  // namespace
