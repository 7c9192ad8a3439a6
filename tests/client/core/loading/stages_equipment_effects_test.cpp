// The last loading stages over a generated install: mounts and the plain
// archives they replace, equipment spread over eleven calls, and the effect
// sheets with the hand-over that always runs.
#include "client/core/loading/stages_equipment_effects.h"

#include <SFML/Graphics/Image.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "client/assets/install_layout.h"
#include "client/core/loading/sprite_keys.h"
#include "client/effects/engine/effect_manager.h"
#include "client/effects/weather/weather_fx.h"
#include "client/media/audio_manager.h"
#include "client/windows/items/item_sprite_metadata.h"
#include "client/windows/mounts/mount_data.h"
#include "tests/client/core/loading/loading_fixture.h"
#include "tests/support/net_log_capture.h"
#include "tests/support/recording_backend.h"

namespace loading = qm::loading;
namespace sprite = qm::shared::sprite;
namespace fs = std::filesystem;
using loading::TableId;

namespace {

// Creates the folders on the way and replaces a file that is already there, so a test can turn a
// good archive into a damaged one. Binary mode keeps the bytes exactly as given.
void write_text(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// The install root is the working folder; its "sprites" is the factory's folder.
class LastStages : public qm::test::LoadingFixture {
 protected:
  void SetUp() override {
    LoadingFixture::SetUp();
    // The stage reaches files by paths such as sprites/mounts/horse.pak from the working folder,
    // while the fixture writes into dir_. The link makes both the same files, so a deletion
    // through one path shows in the other.
    fs::create_directory_symlink(dir_.path(), root_.path() / "sprites");
    qm::shared::data::reset_packaged_layout_cache();
    // Last, because the link must be in place and the old layout forgotten before code starts to
    // look from the new folder.
    cwd_.emplace(root_.path());
  }
  void TearDown() override {
    // Undoes SetUp in reverse. The process leaves root_ before that folder is removed, and the
    // cache is cleared so that later tests do not get a layout from here.
    cwd_.reset();
    qm::shared::data::reset_packaged_layout_cache();
    LoadingFixture::TearDown();
  }

  qm::test::TempDir root_;
  // Optional, so that the change of folder happens inside SetUp and ends inside TearDown, not with
  // the fixture's construction and destruction.
  std::optional<qm::test::ScopedWorkingDir> cwd_;
};

// ---- stage 54 ----

TEST_F(LastStages, MountSetsLoadAndEncipheredSetsRemoveTheirPlainArchive) {
  // Ids 1 and 3 share an archive, id 4 points outside the mounts folder, and the fifth entry has
  // its id as text. Only the last two are refused.
  write_text(dir_.path() / "mounts/mounts.json", R"({"anims": ["WAIT","WALK","RUN"], "frames": 4, "mounts": [
      {"id": 1, "pak": "horse.vrn"}, {"id": 2, "pak": "wolf.pak"}, {"id": 3, "pak": "horse.vrn"},
      {"id": 4, "pak": "../outside.vrn"}, {"id": "5", "pak": "bear.vrn"}, {"id": 6, "pak": "Lynx.VRN"}]})");
  write("mounts/horse.vrn", 3);
  write("mounts/horse.pak", 2);
  write("mounts/wolf.pak", 2);
  // The upper-case suffix must count as enciphered too, so the plain Lynx.pak beside it has to go.
  write("mounts/Lynx.VRN", 1);
  write("mounts/Lynx.pak", 1);
  write("outside.pak", 1);
  write("mounts/portraits.vrn", 1);
  qm::test::LogCapture log;

  // The return value is the next loading stage, the first of the equipment calls.
  EXPECT_EQ(loading::run_mount_stage(tables_, kMountDataFile), 56);

  struct Expect {
    std::int64_t key;
    const char* path;  // null: nothing under the key
  };
  // Each distinct archive gets 240 keys: horse at 40000, wolf at 40240, Lynx at 40480. The shared
  // horse and the two refused entries use up no block, so 40720 is empty. The horse archive has
  // three sprites, which is why 40003 is absent.
  const Expect keys[] = {
      {40000, "mounts/horse.vrn"}, {40002, "mounts/horse.vrn"}, {40003, nullptr},
      {40240, "mounts/wolf.pak"},  {40480, "mounts/Lynx.VRN"},  {40720, nullptr},
      {31000, "mounts/portraits.vrn"},
  };
  for (const Expect& e : keys) {
    SCOPED_TRACE(e.key);
    auto* s = at(TableId::sprites, e.key);
    if (e.path == nullptr) {
      EXPECT_EQ(s, nullptr);
    } else {
      ASSERT_NE(s, nullptr);
      EXPECT_EQ(s->path, in_folder(e.path));
    }
  }
  // A plain archive is removed only where a .vrn set of the same name was loaded. The wolf set is
  // itself a .pak and must survive.
  EXPECT_FALSE(fs::exists(dir_.path() / "mounts/horse.pak"));
  EXPECT_FALSE(fs::exists(dir_.path() / "mounts/Lynx.pak"));
  EXPECT_TRUE(fs::exists(dir_.path() / "mounts/wolf.pak"));
  // The refused "../outside.vrn" entry must not cause a deletion outside the mounts folder.
  EXPECT_TRUE(fs::exists(dir_.path() / "outside.pak"));
  // The log counts entries from zero, so entry 3 is the one with id 4 and entry 4 the one with the
  // text id.
  EXPECT_EQ(log.count("mount_data: entry 3 skipped"), 1u);
  EXPECT_EQ(log.count("mount_data: entry 4 skipped"), 1u);

  const MountDef* horse = find_mount_def(3);
  ASSERT_NE(horse, nullptr);
  // Id 3 has no sprites of its own and points at the block loaded for id 1. The counts below come
  // from the three names in anims and from frames.
  EXPECT_EQ(horse->sprite_base, 40000);
  EXPECT_EQ(horse->animation_count, 3);
  EXPECT_EQ(horse->frame_count, 4);
  EXPECT_EQ(find_mount_def(5), nullptr);
}

TEST_F(LastStages, MountFileMissingOrBrokenSkipsSetsAndPortraits) {
  // In order: no file, text that is not JSON, JSON with a list at the top, and a mounts member
  // that is an object where a list belongs.
  const char* bodies[] = {nullptr, "{ not json", "[1, 2]", R"({"mounts": {"id": 1}})"};
  for (const char* body : bodies) {
    SCOPED_TRACE(body == nullptr ? "(missing)" : body);
    fs::remove(dir_.path() / "mounts/mounts.json");
    if (body != nullptr) write_text(dir_.path() / "mounts/mounts.json", body);
    // The portraits file is present each time, so the empty key 31000 shows that the stage skipped
    // it, not that it had nothing to load.
    write("mounts/portraits.vrn", 1);
    table(TableId::sprites).clear();
    console_.clear();
    // A bad mount file costs the mounts but does not stop loading: the next stage is the same as
    // after a good one.
    EXPECT_EQ(loading::run_mount_stage(tables_, kMountDataFile), 56);
    EXPECT_EQ(at(TableId::sprites, 31000), nullptr);
    EXPECT_EQ(find_mount_def(1), nullptr);
  }
}

// The function works on the name alone, with no files involved. An empty result means that there
// is no plain archive to replace.
TEST(ReplacedMountPak, OnlyEncipheredNamesInsideTheMountsFolder) {
  struct Case {
    const char* archive;
    std::optional<std::string> plain;
  };
  // The suffix needs its dot and matches in any case. Parent steps, absolute paths, backslashes
  // and drive letters give no result, while a plain subfolder is kept in the path. The name ".vrn"
  // is the edge case where nothing stands before the suffix.
  const Case cases[] = {
      {"horse.vrn", "sprites/mounts/horse.pak"}, {"horse.VrN", "sprites/mounts/horse.pak"},
      {"horse", std::nullopt},                  {"horsevrn", std::nullopt},
      {".vrn", "sprites/mounts/.pak"},          {"vrn", std::nullopt},
      {"../horse.vrn", std::nullopt},           {"a/../../horse.vrn", std::nullopt},
      {"/etc/horse.vrn", std::nullopt},         {"..\\horse.vrn", std::nullopt},
      {"C:horse.vrn", std::nullopt},            {"sub/horse.vrn", "sprites/mounts/sub/horse.pak"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.archive);
    EXPECT_EQ(loading::replaced_mount_pak(c.archive), c.plain);
  }
}

// ---- stages 56..96 ----

class EquipmentStages : public LastStages {
 protected:
  // `equippable` entries with archives (ids 1..), interleaved with sheet items.
  void make_metadata(int equippable) {
    // Every equippable entry is followed by a sheet item with id 500 + i, which the loader has to
    // pass over. The closing sheet item 900 has no comma after it, so the text stays valid JSON
    // even with no equippable entries.
    std::string json = "[";
    for (int i = 1; i <= equippable; ++i) {
      json += "{\"id\": " + std::to_string(i) + ", \"pak_file\": \"gear" + std::to_string(i) + ".pak\"},";
      json += "{\"id\": " + std::to_string(500 + i) + ", \"sheet\": 0},";
      write("items/gear" + std::to_string(i) + ".pak", 1);
    }
    json += "{\"id\": 900, \"sheet\": 1}]";
    write_text(root_.path() / "meta.json", json);
    ASSERT_TRUE(ItemSpriteMetadata::load(metadata_, (root_.path() / "meta.json").string()));
  }
  // An item's first sprite sits at 13 times its id, so id 2 is found at 26. The archives written
  // above hold one sprite each, which makes this key enough to check.
  bool loaded(int id) { return table(TableId::equipment).contains(static_cast<std::uint64_t>(13 * id)); }

  ItemSpriteMetadata metadata_;
};

TEST_F(EquipmentStages, EntriesSpreadThreePerCallAndEachLoadsOnce) {
  make_metadata(23);
  qm::test::LogCapture log;
  std::int32_t stage = 56;
  std::int32_t cursor = 0;
  std::size_t before = 0;
  // 23 entries at three a call: seven full calls make 21, the eighth takes the last two, and three
  // calls are left with nothing to do.
  const std::size_t per_call[11] = {3, 3, 3, 3, 3, 3, 3, 2, 0, 0, 0};
  for (int call = 0; call < 11; ++call) {
    SCOPED_TRACE(call);
    // Both values carry over between calls: the returned stage goes into the next call and cursor
    // is advanced in place. Starting either one afresh would repeat entries.
    stage = loading::run_equipment_chunk(tables_, metadata_, stage, cursor);
    // The cursor moves by three even when fewer entries are left, and so ends at 33, past the 23
    // that exist.
    EXPECT_EQ(cursor, 3 * (call + 1));
    const std::size_t now = table(TableId::equipment).size();
    EXPECT_EQ(now - before, per_call[call]);
    before = now;
  }
  // Eleven calls in steps of four lead from 56 to 100, where the effects stage starts.
  EXPECT_EQ(stage, 100);
  for (int id = 1; id <= 23; ++id) EXPECT_TRUE(loaded(id)) << id;
  // Counts the sprites made, not the keys filled, so an archive loaded twice under the same key
  // would show up here.
  EXPECT_EQ(factory_.made, 23);
  EXPECT_EQ(log.count("Equipment sprites: loaded 23 equippable items into m_equip_sprites"), 1u);
}

TEST_F(EquipmentStages, NoEquippableEntriesLoadNothingAndLogZero) {
  make_metadata(0);
  qm::test::LogCapture log;
  std::int32_t stage = 56;
  std::int32_t cursor = 0;
  while (stage <= 96) stage = loading::run_equipment_chunk(tables_, metadata_, stage, cursor);
  // With nothing to spread, the cursor does not move, unlike in the test above, where it runs past
  // the end.
  EXPECT_EQ(cursor, 0);
  EXPECT_EQ(table(TableId::equipment).size(), 0u);
  EXPECT_EQ(log.count("Equipment sprites: loaded 0 equippable items"), 1u);
}

// ---- stage 100 ----

class EffectsStage : public LastStages {
 protected:
  // Builds a complete install from the stage's own range tables, each archive exactly as long as
  // its range. Sheets that are not in those tables are written by hand below.
  void write_all_effects() {
    for (auto ranges : {loading::kEffectRangesBeforeEffect5, loading::kEffectRangesAfterEffect5,
                        loading::kEffectRangesAfterViderid, loading::kEffectRangesAfterSpellHd}) {
      for (const auto& r : ranges) {
        const std::string name = r.archive;
        // A listed name that ends in .vrn is already a file name; the others are given without an
        // extension.
        write(name.ends_with(".vrn") ? name : name + ".pak", static_cast<std::size_t>(r.count));
      }
    }
    write("effects/effect5.pak", 8);
    write("effects/viderid-effect3.pak", 16);
    write("effects/EffectAscension.pak", 5);
    for (const char* key : {"earth", "fire", "lightning", "ice", "holy", "unholy"}) {
      write(std::string("effects/talent_mastery_") + key + ".vrn", 1);
    }
  }
  loading::EffectStageHandOver recording_hand_over() {
    // Each service adds its name to calls_, so one string comparison checks which ran, how often
    // and in what order.
    return {[this] { calls_ += "spell_hd "; }, [this] { calls_ += "set_extra "; },
            [this] { calls_ += "weather "; }, [this] { calls_ += "sound "; },
            [this] { calls_ += "map3d "; }};
  }
  void run() {
    // The stage changes both values, so they are set again for tests that call run more than once.
    stage_ = 100;
    done_ = false;
    loading::run_effects_stage(tables_, {}, recording_hand_over(), stage_, done_);
  }
  // Gives a readable text for a missing sprite, so that a failed comparison prints "(none)"
  // instead of reading through null.
  std::string path_at(std::int64_t key) {
    auto* s = at(TableId::effects, key);
    return s != nullptr ? s->path : std::string("(none)");
  }

  std::string calls_;
  std::int32_t stage_ = 0;
  bool done_ = false;
};

TEST_F(EffectsStage, EveryListedSheetLandsUnderItsKeys) {
  write_all_effects();
  run();
  for (auto ranges : {loading::kEffectRangesBeforeEffect5, loading::kEffectRangesAfterEffect5,
                      loading::kEffectRangesAfterViderid, loading::kEffectRangesAfterSpellHd}) {
    for (const auto& r : ranges) {
      SCOPED_TRACE(r.archive);
      for (int i = 0; i < r.count; ++i) {
        auto* s = at(TableId::effects, r.first + i);
        ASSERT_NE(s, nullptr) << i;
        EXPECT_EQ(s->entry, i);
        // The quality flag differs between ranges and has to reach every sprite of its range.
        EXPECT_EQ(s->follows_quality, r.follows_quality);
      }
    }
  }
  // effect5 is stored from its second image on: entry 1 at key 24 up to entry 7 at key 30. Entry 0
  // is not used for these keys.
  for (int key = 24; key <= 30; ++key) EXPECT_EQ(entry_at(TableId::effects, key), key - 23) << key;
  // The viderid sheet starts at its entry 0, so all 16 images are used.
  for (int key = 152; key <= 167; ++key) EXPECT_EQ(entry_at(TableId::effects, key), key - 152) << key;
  // The last of the five ascension images.
  EXPECT_EQ(entry_at(TableId::effects, 207), 4);
  EXPECT_EQ(stage_, 99);
  EXPECT_TRUE(done_);
  // The order is fixed: spells first, then the effect sheets, weather, sound and the map.
  EXPECT_EQ(calls_, "spell_hd set_extra weather sound map3d ");
  EXPECT_EQ(console_, "");
}

TEST_F(EffectsStage, MasteryAurasLandOnTheirKeys) {
  write_all_effects();
  run();
  const struct {
    int id;
    const char* archive;
  } cases[] = {{8, "effects/talent_mastery_earth.vrn"}, {9, "effects/talent_mastery_fire.vrn"},
               {10, "effects/talent_mastery_lightning.vrn"}, {11, "effects/talent_mastery_ice.vrn"},
               {12, "effects/talent_mastery_holy.vrn"}, {13, "effects/talent_mastery_unholy.vrn"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(loading::mastery_aura_archive(c.id), c.archive);
    // The key is 212 plus the id, so ids 8 to 13 fill 220 to 225.
    EXPECT_EQ(path_at(212 + c.id), in_folder(c.archive));
  }
  EXPECT_EQ(loading::mastery_aura_archive(7), "");
  // The keys just before and just after the six auras stay empty.
  EXPECT_EQ(path_at(219), "(none)");
  EXPECT_EQ(path_at(226), "(none)");
}

TEST_F(EffectsStage, HighDefinitionChoicesOfEffect5AndTheViderSheet) {
  struct Case {
    bool prefer_hd;
    bool effect5_hd;
    const char* effect5;
  };
  // effect5 takes its high-definition archive whenever there is one, whatever the preference. The
  // viderid sheet stays plain in all three cases, even with its high-definition file beside it and
  // the preference on.
  const Case cases[] = {
      {false, true, "effects/effect5_hd.vrn"},
      {false, false, "effects/effect5.pak"},
      {true, true, "effects/effect5_hd.vrn"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.effect5);
    write_all_effects();
    // Archives stay in the folder from case to case, so the file written for the first case would
    // otherwise decide the second.
    fs::remove(dir_.path() / "effects/effect5_hd.vrn");
    if (c.effect5_hd) write("effects/effect5_hd.vrn", 8);
    write("effects/viderid-effect3_hd.vrn", 16);
    table(TableId::effects).clear();
    sprite::prefer_hd_archives = c.prefer_hd;
    run();
    EXPECT_EQ(path_at(24), in_folder(c.effect5));
    EXPECT_EQ(path_at(152), in_folder("effects/viderid-effect3.pak"));
    // The stage must leave the preference as it found it, whichever way it was set.
    EXPECT_EQ(sprite::prefer_hd_archives, c.prefer_hd);
  }
}

TEST_F(EffectsStage, FailuresPrintTheirLinesRestoreThePreferenceAndHandOverStillRuns) {
  write_all_effects();
  // These three sheets are loaded in different ways, and each reports its failure in its own form:
  // two on the console, one in the log.
  for (const char* damaged : {"effects/viderid-effect3.pak", "effects/EffectAscension.pak", "effects/effect5.pak"}) {
    write_text(dir_.path() / damaged, "not an archive");
  }
  sprite::prefer_hd_archives = true;
  qm::test::LogCapture log;
  run();
  // Set to true beforehand so that a change would show: a failed viderid load must not leave the
  // preference switched off for later loads.
  EXPECT_TRUE(sprite::prefer_hd_archives);
  EXPECT_NE(console_.find("[make_effect_spr] FAILED effects/viderid-effect3: "), std::string::npos) << console_;
  EXPECT_NE(console_.find("[Ascension aura] FAILED: "), std::string::npos) << console_;
  EXPECT_EQ(log.count("Failed to load 'effects/effect5': "), 1u) << log.text();
  EXPECT_EQ(path_at(152), "(none)");
  EXPECT_EQ(path_at(207), "(none)");
  // A sheet that was not damaged still loads, so the failures do not end the stage.
  EXPECT_EQ(entry_at(TableId::effects, 260), 0);
  EXPECT_EQ(calls_, "spell_hd set_extra weather sound map3d ");
  EXPECT_EQ(stage_, 99);
  EXPECT_TRUE(done_);
}

TEST_F(EffectsStage, HandOverRunsOnAnEmptyInstallAndPastAThrowingService) {
  qm::test::LogCapture log;
  auto hand_over = recording_hand_over();
  // Two services throw, one at the start and one in the middle. Each loss stays with its own
  // service, and the ones after it still run.
  hand_over.spell_hd = [] { throw std::runtime_error("no spells"); };
  hand_over.bind_weather = [] { throw std::runtime_error("no weather"); };
  loading::run_effects_stage(tables_, {}, hand_over, stage_, done_);
  EXPECT_EQ(calls_, "set_extra sound map3d ");
  EXPECT_EQ(log.count("no weather"), 1u);
  // The stage has to report that it is done even with no archives and failing services, or loading
  // would never end.
  EXPECT_EQ(stage_, 99);
  EXPECT_TRUE(done_);
  EXPECT_EQ(table(TableId::effects).size(), 0u);
}

TEST_F(EffectsStage, StandardHandOverGivesTheSheetsAndMapToTheirServices) {
  EffectManager effects(nullptr);
  const std::int32_t view[2] = {0, 0};
  auto* map = reinterpret_cast<CMapData*>(&calls_);  // only stored, never read
  qm::test::RecordingRenderer recording_renderer(std::make_shared<qm::test::CallRecord>());
  qm::shared::render::IRenderer* renderer = &recording_renderer;
  // The weather service is a single shared object, so it is unbound first in case it was already
  // bound before this test.
  WeatherFx::instance().unbind();
  // The sound counter runs on for the whole process, so only the difference from this value says
  // anything.
  const int sound_loads = AudioManager::instance().sound_bank_loads();
  loading::run_effects_stage(tables_, {},
                             loading::standard_hand_over(&effects, table(TableId::effects), renderer, view, map),
                             stage_, done_);
  // Compares addresses: the manager refers to the loaded table itself and not to a copy, so the
  // table has to outlive it.
  EXPECT_EQ(effects.extra(), &table(TableId::effects));
  EXPECT_TRUE(WeatherFx::instance().bound());
  EXPECT_EQ(WeatherFx::instance().map_data(), map);
  EXPECT_EQ(AudioManager::instance().sound_bank_loads(), sound_loads + 1);
  // The renderer, the view and the map are local to this test. The service has to let go of them
  // before they are gone.
  WeatherFx::instance().unbind();
  EXPECT_FALSE(WeatherFx::instance().bound());
  EXPECT_EQ(WeatherFx::instance().map_data(), nullptr);

  // Without an effect manager the rest still runs.
  loading::run_effects_stage(tables_, {},
                             loading::standard_hand_over(nullptr, table(TableId::effects), renderer, view, map),
                             stage_, done_);
  EXPECT_TRUE(WeatherFx::instance().bound());
  // The sound bank is loaded again on the second run, with or without an effect manager.
  EXPECT_EQ(AudioManager::instance().sound_bank_loads(), sound_loads + 2);
  WeatherFx::instance().unbind();
}

// ---- the flag picture ----

std::vector<std::uint8_t> png_bytes(const sf::Image& image, const fs::path& at) {
  // The picture goes through a file to get real PNG bytes, the form in which the function under
  // test receives it.
  EXPECT_TRUE(image.saveToFile(at.string()));
  std::ifstream in(at, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(FlagImage, PureWhiteBecomesTransparentAndNothingElse) {
  qm::test::TempDir dir;
  sf::Image source;
  source.create(64, 2, sf::Color(255, 255, 255, 255));
  // Three pixels that must not change: a plain colour, a white that is off by one in blue, and a
  // pure white that is half transparent.
  source.setPixel(1, 0, sf::Color(200, 10, 10, 255));
  source.setPixel(2, 0, sf::Color(255, 255, 254, 255));
  source.setPixel(3, 0, sf::Color(255, 255, 255, 128));
  sf::Image out;
  ASSERT_TRUE(loading::prepare_flag_image(png_bytes(source, dir.path() / "flag.png"), out));
  EXPECT_EQ(out.getSize().x / 2, 32u);
  // The colour is cleared along with the alpha. The second pixel checked is the far corner, so the
  // whole picture is covered and not only its first row.
  EXPECT_EQ(out.getPixel(0, 0), sf::Color(0, 0, 0, 0));
  EXPECT_EQ(out.getPixel(63, 1), sf::Color(0, 0, 0, 0));
  EXPECT_EQ(out.getPixel(1, 0), sf::Color(200, 10, 10, 255));
  EXPECT_EQ(out.getPixel(2, 0), sf::Color(255, 255, 254, 255));
  EXPECT_EQ(out.getPixel(3, 0), sf::Color(255, 255, 255, 128));
}

TEST(FlagImage, EmptyOrUndecodableBytesLeaveTheImage) {
  // No bytes at all, and bytes that are not a picture.
  const std::vector<std::uint8_t> inputs[] = {{}, {'n', 'o', 't', ' ', 'p', 'n', 'g'}};
  for (const auto& bytes : inputs) {
    sf::Image image;
    image.create(3, 3, sf::Color::Red);
    EXPECT_FALSE(loading::prepare_flag_image(bytes, image));
    // The output already holds a picture, so its size and colour show that a failed call has not
    // touched it.
    EXPECT_EQ(image.getSize().x, 3u);
    EXPECT_EQ(image.getPixel(0, 0), sf::Color::Red);
  }
}

}  // namespace
