// The death replay's capture through the real renderer (Xvfb): pictures come
// to the ring through the renderer's mapped pixel buffers, rows from the
// top, and no fence is ever waited for.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "client/assets/clock.h"
#include "client/core/settings/config_manager.h"
#include "client/media/death_replay_recorder.h"
#include "client/media/jpeg_image.h"
#include "client/render/sfml_renderer.h"
#include "client/world/player/player_record.h"
#include "tests/client/game_fixture.h"
#include "tests/support/fresh_statics.h"

namespace qm::test {
namespace {

using qm::shared::render::RgbaColor;
using qm::shared::render::SFMLRenderer;

constexpr RgbaColor kRed{255, 0, 0, 255};
constexpr RgbaColor kBlue{0, 0, 255, 255};

class DeathReplayCaptureGl : public ::testing::Test {
 protected:
  void SetUp() override {
    renderer = std::make_unique<SFMLRenderer>();
    ASSERT_TRUE(renderer->create_render_textures());
    if (!renderer->mapped_capture_available()) GTEST_SKIP() << "no persistent pixel buffers in this GL";
    qm::shared::set_time_ms_source([this]() -> std::int64_t { return clock_ms; });
    ConfigManager::get().display.deathReplay = true;
    game.renderer = renderer.get();
    game.player = &player;
    player.hp = 100;
  }
  void TearDown() override {
    recorder().reset();
    game.renderer = nullptr;
    game.player = nullptr;
    qm::shared::set_time_ms_source(nullptr);
  }
  static DeathReplayRecorder& recorder() { return DeathReplayRecorder::instance(); }
  static bool wait_idle() {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!recorder().encoder_idle()) {
      if (std::chrono::steady_clock::now() > give_up) return false;
      std::this_thread::yield();
    }
    return true;
  }
  // One frame of the game at `t`: the red top half over a blue bottom half.
  void frame_at(std::int64_t t) {
    clock_ms = t;
    renderer->begin_frame();
    renderer->fill_rect(0, 0, 800, 300, &kRed);
    renderer->fill_rect(0, 300, 800, 300, &kBlue);
    recorder().capture_frame(game);
    renderer->present();
    ASSERT_TRUE(wait_idle());
  }

  SettingsHome home;
  FreshStatics fresh;
  TestGame game;
  CPlayer player;
  std::unique_ptr<SFMLRenderer> renderer;
  std::int64_t clock_ms = 0;
};

TEST_F(DeathReplayCaptureGl, FramesComeThroughMappedPicturesAndNoFenceIsWaitedFor) {
  struct Ask {
    unsigned flags;
    std::uint64_t timeout;
  };
  std::vector<Ask> asks;
  int unsignalled = 2;
  renderer->set_client_wait_hook([&](void* fence, unsigned flags, std::uint64_t timeout) -> unsigned {
    asks.push_back({flags, timeout});
    if (unsignalled > 0) {
      --unsignalled;
      return 0x911B;  // GL_TIMEOUT_EXPIRED
    }
    return SFMLRenderer::gl_client_wait_sync(fence, flags, timeout);
  });
  frame_at(1000);  // starts the first read
  frame_at(1033);  // not signalled: nothing handed over, nothing started
  frame_at(1040);  // asked again at once, still not signalled
  EXPECT_TRUE(recorder().ring_frames().empty());
  EXPECT_EQ(asks.size(), 2u);
  // Signalled from here on; a read that has finished by the next ask is
  // handed over then, one still running is asked about again a frame later.
  for (std::int64_t t = 1073; t <= 1073 + 33 * 6; t += 33) frame_at(t);
  renderer->set_client_wait_hook({});

  ASSERT_GT(asks.size(), 2u);
  for (const Ask& a : asks) {
    EXPECT_EQ(a.flags, 0u);
    EXPECT_EQ(a.timeout, 0u);
  }
  const auto frames = recorder().ring_frames();
  ASSERT_GE(frames.size(), 2u);
  // The picture taken at 1000 kept its time through the frames it waited.
  EXPECT_EQ(frames.front().ms, 1000u);
  qm::client::media::RgbaPicture picture;
  ASSERT_TRUE(qm::client::media::decode_jpeg(frames.back().jpeg->data(), frames.back().jpeg->size(), picture));
  ASSERT_EQ(picture.width, 800);
  ASSERT_EQ(picture.height, 600);
  const auto px = [&](int x, int y, int c) {
    return static_cast<int>(picture.pixels[(static_cast<std::size_t>(y) * 800 + static_cast<std::size_t>(x)) * 4 +
                                           static_cast<std::size_t>(c)]);
  };
  // Stored from the top: red above, blue below.
  EXPECT_GT(px(400, 100, 0), 200);
  EXPECT_LT(px(400, 100, 2), 60);
  EXPECT_LT(px(400, 500, 0), 60);
  EXPECT_GT(px(400, 500, 2), 200);
}

}  // namespace
}  // namespace qm::test
