// The fishing sheets' description file, the cell each draw takes from a sheet
// and the warnings of missing or broken content.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>

#include "client/assets/install_layout.h"
#include "client/base/logger.h"
#include "client/base/static_reset.h"
#include "client/effects/character/fishing_sheet_layout.h"
#include "client/effects/character/fishing_sheets.h"
#include "tests/support/asset_writer.h"
#include "tests/support/log_repeats.h"
#include "tests/support/temp_dir.h"

namespace {

// Stands for no water line. Comparisons with NaN are false, so it cannot be mistaken for a real
// height, as 0 could be.
constexpr float kNoWaterLine = std::numeric_limits<float>::quiet_NaN();

// Builds a sheet from its numbers alone, with no file or image. The valid flag is set last because
// it is worked out from the other fields.
fishing::fx_sheet sheet(int w, int h, int cols, int count, int fps = 30, int esc = 1, int px = 0, int py = 0) {
  fishing::fx_sheet s;
  s.w = w;
  s.h = h;
  s.cols = cols;
  s.count = count;
  s.fps = fps;
  s.esc = esc;
  s.pivot_x = px;
  s.pivot_y = py;
  s.valid = fishing::fx_values_valid(s);
  return s;
}

TEST(FishingSheetLayout, AnAgeShowsItsFrameUntilTheLastHasRun) {
  const fishing::fx_sheet s = sheet(16, 16, 5, 5, 30);
  // The frame is age * 30 / 1000 rounded down: 33 ms gives 0.99, still frame 0, and 34 ms gives
  // 1.02, frame 1. At 167 ms it is 5.01, past the last of five frames, so nothing is shown. The
  // largest age must end the same way and not come out as a negative or early frame.
  const std::pair<std::uint32_t, int> cases[] = {
      {0, 0}, {33, 0}, {34, 1}, {133, 3}, {134, 4}, {166, 4}, {167, -1}, {0xFFFFFFFFu, -1}};
  for (const auto& [age, frame] : cases) EXPECT_EQ(fishing::fx_frame_at_age(s, age), frame) << age;
  EXPECT_EQ(fishing::fx_frame_at_age(fishing::fx_sheet{}, 0), -1) << "an invalid sheet shows nothing";
}

TEST(FishingSheetLayout, TheBobberLoopsWithTheClockOnlyWhenAnimated) {
  const fishing::fx_sheet s = sheet(16, 16, 4, 4, 10);
  // At 10 frames a second each lasts 100 ms and the four repeat every 400. The largest clock value
  // checks the width of the arithmetic: 4294967295 / 100 is 42949672, which leaves frame 0, while
  // a product with the rate wrapped to 32 bits would give frame 3.
  const std::pair<std::uint32_t, int> cases[] = {{0, 0}, {99, 0}, {100, 1}, {399, 3}, {400, 0}, {0xFFFFFFFFu, 0}};
  for (const auto& [now, frame] : cases) {
    EXPECT_EQ(fishing::fx_bobber_frame(s, now, true), frame) << now;
    EXPECT_EQ(fishing::fx_bobber_frame(s, now, false), 0) << now;
  }
}

TEST(FishingSheetLayout, EveryNumberMustBePositiveForASheetToBeValid) {
  struct Case {
    fishing::fx_sheet s;
    bool valid;
  };
  // Each bad row spoils a single number of the good first one, so a check that is left out shows
  // up as its own failure. The pivots take no part: zero is a normal value for them.
  const Case cases[] = {
      {sheet(16, 16, 1, 1), true},   {sheet(0, 16, 1, 1), false}, {sheet(16, -1, 1, 1), false},
      {sheet(16, 16, 0, 1), false},  {sheet(16, 16, 1, 0), false}, {sheet(16, 16, 1, 1, 0), false},
      {sheet(16, 16, 1, 1, 30, 0), false}, {sheet(16, 16, 1, 1, 30, -2), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fishing::fx_values_valid(c.s), c.valid)
        << c.s.w << "x" << c.s.h << " cols " << c.s.cols << " count " << c.s.count << " fps " << c.s.fps
        << " esc " << c.s.esc;
  }
}

TEST(FishingSheetLayout, FramesLieRowByRowAtHalfTheirPixelsDividedByTheDivisor) {
  // Twelve frames in four columns make three rows. Frame 6 is column 2 of row 1, so its cell
  // starts at 2 * 20 = 40 and 1 * 10 = 10.
  const fishing::fx_sheet s = sheet(20, 10, 4, 12, 30, 1, 8, 6);
  struct Case {
    int frame;
    int left;
    int top;
  };
  const Case cases[] = {{0, 0, 0}, {3, 60, 0}, {4, 0, 10}, {6, 40, 10}, {11, 60, 20}};
  for (const Case& c : cases) {
    // The pivot (8, 6) is in image pixels and is halved along with the picture, so the cell's
    // corner is 100 - 4 = 96 and 50 - 3 = 47. It does not depend on the frame.
    const fishing::fx_cell cell = fishing::fx_cell_for(s, c.frame, 100.0f, 50.0f, 1.0f, kNoWaterLine);
    ASSERT_TRUE(cell.drawn) << c.frame;
    EXPECT_EQ(cell.left, c.left) << c.frame;
    EXPECT_EQ(cell.top, c.top) << c.frame;
    EXPECT_EQ(cell.width, 20);
    EXPECT_EQ(cell.rows, 10);
    EXPECT_FLOAT_EQ(cell.scale, 0.5f);
    EXPECT_FLOAT_EQ(cell.x, 96.0f) << "the pivot lands on the point";
    EXPECT_FLOAT_EQ(cell.y, 47.0f);
  }
  // Frames run from 0 to 11, so 12 is the first one beyond the end. The -1 is what fx_frame_at_age
  // returns for a finished effect, and passing it on must draw nothing.
  for (int frame : {-1, 12, 1000}) EXPECT_FALSE(fishing::fx_cell_for(s, frame, 0, 0, 1, kNoWaterLine).drawn);

  const fishing::fx_cell quarter = fishing::fx_cell_for(sheet(20, 10, 4, 12, 30, 2), 0, 0, 0, 1.0f, kNoWaterLine);
  EXPECT_FLOAT_EQ(quarter.scale, 0.25f) << "esc 2: a quarter of the pixel size";
  // The caller's scale multiplies what the divisor leaves: 3 * 0.25 = 0.75.
  const fishing::fx_cell scaled = fishing::fx_cell_for(sheet(20, 10, 4, 12, 30, 2), 0, 0, 0, 3.0f, kNoWaterLine);
  EXPECT_FLOAT_EQ(scaled.scale, 0.75f);
  EXPECT_FALSE(fishing::fx_cell_for(sheet(20, 10, 4, 12, 30, 0), 0, 0, 0, 1.0f, kNoWaterLine).drawn)
      << "esc 0: invalid";
}

TEST(FishingSheetLayout, TheWaterLineCutsTheLowerRows) {
  // Half size: the frame's top at y 40, each image row half a pixel.
  const fishing::fx_sheet s = sheet(16, 20, 1, 1, 30, 1, 0, 20);
  struct Case {
    float water_line;
    int rows;  // 0: nothing drawn
  };
  // The rows kept are twice the distance from y 40 to the water line, rounded down and held
  // between 0 and 20. At 40.4 that is 0.8, no whole row; at 40.5 it is 1; at 45.2 it is 10.4, so
  // 10. The infinities must be caught before the conversion to int, which cannot represent them.
  const Case cases[] = {
      {kNoWaterLine, 20}, {39.0f, 0},  {40.0f, 0}, {40.4f, 0},  {40.5f, 1},
      {45.2f, 10},        {50.0f, 20}, {80.0f, 20}, {std::numeric_limits<float>::infinity(), 20},
      {-std::numeric_limits<float>::infinity(), 0},
  };
  for (const Case& c : cases) {
    const fishing::fx_cell cell = fishing::fx_cell_for(s, 0, 10.0f, 50.0f, 1.0f, c.water_line);
    EXPECT_EQ(cell.drawn, c.rows > 0) << c.water_line;
    if (c.rows > 0) {
      EXPECT_EQ(cell.rows, c.rows) << c.water_line;
      EXPECT_FLOAT_EQ(cell.y, 40.0f) << "cut, not squeezed";
      EXPECT_FLOAT_EQ(cell.scale, 0.5f);
    }
  }
}

TEST(FishingSheetLayout, ACellBeyondAnIntIsNotDrawn) {
  // Four columns of 2^30 pixels: column 1 starts at 1073741824, which an int holds, but column 3
  // starts at 3221225472, above the limit of 2147483647. Frames 3 and 7 are both in column 3.
  const fishing::fx_sheet s = sheet(1 << 30, 1 << 30, 4, 8);
  EXPECT_TRUE(fishing::fx_cell_for(s, 1, 0, 0, 1, kNoWaterLine).drawn);
  EXPECT_FALSE(fishing::fx_cell_for(s, 3, 0, 0, 1, kNoWaterLine).drawn);
  EXPECT_FALSE(fishing::fx_cell_for(s, 7, 0, 0, 1, kNoWaterLine).drawn);
}

TEST(FishingSheetLayout, BrightnessIsTruncatedAndHeldToAChannel) {
  // 0.5 * 255 is 127.5 and is cut to 127, not rounded. NaN needs its own answer, since converting
  // it to an integer is undefined in C++.
  const std::pair<float, int> cases[] = {{1.0f, 255}, {0.5f, 127}, {0.0f, 0}, {2.0f, 255}, {-1.0f, 0},
                                         {std::numeric_limits<float>::quiet_NaN(), 0}};
  for (const auto& [b, c] : cases) EXPECT_EQ(fishing::fx_channel(b), c) << b;
}

TEST(FishingSheetFile, MembersTakeTheirDefaultsAndAWrongTypeSpoilsOne) {
  // Here boya leaves out cols, fps, the pivots and esc to show their defaults. In onda the height
  // is a string, which keeps the member present but not typed. A member that is no object, such as
  // salpica, counts as not present, the same as cana, which is not there at all.
  const fishing::fx_file f = fishing::parse_fx_file(R"({
    "boya": {"file": "boya.png", "w": 32, "h": 40, "count": 4},
    "onda": {"file": "onda.png", "w": 64, "h": "64", "count": 8},
    "salpica": "not an object",
    "other": {"w": 1}
  })");
  ASSERT_TRUE(f.object);
  EXPECT_TRUE(f.boya.present);
  EXPECT_TRUE(f.boya.typed);
  EXPECT_EQ(f.boya.file, "boya.png");
  EXPECT_EQ(f.boya.values.w, 32);
  EXPECT_EQ(f.boya.values.h, 40);
  EXPECT_EQ(f.boya.values.cols, 1);
  EXPECT_EQ(f.boya.values.count, 4);
  EXPECT_EQ(f.boya.values.fps, 30);
  EXPECT_EQ(f.boya.values.pivot_x, 0);
  EXPECT_EQ(f.boya.values.esc, 1);
  EXPECT_TRUE(f.onda.present);
  EXPECT_FALSE(f.onda.typed);
  EXPECT_FALSE(f.salpica.present);
  EXPECT_FALSE(f.cana.present);

  // Numbers must be whole and fit an int: 2147483648 and -2147483649 are each one step outside.
  // Neither true nor null passes for a number, so null does not mean the default.
  const char* wrong[] = {
      R"({"boya": {"file": 7}})",         R"({"boya": {"w": 1.5}})",
      R"({"boya": {"esc": true}})",       R"({"boya": {"fps": null}})",
      R"({"boya": {"count": 2147483648}})", R"({"boya": {"pivot_y": -2147483649}})",
  };
  for (const char* text : wrong) EXPECT_FALSE(fishing::parse_fx_file(text).boya.typed) << text;
  // The lowest int itself is accepted, which pins the range check to the exact limit.
  EXPECT_TRUE(fishing::parse_fx_file(R"({"boya": {"pivot_x": -2147483648}})").boya.typed);
}

TEST(FishingSheetFile, OnlyAnObjectIsADescription) {
  // Valid JSON with another root and text that does not parse end alike, with the object flag
  // false. The array that wraps a proper member shows that the parser does not search inside it.
  for (const char* text : {"", "[]", R"([{"boya": {}}])", "12", "\"boya\"", R"({"boya": {)", "null"}) {
    EXPECT_FALSE(fishing::parse_fx_file(text).object) << text;
  }
  EXPECT_TRUE(fishing::parse_fx_file("{}").object);
}

TEST(FishingSheetFile, ImageNamesStayInTheEffectsFolder) {
  // A name may hold neither kind of slash, nor be the parent folder itself. An empty name passes
  // here, as it leads nowhere else.
  const std::pair<const char*, bool> cases[] = {
      {"boya.png", true}, {"", true}, {"../boya.png", false}, {"sub/boya.png", false},
      {"..", false},      {"a\\b.png", false}, {"/etc/passwd", false},
  };
  for (const auto& [name, safe] : cases) EXPECT_EQ(fishing::fx_file_name_safe(name), safe) << name;
}

// Runs the loader against a temporary folder that is also the working directory, because the
// sheets are looked up by relative path. The tests write files there, call fx() and count the
// warnings in the log file.
class FishingSheetFiles : public ::testing::Test {
 protected:
  FishingSheetFiles() {
    // The statics and the cached folder layout may stem from an earlier test in another directory,
    // so both are dropped before anything is looked up. The working directory has already changed
    // by now, as members are set up before this body runs.
    qm::shared::reset_process_statics();
    qm::shared::data::reset_packaged_layout_cache();
    qm::logger::init_client_log((dir.path() / "logs").string());
    std::filesystem::create_directories(dir.path() / "sprites" / "effects");
  }
  ~FishingSheetFiles() override {
    // The log is closed first, while its folder still exists; the temporary directory goes only
    // after this body, with the members.
    qm::logger::shutdown();
    qm::shared::reset_process_statics();
    qm::shared::data::reset_packaged_layout_cache();
  }
  std::size_t logged(const std::string& text) const {
    // Repeated log lines may be held back by the logger, so they are written out before the file
    // is read, or the count could come out too low.
    qm::logger::flush_repeats();
    return qm::test::count_logged(qm::test::read_text(dir.path() / "logs" / "client.log"), text);
  }
  void describe(const std::string& json) {
    qm::test::write_text(dir.path() / "sprites" / "effects" / "pesca_hr.json", json);
  }
  static bool none_valid(const fishing::fx_set& set) {
    return !set.boya.valid && !set.onda.valid && !set.salpica.valid && !set.cana.valid;
  }

  qm::test::TempDir dir;
  // Declared after dir because it is built from its path, and so destroyed first: the process
  // leaves the folder before the folder is deleted.
  qm::test::ScopedWorkingDir cwd{dir.path()};
};

constexpr const char* kFileWarning =
    "[FishingFx] falta sprites/effects/pesca_hr.json: sin la boya ni el agua de Skarnfold";

TEST_F(FishingSheetFiles, ADescriptionThatIsNoObjectWarnsOnceAndDrawsNothing) {
  struct Case {
    const char* what;
    const char* json;  // null: no file
  };
  const Case cases[] = {
      {"no file", nullptr},
      {"a root array", R"([{"boya": {"file": "boya.png"}}])"},
      {"a syntax error", R"({"boya": )"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The sheets are loaded once and remembered, so each case must forget the previous attempt to
    // get one of its own.
    fishing::reset_fx_for_tests();
    // Clears away the previous case's file; for the first case there is none, which remove()
    // reports as false and not as an error.
    std::filesystem::remove(dir.path() / "sprites" / "effects" / "pesca_hr.json");
    if (c.json != nullptr) describe(c.json);
    // The log grows across the three cases, so each compares with the count before it and not with
    // a fixed number.
    const std::size_t before = logged(kFileWarning);
    const fishing::fx_set& set = fishing::fx();
    EXPECT_TRUE(set.attempted);
    EXPECT_TRUE(none_valid(set));
    // A second call in the same case must reuse the failed attempt and add no further warning.
    fishing::fx();
    EXPECT_EQ(logged(kFileWarning), before + 1) << "the file is tried once";
  }
}

TEST_F(FishingSheetFiles, AMissingOrBrokenImageWarnsWithItsPathAndKey) {
  // Covers the ways an image can fail: no file, bytes that are no picture, an empty file and a
  // name that climbs out of the folder. The file outside.png does exist where ../../ leads from
  // sprites/effects.
  qm::test::write_text(dir.path() / "sprites" / "effects" / "broken.png", "not a picture");
  qm::test::write_text(dir.path() / "sprites" / "effects" / "empty.png", "");
  qm::test::write_text(dir.path() / "outside.png", "not a picture either");
  describe(R"({
    "boya": {"file": "missing.png", "w": 8, "h": 8, "count": 1},
    "onda": {"file": "broken.png", "w": 8, "h": 8, "count": 1},
    "salpica": {"file": "empty.png", "w": 8, "h": 8, "count": 1},
    "cana": {"file": "../../outside.png", "w": 8, "h": 8, "count": 1}
  })");
  EXPECT_TRUE(none_valid(fishing::fx()));
  EXPECT_EQ(logged("[FishingFx] falta sprites/effects/missing.png: sin boya de Skarnfold"), 1u);
  EXPECT_EQ(logged("[FishingFx] falta sprites/effects/broken.png: sin onda de Skarnfold"), 1u);
  EXPECT_EQ(logged("[FishingFx] falta sprites/effects/empty.png: sin salpica de Skarnfold"), 1u);
  EXPECT_EQ(logged("[FishingFx] falta sprites/effects/../../outside.png: sin cana de Skarnfold"), 1u)
      << "a name that leaves the folder is refused as missing";
  // The description itself was read, so the warning for the whole file must stay away; the four
  // above are about single images.
  EXPECT_EQ(logged(kFileWarning), 0u);
}

TEST_F(FishingSheetFiles, AbsentOrNonObjectMembersStayInvalidSilently) {
  // One member is a number, one an array, one has an unknown name, and the rest are not given.
  // These count as sheets not provided rather than broken, so no line with the module's prefix may
  // appear.
  describe(R"({"boya": 3, "onda": [1], "other": {"file": "x.png"}})");
  EXPECT_TRUE(none_valid(fishing::fx()));
  EXPECT_EQ(logged("[FishingFx]"), 0u);
}

}  // namespace
