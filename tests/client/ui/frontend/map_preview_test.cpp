// The last-seen map preview: reduction, header sizes, map keys as file names
// and the one-job-at-a-time cache with its worker.
#include <SFML/Graphics/Image.hpp>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "client/ui/frontend/map_preview.h"
#include "client/ui/frontend/position_marker.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace qm::client::frontend;

// Fills the colour channels and alpha alike with one value. The cast comes first so that the
// product is computed in size_t; the 5120 x 3840 case asks for 78,643,200 bytes.
RgbaImage solid(int w, int h, std::uint8_t value) {
  RgbaImage image;
  image.width = w;
  image.height = h;
  image.pixels.assign(static_cast<std::size_t>(w) * h * 4, value);
  return image;
}

TEST(DownscaleImage, ReducesByWholeFactorsToTheLimit) {
  struct Case {
    int w, h, out_w, out_h;
  };
  // The factor is the longer side over 512, rounded up: 700 needs 2 and gives 350 x 150, and 513
  // also needs 2, giving 256 x 5 with the odd column lost. 2000 x 1 would need 4, which leaves no
  // height, so the picture keeps its size although it is over the limit.
  const Case cases[] = {{5120, 3840, 512, 384}, {700, 300, 350, 150}, {512, 200, 512, 200},
                        {513, 10, 256, 5},      {1, 1, 1, 1},         {2000, 1, 2000, 1}};
  for (const Case& c : cases) {
    const RgbaImage out = downscale_image(solid(c.w, c.h, 7), 512);
    EXPECT_EQ(out.width, c.out_w) << c.w << "x" << c.h;
    EXPECT_EQ(out.height, c.out_h) << c.w << "x" << c.h;
    EXPECT_EQ(out.pixels.size(), static_cast<std::size_t>(c.out_w) * c.out_h * 4);
  }
}

TEST(DownscaleImage, AveragesEachChannelOverItsBlockAndDropsPartialBlocks) {
  // 7 x 3 at limit 3: f = 3, two whole 3 x 3 blocks; column 6 is dropped.
  RgbaImage image = solid(7, 3, 0);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 7; ++x) {
      std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * 7 + x) * 4];
      p[0] = static_cast<std::uint8_t>(x * 10 + y);  // red varies
      p[1] = 90;
      p[2] = x < 3 ? 0 : 255;
      p[3] = x == 6 ? 0 : 200;  // the dropped column must not count
    }
  }
  const RgbaImage out = downscale_image(image, 3);  // f = 3
  ASSERT_EQ(out.width, 2);
  ASSERT_EQ(out.height, 1);
  // The nine reds of the left block sum to 90 from x and 9 from y, and 99 / 9 gives 11.
  EXPECT_EQ(out.pixels[0], (0 + 10 + 20) * 3 / 9 + (0 + 1 + 2) * 3 / 9);  // 30 + 1
  EXPECT_EQ(out.pixels[1], 90);
  EXPECT_EQ(out.pixels[2], 0);
  EXPECT_EQ(out.pixels[3], 200);
  // Bytes 4 to 7 are the second output pixel, averaged from columns 3 to 5, where blue is 255. An
  // alpha of 200 in the next check shows that column 6, with its alpha of 0, was left out.
  EXPECT_EQ(out.pixels[6], 255);
  EXPECT_EQ(out.pixels[7], 200);
}

TEST(MapSizeHeader, ReadsBothSizesFromTheFirst63Bytes) {
  struct Case {
    std::string text;
    bool ok;
    int w, h;
  };
  const std::string pad(40, '.');
  // The keys may come in either order, with the equals sign and blanks optional, but both need a
  // value above zero. The bare 22-byte text is refused and passes once ten spaces bring it to 32.
  // After 50 spaces MAPSIZEY starts at offset 62, so only its first letter lies within the 63
  // bytes. The explicit length 21 keeps the embedded zero byte in the string, and that byte does
  // not end the parse.
  const Case cases[] = {
      {"MAPSIZEX = 120 MAPSIZEY=80" + pad, true, 120, 80},
      {"MAPSIZEY=80\tMAPSIZEX\t=\t 7" + pad, true, 7, 80},
      {"MAPSIZEX = 0 MAPSIZEY=80" + pad, false, 0, 0},
      {"MAPSIZEX = 12 MAPSIZEY=" + pad, false, 0, 0},
      {"MAPSIZEX 12 MAPSIZEY 9", false, 0, 0},  // fewer than 32 bytes
      {"MAPSIZEX 12 MAPSIZEY 9" + std::string(10, ' '), true, 12, 9},
      {std::string(50, ' ') + "MAPSIZEX 12 MAPSIZEY 9", false, 0, 0},  // past byte 63
      {"MAPSIZEX=300MAPSIZEY=200" + pad, true, 300, 200},
      {"MAPSIZEX=-3 MAPSIZEY=200" + pad, false, 0, 0},
      {std::string("MAPSIZEX=5\0MAPSIZEY=6", 21) + pad, true, 5, 6},
      {"MAPSIZEX=99999999999999999999 MAPSIZEY=2" + pad, true, -1, 2},
  };
  for (const Case& c : cases) {
    int w = -1;
    int h = -1;
    const bool ok = parse_map_size_header(c.text, w, h);
    EXPECT_EQ(ok, c.ok) << c.text;
    // The 20-digit width must parse without failing, but the number it yields is left open; -1 in
    // the table skips the comparison.
    if (ok && c.w >= 0) {
      EXPECT_EQ(w, c.w) << c.text;
      EXPECT_EQ(h, c.h) << c.text;
    }
  }
}

TEST(MapSizeHeader, ReadsTheMapFileAndRefusesUnsafeNames) {
  qm::test::TempDir folder;
  // The map is looked up relative to the working directory. This object is declared after the
  // folder so that it is destroyed before it.
  qm::test::ScopedWorkingDir in_folder{folder.path()};
  std::filesystem::create_directories(folder.path() / "mapdata");
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before it is read below.
  std::ofstream(folder.path() / "mapdata" / "vuzariv.amd")
      << "MAPSIZEX = 120 MAPSIZEY = 80 TILESIZE = 32" << std::string(300, '\0');
  std::filesystem::create_directories(folder.path() / "secret");
  // The header here is valid and long enough, so the refusal of "../secret/x" below can come only
  // from the name and not from the contents.
  std::ofstream(folder.path() / "secret" / "x.amd") << "MAPSIZEX = 3 MAPSIZEY = 3" << std::string(40, ' ');

  int w = 0;
  int h = 0;
  EXPECT_TRUE(read_map_size("vuzariv", w, h));
  EXPECT_EQ(w, 120);
  EXPECT_EQ(h, 80);
  // The file on disk is in lower case, so on a case-sensitive file system this works only if the
  // key is lowered before the path is built.
  EXPECT_TRUE(read_map_size("Vuzariv", w, h));
  EXPECT_FALSE(read_map_size(nullptr, w, h));
  EXPECT_FALSE(read_map_size("", w, h));
  EXPECT_FALSE(read_map_size("missing", w, h));
  EXPECT_FALSE(read_map_size("../secret/x", w, h));
}

TEST(MapKey, OnlyLettersDigitsUnderscoreAndDashNameFiles) {
  for (const char* good : {"vuzariv", "Vuzariv", "map_2", "dm-arena", "0"}) {
    EXPECT_TRUE(is_safe_map_key(good)) << good;
  }
  // Refusing the dot rules out "..", and refusing both slashes and the colon keeps the key to one
  // path component. The bytes of a UTF-8 letter are refused as well.
  for (const char* bad : {"", "../etc", "a/b", "a\\b", "a.b", "a b", "m\xc3\xa9", "a:b"}) {
    EXPECT_FALSE(is_safe_map_key(bad)) << bad;
  }
  EXPECT_EQ(lower_map_key("VuZaRiV_2"), "vuzariv_2");
}

// A cache whose workers are real threads, started only when the test joins
// them so that no job can finish between two asks, and whose pictures are
// recorded instead of uploaded.
class PreviewCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(folder_.path() / "mapdata");
    // Storing the body instead of running it leaves the job in flight until join(). Returning true
    // tells the cache that a worker was started.
    cache_.set_thread_starter([this](std::function<void()> body) {
      ++started_;
      bodies_.push_back(std::move(body));
      return true;
    });
    // Returning true reports a successful upload, so the entry becomes valid although no texture
    // was filled. That is why the tests look at cached_valid() and not at the returned pointer.
    cache_.set_texture_upload([this](const RgbaImage& image) {
      uploads_.push_back(image);
      return true;
    });
  }
  // Runs bodies that a test left waiting, for instance after a failed assertion, while the cache
  // and the folder still exist.
  void TearDown() override { join(); }

  // Finishes the stored jobs but does not hand their results to the cache; that takes another
  // ask().
  void join() {
    std::vector<std::thread> workers;
    for (std::function<void()>& body : bodies_) workers.emplace_back(std::move(body));
    // The moved-from functions must go, or the next join() would try to run them again.
    bodies_.clear();
    for (std::thread& t : workers) t.join();
  }

  void write_picture(const std::string& name, unsigned w, unsigned h) {
    sf::Image image;
    image.create(w, h, sf::Color(10, 20, 30));
    // A failed ASSERT here returns from this helper only; the calling test goes on with its
    // failure recorded.
    ASSERT_TRUE(image.saveToFile((folder_.path() / "mapdata" / (name + ".mm.jpg")).string()));
  }

  // The map size lands in width_ and height_, which the tests read after the call.
  const sf::Texture* ask(const std::string& map, bool& pending) {
    return cache_.get_map_preview(map, width_, height_, pending);
  }

  // Order matters: in_folder_ needs folder_ to be built first, and cache_ is destroyed before
  // both, while its files and working directory are still in place.
  qm::test::TempDir folder_;
  qm::test::ScopedWorkingDir in_folder_{folder_.path()};
  MapPreviewCache cache_;
  std::vector<std::function<void()>> bodies_;
  std::vector<RgbaImage> uploads_;
  int started_ = 0;
  int width_ = 0;
  int height_ = 0;
};

TEST_F(PreviewCacheTest, ShrinksTheMapPictureOffTheMainThreadAndKeepsTheFullSize) {
  write_picture("vuzariv", 700, 300);
  bool pending = false;
  EXPECT_EQ(ask("vuzariv", pending), nullptr);
  EXPECT_TRUE(pending);
  join();
  ask("vuzariv", pending);
  EXPECT_FALSE(pending);
  EXPECT_TRUE(cache_.cached_valid());
  // The size in tiles comes from the full picture at ten pixels a tile, 700 / 10 = 70, and not
  // from the 350 pixels that are uploaded.
  EXPECT_EQ(width_, 70);
  EXPECT_EQ(height_, 30);
  ASSERT_EQ(uploads_.size(), 1u);
  EXPECT_EQ(uploads_[0].width, 350);
  EXPECT_EQ(uploads_[0].height, 150);
  EXPECT_EQ(started_, 1);
}

TEST_F(PreviewCacheTest, MixedCaseKeysShareOneEntry) {
  write_picture("vuzariv", 40, 20);
  bool pending = false;
  ask("Vuzariv", pending);
  join();
  ask("vuzariv", pending);
  EXPECT_FALSE(pending);
  ask("VUZARIV", pending);
  EXPECT_FALSE(pending);
  EXPECT_EQ(cache_.cached_map(), "vuzariv");
  EXPECT_EQ(started_, 1);
  EXPECT_EQ(uploads_.size(), 1u);
}

TEST_F(PreviewCacheTest, RunsOneJobAtATimeWhileCharactersSwitch) {
  write_picture("alpha", 20, 20);
  write_picture("beta", 30, 20);
  write_picture("gamma", 40, 20);
  bool pending = false;
  ask("alpha", pending);
  ask("beta", pending);
  ask("gamma", pending);
  EXPECT_TRUE(pending);
  EXPECT_EQ(started_, 1);  // the others wait for the first
  join();
  // The finished alpha job is taken, then gamma starts.
  EXPECT_EQ(ask("gamma", pending), nullptr);
  EXPECT_TRUE(pending);
  EXPECT_EQ(cache_.cached_map(), "alpha");
  EXPECT_EQ(started_, 2);
  join();
  ask("gamma", pending);
  EXPECT_FALSE(pending);
  EXPECT_EQ(width_, 4);
  // Beta is never loaded: a waiting map is not queued, and only the one asked for when the worker
  // is free gets started.
  EXPECT_EQ(started_, 2);
}

TEST_F(PreviewCacheTest, MissingOrBrokenPictureEndsWithoutPicture) {
  std::ofstream(folder_.path() / "mapdata" / "broken.mm.jpg") << "not a jpeg at all";
  for (const char* map : {"nowhere", "broken"}) {
    bool pending = false;
    ask(map, pending);
    join();
    EXPECT_EQ(ask(map, pending), nullptr) << map;
    EXPECT_FALSE(pending) << map;
    EXPECT_FALSE(cache_.cached_valid()) << map;
  }
  EXPECT_TRUE(uploads_.empty());
}

TEST_F(PreviewCacheTest, AWorkerThatCannotStartFailsItsJobAndLaterMapsStillLoad) {
  write_picture("later", 20, 10);
  bool refuse = true;
  // Replaces the starter from SetUp. Returning false drops the body, so this job can never finish
  // by itself.
  cache_.set_thread_starter([&](std::function<void()> body) {
    ++started_;
    if (refuse) return false;
    bodies_.push_back(std::move(body));
    return true;
  });
  bool pending = false;
  ask("first", pending);
  ask("first", pending);
  EXPECT_FALSE(pending);
  // If the refused job stayed in flight, the one-at-a-time rule would block later maps for good.
  EXPECT_FALSE(cache_.job_in_flight());
  refuse = false;
  ask("later", pending);
  EXPECT_TRUE(pending);
  join();
  ask("later", pending);
  EXPECT_FALSE(pending);
  EXPECT_TRUE(cache_.cached_valid());
}

TEST_F(PreviewCacheTest, ServerMapNamesThatAreNotPlainKeysNeverReachAPath) {
  // Starts as true so that the check below proves the cache wrote false.
  bool pending = true;
  EXPECT_EQ(ask("../../etc/passwd", pending), nullptr);
  EXPECT_FALSE(pending);
  EXPECT_EQ(started_, 0);
  EXPECT_EQ(ask("", pending), nullptr);
  EXPECT_EQ(started_, 0);
}

TEST(LoadMapPreview, LargePictureBecomes512By384AndKeepsItsTileSize) {
  qm::test::TempDir folder;
  qm::test::ScopedWorkingDir in_folder{folder.path()};
  std::filesystem::create_directories(folder.path() / "mapdata");
  sf::Image image;
  image.create(5120, 3840, sf::Color(200, 100, 50));
  ASSERT_TRUE(image.saveToFile((folder.path() / "mapdata" / "big.mm.jpg").string()));
  last_seen_read job;
  job.map = "big";
  load_map_preview(job);
  EXPECT_TRUE(job.done.load());
  ASSERT_TRUE(job.ok);
  // Tile size and picture size agree here only because both divide by ten: 5120 / 10 tiles, and a
  // factor of 5120 / 512 for the pixels.
  EXPECT_EQ(job.width_tiles, 512);
  EXPECT_EQ(job.height_tiles, 384);
  EXPECT_EQ(job.image.width, 512);
  EXPECT_EQ(job.image.height, 384);
}

TEST(PositionMarker, LandsOnTheTileShareOfThePicture) {
  struct Case {
    int map_w, map_h, tile_x, tile_y;
    bool visible;
    int x, y;
  };
  // The offset is tile * box / map, rounded down, in a box of 170 x 65 at (10, 20): 25 * 65 / 50 =
  // 32.5 gives 32, and 1 * 170 / 3 gives 56. A map side of zero hides the marker, since there is
  // nothing to divide by.
  const Case cases[] = {{100, 50, 50, 25, true, 10 + 85, 20 + 32},
                        {100, 50, 0, 0, true, 10, 20},
                        {0, 50, 10, 10, false, 0, 0},
                        {100, 0, 10, 10, false, 0, 0},
                        {3, 3, 1, 2, true, 10 + 56, 20 + 43}};
  for (const Case& c : cases) {
    const MarkerPoint p = position_marker_point(10, 20, 170, 65, c.map_w, c.map_h, c.tile_x, c.tile_y);
    EXPECT_EQ(p.visible, c.visible);
    if (c.visible) {
      EXPECT_EQ(p.x, c.x) << c.map_w;
      EXPECT_EQ(p.y, c.y) << c.map_w;
    }
  }
}

}  // namespace
