// One row per key of settings.json: section, name, acceptance rule, range,
// whether a reset restores it, and the member it fills. Keys with more to
// them (lists, maps, migrations of older files) have their own functions.
#include "client/core/settings/settings_keys.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "client/core/settings/config_manager.h"
#include "client/base/logger.h"

namespace qm::client::settings {
namespace {

using json = nlohmann::json;

enum class Kind : std::uint8_t { Bool, Int, Text, Custom };

// How a present value is accepted (the file's strict "!" and lenient "?" rules).
enum class Read : std::uint8_t {
  BoolStrict,
  BoolLenient,
  NumStrict,    // number or boolean, else a type error
  NumLenient,   // number, else ignored
  IntLenient,   // integer, else ignored
  TextStrict,
  TextLenient,
  Custom,
};

// What happens to an accepted number outside lo..hi.
enum class Fit : std::uint8_t {
  None,
  Clamp,
  Replace,  // any value outside the range becomes `fallback`
  Keep,     // a value outside the range leaves the member unchanged
};

struct KeySpec {
  const char* section;
  const char* key;
  Kind kind;
  Read read;
  Fit fit;
  int lo;
  int hi;
  int fallback;
  bool reset;
  void* (*member)(ConfigManager&);
  // Custom rows: the whole rule. `value` is null when the key is absent.
  void (*load)(ConfigManager&, const json& section, const json* value);
  void (*save)(const ConfigManager&, json& section);
  void (*reset_fn)(ConfigManager&, const ConfigManager&);
  // Runs after the row is read (migrations of older files).
  void (*after)(ConfigManager&, const json& section, bool present);
};

void config_log(const std::string& text) {
  if (qm::logger::is_enabled(qm::logger::log)) qm::logger::write(0, qm::logger::log, text);
}

[[noreturn]] void type_fail(const json& value, const char* wanted) {
  throw json::type_error::create(
      302, std::string("type must be ") + wanted + ", but is " + value.type_name(), &value);
}

// Fractions truncated toward zero, wider integers reduced to their low 32 bits.
int to_int32(const json& value) {
  if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
  if (value.is_number_unsigned()) {
    return static_cast<int>(static_cast<std::uint32_t>(value.get<std::uint64_t>()));
  }
  if (value.is_number_integer()) {
    return static_cast<int>(static_cast<std::uint32_t>(value.get<std::int64_t>()));
  }
  const double whole = std::trunc(value.get<double>());
  std::int64_t wide;
  if (!(whole > -9.2e18)) {
    wide = INT64_MIN;
  } else if (whole > 9.2e18) {
    wide = INT64_MAX;
  } else {
    wide = static_cast<std::int64_t>(whole);
  }
  return static_cast<int>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(wide)));
}

bool read_bool(const json& value, bool strict, bool& out) {
  if (value.is_boolean()) {
    out = value.get<bool>();
    return true;
  }
  if (strict) type_fail(value, "boolean");
  return false;
}

// num!: number or boolean; num?: number; int?: integer.
bool read_number(const json& value, Read read, int& out) {
  switch (read) {
    case Read::NumStrict:
      if (!value.is_number() && !value.is_boolean()) type_fail(value, "number");
      break;
    case Read::NumLenient:
      if (!value.is_number()) return false;
      break;
    default:
      if (!value.is_number_integer()) return false;
      break;
  }
  out = to_int32(value);
  return true;
}

bool read_text(const json& value, bool strict, std::string& out) {
  if (value.is_string()) {
    out = value.get<std::string>();
    return true;
  }
  if (strict) type_fail(value, "string");
  return false;
}

const json* find_member(const json& object, const char* key) {
  const auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

int fit_value(const KeySpec& key_rule, int value, int current) {
  switch (key_rule.fit) {
    case Fit::Clamp:
      return value < key_rule.lo ? key_rule.lo : (value > key_rule.hi ? key_rule.hi : value);
    case Fit::Replace:
      return value < key_rule.lo || value > key_rule.hi ? key_rule.fallback : value;
    case Fit::Keep:
      return value < key_rule.lo || value > key_rule.hi ? current : value;
    case Fit::None:
      break;
  }
  return value;
}

void read_row(ConfigManager& config, const KeySpec& key_rule, const json& value) {
  void* member = key_rule.member(config);
  switch (key_rule.kind) {
    case Kind::Bool: {
      bool on = false;
      if (read_bool(value, key_rule.read == Read::BoolStrict, on)) *static_cast<bool*>(member) = on;
      break;
    }
    case Kind::Int: {
      int number = 0;
      int& target = *static_cast<int*>(member);
      if (read_number(value, key_rule.read, number)) target = fit_value(key_rule, number, target);
      break;
    }
    case Kind::Text: {
      std::string text;
      if (read_text(value, key_rule.read == Read::TextStrict, text)) {
        *static_cast<std::string*>(member) = std::move(text);
      }
      break;
    }
    case Kind::Custom:
      break;
  }
}

void write_row(const ConfigManager& config, const KeySpec& key_rule, json& section) {
  void* member = key_rule.member(const_cast<ConfigManager&>(config));
  switch (key_rule.kind) {
    case Kind::Bool:
      section[key_rule.key] = *static_cast<bool*>(member);
      break;
    case Kind::Int:
      section[key_rule.key] = *static_cast<int*>(member);
      break;
    case Kind::Text:
      section[key_rule.key] = *static_cast<std::string*>(member);
      break;
    case Kind::Custom:
      break;
  }
}

void reset_row(ConfigManager& config, const ConfigManager& defaults, const KeySpec& key_rule) {
  if (key_rule.kind == Kind::Custom) {
    if (key_rule.reset_fn != nullptr) key_rule.reset_fn(config, defaults);
    return;
  }
  void* to = key_rule.member(config);
  void* from = key_rule.member(const_cast<ConfigManager&>(defaults));
  switch (key_rule.kind) {
    case Kind::Bool:
      *static_cast<bool*>(to) = *static_cast<bool*>(from);
      break;
    case Kind::Int:
      *static_cast<int*>(to) = *static_cast<int*>(from);
      break;
    case Kind::Text:
      *static_cast<std::string*>(to) = *static_cast<std::string*>(from);
      break;
    case Kind::Custom:
      break;
  }
}

// --- keys with rules of their own -------------------------------------------

void load_magic(ConfigManager& c, const json&, const json* value) {
  if (value == nullptr) return;
  int number = 0;
  read_number(*value, Read::NumStrict, number);
  c.shortcuts.magic = static_cast<std::int16_t>(number >= 0 && number <= 99 ? number : -1);
}

void load_slots(ConfigManager& c, const json&, const json* value) {
  if (value == nullptr || !value->is_array()) return;
  for (std::size_t i = 0; i < c.shortcuts.slots.size() && i < value->size(); ++i) {
    int number = 0;
    read_number((*value)[i], Read::NumStrict, number);
    c.shortcuts.slots[i] = static_cast<std::int16_t>(number >= 0 && number <= 199 ? number : -1);
  }
}

void after_menu_music(ConfigManager& c, const json&, bool present) {
  if (!present && c.audio.musicVolume > 0) c.audio.menuMusicVolume = c.audio.musicVolume;
}

void after_show_time(ConfigManager& c, const json&, bool present) {
  if (!present) c.display.showTime = c.display.showFps;
}

// Files written before the style numbers moved have 0 meaning today's 1.
void after_graphics_style(ConfigManager& c, const json& section, bool present) {
  if (present && !section.contains("graphicsStyleRev") && c.display.graphicsStyle == 0) {
    c.display.graphicsStyle = 1;
    c.dirty = true;
  }
}

// Files written before "follow the monitor" existed have 0 meaning it.
void after_fps_limit(ConfigManager& c, const json& section, bool present) {
  if (present && !section.contains("fpsAuto") && c.display.fpsLimit == 0) {
    c.display.fpsLimit = -1;
    c.dirty = true;
  }
}

void after_crusade_bar(ConfigManager& c, const json& section, bool present) {
  if (present) return;
  if (const json* old = find_member(section, "crusadeProgressBar")) {
    bool on = false;
    read_bool(*old, true, on);
    c.display.crusadeProgressBarStyle = on ? 2 : 0;
  }
}

void load_hud_positions(ConfigManager& c, const json&, const json* value) {
  if (value == nullptr || !value->is_object()) return;
  for (const auto& [name, pos] : value->items()) {
    if (!pos.is_array() || pos.size() != 2 || !pos[0].is_number_integer() ||
        !pos[1].is_number_integer()) {
      continue;
    }
    c.display.hudElementPos[name] = {to_int32(pos[0]), to_int32(pos[1])};
  }
}

void save_hud_positions(const ConfigManager& c, json& section) {
  if (c.display.hudElementPos.empty()) return;
  json positions = json::object();
  for (const auto& [name, pos] : c.display.hudElementPos) positions[name] = {pos[0], pos[1]};
  section["hudElementPos"] = std::move(positions);
}

void reset_hud_positions(ConfigManager& c, const ConfigManager&) { c.display.hudElementPos.clear(); }

// Older files numbered eight font choices; each is now a font and a size.
void load_ui_font_index(ConfigManager& c, const json& section, const json* value) {
  if (value == nullptr) return;
  int number = 0;
  if (!read_number(*value, Read::IntLenient, number)) return;
  if (section.contains("uiFontSize")) {
    c.display.uiFontIndex = number < 0 ? 0 : (number > 4 ? 4 : number);
    return;
  }
  static constexpr int kLegacy[8][2] = {{0, 15}, {0, 17}, {1, 19}, {1, 16},
                                        {2, 18}, {2, 16}, {3, 13}, {4, 15}};
  const int old = number < 0 ? 0 : (number > 7 ? 7 : number);
  c.display.uiFontIndex = kLegacy[old][0];
  c.display.uiFontSize = kLegacy[old][1];
}

void enet_logged(ConfigManager& c, const json&, const json*) {
  config_log(std::string("[config] LOAD enet: presente enabled=") +
             (c.enet.enabled ? "true" : "false") + " host='" + c.enet.host + "'");
}

void load_view_mode(ConfigManager& c, const json&, const json* value) {
  if (value == nullptr || !value->is_string()) return;
  const std::string mode = value->get<std::string>();
  if (mode == "classic" || mode == "elements" || mode == "search") c.spellbook.viewMode = mode;
}

void load_favorites(ConfigManager& c, const json&, const json* value) {
  if (value == nullptr || !value->is_array()) return;
  c.spellbook.favorites.fill(-1);
  for (std::size_t i = 0; i < c.spellbook.favorites.size() && i < value->size(); ++i) {
    const json& item = (*value)[i];
    if (!item.is_number_integer()) continue;
    const int number = to_int32(item);
    c.spellbook.favorites[i] = number >= 0 && number <= 99 ? number : -1;
  }
}

void save_favorites(const ConfigManager& c, json& section) {
  section["favorites"] = c.spellbook.favorites;
}

void reset_favorites(ConfigManager& c, const ConfigManager& d) {
  c.spellbook.favorites = d.spellbook.favorites;
}

void load_belts(ConfigManager& c, const json&, const json* value) {
  if (value == nullptr || !value->is_object()) return;
  c.traps.belts.clear();
  for (const auto& [name, slots] : value->items()) {
    if (!slots.is_array()) continue;
    std::uint32_t packed = 0;
    for (std::size_t i = 0; i < 4 && i < slots.size(); ++i) {
      int slot = 0;
      if (slots[i].is_number_integer()) {
        slot = to_int32(slots[i]);
        slot = slot < 0 ? 0 : (slot > 7 ? 7 : slot);
      }
      packed |= static_cast<std::uint32_t>(slot) << (8 * i);
    }
    c.traps.belts[name] = static_cast<int>(packed);
  }
}

void save_belts(const ConfigManager& c, json& section) {
  json belts = json::object();
  for (const auto& [name, packed] : c.traps.belts) {
    const auto bits = static_cast<std::uint32_t>(packed);
    belts[name] = {bits & 0xFF, (bits >> 8) & 0xFF, (bits >> 16) & 0xFF, (bits >> 24) & 0xFF};
  }
  section["belts"] = std::move(belts);
}

void save_slots(const ConfigManager& c, json& section) { section["slots"] = c.shortcuts.slots; }
void save_magic(const ConfigManager& c, json& section) { section["magic"] = c.shortcuts.magic; }

void reset_shortcuts_magic(ConfigManager& c, const ConfigManager& d) {
  c.shortcuts.magic = d.shortcuts.magic;
}
void reset_shortcuts_slots(ConfigManager& c, const ConfigManager& d) {
  c.shortcuts.slots = d.shortcuts.slots;
}

void save_ui_font_index(const ConfigManager& c, json& section) {
  section["uiFontIndex"] = c.display.uiFontIndex;
}
void save_remember_pw(const ConfigManager& c, json& section) {
  section["remember_pw"] = c.login.remember_pw;
}
void reset_remember_pw(ConfigManager& c, const ConfigManager& d) {
  c.login.remember_pw = d.login.remember_pw;
}
void save_view_mode(const ConfigManager& c, json& section) {
  section["viewMode"] = c.spellbook.viewMode;
}
void reset_view_mode(ConfigManager& c, const ConfigManager& d) {
  c.spellbook.viewMode = d.spellbook.viewMode;
}

void save_style_marker(const ConfigManager&, json& section) { section["graphicsStyleRev"] = 1; }
void save_fps_marker(const ConfigManager&, json& section) { section["fpsAuto"] = true; }

// The password fields and the list are read only beside an account name, as
// files from before the list always had one.
void load_remember_pw(ConfigManager& c, const json& section, const json* value) {
  if (value == nullptr || !section.contains("account")) return;
  read_bool(*value, true, c.login.remember_pw);
}

void load_pw(ConfigManager& c, const json& section, const json* value) {
  if (value == nullptr || !section.contains("account")) return;
  std::string stored;
  read_text(*value, true, stored);
  c.login.pw = decode_saved_password(stored);
}

void save_pw(const ConfigManager& c, json& section) {
  section["pw"] = c.login.remember_pw ? encode_saved_password(c.login.pw) : std::string();
}

void reset_pw(ConfigManager& c, const ConfigManager&) { c.login.pw.clear(); }

constexpr std::size_t kMaxAccounts = 5;

void load_accounts(ConfigManager& c, const json& section, const json* value) {
  if (!section.contains("account")) return;
  c.login.accounts.clear();
  if (value != nullptr && value->is_array()) {
    for (const json& item : *value) {
      if (!item.is_object()) type_fail(item, "object");
      AccountEntry entry;
      if (const json* acc = find_member(item, "acc")) read_text(*acc, true, entry.acc);
      std::string stored;
      if (const json* pw = find_member(item, "pw")) read_text(*pw, true, stored);
      if (entry.acc.empty()) continue;
      entry.pw = decode_saved_password(stored);
      c.login.accounts.push_back(std::move(entry));
    }
    if (c.login.accounts.size() > kMaxAccounts) c.login.accounts.resize(kMaxAccounts);
  }
  if (c.login.accounts.empty() && !c.login.account.empty()) {
    c.login.accounts.push_back({c.login.account, c.login.pw});
  }
}

void save_accounts(const ConfigManager& c, json& section) {
  json list = json::array();
  for (const AccountEntry& entry : c.login.accounts) {
    list.push_back({{"acc", entry.acc},
                    {"pw", c.login.remember_pw ? encode_saved_password(entry.pw) : std::string()}});
  }
  section["accounts"] = std::move(list);
}

// --- the table ----------------------------------------------------------------

#define QM_MEMBER(sec, key) [](ConfigManager& c) -> void* { return &c.sec.key; }
#define QM_BOOL(sec, key, rule, reset)                                                      \
  KeySpec{#sec, #key, Kind::Bool, Read::rule, Fit::None, 0, 0, 0, reset, QM_MEMBER(sec, key), \
          nullptr, nullptr, nullptr, nullptr}
#define QM_INT(sec, key, rule, fit, lo, hi, fallback, reset)                              \
  KeySpec{#sec, #key, Kind::Int, Read::rule, Fit::fit, lo, hi, fallback, reset,           \
          QM_MEMBER(sec, key), nullptr, nullptr, nullptr, nullptr}
#define QM_CLAMP(sec, key, rule, lo, hi, reset) QM_INT(sec, key, rule, Clamp, lo, hi, 0, reset)
#define QM_TEXT(sec, key, rule, reset)                                                      \
  KeySpec{#sec, #key, Kind::Text, Read::rule, Fit::None, 0, 0, 0, reset, QM_MEMBER(sec, key), \
          nullptr, nullptr, nullptr, nullptr}
#define QM_CUSTOM(sec, key, load, save, reset_fn)                                        \
  KeySpec{#sec, key, Kind::Custom, Read::Custom, Fit::None, 0, 0, 0, false, nullptr, load, \
          save, reset_fn, nullptr}

constexpr bool kReset = true;
constexpr bool kCtor = false;

KeySpec with_after(KeySpec key_rule, void (*after)(ConfigManager&, const json&, bool)) {
  key_rule.after = after;
  return key_rule;
}

const std::vector<KeySpec>& key_table() {
  static const std::vector<KeySpec> table = {
      QM_CUSTOM(shortcuts, "magic", load_magic, save_magic, reset_shortcuts_magic),
      QM_CUSTOM(shortcuts, "slots", load_slots, save_slots, reset_shortcuts_slots),

      QM_CLAMP(audio, masterVolume, NumStrict, 0, 100, kReset),
      QM_CLAMP(audio, soundVolume, NumStrict, 0, 100, kReset),
      QM_CLAMP(audio, musicVolume, NumStrict, 0, 100, kReset),
      with_after(QM_CLAMP(audio, menuMusicVolume, NumStrict, 0, 100, kReset), after_menu_music),
      QM_CLAMP(audio, ambientVolume, NumStrict, 0, 100, kReset),
      QM_CLAMP(audio, uiVolume, NumStrict, 0, 100, kReset),
      QM_BOOL(audio, masterEnabled, BoolStrict, kReset),
      QM_BOOL(audio, soundEnabled, BoolStrict, kReset),
      QM_BOOL(audio, musicEnabled, BoolStrict, kReset),
      QM_BOOL(audio, ambientEnabled, BoolStrict, kReset),
      QM_BOOL(audio, uiEnabled, BoolStrict, kReset),
      QM_BOOL(audio, petSounds, BoolLenient, kReset),
      QM_TEXT(audio, output_device, TextStrict, kCtor),
      QM_TEXT(audio, input_device, TextStrict, kCtor),

      QM_CLAMP(window, width, NumStrict, 640, 3840, kReset),
      QM_CLAMP(window, height, NumStrict, 480, 2160, kReset),

      QM_BOOL(display, showFps, BoolStrict, kReset),
      with_after(QM_BOOL(display, showTime, BoolStrict, kReset), after_show_time),
      QM_BOOL(display, showQuestTracker, BoolStrict, kReset),
      QM_BOOL(display, showLatency, BoolStrict, kReset),
      QM_CLAMP(display, detailLevel, NumStrict, 0, 2, kReset),
      with_after(QM_CLAMP(display, graphicsStyle, NumStrict, 0, 4, kReset), after_graphics_style),
      QM_CUSTOM(display, "graphicsStyleRev", nullptr, save_style_marker, nullptr),
      QM_CLAMP(display, uiTheme, NumStrict, 0, 7, kReset),
      QM_BOOL(display, themeBars, BoolStrict, kReset),
      QM_CLAMP(display, hudStyle, NumStrict, 0, 5, kReset),
      QM_CLAMP(display, namePlateStyle, NumStrict, 0, 1, kReset),
      QM_BOOL(display, plateShowGuild, BoolStrict, kReset),
      QM_BOOL(display, plateShowCity, BoolStrict, kReset),
      QM_BOOL(display, plateShowTitle, BoolStrict, kReset),
      QM_BOOL(display, plateShowWanted, BoolStrict, kReset),
      QM_BOOL(display, f5ShowMount, BoolLenient, kReset),
      QM_INT(display, f5MountDir, IntLenient, Replace, 1, 8, 5, kReset),
      QM_CLAMP(display, arenaSplitDir, IntLenient, -1, 1, kReset),
      QM_BOOL(display, plateShowRealName, BoolStrict, kReset),
      QM_BOOL(display, hudLocked, BoolStrict, kReset),
      QM_CUSTOM(display, "hudElementPos", load_hud_positions, save_hud_positions,
                reset_hud_positions),
      QM_BOOL(display, translucentRoofs, BoolStrict, kReset),
      QM_BOOL(display, hdSprites, BoolLenient, kReset),
      QM_BOOL(display, zoomMap, BoolStrict, kReset),
      QM_BOOL(display, auraEffects, BoolStrict, kReset),
      QM_BOOL(display, screenShake, BoolStrict, kReset),
      QM_BOOL(display, spellsHd, BoolStrict, kReset),
      with_after(QM_CLAMP(display, crusadeProgressBarStyle, NumStrict, 0, 2, kReset),
                 after_crusade_bar),
      QM_CLAMP(display, invasionBarStyle, IntLenient, 0, 2, kReset),
      QM_BOOL(display, dialogTransparency, BoolStrict, kReset),
      QM_BOOL(display, runningMode, BoolStrict, kReset),
      QM_BOOL(display, map3d, BoolLenient, kReset),
      QM_BOOL(display, wasdMove, BoolLenient, kReset),
      QM_CLAMP(display, map3dZoom, IntLenient, 90, 150, kReset),
      QM_CLAMP(display, minimap3dZoom, IntLenient, 5, 200, kReset),
      QM_BOOL(display, fullscreen, BoolStrict, kReset),
      QM_BOOL(display, captureMouse, BoolStrict, kReset),
      QM_BOOL(display, showDeathRecap, BoolLenient, kReset),
      QM_BOOL(display, borderless, BoolStrict, kReset),
      QM_BOOL(display, tileGrid, BoolStrict, kReset),
      QM_BOOL(display, patchingGrid, BoolStrict, kReset),
      QM_BOOL(display, vsync, BoolStrict, kReset),
      with_after(QM_CLAMP(display, fpsLimit, NumStrict, -1, INT_MAX, kReset), after_fps_limit),
      QM_CUSTOM(display, "fpsAuto", nullptr, save_fps_marker, nullptr),
      QM_CLAMP(display, gfxResolution, NumStrict, 0, 1, kCtor),
      QM_CLAMP(display, gfxShadows, NumStrict, 0, 2, kCtor),
      QM_BOOL(display, gfxGrass, BoolStrict, kCtor),
      QM_BOOL(display, gfxWeather, BoolStrict, kCtor),
      QM_BOOL(display, gfxHintDone, BoolStrict, kCtor),
      QM_TEXT(display, patchNotesSeen, TextLenient, kCtor),
      QM_BOOL(display, backgroundFpsThrottle, BoolStrict, kReset),
      QM_BOOL(display, fullscreenStretch, BoolStrict, kReset),
      QM_BOOL(display, reducedMotion, BoolStrict, kReset),
      QM_BOOL(display, toggleToChat, BoolStrict, kReset),
      QM_BOOL(display, translateChat, BoolLenient, kReset),
      QM_CLAMP(display, chatLanguage, IntLenient, -1, 5, kReset),
      QM_CLAMP(display, language, NumStrict, 0, 5, kReset),
      QM_BOOL(display, navi_enabled, BoolStrict, kReset),
      QM_CUSTOM(display, "uiFontIndex", load_ui_font_index, save_ui_font_index, nullptr),
      QM_CLAMP(display, uiFontSize, IntLenient, 10, 30, kCtor),
      QM_BOOL(display, uiFontAlternate, BoolLenient, kCtor),
      QM_BOOL(display, deathReplay, BoolLenient, kCtor),
      QM_BOOL(display, screenshotOnKill, BoolLenient, kCtor),
      QM_CLAMP(display, cursorScalePct, IntLenient, 50, 200, kCtor),
      QM_CLAMP(display, f5ScalePct, IntLenient, 80, 100, kCtor),
      QM_CLAMP(display, chatFontPx, IntLenient, 11, 14, kCtor),
      QM_BOOL(display, shopViewGrid, BoolLenient, kCtor),

      QM_BOOL(interface, showDamage, BoolLenient, kCtor),
      QM_BOOL(interface, linearDamageInline, BoolLenient, kCtor),
      QM_CLAMP(interface, damageTextStyle, IntLenient, 0, 5, kReset),
      QM_CLAMP(interface, damageTextSize, IntLenient, 60, 160, kReset),
      QM_BOOL(interface, bigItem, BoolLenient, kCtor),
      QM_BOOL(interface, npcPits, BoolLenient, kCtor),
      QM_BOOL(interface, showNpcCastText, BoolLenient, kCtor),
      QM_BOOL(interface, showSpellCircle, BoolLenient, kCtor),
      QM_BOOL(interface, partyAutoAccept, BoolLenient, kCtor),
      QM_BOOL(interface, guildMembersOnlineOnly, BoolLenient, kCtor),
      QM_BOOL(interface, legacyHitbox, BoolLenient, kCtor),
      QM_BOOL(interface, skipUpgradeDelay, BoolLenient, kCtor),
      QM_BOOL(interface, transparentTrees, BoolLenient, kCtor),
      QM_INT(interface, backgroundGridOpacity, NumLenient, None, 0, 0, 0, kCtor),
      QM_BOOL(interface, showItemDescription, BoolLenient, kCtor),
      QM_BOOL(interface, spellTooltip, BoolLenient, kCtor),
      QM_BOOL(interface, guideMapOpen, BoolLenient, kCtor),

      QM_INT(movementLab, rejectRecoveryMode, NumLenient, Replace, 0, 2, 0, kCtor),
      QM_CLAMP(movementLab, errHalfLifeMs, NumLenient, 30, 200, kCtor),
      QM_CLAMP(movementLab, errClampPx, NumLenient, 32, 128, kCtor),
      QM_BOOL(movementLab, staleSuppress, BoolLenient, kCtor),
      QM_BOOL(movementLab, inputHoldReplay, BoolLenient, kCtor),
      QM_BOOL(movementLab, wallPreblock, BoolLenient, kCtor),

      QM_BOOL(enet, enabled, BoolLenient, kReset),
      QM_TEXT(enet, host, TextLenient, kCtor),
      QM_INT(enet, port, NumLenient, Keep, 1, 65535, 0, kCtor),
      // Not a key: logs what the section held once it was read.
      QM_CUSTOM(enet, nullptr, enet_logged, nullptr, nullptr),

      QM_BOOL(login, remember, BoolStrict, kReset),
      QM_TEXT(login, account, TextStrict, kReset),
      QM_CUSTOM(login, "remember_pw", load_remember_pw, save_remember_pw, reset_remember_pw),
      QM_CUSTOM(login, "pw", load_pw, save_pw, reset_pw),
      QM_CUSTOM(login, "accounts", load_accounts, save_accounts, nullptr),
      QM_TEXT(login, host, TextStrict, kReset),
      QM_TEXT(login, communityUrl, TextStrict, kReset),
      QM_TEXT(login, websiteUrl, TextStrict, kReset),
      QM_TEXT(login, storeUrl, TextStrict, kReset),
      QM_TEXT(login, updateHost, TextStrict, kReset),
      QM_INT(login, updatePort, NumLenient, Keep, 1, 65535, 0, kCtor),
      QM_TEXT(login, crashReportUrl, TextLenient, kReset),
      QM_TEXT(login, killReplayUrl, TextLenient, kReset),

      QM_CUSTOM(spellbook, "viewMode", load_view_mode, save_view_mode, reset_view_mode),
      QM_CLAMP(spellbook, selectedElement, IntLenient, 1, 6, kReset),
      QM_CLAMP(spellbook, selectedCircle, IntLenient, 1, 10, kReset),
      QM_CUSTOM(spellbook, "favorites", load_favorites, save_favorites, reset_favorites),

      QM_CUSTOM(traps, "belts", load_belts, save_belts, nullptr),
      QM_INT(traps, barX, IntLenient, None, 0, 0, 0, kCtor),
      QM_INT(traps, barY, IntLenient, None, 0, 0, 0, kCtor),
      QM_CLAMP(traps, barVertical, IntLenient, -1, 1, kCtor),
      QM_BOOL(traps, barHidden, BoolLenient, kCtor),

      QM_TEXT(translation, modelListUrl, TextLenient, kReset),

      QM_BOOL(map3d, editorLink, BoolLenient, kReset),
      QM_BOOL(gm, tileCommandFile, BoolLenient, kReset),
  };
  return table;
}

#undef QM_MEMBER
#undef QM_BOOL
#undef QM_INT
#undef QM_CLAMP
#undef QM_TEXT
#undef QM_CUSTOM

// The "keys" section: text values only; anything else is reported by key
// name (never by value) and the built-in key stays.
constexpr char kKeysSection[] = "keys";
struct KeyText {
  const char* name;
  std::string ConfigManager::KeysSection::*member;
};
constexpr KeyText kKeyTexts[] = {{"sessionMaster", &ConfigManager::KeysSection::sessionMaster},
                                 {"archive", &ConfigManager::KeysSection::archive},
                                 {"creditsSigning", &ConfigManager::KeysSection::creditsSigning},
                                 {"soundArchive", &ConfigManager::KeysSection::soundArchive}};

void read_keys(ConfigManager& config, const json& doc) {
  const json* section = find_member(doc, kKeysSection);
  if (section == nullptr) return;
  if (!section->is_object()) {
    qm::logger::write(0, qm::logger::error, "[config] 'keys' no es un objeto; se ignora");
    return;
  }
  for (const KeyText& key : kKeyTexts) {
    const json* value = find_member(*section, key.name);
    if (value == nullptr) continue;
    if (!value->is_string()) {
      qm::logger::write(0, qm::logger::error,
                        std::string("[config] keys.") + key.name + " no es texto; se ignora");
      continue;
    }
    config.keys.*key.member = value->get<std::string>();
  }
}

void write_keys(const ConfigManager& config, json& doc) {
  json section = json::object();
  for (const KeyText& key : kKeyTexts) {
    const std::string& value = config.keys.*key.member;
    if (!value.empty()) section[key.name] = value;
  }
  if (!section.empty()) doc[kKeysSection] = std::move(section);
}

}  // namespace

void read_document(ConfigManager& config, const json& doc) {
  if (!doc.is_object()) return;
  const char* current = nullptr;
  const json* section = nullptr;
  bool enet_seen = false;
  for (const KeySpec& key_rule : key_table()) {
    if (current == nullptr || std::string_view(current) != key_rule.section) {
      current = key_rule.section;
      const json* found = find_member(doc, key_rule.section);
      section = found != nullptr && found->is_object() ? found : nullptr;
      if (std::string_view(current) == "enet") enet_seen = section != nullptr;
    }
    if (section == nullptr) continue;
    if (key_rule.kind == Kind::Custom) {
      const json* value = key_rule.key != nullptr ? find_member(*section, key_rule.key) : nullptr;
      if (key_rule.load != nullptr) key_rule.load(config, *section, value);
      continue;
    }
    const json* value = find_member(*section, key_rule.key);
    if (value != nullptr) read_row(config, key_rule, *value);
    if (key_rule.after != nullptr) key_rule.after(config, *section, value != nullptr);
  }
  if (!enet_seen) {
    config_log(std::string("[config] LOAD enet: ausente, se mantiene enabled=") +
               (config.enet.enabled ? "true" : "false") + " host='" + config.enet.host + "'");
  }
  read_keys(config, doc);
}

json build_document(const ConfigManager& config) {
  json doc = json::object();
  for (const KeySpec& key_rule : key_table()) {
    json& section = doc[key_rule.section];
    if (section.is_null()) section = json::object();
    if (key_rule.kind == Kind::Custom) {
      if (key_rule.save != nullptr) key_rule.save(config, section);
    } else {
      write_row(config, key_rule, section);
    }
  }
  write_keys(config, doc);
  return doc;
}

void reset_members(ConfigManager& config, const ConfigManager& defaults) {
  for (const KeySpec& key_rule : key_table()) {
    if (key_rule.kind == Kind::Custom || key_rule.reset) reset_row(config, defaults, key_rule);
  }
}

void copy_sections(ConfigManager& to, const ConfigManager& from) {
  to.shortcuts = from.shortcuts;
  to.audio = from.audio;
  to.window = from.window;
  to.display = from.display;
  to.interface = from.interface;
  to.movementLab = from.movementLab;
  to.enet = from.enet;
  to.login = from.login;
  to.spellbook = from.spellbook;
  to.traps = from.traps;
  to.translation = from.translation;
  to.map3d = from.map3d;
  to.keys = from.keys;
}

void snap_window_size(int& width, int& height) {
  static constexpr int kSizes[5][2] = {
      {800, 600}, {1024, 768}, {1280, 960}, {1440, 1080}, {1920, 1440}};
  int best = 0;
  long long best_sum = -1;
  for (int i = 0; i < 5; ++i) {
    if (width == kSizes[i][0] && height == kSizes[i][1]) return;
    const long long sum = std::llabs(static_cast<long long>(width) - kSizes[i][0]) +
                          std::llabs(static_cast<long long>(height) - kSizes[i][1]);
    if (best_sum < 0 || sum < best_sum) {
      best = i;
      best_sum = sum;
    }
  }
  width = kSizes[best][0];
  height = kSizes[best][1];
}

}  // namespace qm::client::settings
