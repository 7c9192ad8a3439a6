// A game whose 3D view draws into a real renderer's back buffer, in a data
// folder of the test's own: the fixture the 3D map's GL tests that run the
// frame driver share.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "client/map3d/view/projection_hooks.h"
#include "client/map3d/view/switch_state.h"
#include "client/render/sfml_renderer.h"
#include "client/world/map/map_data.h"
#include "tests/client/game_fixture.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/net_log_capture.h"
#include "tests/support/temp_dir.h"

namespace map3d_test {

class Map3dGameGl : public ::testing::Test {
 protected:
  // Skips on a system whose back buffer has no depth.
  void SetUp() override {
    here_ = std::make_unique<qm::test::ScopedWorkingDir>(dir_.path());
    renderer_ = std::make_unique<qm::shared::render::SFMLRenderer>();
    ASSERT_TRUE(renderer_->create_render_textures());
    if (!renderer_->back_buffer_has_depth()) GTEST_SKIP() << "no depth buffer on this system";
    renderer_->begin_frame();
    game_.renderer = renderer_.get();
    game_.map_data = std::make_unique<CMapData>(&game_);
  }
  void TearDown() override {
    // The renderer's projection state outlives the process statics' reset.
    map3d::set_view_active(false);
    game_.map_data.reset();
    game_.renderer = nullptr;
    renderer_.reset();
  }
  // A derived SetUp goes on only past this.
  bool set_up_failed() const { return IsSkipped() || HasFatalFailure(); }

  // Enters the map and runs frames until its background read is over.
  void enter_and_wait(const std::string& name) {
    game_.map_key = name;
    game_.on_map3d_map_enter(name);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (map3d::is_loading() && std::chrono::steady_clock::now() < deadline) {
      game_.update_map3d();
      std::this_thread::yield();
    }
    ASSERT_FALSE(map3d::is_loading());
  }

  qm::test::FreshStatics fresh_;
  qm::test::TempDir dir_;
  std::unique_ptr<qm::test::ScopedWorkingDir> here_;
  qm::test::SettingsHome home_;
  qm::test::LogCapture log_;
  qm::test::TestGame game_;
  std::unique_ptr<qm::shared::render::SFMLRenderer> renderer_;
};

}  // namespace map3d_test
