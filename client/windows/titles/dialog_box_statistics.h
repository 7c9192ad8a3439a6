// Window 124: the character's lifetime statistics on three pages, asked of
// the server on opening and every ten seconds while open.
#pragma once

#include <array>
#include <cstdint>

#include "client/ui/dialogs/dialog_box.h"

namespace qm::shared::render {
class IRenderer;
}

class DialogBox_Statistics : public IDialogBox {
 public:
  static constexpr int kId = 124;
  static constexpr int kWidth = 360;
  static constexpr int kHeight = 493;
  static constexpr std::uint16_t kRequestCommand = 2958;
  // More than this many ms after the last request the window asks again.
  static constexpr std::int64_t kRefreshAfterMs = 9999;
  // The page band: content scrolls under it and is drawn only where whole.
  static constexpr int kBandTop = 64;
  static constexpr int kBandBottom = 483;
  static constexpr int kBandHeight = kBandBottom - kBandTop;

  explicit DialogBox_Statistics(CGame* owner);

  void on_draw() override;
  bool on_click() override;
  void on_update() override;
  bool on_enable(int type, std::int64_t value1, int value2, const char* text) override;

  void request_statistics();
  void draw_tabs(int mx, int my);
  // Each returns the page content's height.
  int draw_stat_rows(int page, int top, int mx, int my);
  int draw_bosses_page(int top);

  std::int32_t request_time = 0;
  std::array<std::int32_t, 3> scroll{};
  std::int32_t max_scroll = 0;
};

// A section title in the window's gold with a line fading out to its right.
void draw_fading_section_title(qm::shared::render::IRenderer* renderer, int x, int y, int width, const char* text);
