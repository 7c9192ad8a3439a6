// The development world's "/dev" chat lines and its news answer, as the game
// service answers them and the client's readers take them: the weather, day
// and night lines through the game's own notice entry, and the cave the
// client keeps dark read back with the client's map reader.
#include "tools/dev_world/dev_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/base/static_reset.h"
#include "client/effects/lighting/map_darkness.h"
#include "client/effects/weather/light_focus.h"
#include "client/effects/weather/weather_fx.h"
#include "client/net/map_enter.h"
#include "client/net/messages.h"
#include "client/net/news_contents.h"
#include "client/windows/news/news_entries.h"
#include "tools/dev_world/published_version.h"
#include "client/world/chat/chat_messages.h"
#include "client/world/commands/motion_messages.h"
#include "tests/tools/dev_world/client_in_world.h"
#include "tests/tools/dev_world/game_test_world.h"
#include "tools/dev_world/cave_map.h"
#include "tools/dev_world/storm_front.h"
#include "tools/dev_world/world_generator.h"

namespace {

namespace dw = qm::dev_world;
namespace net = qm::shared::net;
using dw::Bytes;
using namespace dw::test_world;

// Each test gets a fresh world and its own connection, so nothing carries from one test to the
// next. Within a test both carry over from call to call: the map, the tile, a held whisper name
// and the growing record. A check on the record's last line must therefore come before the next
// message is handled.
class DevCommands : public ::testing::Test {
 protected:
  // The line goes through the service's general message entry, as any client message does, so the
  // order in which the service tries its handlers is tested too. The sender's tile stays 20,20 in
  // the message even after a test has moved the connection, and the clock stands at 1000.
  dw::Reply chat(const std::string& line) { return world.service.handle(conn, make_chat_plain(20, 20, "Alba", line), 1000); }
  GameWorld world;
  dw::GameConnection conn = alba_in_map(20, 20);
};

// A recognised line gives exactly one notice and is recorded without its slash. A shutdown of 0
// and a map of 0 are valid values, not missing ones.
TEST_F(DevCommands, DevLinesAnswerTheNoticeTheyNameAndAreRecorded) {
  // A size of 0 means the length is not compared, which the shutdown rows need because their
  // notice ends in text. The other sizes are exact, so "/dev revive" must be a bare six-byte
  // header with nothing after it.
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
    // The header is a 32-bit message id and a 16-bit sub-code, six bytes together. The assert must
    // precede the reads at 0 and 4, which would otherwise run past a short message.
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
  // The reply is a temporary, so the message is copied out of it before the next statement. Using
  // at() makes an empty reply throw instead of reading past the vector.
  const Bytes shutdown = chat("/dev shutdown 150").messages.at(0);
  // The number sits at the odd offset 7, after the six-byte header and one more byte, and its two
  // bytes lead straight to the text at 9.
  EXPECT_EQ(net::get_u16(shutdown.data() + 7), 150u);
  EXPECT_EQ(shutdown.back(), 0) << "the text ends with its zero";
  EXPECT_FALSE(net::message_text_from(shutdown.data(), shutdown.size(), 9).empty());
  const Bytes map = chat("/dev map 3").messages.at(0);
  // Two 16-bit words follow the header, at 6 and 8, which makes the ten bytes that the map rows of
  // the previous test expect.
  EXPECT_EQ(net::get_u16(map.data() + 6), 1u) << "shown";
  EXPECT_EQ(net::get_u16(map.data() + 8), 3u);
}

// The weather and day-phase notices are seven bytes, their value at 6.
TEST_F(DevCommands, TheWeatherAndDayLinesSendTheirWorldStateNotice) {
  // A word without a number has a default, 2 for rain and 5 for snow, and the record names the
  // number sent rather than the text typed: "/dev rain" is recorded as "dev rain 2". Night and day
  // take no number and always send 2 and 1.
  const struct {
    const char* line;
    std::uint16_t sub_code;
    std::uint8_t value;
    const char* record;
  } cases[] = {
      {"/dev rain 3", 2893, 3, "dev rain 3"}, {"/dev rain", 2893, 2, "dev rain 2"},
      {"/dev rain 1", 2893, 1, "dev rain 1"}, {"/dev rain 0", 2893, 0, "dev rain 0"},
      {"/dev snow 6", 2893, 6, "dev snow 6"}, {"/dev snow", 2893, 5, "dev snow 5"},
      {"/dev snow 4", 2893, 4, "dev snow 4"}, {"/dev snow 0", 2893, 0, "dev snow 0"},
      // Either word takes any kind: the number is what is sent.
      {"/dev rain 5", 2893, 5, "dev rain 5"}, {"/dev snow 2", 2893, 2, "dev snow 2"},
      {"/dev night", 2881, 2, "dev night"},   {"/dev day", 2881, 1, "dev day"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const dw::Reply reply = chat(c.line);
    EXPECT_FALSE(reply.close);
    ASSERT_EQ(reply.messages.size(), 1u);
    const Bytes& m = reply.messages[0];
    // Four bytes of id, two of sub-code and one of value make seven. The exact size also covers
    // the read of byte 6 below.
    ASSERT_EQ(m.size(), 7u);
    EXPECT_EQ(net::get_u32(m.data()), 0x0FA314D0u);
    EXPECT_EQ(net::get_u16(m.data() + 4), c.sub_code);
    EXPECT_EQ(m[6], c.value);
    EXPECT_EQ(world.record.lines().back(), c.record);
  }
}

// These are near misses that must fall through to ordinary chat: a missing or trailing part, a
// leading space, an unknown word, or a number out of range. The large numbers guard against
// wrapping: 256 cut to a byte would be 0 and stop the snow, and 70000 cut to 16 bits would be a
// shutdown of 4464.
TEST_F(DevCommands, OtherLinesEchoAsBefore) {
  // The old "!" lines are global chat like any other "!" line.
  for (const char* line : {"hello", "/dev", "/dev shutdown", "/dev shutdown 70000", "/dev shutdown 5x",
                           "/dev revive now", "/dev map -1", "/dev fly 3", " /dev revive", "!dev revive",
                           "!dev shutdown 150", "!dev map 1", "/dev rain 7", "/dev snow 256", "/dev rain x",
                           "/dev rain -1", "/dev rain ", "/dev snow 3 4", "/dev night 2", "/dev day now", "/dev dawn",
                           "/dev cave now", "/dev caves"}) {
    SCOPED_TRACE(line);
    const dw::Reply reply = chat(line);
    ASSERT_EQ(reply.messages.size(), 1u);
    const ReceivedChat echo = read_chat_message(reply.messages[0].data(), reply.messages[0].size());
    ASSERT_TRUE(echo.valid);
    // A leading "!" picks channel 2 and is taken off the text, so "!dev map 1" comes back as "dev
    // map 1" on that channel and still does not act as a command.
    const bool global = line[0] == '!';
    EXPECT_EQ(echo.text, global ? line + 1 : line);
    EXPECT_EQ(echo.channel, global ? 2 : 0);
    // The record holds the sender and the length of the line as typed, not its words. The "!" is
    // counted although the echo drops it: "!dev map 1" is recorded as "chat Alba 10".
    EXPECT_EQ(world.record.lines().back(), "chat Alba " + std::to_string(std::string(line).size()));
  }
}

TEST_F(DevCommands, TheEchoTakesTheChannelOfTheFirstCharacter) {
  // The prefix character is removed from the shown text, and two of them, "@" and "^", lead to the
  // same channel 15. A lone "!" is still a valid message with empty text, while the slash of
  // "/who" is no prefix and stays in the text.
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
  // The order matters to the reader of the chat: first the sender's own line, then the notice that
  // the other is typing, then the answer. The demo character answers by repeating the words, so
  // both chat lines carry the same text and differ in the name.
  ASSERT_EQ(reply.messages.size(), 3u);
  const ReceivedChat own = read_chat_message(reply.messages[0].data(), reply.messages[0].size());
  ASSERT_TRUE(own.valid);
  EXPECT_EQ(own.name, "Alba");
  EXPECT_EQ(own.channel, 20);
  EXPECT_EQ(own.text, "see you at the well");
  const Bytes& typing = reply.messages[1];
  // The header takes six bytes, the flag sits at 6 and the name starts at 7, which leaves eleven
  // bytes for the name. "Bram" and its zero use five of them.
  ASSERT_EQ(typing.size(), 18u);
  EXPECT_EQ(net::get_u16(typing.data() + 4), 3034);
  EXPECT_EQ(typing[6], 1);
  // The name is read up to its first zero byte, so this line relies on the service ending the name
  // inside the message. The size assert above makes sure the field itself is there.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(typing.data() + 7)), "Bram");
  const ReceivedChat answer = read_chat_message(reply.messages[2].data(), reply.messages[2].size());
  ASSERT_TRUE(answer.valid);
  EXPECT_EQ(answer.name, "Bram");
  EXPECT_EQ(answer.channel, 20);
  EXPECT_EQ(answer.text, "see you at the well");
  EXPECT_EQ(world.record.lines().back(), "whisper Alba Bram");

  // Other names and oneself are plain lines.
  for (const char* line : {"/to Nobody hi", "/to Alba hi", "/to bram hi", "/to Nobody", "/to Alba"}) {
    // One message means an echo without typing notice or answer. Names are matched with their
    // case, so "bram" is not "Bram". A bare "/to Nobody" is echoed too, whereas a bare name of a
    // demo character gives no message at all and is held for the next line.
    EXPECT_EQ(chat(line).messages.size(), 1u) << line;
  }
}

TEST_F(DevCommands, ABareWhisperNameAddressesTheNextPlainLineOnly) {
  // "name channel text" for each chat line of a reply, "notice" for the rest.
  const auto said = [](const dw::Reply& reply) {
    std::vector<std::string> out;
    for (const Bytes& m : reply.messages) {
      // The chat reader doubles as the sorter: what it does not accept as a chat line is listed as
      // "notice". A whole reply can then be compared as one list, with its order and count.
      const ReceivedChat line = read_chat_message(m.data(), m.size());
      out.push_back(line.valid ? line.name + " " + std::to_string(line.channel) + " " + line.text : "notice");
    }
    return out;
  };
  using Lines = std::vector<std::string>;
  // The client sends the name first, then the words.
  EXPECT_EQ(said(chat("/to Bram")), Lines{});
  // The held name turns this plain line into the same three-message whisper that "/to Bram see
  // you" would give.
  EXPECT_EQ(said(chat("see you")), (Lines{"Alba 20 see you", "notice", "Bram 20 see you"}));
  EXPECT_EQ(world.record.lines().back(), "whisper Alba Bram");
  // The name was used up by the line before, so this one is local chat on channel 0 again.
  EXPECT_EQ(said(chat("hello all")), Lines{"Alba 0 hello all"});

  // A command line drops the held name.
  EXPECT_EQ(said(chat("/to Bram")), Lines{});
  // "/who" is echoed as a plain line and is not whispered to Bram, yet it clears the name. The
  // "hi" after it would otherwise go out on channel 20 with two more messages.
  EXPECT_EQ(said(chat("/who")), Lines{"Alba 0 /who"});
  EXPECT_EQ(said(chat("hi")), Lines{"Alba 0 hi"});
}

TEST_F(DevCommands, TheNewsRequestIsAnsweredWithTwoEntriesInEveryPhaseAfterEntry) {
  std::uint8_t request[net::kNewsRequestSize];
  net::make_news_request(request);
  // The phase is set directly on the connection, without the messages that normally lead to it, so
  // the same request can be tried in both phases on one connection.
  for (const auto phase : {dw::GameConnection::Phase::entered, dw::GameConnection::Phase::in_map}) {
    conn.phase = phase;
    const dw::Reply reply = world.service.handle(conn, Bytes(request, request + sizeof request), 1000);
    ASSERT_EQ(reply.messages.size(), 1u);
    const Bytes& m = reply.messages[0];
    EXPECT_EQ(net::get_u32(m.data()), 0x220B3001u);
    // The text must end with a zero as the last byte, since the reader takes it as a string from
    // kNewsTextOffset on.
    EXPECT_EQ(m.back(), 0);
    const std::string json = net::message_text_from(m.data(), m.size(), net::kNewsTextOffset);
    const auto entries = read_news_reply(json.c_str());
    // The assert stops the test before entries[0] is read from a list that could be empty if the
    // text did not parse.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].version, dw::kPublishedVersion) << "the newest entry is the published release";
    EXPECT_FALSE(entries[0].title.empty());
    EXPECT_FALSE(entries[0].sections.empty());
    EXPECT_EQ(world.record.lines().back(), "news 2 entries");
  }
}

TEST_F(DevCommands, TheCaveLineEntersTheDarkMapAndTypedAgainReturnsWhereThePlayerStood) {
  // The tile is saved before the chat line, because entering the cave overwrites the connection's
  // position.
  const dw::Tile before{conn.tile_x, conn.tile_y};
  const dw::Reply in = chat("/dev cave");
  ASSERT_FALSE(in.close);
  // The reply may hold other messages beside the map enter, so the helper picks that one out. The
  // reply is kept in a local because the result is a pointer that is used further down.
  const Bytes* enter = map_enter_in(in.messages);
  ASSERT_NE(enter, nullptr);
  const std::optional<net::MapEnterMessage> entered = net::read_map_enter(enter->data(), enter->size());
  ASSERT_TRUE(entered.has_value());
  EXPECT_EQ(entered->map_key, "deathzone");
  EXPECT_EQ(map_darkness_kind(entered->map_key), 2) << "a map the client keeps dark";
  EXPECT_EQ(conn.map_key, dw::kCaveMapKey);
  EXPECT_EQ((dw::Tile{conn.tile_x, conn.tile_y}), dw::kCaveArrival);
  EXPECT_EQ(world.record.lines().back(), "dev cave deathzone 16 16");

  // The cave is walked by its own walls, with nobody else in it.
  conn.npcs = {{dw::kFirstDemoNpcId, 0, {dw::kCaveArrival.x + 1, dw::kCaveArrival.y}}};
  MotionMessage step{};
  // The step starts on the arrival tile 16,16 and direction 3 leads one tile east, to 17,16. That
  // is the very tile the test has just given to an NPC, so the recorded walk shows that the
  // connection's NPC list does not block steps in the cave.
  make_motion_message(step, 1, static_cast<std::int16_t>(conn.tile_x), static_cast<std::int16_t>(conn.tile_y), 3, 0,
                      0, 0, 77);
  world.service.handle(conn, Bytes(step.begin(), step.end()), 1000);
  EXPECT_EQ(world.record.lines().back(), "walk 17 16");
  // The connection is put beside the west wall by hand, and the motion message must name the same
  // tile 1,5. Direction 7 then leads to 0,5, which the cave's own ground refuses.
  conn.tile_x = 1;
  conn.tile_y = 5;
  make_motion_message(step, 1, 1, 5, 7, 0, 0, 0, 78);
  world.service.handle(conn, Bytes(step.begin(), step.end()), 1000);
  EXPECT_EQ(world.record.lines().back(), "walk-refused 0 5 blocked") << "the cave's wall";

  // The second line is sent while the connection stands at 1,5, far from the arrival tile. The way
  // back must come from the position kept on entry and not from where the player stands in the
  // cave.
  const dw::Reply out = chat("/dev cave");
  const Bytes* home = map_enter_in(out.messages);
  ASSERT_NE(home, nullptr);
  const std::optional<net::MapEnterMessage> back = net::read_map_enter(home->data(), home->size());
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->map_key, dw::kDemoMapKey);
  EXPECT_EQ(conn.map_key, dw::kDemoMapKey);
  EXPECT_EQ((dw::Tile{conn.tile_x, conn.tile_y}), before);
  EXPECT_EQ(world.record.lines().back(),
            "dev cave huntzone1 " + std::to_string(before.x) + " " + std::to_string(before.y));
}

// Server and client get the cave's ground by different ways, one from cave_map() and one from the
// written file. If they disagreed on a tile, the client would walk where the server refuses, or
// stop where it allows.
TEST(DevCaveGround, TheServersCaveIsTheSmallFileTheGeneratorWrites) {
  qm::test::TempDir dir;
  dw::write_cave_map(dir.path());
  EXPECT_LT(std::filesystem::file_size(dir.path() / dw::kCaveMapPath), 16u * 1024u);
  // The map is opened by its relative path, so the working directory must be the one the file was
  // written to. This object is declared after the temporary directory and is therefore destroyed
  // before it.
  qm::test::ScopedWorkingDir cwd{dir.path()};
  auto file = std::make_unique<CMapData>(nullptr);
  file->open_map_data_file(dw::kCaveMapPath);
  const dw::DemoMap served = dw::cave_map();
  // The sizes are asserted first because the loops below take their limits from the served map and
  // use them to index the file's tiles.
  ASSERT_EQ(served.width(), file->map_size_x);
  ASSERT_EQ(served.height(), file->map_size_y);
  int open = 0;
  for (int y = 0; y < served.height(); ++y) {
    for (int x = 0; x < served.width(); ++x) {
      const MapTile* tile = file->tile_at(x, y);
      ASSERT_NE(tile, nullptr);
      EXPECT_EQ(served.walkable(x, y), tile->walkable != 0) << x << "," << y;
      open += served.walkable(x, y) ? 1 : 0;
    }
  }
  // Two maps that are blocked everywhere would agree on each tile, so the count makes sure that
  // more than half of the ground is open.
  EXPECT_GT(open, served.width() * served.height() / 2);
  EXPECT_TRUE(served.walkable(dw::kCaveArrival.x, dw::kCaveArrival.y));
  EXPECT_FALSE(served.walkable(0, 0));
  EXPECT_FALSE(served.walkable(dw::kCavePillarInset, dw::kCavePillarInset)) << "a pillar";
}

// The game's own notice entry and map enter take the lines in the generated world.
class ClientDevLines : public dw::test_world::ClientWithBag {
 protected:
  // The process-wide state is reset before the base class builds the client, so the client does
  // not start with an earlier test's weather. TearDown runs the other way round and takes the
  // client down before resetting what it uses.
  void SetUp() override {
    qm::shared::reset_process_statics();
    WeatherFx::instance().reset();
    ClientWithBag::SetUp();
  }
  void TearDown() override {
    ClientWithBag::TearDown();
    WeatherFx::instance().reset();
    qm::shared::reset_process_statics();
  }
  // Unlike the chat helper above, the message carries the connection's present tile, so the line
  // stays consistent after a map change. The service time is 6000, from which the storm test
  // counts its refreshes. The asserts here end this helper but not the test that called it.
  void say(const std::string& line) {
    const dw::Reply reply = service->handle(
        connection,
        make_chat_plain(static_cast<std::int16_t>(connection.tile_x), static_cast<std::int16_t>(connection.tile_y),
                        "Alba", line),
        6000);
    ASSERT_FALSE(reply.close);
    for (const Bytes& m : reply.messages) {
      // A map enter has an entry of its own in the client, and the rest go through the general
      // one. The two take pointer and size in opposite order.
      if (dw::test_world::id_of(m) == net::kMsgMapEnter) {
        game.on_map_enter(m.data(), m.size());
      } else {
        game.on_game_message(m.size(), m.data());
      }
    }
  }
};

TEST_F(ClientDevLines, TheClientTakesTheWeatherAndTheDayPhase) {
  WeatherFx& weather = WeatherFx::instance();
  say("/dev rain 3");
  EXPECT_EQ(weather.server_kind(), 3);
  EXPECT_TRUE(weather.weather_on());
  say("/dev snow");
  // The bare word sends the default 5, and it replaces the rain without a "/dev rain 0" in
  // between.
  EXPECT_EQ(weather.server_kind(), 5);
  say("/dev rain 0");
  EXPECT_EQ(weather.server_kind(), 0);
  EXPECT_FALSE(weather.weather_on());
  say("/dev night");
  EXPECT_EQ(weather.day_phase(), 2);
  EXPECT_EQ(light_level(), 2);
  say("/dev day");
  EXPECT_EQ(weather.day_phase(), 1);
  EXPECT_EQ(light_level(), 1);
}

// The storm front stands over the player's tile while it blows: the server
// sends it again before the client would let it lapse, and "off" ends it.
TEST_F(ClientDevLines, TheStormLineBlowsAFrontOverThePlayerUntilItIsTurnedOff) {
  // Runs the service's timed work at the given time, hands what it sends to the client and returns
  // the number of messages, so a test can tell a silent tick from a refresh.
  const auto tick = [&](std::uint64_t now) {
    const dw::Reply reply = service->tick(connection, now);
    for (const Bytes& m : reply.messages) game.on_game_message(m.size(), m.data());
    return reply.messages.size();
  };
  float x = 0.0f, y = 0.0f, radius = 0.0f, fall = 0.0f;
  EXPECT_FALSE(get_light_focus(x, y, radius, fall));
  say(std::string(dw::kStormLine));
  EXPECT_EQ(world.record.lines().back(), "dev storm at " + std::to_string(connection.tile_x) + " " +
                                     std::to_string(connection.tile_y));
  ASSERT_TRUE(get_light_focus(x, y, radius, fall));
  EXPECT_FLOAT_EQ(x, static_cast<float>(connection.tile_x));
  EXPECT_FLOAT_EQ(y, static_cast<float>(connection.tile_y));
  EXPECT_FLOAT_EQ(radius, dw::kStormRadius);
  EXPECT_FLOAT_EQ(fall, dw::kStormFallWidth);
  std::uint32_t elapsed = 0;
  bool approaching = false;
  EXPECT_TRUE(get_light_transition(light_focus().start, elapsed, approaching));
  EXPECT_TRUE(approaching) << "the approaching banner";

  const std::uint32_t first = light_focus().start;
  // The front was sent at 6000, so the next sending is due at exactly 6000 plus the interval: one
  // millisecond earlier the tick stays silent. The ticks must go forward in this order, as the
  // second one triggers the refresh.
  EXPECT_EQ(tick(6000 + dw::kStormRefreshMs - 1), 0u);
  ASSERT_EQ(tick(6000 + dw::kStormRefreshMs), 1u);
  EXPECT_TRUE(light_focus().active);
  // An equal start is accepted, since the test does not move the client's clock between the two
  // sendings.
  EXPECT_GE(light_focus().start, first) << "the front was sent again";
  // This relation between the two constants keeps the front standing: with a refresh interval as
  // long as the client's timeout, the front could lapse between two sendings.
  EXPECT_LT(dw::kStormRefreshMs, kLightFocusTimeoutMs);

  say(std::string(dw::kStormOffLine));
  EXPECT_EQ(world.record.lines().back(), "dev storm off");
  EXPECT_FALSE(get_light_focus(x, y, radius, fall));
  EXPECT_EQ(tick(6000 + 10 * dw::kStormRefreshMs), 0u) << "no front once it is off";
  // A second "off" is accepted without a storm and gets a record line of its own.
  say(std::string(dw::kStormOffLine));
  EXPECT_EQ(world.record.lines().back(), "dev storm off: none blows");
}

TEST_F(ClientDevLines, TheClientStandsInTheDarkCaveOnTheServersGroundAndComesBack) {
  const dw::Tile before{connection.tile_x, connection.tile_y};
  say("/dev cave");
  EXPECT_EQ(game.map_key, dw::kCaveMapKey);
  EXPECT_EQ(map_darkness_kind(game.map_key), 2);
  ASSERT_NE(game.map_data, nullptr);
  ASSERT_EQ(game.map_data->map_size_x, dw::kCaveMapSize);
  const dw::DemoMap served = dw::cave_map();
  // Compares the ground the client loaded on its map enter with the server's, tile by tile, this
  // time within the running client rather than from a file opened on its own.
  for (int y = 0; y < served.height(); ++y) {
    for (int x = 0; x < served.width(); ++x) {
      const MapTile* tile = game.map_data->tile_at(x, y);
      ASSERT_NE(tile, nullptr);
      EXPECT_EQ(tile->walkable != 0, served.walkable(x, y)) << x << "," << y;
    }
  }
  // The bag's worn torch can be lit there.
  EXPECT_GE(game.equipped_torch_slot(), 0);
  EXPECT_TRUE(game.can_toggle_torch());
  EXPECT_GT(game.torch_seconds_left(), 0);

  say("/dev cave");
  EXPECT_EQ(game.map_key, dw::kDemoMapKey);
  EXPECT_EQ(map_darkness_kind(game.map_key), 0);
  EXPECT_EQ((dw::Tile{connection.tile_x, connection.tile_y}), before);
}

}  // namespace
