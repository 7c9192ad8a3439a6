// Name-change and presence prompts: editing rules, wire layouts, the
// notification road and the countdown.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "client/net/messages.h"
#include "client/render/screen_layout.h"
#include "client/ui/frontend/name_change.h"
#include "client/windows/chat/emoji_table.h"
#include "client/windows/options/emoji_sprite.h"
#include "tests/client/net/net_test_support.h"
#include "tests/client/ui/frontend/overlay_fixture.h"
#include "tests/client/game_server_link.h"
#include "tests/support/recording_sprite.h"

namespace fe = qm::client::frontend;
using fe::NameKind;

namespace {

// Layout: message type in bytes 0 to 3, sub-code in 4 and 5, one byte at 6, then the text from 7
// with a closing zero. With no text the message is 8 bytes long, which is just enough for the
// two-byte limit that a presence prompt reads at 6.
std::vector<std::uint8_t> notification(std::uint16_t sub_code, std::uint8_t byte6 = 0,
                                       const std::string& text = {}) {
  std::vector<std::uint8_t> bytes(7, 0);
  qm::shared::net::put_u32(bytes.data(), qm::shared::net::kMsgNotify);
  qm::shared::net::put_u16(bytes.data() + 4, sub_code);
  bytes[6] = byte6;
  bytes.insert(bytes.end(), text.begin(), text.end());
  bytes.push_back(0);
  return bytes;
}

// Feeds the message straight to the game, without a connection. True means that the message was
// taken, which includes messages whose content is then ignored.
bool dispatch(qm::test::OverlayFixture& f, const std::vector<std::uint8_t>& bytes) {
  return f.game.notify_dispatch(qm::shared::net::kMsgNotify, bytes.data(), bytes.size());
}

}  // namespace

TEST(NamesRules, ValidityByKind) {
  // Plain names take 3 to 10 letters or digits and no space. Guild names allow spaces, and a
  // trailing one counts towards the minimum of three; 21 letters are too many. An empty display
  // name is valid.
  struct Case {
    NameKind kind;
    const char* name;
    bool valid;
  } cases[] = {
      {NameKind::kPlain, "ab", false},          {NameKind::kPlain, "abc", true},
      {NameKind::kPlain, "Abc123xyz0", true},   {NameKind::kPlain, "Abc123xyz01", false},
      {NameKind::kPlain, "ab c", false},        {NameKind::kDisplay, "", true},
      {NameKind::kGuild, "ab ", true},          {NameKind::kGuild, "Iron Wolves 3", true},
      {NameKind::kGuild, "ab", false},          {NameKind::kGuild, "ab!", false},
      {NameKind::kGuild, "abcdefghijklmnopqrstu", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fe::is_name_valid(c.kind, c.name), c.valid) << c.name;
  }
  // The display limit is counted in bytes, as the typing tests below show with two-byte letters.
  EXPECT_TRUE(fe::is_name_valid(NameKind::kDisplay, std::string(64, 'x')));
  EXPECT_FALSE(fe::is_name_valid(NameKind::kDisplay, std::string(65, 'x')));
}

TEST(NamesRules, TypingLimits) {
  std::string plain = "abcdefghij";
  EXPECT_FALSE(fe::append_name_char(NameKind::kPlain, plain, 'k'));  // the 11th
  EXPECT_EQ(plain.size(), 10u);
  std::string guild = "ab";
  // While typing, only the character and the maximum length are checked. The text may still be
  // shorter than a valid name, otherwise no name could be started.
  EXPECT_FALSE(fe::append_name_char(NameKind::kGuild, guild, '!'));
  EXPECT_TRUE(fe::append_name_char(NameKind::kGuild, guild, ' '));
  EXPECT_EQ(guild, "ab ");

  std::string display = "a";
  // The character arrives as a code point and is stored as UTF-8, so this one key adds two bytes.
  // Removing it must take both, or a stray lead byte would stay behind.
  EXPECT_TRUE(fe::append_name_char(NameKind::kDisplay, display, 0xE9));  // é
  EXPECT_EQ(display, "a\xC3\xA9");
  fe::remove_last_name_char(NameKind::kDisplay, display);
  EXPECT_EQ(display, "a");
  EXPECT_FALSE(fe::append_name_char(NameKind::kDisplay, display, 10));

  std::string sixty(60, 'x');
  // With its colons the code is 6 bytes: 60 + 6 passes the limit of 64, while 58 + 6 fills it
  // exactly. A code that does not fit leaves the name untouched.
  EXPECT_FALSE(fe::append_emoji_code(sixty, "grin"));
  EXPECT_EQ(sixty.size(), 60u);
  std::string room(58, 'x');
  EXPECT_TRUE(fe::append_emoji_code(room, "grin"));
  EXPECT_EQ(room.substr(58), ":grin:");
  std::string full(63, 'x');
  EXPECT_FALSE(fe::append_name_char(NameKind::kDisplay, full, 0xE9));  // dropped whole
  EXPECT_EQ(full.size(), 63u);
}

TEST(NamesWire, NameRequestsAreSixtyNineBytes) {
  const std::uint16_t commands[] = {fe::kCommandCharacterName, fe::kCommandDisplayName,
                                    fe::kCommandGuildName};
  for (std::uint16_t command : commands) {
    const auto r = fe::build_name_request(command, -5, 300, "Hero1");
    ASSERT_EQ(r.size(), 69u);
    EXPECT_EQ(qm::shared::net::get_u32(r.data()), qm::shared::net::kMsgCommonCommand);
    EXPECT_EQ(qm::shared::net::get_u16(r.data() + 4), command);
    // A negative value must survive the trip through an unsigned 16-bit field. The 300 checked
    // next needs both of its bytes.
    EXPECT_EQ(static_cast<std::int16_t>(qm::shared::net::get_u16(r.data() + 6)), -5);
    EXPECT_EQ(qm::shared::net::get_u16(r.data() + 8), 300);
    // Bytes 10 to 22 stay zero and the name begins at 23. "Hero1" ends before byte 28, so the
    // zeros from there on also terminate it.
    for (int i = 10; i < 23; ++i) EXPECT_EQ(r[i], 0) << i;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.data() + 23)), "Hero1");
    for (int i = 28; i < 69; ++i) EXPECT_EQ(r[i], 0) << i;
  }
}

TEST(NamesWire, LongDisplayNameCutAtCharacterBoundary) {
  // 40 ASCII bytes then é: byte 41 would be the lead byte alone.
  const std::string name = std::string(40, 'a') + "\xC3\xA9" + "bb";
  // The name is cut to at most 41 bytes. The two-byte letter would need bytes 41 and 42, so it is
  // left out whole, and the "bb" behind it does not move up into the gap.
  const auto r = fe::build_name_request(fe::kCommandDisplayName, 0, 0, name);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.data() + 23)), std::string(40, 'a'));
  const std::string ascii(50, 'z');
  const auto a = fe::build_name_request(fe::kCommandDisplayName, 0, 0, ascii);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(a.data() + 23)), std::string(41, 'z'));
  // 23 + 41 = 64: a name of full length still has its terminator.
  EXPECT_EQ(a[64], 0);
}

TEST(NamesWire, PresenceReplyAndResultText) {
  const auto r = fe::build_presence_reply(7, 9, 0x01020304u);
  // The reply is the same 23 bytes of header followed by one 32-bit value. Four different bytes in
  // that value would expose a wrong byte order.
  ASSERT_EQ(r.size(), 27u);
  EXPECT_EQ(qm::shared::net::get_u16(r.data() + 4), fe::kCommandPresenceReply);
  EXPECT_EQ(qm::shared::net::get_u16(r.data() + 6), 7);
  EXPECT_EQ(qm::shared::net::get_u16(r.data() + 8), 9);
  EXPECT_EQ(qm::shared::net::get_u32(r.data() + 23), 0x01020304u);

  // No terminator inside the message: the text stops at its end.
  const std::uint8_t unterminated[] = {0, 0, 0, 0, 0, 0, 1, 'o', 'k'};
  EXPECT_EQ(fe::read_result_text(unterminated, sizeof unterminated), "ok");
  // The text starts at byte 7, so a message of exactly 7 bytes has none. A null pointer gives an
  // empty text even with a size of 20.
  EXPECT_EQ(fe::read_result_text(unterminated, 7), "");
  EXPECT_EQ(fe::read_result_text(nullptr, 20), "");
  std::vector<std::uint8_t> longer(7 + 200, 'x');
  // 200 characters are on offer and the text stops at 95.
  EXPECT_EQ(fe::read_result_text(longer.data(), longer.size()).size(), 95u);
}

TEST(NamesCountdown, SecondsLeft) {
  // A limit of 0 stands for 60 seconds: 1000 + 60 * 1000 = 61000. Other limits are taken as
  // seconds.
  EXPECT_EQ(fe::presence_deadline(1000, 0), 61000u);
  EXPECT_EQ(fe::presence_deadline(1000, 30), 31000u);
  // Part seconds are dropped, 9500 / 1000 = 9, and a deadline already passed gives 0 instead of a
  // negative or wrapped count.
  EXPECT_EQ(fe::presence_seconds_left(10000, 500), 9);  // 9.5 s left
  EXPECT_EQ(fe::presence_seconds_left(10000, 10000), 0);
  EXPECT_EQ(fe::presence_seconds_left(10000, 12000), 0);
}

TEST(NamesOverlays, PlainNameEnterFromInputBackEnd) {
  qm::test::OverlayFixture f;
  f.below("Screen_OnGame");
  ASSERT_TRUE(dispatch(f, notification(2937)));
  auto* o = dynamic_cast<Overlay_NameChange*>(f.overlay());
  ASSERT_NE(o, nullptr);
  EXPECT_FALSE(o->display_name_mode);
  EXPECT_EQ(o->get_mode(), 254);
  o->on_char('a');
  o->on_char('b');
  // Enter arrives only through the input back-end; a two-letter name stays put.
  auto* input = qm::shared::render::get_input();
  // A new frame comes first so that the key press belongs to the frame on_update() reads.
  input->begin_frame();
  input->feed_key_down(13);
  o->on_update();
  // Enter is let go here so that the later feed is a new press and not a key still held down.
  input->feed_key_up(13);
  EXPECT_FALSE(o->waiting);
  // The refusal is silent: no message is shown for a name that is too short.
  EXPECT_TRUE(o->message.empty());
  o->on_char('c');
  input->begin_frame();
  input->feed_key_down(13);
  o->on_update();
  input->feed_key_up(13);
  EXPECT_TRUE(o->waiting);
  // The return value says that the key was consumed, not that it did something; the overlay is
  // still there afterwards.
  EXPECT_TRUE(o->on_key_down(27));  // no leaving while the server is asked
  EXPECT_EQ(f.overlay(), o);

  // The result ends the wait and shows the server's words.
  ASSERT_TRUE(dispatch(f, notification(2938, 0, "Name taken")));
  EXPECT_FALSE(o->waiting);
  EXPECT_EQ(o->message, "Name taken");
  EXPECT_TRUE(o->on_key_down(27));
  EXPECT_EQ(f.overlay(), nullptr);
}

TEST(NamesOverlays, DisplayModeAndGuildResult) {
  qm::test::OverlayFixture f;
  f.below("Screen_OnGame");
  ASSERT_TRUE(dispatch(f, notification(3198)));
  auto* named = dynamic_cast<Overlay_NameChange*>(f.overlay());
  ASSERT_NE(named, nullptr);
  EXPECT_TRUE(named->display_name_mode);
  named->on_char(0xE9);
  EXPECT_EQ(named->name.size(), 2u);
  // Backspace removes the whole letter, both of its bytes.
  named->on_key_down(8);
  EXPECT_TRUE(named->name.empty());

  // A guild result while the name overlay is up is ignored.
  ASSERT_TRUE(dispatch(f, notification(2940, 1, "ok")));
  EXPECT_TRUE(named->message.empty());

  // Opening the guild prompt replaces the name prompt on top, so the overlay has to be fetched
  // again.
  ASSERT_TRUE(dispatch(f, notification(2939)));
  auto* guild = dynamic_cast<Overlay_GuildNameChange*>(f.overlay());
  ASSERT_NE(guild, nullptr);
  // The cast keeps a char above 127 from turning negative on platforms where char is signed.
  for (char c : std::string("ab ")) guild->on_char(static_cast<unsigned char>(c));
  EXPECT_TRUE(guild->can_submit());
  // Byte 6 carries the outcome of a guild change: 0 leaves the prompt open for another try, 1
  // marks it done.
  ASSERT_TRUE(dispatch(f, notification(2940, 0, "Refused")));
  EXPECT_FALSE(guild->done);
  EXPECT_EQ(guild->message, "Refused");
  ASSERT_TRUE(dispatch(f, notification(2940, 1, "Renamed")));
  EXPECT_TRUE(guild->done);
  // The name is still valid at this point, so it is the done state that blocks submitting, and
  // typing as well.
  EXPECT_FALSE(guild->can_submit());
  guild->on_char('x');
  EXPECT_EQ(guild->name, "ab ");
  // The recorder keeps earlier text, so it is emptied to search only what this render draws.
  f.font.drawn.clear();
  guild->on_render();
  ASSERT_NE(f.text("OK"), nullptr);
  ASSERT_NE(f.text("CLOSE"), nullptr);
}

TEST(NamesOverlays, PresenceCountdownAndExpiry) {
  qm::test::OverlayFixture f;
  f.below("Screen_OnGame");
  std::vector<std::uint8_t> open = notification(2946);
  open[6] = 0;
  open[7] = 0;  // limit 0: a minute
  ASSERT_TRUE(dispatch(f, open));
  auto* o = dynamic_cast<Overlay_AntiAfkChallenge*>(f.overlay());
  ASSERT_NE(o, nullptr);
  // The fixture's clock drives the countdown: the deadline is the opening time plus 60,000 ms.
  EXPECT_EQ(o->deadline_ms, static_cast<std::uint32_t>(f.now + 60000));
  EXPECT_TRUE(o->on_key_down('A'));  // every key is kept from the game

  struct Case {
    std::int64_t before_deadline_ms;
    const char* text;
    bool red;
  } cases[] = {{30000, "Time left: 30s", false}, {10500, "Time left: 10s", true},
               {9500, "Time left: 9s", true},   {0, "Time left: 0s", true}};
  // Copied into a signed 64-bit value so that the sums with the cases below are not done in
  // unsigned 32-bit arithmetic.
  const std::int64_t deadline = o->deadline_ms;
  for (const Case& c : cases) {
    f.now = deadline - c.before_deadline_ms;
    f.font.drawn.clear();
    o->on_render();
    const auto* drawn = f.text(c.text);
    ASSERT_NE(drawn, nullptr) << c.text;
    EXPECT_EQ(drawn->colour.r == 215, c.red) << c.text;
  }
  // The prompt outlives its deadline by ten seconds: at 9,999 ms past it is still shown, at 10,000
  // ms the update closes it.
  f.now = deadline + 9999;
  f.update_overlay();
  EXPECT_EQ(f.overlay(), o);
  f.now = deadline + 10000;
  f.update_overlay();
  EXPECT_EQ(f.overlay(), nullptr);
  EXPECT_FALSE(o->answered);  // gone with nothing sent
}

TEST(NamesOverlays, PresenceAnsweredOnceAndClosedByServer) {
  qm::test::OverlayFixture f;
  f.below("Screen_OnGame");
  ASSERT_TRUE(dispatch(f, notification(2946)));
  auto* o = dynamic_cast<Overlay_AntiAfkChallenge*>(f.overlay());
  ASSERT_NE(o, nullptr);
  o->on_key_down(13);
  EXPECT_TRUE(o->answered);
  EXPECT_EQ(f.overlay(), nullptr);

  // An answered prompt does not block a new one. This second prompt is closed by the server's own
  // message, without a key press.
  ASSERT_TRUE(dispatch(f, notification(2946)));
  ASSERT_NE(dynamic_cast<Overlay_AntiAfkChallenge*>(f.overlay()), nullptr);
  ASSERT_TRUE(dispatch(f, notification(2947)));
  EXPECT_EQ(f.overlay(), nullptr);

  // Too short to carry a limit: logged and ignored.
  const std::uint8_t short_open[] = {0, 0, 0, 0, 0x82, 0x0B};
  EXPECT_TRUE(f.game.notify_dispatch(qm::shared::net::kMsgNotify, short_open, sizeof short_open));
  EXPECT_EQ(f.overlay(), nullptr);
}

using qm::test::Bytes;
using qm::test::NetScriptedServer;

namespace {

// The prompts over a real game connection to a scripted loopback server.
struct NamesWireRoad {
  // Declared before the server, so the server is destroyed first and the game side after it.
  qm::test::OverlayFixture f;
  NetScriptedServer server;

  bool connect() { return qm::test::connect_game_to(f.game, server); }
  // Runs one round whatever has arrived; pump() instead repeats rounds until the given condition
  // holds, and its result tells whether it did.
  void pump_once() { qm::test::pump_game_once(f.game, server); }
  template <typename Done>
  bool pump(Done done) {
    return qm::test::pump_game_until(f.game, server, done);
  }
  // Picks out the requests with one command number from all that the server has received so far,
  // as copies in order of arrival.
  std::vector<Bytes> commands(std::uint16_t command) const {
    std::vector<Bytes> out;
    for (const Bytes& m : server.received()) {
      // The size test must come first: the type and the command take up bytes 0 to 5, and shorter
      // messages would be read past their end.
      if (m.size() >= 6 && qm::shared::net::get_u32(m.data()) == qm::shared::net::kMsgCommonCommand &&
          qm::shared::net::get_u16(m.data() + 4) == command) {
        out.push_back(m);
      }
    }
    return out;
  }
};

}  // namespace

TEST(NamesOverlays, RequestsReachTheGameServerOnce) {
  NamesWireRoad road;
  road.f.below("Screen_OnGame");
  ASSERT_TRUE(road.connect());

  ASSERT_TRUE(dispatch(road.f, notification(2946)));
  auto* prompt = dynamic_cast<Overlay_AntiAfkChallenge*>(road.f.overlay());
  ASSERT_NE(prompt, nullptr);
  prompt->on_key_down(13);
  prompt->send_presence_reply();  // a second answer sends nothing
  ASSERT_TRUE(road.pump([&] { return !road.commands(fe::kCommandPresenceReply).empty(); }));
  // The first reply has arrived by now. These extra rounds give a duplicate time to show up,
  // without which a count of one would prove little.
  for (int i = 0; i < 20; ++i) road.pump_once();
  const auto replies = road.commands(fe::kCommandPresenceReply);
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(replies[0].size(), fe::kPresenceReplySize);

  ASSERT_TRUE(dispatch(road.f, notification(2939)));
  auto* guild = dynamic_cast<Overlay_GuildNameChange*>(road.f.overlay());
  ASSERT_NE(guild, nullptr);
  // Contains a space and a digit, both of which a guild name may hold.
  for (char c : std::string("Iron 7")) guild->on_char(static_cast<unsigned char>(c));
  guild->on_key_down(13);
  guild->on_key_down(13);  // waiting: no second request
  ASSERT_TRUE(road.pump([&] { return !road.commands(fe::kCommandGuildName).empty(); }));
  for (int i = 0; i < 20; ++i) road.pump_once();
  const auto requests = road.commands(fe::kCommandGuildName);
  ASSERT_EQ(requests.size(), 1u);
  ASSERT_EQ(requests[0].size(), fe::kNameRequestSize);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(requests[0].data() + 23)), "Iron 7");
}

TEST(NamesOverlays, ButtonsActOnThePressEdge) {
  qm::test::OverlayFixture f;
  f.below("Screen_OnGame");
  const auto& layout = qm::shared::render::get_screen_layout();
  auto* input = qm::shared::render::get_input();
  // The position is fed before the button so that the press counts at the new place. The overlay
  // is looked up on each call, as an earlier press may have closed it.
  auto press = [&](int x, int y) {
    input->begin_frame();
    input->feed_mouse_position(x, y);
    input->feed_mouse_down(0);
    if (IGameScreen* shown = f.overlay()) shown->on_update();
  };
  // Needed between two presses, since a button that stays down gives no second press edge.
  auto release = [&] {
    input->begin_frame();
    input->feed_mouse_up(0);
    if (IGameScreen* shown = f.overlay()) shown->on_update();
  };

  // Guild: CONFIRM with an invalid name does nothing; CANCEL closes.
  ASSERT_TRUE(dispatch(f, notification(2939)));
  auto* guild = dynamic_cast<Overlay_GuildNameChange*>(f.overlay());
  ASSERT_NE(guild, nullptr);
  // The guild prompt is 380 x 200 and centred on the logical screen. The test works out the corner
  // itself, so a change to the overlay's size must be made here too.
  const int gx = (layout.logical_width - 380) / 2;
  const int gy = (layout.logical_height - 200) / 2;
  guild->on_char('a');
  press(gx + 74, gy + 158);
  release();
  // One letter is below the minimum of three, so CONFIRM sends nothing and the prompt does not
  // start waiting.
  EXPECT_FALSE(guild->waiting);
  EXPECT_EQ(f.overlay(), guild);
  // CANCEL acts on the press itself: the overlay is gone before the button is released.
  press(gx + 305, gy + 185);
  EXPECT_EQ(f.overlay(), nullptr);
  release();

  // Presence: "NO" answers like "YES"; a held button acts once.
  ASSERT_TRUE(dispatch(f, notification(2946)));
  auto* prompt = dynamic_cast<Overlay_AntiAfkChallenge*>(f.overlay());
  ASSERT_NE(prompt, nullptr);
  // The presence prompt is smaller, 320 x 150. The two presses below lie one pixel apart, at 165
  // and 166, and so fix the left edge of "NO".
  const int px = (layout.logical_width - 320) / 2;
  const int py = (layout.logical_height - 150) / 2;
  press(px + 165, py + 104);  // just left of "NO": nothing
  EXPECT_EQ(f.overlay(), prompt);
  release();
  press(px + 166, py + 104);
  EXPECT_TRUE(prompt->answered);
  EXPECT_EQ(f.overlay(), nullptr);
  release();
}

namespace {

// The display-name prompt as the server opens it, with a person's taps and
// wheel notches reaching it through the input back-end.
class NameEmojiPicker : public ::testing::Test {
 protected:
  // A failed ASSERT in SetUp keeps the test body from running, so the tests can use o without
  // checking it again.
  void SetUp() override {
    f.below("Screen_OnGame");
    ASSERT_TRUE(dispatch(f, notification(3198)));
    o = dynamic_cast<Overlay_NameChange*>(f.overlay());
    ASSERT_NE(o, nullptr);
    ASSERT_TRUE(o->display_name_mode);
  }
  // Press and release each get their own frame, so the next tap starts with a fresh press edge.
  // The press may close the overlay, hence the second lookup.
  void tap(int x, int y) {
    auto* input = qm::shared::render::get_input();
    input->begin_frame();
    input->feed_mouse_position(x, y);
    input->feed_mouse_down(0);
    if (IGameScreen* shown = f.overlay()) shown->on_update();
    input->begin_frame();
    input->feed_mouse_up(0);
    if (IGameScreen* shown = f.overlay()) shown->on_update();
  }
  // One notch is 120. A negative delta moves down the list, which raises emoji_scroll.
  void wheel(int delta) {
    auto* input = qm::shared::render::get_input();
    input->begin_frame();
    input->feed_wheel(delta);
    if (IGameScreen* shown = f.overlay()) shown->on_update();
  }
  void tap_emoji_button() { tap(x0 + 278 + 5, y0 + 64 + 5); }
  // Five tabs to a row, each 30 wide and 18 high. Tab 7 is column 2 of row 1, so the tap lands at
  // px + 74, y0 + 116.
  void tap_tab(int tab) { tap(px + 4 + (tab % 5) * 30 + 10, y0 + 93 + (tab / 5) * 18 + 5); }
  // Cells are 26 pixels apart, and the added 10 puts the tap well inside one. Column 2 of row 1 is
  // hit at px + 66, y0 + 169.
  void tap_cell(int column, int row) { tap(px + 4 + column * 26 + 10, y0 + 133 + row * 26 + 10); }
  // Goes from the position within a category to the index in the whole table, then puts colons
  // round the shortcode, as the picker does. The position must be below the category's size.
  static std::string code_of(int category, int k) {
    return ":" + std::string(emoji_table()[emoji_of_category(category, k)].shortcode) + ":";
  }
  // The category with the most emoji and one with at least `n`.
  static int largest_category() {
    // Chosen at run time so that the tests do not depend on which category the table fills most.
    // On equal sizes the lower number wins.
    int best = 0;
    for (int c = 1; c < kEmojiCategories; ++c) {
      if (emoji_category_size(c) > emoji_category_size(best)) best = c;
    }
    return best;
  }

  qm::test::OverlayFixture f;
  Overlay_NameChange* o = nullptr;
  // The name prompt is 330 x 176, centred in 800 x 600, so its corner is at (235, 212). px is
  // computed from x0, and members are initialised in the order they are declared, so x0 has to
  // stand before it.
  const int x0 = (800 - 330) / 2;
  const int y0 = (600 - 176) / 2;
  const int px = x0 + 84;
};

TEST_F(NameEmojiPicker, TabsAndGridPutShortcodesIntoTheName) {
  tap_emoji_button();
  ASSERT_TRUE(o->emoji_panel_open);
  const int c = largest_category();
  // The tap below hits column 2 of row 1, index 1 * 8 + 2 = 10, so at least eleven emoji are
  // needed.
  ASSERT_GE(emoji_category_size(c), 11);
  tap_tab(c);
  EXPECT_EQ(o->emoji_category, c);
  EXPECT_EQ(o->emoji_scroll, 0);
  // Set by hand to show that picking an emoji clears an old server message.
  o->message = "Name taken";
  tap_cell(2, 1);  // the 11th emoji of the category
  EXPECT_EQ(o->name, code_of(c, 10));
  EXPECT_TRUE(o->message.empty());

  struct Case {
    int column, row;
    int k;  // which emoji of the category, -1 none
  } cases[] = {{0, 0, 0}, {7, 0, 7}, {0, 4, 32}, {3, 2, 19}};
  // With eight cells to a row, k is row * 8 + column: row 2, column 3 gives 19, and row 4, column
  // 0 gives 32. If the category is smaller than that, the cell is empty and the tap must leave the
  // name empty.
  for (const Case& t : cases) {
    SCOPED_TRACE(std::to_string(t.column) + "," + std::to_string(t.row));
    o->name.clear();
    tap_cell(t.column, t.row);
    EXPECT_EQ(o->name, t.k < emoji_category_size(c) ? code_of(c, t.k) : "");
  }

  // A name near its 64 bytes takes no shortcode that would overflow it.
  o->name = std::string(60, 'x');
  tap_cell(0, 0);
  EXPECT_EQ(o->name, std::string(60, 'x'));

  // The open panel covers the CANCEL button: the tap picks an emoji instead.
  o->name.clear();
  // This point is 97 pixels right of px and 11 below the top of the grid. (97 - 4) / 26 gives
  // column 3 of row 0, so it falls on an emoji while the panel is open.
  tap(x0 + 171 + 10, y0 + 134 + 10);
  EXPECT_EQ(f.overlay(), o);
  EXPECT_FALSE(o->name.empty());
  // The same button closes the panel again, and the tap that picked an emoji before now reaches
  // CANCEL.
  tap_emoji_button();
  EXPECT_FALSE(o->emoji_panel_open);
  tap(x0 + 171 + 10, y0 + 134 + 10);
  EXPECT_EQ(f.overlay(), nullptr);
}

TEST_F(NameEmojiPicker, WheelScrollsTwoRowsANotchWithinTheGrid) {
  const int c = largest_category();
  // Rounded up so that a partly filled last row counts: 33 emoji need 5 rows.
  const int rows = (emoji_category_size(c) + 7) / 8;
  // Five rows are visible, so the furthest scroll is rows - 5. With eight rows or more that is at
  // least 3, and the first notch of two rows is not cut short.
  ASSERT_GT(rows, 7);  // room to scroll past a notch
  wheel(-120);
  EXPECT_EQ(o->emoji_scroll, 0);  // closed: the wheel is not its own
  tap_emoji_button();
  tap_tab(c);
  wheel(-120);
  EXPECT_EQ(o->emoji_scroll, 2);
  EXPECT_EQ(qm::shared::render::get_input()->get_wheel(), 0);  // taken
  o->name.clear();
  tap_cell(1, 0);
  // Two rows are scrolled away, so column 1 of the top row is emoji 1 + 16 = 17.
  EXPECT_EQ(o->name, code_of(c, 1 + 8 * 2));
  // Far more notches than the list has rows, to run into the end stop, which keeps the last five
  // rows in view.
  for (int i = 0; i < 40; ++i) wheel(-120);
  EXPECT_EQ(o->emoji_scroll, rows - 5);
  wheel(120);
  // One notch back from the end: rows - 5 - 2.
  EXPECT_EQ(o->emoji_scroll, rows - 7);
  for (int i = 0; i < 40; ++i) wheel(120);
  EXPECT_EQ(o->emoji_scroll, 0);
  // Another tab starts at its top row.
  wheel(-120);
  // Picks a tab other than the current one, whichever category turned out to be the largest.
  tap_tab(c == 0 ? 1 : 0);
  EXPECT_EQ(o->emoji_scroll, 0);
}

TEST_F(NameEmojiPicker, PlainNamePromptHasNoPicker) {
  ASSERT_TRUE(dispatch(f, notification(2937)));
  // The plain prompt has taken the place of the one from SetUp, so the pointer has to be renewed.
  o = dynamic_cast<Overlay_NameChange*>(f.overlay());
  ASSERT_NE(o, nullptr);
  tap_emoji_button();
  EXPECT_FALSE(o->emoji_panel_open);
  EXPECT_TRUE(o->name.empty());
}

TEST_F(NameEmojiPicker, DrawsTheButtonTabsAndVisibleGrid) {
  // Stands in for the emoji sheet and records the draw calls, one frame to each emoji.
  qm::test::RecordingSprite sheet(kEmojiCount, 32, 32);
  qm::options::set_emoji_sprite(&sheet);
  o->on_render();
  ASSERT_EQ(sheet.draws().size(), 1u);  // only the button while closed
  EXPECT_EQ(sheet.draws()[0].frame, 0);
  // The icon is inset in its button, whose corner is at x0 + 278, y0 + 64.
  EXPECT_EQ(sheet.draws()[0].x, x0 + 284);
  EXPECT_EQ(sheet.draws()[0].y, y0 + 69);

  tap_emoji_button();
  const int c = largest_category();
  tap_tab(c);
  sheet.clear();
  o->on_render();
  std::size_t tabs = 0;
  // Empty categories get no tab, so they must not be counted.
  for (int i = 0; i < kEmojiCategories; ++i) tabs += emoji_category_size(i) > 0 ? 1 : 0;
  const std::size_t shown = static_cast<std::size_t>(std::min(emoji_category_size(c), 40));
  // Draws come in a fixed order: the button, the tabs, then the grid. At most 5 rows of 8, or 40
  // cells, are visible.
  ASSERT_EQ(sheet.draws().size(), 1 + tabs + shown);
  // The grid's first cell, 20 pixels high on a 32-pixel sheet.
  const auto& first = sheet.draws()[1 + tabs];
  EXPECT_EQ(first.frame, emoji_of_category(c, 0));
  // The cell starts at px + 4, y0 + 133, and the picture is set 4 pixels in and 3 down.
  EXPECT_EQ(first.x, px + 8);
  EXPECT_EQ(first.y, y0 + 136);
  EXPECT_FLOAT_EQ(first.scale(), 20.0f / 32.0f);
  // The sheet is a local object, so the shared pointer to it is cleared before it goes out of
  // scope.
  qm::options::set_emoji_sprite(nullptr);
}

}  // namespace
