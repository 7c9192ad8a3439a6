// The effect slots every subsystem adds its visual effects to, and the
// per-frame passes over them: update, lights and ground glows, the ground
// pass and the drawing.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "client/effects/engine/effect.h"

class CGame;
class SpriteTable;

class EffectManager {
 public:
  static constexpr int kSlots = 1200;

  explicit EffectManager(CGame* game);
  ~EffectManager();
  EffectManager(const EffectManager&) = delete;
  EffectManager& operator=(const EffectManager&) = delete;

  // Deletes every effect.
  void clear();

  // The public entry: `type` is taken as 16 bits and `frame` as a signed
  // byte; forwards to create_effect.
  void add_effect(int type, int src_x, int src_y, int dst_x, int dst_y, int frame, int value,
                  int value2);
  // Slot choice, refusals, common and per-type set-up (effect_create.cpp).
  void create_effect(int type, int src_x, int src_y, int dst_x, int dst_y, int frame, int value,
                     int value2);
  // A type-257 spark marker on a tile, once per tile.
  void add_tile_marker(int tile_x, int tile_y);

  // Once per game frame, after the map data advanced its objects.
  void update();
  // Every live effect over the world objects, in slot order.
  void draw();
  // Lights of effects on dark maps, then the ground glows of every map.
  void draw_lights();
  // The area marks' ground layers, under the world objects.
  void draw_ground_pass();

  // The effect sprite table; null until loading has filled it.
  void set_extra(SpriteTable* sprites) { extra_ = sprites; }
  SpriteTable* extra() const { return extra_; }
  CGame* game() const { return game_; }

  // Stereo pan of a world pixel x for the sound service: −100 at the view's
  // left edge, 0 at its centre, 100 at its right edge; not clamped.
  int pan_percent(int x) const;

  // The effect in a slot, or null when the slot is free or out of range.
  CEffect* slot(int index);
  const CEffect* slot(int index) const;
  int live_count() const;

  // Owned records; a null pointer is a free slot. Passes visit 0..1199.
  std::array<std::unique_ptr<CEffect>, kSlots> slots;

 private:
  CGame* game_;
  SpriteTable* extra_ = nullptr;
};

// The entry other subsystems call; nothing without a manager.
void add_effect(EffectManager* manager, int type, int src_x, int src_y, int dst_x, int dst_y,
                int frame, int value, int value2);

// The process-wide suppression byte: effects created while it is set run
// their timing, sounds and follow-ups but are never drawn, lit or shaken.
std::uint8_t effects_suppressed();
// Saves the byte into `saved`; sets it when `set` is not 0.
void exchange_effect_flag(std::uint8_t& saved, int set);
void restore_effect_flag(std::uint8_t saved);

// Saves, conditionally sets and on every way out restores the byte.
class EffectSuppressionScope {
 public:
  explicit EffectSuppressionScope(bool set) { exchange_effect_flag(saved_, set ? 1 : 0); }
  ~EffectSuppressionScope() { restore_effect_flag(saved_); }
  EffectSuppressionScope(const EffectSuppressionScope&) = delete;
  EffectSuppressionScope& operator=(const EffectSuppressionScope&) = delete;

 private:
  std::uint8_t saved_ = 0;
};

// Raises the camera's shake strength for an effect `level` tiles from the
// view centre; see effect_shake.cpp.
void request_screen_shake(CGame* game, int level, int multiplier);
