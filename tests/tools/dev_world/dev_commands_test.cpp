// The development world's "/dev" chat lines and its news answer, as the game
// service answers them and the client's readers take them.
#include "tools/dev_world/dev_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/net/map_enter.h"
#include "client/net/messages.h"
#include "client/net/news_contents.h"
#include "client/windows/news/news_entries.h"
#include "tools/dev_world/published_version.h"
#include "client/world/chat/chat_messages.h"
#include "tests/tools/dev_world/game_test_world.h"

namespace {

namespace dw = qm::dev_world;
namespace net = qm::shared::net;
using dw::Bytes;
using namespace dw::test_world;

class DevCommands : public ::testing::Test {
 protected:
  dw::Reply chat(const std::string& line) { return world.service.handle(conn, make_chat_plain(20, 20, "Alba", line), 1000); }
  GameWorld world;
  dw::GameConnection conn = alba_in_map(20, 20);
};

TEST_F(DevCommands, DevLinesAnswerTheNoticeTheyNameAndAreRecorded) {
  const struct {
    const char* line;
    std::uint16_t sub_code;
    std::size_t size;
    const char* record;
  } cases[] = {
      {"/dev shutdown 150", 2894, 0, "dev shutdown 150"},
      {"/dev shutdown 0", 2894, 0, "dev shutdown 0"},
      {"/dev revive", 3049, 6, "dev revive"},
      {"/dev map 1", 2859, 10, "dev map 1"},
      {"/dev map 0", 2859, 10, "dev map 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const dw::Reply reply = chat(c.line);
    EXPECT_FALSE(reply.close);
    ASSERT_EQ(reply.messages.size(), 1u);
    const Bytes& m = reply.messages[0];
    ASSERT_GE(m.size(), 6u);
    EXPECT_EQ(net::get_u32(m.data()), 0x0FA314D0u);
    EXPECT_EQ(net::get_u16(m.data() + 4), c.sub_code);
    if (c.size != 0) {
      EXPECT_EQ(m.size(), c.size);
    }
    EXPECT_EQ(world.record.lines().back(), c.record);
  }
}

TEST_F(DevCommands, TheNoticesCarryTheirValues) {
  const Bytes shutdown = chat("/dev shutdown 150").messages.at(0);
  EXPECT_EQ(net::get_u16(shutdown.data() + 7), 150u);
  EXPECT_EQ(shutdown.back(), 0) << "the text ends with its zero";
  EXPECT_FALSE(net::message_text_from(shutdown.data(), shutdown.size(), 9).empty());
  const Bytes map = chat("/dev map 3").messages.at(0);
  EXPECT_EQ(net::get_u16(map.data() + 6), 1u) << "shown";
  EXPECT_EQ(net::get_u16(map.data() + 8), 3u);
}

TEST_F(DevCommands, OtherLinesEchoAsBefore) {
  // The old "!" lines are global chat like any other "!" line.
  for (const char* line : {"hello", "/dev", "/dev shutdown", "/dev shutdown 70000", "/dev shutdown 5x",
                           "/dev revive now", "/dev map -1", "/dev fly 3", " /dev revive", "!dev revive",
                           "!dev shutdown 150", "!dev map 1"}) {
    SCOPED_TRACE(line);
    const dw::Reply reply = chat(line);
    ASSERT_EQ(reply.messages.size(), 1u);
    const ReceivedChat echo = read_chat_message(reply.messages[0].data(), reply.messages[0].size());
    ASSERT_TRUE(echo.valid);
    const bool global = line[0] == '!';
    EXPECT_EQ(echo.text, global ? line + 1 : line);
    EXPECT_EQ(echo.channel, global ? 2 : 0);
    EXPECT_EQ(world.record.lines().back(), "chat Alba " + std::to_string(std::string(line).size()));
  }
}

TEST_F(DevCommands, TheEchoTakesTheChannelOfTheFirstCharacter) {
  const struct {
    const char* line;
    int channel;
    const char* shown;
  } cases[] = {{"!hello", 2, "hello"}, {"~town", 3, "town"},   {"$party", 4, "party"}, {"%sell", 5, "sell"},
               {"@guild", 15, "guild"}, {"^guild", 15, "guild"}, {"local", 0, "local"}, {"!", 2, ""},
               {"/who", 0, "/who"}};
  for (const auto& c : cases) {
    const dw::Reply reply = chat(c.line);
    ASSERT_EQ(reply.messages.size(), 1u) << c.line;
    const ReceivedChat echo = read_chat_message(reply.messages[0].data(), reply.messages[0].size());
    ASSERT_TRUE(echo.valid) << c.line;
    EXPECT_EQ(echo.channel, c.channel) << c.line;
    EXPECT_EQ(echo.text, c.shown) << c.line;
  }
}

TEST_F(DevCommands, AWhisperToADemoCharacterIsAnsweredAfterItsTypingNotice) {
  const dw::Reply reply = chat("/to Bram see you at the well");
  ASSERT_EQ(reply.messages.size(), 3u);
  const ReceivedChat own = read_chat_message(reply.messages[0].data(), reply.messages[0].size());
  ASSERT_TRUE(own.valid);
  EXPECT_EQ(own.name, "Alba");
  EXPECT_EQ(own.channel, 20);
  EXPECT_EQ(own.text, "see you at the well");
  const Bytes& typing = reply.messages[1];
  ASSERT_EQ(typing.size(), 18u);
  EXPECT_EQ(net::get_u16(typing.data() + 4), 3034);
  EXPECT_EQ(typing[6], 1);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(typing.data() + 7)), "Bram");
  const ReceivedChat answer = read_chat_message(reply.messages[2].data(), reply.messages[2].size());
  ASSERT_TRUE(answer.valid);
  EXPECT_EQ(answer.name, "Bram");
  EXPECT_EQ(answer.channel, 20);
  EXPECT_EQ(answer.text, "see you at the well");
  EXPECT_EQ(world.record.lines().back(), "whisper Alba Bram");

  // Other names and oneself are plain lines.
  for (const char* line : {"/to Nobody hi", "/to Alba hi", "/to bram hi", "/to Nobody", "/to Alba"}) {
    EXPECT_EQ(chat(line).messages.size(), 1u) << line;
  }
}

TEST_F(DevCommands, ABareWhisperNameAddressesTheNextPlainLineOnly) {
  // "name channel text" for each chat line of a reply, "notice" for the rest.
  const auto said = [](const dw::Reply& reply) {
    std::vector<std::string> out;
    for (const Bytes& m : reply.messages) {
      const ReceivedChat line = read_chat_message(m.data(), m.size());
      out.push_back(line.valid ? line.name + " " + std::to_string(line.channel) + " " + line.text : "notice");
    }
    return out;
  };
  using Lines = std::vector<std::string>;
  // The client sends the name first, then the words.
  EXPECT_EQ(said(chat("/to Bram")), Lines{});
  EXPECT_EQ(said(chat("see you")), (Lines{"Alba 20 see you", "notice", "Bram 20 see you"}));
  EXPECT_EQ(world.record.lines().back(), "whisper Alba Bram");
  EXPECT_EQ(said(chat("hello all")), Lines{"Alba 0 hello all"});

  // A command line drops the held name.
  EXPECT_EQ(said(chat("/to Bram")), Lines{});
  EXPECT_EQ(said(chat("/who")), Lines{"Alba 0 /who"});
  EXPECT_EQ(said(chat("hi")), Lines{"Alba 0 hi"});
}

TEST_F(DevCommands, TheNewsRequestIsAnsweredWithTwoEntriesInEveryPhaseAfterEntry) {
  std::uint8_t request[net::kNewsRequestSize];
  net::make_news_request(request);
  for (const auto phase : {dw::GameConnection::Phase::entered, dw::GameConnection::Phase::in_map}) {
    conn.phase = phase;
    const dw::Reply reply = world.service.handle(conn, Bytes(request, request + sizeof request), 1000);
    ASSERT_EQ(reply.messages.size(), 1u);
    const Bytes& m = reply.messages[0];
    EXPECT_EQ(net::get_u32(m.data()), 0x220B3001u);
    EXPECT_EQ(m.back(), 0);
    const std::string json = net::message_text_from(m.data(), m.size(), net::kNewsTextOffset);
    const auto entries = read_news_reply(json.c_str());
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].version, dw::kPublishedVersion) << "the newest entry is the published release";
    EXPECT_FALSE(entries[0].title.empty());
    EXPECT_FALSE(entries[0].sections.empty());
    EXPECT_EQ(world.record.lines().back(), "news 2 entries");
  }
}

}  // namespace
