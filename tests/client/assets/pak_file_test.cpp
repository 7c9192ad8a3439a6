// The archive loading step: which file a short name opens, the handle's
// sprite making and its closing, and the companion-archive rule.
#include "client/assets/pak_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/assets/install_layout.h"
#include "tests/support/net_log_capture.h"
#include "tests/support/recording_sprite_factory.h"
#include "tests/support/temp_dir.h"

namespace sprite = qm::shared::sprite;
namespace fs = std::filesystem;
using qm::test::LoaderSprite;

namespace {

// Runs the archive loading step against small archives in a temporary folder, with a recording
// factory installed as the process-wide sprite factory. A test writes its files, sets the HD
// preference if needed and passes a short name; the step resolves it below the folder, opens the
// archive and lends the handle to the test's body. Factory and preference outlive the fixture, so
// TearDown resets both; otherwise the next test would inherit the preference and a pointer to a
// destroyed factory.
class PakStep : public ::testing::Test {
 protected:
  void SetUp() override {
    sprite::set_sprite_factory(&factory_);
    sprite::prefer_hd_archives = false;
  }
  void TearDown() override {
    sprite::prefer_hd_archives = false;
    sprite::set_sprite_factory(nullptr);
  }
  std::string write(const std::string& name, std::size_t count,
                    const qm::test::TestHdMarker* hd = nullptr) {
    return qm::test::write_test_archive(dir_.path(), name, count, hd);
  }
  std::string in_folder(const std::string& name) const { return dir_.path().string() + "/" + name; }

  // The path the step opened and its sprite count, or the error text.
  std::string opened(const std::string& name) {
    std::string result;
    // Success and failure both become text, so one comparison tells a wrong file from an error.
    try {
      sprite::with_pak(name, [&](sprite::PakFile& pak) {
        result = pak.index.path + " #" + std::to_string(pak.sprite_count());
      });
    } catch (const std::exception& error) {
      result = std::string("error: ") + error.what();
    }
    return result;
  }

  // Must stay above factory_, whose initializer reads its path: members are built in declaration
  // order.
  qm::test::TempDir dir_;
  qm::test::RecordingSpriteFactory factory_{dir_.path()};
};

// A name without .vrn gets .pak appended. With the preference on, the stem plus _hd.vrn is tried
// first and wins if it exists: effects/portals_hd.vrn loses its extension and becomes
// effects/portals_hd_hd.vrn. Where two files exist their sprite counts differ, so the count shows
// which one was really read.
TEST_F(PakStep, ShortNameToPath) {
  struct Case {
    const char* label;
    std::vector<std::pair<const char*, std::size_t>> files;
    bool prefer_hd;
    const char* name;
    const char* expected;  // relative to the folder, then " #count"
  };
  const Case cases[] = {
      {"plain without preference", {{"interface/newmaps.pak", 3}, {"interface/newmaps_hd.vrn", 4}},
       false, "interface/newmaps", "interface/newmaps.pak #3"},
      {"hd archive preferred over the pak", {{"interface/newmaps.pak", 3}, {"interface/newmaps_hd.vrn", 4}},
       true, "interface/newmaps", "interface/newmaps_hd.vrn #4"},
      {"preference without hd archive", {{"interface/newmaps.pak", 3}}, true, "interface/newmaps",
       "interface/newmaps.pak #3"},
      {"vrn name gets nothing appended", {{"effects/portals_hd.vrn", 2}}, false,
       "effects/portals_hd.vrn", "effects/portals_hd.vrn #2"},
      {"vrn name's candidate doubles the suffix",
       {{"effects/portals_hd.vrn", 2}, {"effects/portals_hd_hd.vrn", 5}}, true,
       "effects/portals_hd.vrn", "effects/portals_hd_hd.vrn #5"},
      {"vrn name keeps itself without candidate", {{"effects/portals_hd.vrn", 2}}, true,
       "effects/portals_hd.vrn", "effects/portals_hd.vrn #2"},
      {"upper-case VRN counts as vrn", {{"effects/glow.VRN", 6}}, false, "effects/glow.VRN",
       "effects/glow.VRN #6"},
      {"upper-case VRN's stem for the candidate", {{"effects/glow.VRN", 6}, {"effects/glow_hd.vrn", 7}},
       true, "effects/glow.VRN", "effects/glow_hd.vrn #7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // A leftover newmaps_hd.vrn from the second case would be picked in the third, which needs it
    // absent.
    fs::remove_all(dir_.path() / "interface");
    fs::remove_all(dir_.path() / "effects");
    for (const auto& [file, count] : c.files) write(file, count);
    sprite::prefer_hd_archives = c.prefer_hd;
    EXPECT_EQ(opened(c.name), in_folder(c.expected));
  }
}

// The candidate's existence is enough to choose it. Once chosen there is no falling back, even
// though the .pak beside it would open.
TEST_F(PakStep, DirectoryNamedLikeCandidateIsTriedAndFails) {
  write("interface/newmaps.pak", 3);
  fs::create_directories(dir_.path() / "interface/newmaps_hd.vrn");
  sprite::prefer_hd_archives = true;
  EXPECT_EQ(opened("interface/newmaps"),
            "error: Failed to open PAK file: " + in_folder("interface/newmaps_hd.vrn"));
}

TEST_F(PakStep, FailuresOfTheStepItself) {
  EXPECT_EQ(opened("interface/absent"), "error: Failed to open PAK file: " + in_folder("interface/absent.pak"));
  // The archive written next is good, so this error comes from the missing factory alone.
  sprite::set_sprite_factory(nullptr);
  write("interface/newmaps.pak", 3);
  EXPECT_EQ(opened("interface/newmaps"), "error: No sprite factory set");
}

// Five sprites give the valid indexes 0 to 4, so 5 is the first to throw and 4 the last to work.
TEST_F(PakStep, CreateSpriteChecksHandleAndRange) {
  write("npcs/five.pak", 5);
  std::string out_of_range;
  sprite::with_pak("npcs/five", [&](sprite::PakFile& pak) {
    try {
      delete pak.create_sprite(5, false);
    } catch (const std::out_of_range& error) {
      out_of_range = error.what();
    }
    // create_sprite returns a raw pointer that the caller owns.
    std::unique_ptr<sprite::ISprite> last(pak.create_sprite(4, true));
    auto* recorded = dynamic_cast<LoaderSprite*>(last.get());
    ASSERT_NE(recorded, nullptr);
    EXPECT_EQ(recorded->entry, 4);
    EXPECT_TRUE(recorded->follows_quality);
    EXPECT_EQ(recorded->path, in_folder("npcs/five.pak"));
  });
  EXPECT_EQ(out_of_range, "Sprite index out of range: 5 >= 5");

  // The closed check has to come before the range check. Index 0 is also out of range for a count
  // of 0, but std::out_of_range is not a runtime_error and would escape the catch below.
  sprite::PakFile closed;
  EXPECT_EQ(closed.sprite_count(), 0u);
  try {
    closed.create_sprite(0, false);
    ADD_FAILURE() << "a closed handle made a sprite";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "No PAK file is currently open");
  }
}

// Inside the body a missing factory yields null, unlike at the start of the step, where it throws.
// A null from the factory itself is passed through as it is.
TEST_F(PakStep, CreateSpriteWithoutFactoryOrWithNullResult) {
  write("npcs/two.pak", 2);
  sprite::with_pak("npcs/two", [&](sprite::PakFile& pak) {
    factory_.make_null = true;
    EXPECT_EQ(pak.create_sprite(0, false), nullptr);
    sprite::set_sprite_factory(nullptr);
    EXPECT_EQ(pak.create_sprite(1, false), nullptr);
  });
}

// A marker counts with version 1 and a scale from 2 to 8: 1 and 9 are refused, as are versions 0
// and 2. A refused or absent marker leaves scale 1 and 0 frames. The frame count is unsigned, so
// 0xFFFF arrives as 65535.
TEST_F(PakStep, HdMarkerSetsLayoutOnlyWhenValid) {
  struct Case {
    bool marker;
    std::uint8_t scale;
    std::uint8_t version;
    std::uint16_t frames;
    int expected_scale;
    int expected_frames;
  };
  const Case cases[] = {
      {false, 2, 1, 9, 1, 0},    {true, 2, 1, 9, 2, 9},     {true, 8, 1, 300, 8, 300},
      {true, 2, 2, 9, 1, 0},     {true, 1, 1, 9, 1, 0},     {true, 9, 1, 9, 1, 0},
      {true, 4, 0, 9, 1, 0},     {true, 3, 1, 0xFFFF, 3, 0xFFFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "marker " << c.marker << " scale " << int(c.scale)
                                      << " version " << int(c.version));
    const qm::test::TestHdMarker hd{c.scale, c.version, c.frames};
    write("players/marked.pak", 1, c.marker ? &hd : nullptr);
    sprite::with_pak("players/marked", [&](sprite::PakFile& pak) {
      std::unique_ptr<sprite::ISprite> made(pak.create_sprite(0, false));
      auto* recorded = dynamic_cast<LoaderSprite*>(made.get());
      ASSERT_NE(recorded, nullptr);
      EXPECT_EQ(recorded->hd_scale, c.expected_scale);
      EXPECT_EQ(recorded->hd_frames, c.expected_frames);
    });
  }
}

// The test owns the handle here, so its state can be looked at after the step has thrown.
TEST_F(PakStep, ThrowingBodyLeavesHandleClosed) {
  write("interface/newmaps.pak", 3);
  const std::size_t kept_before = sprite::kept_open_archive_count();
  sprite::PakFile pak;
  bool was_open = false;
  try {
    sprite::run_pak_step(pak, "interface/newmaps", [&](sprite::PakFile& open) {
      was_open = open.is_open && open.sprite_count() == 3;
      throw std::logic_error("body failed");
    });
    ADD_FAILURE() << "the body's exception was swallowed";
  } catch (const std::logic_error& error) {
    EXPECT_STREQ(error.what(), "body failed");
  }
  EXPECT_TRUE(was_open);
  EXPECT_FALSE(pak.is_open);
  EXPECT_EQ(pak.sprite_count(), 0u);
  EXPECT_TRUE(pak.index.sprites.empty());
  // Closing the handle does not shrink the set of archives kept open, so the count may stay or
  // grow.
  EXPECT_GE(sprite::kept_open_archive_count(), kept_before);

  // A failing open closes the handle too.
  try {
    sprite::run_pak_step(pak, "interface/absent", [](sprite::PakFile&) {});
  } catch (const std::runtime_error&) {
  }
  EXPECT_FALSE(pak.is_open);
}

// The base archive exists, which shows that it is not opened in place of the missing companion.
TEST_F(PakStep, CompanionAbsentOpensNothingAndLogsNothing) {
  qm::test::LogCapture log;
  write("players/black-man.pak", 3);
  const std::size_t kept_before = sprite::kept_open_archive_count();
  bool ran = false;
  sprite::load_p12_companion("players/black-man", [&](sprite::PakFile&) { ran = true; });
  EXPECT_FALSE(ran);
  EXPECT_EQ(log.text(), "");
  EXPECT_EQ(sprite::kept_open_archive_count(), kept_before);
  EXPECT_EQ(factory_.made, 0);
}

// The companion's name is the base name plus _p12_hd.vrn, and the handle keeps it with its
// extension.
TEST_F(PakStep, CompanionPresentRunsWithItsVrnName) {
  write("players/black-man_p12_hd.vrn", 4);
  std::string name;
  std::uint32_t count = 0;
  sprite::load_p12_companion("players/black-man", [&](sprite::PakFile& pak) {
    name = pak.name;
    count = pak.sprite_count();
  });
  EXPECT_EQ(name, "players/black-man_p12_hd.vrn");
  EXPECT_EQ(count, 4u);
}

// A companion that exists but cannot be read turns the exception into a warning, so the caller's
// own loading goes on.
TEST_F(PakStep, DamagedCompanionLogsOneWarnAndReturns) {
  qm::test::LogCapture log;
  qm::test::write_text(dir_.path() / "players/black-man_p12_hd.vrn", "not an archive");
  bool ran = false;
  EXPECT_NO_THROW(sprite::load_p12_companion("players/black-man", [&](sprite::PakFile&) { ran = true; }));
  EXPECT_FALSE(ran);
  EXPECT_EQ(log.count("Failed to load 'players/black-man_p12_hd.vrn': "), 1u);
  EXPECT_EQ(log.count("WARN"), 1u);
}

// Braces inside an argument are printed as they are, not filled again, and an argument without a
// place is dropped.
TEST(WarnLoadFailure, FillsBothPlacesOnce) {
  qm::test::LogCapture log;
  sprite::warn_load_failure("Failed to load '{}': {}", "a/b", "why {}");
  sprite::warn_load_failure("only {}", "x", "unused");
  EXPECT_EQ(log.count("Failed to load 'a/b': why {}"), 1u);
  EXPECT_EQ(log.count("only x"), 1u);
}

}  // namespace
