// The program's own GL build while the 3D renderer has no uploads: a read
// map fails its set-up on the card, so the load step answers "not
// available" and the map stays 2D.
#include <gtest/gtest.h>

#include <SFML/Graphics/RenderTexture.hpp>

#include <chrono>
#include <thread>

#include "client/map3d/scene/gpu_memory_query.h"
#include "client/map3d/scene/map_cache.h"
#include "platform/system_memory.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/m3d_writer.h"
#include "tests/support/net_log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(Map3dLoadingGl, AReadMapIsBuiltOnTheCardAndReady) {
  qm::test::FreshStatics fresh;
  qm::test::TempDir dir;
  qm::test::ScopedWorkingDir here(dir.path());
  qm::test::M3dFile file;
  file.textures.push_back({0, qm::test::tga_image(2, 2, std::array<std::uint8_t, 4>{200, 10, 10, 255})});
  qm::test::write_m3d(dir.path() / "mapdata/plain3d.m3d", file);
  sf::RenderTexture target;
  ASSERT_TRUE(target.create(16, 16));

  map3d::request_map("plain3d");
  ASSERT_NE(map3d::current_job(), nullptr);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  int answer = map3d::kLoadWorking;
  while (answer == map3d::kLoadWorking && std::chrono::steady_clock::now() < deadline) {
    answer = map3d::load_map("plain3d", &target, 30.0f);
    std::this_thread::yield();
  }
  EXPECT_EQ(answer, map3d::kLoadReady);
  EXPECT_EQ(map3d::state().name, "plain3d");
  EXPECT_FALSE(map3d::state().gl_failed);
  EXPECT_TRUE(map3d::state().textures[0].uploaded);
  EXPECT_FALSE(map3d::build_pending());
  EXPECT_EQ(map3d::load_map("plain3d", &target, 30.0f), map3d::kLoadReady);
}

// A driver without either vendor's memory query (Mesa's) keeps visited maps
// by the machine's memory, and says so once.
TEST(Map3dLoadingGl, ACardThatReportsNoMemoryKeepsMapsByTheSharedSystemMemory) {
  qm::test::FreshStatics fresh;
  qm::test::LogCapture log;
  sf::RenderTexture target;
  ASSERT_TRUE(target.create(16, 16));
  ASSERT_TRUE(target.setActive(true));
  const int kept = map3d::query_gpu_memory();
  if (log.count("(NVIDIA)") > 0) GTEST_SKIP() << "this driver reports its memory: " << log.text();
  const std::int64_t shared = map3d::shared_free_kib_for(platform::physical_memory_bytes());
  EXPECT_GT(shared, 0);
  EXPECT_EQ(kept, map3d::kept_visited_maps_for(0, shared));
  EXPECT_EQ(map3d::kept_visited_maps(), kept);
  EXPECT_EQ(log.count("[map3d] graphics card memory: not reported, half the system memory (" +
                      std::to_string(shared / 1024) + " MB) stands in as free -> keeps " + std::to_string(kept) +
                      " visited map(s)"),
            1u)
      << log.text();
  EXPECT_EQ(map3d::query_gpu_memory(), kept);
  EXPECT_EQ(log.count("graphics card memory"), 1u);
}

}  // namespace
