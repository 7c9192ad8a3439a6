// The talent banner, the HUD talent box and its tooltip, drawn to a
// recording renderer and recording sheets under a fake clock.
#include "client/windows/talents/talent_notice_banner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/assets/clock.h"
#include "client/core/settings/config_manager.h"
#include "client/render/screen_layout.h"
#include "client/windows/talents/class_talent_text.h"
#include "client/world/screen/render_pass_calls.h"
#include "tests/client/windows/npc/npc_window_fixture.h"
#include "tests/support/recording_sprite.h"

namespace {

// Each test puts a notice or talent state into the fixture's game, sets a fake clock, draws, and
// reads back what the text recorder and the two recording sheets caught. TalentBanner covers the
// timed banner, and TalentIcon builds on it for the HUD box and tooltip. draw_at empties those
// recorders before it draws, so its checks see a single frame; tests that call a drawing function
// directly clear texts themselves where an earlier draw would mislead. The banner sets the
// notice's kind to 0 once it has ended or cannot be shown, so several tests read that field as
// well.
constexpr int kBerserker = 1;
constexpr int kZiruzi = 7;

class TalentBanner : public qm::test::NpcWindowFixture {
 protected:
  TalentBanner() {
    // The source reads the clock member on every call, so a test moves time by assigning to it. It
    // captures this, which is why the destructor has to remove it before the fixture is gone.
    qm::shared::set_time_ms_source([this] { return clock; });
    class_sheet = new qm::test::RecordingSprite(240, 50, 50);
    tree_sheet = new qm::test::RecordingSprite(160, 64, 64);
    game.sprites.set(100, class_sheet);
    game.sprites.set(101, tree_sheet);
    game.in_world = 1;
  }
  ~TalentBanner() override {
    qm::shared::set_time_ms_source(nullptr);
    // The language lives in the shared configuration and outlasts the fixture, so a test that ends
    // in Spanish would otherwise change the texts of the next one.
    ConfigManager::get().display.language = 0;
  }
  // start is an absolute time on the fake clock, not a delay. It comes last here but is the first
  // member of the notice.
  void notice(std::uint8_t kind, std::uint8_t talent, std::uint8_t level, std::uint8_t points,
              std::int64_t start) {
    game.talent_notice = {static_cast<std::int32_t>(start), kind, talent, level, points};
  }
  void draw_at(std::int64_t t) {
    clock = t;
    texts.clear();
    class_sheet->clear();
    tree_sheet->clear();
    draw_talent_notice(&game);
  }
  bool drew(const std::string& s) const { return texts.last(s) != nullptr; }
  // Covers texts and the two sheets only. Plain rectangles go to the renderer's call list, which a
  // test must check separately.
  bool drew_nothing() const {
    return texts.draws.empty() && class_sheet->draws().empty() && tree_sheet->draws().empty();
  }
  int screen_w() const { return qm::shared::render::get_screen_layout().logical_width; }

  std::int64_t clock = 200000;
  qm::test::RecordingSprite* class_sheet = nullptr;
  qm::test::RecordingSprite* tree_sheet = nullptr;
};

TEST_F(TalentBanner, StartInTheFutureWaitsThenRunsItsFullTime) {
  notice(1, 0, 0, 1, 200000 + 608);
  draw_at(200000);
  EXPECT_TRUE(drew_nothing());
  EXPECT_EQ(game.talent_notice.kind, 1) << "a waiting notice stays";
  draw_at(200607);
  EXPECT_TRUE(drew_nothing());
  // At elapsed 0 the text is already recorded, with alpha 0, so drew finds it. The notice runs
  // 3400 ms: 3399 is the last millisecond drawn, and the draw at 3400 shows nothing and clears the
  // kind.
  draw_at(200608);
  EXPECT_TRUE(drew("+1 Point")) << "shows from its start, though faded in from 0";
  draw_at(200608 + 3399);
  EXPECT_TRUE(drew("+1 Point"));
  draw_at(200608 + 3400);
  EXPECT_TRUE(drew_nothing());
  EXPECT_EQ(game.talent_notice.kind, 0);
}

TEST_F(TalentBanner, PointsTitleAndLineFollowTheCount) {
  game.class_talent.unspent_points = 4;
  struct Case {
    std::uint8_t points;
    bool spanish;
    const char* title;
    const char* line;
    const char* detail;
  };
  const Case cases[] = {
      {1, false, "+1 Point", "Spend it in Talent of Oathmere", "Unspent points: 4"},
      {3, false, "+3 Points", "Spend them in Talent of Oathmere", "Unspent points: 4"},
      {1, true, "+1 Punto", "Úsalo en Talent of Oathmere", "Puntos sin usar: 4"},
      {2, true, "+2 Puntos", "Úsalos en Talent of Oathmere", "Puntos sin usar: 4"},
  };
  for (const Case& c : cases) {
    ConfigManager::get().display.language = c.spanish ? 1 : 0;
    notice(1, 0, 0, c.points, 200000);
    draw_at(201000);
    EXPECT_TRUE(drew(c.title)) << c.title;
    EXPECT_TRUE(drew(c.line)) << c.line;
    EXPECT_TRUE(drew(c.detail)) << c.detail;
    ASSERT_NE(texts.last(c.line), nullptr);
    EXPECT_EQ(texts.last(c.line)->font, -2);
  }
  bool icon = false;
  // draw_at cleared the sheet before every case, so these draws belong to the last case alone.
  for (const auto& d : class_sheet->draws()) icon |= d.frame == 158;
  EXPECT_TRUE(icon);
}

TEST_F(TalentBanner, TalentsOutsideTheirTableClearTheNotice) {
  // Pairs of kind and talent id. Id 13 lies past the table for kinds 2 and 3, 19 is one past the
  // 18 tree talents of kind 4, id 0 is no talent, and kind 9 is unknown.
  const std::uint8_t cases[][2] = {{2, 13}, {2, 0}, {3, 13}, {4, 19}, {4, 0}, {9, 1}};
  for (const auto& c : cases) {
    notice(c[0], c[1], 2, 0, 200000);
    draw_at(201000);
    EXPECT_TRUE(drew_nothing()) << int(c[0]) << "/" << int(c[1]);
    EXPECT_EQ(game.talent_notice.kind, 0);
  }
}

TEST_F(TalentBanner, LevelUpShowsTheNewLevelsGainsWithoutTheirNumeral) {
  notice(2, kBerserker, 3, 0, 200000);
  draw_at(201000);
  // The gains are asked for by a zero-based level, so 2 means level III. The text starts with the
  // five characters "III: ", which substr(5) drops because the banner draws the numeral on its
  // own.
  const std::string gains = talent_level_gains(game.class_talent, kBerserker, 2);
  ASSERT_EQ(gains.rfind("III: ", 0), 0u) << gains;
  EXPECT_TRUE(drew(gains.substr(5)));
  EXPECT_FALSE(drew(gains));
  EXPECT_TRUE(drew("Level"));
  EXPECT_TRUE(drew("III"));
  EXPECT_TRUE(drew("BERSERKER"));
  ASSERT_NE(texts.last("III"), nullptr);
  EXPECT_EQ(texts.last("III")->y, 144);
  EXPECT_EQ(texts.last("III")->font, -3);
  std::vector<int> frames;
  for (const auto& d : class_sheet->draws()) frames.push_back(d.frame);
  EXPECT_NE(std::find(frames.begin(), frames.end(), 1), frames.end()) << "icon of levels III and IV";
}

TEST_F(TalentBanner, TreeTalentAtLegendaryShowsItsLevelFive) {
  notice(4, kZiruzi, 5, 0, 200000);
  draw_at(201000);
  EXPECT_TRUE(drew("ZIRUZI"));
  EXPECT_TRUE(drew("Mastery"));
  EXPECT_TRUE(drew("Fury: Below 30 % HP, your hits ignore 20 % of the target's absorption."));
  ASSERT_EQ(tree_sheet->draws().size(), 1u);
  EXPECT_EQ(tree_sheet->draws()[0].frame, 20);
  // The tree sheet's 64 pixel frames are shrunk to the 50 pixels of the emblem. One second after
  // the start the pulse is over, so no extra factor remains.
  EXPECT_FLOAT_EQ(tree_sheet->draws()[0].scale(), 50.0f / 64.0f) << "past the pulse";
  bool gold_ring = false;
  for (const auto& d : class_sheet->draws()) {
    // Each draw of frame 149 overwrites the result, so the last one decides; with no such draw the
    // flag stays false and the test fails.
    if (d.frame == 149) gold_ring = d.params.tint_r == 0xD4 && d.params.tint_g == 0xA6 && d.params.tint_b == 0x4A;
  }
  EXPECT_TRUE(gold_ring);
}

TEST_F(TalentBanner, FadesInAndOut) {
  struct Case {
    std::int64_t elapsed;
    int alpha;
  };
  // Alpha rises over the first 300 ms and falls over the last 600. At 150 it is 255 * 150 / 300 =
  // 127.5, at 3100 it is 255 * 300 / 600 = 127.5, and at 3399 about 0.4. The tolerance of 1
  // absorbs the rounding.
  const Case cases[] = {{0, 0}, {150, 128}, {300, 255}, {1000, 255}, {2800, 255}, {3100, 128}, {3399, 0}};
  for (const Case& c : cases) {
    notice(1, 0, 0, 1, 200000);
    draw_at(200000 + c.elapsed);
    ASSERT_NE(texts.last("+1 Point"), nullptr) << c.elapsed;
    EXPECT_NEAR(texts.last("+1 Point")->colour.a, c.alpha, 1) << c.elapsed;
  }
}

TEST_F(TalentBanner, EmblemPulsesThenSettlesAroundTheTopCentre) {
  notice(1, 0, 0, 1, 200000);
  draw_at(200000);
  EXPECT_TRUE(class_sheet->draws().empty()) << "nothing shows at alpha 0";
  draw_at(200010);
  // Looks the ring up anew on each call, because draw_at clears the recorded draws and a pointer
  // from an earlier frame would be stale.
  const auto ring_at = [&]() -> const qm::test::RecordingSprite::Draw* {
    for (const auto& d : class_sheet->draws())
      if (d.frame == 149) return &d;
    return nullptr;
  };
  ASSERT_NE(ring_at(), nullptr);
  // 0.96875 is 1 - 10 / 320: ten milliseconds into a 320 ms pulse. The extra quarter shrinks with
  // the cube of the remaining share, giving about 1.227 here.
  EXPECT_NEAR(ring_at()->scale(), 1.0f + 0.25f * 0.96875f * 0.96875f * 0.96875f, 1e-4);
  draw_at(201000);
  ASSERT_NE(ring_at(), nullptr);
  EXPECT_FLOAT_EQ(ring_at()->scale(), 1.0f);
  // The emblem's centre is at half the screen width and y 104; 25 is half of the 50 pixel frame.
  EXPECT_EQ(ring_at()->x, screen_w() / 2 - 25);
  EXPECT_EQ(ring_at()->y, 104 - 25);
  int dots = 0;
  for (const auto& d : class_sheet->draws()) dots += d.frame == 152;
  EXPECT_EQ(dots, 18);
}

TEST_F(TalentBanner, TheGameScreenDrawsItOnlyInTheWorld) {
  notice(1, 0, 0, 1, 200000);
  // The clock is set directly because the drawing goes through the render pass instead of draw_at.
  // The recorders are still empty at this point, which the first check relies on. The second call
  // also shows that the one outside the world left the notice in place.
  clock = 201000;
  RenderPassCalls calls(*on_game);
  game.in_world = 0;
  calls.call(RenderCall::kTalentNotice);
  EXPECT_TRUE(drew_nothing());
  game.in_world = 1;
  calls.call(RenderCall::kTalentNotice);
  EXPECT_TRUE(drew("+1 Point"));
}

class TalentIcon : public TalentBanner {
 protected:
  TalentIcon() {
    game.talent_id = kBerserker;
    game.class_talent.levels[kBerserker] = 2;
  }
  // Returns the first text of size 12, which is how the cooldown is told apart from the level and
  // points in the box, or an empty string when none was drawn.
  std::string cooldown_shown() {
    texts.clear();
    draw_talent_icon(&game, 100, 500, 30, 41, 1.0f);
    for (const auto& t : texts.texts()) {
      if (t.size == 12) return t.text;
    }
    return "";
  }
};

TEST_F(TalentIcon, NothingWithoutAnEquippedTalent) {
  for (std::uint8_t id : {0, 13}) {
    game.talent_id = id;
    // Without this the renderer calls of the previous id, or of the setup, would still be listed
    // and the check for an empty list would mean nothing.
    recorded().calls().clear();
    const TalentHudRect r = draw_talent_icon(&game, 100, 500, 30, 41, 1.0f);
    const TalentHudPoint p = draw_talent_tooltip(&game, 300, 300);
    EXPECT_EQ(r.w, 0);
    EXPECT_EQ(p.x, 0);
    EXPECT_TRUE(drew_nothing());
    EXPECT_TRUE(recorded().calls().calls().empty());
  }
}

TEST_F(TalentIcon, CooldownTextForms) {
  struct Case {
    std::int32_t left_ms;
    const char* text;
  };
  // From one minute up the form is minutes and seconds. Below 10000 ms one decimal is kept, so
  // 9960 rounds to "10.0s", while 10400 and 10600 round to whole seconds. Zero or less draws no
  // text.
  const Case cases[] = {{75000, "1:15"}, {60000, "1:00"}, {9960, "10.0s"}, {10400, "10s"},
                        {10600, "11s"},  {500, "0.5s"},  {0, ""},         {-10, ""}};
  for (const Case& c : cases) {
    game.talent_cooldown_end = static_cast<std::int32_t>(clock) + c.left_ms;
    EXPECT_EQ(cooldown_shown(), c.text) << c.left_ms;
  }
}

TEST_F(TalentIcon, BoxShowsLevelPointsAndIcon) {
  game.class_talent.unspent_points = 3;
  // 5 of 10 fills 39 * 5 / 10 = 19 whole pixels. The bar covers y 521 to 539, and the box's last
  // row is 540.
  game.class_talent.exp_progress = 5;
  game.class_talent.exp_needed = 10;
  const TalentHudRect r = draw_talent_icon(&game, 100, 500, 30, 41, 1.0f);
  EXPECT_EQ(r.x, 100);
  EXPECT_EQ(r.h, 41);
  EXPECT_TRUE(drew("II"));
  EXPECT_TRUE(drew("+3"));
  ASSERT_EQ(class_sheet->draws().size(), 1u);
  EXPECT_EQ(class_sheet->draws()[0].frame, 93 + 3 * kBerserker);
  EXPECT_FLOAT_EQ(class_sheet->draws()[0].scale(), 26.0f / 35.0f);
  // The EXP bar: half of 39 pixels, ending a pixel above the bottom.
  EXPECT_NE(recorded().calls().find("renderer.fill_rect 132,521 2x19"), nullptr);
}

TEST_F(TalentIcon, TooltipStaysOnScreen) {
  const int w = screen_w();
  struct Case {
    int mouse_x, mouse_y;
    bool below;
  };
  // At y 30 there is no room above the mouse, so the tooltip goes 40 pixels below it, to y 70. The
  // last two cases put the mouse near the side edges, where a 230 pixel wide tooltip must be
  // pushed back to keep its 2 pixel margin.
  const Case cases[] = {{400, 30, true}, {400, 500, false}, {w - 5, 400, false}, {3, 400, false}};
  for (const Case& c : cases) {
    texts.clear();
    const TalentHudPoint p = draw_talent_tooltip(&game, c.mouse_x, c.mouse_y);
    if (c.below) {
      EXPECT_EQ(p.y, c.mouse_y + 40);
    }
    EXPECT_LT(p.y, c.mouse_y + 41);
    EXPECT_GE(p.x, 2) << c.mouse_x;
    EXPECT_LE(p.x + 230, w - 2) << c.mouse_x;
  }
}

TEST_F(TalentIcon, TooltipLinesTellTheState) {
  game.class_talent.exp_progress = 1200;
  game.class_talent.exp_needed = 5000;
  game.class_talent.unspent_points = 2;
  game.class_talent.exp_today = 300;
  game.class_talent.exp_daily_cap = 2000;
  draw_talent_tooltip(&game, 400, 400);
  EXPECT_TRUE(drew("Berserker · Level II · equipped"));
  EXPECT_TRUE(drew("Next point: 1,200 / 5,000"));
  EXPECT_TRUE(drew("2 unspent points"));
  EXPECT_TRUE(drew("ready"));
  EXPECT_TRUE(drew("Today: 300 / 2,000 talent EXP · Right-click: open"));
  EXPECT_FALSE(drew("Not your current class: no effect."));

  // The tooltip is drawn without draw_at, so the lines of the first state must be removed by hand.
  texts.clear();
  game.class_talent.dormant = 1;
  // An exp_needed of 0 alone brings the line for finished talents, although Berserker still stands
  // at level II here.
  game.class_talent.exp_needed = 0;
  // 61.5 seconds are left, which are rounded to 62 before the split into 1:02.
  game.talent_cooldown_end = static_cast<std::int32_t>(clock) + 61500;
  draw_talent_tooltip(&game, 400, 400);
  EXPECT_TRUE(drew("Berserker · Level II · dormant"));
  EXPECT_TRUE(drew("Not your current class: no effect."));
  EXPECT_TRUE(drew("All 3 talents at V"));
  EXPECT_TRUE(drew("ready in 1:02"));
}

}  // namespace
