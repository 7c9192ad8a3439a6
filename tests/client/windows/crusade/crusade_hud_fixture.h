// The war bar on an 800 x 600 screen with a fake clock, the window-less input
// and a renderer that keeps every box and every atlas cell asked for.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/core/settings/config_manager.h"
#include "client/windows/crusade/crusade_hud.h"
#include "tests/client/world/render/event_hud_fixture.h"

namespace qm::test {

struct AtlasDraw {
  float x, y, w, h;
  int src_x, src_y;
  qm::shared::render::RgbaColor tint;
};

class AtlasRecorder : public BoxRecorder {
 public:
  void draw_image(const char* path, float x, float y, float w, float h, std::int32_t sx,
                  std::int32_t sy, std::int32_t, std::int32_t,
                  const qm::shared::render::RgbaColor* c, bool, bool, const char*, float,
                  float) override {
    if (path == nullptr || std::string(path) != kCrusadeBarAtlas) return;
    atlas.push_back({x, y, w, h, sx, sy, c != nullptr ? *c : qm::shared::render::RgbaColor{}});
  }
  // Draws of icon `icon` with 44-pixel cells.
  std::vector<AtlasDraw> of_icon(int icon) const {
    const CrusadeIcon& i = kCrusadeIcons[static_cast<std::size_t>(icon)];
    std::vector<AtlasDraw> out;
    for (const AtlasDraw& d : atlas) {
      if (d.src_x == i.column * 44 && d.src_y == i.row * 44) out.push_back(d);
    }
    return out;
  }
  std::vector<AtlasDraw> atlas;
};

class CrusadeHudFixture : public EventHudFixture {
 protected:
  CrusadeHudFixture() {
    game.renderer = &rec;
    rec.image_sizes[kCrusadeBarAtlas] = {220, 220};
    ConfigManager::get().display.crusadeProgressBarStyle = 2;
  }
  ~CrusadeHudFixture() override {
    ConfigManager::get().display.crusadeProgressBarStyle = 2;
    game.renderer = nullptr;
  }
  CrusadeHudState& state() { return crusade_hud_state(); }
  // A report with every value given; the rest as a quiet war.
  void report(int seconds = 60, int shields_v = 8, int shields_z = 8, int mana_v = 3,
              int mana_z = 4, int needed = 10, int meteors_v = 0, int meteors_z = 0,
              int kills_v = 0, int kills_z = 0) {
    CrusadeHud::update(state(), seconds, static_cast<std::uint16_t>(shields_v),
                       static_cast<std::uint16_t>(shields_z), static_cast<std::uint16_t>(mana_v),
                       static_cast<std::uint16_t>(mana_z), static_cast<std::uint16_t>(needed),
                       static_cast<std::uint16_t>(meteors_v), static_cast<std::uint16_t>(meteors_z),
                       kills_v, kills_z);
  }
  void frame() {
    rec.boxes.clear();
    rec.atlas.clear();
    text.clear();
    CrusadeHud::render(state(), &rec);
  }
  // A tap: pressed and released in one frame, as a quick click arrives.
  void tap(int x, int y, int button = 0) {
    settle_input();
    input()->feed_mouse_position(x, y);
    input()->feed_mouse_down(button);
    input()->feed_mouse_up(button);
  }
  void hover(int x, int y) {
    settle_input();
    input()->feed_mouse_position(x, y);
  }
  // A tap is still seen in the frame after it; two frames let it go.
  void settle_input() {
    input()->begin_frame();
    input()->begin_frame();
  }
  bool drew_text(const std::string& t) const { return text.last(t) != nullptr; }

  AtlasRecorder rec;
};

}  // namespace qm::test
