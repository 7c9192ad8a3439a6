// The process-wide sprite factory, sprite paths and the missing-sprite stand-in.
#include "client/assets/sprite_factory.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "client/assets/install_layout.h"
#include "client/assets/null_sprite.h"
#include "tests/support/temp_dir.h"

namespace sprite = qm::shared::sprite;

namespace {

// A sprite that tells when it is deleted.
class TrackedSprite : public sprite::NullSprite {
 public:
  explicit TrackedSprite(bool* deleted) : deleted_(deleted) {}
  ~TrackedSprite() override { *deleted_ = true; }

 private:
  bool* deleted_;
};

class RecordingFactory : public sprite::ISpriteFactory {
 public:
  explicit RecordingFactory(std::string folder) : folder_(std::move(folder)) {}
  sprite::ISprite* create_sprite(const std::string&, std::int32_t, bool) override { return nullptr; }
  sprite::ISprite* create_sprite_from_entry(const std::vector<sprite::FrameRect>&,
                                            const std::string&, std::int32_t, bool) override {
    return nullptr;
  }
  void destroy_sprite(sprite::ISprite* s) override {
    ++destroyed;
    delete s;
  }
  void set_quality_mode(std::int32_t mode) override { mode_ = mode; }
  std::int32_t get_quality_mode() const override { return mode_; }
  std::uint32_t sprite_count(const std::string&) override { return 0; }
  std::string sprite_folder() const override { return folder_; }

  int destroyed = 0;

 private:
  std::string folder_;
  std::int32_t mode_ = 1;
};

class FactoryTest : public ::testing::Test {
 protected:
  void SetUp() override { qm::shared::data::reset_packaged_layout_cache(); }
  void TearDown() override {
    sprite::set_sprite_factory(nullptr);
    qm::shared::data::reset_packaged_layout_cache();
  }
  qm::test::TempDir dir_;
  qm::test::ScopedWorkingDir cwd_{dir_.path()};
};

TEST_F(FactoryTest, DestroyGoesThroughTheFactory) {
  RecordingFactory factory("sprites");
  sprite::set_sprite_factory(&factory);
  EXPECT_EQ(sprite::get_sprite_factory(), &factory);
  bool deleted = false;
  sprite::destroy_sprite(new TrackedSprite(&deleted));
  EXPECT_TRUE(deleted);
  EXPECT_EQ(factory.destroyed, 1);
  sprite::destroy_sprite(nullptr);
  sprite::destroy_sprite(&sprite::NullSprite::instance());
  EXPECT_EQ(factory.destroyed, 1);
}

TEST_F(FactoryTest, DestroyWithoutAFactoryStillFreesTheSprite) {
  bool deleted = false;
  sprite::destroy_sprite(new TrackedSprite(&deleted));
  EXPECT_TRUE(deleted);
  sprite::destroy_sprite(&sprite::NullSprite::instance());  // must not be deleted
  EXPECT_EQ(sprite::NullSprite::instance().frame_count(), 0);
}

TEST_F(FactoryTest, SpriteFolderFollowsFactoryOrLayout) {
  EXPECT_EQ(sprite::get_sprite_folder(), "sprites");
  for (const char* folder : {"graphics", "media", "system"}) {
    std::filesystem::create_directories(dir_.path() / folder);
  }
  qm::shared::data::reset_packaged_layout_cache();
  EXPECT_EQ(sprite::get_sprite_folder(), "graphics");
  RecordingFactory factory("elsewhere");
  sprite::set_sprite_factory(&factory);
  EXPECT_EQ(sprite::get_sprite_folder(), "elsewhere");
}

TEST_F(FactoryTest, ResolvesSpriteNamesToArchivePaths) {
  struct Case {
    const char* folder;
    const char* name;
    const char* path;
  };
  const Case cases[] = {
      {"sprites", "monster", "sprites/monster.pak"},
      {"graphics", "monster", "graphics/monster.pak"},
      {"graphics/", "x", "graphics/x.pak"},
      {"graphics\\", "x", "graphics\\x.pak"},
      {"", "x", "x.pak"},
      {"sprites", "effects/fire.vrn", "effects/fire.vrn"},
      {"sprites", "custom.pak", "custom.pak"},
      {"sprites", "a.b", "a.b"},
      {"sprites", "dir\\x", "dir\\x"},
  };
  for (const auto& c : cases) {
    RecordingFactory factory(c.folder);
    EXPECT_EQ(sprite::resolve_sprite_path(&factory, c.name), c.path) << c.folder << " " << c.name;
  }
  EXPECT_EQ(sprite::resolve_sprite_path(nullptr, "m"), "sprites/m.pak");
}

TEST(NullSpriteTest, ReportsFirstFiveAndEveryThousandthMissingDraw) {
  sprite::NullSprite::reset_missing_draw_count();
  auto& null = sprite::NullSprite::instance();
  testing::internal::CaptureStdout();
  for (int i = 0; i < 7; ++i) null.draw(1, 2, 3, nullptr);
  std::fflush(stdout);
  std::string out = testing::internal::GetCapturedStdout();
  std::string expected;
  for (int i = 1; i <= 5; ++i) {
    expected += "[NullSprite::draw] call #" + std::to_string(i) + " (sprite missing!)\n";
  }
  EXPECT_EQ(out, expected);

  testing::internal::CaptureStdout();
  for (int i = 7; i < 2000; ++i) null.draw(0, 0, 0, nullptr);
  std::fflush(stdout);
  out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out,
            "[NullSprite::draw] call #1000 (sprite missing!)\n"
            "[NullSprite::draw] call #2000 (sprite missing!)\n");
  EXPECT_EQ(sprite::NullSprite::missing_draw_count(), 2000);
  sprite::NullSprite::reset_missing_draw_count();
}

TEST(NullSpriteTest, AnswersNeutrally) {
  auto& null = sprite::NullSprite::instance();
  EXPECT_EQ(null.frame_count(), 0);
  const auto r = null.frame_rect(3);
  EXPECT_EQ(r.x + r.y + r.width + r.height + r.pivot_x + r.pivot_y, 0);
  int l = 9, t = 9, rt = 9, b = 9;
  null.frame_bounds(1, 1, 0, l, t, rt, b);
  EXPECT_EQ(l + t + rt + b, 0);
  EXPECT_FALSE(null.last_bounds(l, t, rt, b));
  EXPECT_EQ(t, -1);
  EXPECT_EQ(null.last_bounds_rect().top, -1);
  std::uint8_t cr = 7, cg = 8, cb = 9;
  EXPECT_FALSE(null.sample_color(0, 0.5f, 0.5f, cr, cg, cb));
  EXPECT_EQ(cr, 7);
  EXPECT_EQ(cg, 8);
  EXPECT_EQ(cb, 9);
  EXPECT_FALSE(null.hit_test(0, 0, 0, 0, 0));
  EXPECT_FALSE(null.is_loaded());
  EXPECT_EQ(null.hd_rect_count(), 0);
  EXPECT_EQ(null.last_used_ms(), 0u);
}

}  // namespace
