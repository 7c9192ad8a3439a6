// What several world-effect tests share: a scripted effect clock latched at
// 0, and a small fire of one flame, one spark and one smoke puff with an
// atlas whose cells are told apart by their u.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "client/effects/world_fx/effect_clock.h"
#include "client/effects/world_fx/fire_billboards.h"
#include "client/effects/world_fx/world_fissures.h"
#include "client/effects/world_fx/world_fx_state.h"
#include "tests/support/fresh_statics.h"

namespace qm::test {

class EffectClockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qm::shared::effects::set_effect_clock_source([this] { return clock; });
    qm::shared::effects::get_time_ms();  // latch the origin at 0
  }
  void TearDown() override { qm::shared::effects::set_effect_clock_source({}); }
  void advance(int ms) { clock += std::chrono::milliseconds(ms); }

  FreshStatics fresh;
  std::chrono::steady_clock::time_point clock = std::chrono::steady_clock::now();
};

// A flame half-way through its life on cell 63, a new spark and a smoke
// puff half-way through.
inline std::vector<qm::shared::effects::FireParticle> small_fire() {
  using qm::shared::effects::FireParticle;
  std::vector<FireParticle> particles(3);
  particles[0].kind = FireParticle::kFlame;
  particles[0].life = 1.0f;
  particles[0].age = 0.5f;
  particles[0].size = 1.0f;
  particles[0].cell = 63;
  particles[1].kind = FireParticle::kSpark;
  particles[1].life = 1.0f;
  particles[2].kind = FireParticle::kSmoke;
  particles[2].life = 1.0f;
  particles[2].age = 0.5f;
  particles[2].size = 3.0f;
  return particles;
}

// Cell i starts at u = i / 64; no texture.
inline qm::shared::effects::FireAtlas cell_atlas() {
  qm::shared::effects::FireAtlas atlas;
  for (std::size_t i = 0; i < atlas.flame_cells.size(); ++i) {
    atlas.flame_cells[i] = {static_cast<float>(i) / 64.0f, 0.0f, 0.01f, 0.01f};
  }
  atlas.spark = {0.5f, 0.5f, 0.1f, 0.1f};
  return atlas;
}

}  // namespace qm::test
