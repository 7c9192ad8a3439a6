// The mount data file: sprite blocks per distinct archive, counts clamped,
// frame times, and entries of the wrong shape skipped with a warning.
#include "client/windows/mounts/mount_data.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "client/assets/install_layout.h"
#include "client/base/console_lines.h"
#include "tests/support/net_log_capture.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

class MountData : public ::testing::Test {
 protected:
  void SetUp() override {
    qm::shared::data::reset_packaged_layout_cache();
    qm::console::set_line_sink([this](std::string_view line) { console_ += line; });
  }
  void TearDown() override {
    qm::console::set_line_sink({});
    qm::shared::data::reset_packaged_layout_cache();
  }
  bool load(const std::string& text) {
    fs::create_directories(dir_.path() / "sprites/mounts");
    std::ofstream(dir_.path() / kMountDataFile) << text;
    console_.clear();
    return load_mount_data(kMountDataFile);
  }

  qm::test::TempDir dir_;
  qm::test::ScopedWorkingDir cwd_{dir_.path()};
  std::string console_;
};

TEST_F(MountData, SetsBlocksAndDefinitions) {
  ASSERT_TRUE(load(R"({"anims": {"WAIT":1,"WALK":1,"RUN":1,"ATTACK":1,"DAMAGE":1,"DEAD":1,"X":1},
      "frames": 40, "mounts": [
      {"id": 1, "pak": "horse.pak", "frame_ms": {"WAIT": 0, "RUN": 50}},
      {"id": 2, "pak": "wolf.vrn"}, {"id": 3, "pak": "horse"}, {"id": 0, "pak": "zero"},
      {"id": 4, "pak": ""}, {"id": 5, "pak": ".pak"}, {"id": 1, "pak": "later"}]})"));
  const auto sets = mount_pak_list();
  ASSERT_EQ(sets.size(), 4u);
  const struct {
    const char* archive;
    std::int32_t first;
  } expected[] = {{"horse", 40000}, {"wolf.vrn", 40240}, {".pak", 40480}, {"later", 40720}};
  for (std::size_t i = 0; i < sets.size(); ++i) {
    EXPECT_EQ(sets[i].pak, expected[i].archive);
    EXPECT_EQ(sets[i].sprite_base, expected[i].first);
  }
  const MountDef* horse = find_mount_def(1);
  ASSERT_NE(horse, nullptr);
  EXPECT_EQ(horse->pak, "horse");
  EXPECT_EQ(horse->animation_count, 6);
  EXPECT_EQ(horse->frame_count, 16);
  EXPECT_EQ(horse->frame_ms, (std::array<std::int32_t, 6>{1, 100, 50, 125, 63, 271}));
  EXPECT_EQ(find_mount_def(3)->sprite_base, 40000);
  EXPECT_EQ(find_mount_def(0), nullptr);
  EXPECT_EQ(find_mount_def(4), nullptr);
  EXPECT_NE(console_.find("[mount_data] 5 monturas, 4 paks\n"), std::string::npos) << console_;
}

TEST_F(MountData, CountsClampAndDefault) {
  const struct {
    const char* head;
    std::int32_t anims;
    std::int32_t frames;
  } cases[] = {
      {R"("anims": null, "frames": 0)", 1, 1}, {R"("anims": "x", "frames": -3)", 1, 1},
      {R"("anims": [1,2,3,4,5,6,7,8])", 6, 8}, {R"("frames": 5)", 1, 5},
      {R"("anims": [1,2], "frames": "9")", 2, 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.head);
    ASSERT_TRUE(load(std::string("{") + c.head + R"(, "mounts": [{"id": 7, "pak": "p"}]})"));
    const MountDef* def = find_mount_def(7);
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->animation_count, c.anims);
    EXPECT_EQ(def->frame_count, c.frames);
  }
}

TEST_F(MountData, BadEntriesAreSkippedWithAWarning) {
  const struct {
    const char* entry;
    const char* why;
  } cases[] = {
      {R"({"id": "1", "pak": "p"})", "type_error"},
      {R"({"id": 1, "pak": 5})", "type_error"},
      {R"({"id": 1, "pak": "p", "name": []})", "type_error"},
      {R"({"id": 1, "pak": "p", "frame_ms": {"WAIT": "fast"}})", "type_error"},
      {R"({"id": 1, "pak": "../p.vrn"})", "leaves the mounts folder"},
      {R"({"id": 1, "pak": "/abs/p.vrn"})", "leaves the mounts folder"},
      {R"({"id": 1, "pak": "a\\..\\p"})", "leaves the mounts folder"},
      {R"(17)", "not an object"},
      {R"({"id": true, "pak": "p"})", "type_error"},
      {R"({"id": 1, "pak": "p", "frame_ms": {"WAIT": null}})", "type_error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    qm::test::LogCapture log;
    EXPECT_TRUE(load(std::string(R"({"mounts": [)") + c.entry + R"(, {"id": 2, "pak": "good"}]})"));
    EXPECT_EQ(find_mount_def(1), nullptr);
    ASSERT_NE(find_mount_def(2), nullptr);
    EXPECT_EQ(find_mount_def(2)->sprite_base, 40000);
    EXPECT_EQ(log.count("mount_data: entry 0 skipped"), 1u) << log.text();
    EXPECT_EQ(log.count(c.why), 1u) << log.text();
  }
}

TEST_F(MountData, HugeNumbersClampInsteadOfOverflowing) {
  ASSERT_TRUE(load(R"({"anims": [1], "mounts": [{"id": 1e300, "pak": "a"}, {"id": 9, "pak": "b",
      "frame_ms": {"WAIT": 1e300}}, {"id": -1e300, "pak": "c"}, {"id": 18446744073709551615, "pak": "d"}]})"));
  EXPECT_NE(find_mount_def(2147483647), nullptr);
  ASSERT_NE(find_mount_def(9), nullptr);
  EXPECT_EQ(find_mount_def(9)->frame_ms[0], 2147483647);
  EXPECT_EQ(mount_pak_list().size(), 3u);
}

TEST_F(MountData, MissingOrBrokenFileAnswersFalseAndEmpties) {
  ASSERT_TRUE(load(R"({"mounts": [{"id": 1, "pak": "p"}]})"));
  fs::remove(dir_.path() / kMountDataFile);
  console_.clear();
  EXPECT_FALSE(load_mount_data(kMountDataFile));
  EXPECT_EQ(console_, "[mount_data] no se encontro sprites/mounts/mounts.json\n");
  EXPECT_EQ(find_mount_def(1), nullptr);
  EXPECT_TRUE(mount_pak_list().empty());

  EXPECT_FALSE(load("{\"mounts\": [1,"));
  EXPECT_EQ(console_.rfind("[mount_data] sprites/mounts/mounts.json: ", 0), 0u) << console_;
  for (const char* text : {"[]", "\"x\"", R"({"mounts": 3})", R"({"mounts": []})"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(load(text));
  }
}

}  // namespace
