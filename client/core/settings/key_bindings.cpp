// Key bindings: the action table with its defaults, the key-name table shared
// by display and file, and keybindings.json.
#include "client/core/settings/key_bindings.h"

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "client/assets/install_layout.h"
#include "client/base/atomic_write.h"

namespace {

using json = nlohmann::json;

constexpr char kBindingsFile[] = "keybindings.json";
constexpr char kUnbound[] = "(unbound)";
constexpr int kTalentSkillAction = 16;

constexpr KeyBinding key(int code) { return {code, false, false, false}; }
constexpr KeyBinding ctrl(int code) { return {code, true, false, false}; }
constexpr KeyBinding shift(int code) { return {code, false, true, false}; }
constexpr KeyBinding alt(int code) { return {code, false, false, true}; }

constexpr int kF1 = 112;
constexpr int kEnd = 35;
constexpr int kUp = 38;
constexpr int kRight = 39;

const std::vector<KeyAction>& action_table() {
  static const std::vector<KeyAction> table = {
      {1, "Use Shortcut Slot 1", key(kF1)},
      {2, "Use Shortcut Slot 2", key(kF1 + 1)},
      {3, "Use Shortcut Slot 3", key(kF1 + 2)},
      {4, "Cast Magic Shortcut", key(kF1 + 3)},
      {5, "Open Character Info", key(kF1 + 4)},
      {6, "Open Inventory", key(kF1 + 5)},
      {7, "Open Magic Spellbook", key(kF1 + 6)},
      {8, "Open Skill Window", key(kF1 + 7)},
      {9, "Open Chat History", key(kF1 + 8)},
      {10, "Open Guild Menu", key(kF1 + 9)},
      {13, "Take Screenshot", key(kF1 + 10)},
      {11, "Open System Menu", key(kF1 + 11)},
      {12, "Open Ignore List", alt('I')},
      {21, "Logout (countdown)", alt(kF1 + 3)},
      {22, "Search in Chat History", ctrl('F')},
      {14, "Minimap Zoom In", key(187)},
      {15, "Minimap Zoom Out", key(189)},
      {31, "Minimap Zoom Toggle", {'M', true, true, false}},
      {32, "Cycle Button Bar Design", ctrl('B')},
      {33, "Button Bar Slot 1", key('1')},
      {34, "Button Bar Slot 2", key('2')},
      {35, "Button Bar Slot 3", key('3')},
      {36, "Button Bar Slot 4", key('4')},
      {37, "Button Bar Slot 5", key('5')},
      {38, "Button Bar Slot 6", key('6')},
      {39, "Button Bar Slot 7", key('7')},
      {40, "Button Bar Slot 8", key('8')},
      {41, "Button Bar Slot 9", key('9')},
      {42, "Button Bar Slot 10", key('0')},
      {16, "Cast Talent Skill (ascended)", key(0)},
      {17, "Activate Detect Trap", key('G')},
      {18, "Reload Backup Chat", key(kEnd)},
      {19, "Whisper: previous target", key(kUp)},
      {20, "Whisper: next target", key(kRight)},
      {23, "Toggle Help Dialog", ctrl('H')},
      {24, "Toggle Spellbook view", ctrl('U')},
      {25, "Toggle Trap Config", ctrl('Q')},
      {26, "Place Trap", ctrl('Z')},
      {43, "Throw Trap Slot 1", shift('1')},
      {44, "Throw Trap Slot 2", shift('2')},
      {45, "Throw Trap Slot 3", shift('3')},
      {46, "Throw Trap Slot 4", shift('4')},
      {47, "Trap Wheel (hold)", key('Z')},
      {27, "Toggle Force Attack", ctrl('A')},
      {28, "Cycle Detail Level", ctrl('D')},
      {29, "Toggle Sound and Music", ctrl('S')},
      {30, "Whisper Target", ctrl('T')},
  };
  return table;
}

// Names of keys beyond letters, digits and F1..F24. Every other code 1..255
// is stored as "Key" and its number, so no binding is lost on the way to
// the file and back.
struct NamedKey {
  int code;
  const char* name;
};
constexpr NamedKey kNamedKeys[] = {
    {8, "Backspace"},  {9, "Tab"},        {13, "Enter"},       {19, "Pause"},
    {20, "CapsLock"},  {27, "Esc"},       {32, "Space"},       {33, "PageUp"},
    {34, "PageDown"},  {35, "End"},       {36, "Home"},        {37, "Left"},
    {38, "Up"},        {39, "Right"},     {40, "Down"},        {44, "PrintScreen"},
    {45, "Insert"},    {46, "Delete"},    {91, "LWin"},        {92, "RWin"},
    {93, "Menu"},      {106, "Num*"},     {107, "Num+"},       {109, "Num-"},
    {110, "Num."},     {111, "Num/"},     {144, "NumLock"},    {145, "ScrollLock"},
    {160, "LShift"},   {161, "RShift"},   {162, "LCtrl"},      {163, "RCtrl"},
    {164, "LAlt"},     {165, "RAlt"},     {186, ";"},          {187, "="},
    {188, ","},        {189, "-"},        {190, "."},          {191, "/"},
    {192, "`"},        {219, "["},        {220, "\\"},         {221, "]"},
    {222, "'"},
};
constexpr char kCodePrefix[] = "Key";

std::string action_member(int id) { return "action_" + std::to_string(id); }

}  // namespace

std::string key_name(int code) {
  if (code == 0) return kUnbound;
  if (code < 0 || code > 255) return "?";
  if ((code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z')) {
    return std::string(1, static_cast<char>(code));
  }
  if (code >= 96 && code <= 105) return "Num" + std::to_string(code - 96);
  if (code >= 112 && code <= 135) return "F" + std::to_string(code - 111);
  for (const NamedKey& named : kNamedKeys) {
    if (named.code == code) return named.name;
  }
  return kCodePrefix + std::to_string(code);
}

int parse_key_name(const std::string& name) {
  if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') return name[0] - 'a' + 'A';
  if (name.empty() || name == kUnbound) return 0;
  // Generated names map back by search, so the two directions never disagree.
  for (int code = 1; code <= 255; ++code) {
    if (key_name(code) == name) return code;
  }
  return 0;
}

std::string format_key_binding(const KeyBinding& binding) {
  if (binding.key == 0) return kUnbound;
  std::string text;
  if (binding.ctrl) text += "Ctrl+";
  if (binding.alt) text += "Alt+";
  if (binding.shift) text += "Shift+";
  return text + key_name(binding.key);
}

KeyBindings& KeyBindings::get() {
  static KeyBindings instance = [] {
    KeyBindings bindings;
    bindings.load();
    return bindings;
  }();
  return instance;
}

KeyBindings::KeyBindings() { init_defaults(); }

void KeyBindings::init_defaults() {
  for (const KeyAction& action : action_table()) {
    actions_.push_back(action);
    defaults_[static_cast<std::size_t>(action.id)] = action.default_binding;
    current_[static_cast<std::size_t>(action.id)] = action.default_binding;
  }
}

void KeyBindings::load() {
  std::ifstream in(qm::shared::data::resolve_data_path(kBindingsFile), std::ios::binary);
  if (!in) return;
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  json doc;
  try {
    doc = json::parse(text);
  } catch (const json::exception&) {
    return;
  }
  if (!doc.is_object()) return;
  try {
    for (const KeyAction& action : actions_) {
      const auto it = doc.find(action_member(action.id));
      if (it == doc.end()) continue;
      const json& entry = *it;
      if (!entry.is_object()) throw json::type_error::create(302, "entry must be an object", &entry);
      KeyBinding binding;
      if (auto k = entry.find("key"); k != entry.end() && k->is_string()) {
        binding.key = parse_key_name(k->get<std::string>());
      }
      if (auto m = entry.find("ctrl"); m != entry.end()) binding.ctrl = m->get<bool>();
      if (auto m = entry.find("shift"); m != entry.end()) binding.shift = m->get<bool>();
      if (auto m = entry.find("alt"); m != entry.end()) binding.alt = m->get<bool>();
      // Earlier versions gave the talent skill keys that now belong elsewhere.
      if (action.id == kTalentSkillAction && !binding.shift && !binding.alt &&
          ((binding.key == 'T' && !binding.ctrl) || (binding.key == 'B' && binding.ctrl))) {
        binding = KeyBinding{};
      }
      current_[static_cast<std::size_t>(action.id)] = binding;
    }
  } catch (const json::exception&) {
    // A damaged entry ends the read: later rows keep what they had.
  }
}

void KeyBindings::save() const {
  json doc = json::object();
  for (const KeyAction& action : actions_) {
    const KeyBinding& b = current_[static_cast<std::size_t>(action.id)];
    doc[action_member(action.id)] = {
        {"key", key_name(b.key)}, {"ctrl", b.ctrl}, {"shift", b.shift}, {"alt", b.alt}};
  }
  // Through a temporary file, so a crash mid-write cannot wipe every binding.
  qm::shared::write_file_atomic(qm::shared::data::map_path_if_packaged(kBindingsFile),
                                doc.dump(2, ' ', false, json::error_handler_t::replace));
}

bool KeyBindings::find_action(int key_code, bool ctrl_down, bool shift_down, bool alt_down,
                              int& id) const {
  if (key_code == 0) return false;
  for (int i = 1; i <= kActionCount; ++i) {
    const KeyBinding& b = current_[static_cast<std::size_t>(i)];
    if (b.key == key_code && b.ctrl == ctrl_down && b.shift == shift_down && b.alt == alt_down) {
      id = i;
      return true;
    }
  }
  return false;
}

KeyBinding KeyBindings::get_binding(int id) const {
  if (id < 1 || id > kActionCount) return {};
  return current_[static_cast<std::size_t>(id)];
}

void KeyBindings::set_binding(int id, const KeyBinding& binding) {
  if (id < 1 || id > kActionCount) return;
  current_[static_cast<std::size_t>(id)] = binding;
}

void KeyBindings::reset_all() { current_ = defaults_; }

std::string KeyBindings::action_name(int id) const {
  for (const KeyAction& action : actions_) {
    if (action.id == id) return action.name;
  }
  return "?";
}
