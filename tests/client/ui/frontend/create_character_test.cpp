/*
 * Checks character creation from the rules up to a full exchange with a scripted login server.
 * Table-driven tests cover the name rule, the pickers, the shown texts, the vitals and the parsing
 * of the created reply. The fixture tests build the screen over one shared game object, act on it,
 * then read the choices, result code and character slots back from that object. Random defaults
 * are scripted, so the expected values are exact. The last test joins these steps: choose, send,
 * poll until the socket closes, then move on to selection.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "client/base/rand_source.h"
#include "client/core/game_mode_manager.h"
#include "client/core/static_data/balance_formulas.h"
#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "client/ui/cc/textbox.h"
#include "client/ui/frontend/char_info.h"
#include "client/ui/frontend/create_character.h"
#include "client/ui/frontend/login_requests.h"
#include "client/ui/frontend/login_result.h"
#include "tests/client/game_fixture.h"
#include "tests/support/login_server_messages.h"
#include "tests/support/recording_backend.h"

namespace {

namespace fe = qm::client::frontend;
using qm::test::Bytes;
using qm::test::CharRecord;

// The random source answers these values in turn.
class ScriptedRand {
 public:
  // The installed source captures this object, so the object must stay in place while draws are
  // made. Once the values run out each further draw is 0, so a list that is too short shows up as
  // default choices, not as a crash.
  explicit ScriptedRand(std::vector<int> values) : values_(values.begin(), values.end()) {
    qm::shared::set_rand_source([this] {
      if (values_.empty()) return 0;
      const int v = values_.front();
      values_.pop_front();
      return v;
    });
  }
  // An empty source replaces the lambda before values_ is destroyed; otherwise a later draw would
  // go through a dangling pointer.
  ~ScriptedRand() { qm::shared::set_rand_source({}); }

 private:
  std::deque<int> values_;
};

// A "character created" reply: the count at 17, the records from 21.
Bytes created_reply(const std::vector<CharRecord>& records, std::int32_t count) {
  // The count lands at 17, so login_reply puts 6 bytes in front of these 11 zeros. The count is
  // separate from the number of records, which lets a test make the two disagree.
  Bytes payload(11, 0);
  // Low byte first. The cast to unsigned keeps the shift well defined for a negative count: -3
  // goes out as FD FF FF FF.
  for (int i = 0; i < 4; ++i) payload.push_back(std::uint8_t(std::uint32_t(count) >> (8 * i)));
  for (const CharRecord& r : records) {
    const Bytes record = qm::test::char_record(r);
    payload.insert(payload.end(), record.begin(), record.end());
  }
  return qm::test::login_reply(0x0F1C, payload);
}

// Members are built before the constructor body runs, so script already has its port when the game
// is pointed at it. Input is installed before a test makes a screen, and the destructor takes it
// down while game and script still exist.
class CreateScreen : public ::testing::Test {
 protected:
  CreateScreen() {
    qm::shared::render::install_input_without_window();
    game.server_address = "127.0.0.1";
    game.login_port = script.port();
    game.world_name = "WS1";
    game.m_account_name = "alice";
    game.m_password = "secret1";
    GameModeManager::instance().initialize(&game);
  }
  ~CreateScreen() override { qm::shared::render::destroy_window(); }

  std::unique_ptr<Screen_CreateNewCharacter> make_screen(std::vector<int> draws = {0, 0, 0, 0, 0}) {
    // The script lasts just for construction and on_initialize, where the defaults are drawn. With
    // the default zeros the screen starts at gender 1, skin 1, hair 0, colour 32 and underwear 0.
    ScriptedRand rand(std::move(draws));
    auto screen = std::make_unique<Screen_CreateNewCharacter>(&game);
    screen->on_initialize();
    return screen;
  }
  cc::textbox& name_box(Screen_CreateNewCharacter& screen) {
    return dynamic_cast<cc::textbox&>(*screen.panel.find_control(Screen_CreateNewCharacter::kNameBoxId));
  }
  void finish_transition() {
    GameModeManager& modes = GameModeManager::instance();
    // The bound of 8 steps turns a transition that never settles into a failed expectation instead
    // of a hang. Both conditions matter, since a screen may still be pending or a phase still
    // running.
    for (int i = 0; i < 8 && (modes.has_pending_screen() || modes.get_phase() != 0); ++i) {
      modes.update_transition(10.0f);
    }
  }
  std::string overlay_name() const {
    const IGameScreen* o = GameModeManager::instance().overlay();
    return o == nullptr ? "" : o->get_name();
  }
  std::string screen_name() const {
    const IGameScreen* s = GameModeManager::instance().current_screen();
    return s == nullptr ? "" : s->get_name();
  }

  qm::test::SettingsHome home;
  qm::test::LoginServerScript script;
  qm::test::TestGame game;
};

TEST_F(CreateScreen, DefaultsComeFromFiveDrawsInOrderAndTheBaseStat) {
  game.server_config_base_stat = 0x10C;  // only the low byte counts
  // The results match 5 % 2 + 1 = 2 for gender, 7 % 3 + 1 = 2 for skin, 12 % 8 = 4 for hair, 32 +
  // 33 % 16 = 33 for colour and 9 % 8 = 1 for underwear. The six stats are 0x0C = 12.
  auto screen = make_screen({5, 7, 12, 33, 9});
  const fe::NewCharacterChoices expected{2, 2, 4, 33, 1, 12, 12, 12, 12, 12, 12};
  EXPECT_EQ(game.new_character_choices, expected);
  EXPECT_EQ(screen->panel.focused_id(), Screen_CreateNewCharacter::kNameBoxId);

  // These draws reach the top of the ranges for skin, hair, colour (32 + 15 = 47) and underwear,
  // and the bottom for gender. The second screen overwrites the choices left by the first.
  auto again = make_screen({0, 2, 7, 15, 7});
  const fe::NewCharacterChoices second{1, 3, 7, 47, 7, 12, 12, 12, 12, 12, 12};
  EXPECT_EQ(game.new_character_choices, second);
}

// The accented case is two UTF-8 bytes, neither an ASCII letter nor digit. Its literal is split
// because a hex escape takes every hex digit that follows, so the a and b would otherwise be read
// as part of the escape.
TEST(CharacterNameRule, LettersAndDigitsFromThreeOn) {
  const struct {
    const char* name;
    bool valid;
  } cases[] = {
      {"", false},        {"ab", false},          {"abc", true},       {"Ab3", true},
      {"abcdefghij", true}, {"ab c", false},      {"ab_c", false},     {"a[b]", false},
      {"ab|c", false},    {"\xC3\xA9" "ab", false}, {"12345", true},   {"ab-c", false},
  };
  for (const auto& c : cases) EXPECT_EQ(fe::is_valid_character_name(c.name), c.valid) << c.name;
}

TEST_F(CreateScreen, OnlyAValidNameIsSent) {
  auto screen = make_screen();
  cc::textbox& box = name_box(*screen);
  const struct {
    const char* text;
    bool sent;
  } cases[] = {{"ab", false}, {"ab c", false}, {"Zed42", true}};
  for (const auto& c : cases) {
    // Cleared for each case, so a message left by an earlier one can't pass for a new send.
    game.m_pending_login_message.clear();
    box.text() = c.text;  // as pasted: the allowed list is not consulted
    EXPECT_EQ(screen->name_valid(), c.sent) << c.text;
    screen->send_create_request();
    EXPECT_EQ(!game.m_pending_login_message.empty(), c.sent) << c.text;
  }
  EXPECT_EQ(game.new_character_name, "Zed42");
}

TEST_F(CreateScreen, TypingRefusesCharactersOutsideTheList) {
  auto screen = make_screen();
  cc::textbox& box = name_box(*screen);
  // Four of the nine characters are refused: the space, the underscore, the accented letter and
  // the bracket. Each refusal leaves the text as it was, so the letters around it join up.
  for (std::uint32_t c : {U'a', U'b', U' ', U'c', U'_', U'd', U'\u00E9', U'e', U'['}) {
    box.insert_char(c);
  }
  EXPECT_EQ(box.text(), "abcde");
}

// The wrap cases step past both ends of one-based and zero-based ranges. For the arrows, -1 is the
// left one, 1 the right one and 0 a miss. The right arrow takes x 175 to 196, the left one still
// answers at 109 and 130, and both edges count as inside. Vertically 101 and 120 hit while 100 and
// 121 miss.
TEST(PickerRules, WrapAndArrowEdges) {
  const struct {
    int value, minimum, maximum, delta, expected;
  } wraps[] = {{1, 1, 2, -1, 2}, {2, 1, 2, 1, 1}, {7, 0, 7, 1, 0}, {0, 0, 7, -1, 7},
               {3, 1, 3, 1, 1},  {2, 1, 3, 1, 3}};
  for (const auto& w : wraps) {
    EXPECT_EQ(fe::wrap_choice(w.value, w.minimum, w.maximum, w.delta), w.expected)
        << w.value << " " << w.delta;
  }
  const fe::PickerRow& gender = fe::kPickerRows[0];
  const struct {
    int x, y, hit;
  } hits[] = {{109, 101, -1}, {130, 101, -1}, {131, 101, 0}, {174, 101, 0}, {175, 101, 1},
              {196, 101, 1},  {197, 101, 0},  {120, 100, 0}, {120, 120, -1}, {120, 121, 0}};
  for (const auto& h : hits) {
    EXPECT_EQ(fe::picker_arrow_hit(gender, h.x, h.y), h.hit) << h.x << "," << h.y;
  }
}

TEST_F(CreateScreen, PickerClicksStepTheChoicesWithWrap) {
  // The draws place gender and skin at their minimum and hair at its maximum, so one click on the
  // outward arrow is enough to wrap each. The click at x 131 is one pixel past the left arrow and
  // must change nothing.
  auto screen = make_screen({0, 0, 7, 0, 0});  // gender 1, skin 1, hair 7
  screen->handle_picker_click(130, 101);
  EXPECT_EQ(game.new_character_choices[fe::kChoiceGender], 2);
  screen->handle_picker_click(131, 101);
  EXPECT_EQ(game.new_character_choices[fe::kChoiceGender], 2);
  screen->handle_picker_click(180, 161);
  EXPECT_EQ(game.new_character_choices[fe::kChoiceHairStyle], 0);
  screen->handle_picker_click(110, 131);
  EXPECT_EQ(game.new_character_choices[fe::kChoiceSkin], 3);
  screen->handle_picker_click(196, 255);
  EXPECT_EQ(game.new_character_choices[fe::kChoiceUnderwear], 1);
}

// Swatches lie eight to a row, 22 pixels apart across and 18 down, starting at 23,215. Number 9 is
// therefore column 1 of row 1: 23 + 22 = 45 and 215 + 18 = 233. Each is 19 by 15, so x 63 is its
// last column and x 64 falls in the gap. The stored colour is 32 plus the swatch number.
TEST_F(CreateScreen, SwatchNineSetsHairColourFortyOne) {
  EXPECT_EQ(fe::swatch_x(9), 45);
  EXPECT_EQ(fe::swatch_y(9), 233);
  const struct {
    int x, y, swatch;
  } cases[] = {{45, 233, 9}, {63, 247, 9}, {64, 233, -1}, {44, 233, -1}, {23, 215, 0},
               {177, 233, 15}, {45, 248, -1}};
  for (const auto& c : cases) EXPECT_EQ(fe::swatch_hit(c.x, c.y), c.swatch) << c.x << "," << c.y;
  auto screen = make_screen();
  screen->handle_picker_click(45, 233);
  EXPECT_EQ(game.new_character_choices[fe::kChoiceHairColour], 41);
}

// Hair and underwear are stored from 0 but shown from 1, so hair 3 reads 4 / 8. Skin is stored
// from 1 and shown unchanged. Hair 2 has a word in place of its number.
TEST(ChoiceText, ShowsValuesAsThePanelDoes) {
  const struct {
    int choice, value;
    const char* text;
  } cases[] = {{fe::kChoiceGender, 1, "Male"},    {fe::kChoiceGender, 2, "Female"},
               {fe::kChoiceSkin, 3, "3 / 3"},     {fe::kChoiceHairStyle, 2, "Bald"},
               {fe::kChoiceHairStyle, 3, "4 / 8"}, {fe::kChoiceUnderwear, 0, "1 / 8"}};
  for (const auto& c : cases) EXPECT_EQ(fe::choice_text(c.choice, c.value), c.text);
}

TEST(CreationVitals, FromTheFormulaTableOrZero) {
  fe::NewCharacterChoices choices{1, 1, 0, 32, 0, 12, 7, 3, 9, 4, 5};
  BalanceFormulas formulas;
  ASSERT_TRUE(formulas.compile_formula("max_mp", "mag*2 + int + level + angelic_mag", ""));
  ASSERT_TRUE(formulas.compile_formula("max_sp", "str*3 + level + angelic_str", ""));
  // With max_hp not yet compiled all three vitals are 0, even though the other two formulas are
  // ready: the set is all or nothing.
  const fe::Vitals none = fe::creation_vitals(formulas, choices);
  EXPECT_EQ(none.hp, 0);
  EXPECT_EQ(none.mp, 0);
  EXPECT_EQ(none.sp, 0);

  ASSERT_TRUE(formulas.compile_formula("max_hp", "vit*10 + str + level*100 + angelic_str", ""));
  const fe::Vitals v = fe::creation_vitals(formulas, choices);
  // Level counts as 1 and the angelic terms as 0, giving 70 + 12 + 100 = 182 health, 8 + 9 + 1 =
  // 18 mana and 36 + 1 = 37 stamina.
  EXPECT_EQ(v.hp, 7 * 10 + 12 + 100);
  EXPECT_EQ(v.mp, 4 * 2 + 9 + 1);
  EXPECT_EQ(v.sp, 12 * 3 + 1);

  choices[fe::kChoiceStats + 1] = 0xFE;  // signed: -2
  EXPECT_EQ(fe::creation_vitals(formulas, choices).hp, -20 + 12 + 100);
}

// A record takes 207 bytes and counts just when it lies wholly within the given length. Two
// records make 21 + 414 = 435 bytes, so a length of 434 yields one character. A length of 21 still
// holds the count and is applied with none, while 20 cuts the count and the reply is rejected.
TEST(CharacterCreatedReply, RebuildsTheSlotsWithinTheReply) {
  CharRecord a;
  a.name = "Ann";
  CharRecord b;
  b.name = "Bob";
  const Bytes two = created_reply({a, b}, 2);
  const struct {
    const char* what;
    Bytes bytes;
    std::size_t length;
    bool applied;
    int count;
  } cases[] = {
      {"two", two, two.size(), true, 2},
      {"count six, four records", created_reply({a, b, a, b}, 6), 21 + 4 * 207, true, 4},
      {"count zero", created_reply({a}, 0), 21 + 207, true, 0},
      {"negative count", created_reply({a}, -3), 21 + 207, true, 0},
      {"second record cut", two, two.size() - 1, true, 1},
      {"no records", two, 21, true, 0},
      {"no count", two, 20, false, 7},
  };
  for (const auto& c : cases) {
    FrontEndState state;
    state.character_count = 7;
    state.set_result_code("22");
    fe::CharacterSlots slots;
    // A leftover in the last slot shows that an applied reply clears what it does not refill, and
    // that a rejected one leaves the slots, count and result code alone.
    slots[3] = std::make_unique<CCharInfo>();
    EXPECT_EQ(fe::apply_character_created(state, slots, c.bytes.data(), c.length), c.applied)
        << c.what;
    EXPECT_EQ(state.character_count, c.count) << c.what;
    EXPECT_EQ(state.result_code(), c.applied ? "47" : "22") << c.what;
    if (!c.applied) {
      EXPECT_NE(slots[3], nullptr) << c.what;
      continue;
    }
    for (int i = 0; i < 4; ++i) EXPECT_EQ(slots[std::size_t(i)] != nullptr, i < c.count) << c.what;
  }
  FrontEndState state;
  fe::CharacterSlots slots;
  EXPECT_FALSE(fe::apply_character_created(state, slots, nullptr, 100));
}

TEST_F(CreateScreen, RefusalRepliesShowTheirResult) {
  auto screen = make_screen();
  const struct {
    std::uint16_t type;
    bool taken;
    const char* code;
  } cases[] = {{0x0F1D, true, "28"}, {0x0F1E, true, "29"}, {0x0F14, false, "zz"}};
  for (const auto& c : cases) {
    // The marker code shows whether the handler wrote a result; the type it does not take must
    // leave the marker in place.
    game.set_result_code("zz");
    const Bytes reply = qm::test::login_reply(c.type);
    game.m_last_login_msg_size = static_cast<std::uint32_t>(reply.size());
    EXPECT_EQ(screen->on_login_response(c.type, reply.data()), c.taken);
    EXPECT_EQ(game.result_code(), c.code);
    if (c.taken) {
      EXPECT_EQ(overlay_name(), "Overlay_LogResMsg");
    }
  }
}

TEST_F(CreateScreen, CreatedReplyIsReadOnlyWithinItsReceivedLength) {
  auto screen = make_screen();
  game.character_list[0] = std::make_unique<CCharInfo>();
  game.character_count = 1;
  CharRecord a;
  const Bytes reply = created_reply({a}, 1);
  // One byte short of a whole count. The screen still takes the message, but the old list stays
  // and no overlay opens.
  game.m_last_login_msg_size = 20;
  EXPECT_TRUE(screen->on_login_response(0x0F1C, reply.data()));
  EXPECT_EQ(game.character_count, 1);
  EXPECT_EQ(overlay_name(), "");
  // One byte short of a whole record, so the reply applies with no characters and the old slot is
  // emptied.
  game.m_last_login_msg_size = 21 + 206;
  EXPECT_TRUE(screen->on_login_response(0x0F1C, reply.data()));
  EXPECT_EQ(game.character_count, 0);
  EXPECT_EQ(game.character_list[0], nullptr);
  EXPECT_EQ(game.result_code(), "47");
}

TEST_F(CreateScreen, DrawsTheFallbackBackdropAndTheSixteenSwatches) {
  auto record = std::make_shared<qm::test::CallRecord>();
  qm::shared::render::install_renderer_maker(
      [record] { return std::make_unique<qm::test::RecordingRenderer>(record); });
  ASSERT_TRUE(qm::shared::render::create_renderer(0));
  auto screen = make_screen();
  // Drops the calls made while the screen was set up, so the first recorded name is the first
  // thing on_render draws: the backdrop that must lie under everything else.
  record->clear();
  screen->on_render();
  const auto names = record->names();
  EXPECT_EQ(names.front(), "renderer.fill_rect 0,0 800x600 a255");
  for (int i = 0; i < fe::kSwatchCount; ++i) {
    const std::string swatch = "renderer.fill_rect " + std::to_string(fe::swatch_x(i)) + "," +
                               std::to_string(fe::swatch_y(i)) + " 19x15 a255";
    EXPECT_NE(record->find(swatch), nullptr) << swatch;
  }
  EXPECT_NE(record->find("renderer.draw_image sprites/effects/hrui_banner_glow.png"), nullptr);
  // The renderer goes first, then the maker, so later tests don't get a recording renderer.
  qm::shared::render::destroy_renderer();
  qm::shared::render::install_renderer_maker(nullptr);
}

// The whole road: the creation screen, the login server and back to the list.
TEST_F(CreateScreen, CreatingACharacterFillsTheListAndLeadsToSelection) {
  CharRecord hero;
  hero.name = "Hero";
  CharRecord mage;
  mage.name = "Mage";
  mage.gender = 2;
  CharRecord fresh;
  fresh.name = "Nova7";
  fresh.gender = 2;
  fresh.appearance = 3;
  script.on(fe::kMsgCreateCharacter, created_reply({hero, mage, fresh}, 3));
  game.m_password = "longpassword";  // cut to 10 on the wire

  {
    // The script must outlive the mode change and the transition, because the screen draws its
    // defaults in that span. They come out as gender 2, skin 3, hair 5, colour 41 and underwear 3.
    ScriptedRand rand({1, 2, 5, 9, 3});
    game.change_game_mode(11);
    finish_transition();
  }
  ASSERT_EQ(screen_name(), "Screen_CreateNewCharacter");
  auto* screen = dynamic_cast<Screen_CreateNewCharacter*>(GameModeManager::instance().current_screen());
  ASSERT_NE(screen, nullptr);
  screen->handle_picker_click(180, 131);  // skin 3 -> 1
  name_box(*screen).insert_text("Nova7");
  screen->send_create_request();
  EXPECT_EQ(overlay_name(), "Overlay_Connecting");
  EXPECT_EQ(game.result_code(), "22");

  // Client and server take turns on one thread, so neither may be left to wait for the other. A
  // null socket marks the end of the exchange; the limit stops a stalled one, and the assertion
  // after the loop reports it.
  for (int i = 0; i < 4000 && game.m_login_socket != nullptr; ++i) {
    game.poll_login_socket();
    script.pump(1);
  }
  ASSERT_EQ(game.m_login_socket, nullptr);
  ASSERT_EQ(script.requests().size(), 1u);

  // Starting from zeros also checks the padding. The password field runs from 28 to 38, so its ten
  // kept characters are followed by a zero, and the last two letters must not spill over.
  Bytes expected(81, 0);
  const std::uint8_t head[] = {0x04, 0x42, 0xC9, 0x0F, 0x00, 0x00};
  std::memcpy(expected.data(), head, sizeof head);
  std::memcpy(&expected[6], "Nova7", 5);
  std::memcpy(&expected[17], "alice", 5);
  std::memcpy(&expected[28], "longpasswo", 10);
  std::memcpy(&expected[39], "WS1", 3);
  const std::uint8_t choices[] = {2, 1, 5, 41, 3, 10, 10, 10, 10, 10, 10};
  std::memcpy(&expected[69], choices, sizeof choices);
  EXPECT_EQ(script.requests()[0], expected);

  EXPECT_EQ(game.result_code(), "47");
  EXPECT_EQ(overlay_name(), "Overlay_LogResMsg");
  EXPECT_EQ(game.character_count, 3);
  ASSERT_NE(game.character_list[2], nullptr);
  EXPECT_EQ(game.character_list[0]->name, "Hero");
  EXPECT_EQ(game.character_list[2]->name, "Nova7");
  EXPECT_EQ(game.character_list[2]->gender, 2);
  EXPECT_EQ(game.character_list[3], nullptr);

  const std::string pair(game.result_code());
  // The two characters of the result code choose the next mode: 4 and 7 give 10, the selection
  // screen. The list filled by the reply must survive that switch.
  const std::uint8_t next = fe::proceed_mode(pair[0], pair[1]);
  EXPECT_EQ(next, 10);
  game.change_game_mode(next);
  finish_transition();
  EXPECT_EQ(screen_name(), "Screen_SelectCharacter");
  EXPECT_EQ(game.character_list[2]->name, "Nova7");
}

}  // namespace
