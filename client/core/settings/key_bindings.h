// The keyboard shortcuts of the game: 47 numbered actions with their default
// and current key combinations, kept in keybindings.json.
#pragma once

#include <array>
#include <string>
#include <vector>

// One key combination; key is a virtual-key code, 0 for unbound.
struct KeyBinding {
  int key = 0;
  bool ctrl = false;
  bool shift = false;
  bool alt = false;
  bool operator==(const KeyBinding& other) const = default;
};

struct KeyAction {
  int id;
  const char* name;
  KeyBinding default_binding;
};

class KeyBindings {
 public:
  static constexpr int kActionCount = 47;

  // The process-wide table: defaults, then the file.
  static KeyBindings& get();

  // All bindings unbound, then the defaults (no file read).
  KeyBindings();

  void init_defaults();
  void load();
  void save() const;

  // The smallest action id bound to exactly this combination; false when none
  // is (or key is 0).
  bool find_action(int key, bool ctrl, bool shift, bool alt, int& id) const;
  KeyBinding get_binding(int id) const;
  void set_binding(int id, const KeyBinding& binding);
  void reset_all();
  std::string action_name(int id) const;
  const std::vector<KeyAction>& actions() const { return actions_; }

 private:
  std::vector<KeyAction> actions_;
  std::array<KeyBinding, kActionCount + 1> current_{};
  std::array<KeyBinding, kActionCount + 1> defaults_{};
};

// "Ctrl+", "Alt+", "Shift+" as held, then the key's name; "(unbound)" for 0.
std::string format_key_binding(const KeyBinding& binding);
// The key's name as shown and stored; every code 1..255 has one.
std::string key_name(int code);
// The code of a stored name (a lone lowercase letter counts as its capital);
// 0 for "(unbound)" and any unknown text.
int parse_key_name(const std::string& name);
