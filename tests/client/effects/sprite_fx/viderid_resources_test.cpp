// The Viderid's outline table as its file gives it, and the decode job's
// hand-over: never blocking, tried once, no textures without both images.
#include "client/effects/sprite_fx/viderid_resources.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <future>
#include <limits>
#include <string>
#include <vector>

#include "client/assets/install_layout.h"
#include "client/effects/world_fx/hero_aura.h"
#include "tests/support/asset_writer.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/temp_dir.h"

namespace {

namespace vfx = qm::client::viderid_fx;
using vfx::OutlinePoint;
using vfx::Polygon;

// Outline texts are parsed into a table, polygons are looked up in it by action, frame and
// direction, and the base images' decode job is driven from start to collection. The expected keys
// follow action * 8 + direction - 1, so "1_2" lands at 9. The job tests share one process-wide
// future: start_base_job or the test itself fills it, and base_resources takes its result once it
// is ready. What that call collected stays for later calls, so each job test needs fresh statics
// and its own data folder.
vfx::OutlineTable read(const std::string& text) {
  vfx::OutlineTable table;
  vfx::read_outlines(text, table);
  return table;
}

// `count` frames whose polygon n is the one point (n, -n).
std::string numbered_frames(int count) {
  std::string frames = "[";
  for (int n = 0; n < count; ++n) {
    // The separator goes in front of each frame but the first, so the list has no trailing comma:
    // count 2 gives [[0, 0], [1, -1]].
    frames += (n ? ", [" : "[") + std::to_string(n) + ", " + std::to_string(-n) + "]";
  }
  return frames + "]";
}

TEST(VideridOutlines, DirectionsOutsideOneToEightAreIgnored) {
  // Without a range check the two bad names would land on other keys: "2_9" on 2 * 8 + 8 = 24,
  // which is action 3 direction 1, and "2_0" on 15, which is action 1 direction 8. The size check
  // would see them there.
  const vfx::OutlineTable table = read(R"({"2_5": [[1, 2, 3, 4]], "2_9": [[7, 7]], "2_0": [[8, 8]]})");
  EXPECT_EQ(table.size(), 1u);
  const Polygon* p = vfx::find_outline(table, 2, 0, 5);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(*p, (Polygon{{1, 2}, {3, 4}}));
  EXPECT_EQ(vfx::find_outline(table, 2, 0, 1), nullptr);
}

TEST(VideridOutlines, AnActionWithoutAListFallsBackToActionZeroWithTheFrameClamped) {
  const vfx::OutlineTable table = read(R"({"0_4": )" + numbered_frames(16) + "}");
  struct Case {
    int action, frame;
    float want;
  };
  // Only action 0 has a list, with frames 0 to 15. Actions 3 and 5 borrow it, frame 40 becomes 15
  // and frame -3 becomes 0. The row with want 0 compares against -0.0f, which equals 0.
  for (const Case& c : {Case{3, 2, 2}, Case{3, 40, 15}, Case{0, 40, 15}, Case{5, -3, 0}, Case{0, 15, 15}}) {
    const Polygon* p = vfx::find_outline(table, c.action, c.frame, 4);
    ASSERT_NE(p, nullptr) << c.action << " " << c.frame;
    EXPECT_EQ(*p, (Polygon{{c.want, -c.want}})) << c.action << " " << c.frame;
  }
  // The fallback changes the action but keeps the direction, so a list for direction 4 does not
  // help direction 5.
  EXPECT_EQ(vfx::find_outline(table, 3, 0, 5), nullptr) << "no list for that direction at all";
}

TEST(VideridOutlines, NumbersPairIntoPointsAndShortFramesStayEmpty) {
  const vfx::OutlineTable table =
      read(R"({"1_2": [[10, 20, 30], [5], [], [1.5, -2.25, true, false], [4000000000, -7]]})");
  // Action 1, direction 2 gives key 9. A missing key makes at() throw, which also fails the test.
  const std::vector<Polygon>& frames = table.at(1 * 8 + 1);
  ASSERT_EQ(frames.size(), 5u) << "empty polygons keep the frame numbers";
  // The odd 30 has no partner and is dropped; the lone 5 in the next frame leaves no point at all.
  EXPECT_EQ(frames[0], (Polygon{{10, 20}}));
  EXPECT_TRUE(frames[1].empty());
  EXPECT_TRUE(frames[2].empty());
  EXPECT_EQ(frames[3], (Polygon{{1.5f, -2.25f}, {1, 0}}));
  // 4000000000 does not fit a signed 32-bit integer, so the numbers must not pass through one on
  // their way to float.
  EXPECT_EQ(frames[4], (Polygon{{4e9f, -7}}));
  // An empty polygon is reported as null, so a caller that gets a pointer has at least one point
  // to work with.
  EXPECT_EQ(vfx::find_outline(table, 1, 1, 2), nullptr) << "a frame without points";
  EXPECT_NE(vfx::find_outline(table, 1, 3, 2), nullptr);
}

TEST(VideridOutlines, NamesReadLikeAtoiAndTheSameKeyAppends) {
  const vfx::OutlineTable table = read(R"({"0_1": [[1, 1]], "00_1": [[2, 2]], "3x_2y": [[3, 3]],
      "_6": [[4, 4]], "abc_7": [[5, 5]], "4": [[6, 6]], " +2_3": [[7, 7]], "99999999999999999999_1": [[8, 8]]})");
  // The object yields its members by name: "00_1" before "0_1".
  ASSERT_EQ(table.count(0), 1u);
  // Both names read as action 0, direction 1 and share key 0. '0' sorts before '_', so the frame
  // of "00_1" becomes frame 0 although it stands later in the text.
  EXPECT_EQ(table.at(0), (std::vector<Polygon>{{{2, 2}}, {{1, 1}}}));
  EXPECT_EQ(table.at(3 * 8 + 1), (std::vector<Polygon>{{{3, 3}}}));
  EXPECT_EQ(table.at(5), (std::vector<Polygon>{{{4, 4}}})) << "no digits: action 0";
  EXPECT_EQ(table.at(6), (std::vector<Polygon>{{{5, 5}}}));
  EXPECT_EQ(table.at(2 * 8 + 2), (std::vector<Polygon>{{{7, 7}}}));
  // The five keys are 0, 5, 6, 18 and 25. "4" and the name with twenty digits add none.
  EXPECT_EQ(table.size(), 5u) << "a name without \"_\" or an action too large for a key is ignored";

  // Reading a second file appends as well.
  vfx::OutlineTable twice = read(R"({"0_1": [[1, 1]]})");
  // read_outlines does not clear the table it is given. The new frame gets index 1 here, so the
  // order in which files are read decides the frame numbers.
  vfx::read_outlines(R"({"0_1": [[9, 9]]})", twice);
  EXPECT_EQ(twice.at(0), (std::vector<Polygon>{{{1, 1}}, {{9, 9}}}));
}

TEST(VideridOutlines, BrokenTextsAndWrongTypesNeverThrow) {
  struct Case {
    const char* text;
    std::size_t keys;
  };
  // A text that fails to parse leaves nothing behind, not even the complete list in front of the
  // error. The last row does parse, but its values are no lists, so no key is made, unlike a list
  // whose frames are all unusable.
  const Case unusable[] = {
      {"", 0},
      {"abc", 0},
      {"[[1, 2]]", 0},
      {"42", 0},
      {R"({"0_1": [[1, 2]])", 0},
      {R"({"0_1": [[1, 2]]} extra)", 0},
      {R"({"0_1": [[1, 2]] /* note */})", 0},
      {R"({"0_1": "abc", "0_2": {"a": 1}, "0_3": 5, "0_4": null})", 0},
  };
  for (const Case& c : unusable) {
    vfx::OutlineTable table;
    EXPECT_NO_THROW(vfx::read_outlines(c.text, table)) << c.text;
    EXPECT_EQ(table.size(), c.keys) << c.text;
  }

  // A frame holding something else than numbers becomes an empty polygon;
  // the rest of the file is kept.
  vfx::OutlineTable table;
  // One bad element empties its whole frame: [5, 6, null] does not keep the point (5, 6). The
  // empty frames hold their places, so [8, 9] stays frame 6.
  ASSERT_NO_THROW(vfx::read_outlines(
      R"({"0_1": [["10", 20], [[1, 2], 3, 4], [1, {"x": 2}], 7, "ab", [5, 6, null], [8, 9]], "0_2": [[1, 2]]})",
      table));
  ASSERT_EQ(table.count(0), 1u);
  const std::vector<Polygon>& frames = table.at(0);
  ASSERT_EQ(frames.size(), 7u);
  for (std::size_t i = 0; i < 6; ++i) EXPECT_TRUE(frames[i].empty()) << i;
  EXPECT_EQ(frames[6], (Polygon{{8, 9}}));
  EXPECT_EQ(table.at(1), (std::vector<Polygon>{{{1, 2}}}));
  EXPECT_EQ(vfx::find_outline(table, 0, 2, 1), nullptr);
  EXPECT_NE(vfx::find_outline(table, 0, 6, 1), nullptr);
}

TEST(VideridOutlines, ExtremeArgumentsFindNothingOrAClampedFrame) {
  const vfx::OutlineTable table = read(R"({"0_1": [[1, 2], [3, 4]]})");
  EXPECT_EQ(vfx::find_outline(table, 0, 0, 0), nullptr);
  // Subtracting 1 from the smallest int would overflow, so the direction has to be checked before
  // a key is computed from it.
  EXPECT_EQ(vfx::find_outline(table, 0, 0, std::numeric_limits<int>::min()), nullptr);
  // The largest action times 8 does not fit an int either. The lookup still has to reach action 0,
  // where the frame is clamped to the last one, index 1.
  const Polygon* p = vfx::find_outline(table, std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), 1);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(*p, (Polygon{{3, 4}}));
}

// A data folder of scratch images and outline file, the working folder for the
// scope.
class VideridBaseJob : public ::testing::Test {
 protected:
  // The layout lookup keeps its result for the process, so it is dropped before and after each
  // test; otherwise one test's folder would answer for the next. The members are built before
  // SetUp runs, so the working folder is already the scratch one.
  void SetUp() override {
    qm::shared::data::reset_packaged_layout_cache();
    std::filesystem::create_directories(dir.path() / "sprites" / "effects");
  }
  void TearDown() override { qm::shared::data::reset_packaged_layout_cache(); }
  // A failed ASSERT returns from this helper only; the calling test runs on and is marked as
  // failed.
  void write_image(const char* path) {
    sf::Image image;
    image.create(16, 16, sf::Color(200, 100, 50));
    ASSERT_TRUE(image.saveToFile((dir.path() / path).string()));
  }
  void write_outlines() { qm::test::write_text(dir.path() / vfx::kOutlineFile, R"({"0_1": [[1, 2, 3, 4]]})"); }
  // wait() on a future without shared state is undefined, hence the valid() check first. It waits
  // without get(), which would use up the result that base_resources has to take.
  static void wait_for_job() {
    std::future<vfx::BaseImages>& f = vfx::base_job_future();
    ASSERT_TRUE(f.valid());
    f.wait();
  }

  // Members are built in this order and destroyed in reverse: cwd needs the path of dir, and it
  // goes before dir does.
  qm::test::FreshStatics fresh;
  qm::test::TempDir dir;
  qm::test::ScopedWorkingDir cwd{dir.path()};
};

TEST_F(VideridBaseJob, NothingIsTakenBeforeTheJobHasFinished) {
  // A promise without a value gives a future that is valid but not ready, so the "still decoding"
  // state can be held for as long as the test needs it.
  std::promise<vfx::BaseImages> running;
  vfx::base_job_future() = running.get_future();
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(vfx::base_resources().loaded);
    EXPECT_FALSE(vfx::base_resources().collected);
  }
  // A deferred task would run on the main thread: it counts as not ready.
  vfx::base_job_future() = std::async(std::launch::deferred, [] { return vfx::BaseImages{}; });
  EXPECT_FALSE(vfx::base_resources().collected);
  EXPECT_TRUE(vfx::base_job_future().valid()) << "left to wait, never run here";

  // Assigning an empty future drops the deferred task without running it.
  vfx::base_job_future() = {};
  write_outlines();
  std::promise<vfx::BaseImages> done;
  // No job runs here at all, only a promise filled by hand, so the outline entry expected below
  // must come from base_resources reading the file itself.
  vfx::base_job_future() = done.get_future();
  EXPECT_FALSE(vfx::base_resources().collected);
  done.set_value(vfx::BaseImages{});
  const vfx::BossBaseResources& r = vfx::base_resources();
  EXPECT_TRUE(r.collected);
  EXPECT_FALSE(r.loaded) << "no images";
  EXPECT_EQ(r.fog, nullptr);
  EXPECT_EQ(r.outlines.size(), 1u) << "the file is read even without textures";
}

TEST_F(VideridBaseJob, FogWithoutSmokeGivesNoTexturesEvenWithAGoodOutlineFile) {
  write_image(vfx::kFogImage);
  write_outlines();
  vfx::start_base_job();
  wait_for_job();
  const vfx::BossBaseResources& r = vfx::base_resources();
  EXPECT_TRUE(r.collected);
  EXPECT_FALSE(r.loaded);
  EXPECT_EQ(r.fog, nullptr);
  EXPECT_EQ(r.smoke, nullptr);
  // This overload takes no table and searches the outlines that base_resources has collected.
  EXPECT_NE(vfx::find_outline(0, 0, 1), nullptr);
}

TEST_F(VideridBaseJob, AfterTheResultWasTakenNoJobStartsAgain) {
  vfx::start_base_job();
  wait_for_job();
  ASSERT_TRUE(vfx::base_resources().collected);
  // After the move the future looks just as it did before any start. start_base_job therefore
  // can't tell from valid() alone that the work is done.
  EXPECT_FALSE(vfx::base_job_future().valid()) << "the result was moved out";
  vfx::start_base_job();
  EXPECT_FALSE(vfx::base_job_future().valid()) << "a second job would never be collected";

  // Files that arrive later change nothing: everything was tried once.
  write_image(vfx::kFogImage);
  write_outlines();
  EXPECT_FALSE(vfx::base_resources().loaded);
  EXPECT_TRUE(vfx::base_resources().outlines.empty());
  EXPECT_FALSE(vfx::base_job_future().valid());
}

TEST_F(VideridBaseJob, AnOversizedOutlineFileIsNotRead) {
  // The text is well-formed and "0_1" would give one key, so an empty table can only come from the
  // size limit. The padding is 17 * 1024 * 1024 characters.
  std::string text = R"({"0_1": [[1, 2]], "pad": ")";
  text.append(std::size_t{17} << 20, 'x');
  text += "\"}";
  qm::test::write_text(dir.path() / vfx::kOutlineFile, text);
  vfx::start_base_job();
  wait_for_job();
  EXPECT_TRUE(vfx::base_resources().outlines.empty());
}

TEST_F(VideridBaseJob, WithoutTheHeroAuraSetTheAtlasStaysOff) {
  // The aura's one load attempt fails in an empty folder.
  qm::shared::effects::HeroAura::reset_sprite_set();
  vfx::BossAuraFrames& frames = vfx::aura_frames();
  // The failed attempt is remembered in the returned object, and a second call hands out that same
  // object.
  EXPECT_TRUE(frames.tried);
  EXPECT_EQ(frames.atlas, nullptr);
  EXPECT_EQ(&vfx::aura_frames(), &frames);
  // The sprite set is reached through static functions, so its state would otherwise carry over
  // into later tests.
  qm::shared::effects::HeroAura::reset_sprite_set(true);
}

TEST(VideridColours, FloatChannelsClampAndRoundHalfUp) {
  // The channels are scaled by 255: 0.5 gives 127.5 and rounds up to 128, 0.2025 gives 51.64 and
  // becomes 52.
  EXPECT_EQ(vfx::make_color_from_floats(-1.0f, 2.0f, 0.5f, 0.2025f), sf::Color(0, 255, 128, 52));
  // NaN fails every ordered comparison and its conversion to an integer is undefined, so it needs
  // its own way to 0.
  EXPECT_EQ(vfx::make_color_from_floats(std::nanf(""), 1.0f, 0.0f, 1.0f), sf::Color(0, 255, 0, 255));
}

}  // namespace
