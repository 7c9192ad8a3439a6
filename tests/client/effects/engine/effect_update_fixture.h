// A game with map data and an effect manager whose slots the update tests
// fill by hand, and a reader for the effects a step created.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "client/core/game.h"
#include "client/core/settings/config_manager.h"
#include "client/effects/engine/effect.h"
#include "client/effects/engine/effect_manager.h"
#include "client/media/audio_manager.h"
#include "client/world/map/map_data.h"
#include "tests/client/game_fixture.h"
#include "tests/support/fresh_statics.h"

namespace qm::test {

// The creation arguments of one effect found in a slot.
struct Created {
  int type = 0;
  int src_x = 0;
  int src_y = 0;
  int dst_x = 0;
  int dst_y = 0;
  int frame = 0;
  int value = 0;
  int value2 = 0;
  int suppressed = 0;
  bool operator==(const Created&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Created& c) {
  return os << "{type " << c.type << " src " << c.src_x << "," << c.src_y << " dst " << c.dst_x
            << "," << c.dst_y << " frame " << c.frame << " value " << c.value << "," << c.value2
            << " suppressed " << c.suppressed << "}";
}

class EffectUpdateTest : public ::testing::Test {
 protected:
  static constexpr std::uint32_t kStart = 100000;

  EffectUpdateTest() {
    game.map_data = std::make_unique<CMapData>(&game);
    game.now_ms = kStart;
    game.camera.x = 0;
    game.camera.y = 0;
    game.camera.jitter = 0;
    ConfigManager::get().display.detailLevel = 2;
    ConfigManager::get().display.reducedMotion = false;
    AudioManager::instance().clear_sound_requests();
  }

  EffectManager& fx() { return *game.effects; }

  // An effect in `slot` whose clock is due for one step at the next update.
  CEffect& put(int slot, int type, int frame, int frame_max, int interval = 10) {
    auto& entry = fx().slots[static_cast<std::size_t>(slot)];
    entry = std::make_unique<CEffect>();
    entry->type = static_cast<std::int16_t>(type);
    entry->frame = static_cast<std::int8_t>(frame);
    entry->frame_max = static_cast<std::int8_t>(frame_max);
    entry->frame_interval = interval;
    entry->last_frame_time = game.now_ms - static_cast<std::uint32_t>(interval) - 1;
    return *entry;
  }

  // Every effect outside `keep`, in slot order; their slots are freed so the
  // next update does not step them.
  std::vector<Created> take_created(int keep = 0) {
    std::vector<Created> out;
    for (int i = 0; i < EffectManager::kSlots; ++i) {
      if (i == keep) continue;
      auto& entry = fx().slots[static_cast<std::size_t>(i)];
      if (entry == nullptr) continue;
      out.push_back({entry->type, entry->src_x, entry->src_y, entry->dst_x, entry->dst_y,
                     entry->frame, entry->value, entry->value2, entry->suppressed});
      entry.reset();
    }
    return out;
  }

  // Advances the fake clock and runs one update.
  void tick(std::uint32_t ms) {
    game.now_ms += ms;
    fx().update();
  }

  FreshStatics statics_;
  SettingsHome home;
  TestGame game;
};

}  // namespace qm::test
