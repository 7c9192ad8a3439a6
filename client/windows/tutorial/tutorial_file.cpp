// Reads the tutorial file once into the guide's state: the steps, the NPC menu
// help and the city guides, each section parsed on its own so that a broken
// section costs only itself. The one place that knows the file's JSON.
#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <cstdint>
#include <exception>
#include <istream>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "client/assets/data_file.h"
#include "client/base/logger.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/character/dialog_box_character.h"
#include "client/windows/character/dialog_box_level_up_setting.h"
#include "client/windows/chat/dialog_box_chat_history.h"
#include "client/windows/chat/format_short.h"
#include "client/windows/commerce/dialog_box_bank.h"
#include "client/windows/items/bag/dialog_box_inventory.h"
#include "client/windows/magic/dialog_box_magic.h"
#include "client/windows/npc/dialog_box_magic_shop.h"
#include "client/windows/npc/dialog_box_npc_action_query.h"
#include "client/windows/npc/dialog_box_sell_list.h"
#include "client/windows/options/sys_menu_window.h"
#include "client/windows/quests/dialog_box_quest.h"
#include "client/windows/quests/dialog_box_quest_list.h"
#include "client/windows/skills/dialog_box_skill.h"
#include "client/windows/titles/dialog_box_achievements.h"
#include "client/windows/tutorial/navi.h"

namespace qm::client::navi {

namespace {

using json = nlohmann::json;

// What the loader writes to the client log.
constexpr const char* kMissing =
    "[Navi] no encuentro '{}': el tutorial queda apagado. \xE2\x9A\xA0 El archivo viaja como asset "
    "\xE2\x80\x94 mira que este en la lista de deploy.py.";
constexpr const char* kUnreadable = "[Navi] '{}' ilegible ({}): el tutorial queda apagado.";
constexpr const char* kStepIncomplete = "[Navi] paso sin id o sin texto \xE2\x80\x94 salteado";
constexpr const char* kGateMapMissing =
    "[Navi] el paso '{}' usa gate in_map pero no dice gate_map: no se va a mostrar nunca";
constexpr const char* kGateLevelMissing = "[Navi] el paso '{}' usa gate level pero no dice gate_level";
constexpr const char* kGateDialogMissing =
    "[Navi] el paso '{}' usa gate dialog_open pero no dice 'dialog': no se va a mostrar nunca";
constexpr const char* kDuplicateId = "[Navi] id repetido '{}' (pasos {} y {})";
constexpr const char* kDuplicatesCut = "[Navi] {} pares de ids repetidos mas, sin listar";
constexpr const char* kMenuHelpIncomplete = "[Navi] menu_help incompleto \xE2\x80\x94 salteado";
constexpr const char* kMenuHelpFailed = "[Navi] no pude leer menu_help: {}";
constexpr const char* kCityMapIncomplete = "[Navi] city_map sin id o sin mapa \xE2\x80\x94 salteado";
constexpr const char* kChapterIncomplete = "[Navi] capitulo de '{}' sin id o sin texto \xE2\x80\x94 salteado";
constexpr const char* kCityMapsFailed = "[Navi] no pude leer city_maps: {}";
constexpr const char* kSummary = "[Navi] {} pasos, {} ayudas de menu y {} mapa/s de ciudad leidos de '{}'";
constexpr const char* kUnknownWindow = "[Navi] el paso nombra un dialogo que no conozco: '{}'";

// A file whose steps all share one id would otherwise write a line for every
// pair of them: quadratic in the file's size.
constexpr int kMaxDuplicateLines = 64;

// Rows hold views of string literals, so the table owns no memory and can be constexpr.
// dialog_id_from_name scans it from the top.
struct WindowName {
  std::string_view name;
  WindowId id;
};

// The names the file gives windows; exact, case-sensitive.
constexpr std::array<WindowName, 15> kWindowNames = {{
    {"NpcActionQuery", DialogBox_NpcActionQuery::kId},
    {"MagicShop", DialogBox_MagicShop::kId},
    {"SellList", DialogBox_SellList::kId},
    {"GuideMap", dialog_id::kGuideMap},
    {"LevelUpSetting", DialogBox_LevelUpSetting::kId},
    {"Inventory", DialogBox_Inventory::kId},
    {"Character", DialogBox_Character::kId},
    {"Magic", DialogBox_Magic::kId},
    {"Skill", DialogBox_Skill::kId},
    {"Bank", DialogBox_Bank::kId},
    {"Quest", DialogBox_Quest::kId},
    {"QuestList", DialogBox_QuestList::kId},
    {"Achievements", DialogBox_Achievements::kId},
    {"ChatHistory", DialogBox_ChatHistory::kId},
    {"SystemMenu", kSysMenuWindowId},
}};

// One row type serves two enums: values are stored as plain integers so that a single lookup
// template can search either table, and parse_advance and parse_gate cast the result back.
struct TextValue {
  std::string_view text;
  std::int32_t value;
};

// A name not listed here becomes the enumerator whose value is 0, with no log line. A new way to
// advance therefore needs a row here as well as an enumerator, or the file's name for it is
// silently read as that one.
constexpr std::array<TextValue, 8> kAdvanceNames = {{
    {"next", static_cast<std::int32_t>(NaviAdvance::next)},
    {"moved", static_cast<std::int32_t>(NaviAdvance::moved)},
    {"map_change", static_cast<std::int32_t>(NaviAdvance::map_change)},
    {"dialog", static_cast<std::int32_t>(NaviAdvance::dialog)},
    {"class_chosen", static_cast<std::int32_t>(NaviAdvance::class_chosen)},
    {"magic_learned", static_cast<std::int32_t>(NaviAdvance::magic_learned)},
    {"server_dk_set", static_cast<std::int32_t>(NaviAdvance::server_dk_set)},
    {"server_dk_item", static_cast<std::int32_t>(NaviAdvance::server_dk_item)},
}};

constexpr std::array<TextValue, 6> kGateNames = {{
    {"open", static_cast<std::int32_t>(NaviGate::open)},
    {"levelup", static_cast<std::int32_t>(NaviGate::levelup)},
    {"max_level", static_cast<std::int32_t>(NaviGate::max_level)},
    {"in_map", static_cast<std::int32_t>(NaviGate::in_map)},
    {"level", static_cast<std::int32_t>(NaviGate::level)},
    {"dialog_open", static_cast<std::int32_t>(NaviGate::dialog_open)},
}};

// Exact match, first row wins. An absent key arrives as an empty string, matches no row and gives
// 0, the same result as a misspelled name.
template <std::size_t N>
std::int32_t lookup(const std::array<TextValue, N>& table, const std::string& text) {
  for (const TextValue& row : table) {
    if (row.text == text) return row.value;
  }
  return 0;
}

void log_line(int level, std::string_view format, std::initializer_list<FormatValue> values) {
  qm::logger::write(0, level, format_fields(format, values));
}

// Throws in every case, which is why to_int can end on this call without a return. The text ends
// up in the log line of the pass that catches it: a string under gate_level gives "'gate_level'
// deberia ser un numero, es string".
[[noreturn]] void fail(const char* key, const char* wanted, const json& value) {
  throw std::runtime_error(std::string("'") + key + "' deberia ser " + wanted + ", es " + value.type_name());
}

// Hands back the same reference, not a copy, so the result lives only as long as the document. The
// check matters because the library's find on a non-object simply finds nothing: a list at the
// root would otherwise pass for an object with no keys.
const json& as_object(const json& value, const char* what) {
  if (!value.is_object()) throw std::runtime_error(std::string(what) + " deberia ser un objeto, es " + value.type_name());
  return value;
}

// Null means the key is absent. A key written with a JSON null is present: it gives a valid
// pointer and then fails the type checks of the read helpers instead of taking their default.
const json* find(const json& object, const char* key) {
  const auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

// An array under `key`; absent is none, any other type breaks the section.
const json* find_array(const json& object, const char* key) {
  const json* value = find(object, key);
  if (value != nullptr && !value->is_array()) fail(key, "una lista", *value);
  return value;
}

// Absent and empty text look the same to the caller, which is what lets the required fields be
// tested with empty() alone. A value of another type throws and ends the section.
std::string read_text(const json& object, const char* key) {
  const json* value = find(object, key);
  if (value == nullptr) return {};
  if (!value->is_string()) fail(key, "un texto", *value);
  return value->get<std::string>();
}

// Stricter than to_int: 0 and 1 are refused here, while to_int accepts true and false.
bool read_flag(const json& object, const char* key) {
  const json* value = find(object, key);
  if (value == nullptr) return false;
  if (!value->is_boolean()) fail(key, "true o false", *value);
  return value->get<bool>();
}

// Numbers lose their fraction and saturate at the 32-bit range; true and
// false count as 1 and 0.
std::int32_t to_int(const json& value, const char* key) {
  // The bounds are kept in 64 bits so that values are compared before they are narrowed.
  constexpr std::int64_t kLow = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t kHigh = std::numeric_limits<std::int32_t>::max();
  if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
  // Must come before the signed test, which is also true for unsigned values. Above the signed
  // 64-bit range, a read as int64 could turn negative and saturate at the wrong end. 3000000000
  // comes out as 2147483647.
  if (value.is_number_unsigned()) {
    const std::uint64_t n = value.get<std::uint64_t>();
    return n > static_cast<std::uint64_t>(kHigh) ? static_cast<std::int32_t>(kHigh) : static_cast<std::int32_t>(n);
  }
  if (value.is_number_integer()) {
    const std::int64_t n = value.get<std::int64_t>();
    return static_cast<std::int32_t>(n < kLow ? kLow : (n > kHigh ? kHigh : n));
  }
  if (value.is_number_float()) {
    // Rounds toward zero: 2.9 gives 2 and -2.9 gives -2.
    const double d = std::trunc(value.get<double>());
    // NaN fails both range comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(d)) return 0;
    // Both limits are exact in a double, so whatever passes these two tests fits the cast.
    if (d <= static_cast<double>(kLow)) return static_cast<std::int32_t>(kLow);
    if (d >= static_cast<double>(kHigh)) return static_cast<std::int32_t>(kHigh);
    return static_cast<std::int32_t>(d);
  }
  fail(key, "un numero", value);
}

// The default covers a missing key only; a value of the wrong type throws. Callers pass -1 where
// an explicit 0 has to stay distinguishable from absence.
std::int32_t read_int(const json& object, const char* key, std::int32_t absent) {
  const json* value = find(object, key);
  return value == nullptr ? absent : to_int(*value, key);
}

// The file re-read for one section; a file that went away meanwhile is that
// section's failure.
json parse_file() {
  // Opens a new stream each time, since the steps pass has already consumed its own. Failure to
  // open and malformed JSON both leave as exceptions for the calling pass to log.
  const std::unique_ptr<std::istream> in = qm::shared::data::open_data_stream(kTutorialPath, false);
  if (in == nullptr || !*in) throw std::runtime_error("no se puede abrir");
  return json::parse(*in);
}

const json& root_object(const json& root) { return as_object(root, "la raiz"); }

// Takes one name or a list of names. Unlike the read helpers it never throws over a type: other
// values, and list elements that are not strings, are dropped silently. ["a", 3, "b"] leaves two
// maps, and a bare 3 leaves none, which read_step then reports if the gate is in_map.
void read_gate_map(const json& value, NaviStep& step) {
  step.gate_map.clear();
  if (value.is_string()) {
    step.gate_map.push_back(value.get<std::string>());
  } else if (value.is_array()) {
    for (const json& element : value) {
      if (element.is_string()) step.gate_map.push_back(element.get<std::string>());
    }
  }
}

// One step element; false when it lacks its id or text and is skipped.
bool read_step(const json& element, NaviStep& step) {
  // An element that is not an object throws and costs the whole list of steps, whereas a missing
  // id or text below costs just that step.
  const json& object = as_object(element, "un paso");
  step.id = read_text(object, "id");
  step.text = read_text(object, "text");
  // Tested before the window names are resolved, so a skipped step adds no warnings about unknown
  // windows.
  if (step.id.empty() || step.text.empty()) {
    log_line(qm::logger::warn, kStepIncomplete, {});
    return false;
  }
  parse_focus(read_text(object, "focus"), step);
  step.advance = parse_advance(read_text(object, "advance"));
  // The key is looked for first because dialog_id_from_name warns about any name it does not know,
  // the empty one included. Without the test, each step that names no window would write a
  // warning.
  if (find(object, "dialog") != nullptr) step.dialog = dialog_id_from_name(read_text(object, "dialog"));
  if (find(object, "opens") != nullptr) step.opens = dialog_id_from_name(read_text(object, "opens"));
  step.gate = parse_gate(read_text(object, "gate"));
  if (const json* gate_map = find(object, "gate_map")) read_gate_map(*gate_map, step);
  step.gate_level = read_int(object, "gate_level", 0);
  step.dialog_owner = read_int(object, "dialog_owner", 0);

  // These three checks only warn; the step is kept and still takes its place in the list.
  if (step.gate == NaviGate::in_map && step.gate_map.empty()) log_line(qm::logger::warn, kGateMapMissing, {step.id});
  if (step.gate == NaviGate::level && step.gate_level < 1) log_line(qm::logger::warn, kGateLevelMissing, {step.id});
  // An unknown window name also resolves to 0, so a misspelled dialog on this gate logs twice:
  // once in the name lookup and once here.
  if (step.gate == NaviGate::dialog_open && step.dialog == 0) {
    log_line(qm::logger::warn, kGateDialogMissing, {step.id});
  }

  step.show_points = read_flag(object, "show_points");
  step.big_map_portal = read_int(object, "big_map_portal", -1);
  // The file's integer keeps its low 16 bits, as the map-object kinds do.
  step.walk_to = static_cast<std::int16_t>(read_int(object, "walk_to", 0));
  // Any text other than "camera" reads as false without a warning.
  step.demo_camera = read_text(object, "demo") == "camera";
  step.demo_key = read_text(object, "demo_key");
  step.demo_label = read_text(object, "demo_label");
  if (find(object, "demo_open") != nullptr) step.demo_open = dialog_id_from_name(read_text(object, "demo_open"));
  return true;
}

// Steps are the one required section: a missing list throws here, while the other two sections
// treat it as empty.
void read_steps(const json& root, std::vector<NaviStep>& steps) {
  const json& object = root_object(root);
  const json* list = find(object, "steps");
  if (list == nullptr) throw std::runtime_error("falta 'steps'");
  if (!list->is_array()) fail("steps", "una lista", *list);
  for (const json& element : *list) {
    // A fresh step per element, so fields that an element leaves out keep their defaults and
    // inherit nothing from the previous step.
    NaviStep step;
    if (read_step(element, step)) steps.push_back(std::move(step));
  }
}

// Every pair i < j of equal ids, in order of j then i.
void report_duplicate_ids(const std::vector<NaviStep>& steps) {
  // The keys are views into the ids held by the vector, so the steps must not be moved or changed
  // while this map lives.
  std::unordered_map<std::string_view, std::vector<int>> seen;
  long long lines = 0;
  for (int j = 0; j < static_cast<int>(steps.size()); ++j) {
    std::vector<int>& earlier = seen[steps[static_cast<std::size_t>(j)].id];
    // For ids a, b, a, a the reported pairs are (0, 2), (0, 3) and (2, 3). The numbers are
    // zero-based positions in the loaded list; steps skipped while reading are not counted, so
    // they can differ from positions in the file.
    for (const int i : earlier) {
      if (lines < kMaxDuplicateLines) {
        log_line(qm::logger::error, kDuplicateId, {steps[static_cast<std::size_t>(j)].id, i, j});
      }
      // Counts pairs past the limit too, for the closing line. Twelve steps sharing an id make 66
      // pairs: 64 lines, then one saying 2 more.
      ++lines;
    }
    earlier.push_back(j);
  }
  if (lines > kMaxDuplicateLines) log_line(qm::logger::error, kDuplicatesCut, {lines - kMaxDuplicateLines});
}

// Entries are appended as they are read, so when a later element throws, those before it stay in
// the list.
void read_menu_helps(const json& root, std::vector<MenuHelpEntry>& out) {
  const json* list = find_array(root_object(root), "menu_help");
  if (list == nullptr) return;
  for (const json& element : *list) {
    const json& object = as_object(element, "una ayuda de menu");
    MenuHelpEntry entry;
    entry.id = read_text(object, "id");
    entry.text = read_text(object, "text");
    entry.owner = read_int(object, "owner", 0);
    entry.row = read_int(object, "row", -1);
    // An absent owner reads as 0 and is rejected along with zero and negative ones. An absent row
    // is allowed and stays -1.
    if (entry.id.empty() || entry.text.empty() || entry.owner < 1) {
      log_line(qm::logger::warn, kMenuHelpIncomplete, {});
      continue;
    }
    out.push_back(std::move(entry));
  }
}

void read_doors(const json& object, std::vector<DoorPoint>& doors) {
  const json* list = find_array(object, "doors");
  if (list == nullptr) return;
  for (const json& element : *list) {
    // A malformed pair is skipped silently, but a non-number inside a pair throws. Elements past
    // the second are ignored: [120, 85.7, 3] gives 120 and 85.
    if (!element.is_array() || element.size() < 2) continue;
    doors.push_back({to_int(element[0], "doors"), to_int(element[1], "doors")});
  }
}

// No zone is dropped for missing fields: an empty object becomes a 1 by 1 zone at 0, 0 with npc -1
// and no name.
void read_zones(const json& chapter, std::vector<CityZone>& zones) {
  const json* list = find_array(chapter, "zones");
  if (list == nullptr) return;
  for (const json& element : *list) {
    const json& object = as_object(element, "una zona");
    CityZone zone;
    zone.x = read_int(object, "x", 0);
    zone.y = read_int(object, "y", 0);
    zone.w = read_int(object, "w", 1);
    zone.h = read_int(object, "h", 1);
    zone.npc = read_int(object, "npc", -1);
    zone.name = read_text(object, "name");
    zones.push_back(std::move(zone));
  }
}

void read_spots(const json& chapter, std::vector<CitySpot>& spots) {
  const json* list = find_array(chapter, "spots");
  if (list == nullptr) return;
  for (const json& element : *list) {
    const json& object = as_object(element, "un lugar");
    CitySpot spot;
    spot.x = read_int(object, "x", 0);
    spot.y = read_int(object, "y", 0);
    spot.dest = read_text(object, "dest");
    spots.push_back(std::move(spot));
  }
}

// A city joins the result only once its chapters are read. An exception inside one therefore loses
// that city and those after it, but keeps the earlier ones.
void read_city_maps(const json& root, std::vector<CityMap>& out) {
  const json* list = find_array(root_object(root), "city_maps");
  if (list == nullptr) return;
  for (const json& element : *list) {
    const json& object = as_object(element, "un city_map");
    CityMap city;
    city.id = read_text(object, "id");
    city.map = read_text(object, "map");
    city.from = read_text(object, "from");
    // Checked before doors and chapters, so a wrong type inside a skipped city cannot break the
    // section. The from field may be empty.
    if (city.id.empty() || city.map.empty()) {
      log_line(qm::logger::warn, kCityMapIncomplete, {});
      continue;
    }
    read_doors(object, city.doors);
    if (const json* chapters = find_array(object, "chapters")) {
      for (const json& chapter_value : *chapters) {
        const json& chapter_object = as_object(chapter_value, "un capitulo");
        CityChapter chapter;
        chapter.id = read_text(chapter_object, "id");
        chapter.kind = read_text(chapter_object, "kind");
        chapter.text = read_text(chapter_object, "text");
        // An incomplete chapter is dropped alone and its city stays, even if no chapter is left.
        // An empty kind is accepted.
        if (chapter.id.empty() || chapter.text.empty()) {
          log_line(qm::logger::warn, kChapterIncomplete, {city.id});
          continue;
        }
        read_zones(chapter_object, chapter.zones);
        read_spots(chapter_object, chapter.spots);
        city.chapters.push_back(std::move(chapter));
      }
    }
    out.push_back(std::move(city));
  }
}

// False when the steps could not be read: the tutorial is then off and the
// other sections are not looked at.
bool steps_pass(std::istream& in, NaviState& s) {
  try {
    const json root = json::parse(in);
    read_steps(root, s.steps);
    return true;
  } catch (const std::exception& e) {
    // Drops the steps read before the error, so step_count reports 0 rather than a partial
    // tutorial.
    s.steps.clear();
    log_line(qm::logger::error, kUnreadable, {kTutorialPath, e.what()});
    return false;
  }
}

void menu_help_pass(NaviState& s) {
  s.menu_helps.clear();
  try {
    // The parsed document is a temporary that lasts until this call returns; the entries keep
    // their own copies of the text.
    read_menu_helps(parse_file(), s.menu_helps);
  } catch (const std::exception& e) {
    log_line(qm::logger::warn, kMenuHelpFailed, {e.what()});
  }
}

void city_maps_pass(NaviState& s) {
  s.city_maps.clear();
  try {
    read_city_maps(parse_file(), s.city_maps);
  } catch (const std::exception& e) {
    log_line(qm::logger::warn, kCityMapsFailed, {e.what()});
  }
}

void load(NaviState& s) {
  // Set first: a file that fails is not tried again every frame.
  s.loaded = true;
  // Steps go first because they decide whether the rest is read: on a missing or unreadable file
  // the function returns before the other two lists are touched.
  s.steps.clear();
  {
    // The enclosing braces close this stream before the later passes open the same file again.
    const std::unique_ptr<std::istream> in = qm::shared::data::open_data_stream(kTutorialPath, false);
    if (in == nullptr || !*in) {
      log_line(qm::logger::error, kMissing, {kTutorialPath});
      return;
    }
    if (!steps_pass(*in, s)) return;
  }
  // Only reports: steps with repeated ids stay in the list.
  report_duplicate_ids(s.steps);
  menu_help_pass(s);
  city_maps_pass(s);
  if (qm::logger::is_enabled(qm::logger::log)) {
    log_line(qm::logger::log, kSummary,
             {s.steps.size(), s.menu_helps.size(), s.city_maps.size(), kTutorialPath});
  }
}

}  // namespace

// Cheap to call repeatedly, since after the first attempt it returns at the flag whether that
// attempt worked or not. The count functions below do not load anything themselves, so this has to
// run before them.
void ensure_loaded() {
  NaviState& s = state();
  if (s.loaded) return;
  try {
    load(s);
  } catch (const std::exception&) {
    // Only running out of memory gets here; whatever was read stays.
    s.loaded = true;
  }
}

// Zero both before loading and when the tutorial is off, so it cannot tell the two apart.
int step_count() { return static_cast<int>(state().steps.size()); }

int city_map_count() { return static_cast<int>(state().city_maps.size()); }

NaviAdvance parse_advance(const std::string& text) { return static_cast<NaviAdvance>(lookup(kAdvanceNames, text)); }

NaviGate parse_gate(const std::string& text) { return static_cast<NaviGate>(lookup(kGateNames, text)); }

// "btn0" to "btn5" give 0 to 5 and "combat" gives -2. Other text, such as "btn6", "btn12" or the
// empty string of an absent key, leaves the step as it was, without a warning. The length test
// comes first so that text[3] exists.
void parse_focus(const std::string& text, NaviStep& step) {
  if (text.size() == 4 && text.compare(0, 3, "btn") == 0 && text[3] >= '0' && text[3] <= '5') {
    step.focus_button = text[3] - '0';
  } else if (text == "combat") {
    step.focus_button = -2;
  } else if (text == "ascension") {
    step.focus_ascension = true;
  }
}

// Returns 0 for an unknown name after logging it, so callers with an optional name must check that
// it is there before calling.
WindowId dialog_id_from_name(const std::string& name) {
  for (const WindowName& row : kWindowNames) {
    if (row.name == name) return row.id;
  }
  log_line(qm::logger::warn, kUnknownWindow, {name});
  return 0;
}

}  // namespace qm::client::navi
