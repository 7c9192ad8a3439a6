// The decode pool's hand-over: finished jobs reach only sprites still waiting
// for them, sheets decoded on the workers from one shared archive arrive
// whole, and unloaded images are refilled. Textures need an OpenGL context.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Window/Context.hpp>
#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <thread>
#include <vector>

#include "client/assets/archive_keystream.h"
#include "client/assets/sfml_sprite.h"
#include "client/assets/sprite_archive.h"
#include "client/assets/sprite_decode_pool.h"
#include "tests/support/asset_writer.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace qm::shared::sprite;

sf::Color colour_of(int i) {
  return sf::Color(static_cast<sf::Uint8>(i * 37), static_cast<sf::Uint8>(255 - i * 11),
                   static_cast<sf::Uint8>(i * 5), 255);
}

bool wait_for(const std::function<bool()>& condition) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::yield();
  }
  return true;
}

class DecodePoolGl : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(context.setActive(true));
    forget_open_archive_contents();
  }
  void TearDown() override { set_decode_pool_paused(false); }

  // An archive of `count` single-colour 6x6 sheets, colour_of(i) for sheet i.
  std::string archive(int count) {
    std::vector<qm::test::TestSprite> sheets;
    for (int i = 0; i < count; ++i) {
      sf::Image img;
      img.create(6, 6, colour_of(i));
      const auto png = dir.path() / "sheet.png";
      EXPECT_TRUE(img.saveToFile(png.string()));
      std::ifstream in(png, std::ios::binary);
      qm::test::TestSprite s;
      s.image.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      s.rects = {{0, 0, 6, 6, 0, 0}};
      sheets.push_back(std::move(s));
    }
    const auto path = dir.path() / "sheets.vrn";
    qm::test::write_bytes(path, qm::test::make_enciphered_archive(
                                    qm::test::make_plain_archive(sheets), archive_key(),
                                    {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2}));
    return path.string();
  }

  std::vector<std::unique_ptr<SFMLSprite>> sprites_of(const std::string& path, int count) {
    std::vector<std::unique_ptr<SFMLSprite>> sprites;
    for (int i = 0; i < count; ++i) {
      sprites.push_back(std::make_unique<SFMLSprite>(nullptr, path, i, false));
    }
    return sprites;
  }

  static bool all_done(const std::vector<std::unique_ptr<SFMLSprite>>& sprites) {
    return std::all_of(sprites.begin(), sprites.end(),
                       [](const auto& s) { return s == nullptr || s->job_done(); });
  }

  sf::Context context;
  qm::test::TempDir dir;
};

TEST_F(DecodePoolGl, SheetsDecodedOnTheWorkersArriveWhole) {
  const std::string path = archive(24);
  auto sprites = sprites_of(path, 24);
  reset_sprite_load_stats();
  for (auto& s : sprites) s->load_async(false);
  ASSERT_TRUE(wait_for([&] { return all_done(sprites); }));
  int frames = 0;
  while (!pending_decode_sprites().empty() && frames < 1000) {
    finish_pending_sprite_loads(1000.0f);
    ++frames;
  }
  EXPECT_EQ(frames, 1);  // with room in the budget, one frame takes every done sheet
  for (int i = 0; i < 24; ++i) {
    SCOPED_TRACE(i);
    const auto& s = *sprites[static_cast<std::size_t>(i)];
    ASSERT_TRUE(s.is_loaded());
    EXPECT_EQ(s.image().getPixel(3, 3), colour_of(i));
  }
  EXPECT_EQ(sprite_load_stats().background_count, 24u);
  EXPECT_EQ(worker_context_count(), 0u);
}

TEST_F(DecodePoolGl, HandOverSkipsSpritesThatLetTheirJobGo) {
  const std::string path = archive(4);
  auto sprites = sprites_of(path, 4);
  for (auto& s : sprites) s->load_async(false);
  ASSERT_TRUE(wait_for([&] { return all_done(sprites); }));
  reset_sprite_load_stats();
  sprites[0].reset();            // destroyed with its job done, before any frame
  sprites[1]->unload();          // unloaded with its job done
  sprites[2]->ensure_loaded();   // finished outside the hand-over
  EXPECT_EQ(pending_decode_sprites().size(), 1u);
  finish_pending_sprite_loads(1000.0f);
  EXPECT_TRUE(pending_decode_sprites().empty());
  EXPECT_FALSE(sprites[1]->is_loaded());
  EXPECT_TRUE(sprites[2]->is_loaded());
  EXPECT_TRUE(sprites[3]->is_loaded());
  EXPECT_EQ(sprites[3]->image().getPixel(0, 0), colour_of(3));
  // Two background loads: the one finished directly and the one handed over.
  EXPECT_EQ(sprite_load_stats().background_count, 2u);

  // The unloaded sprite queues again and is handed over like any other.
  sprites[1]->load_async(false);
  ASSERT_TRUE(wait_for([&] { return sprites[1]->job_done(); }));
  finish_pending_sprite_loads(1000.0f);
  EXPECT_TRUE(sprites[1]->is_loaded());
}

TEST_F(DecodePoolGl, ABudgetOfNothingStillFinishesOneSheetAFrame) {
  const std::string path = archive(5);
  auto sprites = sprites_of(path, 5);
  for (auto& s : sprites) s->load_async(false);
  ASSERT_TRUE(wait_for([&] { return all_done(sprites); }));
  for (std::size_t left = 4; left != static_cast<std::size_t>(-1); --left) {
    finish_pending_sprite_loads(0.0f);
    EXPECT_EQ(pending_decode_sprites().size(), left);
  }
}

TEST_F(DecodePoolGl, UnloadedImagesAreRefilledByLaterDecodes) {
  const std::string path = archive(3);
  auto sprites = sprites_of(path, 3);
  for (auto& s : sprites) s->ensure_loaded();
  const std::size_t before = recycled_sprite_image_count();
  sprites[0]->unload();
  EXPECT_EQ(recycled_sprite_image_count(), before + 1);
  EXPECT_EQ(sprites[0]->image().getSize(), sf::Vector2u(0, 0));
  // A kept image comes back holding another sheet's pixels, all of them.
  sprites[0]->load_async(false);
  ASSERT_TRUE(wait_for([&] { return sprites[0]->job_done(); }));
  EXPECT_EQ(recycled_sprite_image_count(), before);
  finish_pending_sprite_loads(1000.0f);
  ASSERT_TRUE(sprites[0]->is_loaded());
  EXPECT_EQ(sprites[0]->image().getPixel(5, 5), colour_of(0));
}

}  // namespace
