// What the hotbar reads from and asks of the rest of the game, behind one
// interface so the bar's rules can be exercised without a running world.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class CGame;

namespace qm::shared::render {
class IRenderer;
}

namespace qm::hud {

inline constexpr int kBarInventoryEntries = 50;

// The player's values one bar frame shows.
struct BarVitals {
  std::int32_t hp = 0, max_hp = 0;
  std::int32_t mp = 0, max_mp = 0;
  std::int32_t sp = 0, max_sp = 0;
  std::int32_t level = 0;
  std::int64_t experience = 0;
  std::int64_t next_level_exp = 0;  // experience needed for level + 1
  bool poisoned = false;
  bool attack_mode = false;
  bool safe_mode = false;
  std::int32_t critical_count = 0;
  bool weapon_skill_mastered = false;  // the equipped weapon's skill is at 100
  std::int32_t crusade_role = 0;
  std::int16_t tile_x = 0, tile_y = 0;
  std::int16_t character_type = 0;
  std::int32_t appearance = 0;
  std::string name;
};

// An item definition as the bar needs it.
struct BarItemInfo {
  bool exists = false;
  std::string name;
  int kind = 0;
  int effect = 0;
};

class ButtonBarHost {
 public:
  virtual ~ButtonBarHost() = default;

  virtual bool has_player() const = 0;
  virtual BarVitals vitals() const = 0;
  virtual int hud_style() const = 0;
  virtual void set_hud_style(int style) = 0;

  // Inventory entry 0..49: its item definition id (0 when empty) and count.
  virtual int inventory_item(int entry) const = 0;
  virtual std::int64_t inventory_count(int entry) const = 0;
  virtual bool entry_locked(int entry) const = 0;
  virtual void lock_entry(int entry) = 0;
  virtual BarItemInfo item_info(int item_id) const = 0;
  // Empty when the spell table has no entry.
  virtual std::string spell_name(int spell) const = 0;

  virtual bool window_open(int id) const = 0;
  virtual bool window_exists(int id) const = 0;
  virtual void toggle_window(int id) = 0;
  virtual void open_window(int id) = 0;

  // Whole seconds left (a started second counts) and the fraction left.
  virtual int spell_cooldown_seconds(int spell, std::int64_t now) const = 0;
  virtual float spell_cooldown_fraction(int spell, std::int64_t now) const = 0;
  virtual void cast_spell(int spell) = 0;
  // True while an item use is younger than 1501 ms.
  virtual bool item_guard_active() = 0;
  virtual bool use_inventory_item(int entry) = 0;
  virtual void start_item_use_fx(int entry) = 0;

  virtual void add_event_message(const char* text, int colour_code, bool allow_repeat) = 0;
  // The session adds the key byte.
  virtual void send(const std::uint8_t* bytes, std::size_t length) = 0;
  virtual void play_click() = 0;

  virtual bool mount_active() const = 0;
  virtual void summon_mount() = 0;
  virtual void toggle_mount_window() = 0;
  virtual bool crusade_active() const = 0;

  // The key binding of an action as the player reads it.
  virtual std::string key_label(int action) const = 0;
  virtual void draw_portrait(int x, int y, int size, int character_type, int appearance, int inset) = 0;
};

// The host the bar uses: the one installed, else one over the running game.
ButtonBarHost& button_bar_host();
// Installs a host (tests, benchmarks); null goes back to the game's.
void set_button_bar_host(ButtonBarHost* host);
// Points the game-backed host at a game (the bar window does this).
void set_button_bar_game(CGame* game);
// The slot item drawer over that game: the item's pack icon fitted to `side`.
void draw_game_item_icon(qm::shared::render::IRenderer& renderer, int item_id, float cx, float cy, float side,
                         float opacity);

}  // namespace qm::hud
