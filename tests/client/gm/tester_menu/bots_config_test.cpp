// The Bots tab's settings page as a game master uses it: the create request
// each choice gives, the create label and when it is refused, items chosen
// and wrapped, the aggression slider, removing bots and the way to the list.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/gm/tester_menu/bots_messages.h"
#include "client/ui/title_text.h"
#include "client/windows/bounties/lower_copy.h"
#include "client/windows/items/item.h"
#include "tests/client/gm/tester_menu/bots_tab_fixture.h"

namespace qm::test {
namespace {

// Plays the settings page through taps and typing at fixed pixel offsets, then checks the texts
// drawn and the bytes of the requests sent. The fixture prepares items, maps and bots before any
// frame, because the first frame copies the server's aggression and the player's map into the
// page's settings. Helpers redraw, look a label up among the recorded texts and tap its centre.
// The create cases are a table: each makes its choices on a drawn page, and one tap on create must
// give one request that matches the row. The remaining tests cover layout, dragging, arming and
// removal.
constexpr std::int16_t kShortSword = 1;
constexpr std::int16_t kLongSword = 2;
constexpr std::int16_t kLeatherCap = 3;
constexpr std::int16_t kSwordPolish = 4;
constexpr std::int16_t kGreatsword = 5;

class BotsConfigTest : public BotsTabFixture {
 public:
  static constexpr int X = kSettingsX;
  static constexpr int Y = kSettingsY;
  static constexpr int W = kSettingsW;
  // The aggression track's left end.
  static constexpr int kTrackX = X + 86;

 protected:
  BotsConfigTest() {
    game.item_table.clear();
    // Entries are placed by id without growing the table, so every id used here must stay below
    // 400.
    game.item_table.resize(400);
    put(kShortSword, "Short Sword", 1, 0);
    put(kLongSword, "Long Sword", 1, 0);
    put(kLeatherCap, "Leather Cap", 2, 1);
    // Others never come up in the search.
    put(kSwordPolish, "Sword Polish", 0, 0);
    put(kGreatsword, "Ceremonial Greatsword", 1, 0);
    // The catalog is built once the items are in place; items put in later would need another
    // build.
    tester().build_item_catalog();
    game.map_key = "huntzone1";
    display_names({{"huntzone1", "Hunting Grounds"}, {"middleland", "Middle Land"}});
    map_list({"huntzone1", "middleland", "farm"});
    // The reply's reading is the reply's own concern: the page starts from a
    // state already known.
    auto& b = bots();
    b.bots_state_known = true;
    b.bot_aggression_default = 64;
    // Two bots share a map under different letter case, which lets the removal test show that
    // counting ignores case.
    b.bots = {bot("anna", "HuntZone1"), bot("bob", "huntzone1"), bot("cid", "middleland")};
    b.bots_in_game = 3;
  }
  ~BotsConfigTest() override { game.item_table.clear(); }

 public:
  // The create cases choose through these.
  using BotsTabFixture::bots;
  using TesterMenuFixture::tap;

  void put(std::int16_t id, const std::string& name, std::int16_t effect, std::uint8_t position) {
    auto d = std::make_unique<CItem>();
    d->id = id;
    d->name = name;
    d->effect_type = effect;
    d->equip_position = position;
    d->display_id = 1;
    game.item_table[static_cast<std::size_t>(id)] = std::move(d);
  }
  // The lower-case name is a plain copy, so callers must pass a name already in lower case. The
  // map keeps the case given.
  static tester_menu::BotEntry bot(const std::string& name, const std::string& map) {
    tester_menu::BotEntry e;
    e.name = name;
    e.name_lower = name;
    e.map = map;
    return e;
  }

  // Clearing first leaves only the new frame's texts, so a label from an earlier state cannot be
  // found by mistake.
  void redraw() {
    text.clear();
    frame();
  }
  // Gives the last text drawn with this label, or null when the page does not show it. The pointer
  // refers to the recording, so use it before the next redraw.
  const RecordedText* shown(const std::string& label) {
    redraw();
    return text.last(label);
  }
  // The centre of a chip or button by the text it shows.
  void tap_label(const std::string& label) {
    // A failed ASSERT leaves only this helper, not the test that called it, so later failures may
    // be consequences of this one.
    const RecordedText* t = shown(label);
    ASSERT_NE(t, nullptr) << label;
    tap(t->x + t->w / 2, t->y + t->h / 2);
  }
  // Buttons draw their label through to_upper_title, while chips show theirs as written; a button
  // looked up by its plain label would not be found.
  void tap_button(const char* label) { tap_label(to_upper_title(label)); }
  // Takes the focus with a tap, empties the field and then types, so the text replaces the old
  // value instead of extending it. The closing frame lets the page act on the new text. An empty
  // string leaves the field blank.
  void type_into(int fx, int fy, const std::string& typed) {
    tap(fx, fy);
    ASSERT_TRUE(tester().is_editing());
    text_input_manager::instance().clear_text();
    type(typed);
    frame();
  }
  // Columns are 92 pixels apart and rows 20, and the request holds the cells row by row at index 2
  // * row + town. Row 1, town 1 is tapped at X + 198, Y + 105 and is cell 3.
  void set_count(int row, int town, const std::string& typed) {
    type_into(X + 86 + 92 * town + 20, Y + 77 + 20 * row + 8, typed);
  }
  // The search typed, then the named result taken.
  void add_item(const std::string& search, const std::string& name) {
    // The search has to bring the name up first, since the second step taps the result as drawn.
    type_into(X + 120, Y + 257, search);
    tap_label(name);
  }
  // Sets the upgrade for items added afterwards; those already chosen keep theirs. The row is
  // counted from the first visible one, so the wanted upgrade must be on screen: with
  // first_visible at 0, +7 is tapped at Y + 378.
  void pick_plus(int plus) {
    tap(X + 262 + 20, Y + 249 + 8);
    ASSERT_TRUE(tester().dropdown.open);
    const int row = plus - tester().dropdown.first_visible;
    tap(X + 262 + 10, Y + 266 + 15 * row + 7);
  }
  // `dy`: the rows the item chips add.
  void tap_create(int dy = 0) { tap(X + W / 2, Y + dy + 338 + 12); }

  // Keeps the bots requests whose byte 6 is the given operation. The length test comes first so
  // that a short message is skipped rather than read past its end.
  static std::vector<Bytes> of_operation(const std::vector<Bytes>& sent, int operation) {
    std::vector<Bytes> out;
    for (const Bytes& m : bots_requests(sent)) {
      if (m.size() > 6 && m[6] == operation) out.push_back(m);
    }
    return out;
  }
  // The create requests `act` sends.
  std::vector<Bytes> creates(std::size_t expected, const std::function<void()>& act) {
    return of_operation(sent_by(expected, act), tester_menu::kBotsCreateOp);
  }
  std::vector<Bytes> removals(std::size_t expected, const std::function<void()>& act) {
    return of_operation(sent_by(expected, act), tester_menu::kBotsRemoveOp);
  }
};

struct ItemBytes {
  std::int16_t id;
  std::uint8_t plus;
};

// The defaults are the request of an untouched page, so a row names only what its choices change.
// With 5 bots in each of the first two cells the total is 10.
struct CreateCase {
  const char* name;
  // These functions are not members of the fixture, so what they call on it has to be public.
  std::function<void(BotsConfigTest&)> choose;
  std::uint8_t flags = 0x28;
  std::array<std::uint8_t, 8> counts{5, 5, 0, 0, 0, 0, 0, 0};
  std::uint16_t total = 10;
  std::uint8_t equipment = 0;
  std::uint8_t aggression = 64;
  std::vector<ItemBytes> items = {};
  std::string role = "aggressive";
};

class BotsCreateRequest : public BotsConfigTest,
                          public ::testing::WithParamInterface<CreateCase> {};

TEST_P(BotsCreateRequest, CarriesThePagesChoices) {
  const CreateCase& c = GetParam();
  // The settings are filled in on this first frame. Choices made before it would be made on a page
  // that has not been set up.
  frame();
  c.choose(*this);
  const auto sent = creates(1, [&] { tap_create(); });
  ASSERT_EQ(sent.size(), 1u);
  const Bytes& m = sent[0];
  // The length is the same however many items are chosen. Five item slots of three bytes start at
  // 34, the map name is at 50 and the role takes the last bytes from 61.
  ASSERT_EQ(m.size(), 78u);
  EXPECT_EQ(u32_at(m, 0), kGmRequestId);
  EXPECT_EQ(u16_at(m, 4), tester_menu::kBotsRequest);
  EXPECT_EQ(m[11], c.equipment);
  EXPECT_EQ(m[13], c.aggression);
  EXPECT_EQ(m[14], c.flags);
  EXPECT_EQ(u16_at(m, 16), c.total);
  EXPECT_EQ(static_cast<std::int32_t>(u32_at(m, 20)), -1);
  for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(m[26 + i], c.counts[i]) << "cell " << i;
  for (std::size_t k = 0; k < 5; ++k) {
    // Slots beyond the chosen items must be zero in both id and upgrade.
    const ItemBytes expected = k < c.items.size() ? c.items[k] : ItemBytes{0, 0};
    EXPECT_EQ(static_cast<std::int16_t>(u16_at(m, 34 + 3 * k)), expected.id) << "item " << k;
    EXPECT_EQ(m[36 + 3 * k], expected.plus) << "item " << k;
  }
  EXPECT_EQ(text_at(m, 50, 11), "huntzone1");
  EXPECT_EQ(text_at(m, 61, 16), c.role);
}

std::vector<CreateCase> create_cases() {
  std::vector<CreateCase> cases;
  cases.push_back({"AsFirstShown", [](BotsConfigTest&) {}});
  {
    // The flag is set after the first frame and still takes effect, so the drop default follows
    // the server until the user chooses. Dropping adds 0x10: 0x28 becomes 0x38.
    CreateCase c{"ServerDropsByDefault", [](BotsConfigTest& t) {
                   t.bots().bot_server_flags = tester_menu::kServerFlagDrop;
                 }};
    c.flags = 0x38;
    cases.push_back(c);
  }
  // An explicit choice wins over the server's default, and the flags return to 0x28.
  cases.push_back({"ServerDropsButTheyDont", [](BotsConfigTest& t) {
                     t.bots().bot_server_flags = tester_menu::kServerFlagDrop;
                     t.tap_label("They don't drop");
                   }});
  {
    CreateCase c{"TheyDropByChoice", [](BotsConfigTest& t) {
                   t.tap_label("They drop items");
                 }};
    c.flags = 0x38;
    cases.push_back(c);
  }
  {
    CreateCase c{"AfkSocial", [](BotsConfigTest& t) {
                   t.tap_label("AFK (stay still)");
                   t.tap_label("Social");
                 }};
    c.flags = 0xA8;
    c.role = "social";
    cases.push_back(c);
  }
  {
    // The upgrade is picked between the two items, so only the second carries it. The search
    // ignores letter case, and having items adds 0x04 to the flags.
    CreateCase c{"TwoItemsWithTheirUpgrades", [](BotsConfigTest& t) {
                   t.add_item("short", "Short Sword");
                   t.pick_plus(7);
                   t.add_item("CAP", "Leather Cap");
                 }};
    c.flags = 0x2C;
    c.items = {{kShortSword, 0}, {kLeatherCap, 7}};
    cases.push_back(c);
  }
  {
    // A single cell is capped at 200 and a blank one counts as 0. The sum of 200, 5 and 7 is 212,
    // which the total caps at 200 again.
    CreateCase c{"CountsOverTheTop", [](BotsConfigTest& t) {
                   t.set_count(0, 0, "250");
                   t.set_count(1, 1, "7");
                   t.set_count(3, 0, "");
                 }};
    c.counts = {200, 5, 0, 7, 0, 0, 0, 0};
    c.total = 200;
    cases.push_back(c);
  }
  {
    // Only the total is capped here: 5 + 5 + 90 + 150 is 250 and goes out as 200, while the cells
    // are sent as typed.
    CreateCase c{"CountsAddingTo250", [](BotsConfigTest& t) {
                   t.set_count(2, 1, "150");
                   t.set_count(1, 0, "90");
                 }};
    c.counts = {5, 5, 90, 0, 0, 150, 0, 0};
    c.total = 200;
    cases.push_back(c);
  }
  {
    // The cells are not scaled down to the total. Cell n is row n / 2, town n % 2, the same order
    // as in the request.
    CreateCase c{"EightHundreds", [](BotsConfigTest& t) {
                   for (int cell = 0; cell < 8; ++cell) t.set_count(cell / 2, cell % 2, "100");
                 }};
    c.counts = {100, 100, 100, 100, 100, 100, 100, 100};
    c.total = 200;
    cases.push_back(c);
  }
  {
    // Equipment choices combine instead of replacing each other. Custom is switched on and off
    // again, so the 5 comes from the other two alone.
    CreateCase c{"EquipmentToggled", [](BotsConfigTest& t) {
                   t.tap_label("Hero set");
                   t.tap_label("DK item");
                   t.tap_label("Custom");
                   t.tap_label("Custom");
                   t.tap_label("Hunter");
                 }};
    c.equipment = 5;
    c.role = "hunter";
    cases.push_back(c);
  }
  {
    // 155 pixels from the track's left end would be 103, which is held at 100.
    CreateCase c{"AggressionRightOfTheTrack",
                 [](BotsConfigTest& t) { t.tap(BotsConfigTest::X + 241, BotsConfigTest::Y + 324); }};
    c.aggression = 100;
    cases.push_back(c);
  }
  return cases;
}

// The row's name becomes part of the test's name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Choices, BotsCreateRequest, ::testing::ValuesIn(create_cases()),
                         [](const ::testing::TestParamInfo<CreateCase>& each) {
                           return std::string(each.param.name);
                         });

TEST_F(BotsConfigTest, TheFirstDrawTakesTheServersAggressionAndThePlayersMap) {
  frame();
  EXPECT_EQ(bots().bot_aggression, 64);
  EXPECT_EQ(bots().bot_map_key, "huntzone1");
  EXPECT_EQ(bots().bot_map_text, "Hunting Grounds");
  // Later defaults and moves leave the chosen settings alone.
  bots().bot_aggression_default = 20;
  // The player walks to another map after the page was set up. Following the move would silently
  // redirect the bots about to be created.
  game.map_key = "middleland";
  frame();
  EXPECT_EQ(bots().bot_aggression, 64);
  EXPECT_EQ(bots().bot_map_key, "huntzone1");
}

TEST_F(BotsConfigTest, TheCreateLabelCountsUpTo200AndNamesTheMap) {
  EXPECT_NE(shown(to_upper_title("Create 10 bots in Hunting Grounds")), nullptr);
  set_count(2, 1, "150");
  set_count(1, 0, "90");
  EXPECT_NE(shown(to_upper_title("Create 200 bots in Hunting Grounds")), nullptr);
  tap_label("AFK (stay still)");
  EXPECT_NE(shown(to_upper_title("Create 200 AFK bots in Hunting Grounds")), nullptr);
  // The towns' totals over the cells.
  const auto& texts = text.texts();
  // Picks out the two town totals by position, as their numbers could also appear in a cell. They
  // are not capped: 5 + 90 is 95 and 5 + 150 is 155, although the label stops at 200.
  std::vector<std::string> totals;
  for (const auto& t : texts) {
    if (t.y == Y + 64 && (t.x == X + 136 || t.x == X + 228)) totals.push_back(t.text);
  }
  EXPECT_EQ(totals, (std::vector<std::string>{"95", "155"}));
}

TEST_F(BotsConfigTest, CreateIsRefusedWithoutBotsOrWithoutAMap) {
  // The map has to be missing before the first frame, which reads it, whereas typing needs a drawn
  // page. Hence two separate steps for each case.
  struct Case {
    const char* name;
    std::function<void()> before_first_frame;
    std::function<void()> then;
    std::string label;
  };
  const std::vector<Case> cases = {
      {"no bots", [] {},
       [&] {
         set_count(0, 0, "0");
         set_count(0, 1, "");
       },
       "Create 0 bots in Hunting Grounds"},
      {"player nowhere", [&] { game.map_key.clear(); }, [] {}, "Choose a map"},
      {"no map matches", [] {}, [&] { type_into(X + 120, Y + 213, "zzz"); }, "Choose a map"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& b = bots();
    // The cases share one page. Clearing this flag makes the next frame set it up again from the
    // player's map, and the counts and map text are put back by hand so nothing carries over.
    b.bot_settings_initialised = false;
    b.bot_counts = {"5", "5", "0", "0", "0", "0", "0", "0"};
    b.bot_map_text.clear();
    game.map_key = "huntzone1";
    c.before_first_frame();
    frame();
    c.then();
    EXPECT_NE(shown(to_upper_title(c.label.c_str())), nullptr);
    EXPECT_TRUE(creates(0, [&] { tap_create(); }).empty());
  }
}

TEST_F(BotsConfigTest, ASixthItemIsRefusedButItsSearchIsStillCleared) {
  frame();
  // The same item may be chosen more than once, which is how three different names fill all five
  // places. The first four letters are enough to find each.
  for (const char* name : {"Short Sword", "Long Sword", "Leather Cap", "Short Sword", "Long Sword"}) {
    add_item(to_lower_copy(name).substr(0, 4), name);
  }
  ASSERT_EQ(bots().bot_items.size(), 5u);
  add_item("great", "Ceremonial Greatsword");
  EXPECT_EQ(bots().bot_items.size(), 5u);
  // The last item is still the fifth, so the refused one neither joined the list nor replaced an
  // entry.
  EXPECT_EQ(bots().bot_items.back().item_id, kLongSword);
  EXPECT_TRUE(bots().bot_item_search.empty());
  EXPECT_FALSE(tester().is_editing());
}

TEST_F(BotsConfigTest, TheItemSearchSkipsOthersAndSaysWhenNothingMatches) {
  frame();
  // The match may lie inside a word: "sword" also finds "Greatsword".
  type_into(X + 120, Y + 257, "sword");
  EXPECT_NE(text.last("Short Sword"), nullptr);
  EXPECT_NE(text.last("Ceremonial Greatsword"), nullptr);
  EXPECT_EQ(text.last("Sword Polish"), nullptr);
  type_into(X + 120, Y + 257, "polish");
  EXPECT_NE(text.last("No items."), nullptr);
}

TEST_F(BotsConfigTest, ItemChipsThatPassTheEdgeWrapAndPushTheRestDown) {
  frame();
  // With 6-pixel letters a chip is 34 plus six per letter; 370 pixels a row.
  bots().bot_items = {{kGreatsword, 0}, {kShortSword, 0}, {kLongSword, 3}, {-5, 0}, {kLeatherCap, 0}};
  redraw();
  struct Place {
    const char* label;
    int x;
    int y;
  };
  // The first two chips are 160 and 100 wide and take 264 with the gap of 4. Another gap and the
  // 112 of "Long Sword +3" would make 380, over 370, so it starts the second row, where 112, 46
  // and 100 fit together.
  for (const Place& p : {Place{"Ceremonial Greatsword", X + 86, Y + 271},
                         Place{"Short Sword", X + 86 + 160 + 4, Y + 271},
                         Place{"Long Sword +3", X + 86, Y + 291},
                         Place{"-5", X + 86 + 112 + 4, Y + 291},
                         Place{"Leather Cap", X + 86 + 112 + 4 + 46 + 4, Y + 291}}) {
    const RecordedText* t = text.last(p.label);
    ASSERT_NE(t, nullptr) << p.label;
    EXPECT_EQ(t->x, p.x + 19) << p.label;
    EXPECT_EQ(t->y, p.y) << p.label;
  }
  const RecordedText* drop = text.last("They drop items");
  ASSERT_NE(drop, nullptr);
  // One extra row of chips moves everything below it down by 20, so the create button is tapped
  // with the same shift.
  EXPECT_EQ(drop->y, Y + 314);

  // Every chip, wrapped or not, goes out.
  const auto sent = creates(1, [&] { tap_create(20); });
  ASSERT_EQ(sent.size(), 1u);
  // Slots are three bytes each, so the fourth item is at 34 + 9 and the fifth at 34 + 12. The
  // negative id must survive as a signed 16-bit value.
  EXPECT_EQ(static_cast<std::int16_t>(u16_at(sent[0], 34 + 9)), -5);
  EXPECT_EQ(static_cast<std::int16_t>(u16_at(sent[0], 34 + 12)), kLeatherCap);

  // A wrapped chip's cross removes it; on one row again the page moves back.
  tap(X + 86 + 112 - 6, Y + 291 + 9);
  // The cap wraps alone now, the small chip having moved up.
  tap(X + 86 + 50, Y + 291 + 9);
  // The three left measure 160, 100 and 46, or 314 with their gaps, and fit on one row.
  ASSERT_EQ(bots().bot_items.size(), 3u);
  EXPECT_EQ(bots().bot_items[2].item_id, -5);
  drop = shown("They drop items");
  ASSERT_NE(drop, nullptr);
  EXPECT_EQ(drop->y, Y + 294);
}

TEST_F(BotsConfigTest, TheAggressionSliderClampsAndNamesItsBand) {
  struct Case {
    int pointer_x;
    int value;
    const char* band;
  };
  frame();
  // The value is the distance from the track's left end times 100 / 150, rounded down: 47 pixels
  // give 31 and 104 give 69. Calm ends at 30 and Aggressive starts at 70, so the rows sit on both
  // sides of each boundary. Presses slightly outside the track count and are clamped.
  for (const Case& c : {Case{kTrackX - 5, 0, "Calm"}, Case{kTrackX + 45, 30, "Calm"},
                        Case{kTrackX + 47, 31, "Normal"}, Case{kTrackX + 104, 69, "Normal"},
                        Case{kTrackX + 105, 70, "Aggressive"}, Case{X + 241, 100, "Aggressive"}}) {
    tap(c.pointer_x, Y + 324);
    redraw();
    EXPECT_EQ(bots().bot_aggression, c.value) << c.pointer_x;
    const RecordedText* band = text.last(c.band);
    ASSERT_NE(band, nullptr) << c.value;
    EXPECT_EQ(band->y, Y + 317);
    const RecordedText* number = text.last(std::to_string(c.value));
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->x, X + 244);
  }
}

TEST_F(BotsConfigTest, WhileDraggedTheSliderFollowsTheHeldButtonPastTheTrack) {
  frame();
  tap(kTrackX + 75, Y + 324);
  EXPECT_EQ(bots().bot_aggression, 50);
  // A tap's drag ends with the first frame after its release; a held press
  // drags from there.
  EXPECT_FALSE(bots().bot_aggression_dragging);
  // The drag is started by hand, so the frames below test only how the slider follows a held
  // button, even with the pointer far outside the track.
  bots().bot_aggression_dragging = true;
  hand(kTrackX + 75, Y + 324, true);
  frame(X + 420, Y + 324);
  EXPECT_EQ(bots().bot_aggression, 100);
  frame(X - 40, Y + 324);
  EXPECT_EQ(bots().bot_aggression, 0);
  hand(X - 40, Y + 324, false);
  // After the release the pointer crosses the track again, and the value must stay at 0.
  frame(X + 200, Y + 324);
  EXPECT_EQ(bots().bot_aggression, 0);
  EXPECT_FALSE(bots().bot_aggression_dragging);
}

TEST_F(BotsConfigTest, AHeldPressDragsTheAggressionAndCreateSendsWhereItWasLetGo) {
  // (x - track) * 100 / 150 for the pointer's last held place.
  struct Case {
    int from;
    std::vector<int> moves;
    int value;
  };
  frame();
  // Only the last held place counts, not the press or the moves between: ending 120 pixels along
  // gives 80, and 45 gives 30. The last two rows end beyond the track and are clamped.
  for (const Case& c : {Case{kTrackX + 10, {kTrackX + 60, kTrackX + 120}, 80},
                        Case{kTrackX + 140, {kTrackX + 90, kTrackX + 45}, 30},
                        Case{kTrackX + 75, {kTrackX + 100, X + 420}, 100},
                        Case{kTrackX + 75, {kTrackX + 20, kTrackX - 40}, 0}}) {
    drag(c.from, c.moves, Y + 324);
    EXPECT_FALSE(bots().bot_aggression_dragging);
    EXPECT_EQ(bots().bot_aggression, c.value) << c.moves.back() - kTrackX;
    const auto sent = creates(1, [&] { tap_create(); });
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][13], c.value);
  }
}

TEST_F(BotsConfigTest, RemoveAllLooksArmedExactlyWhenItsNextClickRemoves) {
  // Tapped by position because the button's label changes when it is armed.
  const auto remove_all = [&] { tap(X + 10, Y + 398); };
  const auto other_control = [&] { tap_label("Active"); };
  const auto slider_drag = [&] { drag(kTrackX + 10, {kTrackX + 40, kTrackX + 60}, Y + 324); };
  struct Step {
    const char* what;
    std::function<void()> act;
    bool removes;
    bool armed_after;
  };
  // Two clicks on the button after any other click, the confirming one
  // included; the button reads armed only between those two.
  const std::vector<Step> steps = {
      {"arm", remove_all, false, true},          {"confirm", remove_all, true, false},
      {"arm again", remove_all, false, true},    {"another control", other_control, false, false},
      {"arm", remove_all, false, true},          {"a slider drag", slider_drag, false, false},
      {"arm", remove_all, false, true},          {"confirm", remove_all, true, false},
  };
  frame();
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const Step& s = steps[i];
    const auto sent = removals(s.removes ? 1 : 0, s.act);
    EXPECT_EQ(sent.size(), s.removes ? 1u : 0u) << i << " " << s.what;
    EXPECT_EQ(shown(to_upper_title("Click again: remove all")) != nullptr, s.armed_after)
        << i << " " << s.what;
    // Exactly one of the two labels may show after each step. The count stays at 3 after a
    // removal, because sending the request does not itself change the number of bots.
    EXPECT_EQ(shown(to_upper_title("All (3)")) != nullptr, !s.armed_after) << i << " " << s.what;
  }
}

TEST_F(BotsConfigTest, TheSwitchAsksForTheOtherState) {
  for (const bool on : {false, true}) {
    bots().bots_enabled = on;
    EXPECT_NE(shown(on ? "ON: bots appear only when you create them below."
                       : "OFF: no bots in the game. Creating bots turns it on."),
              nullptr);
    const auto sent = of_operation(sent_by(1, [&] { tap_button(on ? "Bots ON" : "Bots OFF"); }),
                                   tester_menu::kBotsSwitchOp);
    ASSERT_EQ(sent.size(), 1u);
    // The request carries the state wanted, not the present one: 0 to switch off when on, 1 to
    // switch on when off.
    EXPECT_EQ(sent[0][7], on ? 0 : 1);
  }
}

TEST_F(BotsConfigTest, RemoveAllTakesASecondClickOnTheSameButton) {
  // The button keeps its place whatever it reads.
  const auto tap_remove_all = [&] { tap(X + 10, Y + 398); };
  EXPECT_NE(shown(to_upper_title("All (3)")), nullptr);
  EXPECT_TRUE(removals(0, tap_remove_all).empty());
  EXPECT_NE(shown(to_upper_title("Click again: remove all")), nullptr);
  // A click on another control disarms it: the next click only arms again.
  tap_label("Active");
  EXPECT_TRUE(removals(0, tap_remove_all).empty());
  const auto sent = removals(1, tap_remove_all);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0][15], 0);
  EXPECT_EQ(text_at(sent[0], 26, 24), "all");

  // With no bots in the game the button does not even arm: the click sends nothing and the label
  // stays the same.
  bots().bots_in_game = 0;
  tap_label("Active");
  EXPECT_NE(shown(to_upper_title("All (0)")), nullptr);
  EXPECT_TRUE(removals(0, tap_remove_all).empty());
  EXPECT_NE(shown(to_upper_title("All (0)")), nullptr);
}

TEST_F(BotsConfigTest, RemoveOnAMapCountsItsBotsWhateverTheLetterCase) {
  frame();
  // The map field stands to the right of the "All" button, whose width follows its text, so its
  // place has to be worked out from the measured label.
  const int combo_x = X + tester().text_width(to_upper_title("All (3)"), 9, -3) + 28;
  struct Case {
    const char* typed;
    const char* label;
    const char* target;
  };
  // Typing the key in capitals or only part of a name finds the map, and the target is written
  // with the key from the map list. A map without bots shows 0 and its button sends nothing.
  for (const Case& c : {Case{"HUNTZONE1", "Remove (2)", "map:huntzone1"},
                        Case{"middle", "Remove (1)", "map:middleland"},
                        Case{"farm", "Remove (0)", nullptr}}) {
    SCOPED_TRACE(c.typed);
    type_into(combo_x + 20, Y + 397, c.typed);
    enter();
    EXPECT_NE(shown(to_upper_title(c.label)), nullptr);
    const auto sent = removals(c.target != nullptr ? 1 : 0, [&] { tap_button(c.label); });
    if (c.target == nullptr) {
      EXPECT_TRUE(sent.empty());
      continue;
    }
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(text_at(sent[0], 26, 24), c.target);
  }
  EXPECT_EQ(tester().count_bots_on_map("HuntZone1"), 2);
  EXPECT_EQ(tester().count_bots_on_map("nowhere"), 0);
}

TEST_F(BotsConfigTest, TheBotListButtonOpensTheList) {
  frame();
  EXPECT_EQ(tester().w, tester_menu::kBotsSettingsWidth);
  const RecordedText* list = shown(to_upper_title("Bot list (3) >"));
  ASSERT_NE(list, nullptr);
  // On the top row, right-aligned, clear of the switch and the count.
  EXPECT_EQ(list->y, Y);
  EXPECT_EQ(list->x + list->w, X + W);
  // The left limit is where the "Bots in the game" text ends, so a longer list label would fail
  // here before it overlapped.
  EXPECT_GT(list->x, X + 116 + 6 + tester().text_width(to_upper_title("Bots in the game"), 9, -3));
  tap_button("Bot list (3) >");
  EXPECT_EQ(bots().bots_view, 1);
  // The tap changes only the view; the window takes the list's size when the next frame is drawn.
  frame();
  EXPECT_EQ(tester().w, 640);
  EXPECT_EQ(tester().h, 446);
}

}  // namespace
}  // namespace qm::test
