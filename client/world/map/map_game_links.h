// What the map's placement, view shift, sweep and ground code needs from the
// rest of the client, gathered in one place: the code itself stays free of the
// game object's heavy headers, and tests can watch the object requests.
#pragma once

#include <cstdint>
#include <functional>

class CGame;
class EffectManager;

namespace qm::client::map_links {

struct LocalPlayer {
  bool present = false;
  std::uint16_t id = 0;
  std::int16_t x = 0;
  std::int16_t y = 0;
  // The record's 68-byte drawing block; null without a record.
  const std::uint8_t* drawing = nullptr;
};

// The local player record of `game`; not present without a game or a record.
LocalPlayer local_player(const CGame* game);
// Moves the record's tile (a dying local player placed by the server).
void move_local_player(CGame* game, int x, int y);

// Asks the server to describe the object again.
void request_object(CGame* game, std::uint16_t id);
// Tests: receives every object request instead of the game; empty restores.
void set_object_request_sink(std::function<void(std::uint16_t)> sink);

// True while the motion-reject reply places the local player again.
bool applying_reject(const CGame* game);
// The movementLab setting rejectRecoveryMode.
int reject_recovery_mode();

// True for an item id whose definition restores HP, MP or SP.
bool restores_points(const CGame* game, int item_id);
// The world pixel at the screen's top-left corner; (0, 0) without a game.
void camera_position(const CGame* game, int& x, int& y);
// The game's effect manager, or null.
EffectManager* effect_manager(CGame* game);

// Frees a floating-text slot of the game screen; nothing outside the world.
void release_text_slot(std::int32_t slot);

// AudioManager::play_sound.
void play_sound(int category, int sound_id, int distance, int pan);
// The epic and custom marks the item text builder gives an item with its
// 56-byte ground record (null: none).
void item_marks(std::int16_t item_id, const std::uint8_t* record, bool& epic, bool& custom);

}  // namespace qm::client::map_links
