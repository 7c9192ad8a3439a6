// The monster figure away from the world: the standing frames facing the
// viewer, fitted to the size and centred, stepping with time and phase, and
// nothing at all where there is no such monster to show.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>
#include <memory>

#include "client/assets/hd_rects.h"
#include "client/core/loading/sprite_keys.h"
#include "client/world/map/map_data.h"
#include "client/world/render/monster_figure.h"
#include "client/world/render/npc_markers.h"
#include "tests/client/game_fixture.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/recording_sprite.h"

namespace qm::test {
namespace {

constexpr int kStandingFacingViewer = 4;

// A sheet that counts the frame boxes asked of it (each plan asks for the
// box of the frame it shows) and notes the share of the frame each draw is
// made at.
class CountingSheet : public RecordingSprite {
 public:
  using RecordingSprite::RecordingSprite;
  qm::shared::sprite::FrameRect frame_rect(int frame) const override {
    ++asked;
    return RecordingSprite::frame_rect(frame);
  }
  void draw(int x, int y, int frame, const qm::shared::sprite::SpriteDrawParams* params) override {
    shares.push_back(qm::shared::sprite::hd_subframe_phase);
    RecordingSprite::draw(x, y, frame, params);
  }
  mutable int asked = 0;
  std::vector<float> shares;
};

class MonsterFigureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game.map_data = std::make_unique<CMapData>(nullptr);
    for (auto& row : game.map_data->frame_table) row[0] = ActionTiming{0, 100};
  }
  RecordingSprite* standing(int type, int frames, int w, int h) {
    auto* s = new RecordingSprite(frames, w, h);
    const int key = qm::loading_keys::npc_block_key(type) + kStandingFacingViewer;
    game.sprites.set(static_cast<std::uint64_t>(key), s);
    return s;
  }
  void draw(int appearance, float size, std::uint32_t time, std::int32_t phase) {
    draw_monster_figure(game, appearance, 200.0f, 100.0f, size, 5, 1, time, phase);
  }

  FreshStatics fresh;
  TestGame game;
};

TEST_F(MonsterFigureTest, TheStandingFrameIsFittedByItsLargerSideAndCentred) {
  // 40 x 80 with its top-left 20 left of and 70 above the draw point.
  RecordingSprite* sheet = standing(60, 1, 40, 80);
  sheet->set_frame_offset(-20, -70);
  draw(60, 22.0f, 0, 0);
  ASSERT_EQ(sheet->draws().size(), 1u);
  const auto& d = sheet->draws()[0];
  const float k = 22.0f / 80.0f;
  EXPECT_FLOAT_EQ(d.scale(), k);
  EXPECT_TRUE(d.params.ignore_pivot);
  // The frame's middle lands on (200, 100): its top-left 20k left and 40k up.
  const float left = 200.0f - 20.0f * k;
  const float top = 100.0f - 40.0f * k;
  EXPECT_FLOAT_EQ(static_cast<float>(d.x) + d.params.offset_x, left);
  EXPECT_FLOAT_EQ(static_cast<float>(d.y) + d.params.offset_y, top);

  // A wide frame is fitted by its width.
  sheet->clear();
  sheet->set_frame_size(64, 16);
  sheet->set_frame_offset(0, 0);
  draw(60, 32.0f, 0, 0);
  ASSERT_EQ(sheet->draws().size(), 1u);
  EXPECT_FLOAT_EQ(sheet->draws()[0].scale(), 0.5f);
  EXPECT_EQ(sheet->draws()[0].x, 200 - 16);
  EXPECT_EQ(sheet->draws()[0].y, 100 - 4);
}

TEST_F(MonsterFigureTest, FramesStepWithTimePlusPhase) {
  RecordingSprite* sheet = standing(70, 4, 32, 32);
  game.map_data->frame_table[70][0] = ActionTiming{3, 100};
  struct Case {
    std::uint32_t time;
    std::int32_t phase;
    int frame;
  };
  const Case cases[] = {{0, 0, 0},     {99, 0, 0},   {100, 0, 1},  {250, 0, 2},
                        {0, 137, 1},   {250, 137, 3}, {0, 685, 2}, {400, 0, 0},
                        {1000, 274, 0}};
  for (const Case& c : cases) {
    sheet->clear();
    draw(70, 24.0f, c.time, c.phase);
    ASSERT_EQ(sheet->draws().size(), 1u);
    EXPECT_EQ(sheet->draws()[0].frame, c.frame) << c.time << " + " << c.phase;
  }
  // Two spots side by side with different phases are not in step.
  sheet->clear();
  draw(70, 24.0f, 500, 0);
  draw(70, 24.0f, 500, 137);
  ASSERT_EQ(sheet->draws().size(), 2u);
  EXPECT_NE(sheet->draws()[0].frame, sheet->draws()[1].frame);
}

TEST_F(MonsterFigureTest, NothingWithoutAMonsterToShow) {
  RecordingSprite* zero = standing(0, 4, 32, 32);
  RecordingSprite* shown = standing(80, 4, 32, 32);
  // The minimap's icon sheet does not stand in for a missing figure.
  auto* icons = new RecordingSprite(200, 26, 26);
  game.sprites.set(50, icons);
  draw(0, 24.0f, 0, 0);
  draw(-3, 24.0f, 0, 0);
  draw(81, 24.0f, 0, 0);
  draw(80, 0.0f, 0, 0);
  EXPECT_TRUE(zero->draws().empty());
  EXPECT_TRUE(shown->draws().empty());
  EXPECT_TRUE(icons->draws().empty());
  // An empty standing frame gives nothing to fit to.
  shown->set_frame_size(0, 0);
  draw(80, 24.0f, 0, 0);
  EXPECT_TRUE(shown->draws().empty());
  // Nor is anything drawn before a map's animation table exists.
  shown->set_frame_size(32, 32);
  game.map_data.reset();
  draw(80, 24.0f, 0, 0);
  EXPECT_TRUE(shown->draws().empty());
}

TEST_F(MonsterFigureTest, AKeptFigureIsPlannedAgainOnlyWhenItsFrameSheetOrPlaceChanges) {
  auto* sheet = new CountingSheet(4, 32, 40);
  game.sprites.set(static_cast<std::uint64_t>(qm::loading_keys::npc_block_key(70) +
                                              kStandingFacingViewer),
                   sheet);
  game.map_data->frame_table[70][0] = ActionTiming{3, 100};
  KeptMonsterFigure kept;
  float x = 200.0f;
  float size = 24.0f;
  // Each draw beside the same figure drawn without anything kept.
  const auto both = [&](std::uint32_t time) {
    const NpcBodySheet found = find_npc_body_sheet(game, 70);
    sheet->clear();
    sheet->shares.clear();
    sheet->asked = 0;
    draw_kept_monster_figure(game, found, kept, x, 100.0f, size, time, 137);
    const int plans = sheet->asked;
    draw_monster_figure_on(game, found, x, 100.0f, size, time, 137);
    EXPECT_EQ(sheet->draws().size(), 2u) << time;
    if (sheet->draws().size() == 2u) {
      const auto& a = sheet->draws()[0];
      const auto& b = sheet->draws()[1];
      EXPECT_EQ(a.x, b.x) << time;
      EXPECT_EQ(a.y, b.y) << time;
      EXPECT_EQ(a.frame, b.frame) << time;
      EXPECT_FLOAT_EQ(a.scale(), b.scale()) << time;
      EXPECT_FLOAT_EQ(a.params.offset_x, b.params.offset_x) << time;
      EXPECT_FLOAT_EQ(a.params.offset_y, b.params.offset_y) << time;
      EXPECT_EQ(sheet->shares.size(), 2u);
      if (sheet->shares.size() == 2u) {
        EXPECT_EQ(sheet->shares[0], sheet->shares[1]) << time;
      }
    }
    return plans;
  };
  struct Step {
    const char* name;
    std::function<void()> change;
    std::uint32_t time;
    int plans;
  };
  const Step steps[] = {
      {"the first draw", [] {}, 0, 1},
      {"the same frame", [] {}, 0, 0},
      {"later in the same frame", [] {}, 50, 0},
      {"the next frame", [] {}, 70, 1},
      {"still that frame", [] {}, 150, 0},
      {"round to the first frame again", [] {}, 263, 1},
      {"moved", [&] { x = 210.0f; }, 263, 1},
      {"grown", [&] { size = 30.0f; }, 263, 1},
      {"the sheet's frames resized", [&] { sheet->set_frame_size(20, 20); }, 263, 1},
      {"as it was", [] {}, 264, 0},
      {"the frame's time in the map's table",
       [&] { game.map_data->frame_table[70][0] = ActionTiming{3, 60}; }, 264, 1},
      {"its frames fewer", [&] { sheet->set_frame_count(2); }, 264, 1},
      {"the clock gone back to a time of that frame", [] {}, 0, 0},
      {"on again in that frame", [] {}, 10, 0},
  };
  for (const Step& step : steps) {
    step.change();
    EXPECT_EQ(both(step.time), step.plans) << step.name;
  }
  // Another sheet in the slot (made while the first is still held, so never
  // at its address) is planned from.
  auto* other = new CountingSheet(4, 16, 16);
  game.sprites.set(static_cast<std::uint64_t>(qm::loading_keys::npc_block_key(70) +
                                              kStandingFacingViewer),
                   other);
  const NpcBodySheet found = find_npc_body_sheet(game, 70);
  other->asked = 0;
  draw_kept_monster_figure(game, found, kept, x, 100.0f, size, 264, 137);
  EXPECT_EQ(other->asked, 1);
  ASSERT_EQ(other->draws().size(), 1u);
  EXPECT_FLOAT_EQ(other->draws()[0].scale(), size / 16.0f);
}

}  // namespace
}  // namespace qm::test
