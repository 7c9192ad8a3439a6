// A game on a fake clock for the rift's tests: on map "dungeon", the process
// statics fresh, and no rift left behind for the next test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "client/assets/clock.h"
#include "client/effects/sprite_fx/viderid_rift.h"
#include "tests/client/game_fixture.h"
#include "tests/support/fresh_statics.h"

namespace qm::test {

class RiftFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    qm::shared::set_time_ms_source([this] { return now; });
    game.map_key = "dungeon";
  }
  void TearDown() override {
    qm::client::viderid_fx::stop_rift();
    qm::shared::set_time_ms_source(nullptr);
  }
  static qm::client::viderid_fx::RiftState& rift() { return qm::client::viderid_fx::rift_state(); }

  FreshStatics fresh;
  TestGame game;
  std::int64_t now = 100000;
};

}  // namespace qm::test
