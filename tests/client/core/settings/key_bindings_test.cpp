/*
 * Covers the table of key bindings: looking up an action by key and modifiers, turning key codes
 * into names and back, and keeping the table in keybindings.json. The plain tests work on a
 * KeyBindings in memory, while the KeyBindingsFile tests write a file into a temporary working
 * folder, load it and compare bindings. Action ids run from 1 to 47, and key code 0 means no key.
 * The names matter to the file tests as well, since the file stores a key by name and a name that
 * does not read back would lose the binding.
 */
#include "client/core/settings/key_bindings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "client/assets/install_layout.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// keybindings.json sits in the game folder, which is the working folder.
class KeyBindingsFile : public ::testing::Test {
 protected:
  // The body runs once dir_ and cwd_ exist, so the cached layout is dropped with the temporary
  // folder already in place. The destructor drops it again so that the next test does not inherit
  // this folder.
  KeyBindingsFile() { qm::shared::data::reset_packaged_layout_cache(); }
  ~KeyBindingsFile() override { qm::shared::data::reset_packaged_layout_cache(); }

  void write(const std::string& text) const {
    std::ofstream(dir_.path() / "keybindings.json", std::ios::binary) << text;
  }
  std::string read() const {
    // Binary mode on both sides keeps line ends as they are, which the exact text comparisons
    // below depend on.
    std::ifstream in(dir_.path() / "keybindings.json", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  KeyBindings loaded(const std::string& text) const {
    write(text);
    KeyBindings bindings;
    bindings.load();
    return bindings;
  }

  // Must stay above cwd_: members are built in this order and cwd_ takes its path from dir_.
  // Destruction runs the other way, so cwd_ goes first.
  qm::test::TempDir dir_;
  qm::test::ScopedWorkingDir cwd_{dir_.path()};
};

// Gives -1 when nothing matches, which no action uses as its id.
int action_for(const KeyBindings& b, int key, bool ctrl = false, bool shift = false,
               bool alt = false) {
  int id = 0;
  return b.find_action(key, ctrl, shift, alt, id) ? id : -1;
}

TEST(KeyBindings, DefaultsAnswerTheUsualKeys) {
  const KeyBindings b;
  EXPECT_EQ(b.actions().size(), 47u);
  EXPECT_EQ(action_for(b, 112), 1);
  EXPECT_EQ(action_for(b, 115, false, false, true), 21);
  EXPECT_EQ(action_for(b, '3', false, true), 45);
  EXPECT_EQ(action_for(b, '0'), 42);
  EXPECT_EQ(action_for(b, 'M', true, true), 31);
  EXPECT_EQ(action_for(b, 'T'), -1);
  // Action 16 is unbound and so holds key 0; a lookup of key 0 must still find nothing.
  EXPECT_EQ(action_for(b, 0), -1);
  EXPECT_EQ(b.action_name(13), "Take Screenshot");
  EXPECT_EQ(b.action_name(48), "?");
  // An unbound action and an id outside the table give the same empty binding, so the result alone
  // does not tell them apart.
  EXPECT_EQ(b.get_binding(16), KeyBinding{});
  EXPECT_EQ(b.get_binding(0), KeyBinding{});
}

TEST(KeyBindings, SharedCombinationGoesToTheSmallerId) {
  KeyBindings b;
  // Code 112 is F1, already held by action 1. Both keep the binding, the lookup answers 1, and
  // action 40 takes over only once action 1 is cleared.
  b.set_binding(40, {112, false, false, false});
  EXPECT_EQ(action_for(b, 112), 1);
  b.set_binding(1, {});
  EXPECT_EQ(action_for(b, 112), 40);
  // Id 48 is past the last action, so the call has no effect.
  b.set_binding(48, {'X', false, false, false});
  EXPECT_EQ(action_for(b, 'X'), -1);
  b.reset_all();
  EXPECT_EQ(action_for(b, 112), 1);
  EXPECT_EQ(b.get_binding(40).key, '8');
}

TEST(KeyBindings, FormatsModifiersInAFixedOrder) {
  // The struct lists ctrl, shift, alt, but the text puts Alt before Shift: {'Q', false, true,
  // true} reads "Alt+Shift+Q".
  const struct {
    KeyBinding binding;
    const char* text;
  } cases[] = {
      {{}, "(unbound)"},
      {{'M', true, true, false}, "Ctrl+Shift+M"},
      {{'X', true, true, true}, "Ctrl+Alt+Shift+X"},
      {{'Q', false, true, true}, "Alt+Shift+Q"},
      {{107, false, false, false}, "Num+"},
      {{187, true, false, false}, "Ctrl+="},
      {{123, false, false, false}, "F12"},
      {{45, false, false, false}, "Insert"},
      {{300, false, false, false}, "?"},
  };
  for (const auto& c : cases) EXPECT_EQ(format_key_binding(c.binding), c.text);
}

// Every key the window can report has a name that reads back as that key.
TEST(KeyBindings, EveryKeyCodeHasANameThatReadsBack) {
  // Code 0 is left out because parse_key_name() returns it for a name it does not know. "?" is
  // such a name, so no real key may be called that.
  for (int code = 1; code <= 255; ++code) {
    const std::string name = key_name(code);
    EXPECT_NE(name, "?") << code;
    EXPECT_EQ(parse_key_name(name), code) << name;
  }
  // A single letter is accepted in either case, longer names only as spelled: "Esc" gives 27,
  // "ESC" gives 0. Numbered names outside 1 to 255, such as "Key0" and "Key256", are refused too.
  const struct {
    const char* name;
    int code;
  } cases[] = {{"a", 'A'},   {"A", 'A'},     {"f1", 0},       {"up", 0},      {"ESC", 0},
               {"Esc", 27},  {"(unbound)", 0}, {"?", 0},      {"", 0},        {"Num5", 101},
               {"Delete", 46}, {"F13", 124}, {"`", 192},      {"Key0", 0},    {"Key256", 0}};
  for (const auto& c : cases) EXPECT_EQ(parse_key_name(c.name), c.code) << c.name;
}

TEST_F(KeyBindingsFile, RoundTripsIncludingKeysWithoutAnOldName) {
  KeyBindings b;
  // The last row has a modifier and no key; it must survive the round trip and not collapse into a
  // plain unbound entry.
  const KeyBinding chosen[] = {{45, false, false, false},  {46, true, false, false},
                               {96, false, true, false},   {106, false, false, true},
                               {124, false, false, false}, {192, true, true, true},
                               {219, false, false, false}, {8, false, false, false},
                               {255, false, false, false}, {0, true, false, false}};
  for (int i = 0; i < 10; ++i) b.set_binding(i + 1, chosen[i]);
  b.save();
  KeyBindings reloaded;
  reloaded.load();
  for (int i = 0; i < 10; ++i) EXPECT_EQ(reloaded.get_binding(i + 1), chosen[i]) << i;
  for (int id = 11; id <= 47; ++id) EXPECT_EQ(reloaded.get_binding(id), b.get_binding(id)) << id;
}

TEST_F(KeyBindingsFile, SavedFileIsSortedWithTwoSpaces) {
  KeyBindings b;
  b.save();
  const std::string text = read();
  // rfind with position 0 matches only at the start, so 0 means the text begins this way. Names
  // sort as text, which puts action_10 straight after action_1.
  EXPECT_EQ(text.rfind("{\n  \"action_1\": {\n    \"alt\": false,\n    \"ctrl\": false,\n"
                       "    \"key\": \"F1\",\n    \"shift\": false\n  },\n  \"action_10\": {",
                       0),
            0u);
  EXPECT_NE(text.back(), '\n');
  EXPECT_EQ(json::parse(text).size(), 47u);
  EXPECT_EQ(json::parse(text)["action_16"]["key"], "(unbound)");
}

TEST_F(KeyBindingsFile, OldTalentSkillKeysAreDropped) {
  // Only the exact old combinations, plain T and Ctrl+B, are cleared for action 16. Ctrl+T and
  // Alt+B are taken as the player's own choice and kept.
  const struct {
    const char* entry;
    KeyBinding expected;
  } cases[] = {
      {R"({"key": "T"})", {}},
      {R"({"key": "B", "ctrl": true})", {}},
      {R"({"key": "T", "ctrl": true})", {'T', true, false, false}},
      {R"({"key": "B", "alt": true})", {'B', false, false, true}},
  };
  for (const auto& c : cases) {
    const KeyBindings b = loaded(std::string(R"({"action_16": )") + c.entry + "}");
    EXPECT_EQ(b.get_binding(16), c.expected) << c.entry;
  }
}

TEST_F(KeyBindingsFile, EntriesAreReadWithTheirGaps) {
  // A missing or non-text key counts as no key while the modifiers are still read, an unknown name
  // such as "f1" unbinds the action, and an action absent from the file keeps its default, here
  // 116 for F5.
  const KeyBindings b = loaded(R"({"action_1": {"key": "a"}, "action_2": {"ctrl": true},
                                   "action_3": {"key": 5, "alt": true}, "action_4": {"key": "f1"}})");
  EXPECT_EQ(b.get_binding(1), (KeyBinding{'A', false, false, false}));
  EXPECT_EQ(b.get_binding(2), (KeyBinding{0, true, false, false}));
  EXPECT_EQ(b.get_binding(3), (KeyBinding{0, false, false, true}));
  EXPECT_EQ(b.get_binding(4), KeyBinding{});
  EXPECT_EQ(b.get_binding(5).key, 116);
}

// A damaged entry stops the read: rows before it keep the file's values.
TEST_F(KeyBindingsFile, TypeErrorKeepsDefaultsFromThatRowOn) {
  // Unlike a key of the wrong type, a modifier that is not a boolean ends the load, so action 3
  // stays on 114 although its own entry is sound.
  const KeyBindings b = loaded(R"({"action_1": {"key": "Z"}, "action_2": {"ctrl": "yes"},
                                   "action_3": {"key": "Y"}})");
  EXPECT_EQ(b.get_binding(1).key, 'Z');
  EXPECT_EQ(b.get_binding(2).key, 113);
  EXPECT_EQ(b.get_binding(3).key, 114);
}

TEST_F(KeyBindingsFile, UnusableFilesLeaveTheDefaults) {
  for (const char* text : {"", "{", "[1]", "null", "{\"action_1\": 5}"}) {
    const KeyBindings b = loaded(text);
    EXPECT_EQ(b.get_binding(1).key, 112) << text;
    // Loading must not rewrite a file it could not use.
    EXPECT_EQ(read(), text);
  }
}

}  // namespace
