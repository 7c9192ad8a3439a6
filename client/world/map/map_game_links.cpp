/*
 * Gives the map code null-tolerant access to the player record, camera, settings, effects, audio
 * and item texts. Functions that take a game treat a missing one as an absent player, a zero
 * position or nothing to do. The one piece of state held here is the request sink, which takes
 * object requests away from the game while it is set.
 */
#include "client/world/map/map_game_links.h"

#include "client/core/game.h"
#include "client/core/settings/config_manager.h"
#include "client/effects/engine/effect_manager.h"
#include "client/media/audio_manager.h"
#include "client/windows/items/item.h"
#include "client/windows/items/item_text_builder.h"
#include "client/world/hud/floating_text_list.h"
#include "client/world/player/player_record.h"

namespace qm::client::map_links {

namespace {

// The static is built on first use, so it is ready whenever it is first asked for. Returning a
// reference lets the setter replace it in place.
std::function<void(std::uint16_t)>& request_sink() {
  static std::function<void(std::uint16_t)> sink;
  return sink;
}

}  // namespace

// Id and tile are copied and do not follow a later move_local_player. The drawing pointer refers
// to the record's own bytes, so it must not be kept longer than the record.
LocalPlayer local_player(const CGame* game) {
  LocalPlayer out;
  if (game == nullptr || game->player == nullptr) return out;
  const CPlayer& p = *game->player;
  out.present = true;
  out.id = p.object_id;
  out.x = p.tile_x;
  out.y = p.tile_y;
  out.drawing = p.appearance.data();
  return out;
}

// Writes only the record's tile, cut to 16 bits; no map cell is touched here.
void move_local_player(CGame* game, int x, int y) {
  if (game == nullptr || game->player == nullptr) return;
  game->player->tile_x = static_cast<std::int16_t>(x);
  game->player->tile_y = static_cast<std::int16_t>(y);
}

void request_object(CGame* game, std::uint16_t id) {
  // A set sink takes the request entirely: the game is not called, and may be null.
  if (request_sink()) {
    request_sink()(id);
    return;
  }
  if (game != nullptr) game->request_object(id);
}

void set_object_request_sink(std::function<void(std::uint16_t)> sink) {
  request_sink() = std::move(sink);
}

bool applying_reject(const CGame* game) { return game != nullptr && game->applying_reject != 0; }

int reject_recovery_mode() { return ConfigManager::get().movementLab.rejectRecoveryMode; }

// Effect types 4, 5 and 6 count; an id without a definition does not.
bool restores_points(const CGame* game, int item_id) {
  if (game == nullptr) return false;
  const CItem* item = game->get_item_config(item_id);
  return item != nullptr && item->effect_type >= 4 && item->effect_type <= 6;
}

void camera_position(const CGame* game, int& x, int& y) {
  x = game != nullptr ? game->camera.x : 0;
  y = game != nullptr ? game->camera.y : 0;
}

EffectManager* effect_manager(CGame* game) {
  return game != nullptr ? game->effects.get() : nullptr;
}

void release_text_slot(std::int32_t slot) {
  // Slot 0 stands for no text, so callers can pass a cell's slot without testing it.
  if (slot == 0) return;
  if (FloatingTextList* texts = get_floating_texts()) texts->remove_slot(slot);
}

void play_sound(int category, int sound_id, int distance, int pan) {
  AudioManager::instance().play_sound(category, sound_id, distance, pan);
}

void item_marks(std::int16_t item_id, const std::uint8_t* record, bool& epic, bool& custom) {
  // A null record becomes an empty span. Otherwise kItemRecordBytes must be readable at the
  // pointer.
  const std::span<const std::uint8_t> bytes =
      record != nullptr ? std::span<const std::uint8_t>(record, kItemRecordBytes) : std::span<const std::uint8_t>();
  const ItemNameText& described =
      ItemTextBuilder::instance().describe_attributes(item_id, ItemAttributes::from_record(bytes));
  // The flags are copied out at once, so no reference to the builder's result outlives this call.
  epic = described.epic;
  custom = described.custom;
}

}  // namespace qm::client::map_links
