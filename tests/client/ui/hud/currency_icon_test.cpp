// A currency icon's size for a text size, and the width it takes: measured
// without drawing, the same width the drawing reports.
#include "client/ui/hud/currency_icon.h"

#include <gtest/gtest.h>

#include <memory>

#include "client/core/settings/config_manager.h"
#include "client/render/backend.h"
#include "tests/support/recording_backend.h"

namespace {

TEST(CurrencyIcon, SizeFollowsTheTextUpToSeventeen) {
  int& setting = ConfigManager::get().display.uiFontSize;
  const int saved = setting;
  setting = 12;
  struct Case {
    int font_size;
    int icon;
  };
  const Case cases[] = {{12, 14}, {9, 11}, {6, 7}, {14, 16}, {15, 17}, {30, 17}, {0, 14}, {-3, 14}};
  for (const Case& c : cases) EXPECT_EQ(currency_icon_size(c.font_size), c.icon) << c.font_size;
  setting = saved;
}

TEST(CurrencyIcon, WidthIsWhatDrawingTakes) {
  qm::test::RecordingRendererScope scope(std::make_shared<qm::test::CallRecord>());
  ASSERT_TRUE(scope.ok());
  auto& renderer = *static_cast<qm::test::RecordingRenderer*>(qm::shared::render::get_renderer());
  renderer.image_sizes["sprites/effects/cur_ek.png"] = {20, 10};
  struct Case {
    int type;
    int size;
    int width;
  };
  // Gold and coins need the game's item pictures; without a game they take nothing.
  const Case cases[] = {{currency::kEnemyKills, 14, 31}, {currency::kEnemyKills, 0, 0},
                        {currency::kMajestic, 14, 0},    {currency::kGold, 14, 0},
                        {9, 14, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(currency_icon_width(nullptr, c.type, c.size), c.width) << c.type << " at " << c.size;
    EXPECT_EQ(draw_currency_icon(nullptr, c.type, 0, 50, c.size, 1.0f), c.width) << c.type << " at " << c.size;
  }
}

}  // namespace
