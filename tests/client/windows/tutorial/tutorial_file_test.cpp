// The tutorial file as the guide reads it from an install folder: what each
// section keeps, what it skips with a warning, and how a broken section costs
// only itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "client/assets/install_layout.h"
#include "client/windows/character/dialog_box_character.h"
#include "client/windows/events/dialog_box_command_hall_menu.h"
#include "client/windows/items/bag/dialog_box_inventory.h"
#include "client/windows/magic/dialog_box_magic.h"
#include "client/windows/tutorial/navi.h"
#include "tests/support/net_log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

namespace navi = qm::client::navi;
using navi::NaviAdvance;
using navi::NaviGate;
using navi::state;

// Opens the line logged after a successful read. A count of zero for it means no summary was
// written at all, whatever its numbers.
constexpr const char* kSummaryPrefix = "[LOG] [Navi] ";
// Stops at the parenthesis because the detail after it differs with each kind of error. Tests
// count only this fixed part.
constexpr const char* kUnreadable = "[ERROR] [Navi] 'CONTENTS/tutorial.json' ilegible (";

// The guide keeps what it read in one global state(), so each test starts from an empty one, puts
// its own tutorial.json in a temporary install folder, loads it, and then checks state() and the
// captured log. The log gathers over the whole test and is not cleared between loads, so a test
// that loads in a loop has to compare counts before and after.
class TutorialFile : public ::testing::Test {
 protected:
  void SetUp() override { state() = navi::NaviState{}; }
  // Puts back the two globals a load touches, so a later test in the same program finds neither
  // these steps nor a layout cached for a folder that is about to go.
  void TearDown() override {
    state() = navi::NaviState{};
    qm::shared::data::reset_packaged_layout_cache();
  }

  void write(const std::string& text) {
    std::filesystem::create_directories(install.path() / "CONTENTS");
    // Binary mode keeps the bytes as given, which the carriage return and byte order mark test
    // needs, and trunc lets a second write replace the first. The unnamed stream closes at the end
    // of the statement, so the text is on disk before load() reads it.
    std::ofstream(install.path() / "CONTENTS" / "tutorial.json", std::ios::binary | std::ios::trunc) << text;
  }
  // The guide reads the file from the install folder, as the client does.
  void load() {
    // Holds the working directory until the function returns, so the relative path
    // 'CONTENTS/tutorial.json' is looked up inside the temporary install.
    qm::test::ScopedWorkingDir cwd(install.path());
    // Cleared before reading so a layout found from another directory is not reused, and cleared
    // again after it so this folder's layout does not outlive the load.
    qm::shared::data::reset_packaged_layout_cache();
    // Does nothing once state().loaded is set, and that holds after a failed read too. A test that
    // wants a second file read must reset state() first.
    navi::ensure_loaded();
    qm::shared::data::reset_packaged_layout_cache();
  }
  void load(const std::string& text) {
    write(text);
    load();
  }
  // Matches any part of the log text, so a caller can pass a whole line to pin its wording or a
  // fragment to show that nothing similar was logged elsewhere.
  std::size_t logged(const std::string& line) const { return log.count(line); }
  // The three numbers are the entries kept, not those written in the file: five steps with three
  // skipped give summary(2, 0, 0).
  static std::string summary(int steps, int helps, int cities) {
    return std::string(kSummaryPrefix) + std::to_string(steps) + " pasos, " + std::to_string(helps) +
           " ayudas de menu y " + std::to_string(cities) + " mapa/s de ciudad leidos de 'CONTENTS/tutorial.json'";
  }
  // Lists the ids in stored order, so one comparison checks which steps were kept and the index
  // each of them got.
  static std::vector<std::string> ids() {
    std::vector<std::string> out;
    for (const navi::NaviStep& step : state().steps) out.push_back(step.id);
    return out;
  }

  // Both members exist before SetUp runs and last until after TearDown, so the capture covers
  // every load of the test and the folder is there throughout.
  qm::test::TempDir install;
  qm::test::LogCapture log;
};

// An empty "steps" list is a valid file and the other sections are still read. That differs from a
// file with no "steps" key, which is refused as a whole.
TEST_F(TutorialFile, EmptyStepsStillReadMenuHelpAndCityGuides) {
  load(R"({"steps": [],
           "menu_help": [{"id": "mh_smith", "text": "The smith repairs.", "owner": 15, "row": 2}],
           "city_maps": [{"id": "cg_town", "map": "town", "chapters": [{"id": "c1", "text": "Welcome."}]}]})");
  EXPECT_TRUE(state().loaded);
  EXPECT_EQ(navi::step_count(), 0);
  ASSERT_EQ(state().menu_helps.size(), 1u);
  EXPECT_EQ(state().menu_helps[0].owner, 15);
  EXPECT_EQ(state().menu_helps[0].row, 2);
  EXPECT_EQ(navi::city_map_count(), 1);
  EXPECT_EQ(logged(summary(0, 1, 1)), 1u);
}

// A missing text and an empty one count the same. Of the five entries the middle three go, one
// warning each, and "d" moves from place 4 in the file to index 1.
TEST_F(TutorialFile, StepWithoutIdOrTextIsSkippedAndTakesNoIndex) {
  load(R"({"steps": [{"id": "a", "text": "First."},
                     {"id": "b"},
                     {"text": "No name."},
                     {"id": "c", "text": ""},
                     {"id": "d", "text": "Second."}]})");
  EXPECT_EQ(ids(), (std::vector<std::string>{"a", "d"}));
  EXPECT_EQ(logged("[WARN] [Navi] paso sin id o sin texto — salteado"), 3u);
  EXPECT_EQ(logged(summary(2, 0, 0)), 1u);
}

// A repeated id is reported but nothing is removed: both "walk" steps stay, so the positions in
// the message, 0 and 3, are also their indices in state().steps.
TEST_F(TutorialFile, RepeatedIdGivesOneErrorNamingBothPositions) {
  load(R"({"steps": [{"id": "walk", "text": "1"}, {"id": "b", "text": "2"}, {"id": "c", "text": "3"},
                     {"id": "walk", "text": "4"}, {"id": "e", "text": "5"}]})");
  EXPECT_EQ(logged("[ERROR] [Navi] id repetido 'walk' (pasos 0 y 3)"), 1u);
  // The shorter text would also match an error about any other pair, so a count of one here shows
  // there is just the one.
  EXPECT_EQ(logged("id repetido"), 1u);
  EXPECT_EQ(ids(), (std::vector<std::string>{"walk", "b", "c", "walk", "e"}));
}

// Errors are per pair, not per id, so they grow with the square of the repeats. The cap limits the
// log only; the steps themselves are all kept.
TEST_F(TutorialFile, EveryPairOfRepeatsIsNamedUpToACap) {
  // Three alike: three pairs, in order of the later step.
  load(R"({"steps": [{"id": "x", "text": "1"}, {"id": "x", "text": "2"}, {"id": "x", "text": "3"}]})");
  const std::string text = log.text();
  const auto at01 = text.find("id repetido 'x' (pasos 0 y 1)");
  const auto at02 = text.find("id repetido 'x' (pasos 0 y 2)");
  const auto at12 = text.find("id repetido 'x' (pasos 1 y 2)");
  ASSERT_NE(at01, std::string::npos);
  ASSERT_NE(at02, std::string::npos);
  ASSERT_NE(at12, std::string::npos);
  // Pairs sort by the later step and then by the earlier one: (0,1), then (0,2), then (1,2).
  EXPECT_LT(at01, at02);
  EXPECT_LT(at02, at12);

  // Eighty alike would name 3160 pairs; the log gets the first 64 and a count.
  state() = navi::NaviState{};
  std::string steps;
  // The comma goes before each entry but the first, since a trailing comma would make the whole
  // file unreadable.
  for (int i = 0; i < 80; ++i) steps += std::string(i ? "," : "") + R"({"id": "same", "text": "t"})";
  load(R"({"steps": [)" + steps + "]}");
  EXPECT_EQ(navi::step_count(), 80);
  EXPECT_EQ(logged("id repetido 'same'"), 64u);
  // 80 * 79 / 2 = 3160 pairs, less the 64 listed, leaves 3096.
  EXPECT_EQ(logged("[ERROR] [Navi] 3096 pares de ids repetidos mas, sin listar"), 1u);
}

// A focus_button of -1 means no button and -2 is the value for "combat". "ascension" sets its own
// flag and leaves the button at -1. Button names are "btn" plus one digit from 0 to 5, so "btn33"
// is refused for its length and "btn-" for its character; plain subtraction of '0' would have
// turned that '-' into -3.
TEST_F(TutorialFile, FocusTakesOnlyTheExactNames) {
  struct Case {
    const char* text;
    int button;
    bool ascension;
  };
  const Case cases[] = {
      {"btn0", 0, false}, {"btn5", 5, false},     {"btn6", -1, false},     {"btn", -1, false},
      {"Btn3", -1, false}, {"btn33", -1, false},  {"btn-", -1, false},     {"combat", -2, false},
      {"Combat", -1, false}, {"ascension", -1, true}, {"", -1, false},
  };
  for (const Case& c : cases) {
    // A new step for each case, so a refused name shows the default values and not what the case
    // before it left.
    navi::NaviStep step;
    navi::parse_focus(c.text, step);
    EXPECT_EQ(step.focus_button, c.button) << c.text;
    EXPECT_EQ(step.focus_ascension, c.ascension) << c.text;
  }
}

// The same rule through the whole loader: a focus text that matches nothing costs the step its
// focus, not its place in the list.
TEST_F(TutorialFile, FocusFromTheFileSetsNothingForNearNames) {
  load(R"({"steps": [{"id": "a", "text": "t", "focus": "btn6"}, {"id": "b", "text": "t", "focus": "btn"},
                     {"id": "c", "text": "t", "focus": "Btn3"}, {"id": "d", "text": "t", "focus": "btn3"},
                     {"id": "e", "text": "t", "focus": "ascension"}]})");
  ASSERT_EQ(navi::step_count(), 5);
  // Steps 0 to 2 hold the near misses; 3 and 4 are the exact names that show the key is read at
  // all.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(state().steps[i].focus_button, -1) << i;
    EXPECT_FALSE(state().steps[i].focus_ascension) << i;
  }
  EXPECT_EQ(state().steps[3].focus_button, 3);
  EXPECT_EQ(state().steps[4].focus_button, -1);
  EXPECT_TRUE(state().steps[4].focus_ascension);
}

// A text that matches nothing gives the default, next for advance and open for gate, with no
// error. Case, a trailing space and a shortened word all count as no match, so a misspelt gate
// leaves its step open.
TEST_F(TutorialFile, AdvanceAndGateMatchWholeTextsOnly) {
  struct AdvanceCase {
    const char* text;
    NaviAdvance value;
  };
  const AdvanceCase advances[] = {
      {"next", NaviAdvance::next},
      {"moved", NaviAdvance::moved},
      {"map_change", NaviAdvance::map_change},
      {"dialog", NaviAdvance::dialog},
      {"class_chosen", NaviAdvance::class_chosen},
      {"magic_learned", NaviAdvance::magic_learned},
      {"server_dk_set", NaviAdvance::server_dk_set},
      {"server_dk_item", NaviAdvance::server_dk_item},
      {"Moved", NaviAdvance::next},
      {"moved ", NaviAdvance::next},
      {"", NaviAdvance::next},
  };
  for (const AdvanceCase& c : advances) EXPECT_EQ(navi::parse_advance(c.text), c.value) << c.text;

  struct GateCase {
    const char* text;
    NaviGate value;
  };
  const GateCase gates[] = {
      {"open", NaviGate::open},         {"levelup", NaviGate::levelup}, {"max_level", NaviGate::max_level},
      {"in_map", NaviGate::in_map},     {"level", NaviGate::level},     {"dialog_open", NaviGate::dialog_open},
      {"LEVEL", NaviGate::open},        {"lev", NaviGate::open},        {"", NaviGate::open},
  };
  for (const GateCase& c : gates) EXPECT_EQ(navi::parse_gate(c.text), c.value) << c.text;
}

// The first step sets each field to something other than its default, so a key that is not read
// shows up. The second gives only id and text and pins the defaults.
TEST_F(TutorialFile, ReadsEveryStepField) {
  load(R"({"steps": [{"id": "full", "text": "All of it.", "focus": "combat", "advance": "dialog",
                      "dialog": "Inventory", "opens": "Character", "gate": "dialog_open",
                      "gate_map": ["town", "farm"], "gate_level": 7, "dialog_owner": 15,
                      "show_points": true, "big_map_portal": 1, "walk_to": 23, "demo": "camera",
                      "demo_key": "I", "demo_label": "Bag", "demo_open": "Magic"},
                     {"id": "plain", "text": "Defaults."}]})");
  ASSERT_EQ(navi::step_count(), 2);
  const navi::NaviStep& s = state().steps[0];
  EXPECT_EQ(s.text, "All of it.");
  EXPECT_EQ(s.focus_button, -2);
  EXPECT_EQ(s.advance, NaviAdvance::dialog);
  // Window names in the file are stored as window ids, so the check is against the class's kId and
  // not the text.
  EXPECT_EQ(s.dialog, DialogBox_Inventory::kId);
  EXPECT_EQ(s.opens, DialogBox_Character::kId);
  EXPECT_EQ(s.gate, NaviGate::dialog_open);
  EXPECT_EQ(s.gate_map, (std::vector<std::string>{"town", "farm"}));
  EXPECT_EQ(s.gate_level, 7);
  EXPECT_EQ(s.dialog_owner, 15);
  EXPECT_TRUE(s.show_points);
  EXPECT_EQ(s.big_map_portal, 1);
  EXPECT_EQ(s.walk_to, 23);
  EXPECT_TRUE(s.demo_camera);
  EXPECT_EQ(s.demo_key, "I");
  EXPECT_EQ(s.demo_label, "Bag");
  EXPECT_EQ(s.demo_open, DialogBox_Magic::kId);

  const navi::NaviStep& d = state().steps[1];
  EXPECT_EQ(d.focus_button, -1);
  EXPECT_FALSE(d.focus_ascension);
  EXPECT_EQ(d.advance, NaviAdvance::next);
  // Without the key, dialog is the command hall menu and not 0, while opens and demo_open use 0
  // for none. The dialog_open gate relies on this default.
  EXPECT_EQ(d.dialog, DialogBox_CommandHallMenu::kId);
  EXPECT_EQ(d.opens, 0);
  EXPECT_EQ(d.gate, NaviGate::open);
  EXPECT_TRUE(d.gate_map.empty());
  EXPECT_EQ(d.gate_level, 0);
  EXPECT_EQ(d.dialog_owner, 0);
  EXPECT_FALSE(d.show_points);
  // Absent is -1 here, because the file can give 0 as a value of its own; walk_to and dialog_owner
  // use 0 for absent.
  EXPECT_EQ(d.big_map_portal, -1);
  EXPECT_EQ(d.walk_to, 0);
  EXPECT_FALSE(d.demo_camera);
  EXPECT_EQ(d.demo_open, 0);
  // Also shows that the dialog_open gate of the first step is accepted, since its "Inventory"
  // resolves to a known window.
  EXPECT_EQ(log.count("[WARN]"), 0u);
}

// Other words are accepted without setting the flag or failing the file. Only a value that is not
// text, such as null, is an error.
TEST_F(TutorialFile, DemoIsTheCameraOnlyForThatExactWord) {
  load(R"({"steps": [{"id": "a", "text": "t", "demo": "Camera"}, {"id": "b", "text": "t", "demo": "key"}]})");
  ASSERT_EQ(navi::step_count(), 2);
  EXPECT_FALSE(state().steps[0].demo_camera);
  EXPECT_FALSE(state().steps[1].demo_camera);
}

// Names are matched exactly, and an unknown one gives 0 and a warning that quotes it. The ids are
// written as plain numbers so that a changed kId in a window class fails here.
TEST_F(TutorialFile, WindowNamesGiveTheWindowsIds) {
  struct Case {
    const char* name;
    navi::WindowId id;
  };
  // The numbers the file's names stand for, whatever the classes say.
  const Case cases[] = {
      {"NpcActionQuery", 20}, {"MagicShop", 16},    {"SellList", 31}, {"GuideMap", 9},
      {"LevelUpSetting", 12}, {"Inventory", 2},     {"Character", 1}, {"Magic", 3},
      {"Skill", 15},          {"Bank", 14},         {"Quest", 28},    {"QuestList", 62},
      {"Achievements", 113},  {"ChatHistory", 10},  {"SystemMenu", 19},
  };
  for (const Case& c : cases) EXPECT_EQ(navi::dialog_id_from_name(c.name), c.id) << c.name;
  // Has to come before the unknown names below, which add warnings to the same log.
  EXPECT_EQ(log.count("[WARN]"), 0u);

  EXPECT_EQ(navi::dialog_id_from_name("inventory"), 0);
  EXPECT_EQ(navi::dialog_id_from_name("SysMenu"), 0);
  EXPECT_EQ(logged("[WARN] [Navi] el paso nombra un dialogo que no conozco: 'inventory'"), 1u);
  EXPECT_EQ(logged("[WARN] [Navi] el paso nombra un dialogo que no conozco: 'SysMenu'"), 1u);
}

// The loader checks each gate against the data it needs and warns when that is missing, but the
// step stays, so the indices of later steps do not shift. A gate_level of 0 counts as not given.
TEST_F(TutorialFile, GatesThatCanNeverHoldAreWarnedButKept) {
  load(R"({"steps": [{"id": "no_map", "text": "t", "gate": "in_map"},
                     {"id": "no_level", "text": "t", "gate": "level", "gate_level": 0},
                     {"id": "bad_dialog", "text": "t", "gate": "dialog_open", "dialog": "Nowhere"},
                     {"id": "default_dialog", "text": "t", "gate": "dialog_open"},
                     {"id": "fine_level", "text": "t", "gate": "level", "gate_level": 3}]})");
  ASSERT_EQ(navi::step_count(), 5);
  EXPECT_EQ(logged("[WARN] [Navi] el paso 'no_map' usa gate in_map pero no dice gate_map: no se va a mostrar nunca"),
            1u);
  EXPECT_EQ(logged("[WARN] [Navi] el paso 'no_level' usa gate level pero no dice gate_level"), 1u);
  EXPECT_EQ(logged("[WARN] [Navi] el paso nombra un dialogo que no conozco: 'Nowhere'"), 1u);
  // 'Nowhere' brings two warnings: one from the name lookup, and this one because the lookup left
  // dialog at 0.
  EXPECT_EQ(logged("[WARN] [Navi] el paso 'bad_dialog' usa gate dialog_open pero no dice 'dialog': no se va a "
                   "mostrar nunca"),
            1u);
  // No "dialog" key is the command hall menu, which can open: no warning.
  EXPECT_EQ(state().steps[3].dialog, DialogBox_CommandHallMenu::kId);
  // Looks for the quoted id alone, so a warning of any wording that names the step would be
  // caught.
  EXPECT_EQ(logged("'default_dialog'"), 0u);
  EXPECT_EQ(logged("'fine_level'"), 0u);
  // An unknown name replaces the default with 0; it does not fall back to the command hall menu as
  // a missing key does.
  EXPECT_EQ(state().steps[2].dialog, 0);
}

// A lone text becomes a list of one, and entries of a list that are not text are passed over. A
// number in place of the whole value leaves the list empty, which earns the in_map warning but
// does not fail the file, unlike a wrong type in most other step fields.
TEST_F(TutorialFile, GateMapIsOneNameOrTheNamesOfAList) {
  load(R"({"steps": [{"id": "one", "text": "t", "gate": "in_map", "gate_map": "town"},
                     {"id": "mix", "text": "t", "gate": "in_map", "gate_map": ["farm", 4, "mine", null]},
                     {"id": "number", "text": "t", "gate": "in_map", "gate_map": 12}]})");
  ASSERT_EQ(navi::step_count(), 3);
  EXPECT_EQ(state().steps[0].gate_map, (std::vector<std::string>{"town"}));
  EXPECT_EQ(state().steps[1].gate_map, (std::vector<std::string>{"farm", "mine"}));
  EXPECT_TRUE(state().steps[2].gate_map.empty());
  EXPECT_EQ(logged("el paso 'number' usa gate in_map pero no dice gate_map"), 1u);
  // The one warning belongs to 'number'. 'mix' still has two names left after its 4 and null are
  // dropped, so its gate can hold.
  EXPECT_EQ(logged("gate in_map"), 1u);
}

// Fractions are cut toward zero, so 2.9 gives 2 and -2.9 gives -2, and true and false count as 1
// and 0. Text is not converted: "3" as a gate_level fails the file.
TEST_F(TutorialFile, IntegersTakeNumbersAndTruthValues) {
  load(R"({"steps": [{"id": "a", "text": "t", "gate_level": 2.9, "dialog_owner": true, "big_map_portal": false,
                      "walk_to": -2.9},
                     {"id": "b", "text": "t", "gate_level": 1e300, "dialog_owner": -1e300,
                      "big_map_portal": 18446744073709551615, "walk_to": 70000},
                     {"id": "c", "text": "t", "gate_level": -9000000000, "walk_to": 65535}]})");
  ASSERT_EQ(navi::step_count(), 3);
  const auto& s = state().steps;
  EXPECT_EQ(s[0].gate_level, 2);
  EXPECT_EQ(s[0].dialog_owner, 1);
  EXPECT_EQ(s[0].big_map_portal, 0);
  EXPECT_EQ(s[0].walk_to, -2);
  // Out of range saturates; the walking target keeps its low 16 bits.
  EXPECT_EQ(s[1].gate_level, 2147483647);
  // Written as a subtraction because 2147483648 does not fit an int, so the lowest int cannot be
  // spelt as one literal of that type.
  EXPECT_EQ(s[1].dialog_owner, -2147483647 - 1);
  // The file's number is the largest unsigned 64-bit value. It must saturate to the top of int; a
  // plain cast to a signed type would give -1, which here means no portal.
  EXPECT_EQ(s[1].big_map_portal, 2147483647);
  // 70000 - 65536 = 4464.
  EXPECT_EQ(s[1].walk_to, 70000 - 65536);
  EXPECT_EQ(s[2].gate_level, -2147483647 - 1);
  // 65535 has all 16 low bits set, which reads as -1 in a signed 16-bit value.
  EXPECT_EQ(s[2].walk_to, -1);
}

// Steps are read all or nothing: one value of the wrong type discards the steps before it and the
// two sections after it. The other sections are more lenient and lose only their own remaining
// entries.
TEST_F(TutorialFile, AValueOfTheWrongTypeTurnsTheTutorialOff) {
  const char* const broken_steps[] = {
      R"({"id": "a", "text": "t", "gate_level": "3"})",
      R"({"id": "a", "text": "t", "show_points": 1})",
      R"({"id": "a", "text": "t", "show_points": "true"})",
      R"({"id": 5, "text": "t"})",
      R"({"id": "a", "text": ["t"]})",
      R"({"id": "a", "text": "t", "focus": true})",
      R"({"id": "a", "text": "t", "advance": 1})",
      R"({"id": "a", "text": "t", "dialog": 2})",
      R"({"id": "a", "text": "t", "demo": null})",
      R"({"id": "a", "text": "t", "demo_open": {}})",
      R"(7)",
      R"("step")",
  };
  for (const char* broken : broken_steps) {
    // Needed on each round, since a failed read also sets loaded and the next file would otherwise
    // be ignored.
    state() = navi::NaviState{};
    // The log still holds the errors of earlier rounds, so the check is for one more than before.
    const std::size_t before = log.count(kUnreadable);
    // The good step comes first, so a count of zero proves that steps already read are thrown
    // away.
    load(std::string(R"({"steps": [{"id": "ok", "text": "Kept until the error."}, )") + broken +
         R"(], "menu_help": [{"id": "m", "text": "t", "owner": 1}],
               "city_maps": [{"id": "c", "map": "town"}]})");
    EXPECT_TRUE(state().loaded) << broken;
    EXPECT_EQ(navi::step_count(), 0) << broken;
    EXPECT_TRUE(state().menu_helps.empty()) << broken;
    EXPECT_EQ(navi::city_map_count(), 0) << broken;
    EXPECT_EQ(log.count(kUnreadable), before + 1) << broken;
  }
  EXPECT_EQ(log.count(kSummaryPrefix), 0u);
}

// "steps" must be present and must be a list; it is the only section a file cannot do without. In
// the last case \xC3 opens a two-byte UTF-8 character but \x28 cannot continue it, so the bad text
// makes the whole file unreadable.
TEST_F(TutorialFile, ABrokenFileTurnsTheTutorialOff) {
  const char* const files[] = {
      "",
      "{",
      R"({"steps": [{"id": "a", "text": "t"}],})",
      R"([{"id": "a", "text": "t"}])",
      R"({"menu_help": []})",
      R"({"steps": {"id": "a", "text": "t"}})",
      R"({"steps": "none"})",
      "{\"steps\": [{\"id\": \"a\", \"text\": \"\xC3\x28\"}]}",
  };
  for (const char* file : files) {
    state() = navi::NaviState{};
    const std::size_t before = log.count(kUnreadable);
    load(file);
    EXPECT_EQ(navi::step_count(), 0) << file;
    EXPECT_EQ(log.count(kUnreadable), before + 1) << file;
  }
  EXPECT_EQ(log.count(kSummaryPrefix), 0u);
}

// An owner of 0 is treated as missing, while 2.5 is cut to 2 and passes. Skipped entries do not
// stop the reading, so m6 is still kept after four refusals.
TEST_F(TutorialFile, MenuHelpEntriesNeedIdTextAndAnOwner) {
  load(R"({"steps": [{"id": "a", "text": "t"}],
           "menu_help": [{"id": "m1", "text": "One.", "owner": 15},
                         {"id": "m2", "text": "Owner 0.", "owner": 0},
                         {"id": "m3", "text": "No owner."},
                         {"id": "", "text": "No id.", "owner": 3},
                         {"id": "m5", "owner": 3},
                         {"id": "m6", "text": "Six.", "owner": 2.5}]})");
  ASSERT_EQ(state().menu_helps.size(), 2u);
  EXPECT_EQ(state().menu_helps[0].id, "m1");
  // Without a "row" key the row is -1, which keeps it apart from a given row 0.
  EXPECT_EQ(state().menu_helps[0].row, -1);
  EXPECT_EQ(state().menu_helps[1].id, "m6");
  EXPECT_EQ(state().menu_helps[1].owner, 2);
  EXPECT_EQ(logged("[WARN] [Navi] menu_help incompleto — salteado"), 4u);
  EXPECT_EQ(logged(summary(1, 2, 0)), 1u);
}

// An entry that is not an object stops the section where it stands: m1 stays, and m3 is lost
// though it is well formed. An object that merely lacks a field is skipped and reading goes on.
TEST_F(TutorialFile, AMenuHelpEntryThatIsANumberEndsOnlyItsSection) {
  load(R"({"steps": [{"id": "a", "text": "t"}],
           "menu_help": [{"id": "m1", "text": "One.", "owner": 15}, 42, {"id": "m3", "text": "Three.", "owner": 4}],
           "city_maps": [{"id": "cg", "map": "town"}]})");
  ASSERT_EQ(state().menu_helps.size(), 1u);
  EXPECT_EQ(state().menu_helps[0].id, "m1");
  EXPECT_EQ(logged("[WARN] [Navi] no pude leer menu_help: "), 1u);
  EXPECT_EQ(navi::step_count(), 1);
  EXPECT_EQ(navi::city_map_count(), 1);
  EXPECT_EQ(logged(summary(1, 1, 1)), 1u);
}

// Here no entry is kept, and the city maps that come after it are still read.
TEST_F(TutorialFile, MenuHelpThatIsNotAListEndsOnlyItsSection) {
  load(R"({"steps": [{"id": "a", "text": "t"}], "menu_help": {"id": "m1"}, "city_maps": [{"id": "cg", "map": "t"}]})");
  EXPECT_TRUE(state().menu_helps.empty());
  EXPECT_EQ(logged("[WARN] [Navi] no pude leer menu_help: "), 1u);
  EXPECT_EQ(navi::city_map_count(), 1);
}

// A guide needs an id and a map, a chapter an id and a text; what fails is dropped with a warning
// while its neighbours stay. Zones and spots fill in defaults for missing keys instead of being
// dropped.
TEST_F(TutorialFile, CityGuidesKeepTheirChaptersZonesSpotsAndDoors) {
  load(R"({"steps": [{"id": "a", "text": "t"}],
           "city_maps": [{"id": "cg_town", "map": "town", "from": "farm",
                          "doors": [[1, 2, 3], [5], 7, [4.5, true], "door", []],
                          "chapters": [{"id": "c1", "kind": "exits", "text": "Ways out.",
                                        "zones": [{"x": 3, "y": 4}, {"x": 1, "y": 2, "w": 5, "h": 6, "npc": 15,
                                                   "name": "Smith"}],
                                        "spots": [{"dest": "Farm"}, {"x": 9, "y": 10, "dest": "Mine"}]},
                                       {"id": "c2", "kind": "safe"},
                                       {"text": "No id."},
                                       {"id": "c4", "text": "Last."}]},
                         {"id": "cg_empty", "map": "farm"},
                         {"id": "", "map": "mine"},
                         {"id": "cg_nomap"}]})");
  ASSERT_EQ(navi::city_map_count(), 2);
  const navi::CityMap& town = state().city_maps[0];
  EXPECT_EQ(town.id, "cg_town");
  EXPECT_EQ(town.map, "town");
  EXPECT_EQ(town.from, "farm");
  // Of six entries two survive. A door is a list of two or more values: [1, 2, 3] loses its third,
  // [4.5, true] becomes (4, 1), and the short lists, the 7 and the "door" are passed over.
  ASSERT_EQ(town.doors.size(), 2u);
  EXPECT_EQ(town.doors[0].first, 1);
  EXPECT_EQ(town.doors[0].second, 2);
  EXPECT_EQ(town.doors[1].first, 4);
  EXPECT_EQ(town.doors[1].second, 1);
  ASSERT_EQ(town.chapters.size(), 2u);
  EXPECT_EQ(town.chapters[0].kind, "exits");
  EXPECT_EQ(town.chapters[1].id, "c4");
  const auto& zones = town.chapters[0].zones;
  ASSERT_EQ(zones.size(), 2u);
  EXPECT_EQ(zones[0].x, 3);
  EXPECT_EQ(zones[0].y, 4);
  // A zone without "w" and "h" covers one cell, not none.
  EXPECT_EQ(zones[0].w, 1);
  EXPECT_EQ(zones[0].h, 1);
  EXPECT_EQ(zones[0].npc, -1);
  EXPECT_EQ(zones[0].name, "");
  EXPECT_EQ(zones[1].w, 5);
  EXPECT_EQ(zones[1].h, 6);
  EXPECT_EQ(zones[1].npc, 15);
  EXPECT_EQ(zones[1].name, "Smith");
  const auto& spots = town.chapters[0].spots;
  ASSERT_EQ(spots.size(), 2u);
  // The spot has only a "dest", so its position stays at 0, 0 and it is kept.
  EXPECT_EQ(spots[0].x, 0);
  EXPECT_EQ(spots[0].y, 0);
  EXPECT_EQ(spots[0].dest, "Farm");
  EXPECT_EQ(spots[1].x, 9);
  EXPECT_EQ(spots[1].dest, "Mine");
  // A guide without chapters is kept all the same.
  EXPECT_EQ(state().city_maps[1].id, "cg_empty");
  EXPECT_TRUE(state().city_maps[1].chapters.empty());
  // The two are c2, which has no text, and the chapter with no id.
  EXPECT_EQ(logged("[WARN] [Navi] capitulo de 'cg_town' sin id o sin texto — salteado"), 2u);
  EXPECT_EQ(logged("[WARN] [Navi] city_map sin id o sin mapa — salteado"), 2u);
  EXPECT_EQ(logged(summary(1, 0, 2)), 1u);
}

// Inside a door of the right length, a text where a number belongs is an error, not a skip. It
// ends the section at "second", so "third" is never reached, but "first" was already stored.
TEST_F(TutorialFile, ABrokenCityGuideDropsItselfAndTheRestButKeepsTheEarlierOnes) {
  load(R"({"steps": [{"id": "a", "text": "t"}],
           "menu_help": [{"id": "m1", "text": "One.", "owner": 15}],
           "city_maps": [{"id": "first", "map": "town"},
                         {"id": "second", "map": "farm", "doors": [["1", 2]]},
                         {"id": "third", "map": "mine"}]})");
  ASSERT_EQ(navi::city_map_count(), 1);
  EXPECT_EQ(state().city_maps[0].id, "first");
  EXPECT_EQ(logged("[WARN] [Navi] no pude leer city_maps: "), 1u);
  EXPECT_EQ(state().menu_helps.size(), 1u);
  EXPECT_EQ(logged(summary(1, 1, 1)), 1u);
}

// Nothing is written first, so not even the CONTENTS folder exists. A missing file has its own
// message, apart from the one for an unreadable file, and still sets loaded.
TEST_F(TutorialFile, AMissingFileLogsOnlyItsErrorAndIsNotTriedAgain) {
  load();
  EXPECT_TRUE(state().loaded);
  EXPECT_EQ(navi::step_count(), 0);
  EXPECT_TRUE(state().menu_helps.empty());
  EXPECT_EQ(navi::city_map_count(), 0);
  EXPECT_EQ(logged("[ERROR] [Navi] no encuentro 'CONTENTS/tutorial.json': el tutorial queda apagado. ⚠ El archivo "
                   "viaja como asset — mira que este en la lista de deploy.py."),
            1u);
  // Counts every line of the guide, so neither a summary nor a second error came with it.
  EXPECT_EQ(logged("[Navi]"), 1u);

  // The file arriving later counts only after a restart.
  load(R"({"steps": [{"id": "a", "text": "t"}]})");
  EXPECT_EQ(navi::step_count(), 0);
  EXPECT_EQ(logged("[Navi]"), 1u);
}

TEST_F(TutorialFile, TheFileIsReadOnce) {
  load(R"({"steps": [{"id": "a", "text": "t"}]})");
  ASSERT_EQ(navi::step_count(), 1);
  // The file on disk now has two steps, but state() was not reset, so the step count and the
  // single summary both stay as the first load left them.
  load(R"({"steps": [{"id": "a", "text": "t"}, {"id": "b", "text": "t"}]})");
  EXPECT_EQ(navi::step_count(), 1);
  EXPECT_EQ(logged(kSummaryPrefix), 1u);
}

TEST_F(TutorialFile, WindowsCarriageReturnsAndAByteOrderMarkRead) {
  // Plain escapes and not a raw string, because the three mark bytes and each \r have to reach the
  // file exactly.
  load("\xEF\xBB\xBF{\"steps\": [\r\n{\"id\": \"a\", \"text\": \"t\"}\r\n]}\r\n");
  EXPECT_EQ(navi::step_count(), 1);
}

}  // namespace
