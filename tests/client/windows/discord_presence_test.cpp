// The presence against a stand-in Discord client listening on its pipe in a
// temporary runtime folder: handshake, activities, pings, reconnect pacing.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "client/assets/clock.h"
#include "client/windows/options/discord_presence.h"
#include "client/windows/options/discord_presence_frames.h"
#include "client/world/player/player_record.h"
#include "common/byte_order.h"
#include "tests/client/game_fixture.h"
#include "tests/support/net_log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

// Runs the presence functions against a Unix stream socket served by the test itself, so no step
// happens on its own: a call on the client side reads and writes, then the server end looks at
// what arrived. On the wire a frame is an opcode and a payload length, both 32-bit little-endian,
// followed by the payload. The fixture holds the millisecond clock and the runtime folder, which
// makes reconnect pacing and pipe lookup repeatable. A usual session is accept, read the
// handshake, send READY, poll, read the activity. The DiscordFrames tests need no socket and give
// bytes straight to the frame functions.
struct Frame {
  std::uint32_t opcode = 0;
  std::string payload;
};

// Listens on "discord-ipc-0" and speaks the framing from the other side.
class FakeDiscord {
 public:
  explicit FakeDiscord(const std::filesystem::path& folder) {
    listen_fd_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = (folder / "discord-ipc-0").string();
    // The extra byte carries the terminating zero along.
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    EXPECT_EQ(::bind(listen_fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    // The backlog lets the client's connect finish before accept_one runs, which a test doing both
    // sides in turn depends on.
    EXPECT_EQ(::listen(listen_fd_, 4), 0);
    ::fcntl(listen_fd_, F_SETFL, O_NONBLOCK);
  }
  ~FakeDiscord() {
    drop();
    ::close(listen_fd_);
  }

  // Takes a waiting connection, if any.
  bool accept_one() {
    // The listening socket is non-blocking, so with nobody waiting this fails at once and a test
    // can assert that no connection was attempted.
    const int fd = ::accept(listen_fd_, nullptr, nullptr);
    if (fd < 0) return false;
    // The previous peer is closed only once a new one is in hand; a failed accept leaves the
    // current connection as it was.
    drop();
    peer_fd_ = fd;
    // On Linux an accepted socket does not inherit O_NONBLOCK, so reads block; the limit turns a
    // silent client into a failed read and not a hang.
    timeval timeout{2, 0};
    ::setsockopt(peer_fd_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
    return true;
  }
  // The -1 marks "no peer", so dropping twice, as a test and then the destructor do, closes the
  // descriptor once.
  void drop() {
    if (peer_fd_ >= 0) ::close(peer_fd_);
    peer_fd_ = -1;
  }

  // Header and payload go out in one write. A failed assertion leaves only this helper, and the
  // calling test runs on.
  void send(std::uint32_t opcode, const std::string& payload) {
    std::string frame(8, '\0');
    qm::common::store_le32(reinterpret_cast<std::uint8_t*>(frame.data()), opcode);
    qm::common::store_le32(reinterpret_cast<std::uint8_t*>(frame.data()) + 4,
                           static_cast<std::uint32_t>(payload.size()));
    frame += payload;
    ASSERT_EQ(::write(peer_fd_, frame.data(), frame.size()), static_cast<ssize_t>(frame.size()));
  }

  // The next frame, or nothing when the client closed or sent nothing in 2 s.
  std::optional<Frame> receive() {
    std::uint8_t header[8];
    if (!read_exact(header, 8)) return std::nullopt;
    Frame frame;
    frame.opcode = qm::common::load_le32(header);
    frame.payload.resize(qm::common::load_le32(header + 4));
    // An empty payload succeeds without touching the socket, because read_exact has nothing to
    // wait for.
    if (!read_exact(reinterpret_cast<std::uint8_t*>(frame.payload.data()), frame.payload.size())) {
      return std::nullopt;
    }
    return frame;
  }

  // True when the client's end is closed (a read sees the end of the stream).
  bool client_closed() {
    char byte;
    // Zero means end of stream. A waiting byte gives 1 and a timeout gives -1, so frames still
    // unread must be received first or the connection counts as open.
    return ::recv(peer_fd_, &byte, 1, 0) == 0;
  }

 private:
  bool read_exact(std::uint8_t* out, std::size_t size) {
    std::size_t got = 0;
    while (got < size) {
      // A stream may hand over a frame in pieces; each pass asks for what is still missing.
      const ssize_t n = ::recv(peer_fd_, out + got, size - got, 0);
      if (n <= 0) return false;
      got += static_cast<std::size_t>(n);
    }
    return true;
  }

  int listen_fd_ = -1;
  int peer_fd_ = -1;
};

class DiscordPresence : public ::testing::Test {
 protected:
  void SetUp() override {
    qm::shared::set_time_ms_source([this] { return now_ms; });
  }
  void TearDown() override {
    // The connection is reached through free functions and is not a member, so it is closed here,
    // while the clock that captures this fixture is still installed.
    discord_close();
    qm::shared::set_time_ms_source(nullptr);
  }

  // A missing frame becomes JSON null, so the comparisons that follow fail in place of reading an
  // empty optional.
  static nlohmann::json json_of(const std::optional<Frame>& frame) {
    return frame ? nlohmann::json::parse(frame->payload) : nlohmann::json();
  }

  std::int64_t now_ms = 100000;
  // Declaration order matters: the folder must exist before the environment variable names it and
  // before the listener binds inside it.
  qm::test::TempDir runtime;
  qm::test::ScopedEnv runtime_env{"XDG_RUNTIME_DIR", runtime.path().string()};
  FakeDiscord discord{runtime.path()};
};

TEST_F(DiscordPresence, HandshakeThenActivityAfterReady) {
  presence_main_menu_start("4242");
  ASSERT_TRUE(discord.accept_one());
  // No poll is needed for this frame: starting the presence connects and sends the handshake
  // itself.
  const auto hello = discord.receive();
  ASSERT_TRUE(hello);
  EXPECT_EQ(hello->opcode, 0u);
  EXPECT_EQ(json_of(hello), (nlohmann::json{{"v", 1}, {"client_id", "4242"}}));

  discord.send(1, R"({"cmd":"DISPATCH","evt":"READY","data":{}})");
  // One poll both reads READY and sends the activity that was waiting for it.
  discord_connect_or_poll();
  auto activity = json_of(discord.receive());
  EXPECT_EQ(activity["cmd"], "SET_ACTIVITY");
  EXPECT_EQ(activity["args"]["pid"], static_cast<int>(::getpid()));
  EXPECT_EQ(activity["args"]["activity"]["details"], "In Main Menu");
  EXPECT_GT(activity["args"]["activity"]["timestamps"]["start"].get<std::int64_t>(), 0);
  // The main menu has no state, and the field is left out, not sent empty.
  EXPECT_FALSE(activity["args"]["activity"].contains("state"));

  // An unchanged presence sends nothing; a change goes out at the next poll.
  presence_main_menu();
  presence_in_game(2);
  discord_connect_or_poll();
  // Frames arrive in order, so one caused by the repeated main menu call would be read here first
  // and fail the details check.
  activity = json_of(discord.receive());
  EXPECT_EQ(activity["args"]["activity"]["details"], "In Game");
  EXPECT_EQ(activity["args"]["activity"]["state"], "Zazuvi");

  // Pings are answered with their own payload.
  discord.send(3, R"({"n":7})");
  discord_connect_or_poll();
  const auto pong = discord.receive();
  ASSERT_TRUE(pong);
  EXPECT_EQ(pong->opcode, 4u);
  EXPECT_EQ(pong->payload, R"({"n":7})");

  discord_close();
  EXPECT_TRUE(discord.client_closed());
}

// With the start at 100000, the polls at 104999 and 109999 must stay quiet and those at 105000 and
// 110000 must connect. The second round shows that the wait counts from the latest attempt, not
// from the start.
TEST_F(DiscordPresence, ReconnectsAtMostEveryFiveSeconds) {
  presence_main_menu_start("4242");
  ASSERT_TRUE(discord.accept_one());
  ASSERT_TRUE(discord.receive());
  discord.drop();  // Discord went away

  discord_connect_or_poll();  // notices the end of the stream
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    now_ms += 4999;  // since the last attempt
    discord_connect_or_poll();
    EXPECT_FALSE(discord.accept_one());
    now_ms += 1;
    discord_connect_or_poll();
    ASSERT_TRUE(discord.accept_one());
    // The second round keeps its connection, so the handshake can be read after the loop.
    if (round == 0) {
      ASSERT_TRUE(discord.receive());
      discord.drop();
      discord_connect_or_poll();
    }
  }
  const auto hello = discord.receive();
  ASSERT_TRUE(hello);
  EXPECT_EQ(hello->opcode, 0u);
}

TEST_F(DiscordPresence, CloseFrameAndBrokenFramesEndTheConnection) {
  for (const std::string& bad : {std::string("close"), std::string("oversized")}) {
    SCOPED_TRACE(bad);
    presence_main_menu_start("4242");
    ASSERT_TRUE(discord.accept_one());
    ASSERT_TRUE(discord.receive());
    if (bad == "close") {
      discord.send(2, R"({"code":4000,"message":"Invalid client ID"})");
    } else {
      // A good frame comes first, so the oversized one is met in the middle of a working stream.
      discord.send(1, "{}");
      discord.send(1, std::string(70 * 1024, 'x'));
    }
    discord_connect_or_poll();
    EXPECT_TRUE(discord.client_closed());
    discord_close();
    // Moves past the five second pacing, so it cannot hold back the next round's start.
    now_ms += 10000;
  }
}

TEST_F(DiscordPresence, NothingWithoutAStartOrAfterClose) {
  discord_connect_or_poll();
  EXPECT_FALSE(discord.accept_one());
  presence_main_menu_start("4242");
  ASSERT_TRUE(discord.accept_one());
  discord_close();
  // Ten seconds exceed the reconnect wait, so the silence below comes from the close and not from
  // pacing.
  now_ms += 10000;
  discord_connect_or_poll();
  EXPECT_FALSE(discord.accept_one());
}

// The game's frame shows where the player is a citizen, or no town at all.
TEST_F(DiscordPresence, InTheWorldTheFrameShowsThePlayersTown) {
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  auto screens = std::make_shared<qm::test::RecordingScreen::Log>();
  qm::test::make_current(game, "InWorld", [&](CGame* g) {
    return std::make_unique<qm::test::RecordingScreen>(g, screens, 4);
  });
  CPlayer player;
  game.player = &player;
  presence_main_menu_start("4242");
  ASSERT_TRUE(discord.accept_one());
  ASSERT_TRUE(discord.receive());
  discord.send(1, R"({"cmd":"DISPATCH","evt":"READY","data":{}})");
  discord_connect_or_poll();
  // Takes the first activity off the stream, so the loop reads what on_run causes.
  ASSERT_TRUE(discord.receive());

  struct Case {
    const char* town_text;
    const char* state;  // null: no town shown
  };
  // Neighbouring cases differ on purpose: an unchanged presence sends nothing, and the receive
  // below would run into its timeout.
  for (const Case& c : {Case{"vuzariv", "Vuzariv"}, Case{"zazuvi", "Zazuvi"}, Case{"", nullptr}}) {
    apply_town_flags(player, c.town_text);
    game.on_run();
    const auto activity = json_of(discord.receive());
    EXPECT_EQ(activity["args"]["activity"]["details"], "In Game") << c.town_text;
    if (c.state != nullptr) {
      EXPECT_EQ(activity["args"]["activity"]["state"], c.state) << c.town_text;
    } else {
      EXPECT_FALSE(activity["args"]["activity"].contains("state")) << activity.dump();
    }
  }
  // The player is declared after the game and is destroyed first, so the game must let go of the
  // pointer here.
  game.player = nullptr;
}

// Discord answers every activity with "evt": null and anyone on the machine
// can write to the pipe: replies, errors and wrong-typed fields leave the
// connection working.
TEST_F(DiscordPresence, RepliesErrorsAndWrongTypesKeepTheConnection) {
  presence_main_menu_start("4242");
  ASSERT_TRUE(discord.accept_one());
  ASSERT_TRUE(discord.receive());
  discord.send(1, R"({"cmd":"DISPATCH","data":{"v":1,"config":{"cdn_host":"cdn.test","api_endpoint":"//api.test",)"
                  R"("environment":"production"},"user":{"id":"1","username":"p"}},"evt":"READY","nonce":null})");
  discord_connect_or_poll();
  const auto first = json_of(discord.receive());
  ASSERT_EQ(first["cmd"], "SET_ACTIVITY");

  qm::test::LogCapture log;
  const std::string replies[] = {
      R"({"cmd":"SET_ACTIVITY","data":{"details":"In Main Menu","timestamps":{"start":1}},"evt":null,"nonce":")" +
          first["nonce"].get<std::string>() + R"("})",
      R"({"cmd":"SET_ACTIVITY","data":{"code":4000,"message":"child \"activity\" fails"},"evt":"ERROR","nonce":"9"})",
      R"({"evt":1})",
      R"({"evt":["READY"],"cmd":7,"data":"x","nonce":{}})",
      R"({"evt":{"READY":true}})",
      R"([1,2,3])",
      R"("READY")",
      R"(null)",
      R"({"evt":"READY")",
      "",
      "\xff\xfe{",
  };
  // All the replies are queued before a single poll, which has to work through the whole backlog.
  for (const std::string& reply : replies) discord.send(1, reply);
  discord_connect_or_poll();
  // The three are the unclosed object, the empty payload and the bytes that are not UTF-8. The
  // array, the bare string and null are valid JSON and are ignored without this message.
  EXPECT_EQ(log.count("discord: a frame that is not JSON was dropped"), 3u);

  // Still connected: a change goes out and a ping is answered.
  presence_in_game(1);
  discord_connect_or_poll();
  // This being the next frame also shows that none of the replies made the client send something.
  const auto activity = json_of(discord.receive());
  EXPECT_EQ(activity["args"]["activity"]["state"], "Vuzariv");
  discord.send(3, "{}");
  discord_connect_or_poll();
  const auto pong = discord.receive();
  ASSERT_TRUE(pong);
  EXPECT_EQ(pong->opcode, 4u);
}

// The payload must be one whole JSON object whose own "evt" is exactly the string READY; other
// case, an enclosing array or trailing text gives none.
TEST(DiscordFrames, OnlyATextEvtOfReadyMeansReady) {
  using qm::client::discord::FrameEvent;
  using qm::client::discord::read_frame_event;
  struct Case {
    const char* payload;
    FrameEvent expected;
  };
  const Case cases[] = {
      {R"({"cmd":"DISPATCH","evt":"READY","data":{}})", FrameEvent::ready},
      {R"({"evt":"READY"})", FrameEvent::ready},
      {R"({"evt":null})", FrameEvent::none},
      {R"({"evt":"ERROR","data":{"code":4000}})", FrameEvent::none},
      {R"({"evt":1})", FrameEvent::none},
      {R"({"evt":true})", FrameEvent::none},
      {R"({"evt":["READY"]})", FrameEvent::none},
      {R"({"evt":"ready"})", FrameEvent::none},
      {R"({})", FrameEvent::none},
      {R"([{"evt":"READY"}])", FrameEvent::none},
      {R"({"evt":"READY"} trailing)", FrameEvent::none},
      {"", FrameEvent::none},
  };
  for (const Case& c : cases) EXPECT_EQ(read_frame_event(c.payload), c.expected) << c.payload;
}

TEST(DiscordFrames, FramesAreTakenWholeAndOversizedLengthsBreakTheStream) {
  using namespace qm::client::discord;
  std::vector<std::uint8_t> stream = make_frame(kFrame, "{}");
  const auto ping = make_frame(kPing, "abc");
  stream.insert(stream.end(), ping.begin(), ping.end());
  std::size_t offset = 0;
  PipeFrame frame;
  ASSERT_EQ(take_frame(stream, offset, frame), FrameRead::frame);
  EXPECT_EQ(frame.opcode, kFrame);
  EXPECT_EQ(frame.payload, "{}");
  // A frame cut anywhere waits for the rest.
  for (std::size_t cut = offset; cut < stream.size(); ++cut) {
    const std::vector<std::uint8_t> part(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(cut));
    // A copy of the offset, to show that an incomplete frame does not move it; a whole frame moves
    // it past its end.
    std::size_t at = offset;
    EXPECT_EQ(take_frame(part, at, frame), FrameRead::need_more) << cut;
    EXPECT_EQ(at, offset);
  }
  ASSERT_EQ(take_frame(stream, offset, frame), FrameRead::frame);
  EXPECT_EQ(frame.opcode, kPing);
  EXPECT_EQ(frame.payload, "abc");
  EXPECT_EQ(offset, stream.size());
  EXPECT_EQ(take_frame(stream, offset, frame), FrameRead::need_more);

  std::vector<std::uint8_t> huge = make_frame(kFrame, "");
  // Only the length field changes and no payload follows, so the header alone must be enough to
  // give broken and not need_more.
  qm::common::store_le32(huge.data() + 4, kMaxFrameBytes + 1);
  offset = 0;
  EXPECT_EQ(take_frame(huge, offset, frame), FrameRead::broken);
  // The largest length guards the size sum: adding the 8 header bytes in 32 bits would wrap round
  // to 7 and look small.
  qm::common::store_le32(huge.data() + 4, 0xFFFFFFFFu);
  EXPECT_EQ(take_frame(huge, offset, frame), FrameRead::broken);
}

}  // namespace
