// The boss cut-scene in the running game screen: bosses reported as the world
// pass and the boss bar report them, frames driven through the render pass's
// calls, voice lengths from a stand-in player, chat lines through the
// registered commands and ESC through the screen's key handling.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "client/core/settings/config_manager.h"
#include "client/effects/sprite_fx/temple_scene.h"
#include "client/media/audio_manager.h"
#include "client/windows/chat/chat_command_registry.h"
#include "client/windows/chat/chat_command_texts.h"
#include "client/windows/chat/event_message_log.h"
#include "client/windows/boss/boss_cinematic.h"
#include "client/world/render/world_layer_hooks.h"
#include "client/world/screen/render_pass_calls.h"
#include "tests/client/windows/npc/npc_window_fixture.h"
#include "tests/support/message_builder.h"
#include "tests/support/temp_dir.h"

namespace qm::test {
namespace {

constexpr std::uint32_t kMinute = 60'000;
constexpr std::uint16_t kBossId = 700;
constexpr std::int16_t kDemonType = 100;
constexpr std::int16_t kQueenType = 121;
constexpr int kEscape = 27;

// Counts bytes at 26 characters a second, so it suits only ASCII lines. "That is not fear. It is
// rage." has 29, about 1.115 s.
float typing_seconds(const std::string& text) {
  return static_cast<float>(text.size()) / 26.0f;
}

// Runs the real cut-scene logic on the fixture's clock. The scene record, sighting times, voice
// player, text measurer, temple scene and language are all shared by the whole program, so they
// are set up before each test and put back after it.
class BossCinematic : public NpcWindowFixture {
 protected:
  BossCinematic() {
    reset_boss_cinematics_for_tests();
    // Stands in for playing a voice: it notes the path, then returns the length in seconds, or 0
    // for a file the test did not list. Noting paths first makes failed tries and their order
    // visible in `played`.
    set_boss_voice_player_for_tests([this](const std::string& path) {
      played.push_back(path);
      const auto it = lengths.find(path);
      return it != lengths.end() ? it->second : 0.0f;
    });
    ConfigManager::get().display.language = 0;
    AudioManager::instance().set_sound_enabled(true);
    AudioManager::instance().clear_sound_file_requests();
    game.map_key = "default";
    // A scene whose heads reach 200 px to each side, 180 up and 20 down.
    std::ofstream(scene_dir.path() / "page.png") << "page";
    // The last four frame numbers are width 400, height 200 and the offset -200, -180, which gives
    // the reach stated above. The temporary stream closes at the end of the statement, so the file
    // is complete before its path is handed on.
    std::ofstream(scene_dir.path() / "scene.json")
        << R"({"pages": ["page.png"], "heads": [{"poses": {"stand": {"frames": [[0,0,0,400,200,-200,-180]]}}}]})";
    // Claims success without making a texture, so the page can hold plain text in place of a real
    // image.
    monster_fx::set_page_maker([](const std::vector<std::uint8_t>&, std::unique_ptr<sf::Texture>&) { return true; });
    TempleScene::reset_for_tests(scene_dir.path() / "scene.json");
  }
  // The voice player captured `this` and the temple scene was given a path in `scene_dir`. Both
  // are replaced here, while the members they refer to still exist.
  ~BossCinematic() override {
    reset_boss_cinematics_for_tests();
    set_boss_voice_player_for_tests({});
    set_cinematic_text_measurer_for_tests({});
    TempleScene::reset_for_tests();
    monster_fx::set_page_maker({});
    ConfigManager::get().display.language = 0;
    AudioManager::instance().set_sound_enabled(true);
  }

  const BossCinematicState& s() { return boss_cinematic_state(); }

  // The server's scene control for this map.
  void temple(int x, int y, std::uint8_t mode, std::uint32_t elapsed_ms) {
    MessageBuilder m(1, 3239);
    m.i16(6, static_cast<std::int16_t>(x)).i16(8, static_cast<std::int16_t>(y)).u8(10, mode).u32(12, elapsed_ms);
    TempleScene::on_notify(game, m.data(), m.size());
  }

  // One frame as the game screen runs it: the world pass reports the boss
  // where it stands, then the boss bar asks about it.
  void boss_frame(std::int16_t type = kDemonType, float hp = 1.0f, std::uint16_t id = kBossId) {
    // The position must be reported before the bar asks, as in a real frame. Four tiles right and
    // two up become an offset of 128, -64 pixels.
    world_layers::trigger_boss_cinematic(id, player().x + 4, player().y - 2);
    game.check_boss_encounter(static_cast<std::int16_t>(id), type, 0, hp);
  }
  // The boss first shown: the bar picks it, the next frame starts the scene.
  void first_sight(std::int16_t type = kDemonType) {
    boss_frame(type);
    boss_frame(type);
  }
  // Moves on from the current time, while overlay_at counts from the start of the scene whatever
  // the clock showed before.
  void overlay_after(float seconds) {
    now += static_cast<std::int64_t>(std::lround(seconds * 1000.0f));
    RenderPassCalls(*on_game).call(RenderCall::kBossCinematicOverlay);
  }
  // The overlay step at `seconds` since the start.
  void overlay_at(float seconds) {
    // The times passed in are often read from the record itself. Those after the next voice are
    // settled only when that voice starts, so a test has to step through the voices in order
    // before it relies on later times.
    now = static_cast<std::int64_t>(s().start_ms) + std::lround(seconds * 1000.0f);
    RenderPassCalls(*on_game).call(RenderCall::kBossCinematicOverlay);
  }
  // Looks at every request since the last clear, so a test that plays two scenes must clear the
  // list between them.
  bool roared() const {
    for (const std::string& p : AudioManager::instance().sound_file_requests()) {
      if (p.find("roar_") != std::string::npos) return true;
    }
    return false;
  }
  void escape() {
    input()->begin_frame();
    input()->feed_key_down(kEscape);
    on_game->on_key_down(kEscape);
    input()->feed_key_up(kEscape);
  }
  static std::string last_notice() { return EventMessageLog::instance().second().newest().text; }

  TempDir scene_dir;
  std::map<std::string, float> lengths;
  std::vector<std::string> played;
};

// Order matters here as well as content: the types are compared by position, and the last checks
// read rows 1 and 9 directly. Each first line must hold a "{}" for the player's name.
TEST(BossCinematicTable, TenRowsWithTheirPortraitsAndKeys) {
  const auto& rows = boss_cinematic_defs();
  const std::int16_t types[] = {100, 97, 81, 109, 66, 73, 101, 105, 121, 128};
  int female = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].key);
    EXPECT_EQ(rows[i].type, types[i]);
    EXPECT_EQ(std::string(rows[i].portrait_path),
              std::string("sprites/interface/boss_cine_") + rows[i].key + ".png");
    EXPECT_NE(std::strstr(rows[i].first_line, "{}"), nullptr);
    if (rows[i].female_reply != nullptr) ++female;
  }
  EXPECT_EQ(female, 1);
  EXPECT_STREQ(rows[9].key, "frostking");
  EXPECT_STREQ(rows[1].roar_path, "music/roar_eternal_dragon_cine.wav");
}

TEST(BossCinematicHelpers, StepsEasingAndCase) {
  EXPECT_FLOAT_EQ(linear_step(0.35f, 0.0f, 0.7f), 0.5f);
  EXPECT_FLOAT_EQ(linear_step(-1.0f, 0.0f, 0.7f), 0.0f);
  // With both ends equal there is no span to divide by, so the step becomes a switch: 0 below the
  // point, 1 from the point on.
  EXPECT_FLOAT_EQ(linear_step(2.0f, 2.0f, 2.0f), 1.0f);
  EXPECT_FLOAT_EQ(linear_step(1.9f, 2.0f, 2.0f), 0.0f);
  EXPECT_FLOAT_EQ(ease_in_out_cubic(0.25f), 4.0f * 0.25f * 0.25f * 0.25f);
  EXPECT_FLOAT_EQ(ease_in_out_cubic(0.5f), 0.5f);
  EXPECT_FLOAT_EQ(ease_in_out_cubic(1.0f), 1.0f);
  EXPECT_TRUE(equals_ignore_case("FrostKing", "frostking"));
  EXPECT_FALSE(equals_ignore_case("frostking", "frostkin"));
  // The two bytes are an upper and lower case accented E in Latin-1. They must not match, since in
  // UTF-8 text such bytes are only parts of characters.
  EXPECT_FALSE(equals_ignore_case("\xC9", "\xE9")) << "ASCII only";
}

TEST(BossCinematicText, NameFilledAsPlainText) {
  EXPECT_EQ(translate_with_name("{}... fear.", "Hero"), "Hero... fear.");
  EXPECT_EQ(translate_with_name("No name here.", "Hero"), "No name here.");
  // Only the first "{}" is filled. The name is never read as a format, so braces or a percent sign
  // in it come out unchanged, and doubled braces are no escape: the inner pair of "{{}}" is
  // replaced, leaving "{x}".
  EXPECT_EQ(translate_with_name("{} and {}", "A"), "A and {}");
  EXPECT_EQ(translate_with_name("Hi {}", "{:.1f}{}%s"), "Hi {:.1f}{}%s");
  EXPECT_EQ(translate_with_name("{{}}", "x"), "{x}");
}

TEST(BossCinematicText, WrapsAtTheLastSpaceOrMidWord) {
  // Ten pixels a character, whatever its bytes.
  set_cinematic_text_measurer_for_tests([](int, int, const std::string& t) {
    int n = 0;
    for (const char c : t) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return n * 10;
  });
  struct Case {
    const char* text;
    int width;
    std::vector<std::string> lines;
  };
  // At ten pixels a character, 50 pixels hold five. "ab cd" just fits and the space at the break
  // is dropped, while a word with no space is cut after five letters. The accented case has two
  // bytes a letter and still breaks only at its space. Empty text gives no lines rather than one
  // empty line.
  const std::vector<Case> cases = {
      {"hello world again", 50, {"hello", "world", "again"}},
      {"ab cd ef", 50, {"ab cd", "ef"}},
      {"abcdefghij", 50, {"abcde", "fghij"}},
      {"\xC3\xA9\xC3\xA9\xC3\xA9 \xC3\xA9\xC3\xA9", 40, {"\xC3\xA9\xC3\xA9\xC3\xA9", "\xC3\xA9\xC3\xA9"}},
      {"short", 432, {"short"}},
      {"", 432, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(wrap_cinematic_text(0, 15, c.text, c.width), c.lines);
  }
  // This test has no fixture to put the shared measurer back.
  set_cinematic_text_measurer_for_tests({});
}

TEST_F(BossCinematic, FirstSightPlaysAfterTheWorldPassHasDrawnTheBoss) {
  boss_frame();
  EXPECT_FALSE(boss_cinematic_active()) << "the bar picked it in the frame it appeared";
  boss_frame();
  ASSERT_TRUE(boss_cinematic_active());
  EXPECT_EQ(s().row->type, kDemonType);
  EXPECT_EQ(s().bound_id, static_cast<std::int16_t>(kBossId));
  EXPECT_TRUE(s().target_valid);
  EXPECT_FLOAT_EQ(s().offset_x, 4 * 32.0f);
  EXPECT_FLOAT_EQ(s().offset_y, -2 * 32.0f);
  EXPECT_EQ(s().first_lines, std::vector<std::string>{"Hero... I can smell the fear in your blood."});
  EXPECT_EQ(s().map_name, "default");
}

TEST_F(BossCinematic, TwentyMinutesOffScreenMakeABossNewAgain) {
  first_sight();
  ASSERT_TRUE(boss_cinematic_active());
  skip_boss_cinematic();

  // It stays on screen a while: its time keeps moving.
  for (int i = 0; i < 5; ++i) {
    now += kMinute;
    // Each sighting renews the boss's time, so the twenty minutes count from when it was last
    // seen, not from when its scene played.
    boss_frame();
  }
  EXPECT_FALSE(boss_cinematic_active());

  now += 19 * kMinute;
  boss_frame();
  EXPECT_FALSE(boss_cinematic_active()) << "back after 19 minutes";

  // The refused sighting at 19 minutes renewed the time as well, so the full wait runs again from
  // there.
  now += 20 * kMinute + 1;
  boss_frame();
  EXPECT_TRUE(boss_cinematic_active()) << "back after 20 minutes and 1 ms";
}

TEST_F(BossCinematic, NothingStartsForTheDeadOrUnknownOrWhenTheViewIsTaken) {
  boss_frame(kDemonType, 0.0f);
  boss_frame(kDemonType, 0.0f);
  EXPECT_FALSE(boss_cinematic_active()) << "no health left";
  boss_frame(42);
  boss_frame(42);
  EXPECT_FALSE(boss_cinematic_active()) << "not one of the ten";

  on_game->event_notices.invasion_active = 1;
  // Upper case against the map's "default" shows that the keys are compared without regard to
  // case.
  on_game->event_notices.invasion_map_key = "DEFAULT";
  first_sight();
  EXPECT_FALSE(boss_cinematic_active()) << "an invasion on this map";
  on_game->event_notices.invasion_map_key = "elsewhere";
  // The same boss plays at once although it was just turned away, so a blocked sighting must not
  // start its cooldown. The death screen case below relies on this too.
  first_sight();
  EXPECT_TRUE(boss_cinematic_active()) << "an invasion on another map";
  skip_boss_cinematic();
  on_game->event_notices.invasion_active = 0;

  // The scene that just played put this boss on cooldown. Without the reset the next check would
  // pass for the wrong reason.
  reset_boss_cinematics_for_tests();
  on_game->observer_mode = 1;
  game.observer_by_command = 1;
  first_sight();
  EXPECT_FALSE(boss_cinematic_active()) << "the restricted view";
  on_game->observer_mode = 0;
  game.observer_by_command = 0;

  dialogs().enable_dialog(dialog_id::kDeathScreen, 0, 0, 0, nullptr);
  ASSERT_TRUE(dialogs().is_enabled(dialog_id::kDeathScreen));
  first_sight();
  EXPECT_FALSE(boss_cinematic_active()) << "the death screen";
  dialogs().disable_dialog(dialog_id::kDeathScreen);
  first_sight();
  EXPECT_TRUE(boss_cinematic_active());
}

TEST_F(BossCinematic, OldSightingsArePrunedWhenAScenePlays) {
  first_sight(kDemonType);
  skip_boss_cinematic();
  // Boss 700 is now past the twenty-minute limit, so the scene for boss 800 removes its entry
  // while adding its own.
  now += 21 * kMinute;
  note_boss_position(800, player().x, player().y);
  game.check_boss_encounter(800, 128, 0, 1.0f);
  game.check_boss_encounter(800, 128, 0, 1.0f);
  note_boss_position(800, player().x, player().y);
  game.check_boss_encounter(800, 128, 0, 1.0f);
  ASSERT_TRUE(boss_cinematic_active());
  EXPECT_EQ(boss_seen_times().count(kBossId), 0u);
  EXPECT_EQ(boss_seen_times().count(800), 1u);
}

TEST_F(BossCinematic, TimelineWithoutVoicesRunsOnTypingTime) {
  ASSERT_TRUE(start_boss_cinematic_by_key(game, "blackdemon"));
  const float c1 = typing_seconds("Hero... I can smell the fear in your blood.");
  const float cr = typing_seconds("That is not fear. It is rage.");
  const float c2 = typing_seconds("Kneel, and your death will be swift.");
  // Voices start at 0.95 s, at the reply's start and at the second line's start. Each visit lands
  // just after one of them, and the start it triggers settles the times that the following visit
  // reads.
  overlay_at(0.96f);
  overlay_at(s().reply_start + 0.01f);
  overlay_at(s().second_start + 0.01f);
  EXPECT_EQ(s().voice_step, 3);
  // Without a voice a line lasts its typing time plus 1 s: 0.95 + 43 / 26 + 1 is about 3.604. The
  // reply starts at 3.754 and ends at 5.869, the second line runs from 5.989 to 8.374, and the
  // scene ends at about 9.074.
  const float t1 = 0.95f + c1 + 1.0f;
  const float t2 = t1 + 0.15f + std::max(cr + 1.0f, 1.0f);
  EXPECT_NEAR(s().first_end, t1, 1e-4);
  EXPECT_NEAR(s().reply_start, t1 + 0.15f, 1e-4);
  EXPECT_NEAR(s().reply_end, t2, 1e-4);
  EXPECT_NEAR(s().second_start, t2 + 0.12f, 1e-4) << "no first voice: the short gap";
  EXPECT_NEAR(s().second_end, t2 + 0.12f + c2 + 1.0f, 1e-4);
  EXPECT_NEAR(s().end, s().second_end + 0.7f, 1e-4);
  // All three files are asked for even though none has a length. A missing voice changes the
  // timing, not the steps.
  EXPECT_EQ(played, (std::vector<std::string>{"sounds/voice/boss_blackdemon_en_1.mp3",
                                              "sounds/voice/boss_blackdemon_en_reply_m.mp3",
                                              "sounds/voice/boss_blackdemon_en_2.mp3"}));
  EXPECT_TRUE(roared());
  overlay_at(s().end - 0.01f);
  EXPECT_TRUE(boss_cinematic_active());
  // The end itself is already outside the scene, which is still running 10 ms earlier.
  overlay_at(s().end);
  EXPECT_FALSE(boss_cinematic_active());
}

TEST_F(BossCinematic, VoicesStretchTheTimelineAndSoundOffShortensTheGap) {
  for (const bool sound : {true, false}) {
    SCOPED_TRACE(sound ? "sound on" : "sound off");
    reset_boss_cinematics_for_tests();
    played.clear();
    // Otherwise the roar of the first pass would still be listed, and the check before the reply's
    // end would fail in the second.
    AudioManager::instance().clear_sound_file_requests();
    AudioManager::instance().set_sound_enabled(sound);
    lengths = {{"sounds/voice/boss_frostking_en_1.mp3", 4.0f},
               {"sounds/voice/boss_frostking_en_reply_m.mp3", 3.0f},
               {"sounds/voice/boss_frostking_en_2.mp3", 5.0f}};
    ASSERT_TRUE(start_boss_cinematic_by_key(game, "frostking"));
    overlay_at(0.96f);
    // A voiced line lasts its voice plus 0.35 s, so the first ends at 5.3 and the reply at 5.3 +
    // 0.15 + 3.35 = 8.8.
    const float t1 = 0.95f + 4.0f + 0.35f;
    EXPECT_NEAR(s().first_end, t1, 1e-4);
    overlay_at(s().reply_start);
    const float t2 = t1 + 0.15f + 3.0f + 0.35f;
    EXPECT_NEAR(s().reply_end, t2, 1e-4);
    // The voice lengths are the same in both passes, so only the sound setting makes the
    // difference: the second line starts at 10.3 with sound and at 8.92 without.
    const float t3 = t2 + (sound ? 1.5f : 0.12f);
    EXPECT_NEAR(s().second_start, t3, 1e-4);
    overlay_at(s().reply_end - 0.01f);
    EXPECT_FALSE(roared()) << "the roar waits for the reply's end";
    overlay_at(s().reply_end);
    // The request is expected with sound off too.
    EXPECT_TRUE(roared());
    overlay_at(s().second_start);
    EXPECT_NEAR(s().second_end, t3 + 5.0f + 0.35f, 1e-4);
    EXPECT_NEAR(s().end, t3 + 5.35f + 0.7f, 1e-4);
    EXPECT_EQ(played.size(), 3u);
  }
}

TEST_F(BossCinematic, FocusFollowsTheTimeline) {
  ASSERT_TRUE(start_boss_cinematic_by_key(game, ""));
  // Half of the 0.7 s move to the boss; the easing also passes through 0.5 there.
  EXPECT_FLOAT_EQ(boss_cinematic_focus_weight(0.35f), 0.5f);
  EXPECT_FLOAT_EQ(boss_cinematic_focus_weight(s().first_end), 0.0f) << "the player answers";
  EXPECT_FLOAT_EQ(boss_cinematic_focus_weight(s().reply_end), 1.0f);
  EXPECT_FLOAT_EQ(boss_cinematic_focus_weight(s().end), 0.0f);
}

TEST_F(BossCinematic, AMissingLocalVoiceFallsBackToEnglish) {
  ConfigManager::get().display.language = 1;
  player().appearance_type = 5;
  // The Spanish first line is listed with only 0.2 s, and that counts as missing, so the English
  // file is tried next. At 1.5 s the Spanish reply is accepted and no second try follows.
  lengths = {{"sounds/voice/boss_viderid_es_1.mp3", 0.2f},
             {"sounds/voice/boss_viderid_en_1.mp3", 2.0f},
             {"sounds/voice/boss_viderid_es_reply_f.mp3", 1.5f}};
  ASSERT_TRUE(start_boss_cinematic_by_key(game, "VIDERID"));
  // Appearance type 5 is a female one. The voice file follows this at once, while the text keeps
  // the common reply because the female wording has no translation here.
  EXPECT_TRUE(s().female);
  EXPECT_EQ(s().reply_lines, std::vector<std::string>{"Then I will be the first."})
      << "the female reply is used only when translated";
  overlay_at(0.96f);
  EXPECT_FLOAT_EQ(s().first_voice, 2.0f);
  overlay_at(s().reply_start);
  EXPECT_FLOAT_EQ(s().reply_voice, 1.5f);
  EXPECT_EQ(played, (std::vector<std::string>{"sounds/voice/boss_viderid_es_1.mp3",
                                              "sounds/voice/boss_viderid_en_1.mp3",
                                              "sounds/voice/boss_viderid_es_reply_f.mp3"}));
}

TEST_F(BossCinematic, TheSceneEndsWhenTheMapChanges) {
  ASSERT_TRUE(start_boss_cinematic_by_key(game, "wyvern"));
  overlay_after(0.1f);
  EXPECT_TRUE(boss_cinematic_active());
  // The record keeps the map it started on. The next overlay frame finds a different key and ends
  // the scene, long before its time is up.
  game.map_key = "other";
  overlay_after(0.1f);
  EXPECT_FALSE(boss_cinematic_active());
}

TEST_F(BossCinematic, TheCameraPansByTheDefaultOffsetAndIsTakenBackAfterTheWorld) {
  ASSERT_TRUE(start_boss_cinematic_by_key(game, "frostking"));
  RenderPassCalls calls(*on_game);
  // Past the intro the pan is whole.
  now += 800;
  calls.call(RenderCall::kCameraPlacement);
  const std::int32_t panned_x = game.camera.x;
  const std::int32_t panned_y = game.camera.y;
  // Three tiles left and two up, in pixels. The applied pan is stored so that the step after the
  // world can subtract exactly what was added, whatever the easing gave in that frame.
  EXPECT_EQ(s().applied_x, -96);
  EXPECT_EQ(s().applied_y, -64);
  calls.call(RenderCall::kEndBossPan);
  EXPECT_EQ(game.camera.x, panned_x + 96);
  EXPECT_EQ(game.camera.y, panned_y + 64);
  EXPECT_EQ(s().applied_x, 0);

  skip_boss_cinematic();
  calls.call(RenderCall::kCameraPlacement);
  // The same position as after the pan was taken back, so undoing it left no remainder.
  EXPECT_EQ(game.camera.x, panned_x + 96) << "no pan without a scene";
  EXPECT_EQ(game.camera.y, panned_y + 64);
}

TEST_F(BossCinematic, ATempleSceneStartsTheQueenOnceWithinReach) {
  struct Case {
    std::uint32_t elapsed;
    int dx;
    int dy;
    bool starts;
  };
  // The limits are inclusive at 20 tiles across and 16 down. The time limit comes from the
  // pre-roll, which runs to 11'569 ms: at 10'069 there are 1.5 s left and the scene starts, one
  // millisecond later it does not.
  const std::vector<Case> cases = {
      {10'069, 0, 0, true},  {10'070, 0, 0, false}, {0, 20, 16, true},
      {0, 21, 0, false},     {0, 0, -17, false},    {0, -20, -16, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.elapsed << " " << c.dx << "," << c.dy);
    reset_boss_cinematics_for_tests();
    now += 20'000;  // a new run each time
    temple(player().x + c.dx, player().y + c.dy, 1, c.elapsed);
    std::int32_t x = 0;
    std::int32_t y = 0;
    // Asking for the camera offset is what starts the scene; the values returned do not matter
    // here.
    game.boss_cinematic_camera_offset(x, y);
    EXPECT_EQ(boss_cinematic_active(), c.starts);
    if (!c.starts) continue;
    EXPECT_EQ(s().row->type, kQueenType);
    EXPECT_NEAR(s().preroll, (11'569.0f - static_cast<float>(c.elapsed)) / 1000.0f, 1e-4);
    // The picture reaches 180 pixels up and 20 down, so its middle lies (180 - 20) / 2 = 80 from
    // the scene's anchor.
    EXPECT_FLOAT_EQ(s().preroll_offset_y, 80.0f);
    EXPECT_EQ(s().banner, "The final boss of the Serpent Temple has appeared!");
    EXPECT_GE(s().preroll_zoom, 1.0f);
    EXPECT_LE(s().preroll_zoom, 1.25f);

    // The same scene never starts twice.
    skip_boss_cinematic();
    game.boss_cinematic_camera_offset(x, y);
    EXPECT_FALSE(boss_cinematic_active());
  }
}

TEST_F(BossCinematic, TheTempleSceneBindsItsQueenAndCoolsHerDown) {
  temple(player().x + 3, player().y, 1, 2'000);
  std::int32_t x = 0;
  std::int32_t y = 0;
  game.boss_cinematic_camera_offset(x, y);
  ASSERT_TRUE(boss_cinematic_active());
  // The temple gives a place but no monster, so the scene starts unbound. The first queen reported
  // afterwards is bound to it and gets her sighting time.
  EXPECT_EQ(s().bound_id, 0);
  boss_frame(kQueenType);
  EXPECT_EQ(s().bound_id, static_cast<std::int16_t>(kBossId));
  EXPECT_EQ(boss_seen_times().count(kBossId), 1u);

  // Another queen within twenty minutes only gets her cooldown entry.
  skip_boss_cinematic();
  temple(player().x + 3, player().y, 2, 0);  // hidden: no longer running
  now += 10 * kMinute;
  note_boss_position(801, player().x, player().y);
  // Boss 801 has never been seen, which for another type would be enough to play. The queen's
  // recent scene holds her back, yet her own time is still noted.
  game.check_boss_encounter(801, kQueenType, 0, 1.0f);
  note_boss_position(801, player().x, player().y);
  game.check_boss_encounter(801, kQueenType, 0, 1.0f);
  EXPECT_FALSE(boss_cinematic_active());
  EXPECT_EQ(boss_seen_times().count(801), 1u);
}

TEST_F(BossCinematic, EscapeThroughTheGameSkipsTheScene) {
  ASSERT_TRUE(start_boss_cinematic_by_key(game, "malakor"));
  // Set after the start but still in time, since the first voice is only asked for at 0.95 s. The
  // key therefore arrives while that line is playing.
  lengths = {{"sounds/voice/boss_malakor_en_1.mp3", 3.0f}};
  overlay_at(1.0f);
  escape();
  EXPECT_FALSE(boss_cinematic_active());
  EXPECT_FALSE(window_open(19)) << "the key did nothing else";
}

TEST_F(BossCinematic, ClicksOnTheWorldAreReleasedWhileTheScenePlays) {
  const std::int16_t tile_x = static_cast<std::int16_t>(player().x + 2);
  // A command in flight: a left press only moves the destination.
  player().ready = 0;
  player().action = 1;
  game.hover_name = "Orc";
  const auto click = [&] {
    // Clears what an earlier click left, so the destination can equal the tile only if this click
    // set it.
    player().dest_x = 0;
    game.process_player_input(400, 300, tile_x, player().y, 1, 0);
    now += 16;
    game.process_player_input(400, 300, tile_x, player().y, 0, 0);
    now += 1000;
  };
  ASSERT_TRUE(start_boss_cinematic_by_key(game, "wyvern"));
  click();
  EXPECT_NE(player().dest_x, tile_x) << "no walk while the scene plays";
  skip_boss_cinematic();
  click();
  EXPECT_EQ(player().dest_x, tile_x) << "the same click walks afterwards";
}

class BossCinematicChat : public BossCinematic {
 protected:
  BossCinematicChat() { ChatCommandRegistry::instance().init(&game); }
  void line(const char* text) {
    // Empties the log so that last_notice reads only what this line produced; a command that says
    // nothing then gives an empty notice.
    EventMessageLog::instance().clear();
    game.submit_chat_line(text);
  }
};

TEST_F(BossCinematicChat, TheCineCommandPicksTheRow) {
  struct Case {
    const char* line;
    bool game_master;
    std::int16_t type;  // 0: nothing plays
    const char* notice;
  };
  const std::vector<Case> cases = {
      {"/cine FROSTKING", true, 128, ""},
      {"/cine", true, 100, ""},
      {"/cine slimeking", true, 105, ""},
      {"/cine grimlord", true, 0, chat_command_text::kUnknownBoss},
      {"/cine frostking", false, 0, chat_command_text::kGmOnly},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    reset_boss_cinematics_for_tests();
    player().is_game_master = c.game_master ? 1 : 0;
    line(c.line);
    EXPECT_EQ(last_notice(), c.notice);
    // Must stop the case on a mismatch, because the checks below follow `row`, which needs a
    // running scene.
    ASSERT_EQ(boss_cinematic_active(), c.type != 0);
    if (c.type == 0) continue;
    EXPECT_EQ(s().row->type, c.type);
    // A scene started by command has no monster behind it. It stays unbound, takes the speaker's
    // name from the table and uses the default offset of three tiles left and two up.
    EXPECT_EQ(s().bound_id, 0);
    EXPECT_EQ(s().speaker_name, s().row->display_name);
    EXPECT_FLOAT_EQ(s().offset_x, -96.0f);
    EXPECT_FLOAT_EQ(s().offset_y, -64.0f);
  }
}

}  // namespace
}  // namespace qm::test
