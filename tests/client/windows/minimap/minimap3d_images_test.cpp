// The 3D minimap's image cache: decoded on a worker, uploaded on the main
// thread, reloaded when the file changes, and what the guide map is told.
#include <SFML/Graphics/Image.hpp>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "client/map3d/view/switch_state.h"
#include "client/windows/minimap/minimap3d/minimap_images.h"
#include "client/world/map/map_data.h"
#include "tests/client/game_fixture.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace qm::client::minimap3d;
namespace fs = std::filesystem;

// The cache under test is the shared one from minimap_image_cache(), with its thread starter,
// upload and clock replaced. A started worker is only queued in bodies_, so a load stays pending
// until run_workers_on_a_thread() is called; uploads land in uploads_, and time moves only when a
// test adds to now_. The working directory is the temporary folder, which is where the cache finds
// mapdata.
class MinimapImagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(folder_.path() / "mapdata");
    // Answering true tells the cache that a worker is running, although the body only waits in
    // bodies_. Answering false would send the read to the main thread.
    cache_.set_thread_starter([this](std::function<void()> body) {
      bodies_.push_back(std::move(body));
      return true;
    });
    cache_.set_texture_upload([this](const RgbaImage& image) {
      uploads_.push_back({image.width, std::this_thread::get_id()});
      return true;
    });
    cache_.set_clock([this] { return now_; });
  }
  void TearDown() override {
    // The guide map test ends with on still set, so both flags are put back to no 3D map.
    map3d::switch_state().on = false;
    map3d::switch_state().loading = false;
  }

  fs::path image_path(const std::string& key) const { return folder_.path() / "mapdata" / (key + ".mm.jpg"); }
  // The height is half the width, so 320 gives 160. Tests write a different width each time, and
  // the uploaded width then tells which version of the file was read.
  void write_jpeg(const std::string& key, unsigned width) const {
    sf::Image image;
    image.create(width, width / 2, sf::Color(40, 120, 60));
    ASSERT_TRUE(image.saveToFile(image_path(key).string()));
  }
  // The pending worker runs on a thread of its own and ends.
  void run_workers_on_a_thread() {
    for (auto& body : bodies_) {
      // Each worker is joined before the next one starts, so the bodies finish in the order they
      // were queued, and what they wrote can be read here without a lock.
      std::thread worker([&body, this] {
        worker_id_ = std::this_thread::get_id();
        body();
      });
      worker.join();
    }
    bodies_.clear();
  }

  struct Upload {
    int width;
    std::thread::id thread;
  };
  qm::test::FreshStatics fresh_;
  qm::test::TempDir folder_;
  // Declared after folder_, whose path it needs; members are destroyed in reverse order, so this
  // one goes before the folder does.
  qm::test::ScopedWorkingDir in_folder_{folder_.path()};
  MinimapImageCache& cache_ = minimap_image_cache();
  std::vector<std::function<void()>> bodies_;
  std::vector<Upload> uploads_;
  std::thread::id worker_id_;
  std::int64_t now_ = 1'000'000'000;
};

TEST_F(MinimapImagesTest, DecodesOnTheWorkerAndUploadsOnTheMainThread) {
  write_jpeg("huntzone1", 320);
  // Started in mixed case and asked for in lower case below: both spellings must reach the same
  // entry and the same file.
  cache_.start_loader("HuntZone1");
  ASSERT_EQ(bodies_.size(), 1u);
  EXPECT_TRUE(cache_.load_pending("huntzone1"));
  EXPECT_FALSE(cache_.refresh("huntzone1"));  // never waits for the worker
  EXPECT_TRUE(uploads_.empty());
  EXPECT_EQ(cache_.cached_name(), "");

  run_workers_on_a_thread();
  EXPECT_FALSE(cache_.load_pending("huntzone1"));
  EXPECT_TRUE(cache_.refresh("huntzone1"));
  ASSERT_EQ(uploads_.size(), 1u);
  EXPECT_EQ(uploads_[0].width, 320);
  EXPECT_EQ(uploads_[0].thread, std::this_thread::get_id());
  EXPECT_NE(worker_id_, std::this_thread::get_id());
  EXPECT_EQ(cache_.image_width(), 320);
  EXPECT_EQ(cache_.image_height(), 160);

  // Entering the same map again starts nothing.
  cache_.start_loader("huntzone1");
  EXPECT_TRUE(bodies_.empty());
}

TEST_F(MinimapImagesTest, TouchingTheFileReloadsItWithinHalfASecond) {
  write_jpeg("huntzone1", 200);
  ASSERT_TRUE(cache_.refresh("huntzone1"));  // read on the main thread
  ASSERT_EQ(uploads_.size(), 1u);
  write_jpeg("huntzone1", 240);
  // Two writes in quick succession can get the same time stamp, so it is pushed five seconds on to
  // be certain that it differs.
  fs::last_write_time(image_path("huntzone1"), fs::last_write_time(image_path("huntzone1")) + std::chrono::seconds(5));

  // 499 ms after the first read the file is not looked at; one more millisecond makes exactly 500,
  // and the look is due.
  now_ += 499'000'000;
  EXPECT_TRUE(cache_.refresh("huntzone1"));
  EXPECT_EQ(uploads_.size(), 1u);  // not looked at yet
  now_ += 1'000'000;
  EXPECT_TRUE(cache_.refresh("huntzone1"));
  ASSERT_EQ(uploads_.size(), 2u);
  EXPECT_EQ(uploads_[1].width, 240);
  now_ += 600'000'000;
  EXPECT_TRUE(cache_.refresh("huntzone1"));
  EXPECT_EQ(uploads_.size(), 2u);  // unchanged file: no reload
}

TEST_F(MinimapImagesTest, AFileChangedAfterTheWorkersReadIsReadAgain) {
  write_jpeg("huntzone1", 200);
  cache_.start_loader("huntzone1");
  run_workers_on_a_thread();
  write_jpeg("huntzone1", 280);
  fs::last_write_time(image_path("huntzone1"), fs::last_write_time(image_path("huntzone1")) + std::chrono::seconds(5));
  // The clock has not moved since the start, yet the change is noticed: a worker's result is
  // compared with the file when it is taken, without the half-second wait. The 200 wide picture is
  // dropped and never uploaded.
  EXPECT_TRUE(cache_.refresh("huntzone1"));
  ASSERT_EQ(uploads_.size(), 1u);
  EXPECT_EQ(uploads_[0].width, 280);
}

TEST_F(MinimapImagesTest, ANewerStartReplacesThePendingOne) {
  write_jpeg("first", 100);
  write_jpeg("second", 120);
  cache_.start_loader("first");
  cache_.start_loader("first");  // already pending
  EXPECT_EQ(bodies_.size(), 1u);
  cache_.start_loader("second");
  // Both bodies are queued now, but only the latest start counts as pending.
  EXPECT_EQ(bodies_.size(), 2u);
  EXPECT_FALSE(cache_.load_pending("first"));
  EXPECT_TRUE(cache_.load_pending("second"));
  run_workers_on_a_thread();  // the older one finishes unseen
  EXPECT_TRUE(cache_.refresh("second"));
  ASSERT_EQ(uploads_.size(), 1u);
  EXPECT_EQ(uploads_[0].width, 120);
}

TEST_F(MinimapImagesTest, AWorkerThatCannotStartLeavesTheReadToTheMainThread) {
  write_jpeg("huntzone1", 160);
  cache_.set_thread_starter([](std::function<void()>) { return false; });
  cache_.start_loader("huntzone1");
  // A failed start must not leave the key pending, or refresh would go on waiting for a worker
  // that does not exist.
  EXPECT_FALSE(cache_.load_pending("huntzone1"));
  EXPECT_TRUE(cache_.refresh("huntzone1"));
  ASSERT_EQ(uploads_.size(), 1u);
  EXPECT_EQ(uploads_[0].thread, std::this_thread::get_id());
}

TEST_F(MinimapImagesTest, MissingBrokenOrUnsafeImagesGiveNothing) {
  std::ofstream(image_path("broken"), std::ios::binary) << "not a picture";
  std::ofstream(image_path("empty"), std::ios::binary);
  // A key without a file, two files that cannot be decoded, and three keys that are not plain
  // names: a path, one with a space and an empty one.
  for (const char* key : {"missing", "broken", "empty", "../mapdata/broken", "a b", ""}) {
    cache_.start_loader(key);
    run_workers_on_a_thread();
    EXPECT_FALSE(cache_.refresh(key)) << key;
  }
  EXPECT_TRUE(uploads_.empty());
  EXPECT_EQ(minimap_file_time("missing"), kNoFileTime);
}

TEST_F(MinimapImagesTest, TheGuideMapShowsItOnlyOnA3DMapWithAnImageOrOneComing) {
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  game.map_data = std::make_unique<CMapData>(nullptr);
  game.map_data->map_size_x = 100;
  game.map_data->map_size_y = 100;
  game.map_key = "huntzone1";
  auto& s = map3d::switch_state();

  EXPECT_FALSE(has_minimap_image(game));  // no 3D map, no image
  s.loading = true;
  cache_.start_loader("huntzone1");
  EXPECT_TRUE(has_minimap_image(game));  // still coming while the 3D map loads
  s.loading = false;
  s.on = true;
  EXPECT_FALSE(has_minimap_image(game));  // pending, and the 3D map no longer loading
  run_workers_on_a_thread();
  EXPECT_FALSE(has_minimap_image(game));  // the worker found no file

  write_jpeg("huntzone1", 200);
  // The file appeared after a miss, so the clock moves one whole check interval to make the next
  // look due.
  now_ += kFileCheckNs;
  EXPECT_TRUE(has_minimap_image(game));
  s.on = false;
  EXPECT_FALSE(has_minimap_image(game));
  s.on = true;
  game.map_data->map_size_x = 0;
  EXPECT_FALSE(has_minimap_image(game));
}

}  // namespace
