// A small bar art at P = 2, a host whose every answer the test sets and an
// output that records texts, vertex arrays and tooltips (no test framework:
// the hotbar benchmark uses them too).
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "client/ui/hud/button_bar_draw.h"
#include "client/ui/hud/button_bar_host.h"
#include "tests/client/ui/hud/bar_art_fixture.h"

namespace qm::test {

// Answers come straight from the public fields, which a test may change between calls. Only
// set_hud_style and lock_entry write back to the state they are asked about. Toggling or opening a
// window is just logged, so a test that needs the window open afterwards must edit open_windows
// itself.
class FakeBarHost : public qm::hud::ButtonBarHost {
 public:
  bool player = true;
  qm::hud::BarVitals v;
  int style = 2;
  std::map<int, std::pair<int, std::int64_t>> inventory;  // entry -> (item id, count)
  std::set<int> locked;
  std::map<int, qm::hud::BarItemInfo> items;
  std::map<int, std::string> spells;
  std::set<int> open_windows;
  // Only window 2 exists until a test adds others.
  std::set<int> existing_windows{2};
  // Whole seconds and the fraction are separate maps, and nothing ties them together; a test that
  // wants a consistent cooldown sets both.
  std::map<int, int> cooldown_seconds;
  std::map<int, float> cooldown_fraction;
  bool guard = false;
  bool mount = false;
  bool crusade = false;
  std::map<int, std::string> bindings;
  // One shared list keeps the order between different actions, such as a lock before a use.
  // Packets, messages and clicks are kept apart, so their order relative to these entries is not
  // recorded.
  std::vector<std::string> log;  // actions in order
  std::vector<std::vector<std::uint8_t>> sent;
  std::vector<std::string> messages;
  int clicks = 0;

  FakeBarHost() {
    // The three bars start at exactly half, with different numbers so that their texts can be told
    // apart. The negative tile_y brings a minus sign into the coordinates.
    v.hp = 50;
    v.max_hp = 100;
    v.mp = 30;
    v.max_mp = 60;
    v.sp = 10;
    v.max_sp = 20;
    v.level = 5;
    v.tile_x = 120;
    v.tile_y = -7;
    v.name = "Tester";
  }

  bool has_player() const override { return player; }
  qm::hud::BarVitals vitals() const override { return v; }
  int hud_style() const override { return style; }
  void set_hud_style(int s) override {
    style = s;
    log.push_back("style " + std::to_string(s));
  }
  int inventory_item(int entry) const override {
    const auto it = inventory.find(entry);
    // An entry not in the map reads as item 0 with count 0. An entry can also hold an item with
    // count 0, for example {77, 0}, which is how an empty stack is set up.
    return it == inventory.end() ? 0 : it->second.first;
  }
  std::int64_t inventory_count(int entry) const override {
    const auto it = inventory.find(entry);
    return it == inventory.end() ? 0 : it->second.second;
  }
  bool entry_locked(int entry) const override { return locked.count(entry) != 0; }
  void lock_entry(int entry) override {
    // Takes effect at once, so entry_locked answers true for this entry from the next call on.
    locked.insert(entry);
    log.push_back("lock " + std::to_string(entry));
  }
  qm::hud::BarItemInfo item_info(int id) const override {
    const auto it = items.find(id);
    return it == items.end() ? qm::hud::BarItemInfo{} : it->second;
  }
  std::string spell_name(int spell) const override {
    const auto it = spells.find(spell);
    return it == spells.end() ? std::string() : it->second;
  }
  bool window_open(int id) const override { return open_windows.count(id) != 0; }
  bool window_exists(int id) const override { return existing_windows.count(id) != 0; }
  void toggle_window(int id) override { log.push_back("toggle " + std::to_string(id)); }
  void open_window(int id) override { log.push_back("open " + std::to_string(id)); }
  // The time argument is ignored: a cooldown does not run down by itself, it lasts until the test
  // changes the map.
  int spell_cooldown_seconds(int spell, std::int64_t) const override {
    const auto it = cooldown_seconds.find(spell);
    return it == cooldown_seconds.end() ? 0 : it->second;
  }
  float spell_cooldown_fraction(int spell, std::int64_t) const override {
    const auto it = cooldown_fraction.find(spell);
    return it == cooldown_fraction.end() ? 0.0f : it->second;
  }
  void cast_spell(int spell) override { log.push_back("cast " + std::to_string(spell)); }
  bool item_guard_active() override { return guard; }
  // Reports success for whatever entry it gets and leaves the inventory count as it was.
  bool use_inventory_item(int entry) override {
    log.push_back("use " + std::to_string(entry));
    return true;
  }
  void start_item_use_fx(int entry) override { log.push_back("fx " + std::to_string(entry)); }
  void add_event_message(const char* text, int colour, bool repeat) override {
    // The colour follows " c" and a repeat adds " r", so "Hi" in colour 3 with repeat is stored as
    // "Hi c3 r".
    messages.push_back(std::string(text) + " c" + std::to_string(colour) + (repeat ? " r" : ""));
  }
  // Builds a new vector from the byte range, so the caller may reuse its buffer after the call.
  void send(const std::uint8_t* bytes, std::size_t length) override { sent.emplace_back(bytes, bytes + length); }
  void play_click() override { ++clicks; }
  bool mount_active() const override { return mount; }
  void summon_mount() override { log.push_back("summon"); }
  void toggle_mount_window() override { log.push_back("mount window"); }
  bool crusade_active() const override { return crusade; }
  std::string key_label(int action) const override {
    const auto it = bindings.find(action);
    // With no binding set, the label is the action number less 32: action 35 reads "3".
    return it == bindings.end() ? std::to_string(action - 32) : it->second;
  }
  // The two unnamed arguments are left out of the log entry; position, size and inset are kept.
  void draw_portrait(int x, int y, int size, int, int, int inset) override {
    log.push_back("portrait " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(size) + " " +
                  std::to_string(inset));
  }
};

// Texts, vertex arrays and tooltips of one frame.
class RecordingBarOutput : public qm::hud::BarOutput {
 public:
  struct Text {
    std::string text;
    float x, y;
    int align, size;
  };
  struct Mesh {
    qm::hud::BarPrimitive primitive;
    std::vector<qm::hud::BarVertex> vertices;
  };
  // These lists grow with each call and are not emptied here, so a test that draws several frames
  // clears them itself.
  std::vector<Text> texts;
  std::vector<Mesh> meshes;
  std::vector<std::string> tooltips;

  void text(qm::shared::render::IRenderer&, const std::string& t, float x, float y, int align, int size,
            const qm::shared::render::RgbaColor&) override {
    texts.push_back({t, x, y, align, size});
  }
  // The texture and the final flag are dropped, so a mesh can be recognised only by its primitive
  // and vertices.
  void vertices(qm::shared::render::IRenderer&, qm::hud::BarPrimitive primitive,
                const std::vector<qm::hud::BarVertex>& v, const qm::hud::BarTexture*, bool) override {
    meshes.push_back({primitive, v});
  }
  void tooltip(const std::string& t, float, float) override { tooltips.push_back(t); }
  // Returns the first exact match, or nullptr. The pointer refers into texts and may dangle once
  // another text is recorded, since the vector can reallocate.
  const Text* find_text(const std::string& t) const {
    for (const Text& each : texts) {
      if (each.text == t) return &each;
    }
    return nullptr;
  }
};

// The bars mix both notations on purpose-free terms: hp_bar lists four corners and the others two
// opposite ones, and each is reduced to its bounds, so hp_bar is 300,160 to 500,170.
inline const char* kBarLayoutJson = R"({
  "W": 800, "H": 200, "orb": [40, 150], "orb_ri": 30, "orb_ro": 40,
  "slot": 40, "slots": [[300,100],[350,100],[400,100],[450,100],[500,100],[550,100],[600,100],[650,100],[700,100],[750,100]],
  "button": 30, "buttons": [[20,20],[60,20],[100,20],[140,20],[180,20],[220,20],[260,20],[300,20]],
  "sockets": [[100,160],[180,160]], "sock_r": 10, "badges": [[100,190],[180,190]], "badge_w": 20, "badge_h": 10,
  "key": [20, 5],
  "hp_bar": [[300,160],[500,160],[500,170],[300,170]], "mp_bar": [[520,160],[600,170]],
  "sp_bar": [[300,180],[500,186]], "exp_bar": [[300,194],[600,198]],
  "combat": [640,160], "combat_ro": 20, "combat_badge": [640, 190],
  "pm": [[700,30],[740,30]], "sz": [[700,70],[740,70]]})";

// Every shared piece the bar draws has its own 4×4 image, named after it.
inline const char* kBarSharedPieces[] = {
    "tab", "tab_hover", "hp", "hp_poison", "mp", "sp", "orb_hp", "orb_poison", "orb_mp", "orb_sp", "front", "front_r",
    "hover", "keycap", "combat_peace", "combat_safe", "combat_attack", "swords_up", "swords_down", "safe_shield",
    "combat_front", "combat_crit", "combat_hover", "bhover", "icon_character", "icon_character_hover",
    "icon_inventory", "icon_inventory_hover", "icon_skills", "icon_skills_hover", "icon_magic", "icon_magic_hover",
    "icon_chat", "icon_chat_hover", "icon_settings", "icon_settings_hover", "icon_mount", "icon_mount_hover",
    "icon_crusade", "icon_crusade_hover", "pm_plus", "pm_plus_hover", "pm_minus", "pm_minus_hover", "sz_expand",
    "sz_expand_hover", "sz_shrink", "sz_shrink_hover", "sz_hide", "sz_hide_hover", "uf_frame", "uf_hp",
    "uf_hp_poison", "uf_mp", "uf_front"};

// Builds the whole pieces.json as text. With with_tab false only the "tab" piece is left out;
// "tab_hover" stays.
inline std::string bar_pieces_json(bool with_tab) {
  std::string shared;
  for (const char* name : kBarSharedPieces) {
    const std::string n = name;
    if (!with_tab && n == "tab") continue;
    // The comma depends on what has been written, not on the index: "tab" comes first in the list,
    // and skipping it must not leave a leading comma.
    if (!shared.empty()) shared += ",";
    if (n == "tab" || n == "tab_hover") {
      // The offset of -20 with a width of 40 centres the tab across its anchor point, from -20 to
      // 20.
      shared += "\"" + n + "\": {\"img\": \"" + n + ".png\", \"x\": -20, \"y\": 0, \"w\": 40, \"h\": 20}";
    } else {
      shared += "\"" + n + "\": {\"img\": \"" + n + ".png\", \"w\": 4, \"h\": 4}";
    }
  }
  const std::string layout = kBarLayoutJson;
  // The frame covers the full 800×200 of the layout, so its art pixels and the layout's
  // coordinates coincide.
  const std::string sized = R"({"frame": {"img": "frame.png", "w": 800, "h": 200}, "exp_gold": {"img": "exp_gold.png", "w": 4, "h": 4}})";
  // Counts 6 and 10 share one layout and one sized set, in both variants, so positions stay the
  // same whichever count a test selects.
  return std::string("{\"scale\": 2, \"layouts\": {\"6\": ") + layout + ", \"10\": " + layout +
         "}, \"layouts_r\": {\"6\": " + layout + ", \"10\": " + layout + "}, \"by_n\": {\"6\": " + sized +
         ", \"10\": " + sized + "}, \"by_n_r\": {\"6\": " + sized + ", \"10\": " + sized + "}, \"shared\": {" +
         shared +
         R"(}, "uf": {"W": 100, "H": 40, "portrait": [20, 20], "portrait_ri": 16, "portrait_ro": 18, "level": [90, 30],
                "hp_bar": [[40,10],[90,16]], "mp_bar": [[40,22],[90,28]]}})";
}

// Writes the art above into the folder.
inline void write_bar_art(const BarArtFolder& folder, bool with_tab) {
  // The frame's opaque edge falls between mask cells at scale 2: cell row 39 samples y 79 and is
  // clear, row 40 samples y 81 and is solid.
  folder.write("pieces.json", bar_pieces_json(with_tab));
  // Opaque from art y 80 down.
  folder.write_png("frame.png", 800, 200, [](unsigned, unsigned y) { return y >= 80 ? 255 : 0; });
  // Images are written for all names, "tab" included, so the JSON alone decides whether the bar
  // has a tab.
  for (const char* name : kBarSharedPieces) {
    folder.write_png(std::string(name) + ".png", 4, 4, [](unsigned, unsigned) { return 255; });
  }
  folder.write_png("exp_gold.png", 4, 4, [](unsigned, unsigned) { return 255; });
}

}  // namespace qm::test
