// The map name combo on the Bots tab's settings page: suggestions in their
// order, what a typed text stands for, Enter, the inline completion, the
// drop-down of every map and the map list asked for once.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "client/gm/tester_menu/bots_messages.h"
#include "client/ui/title_text.h"
#include "tests/client/gm/tester_menu/bots_tab_fixture.h"

namespace qm::test {
namespace {

// Draws the settings page through the shared tab fixture and works the combo by taps and typed
// keys, then checks three things: the recorded texts, the bots state and the messages sent. Map
// keys without a display name, such as arefarm, are shown by their key.
class MapComboTest : public BotsTabFixture {
 protected:
  static constexpr int X = kSettingsX;
  static constexpr int Y = kSettingsY;
  // The new bots' map combo, 220 wide on the 456-pixel page.
  static constexpr int kComboX = X + 86;
  static constexpr int kComboY = Y + 205;
  static constexpr int kComboW = 220;
  static constexpr int kDropX = kComboX + kComboW + 2;

  MapComboTest() {
    // "Argent Vale" is also the beginning of "Argent Vale Mine", so a typed name can be a whole
    // match for one map and a prefix of another. Names may be given for maps that a test leaves
    // out of its map list.
    display_names({{"vuzariv", "Argent Vale"}, {"middleland", "Middle Land"},
                   {"farmstead", "Old Farm"}, {"argentmine", "Argent Vale Mine"}});
    auto& b = bots();
    b.bots_state_known = true;
    b.bots = {};
  }

  void standard_maps() { map_list({"middleland", "farmstead", "vuzariv", "arefarm", "dungeon2"}); }

  // The recorded texts are dropped before the frame, so text.last finds what this frame drew and
  // not a leftover of an earlier one.
  void redraw() {
    text.clear();
    frame();
  }
  // The tap has to come first, because the typed keys go to the focused field. Focusing keeps the
  // field's old text, so it is cleared before typing. The ASSERT leaves this helper alone; the
  // calling test runs on.
  void type_map(const std::string& typed, int field_x = kComboX + 20, int field_y = kComboY + 8) {
    tap(field_x, field_y);
    ASSERT_TRUE(tester().is_editing());
    text_input_manager::instance().clear_text();
    type(typed);
    redraw();
  }
  // The keys the suggestion list shows, top to bottom.
  std::vector<std::string> listed_keys() const {
    std::vector<std::string> out;
    for (const RecordedText& t : text.texts()) {
      // Rows are told from other texts by their left edge, width and size 8, so a change to the
      // list's layout would make this return nothing.
      if (t.x == kComboX + 1 && t.w == kComboW + 14 && t.size == 8) out.push_back(t.text);
    }
    return out;
  }
  std::vector<Bytes> creates(std::size_t expected, const std::function<void()>& act) {
    std::vector<Bytes> out;
    // Other bots requests may be among the messages; byte 6 holds the operation and picks out the
    // creates.
    for (const Bytes& m : bots_requests(sent_by(expected, act))) {
      if (m[6] == tester_menu::kBotsCreateOp) out.push_back(m);
    }
    return out;
  }
  void tap_create() { tap(X + kSettingsW / 2, Y + 338 + 12); }
};

TEST_F(MapComboTest, SuggestionsPutPrefixMatchesFirstEachInListOrder) {
  standard_maps();
  struct Case {
    const char* typed;
    std::vector<std::string> keys;
  };
  // "ar" begins the name "Argent Vale" and the key arefarm, so those two lead in list order.
  // farmstead merely contains it and comes last, though the list has it before both. Names, keys
  // and either case match.
  const std::vector<Case> cases = {
      {"ar", {"vuzariv", "arefarm", "farmstead"}},
      {"AR", {"vuzariv", "arefarm", "farmstead"}},
      {"old", {"farmstead"}},
      {"land", {"middleland"}},
      {"d", {"dungeon2", "middleland", "farmstead"}},
      {"", {"middleland", "farmstead", "vuzariv", "arefarm", "dungeon2"}},
      {"zz", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tester().map_suggestions(c.typed), c.keys) << c.typed;
  }
  frame();
  type_map("ar");
  EXPECT_EQ(listed_keys(), (std::vector<std::string>{"vuzariv", "arefarm", "farmstead"}));
  // The first row, which Enter takes, stands out.
  const RecordedText* first = text.last("Argent Vale");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->x, kComboX + 5);
  EXPECT_EQ(first->y, kComboY + 18);
  EXPECT_EQ(first->colour.r, 241);
  EXPECT_EQ(first->colour.g, 217);

  // Focused but empty: no list at all.
  type_map("");
  // map_suggestions("") returns all five maps, as the last but one case above shows, so hiding the
  // list for an empty field is the drawing's doing.
  EXPECT_TRUE(listed_keys().empty());
  EXPECT_EQ(text.last("No maps."), nullptr);
}

TEST_F(MapComboTest, AnUnmatchedTextShowsNoMapsAndKeepsCreateDisabled) {
  standard_maps();
  game.map_key = "vuzariv";
  frame();
  type_map("zzz");
  const RecordedText* none = text.last("No maps.");
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->x, kComboX + 6);
  EXPECT_EQ(none->y, kComboY + 18);
  // A text that matches nothing resolves to no map; the chosen key passed along is not a fallback.
  EXPECT_EQ(tester().resolve_map("zzz", "vuzariv"), "");
  EXPECT_NE(text.last(to_upper_title("Choose a map")), nullptr);
  EXPECT_TRUE(creates(0, [&] { tap_create(); }).empty());
}

TEST_F(MapComboTest, AtMostEightSuggestionsAndEnterTakesTheFirst) {
  // "azone" stands first in the list but just contains "zone", so the twelve prefix matches go
  // ahead of it. The cap of eight then leaves zone01 to zone08.
  std::vector<std::string> keys = {"azone"};
  for (int i = 1; i <= 12; ++i) keys.push_back("zone" + std::string(i < 10 ? "0" : "") + std::to_string(i));
  map_list(keys);
  frame();
  type_map("zone");
  const auto listed = listed_keys();
  ASSERT_EQ(listed.size(), 8u);
  EXPECT_EQ(listed.front(), "zone01");
  EXPECT_EQ(listed.back(), "zone08");
  enter();
  EXPECT_FALSE(tester().is_editing());
  EXPECT_EQ(bots().bot_map_key, "zone01");
  EXPECT_EQ(bots().bot_map_text, "zone01");
}

TEST_F(MapComboTest, EnterInAnEmptyFieldTakesTheListsFirstMap) {
  standard_maps();
  frame();
  struct Case {
    int field_x;
    int field_y;
    std::string* key;
    std::string* shown;
  };
  // The removal combo sits after the "All (0)" button.
  const int remove_x = X + tester().text_width(to_upper_title("All (0)"), 9, -3) + 28;
  // Both combos are held to the same rule, each writing its own key and text. An empty field draws
  // no suggestions, yet Enter still takes middleland, the first of the list.
  for (const Case& c : {Case{kComboX + 20, kComboY + 8, &bots().bot_map_key, &bots().bot_map_text},
                        Case{remove_x + 20, Y + 397, &bots().remove_map_key,
                             &bots().remove_map_text}}) {
    type_map("", c.field_x, c.field_y);
    enter();
    EXPECT_EQ(*c.key, "middleland");
    EXPECT_EQ(*c.shown, "Middle Land");
  }
}

TEST_F(MapComboTest, TheChosenMapsNameInOtherCaseKeepsItsKey) {
  map_list({"argentmine", "vuzariv"});
  game.map_key = "vuzariv";
  frame();
  // With nothing typed yet, the combo starts on the map the game is on.
  EXPECT_EQ(bots().bot_map_text, "Argent Vale");
  // Typed whole, the chosen map's name stands for it, though another map's
  // name starts the same way and comes first.
  type_map("ARGENT VALE");
  // The first suggestion is the other map, so the button text below shows that a whole match with
  // the chosen map's name wins over it.
  EXPECT_EQ(tester().map_suggestions("ARGENT VALE").front(), "argentmine");
  EXPECT_NE(text.last(to_upper_title("Create 10 bots in Argent Vale")), nullptr);
  const auto sent = creates(1, [&] { tap_create(); });
  ASSERT_EQ(sent.size(), 1u);
  // The create message carries the map's key, not its name, in 11 bytes from offset 50.
  EXPECT_EQ(text_at(sent[0], 50, 11), "vuzariv");
  // Creating also commits the field, which puts the name's own spelling back in place of the typed
  // capitals.
  EXPECT_EQ(bots().bot_map_text, "Argent Vale");

  // Part of it stands for the first suggestion, and committing takes it.
  type_map("argent");
  EXPECT_NE(text.last(to_upper_title("Create 10 bots in Argent Vale Mine")), nullptr);
  const auto other = creates(1, [&] { tap_create(); });
  ASSERT_EQ(other.size(), 1u);
  EXPECT_EQ(text_at(other[0], 50, 11), "argentmine");
  EXPECT_EQ(bots().bot_map_key, "argentmine");
  EXPECT_EQ(bots().bot_map_text, "Argent Vale Mine");
}

TEST_F(MapComboTest, ASuggestionTakenByClickChoosesItsMap) {
  standard_maps();
  frame();
  type_map("ar");
  // Rows start 18 below the field's top and are 17 high, so this lands 8 pixels into the second
  // one, arefarm.
  tap(kComboX + 40, kComboY + 18 + 17 + 8);
  EXPECT_FALSE(tester().is_editing());
  EXPECT_EQ(bots().bot_map_key, "arefarm");
  EXPECT_EQ(bots().bot_map_text, "arefarm");
}

TEST_F(MapComboTest, TheFieldCompletesTheTypedTextInline) {
  standard_maps();
  frame();
  struct Case {
    const char* typed;
    const char* completion;
  };
  // The rest keeps the name's own case whatever was typed: "ARG" is followed by "ent Vale".
  for (const Case& c : {Case{"are", "farm"}, Case{"old f", "arm"}, Case{"ARG", "ent Vale"}}) {
    type_map(c.typed);
    const RecordedText* rest = text.last(c.completion);
    ASSERT_NE(rest, nullptr) << c.typed;
    // The completion starts where the typed text ends, measured at the field's size 10, plus the
    // 4-pixel inset.
    EXPECT_EQ(rest->x, kComboX + tester().text_width(c.typed, 10, 0) + 4) << c.typed;
    EXPECT_EQ(rest->colour.r, 125);
  }
}

TEST_F(MapComboTest, TheDropDownListsNamesWithKeysAndPicksOne) {
  standard_maps();
  game.map_key = "vuzariv";
  frame();
  tap(kDropX + 9, kComboY + 8);
  ASSERT_TRUE(tester().dropdown.open);
  EXPECT_EQ(tester().dropdown.options,
            (std::vector<std::string>{"Middle Land  (middleland)", "Old Farm  (farmstead)",
                                      "Argent Vale  (vuzariv)", "arefarm", "dungeon2"}));
  // Options keep the map list's order, so the chosen vuzariv is index 2.
  EXPECT_EQ(tester().dropdown.selected, 2);
  // Options are 15 high and start 17 below the field's top; four rows down is index 4, dungeon2.
  tap(kDropX + 10, kComboY + 17 + 15 * 4 + 7);
  EXPECT_FALSE(tester().dropdown.open);
  EXPECT_EQ(bots().bot_map_key, "dungeon2");
  EXPECT_EQ(bots().bot_map_text, "dungeon2");
}

TEST_F(MapComboTest, WithoutAMapListTheDropDownIsDisabledAndTheListAskedForOnce) {
  // No map list arrives here. Two frames and a tap on the disabled button still make a single
  // request, as map_list_requested stays set after the first.
  const auto sent = sent_by(1, [&] {
    frame();
    frame();
    tap(kDropX + 9, kComboY + 8);
  });
  EXPECT_EQ(commands(sent, 2681).size(), 1u);
  EXPECT_FALSE(tester().dropdown.open);
  EXPECT_TRUE(tester().map_list_requested);
}

}  // namespace
}  // namespace qm::test
