/*
 * Answers the hotbar's queries from the running game and passes its requests on to the parts that
 * carry them out. GameBarHost reads the player, inventory and spell names through one game
 * pointer, while windows, cooldowns, casting, sounds and key bindings come from global accessors.
 * button_bar_host() returns the installed host if there is one, else the single game-backed one.
 * set_button_bar_game() has to supply the game first; until then player and inventory reads give
 * zeros, empty strings or false. The icon drawer uses that same game pointer, whichever host is
 * installed.
 */
#include "client/ui/hud/button_bar_host.h"

#include <algorithm>
#include <cmath>

#include "client/assets/clock.h"
#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/core/game.h"
#include "client/core/settings/config_manager.h"
#include "client/core/settings/key_bindings.h"
#include "client/effects/items/item_use_fx.h"
#include "client/media/audio_manager.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/ui/hud/bar_world_state.h"
#include "client/windows/spells/spell_cooldowns.h"
#include "client/ui/hud/hud_services.h"
#include "client/windows/items/bag/dialog_box_inventory.h"
#include "client/windows/items/inventory_manager.h"
#include "client/windows/items/item.h"
#include "client/windows/items/spell_caster.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"

namespace qm::hud {

namespace {

// The bar over the running game; the values no other part keeps yet come
// from the bar's world state.
class GameBarHost final : public ButtonBarHost {
 public:
  // Borrowed, never deleted here. It must be reset to null before the game is destroyed, since the
  // null tests below can't detect a dangling pointer.
  CGame* game = nullptr;

  bool has_player() const override { return game != nullptr && game->player != nullptr; }

  // A snapshot by value, so a frame can keep it while the player changes. Without a player the
  // defaults stay, and the zero maxima make clamp_ratio() give empty bars.
  BarVitals vitals() const override {
    BarVitals v;
    if (!has_player()) return v;
    const CPlayer& player = *game->player;
    v.hp = player.hp;
    v.max_hp = game->calc_max_hp();
    v.mp = player.mp;
    v.max_mp = game->calc_max_mp();
    v.sp = player.sp;
    v.max_sp = game->calc_max_sp();
    v.level = player.level;
    v.experience = player.experience;
    // The total for the level after the current one: at level 20 this asks for level 21.
    v.next_level_exp = game->calc_level_exp(v.level + 1);
    v.poisoned = player.poisoned != 0;
    v.attack_mode = player.combat_mode != 0;
    v.safe_mode = player.safe_attack != 0;
    v.critical_count = player.critical_count;
    v.crusade_role = player.crusade_role;
    v.tile_x = player.tile_x;
    v.tile_y = player.tile_y;
    v.character_type = player.player_type;
    v.name = player.name;
    return v;
  }

  int hud_style() const override { return ConfigManager::get().display.hudStyle; }
  void set_hud_style(int style) override { ConfigManager::get().set_hud_style(style); }

  // One null result covers no player, an index outside 0..49 and an empty slot, so callers need a
  // single test. The inventory keeps ownership; don't hold the pointer after the slot may have
  // changed.
  const CItem* entry(int index) const {
    if (!has_player() || index < 0 || index >= kBarInventoryEntries) return nullptr;
    return game->player->inventory[static_cast<std::size_t>(index)].get();
  }
  int inventory_item(int index) const override {
    const CItem* item = entry(index);
    return item == nullptr ? 0 : item->id;
  }
  std::int64_t inventory_count(int index) const override {
    const CItem* item = entry(index);
    return item == nullptr ? 0 : static_cast<std::int64_t>(item->count);
  }
  bool entry_locked(int index) const override { return InventoryManager::instance().is_slot_locked(index); }
  void lock_entry(int index) override { InventoryManager::instance().lock_slot(index); }

  BarItemInfo item_info(int item_id) const override {
    BarItemInfo info;
    const CItem* item = game == nullptr ? nullptr : game->get_item_config(item_id);
    if (item == nullptr) return info;
    info.exists = true;
    info.name = item->name;
    info.kind = item->item_kind;
    info.effect = item->effect_type;
    return info;
  }

  std::string spell_name(int spell) const override {
    // The negative test must come before the cast below, which would turn -1 into a huge index.
    if (game == nullptr || spell < 0 || spell >= static_cast<int>(game->magic_table.size())) return {};
    const auto& magic = game->magic_table[static_cast<std::size_t>(spell)];
    return magic == nullptr ? std::string() : magic->name;
  }

  // Looked up afresh on each call rather than cached, because there may be no game screen; the
  // window methods then report false or do nothing.
  static DialogManager* manager() {
    Screen_OnGame* screen = get_game_screen();
    return screen == nullptr ? nullptr : screen->dialogs();
  }
  bool window_open(int id) const override {
    DialogManager* dialogs = manager();
    return dialogs != nullptr && dialogs->is_enabled(id);
  }
  bool window_exists(int id) const override {
    DialogManager* dialogs = manager();
    return dialogs != nullptr && dialogs->get_dialog(id) != nullptr;
  }
  void toggle_window(int id) override {
    if (DialogManager* dialogs = manager()) dialogs->toggle(id, 0, 0, 0, nullptr);
  }
  void open_window(int id) override {
    if (DialogManager* dialogs = manager()) dialogs->enable_dialog(id, 0, 0, 0, nullptr);
  }

  // The cooldown table is given 32-bit times, so now is reduced modulo 2^32: 4294967301 is passed
  // as 5.
  int spell_cooldown_seconds(int spell, std::int64_t now) const override {
    return ::spell_cooldowns().remaining_seconds(spell, static_cast<std::uint32_t>(now));
  }
  float spell_cooldown_fraction(int spell, std::int64_t now) const override {
    return ::spell_cooldowns().remaining_fraction(spell, static_cast<std::uint32_t>(now));
  }
  void cast_spell(int spell) override { SpellCaster::instance().cast_spell(spell); }
  // Reads the clock itself instead of taking the frame's now, so the answer can change within one
  // frame.
  bool item_guard_active() override {
    Screen_OnGame* screen = get_game_screen();
    return screen != nullptr &&
           recent_flag_active(screen->item_use_pending, screen->item_use_time, qm::shared::get_time_ms());
  }
  bool use_inventory_item(int slot) override {
    DialogBox_Inventory* bag = inventory_window();
    return bag != nullptr && bag->use_inventory_item(slot, false);
  }
  void start_item_use_fx(int slot) override {
    if (game != nullptr) ItemUseFx::start(*game, slot);
  }

  // The colour code is cut to one byte, so keep it within 0..255; 256 would arrive as 0.
  void add_event_message(const char* text, int colour_code, bool allow_repeat) override {
    if (game != nullptr) game->add_event_message(text, static_cast<std::uint8_t>(colour_code), allow_repeat);
  }
  void send(const std::uint8_t* bytes, std::size_t length) override {
    if (game != nullptr) game->send_message(bytes, length);
  }
  void play_click() override { AudioManager::instance().play_sound(2, 14, 5, 0); }

  bool mount_active() const override { return has_active_mount(game); }
  // The leading :: is needed: inside the class the plain name finds this member, which takes no
  // argument.
  void summon_mount() override { ::summon_mount(game); }
  void toggle_mount_window() override { toggle_window(120); }
  bool crusade_active() const override { return crusade_running(); }

  std::string key_label(int action) const override {
    return format_key_binding(KeyBindings::get().get_binding(action));
  }
  void draw_portrait(int, int, int, int, int, int) override {}
};

// Built on first use and kept until the program exits, so references to it stay valid.
GameBarHost& game_host() {
  static GameBarHost host;
  return host;
}

// Not owned: whoever installs a host keeps it alive and installs null before destroying it.
ButtonBarHost* g_installed = nullptr;

}  // namespace

ButtonBarHost& button_bar_host() { return g_installed != nullptr ? *g_installed : game_host(); }
void set_button_bar_host(ButtonBarHost* host) { g_installed = host; }
// Reaches the game-backed host even while another one is installed, so it is ready once that one
// is removed.
void set_button_bar_game(CGame* game) { game_host().game = game; }

void draw_game_item_icon(qm::shared::render::IRenderer&, int item_id, float cx, float cy, float side,
                         float opacity) {
  const CGame* game = game_host().game;
  if (game == nullptr || side <= 0.0f) return;
  const CItem* def = game->get_item_config(item_id);
  if (def == nullptr) return;
  // The pack icon the inventory shows, the same sheet pick as the held item.
  const ItemDraw draw = game->get_item_draw(def->display_id, 2, def->gender == 2 ? 1 : 0);
  if (draw.sprite == nullptr) return;
  const qm::shared::sprite::FrameRect frame = draw.sprite->frame_rect(draw.frame);
  // Also keeps the division below from having a zero divisor.
  if (frame.width == 0 || frame.height == 0) return;
  const float w = static_cast<float>(frame.width);
  const float h = static_cast<float>(frame.height);
  // The longer edge becomes side and the proportions stay: a 32x64 frame with side 48 gets scale
  // 0.75 and is drawn 24x48.
  const float scale = side / std::max(w, h);
  qm::shared::sprite::SpriteDrawParams params;
  params.alpha = std::clamp(opacity, 0.0f, 1.0f);
  params.scale = scale;
  // The position below is already the icon's top left corner, so a pivot offset would push it off
  // centre.
  params.ignore_pivot = true;
  // Half the scaled size is taken off the centre, then rounded to the nearest pixel: 24x48 around
  // (100, 100) starts at (88, 76).
  draw.sprite->draw(static_cast<int>(std::lround(cx - w * scale / 2)),
                    static_cast<int>(std::lround(cy - h * scale / 2)), draw.frame, &params);
}

}  // namespace qm::hud
