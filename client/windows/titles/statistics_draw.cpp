// How the statistics window draws: its tabs, the scrolling page band, the
// value rows of the GENERAL and EVENTS pages and the boss cards.
#include <algorithm>
#include <cstdint>
#include <string>

#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/core/game.h"
#include "client/core/game_queries.h"
#include "client/core/settings/config_manager.h"
#include "client/core/title_names.h"
#include "client/render/backend.h"
#include "client/render/input.h"
#include "client/render/renderer.h"
#include "client/render/screen_layout.h"
#include "client/render/text/styled_text.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/skin/skin_controls.h"
#include "client/ui/skin/window_skin.h"
#include "client/windows/chat/hint_tooltip.h"
#include "client/windows/titles/dialog_box_statistics.h"
#include "client/windows/titles/statistics_rows.h"
#include "client/windows/titles/statistics_store.h"
#include "client/windows/titles/title_tables.h"

namespace {

using qm::shared::render::RgbaColor;
namespace text = qm::shared::text;

constexpr int kHeaderHeight = 34;
constexpr int kTabFont = -3;
constexpr int kTabTop = 36;
constexpr int kTabWidth = 114;
constexpr int kTabHeight = 20;
constexpr int kPages = 3;
// page_content_height and the two page drawers add up these same advances, so a change here moves
// the scroll limit and the drawn rows together.
constexpr int kSectionAdvance = 22;
constexpr int kRowAdvance = 16;
constexpr int kBossTitleAdvance = 24;
constexpr int kCardWidth = 77;
constexpr int kCardHeight = 96;
// Cards are 77 wide and 96 high, so the steps of 83 and 102 leave a 6 pixel gap both ways.
constexpr int kCardStep = 83;
constexpr int kCardRowStep = 102;
constexpr int kGroupEndAdvance = 108;
constexpr int kPictureWidth = 69;
constexpr int kPictureHeight = 54;
// A picture's sprite number is the base plus the stride times the NPC type: type 10 gives 16444 +
// 560 = 17004.
constexpr std::int64_t kMonsterPictureBase = 16444;
constexpr std::int64_t kMonsterPictureStride = 56;
constexpr int kFirstPicturedType = 10;
constexpr int kScrollStep = 16;
constexpr int kTrackHeight = 417;

const char* const kTabLabels[kPages] = {"GENERAL", "BOSSES", "EVENTS"};

constexpr RgbaColor kSectionGold{0xD4, 0xA6, 0x4A, 0xFF};
constexpr RgbaColor kTabSelected{0xF0, 0xE8, 0xD6, 0xFF};
constexpr RgbaColor kTabHovered{0xE6, 0xD6, 0xB0, 0xFF};
constexpr RgbaColor kTab{0xA8, 0xA4, 0x9C, 0xFF};
constexpr RgbaColor kTabRule{0x54, 0x46, 0x34, 0xD9};
constexpr RgbaColor kLabel{0xAC, 0xB2, 0xBA, 0xFF};
constexpr RgbaColor kValue{0xDC, 0xDE, 0xE2, 0xFF};
constexpr RgbaColor kDim{0xDC, 0xDE, 0xE2, 0x73};
constexpr RgbaColor kPlus{0xFF, 0x9A, 0x3C, 0xFF};
constexpr RgbaColor kEmpty{0x8C, 0x86, 0x78, 0xFF};
constexpr RgbaColor kCardFill{0x00, 0x00, 0x00, 0x5A};
constexpr RgbaColor kCardEdge{0xD4, 0xA6, 0x4A, 0x5A};
constexpr RgbaColor kKills{0x3A, 0xD5, 0x58, 0xFF};
constexpr RgbaColor kTrack{0x1E, 0x1C, 0x18, 0xDC};
constexpr RgbaColor kThumb{0x96, 0x74, 0x38, 0xFF};

// The configured size is held to 10..30 before the smaller sizes are taken from it: 12 gives tabs
// 10 and small text 8, while 10 gives 8 and 6, which are raised to 9 and 8.
int font_size() { return std::clamp(ConfigManager::get().display.uiFontSize, 10, 30); }
int tab_size() { return std::clamp(font_size() - 2, 9, 28); }
int small_size() { return std::clamp(font_size() - 4, 8, 26); }

text::TextStyle style_of(const RgbaColor& colour, int size = 0) {
  text::TextStyle style;
  style.color = colour;
  style.size = size;
  return style;
}
int text_width(int font, const std::string& s, int size) {
  return static_cast<int>(static_cast<std::uint32_t>(text::measure_text(font, s.c_str(), size, false)));
}
void fill(qm::shared::render::IRenderer* r, int x, int y, int w, int h, const RgbaColor& c) {
  if (r != nullptr) r->fill_rect(x, y, w, h, &c);
}
bool in(int mx, int my, int x, int y, int w, int h) { return mx >= x && mx < x + w && my >= y && my < y + h; }

int screen_width(const CGame* game) {
  if (game != nullptr && game->renderer != nullptr) return game->renderer->get_width();
  return qm::shared::render::get_screen_layout().logical_width;
}

// The first present NPC table entry of that type; the cards show no name
// rather than a placeholder.
std::string npc_name(const CGame& game, int type) {
  // The type can come straight from a server record, so negative values and values past the table
  // are turned away before the index.
  if (type < 0 || static_cast<std::size_t>(type) >= game.npc_types.size()) return {};
  const auto& entry = game.npc_types[static_cast<std::size_t>(type)];
  return entry.present != 0 ? entry.name : std::string{};
}

// Measures a page without drawing it, because the scroll has to be limited before the page is
// placed. The sum must equal what draw_stat_rows or draw_bosses_page returns. GENERAL has 4
// sections and 30 values: 4 * 22 + 30 * 16 = 568.
int page_content_height(int page) {
  if (page != StatisticsStore::kBosses) {
    int h = 0;
    for (const StatRow& row : stat_row_tables::rows_of_page(page)) h += row.section != nullptr ? kSectionAdvance : kRowAdvance;
    return h;
  }
  int h = 0;
  for (const std::uint8_t group : {2, 1}) {
    int n = 0;
    for (const BossKillRecord& record : statistics_store().boss_kills) n += record.group == group ? 1 : 0;
    // After its first row a group of n cards has (n - 1) / 4 row steps, so 5 cards take 24 + 102 +
    // 108 = 234 pixels; an empty group has no title and takes nothing.
    if (n > 0) h += kBossTitleAdvance + kCardRowStep * ((n - 1) / 4) + kGroupEndAdvance;
  }
  return h;
}

}  // namespace

// Draws the title, then fills the rest of the width with a thin line made of 12 pieces, each
// fainter than the one before. A title that leaves no room is drawn alone.
void draw_fading_section_title(qm::shared::render::IRenderer* renderer, int x, int y, int width, const char* title) {
  if (title == nullptr) return;
  const int size = std::max(9, tab_size() - 1);
  const auto style = style_of(kSectionGold, size);
  text::draw_text(kTabFont, x, y, title, &style);
  const int w = text_width(kTabFont, title, size);
  const int r = width - w - 8;
  if (r <= 0 || renderer == nullptr) return;
  const int line_y = y + size / 2 + 2;
  for (int k = 0; k < 12; ++k) {
    // Alpha falls from 150 in the first piece to 12 in the last, (1800 - 150 * 11) / 12 in whole
    // numbers.
    const RgbaColor segment{0xD4, 0xA6, 0x4A, static_cast<std::uint8_t>((1800 - 150 * k) / 12)};
    // The extra pixel closes gaps left by whole-number division: with r = 100 the pieces start at
    // 0, 8, 16 and 25, but r / 12 is just 8.
    renderer->fill_rect(x + w + 8 + k * r / 12, line_y, r / 12 + 1, 1, &segment);
  }
}

// The wheel is applied and the scroll clamped before the page's top is worked out, so a turn shows
// in the same frame and cannot run past the end. The scrollbar comes after the page because it
// uses the height the drawer returns.
void DialogBox_Statistics::on_draw() {
  if (game == nullptr) return;
  auto* renderer = qm::shared::render::get_renderer();
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  const auto close_rect = window_close_button_rect(kWidth, kHeaderHeight);
  const bool close_hovered = is_mouse_in(close_rect.x, close_rect.y, close_rect.width, close_rect.height);
  draw_window_body(renderer, x, y, kWidth, kHeight, true);
  draw_window_header(renderer, x, y, kWidth, "Statistics", close_hovered, kHeaderHeight, true, nullptr);
  draw_tabs(mx, my);

  StatisticsStore& store = statistics_store();
  const int page = std::clamp(store.page, 0, kPages - 1);
  std::int32_t& page_scroll = scroll[static_cast<std::size_t>(page)];
  auto* input = qm::shared::render::get_input();
  DialogManager* dialogs = manager != nullptr ? manager : get_dialog_manager();
  // The wheel counts only over the band and while this is the top dialog, so a window lying over
  // this one keeps its wheel input.
  if (input != nullptr && input->get_wheel() != 0 && mx >= x + 8 && mx <= x + 352 && my >= y + kBandTop &&
      my <= y + kBandBottom && dialogs != nullptr && dialogs->get_top_dialog_id() == kId) {
    // A wheel value of 120 becomes -2 steps, 32 pixels towards the top; the reset keeps the same
    // turn from being applied again.
    page_scroll += (input->get_wheel() / -60) * kScrollStep;
    input->reset_wheel();
  }
  // The limit comes from this page's own height, not the page drawn last, so
  // a short page never cuts a longer page's kept position.
  max_scroll = std::max(0, page_content_height(page) - kBandHeight);
  page_scroll = std::clamp(page_scroll, 0, max_scroll);

  const int top = y + kBandTop - page_scroll;
  const int h = page == StatisticsStore::kBosses ? draw_bosses_page(top) : draw_stat_rows(page, top, mx, my);
  // 26 steps of 16 pixels count as one full view, and 10842 is 417 * 26, so the thumb takes 26 / o
  // of the track. With h = 568, o is 35 and the thumb is 309 high.
  const int o = std::max(1, h / kScrollStep);
  if (h > kBandHeight && o > 26) {
    fill(renderer, x + 349, y + kBandTop, 3, kTrackHeight, kTrack);
    const int height = std::max(16, 10842 / o);
    // In that case 108 pixels of track remain for 35 - 26 = 9 steps, so a scroll of 32 puts the
    // thumb 24 down. Multiplying before dividing keeps the fraction.
    const int thumb = y + kBandTop + (kTrackHeight - height) * (page_scroll / kScrollStep) / std::max(1, o - 26);
    fill(renderer, x + 349, thumb, 3, height, kThumb);
  }
  // The dash means an answer came without any boss record; before the first answer the page stays
  // blank.
  if (page == StatisticsStore::kBosses && store.loaded != 0 && store.boss_kills.empty()) {
    const auto style = style_of(kEmpty);
    text::draw_text_in_rect(0, x, y + 84, kWidth, 16, "-", &style, 5);
  }
}

void DialogBox_Statistics::draw_tabs(int mx, int my) {
  auto* renderer = qm::shared::render::get_renderer();
  const int size = tab_size();
  const int selected = statistics_store().page;
  for (int i = 0; i < kPages; ++i) {
    const int tx = x + 8 + kTabWidth * i;
    const int ty = y + kTabTop;
    const bool hovered = in(mx, my, tx, ty, kTabWidth, kTabHeight);
    const bool is_selected = i == selected;
    if ((is_selected || hovered) && renderer != nullptr) {
      draw_tab_glow(renderer, static_cast<float>(tx + kTabWidth / 2),
                    static_cast<float>(text_width(kTabFont, kTabLabels[i], size)), static_cast<float>(ty),
                    static_cast<float>(kTabHeight), !is_selected);
    }
    const auto style = style_of(is_selected ? kTabSelected : hovered ? kTabHovered : kTab, size);
    text::draw_text_in_rect(kTabFont, tx, ty, kTabWidth, kTabHeight, kTabLabels[i], &style, 5);
  }
  if (renderer == nullptr) return;
  renderer->fill_rect(x + 2, y + 57, 356, 1, &kTabRule);
  if (selected >= 0 && selected < kPages) {
    // 65 is the 8 pixel margin plus half a tab, 57, which puts the arrow at the middle of the
    // selected tab. It is drawn after the rule so that it lies on top.
    draw_tab_arrow(renderer, static_cast<float>(x + selected * kTabWidth + 65), static_cast<float>(y + kTabTop),
                   static_cast<float>(kTabHeight));
  }
}

// Walks all rows from top, which lies above the band once the page is scrolled. The returned
// height counts the rows left out too, since the scrollbar needs the full page.
int DialogBox_Statistics::draw_stat_rows(int page, int top, int mx, int my) {
  auto* renderer = qm::shared::render::get_renderer();
  const StatisticsStore& store = statistics_store();
  const bool loaded = store.loaded != 0;
  const int band_top = y + kBandTop;
  const int band_bottom = y + kBandBottom;
  // No clip area is set here, so a row that would stick out of the band at either end is left out
  // whole.
  const auto whole = [&](int c, int advance) { return c >= band_top && c + advance <= band_bottom; };
  const StatRow* hovered = nullptr;
  int hovered_top = 0;
  int c = top;
  for (const StatRow& row : stat_row_tables::rows_of_page(page)) {
    if (row.section != nullptr) {
      if (whole(c, kSectionAdvance)) draw_fading_section_title(renderer, x + 12, c + 4, 328, row.section);
      c += kSectionAdvance;
      continue;
    }
    if (whole(c, kRowAdvance)) {
      const std::int64_t raw = store.values[static_cast<std::size_t>(row.value)];
      const std::string label = std::string(row.label) + ":";
      const auto label_style = style_of(kLabel);
      text::draw_text(0, x + 20, c + 1, label.c_str(), &label_style);
      const std::string shown = stat_row_tables::value_text(row, raw, loaded);
      const auto value_style = style_of(!loaded || raw <= 0 ? kDim : kValue);
      text::draw_text_in_rect(0, x + 140, c + 1, 200, 16, shown.c_str(), &value_style, 2);
      if (row.is_new) {
        // Measured with the font and size the value is drawn in. The value's box ends at x + 340,
        // so the text starts at x + 340 - vw and the mark, two crossed rectangles, ends 5 pixels
        // before it.
        const int vw = text_width(0, shown, 0);
        fill(renderer, x + 330 - vw, c + 5, 4, 6, kPlus);
        fill(renderer, x + 329 - vw, c + 6, 6, 4, kPlus);
        if (in(mx, my, x + 14, c, 326, kRowAdvance)) {
          hovered = &row;
          hovered_top = c;
        }
      }
    }
    c += kRowAdvance;
  }
  // Drawn after the loop so that later rows cannot paint over the tooltip.
  if (hovered != nullptr) {
    draw_hint_tooltip(renderer, {x + 14, hovered_top, 326, kRowAdvance}, hovered->label,
                      stat_row_tables::kNewCounterText, screen_width(game));
  }
  return c - top;
}

// Goes through the records once per group, bosses first, and keeps the store's order within a
// group. Any change to the advances here has to be made in page_content_height as well.
int DialogBox_Statistics::draw_bosses_page(int top) {
  auto* renderer = qm::shared::render::get_renderer();
  const StatisticsStore& store = statistics_store();
  const int band_top = y + kBandTop;
  const int band_bottom = y + kBandBottom;
  const auto whole = [&](int c, int advance) { return c >= band_top && c + advance <= band_bottom; };
  int c = top;
  struct Group {
    std::uint8_t id;
    const char* title;
  };
  for (const Group group : {Group{2, "BOSSES"}, Group{1, "MINI BOSSES"}}) {
    int j = 0;
    for (const BossKillRecord& record : store.boss_kills) {
      if (record.group != group.id) continue;
      if (j == 0) {
        if (whole(c, kBossTitleAdvance)) draw_fading_section_title(renderer, x + 12, c + 4, 328, group.title);
        c += kBossTitleAdvance;
      } else if (j % 4 == 0) {
        c += kCardRowStep;
      }
      // j counts cards within the group: the sixth, j = 5, stands in the second row at x + 12 + 83
      // = x + 95.
      const int cx = x + 12 + kCardStep * (j % 4);
      // Counted before the visibility test, so a hidden card still holds its place and the cards
      // after it do not shift.
      ++j;
      if (!whole(c, kCardHeight)) continue;
      fill(renderer, cx, c, kCardWidth, kCardHeight, kCardFill);
      if (renderer != nullptr) renderer->draw_rect(cx, c, kCardWidth, kCardHeight, &kCardEdge, 1);
      const int t = record.npc_type;
      if (t >= kFirstPicturedType && game != nullptr) {
        auto* sprite = game->sprites.get(static_cast<std::uint64_t>(kMonsterPictureBase + kMonsterPictureStride * t));
        if (sprite != nullptr && sprite->frame_count() > 0) {
          const auto frame = sprite->frame_rect(0);
          const float fw = std::max(1.0f, static_cast<float>(frame.width));
          const float fh = std::max(1.0f, static_cast<float>(frame.height));
          // Capped at 1, so small pictures keep their size and larger ones shrink to the 69 by 54
          // box: a 138 by 54 frame gets 0.5 and becomes 69 by 27.
          const float scale = std::min({kPictureWidth / fw, kPictureHeight / fh, 1.0f});
          const int sw = static_cast<int>(fw * scale);
          const int sh = static_cast<int>(fh * scale);
          qm::shared::sprite::SpriteDrawParams params;
          params.ignore_pivot = true;
          params.scale = scale;
          sprite->draw(cx + (kCardWidth - sw) / 2, c + 4 + (kPictureHeight - sh) / 2, 0, &params);
        }
      }
      const std::string name = game != nullptr ? npc_name(*game, t) : std::string{};
      const auto name_style = style_of(kValue, small_size());
      text::draw_text_in_rect(0, cx + 2, c + 60, 73, 16, name.c_str(), &name_style, 5);
      // A negative count has to become 0 before the unsigned cast below, which would turn it into
      // a huge number.
      const std::int32_t kills = std::max(0, record.kills);
      const std::string kill_text =
          format_number_grouped(static_cast<std::uint64_t>(kills)) + (kills == 1 ? " kill" : " kills");
      const auto kill_style = style_of(kills > 0 ? kKills : kDim);
      text::draw_text_in_rect(0, cx + 2, c + 74, 73, 16, kill_text.c_str(), &kill_style, 5);
      // -1 means no mob title belongs to this NPC type, and the card then has no level line;
      // otherwise k also indexes the title counters.
      const int k = titles::mob_title_for_npc_type(t);
      if (k >= 0 && game != nullptr) {
        const int rank =
            qm::client::get_title_rank(static_cast<std::uint8_t>(k), game->titles.counters[static_cast<std::size_t>(k)]);
        if (rank > 0) {
          const std::string level = "Lv." + std::to_string(rank);
          const auto level_style = style_of(kLabel, small_size());
          text::draw_text_in_rect(0, cx + 2, c + 88, 73, 16, level.c_str(), &level_style, 5);
        }
      }
    }
    // c still stands at the top of the group's last card row, so this steps over the 96 pixel
    // cards and leaves 12 more.
    if (j > 0) c += kGroupEndAdvance;
  }
  return c - top;
}
