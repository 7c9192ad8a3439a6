// The level-up sheet's description file, the frame shown at an age and the
// sheet's one warning when its files are missing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "client/assets/install_layout.h"
#include "client/base/logger.h"
#include "client/base/static_reset.h"
#include "client/effects/world_fx/levelup_animation.h"
#include "client/effects/world_fx/levelup_sheet_reader.h"
#include "tests/support/asset_writer.h"
#include "tests/support/log_repeats.h"
#include "tests/support/temp_dir.h"

namespace {

// Only ms and cols are left out. Pivots may be negative, and width and height differ so that a
// mix-up of the two would show.
TEST(LevelUpSheetReader, AbsentKeysTakeTheirDefaults) {
  LevelUpSheetValues v;
  ASSERT_EQ(read_levelup_json(R"({"w": 64, "h": 80, "count": 12, "pivot_x": 32, "pivot_y": -70})", v),
            LevelUpJson::kRead);
  EXPECT_EQ(v.ms, 40) << "no ms: 40 ms a frame";
  EXPECT_EQ(v.cols, 1) << "no cols: a single column";
  EXPECT_EQ(v.w, 64);
  EXPECT_EQ(v.h, 80);
  EXPECT_EQ(v.count, 12);
  EXPECT_EQ(v.pivot_x, 32);
  EXPECT_EQ(v.pivot_y, -70);
  EXPECT_TRUE(levelup_values_valid(v));
}

// A key that is present with a wrong type is an error and does not fall back to its default.
// Numbers must be whole and fit a 32-bit int: 2147483648 and -2147483649 are each one step too
// far, while -2147483648 is still read. Unknown keys are ignored. Broken text, and JSON that is
// not an object at the top, get a result of their own.
TEST(LevelUpSheetReader, AKeyOfTheWrongTypeSpoilsTheSheet) {
  struct Case {
    const char* text;
    LevelUpJson expected;
  };
  const Case cases[] = {
      {R"({"w": 64, "h": 64, "count": 4, "ms": "40"})", LevelUpJson::kWrongType},
      {R"({"w": 64.5, "h": 64, "count": 4})", LevelUpJson::kWrongType},
      {R"({"w": 64, "h": true, "count": 4})", LevelUpJson::kWrongType},
      {R"({"w": 64, "h": 64, "count": null})", LevelUpJson::kWrongType},
      {R"({"w": 64, "h": 64, "count": [4]})", LevelUpJson::kWrongType},
      {R"({"w": 64, "h": 64, "count": 4, "pivot_x": 2147483648})", LevelUpJson::kWrongType},
      {R"({"w": 64, "h": 64, "count": 4, "pivot_y": -2147483649})", LevelUpJson::kWrongType},
      {R"({"w": 64, "h": 64, "count": 4, "pivot_y": 18446744073709551615})", LevelUpJson::kWrongType},
      {R"({"w": 64, "h": 64, "count": 4, "pivot_x": -2147483648, "other": "kept out"})", LevelUpJson::kRead},
      {R"({"w": 64, "h": 64, "count": 4)", LevelUpJson::kNotObject},
      {R"([{"w": 64}])", LevelUpJson::kNotObject},
      {"", LevelUpJson::kNotObject},
      {"12", LevelUpJson::kNotObject},
  };
  for (const Case& c : cases) {
    LevelUpSheetValues v;
    // Stands for a value left from before the call, which a failed read must not turn into a
    // usable sheet.
    v.w = 99;
    EXPECT_EQ(read_levelup_json(c.text, v), c.expected) << c.text;
    if (c.expected != LevelUpJson::kRead) {
      EXPECT_FALSE(levelup_values_valid(v)) << c.text << ": nothing of it is kept";
    }
  }
}

// The values are w, h, cols, count, ms and the two pivots. Width times columns and height times
// rows must each fit an int: 2^20 x 2^12 = 2^32 fails either way. The last case passes because its
// sides, 2^21 and 2^11, are checked one by one; their product need not fit.
TEST(LevelUpSheetReader, ValidityNeedsPositiveValuesAndAGridThatFitsAnInt) {
  struct Case {
    LevelUpSheetValues values;
    bool valid;
  };
  const Case cases[] = {
      {{16, 16, 5, 20, 40, 0, 0}, true},
      {{16, 16, 5, 0, 40, 0, 0}, false},
      {{0, 16, 5, 20, 40, 0, 0}, false},
      {{16, -1, 5, 20, 40, 0, 0}, false},
      {{16, 16, 0, 20, 40, 0, 0}, false},
      {{16, 16, 5, 20, 0, 0, 0}, false},
      {{1 << 20, 16, 1 << 12, 20, 40, 0, 0}, false},
      {{16, 1 << 20, 1, 1 << 12, 40, 0, 0}, false},
      {{1 << 20, 1 << 10, 2, 4, 40, 0, 0}, true},
  };
  for (const Case& c : cases) {
    const LevelUpSheetValues& v = c.values;
    EXPECT_EQ(levelup_values_valid(v), c.valid)
        << v.w << "x" << v.h << " cols " << v.cols << " count " << v.count << " ms " << v.ms;
  }
}

// The frame is elapsed / ms, its column frame % cols and its row frame / cols. At 799 that is
// frame 19, column 4, row 3, so (64, 72). From 20 x 40 = 800 on the animation has ended. The
// largest age must count as ended too; read as a signed number it would be -1.
TEST(LevelUpSheetReader, TheFrameFollowsTheAgeUntilTheLastOneEnds) {
  const LevelUpSheetValues v{16, 24, 5, 20, 40, 0, 0};
  struct Case {
    std::uint32_t elapsed;
    bool ended;
    int left;
    int top;
  };
  const Case cases[] = {
      {0, false, 0, 0},
      {39, false, 0, 0},
      {40, false, 16, 0},
      // Frame 7: column 2 of row 1.
      {7 * 40, false, 2 * 16, 24},
      // Frame 19, the last: column 4 of row 3.
      {799, false, 4 * 16, 3 * 24},
      {800, true, 0, 0},
      {0xFFFFFFFFu, true, 0, 0},
  };
  for (const Case& c : cases) {
    const LevelUpCell cell = levelup_cell_at(v, c.elapsed);
    EXPECT_EQ(cell.ended, c.ended) << c.elapsed;
    // Once the animation has ended, the cell's position is not part of what is promised.
    if (!c.ended) {
      EXPECT_EQ(cell.left, c.left) << c.elapsed;
      EXPECT_EQ(cell.top, c.top) << c.elapsed;
    }
  }
}

// The sheet is kept in process statics, so they are reset before and after each test. The members
// are built before the constructor body runs, which is why the log can already be opened inside
// dir.
class LevelUpSheetFiles : public ::testing::Test {
 protected:
  LevelUpSheetFiles() {
    qm::shared::reset_process_statics();
    qm::shared::data::reset_packaged_layout_cache();
    qm::logger::init_client_log((dir.path() / "logs").string());
  }
  // The body runs before dir and cwd are destroyed, so the log is closed before its folder goes
  // away.
  ~LevelUpSheetFiles() override {
    qm::logger::shutdown();
    qm::shared::reset_process_statics();
    qm::shared::data::reset_packaged_layout_cache();
  }
  // Flushes repeats first, so that a warning given more than once cannot be missed by the count.
  std::string log_text() const {
    qm::logger::flush_repeats();
    return qm::test::read_text(dir.path() / "logs" / "client.log");
  }

  qm::test::TempDir dir;
  qm::test::ScopedWorkingDir cwd{dir.path()};
};

// The line as a person reads it in the log.
constexpr const char* kWarning = "[LevelUpFx] falta sprites/effects/levelup_vover2.png/.json: va la columna dorada";
// Compares the text, not the pointers, and fails the build when the program's wording moves away
// from the line above.
static_assert(std::string_view(kWarning) == kLevelUpMissingWarning);

// The description is good and only the picture is absent. With a null game draw() must answer
// false from the sheet's state alone. At 5000 ms a valid sheet would answer true because its
// animation is over, but an invalid one still answers false.
TEST_F(LevelUpSheetFiles, AMissingPictureWarnsOnceAndEveryDrawFalls) {
  qm::test::write_text(dir.path() / kLevelUpSheetJson, R"({"w": 16, "h": 16, "count": 4})");
  const LevelUpSheet& sheet = LevelUpFx::sheet();
  EXPECT_TRUE(sheet.attempted);
  EXPECT_FALSE(sheet.valid);
  for (std::uint32_t elapsed : {0u, 40u, 5000u}) {
    EXPECT_FALSE(LevelUpFx::draw(nullptr, 100, 100, elapsed)) << elapsed;
  }
  EXPECT_FALSE(LevelUpFx::sheet().valid);
  // One line in all, although the sheet was asked for again after the failure.
  EXPECT_EQ(qm::test::count_logged(log_text(), kWarning), 1u);
}

// Each case counts as a fresh start of the program and must add exactly one warning, however the
// files fail.
TEST_F(LevelUpSheetFiles, NoDescriptionOrAnUnreadablePictureWarnsOnce) {
  struct Case {
    const char* what;
    const char* json;  // null: no file
    const char* png;   // null: no file
  };
  const Case cases[] = {
      {"no description", nullptr, "not a picture"},
      {"a description that is no object", "[1, 2]", "not a picture"},
      {"an empty picture", R"({"w": 16, "h": 16, "count": 4})", ""},
      {"a picture that does not decode", R"({"w": 16, "h": 16, "count": 4})", "not a picture"},
  };
  for (const Case& c : cases) {
    qm::shared::reset_process_statics();
    // Removes the files of the case before, so that a null entry really means no file.
    std::filesystem::remove_all(dir.path() / "sprites");
    if (c.json != nullptr) qm::test::write_text(dir.path() / kLevelUpSheetJson, c.json);
    if (c.png != nullptr) qm::test::write_text(dir.path() / kLevelUpSheetPng, c.png);
    // The log is shared by all the cases, so only the growth since this point is compared.
    const std::size_t before = qm::test::count_logged(log_text(), kWarning);
    EXPECT_FALSE(LevelUpFx::sheet().valid) << c.what;
    EXPECT_FALSE(LevelUpFx::draw(nullptr, 0, 0, 0)) << c.what;
    EXPECT_EQ(qm::test::count_logged(log_text(), kWarning), before + 1) << c.what;
  }
}

}  // namespace
