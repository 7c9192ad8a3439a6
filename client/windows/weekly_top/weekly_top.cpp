/*
 * Draws the ranked figures during the world pass and the tooltip after it. The two passes share
 * one hovered index into weekly_top_list(): drawing a figure sets it when the mouse is inside the
 * rectangle just drawn, and the tooltip takes and clears it. The tooltip therefore has to run
 * after the figures of the same frame. The index may outlive the record it pointed to, so it is
 * checked again before use.
 */
#include "client/windows/weekly_top/weekly_top.h"

#include <algorithm>
#include <string>

#include "client/assets/clock.h"
#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/base/static_reset.h"
#include "client/core/game.h"
#include "client/render/renderer.h"
#include "client/render/text/styled_text.h"
#include "client/render/view_projection.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/hud/currency_text.h"
#include "client/world/render/standing_figure.h"

namespace {

namespace render = qm::shared::render;
namespace text = qm::shared::text;

constexpr std::int64_t kIdleFrameMs = 200;
constexpr int kIdleFrames = 4;
constexpr std::uint64_t kGroundSprite = 0;
constexpr int kGroundFrame = 1;
constexpr std::uint64_t kBadgeSprite = 96;
constexpr int kNameFont = -1;
constexpr int kNameSize = 26;

// A function-local static exists from its first use, so the reset callback can reach it whatever
// the order in which static objects are set up.
std::optional<std::size_t>& hovered() {
  static std::optional<std::size_t> at;
  return at;
}
[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] { hovered().reset(); });

// The figure is drawn anchored at its own screen point; the pass's anchor and
// the body rectangle it keeps come back afterwards.
class FigureScope {
 public:
  // The state and rectangle are saved in the initialiser list, before the body locks the anchor to
  // (x, y). The destructor puts both back on every way out of draw_figure, including the early
  // return.
  FigureScope(CGame& game, int x, int y)
      : game_(game), saved_(render::save_sprite_draw_state()), rect_(game.last_drawn_rect) {
    render::SpriteDrawState anchored = saved_;
    anchored.options.anchor_locked = true;
    anchored.options.anchor_x = static_cast<float>(x);
    anchored.options.anchor_y = static_cast<float>(y);
    render::restore_sprite_draw_state(anchored);
  }
  ~FigureScope() {
    game_.last_drawn_rect = rect_;
    render::restore_sprite_draw_state(saved_);
  }
  // A copy would restore the saved state a second time, at the end of its own life.
  FigureScope(const FigureScope&) = delete;
  FigureScope& operator=(const FigureScope&) = delete;

 private:
  CGame& game_;
  render::SpriteDrawState saved_;
  DrawnRect rect_;
};

// An empty rectangle contains nothing. Right and bottom edges are excluded: x = 100 with width 10
// covers 100 to 109.
bool contains(const DrawnRect& r, int x, int y) {
  return r.width > 0 && r.height > 0 && x >= r.x && y >= r.y && x < r.x + r.width &&
         y < r.y + r.height;
}

// A measurement carries the width in its low 32 bits and the height in its high 32 bits:
// 0x0000000C00000050 is 80 wide and 12 high.
int text_width(std::uint64_t measured) { return static_cast<int>(measured & 0xFFFFFFFFu); }
int text_height(std::uint64_t measured) { return static_cast<int>(measured >> 32); }

void draw_figure(CGame& game, std::size_t index, const WeeklyTopEntry& entry, int x, int y) {
  const FigureScope scope(game, x, y);
  // Drawn before the figure so that it lies beneath it; the figure is drawn even if this sprite is
  // not there.
  if (qm::shared::sprite::ISprite* ground = game.effect_sprites.get(kGroundSprite)) {
    qm::shared::sprite::SpriteDrawParams faint;
    faint.alpha = 0.5f;
    ground->draw(x, y, kGroundFrame, &faint);
  }
  StandingFigure figure;
  figure.kind = entry.look;
  figure.look = entry.appearance;
  figure.combat = 0;
  figure.direction = entry.direction;
  // Each frame lasts 200 ms and the cycle 800 ms: at 1000 ms, 1000 / 200 = 5 and 5 % 4 gives frame
  // 1. All figures read the same clock and step together.
  figure.frame = static_cast<int>((qm::shared::get_time_ms() / kIdleFrameMs) % kIdleFrames);
  // Cleared first so that the hover test below cannot match a rectangle left by something drawn
  // earlier.
  game.last_drawn_rect = DrawnRect{};
  if (!draw_standing_figure(game, figure, x, y, nullptr)) return;
  if (contains(game.last_drawn_rect, scaled_mouse_x(), scaled_mouse_y())) hovered() = index;
}

}  // namespace

std::optional<std::size_t> weekly_top_hovered() { return hovered(); }

void draw_weekly_top_figure(CGame& game, int tile_x, int tile_y, int x, int y) {
  const WeeklyTopList& list = weekly_top_list();
  for (std::size_t i = 0; i < list.size(); ++i) {
    const WeeklyTopEntry& e = list[i];
    if (!e.active || e.tile_x != tile_x || e.tile_y != tile_y) continue;
    // The map is compared last, once the cheaper tile numbers have matched.
    if (!weekly_top_on_map(e, game.map_key)) continue;
    draw_figure(game, i, e, x, y);
  }
}

void draw_weekly_top_tooltip(CGame& game) {
  const std::optional<std::size_t> at = hovered();
  // Cleared before any early return, so a hover never carries over into the next frame.
  hovered().reset();
  if (!at || *at >= kWeeklyTopSlots || game.renderer == nullptr) return;
  const WeeklyTopEntry& e = weekly_top_list()[*at];
  if (!e.active) return;
  const std::string title = weekly_top_title(e);
  const std::string stats = weekly_top_statistics(e);

  const std::uint64_t title_box = text::measure_text(0, title.c_str(), 0, false);
  const std::uint64_t name_box = text::measure_text(kNameFont, e.name.c_str(), kNameSize, false);
  const std::uint64_t stats_box = text::measure_text(0, stats.c_str(), 0, false);
  const int th = text_height(title_box);
  const int nh = text_height(name_box);
  const int sh = text_height(stats_box);
  // The statistics are drawn as currency text, so their width comes from the matching function;
  // measure_text supplies only their height.
  const int stats_width = currency_text_width(&game, 0, stats.c_str(), 0) + 8;
  // Title and name start 40 pixels in, leaving the badge column free even when there is no badge;
  // the statistics start 8 in. The box adds 8 more on the right.
  const int cw = std::max({text_width(title_box) + 40, text_width(name_box) + 40, stats_width});
  const int g = th + nh + 8;
  // With heights of 16 for the title, 28 for the name and 16 for the statistics, g is 52 and bh is
  // 16 + 52 + 28 = 96. The statistics then start at 60 + 11 = 71 and end at 87, 9 pixels above the
  // bottom edge. The minimum of 30 keeps room for the badge.
  const int bh = sh + std::max(g, 30) + 28;

  render::IRenderer& r = *game.renderer;
  const WeeklyTopBox box =
      weekly_top_tooltip_box(scaled_mouse_x(), scaled_mouse_y(), cw, bh, r.get_width(), r.get_height());
  const render::RgbaColor back{0, 0, 0, 200};
  const render::RgbaColor frame{80, 60, 30, 200};
  r.fill_rect(box.x, box.y, box.width, box.height, &back);
  r.draw_rect(box.x, box.y, box.width, box.height, &frame, 1);

  text::TextStyle title_style;
  title_style.color = e.rank == 1 ? render::RgbaColor{200, 168, 55, 255}
                                  : render::RgbaColor{195, 204, 216, 255};
  text::draw_text(0, box.x + 40, box.y + 8, title.c_str(), &title_style);
  text::TextStyle name_style;
  name_style.color = {246, 244, 236, 255};
  name_style.size = kNameSize;
  text::draw_text(kNameFont, box.x + 40, box.y + 8 + th + 8, e.name.c_str(), &name_style);
  const int ny = box.y + 16 + th + nh;

  if (e.badge == 1 || e.badge == 2) {
    if (qm::shared::sprite::ISprite* badge = game.sprites.get(kBadgeSprite)) {
      badge->draw(box.x + 8, box.y + std::max(0, (g - 30) / 2) + 8, e.badge - 1, nullptr);
    }
  }
  const render::RgbaColor rule{65, 48, 22, 180};
  r.fill_rect(box.x + 8, ny + 6, cw - 8, 1, &rule);
  text::TextStyle stats_style;
  stats_style.color = {200, 200, 200, 255};
  draw_currency_text_at(&game, 0, box.x + 8, ny + 11, stats.c_str(), stats_style);
}
