// The process-wide sprite factory, sprite paths and the missing-sprite stand-in.
#include "client/assets/sprite_factory.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "client/assets/install_layout.h"
#include "client/assets/null_sprite.h"
#include "tests/support/log_repeats.h"
#include "tests/support/net_log_capture.h"
#include "tests/support/temp_dir.h"

namespace sprite = qm::shared::sprite;

namespace {

// A sprite that tells when it is deleted.
class TrackedSprite : public sprite::NullSprite {
 public:
  // Keeps a pointer to the caller's flag, which must outlive the sprite because the destructor
  // writes to it.
  explicit TrackedSprite(bool* deleted) : deleted_(deleted) {}
  ~TrackedSprite() override { *deleted_ = true; }

 private:
  bool* deleted_;
};

// Creates nothing. It counts the sprites handed back to it and reports a fixed folder, so a test
// can tell whether a call went through the factory.
class RecordingFactory : public sprite::ISpriteFactory {
 public:
  explicit RecordingFactory(std::string folder) : folder_(std::move(folder)) {}
  sprite::ISprite* create_sprite(const std::string&, std::int32_t, bool) override { return nullptr; }
  sprite::ISprite* create_sprite_from_entry(const std::vector<sprite::FrameRect>&,
                                            const std::string&, std::int32_t, bool) override {
    return nullptr;
  }
  // The factory owns the release: counting alone would leak the sprite and leave the test's
  // deleted flag false.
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

// Runs each test in an empty working directory, since the sprite folder depends on what is found
// there. cwd_ is declared after dir_ because it needs its path, and it is therefore destroyed
// first, before the directory is removed.
class FactoryTest : public ::testing::Test {
 protected:
  void SetUp() override { qm::shared::data::reset_packaged_layout_cache(); }
  void TearDown() override {
    // The factories are locals of the test bodies, so the global pointer must not be kept for the
    // next test.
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
  // Calls a method on the shared instance to show that it still works after the destroy call.
  EXPECT_EQ(sprite::NullSprite::instance().frame_count(), 0);
}

TEST_F(FactoryTest, SpriteFolderFollowsFactoryOrLayout) {
  EXPECT_EQ(sprite::get_sprite_folder(), "sprites");
  for (const char* folder : {"graphics", "media", "system"}) {
    std::filesystem::create_directories(dir_.path() / folder);
  }
  // The layout is cached, so the folders just created are seen only after a reset.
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
  // A bare name gets folder, slash and .pak. The slash is left out when the folder is empty or
  // already ends in a slash or backslash. A name that contains a dot, slash or backslash is taken
  // as a path and stays as it is, so "a.b" gets neither folder nor extension.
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
  // Without a factory the folder falls back to the layout's answer, "sprites" in an empty
  // directory.
  EXPECT_EQ(sprite::resolve_sprite_path(nullptr, "m"), "sprites/m.pak");
}

TEST(NullSpriteTest, NamesEachMissingSpriteOnceHoweverOftenItIsDrawn) {
  // The count is shared by the whole process, so draws made by earlier tests are cleared first.
  sprite::NullSprite::reset_missing_draw_count();
  struct Draw {
    sprite::NullSprite* sprite;
    int times;
  };
  // Twelve draws in all, 3 + 2 + 4 + 1 + 2, but four different names. Index 3 of the same archive
  // appears twice, 7 draws together, and must be logged once, while index 4 counts as another
  // sprite.
  const Draw draws[] = {
      {&sprite::NullSprite::named("tiles/maptiles2", 3), 3},
      {&sprite::NullSprite::named("npcs/guard", 0), 2},
      {&sprite::NullSprite::named("tiles/maptiles2", 3), 4},
      {&sprite::NullSprite::named("tiles/maptiles2", 4), 1},
      {&sprite::NullSprite::instance(), 2},
  };
  std::string logged;
  {
    qm::test::LogCapture log;
    for (const Draw& d : draws) {
      for (int i = 0; i < d.times; ++i) d.sprite->draw(1, 2, 3, nullptr);
    }
    logged = log.text();
  }
  const std::string prefix = "[WARN] [NullSprite::draw] sprite missing: ";
  const struct {
    const char* name;
    std::size_t lines;
  } expected[] = {{"tiles/maptiles2 #3", 1}, {"npcs/guard #0", 1}, {"tiles/maptiles2 #4", 1}, {"(unnamed)", 1}};
  // The line end is part of the search text, so "#3" cannot match the start of a longer number.
  for (const auto& e : expected) EXPECT_EQ(qm::test::count_in(logged, prefix + e.name + "\n"), e.lines) << e.name;
  EXPECT_EQ(qm::test::count_in(logged, prefix), 4u) << logged;
  EXPECT_EQ(sprite::NullSprite::missing_draw_count(), 12);
  sprite::NullSprite::reset_missing_draw_count();
}

TEST(NullSpriteTest, NamedStandInsAreKeptNeverReleasedAndCapped) {
  sprite::NullSprite& first = sprite::NullSprite::named("cap/test", 0);
  EXPECT_EQ(&sprite::NullSprite::named("cap/test", 0), &first);
  EXPECT_EQ(first.archive(), "cap/test");
  EXPECT_EQ(first.index(), 0);
  EXPECT_TRUE(sprite::NullSprite::is_stand_in(&first));
  sprite::destroy_sprite(&first);  // must not be deleted
  EXPECT_EQ(&sprite::NullSprite::named("cap/test", 0), &first);
  // Past the cap the unnamed instance stands in for every new name. The
  // stand-ins live as long as the process, so the test lowers the cap.
  sprite::NullSprite::set_named_limit(sprite::NullSprite::named_count() + 1);
  EXPECT_NE(&sprite::NullSprite::named("cap/test", 1), &sprite::NullSprite::instance());
  EXPECT_EQ(&sprite::NullSprite::named("cap/test", 2), &sprite::NullSprite::instance());
  EXPECT_EQ(&sprite::NullSprite::named("cap/test", 0), &first);
  sprite::NullSprite::set_named_limit(sprite::kMaxNamedMissingSprites + 1);
  EXPECT_LE(sprite::NullSprite::named_count(), sprite::kMaxNamedMissingSprites);
  // The limit is global, so the normal one is put back for the tests that follow.
  sprite::NullSprite::set_named_limit(sprite::kMaxNamedMissingSprites);
  bool deleted = false;
  const TrackedSprite own(&deleted);
  EXPECT_FALSE(sprite::NullSprite::is_stand_in(&own)) << "a NullSprite of its own is an ordinary sprite";
  EXPECT_FALSE(sprite::NullSprite::is_stand_in(nullptr));
}

TEST(NullSpriteTest, AnswersNeutrally) {
  auto& null = sprite::NullSprite::instance();
  EXPECT_EQ(null.frame_count(), 0);
  const auto r = null.frame_rect(3);
  EXPECT_EQ(r.x + r.y + r.width + r.height + r.pivot_x + r.pivot_y, 0);
  // The variables start at 9 to show which calls write to them: frame_bounds sets them to 0, and
  // last_bounds returns false but still stores -1 as the top.
  int l = 9, t = 9, rt = 9, b = 9;
  null.frame_bounds(1, 1, 0, l, t, rt, b);
  EXPECT_EQ(l + t + rt + b, 0);
  EXPECT_FALSE(null.last_bounds(l, t, rt, b));
  EXPECT_EQ(t, -1);
  EXPECT_EQ(null.last_bounds_rect().top, -1);
  // Three different values show that a failed sample leaves the caller's colour untouched.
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
