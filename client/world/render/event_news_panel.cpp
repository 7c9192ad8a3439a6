// The world news panel: one line of news under the arena banner for seven
// seconds, with a portrait (a bounty target's head, a guild's mark or crest,
// invasion leaders' faces) and a close box. Hovering does not hold it.
#include "client/world/render/event_news_panel.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "client/assets/clock.h"
#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/core/game.h"
#include "client/render/renderer.h"
#include "client/render/screen_layout.h"
#include "client/render/text/styled_text.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/nine_slice.h"
#include "client/ui/skin/skin_table.h"
#include "client/ui/skin/window_skin.h"
#include "client/ui/ui_theme.h"
#include "client/ui/frontend/login_look/front_end_text.h"
#include "client/windows/options/format_thousands.h"
#include "client/world/hud/hud_draw.h"
#include "client/world/notify/guild_mark_cache.h"
#include "client/world/render/arena_hud.h"
#include "client/world/render/invasion_hud.h"
#include "client/world/render/label_text.h"
#include "client/world/render/standing_figure.h"
#include "client/world/screen/screen_on_game.h"

namespace {

using qm::shared::render::RgbaColor;

// Draws the current world news line and handles clicks on it, with event_notices as the shared
// source. Each draw works out the age of the news, builds coloured text runs, measures them to
// size and centre the panel, and then paints background, portrait, label, text and close box in
// that order. The draw also stores the panel and close box positions, and click_event_news_panel
// tests the mouse against those stored values. Either the timeout or the close box sets
// news_closed, which stops both methods.
constexpr RgbaColor kGold{212, 176, 84, 255};
constexpr RgbaColor kNormal{222, 216, 204, 255};
constexpr RgbaColor kSeparator{150, 140, 120, 255};
constexpr RgbaColor kFinalAssault{255, 226, 60, 255};
constexpr RgbaColor kFirstTown{230, 96, 86, 255};
constexpr RgbaColor kSecondTown{120, 178, 255, 255};
constexpr RgbaColor kWhite{255, 255, 255, 255};
constexpr RgbaColor kAccentDefault{88, 194, 255, 255};

constexpr char kSeparatorText[] = "  \xC2\xB7  ";
constexpr int kLabelSize = 10;
constexpr int kRunSize = 13;
// kFadeStartMs plus kFadeMs equals this time, so the panel reaches zero opacity just as it
// expires. The fade formula in draw_event_news_panel also spells out 7000, so these values have to
// change together.
constexpr std::uint64_t kShownMs = 7000;
constexpr float kSlideMs = 400.0f;
constexpr float kFadeStartMs = 5800.0f;
constexpr float kFadeMs = 1200.0f;
constexpr int kPanelHeight = 18;
// Taller than the 18-pixel bar because the 30-pixel portrait sticks out 6 pixels above and below
// it. The stored news_panel_y starts 6 pixels above the bar to match.
constexpr int kHitHeight = 30;
constexpr int kCloseSize = 16;
constexpr float kFaceStep = 14.508f;
constexpr float kRowFaceSize = 23.4f;
constexpr float kPortraitSize = 30.0f;
constexpr int kPortraitClip = 21;
constexpr int kCrestSheet = 18500;
constexpr int kPlainPortraitSprite = 200;
constexpr int kBountyFigureFrames = 4;
constexpr std::uint64_t kBountyFigureFrameMs = 200;

// One stretch of text in a single colour. The width stays 0 until news_runs measures it at the
// end.
struct NewsRun {
  std::string text;
  RgbaColor colour;
  int width = 0;
};

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
int round_int(float v) { return static_cast<int>(std::lround(v)); }

// The right and bottom edges are exclusive: a box at x 10 with width 16 takes 10 to 25.
bool mouse_in(int x, int y, int w, int h) {
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  return mx >= x && mx < x + w && my >= y && my < y + h;
}

// Picks one sentence by testing invasion first, then ladder, then claimed bounty, with a new
// bounty as the fallback. With five waves, wave 1 gives the invasion opening, waves 2 to 4 the
// march text and wave 5 the final assault. The wave tests must agree with later_wave and
// final_wave in draw_event_news_panel, or the text and the faces would tell different stories.
std::vector<NewsRun> news_runs(const EventNoticeState& s) {
  std::vector<NewsRun> runs;
  const auto add = [&runs](std::string text, const RgbaColor& colour) {
    runs.push_back({std::move(text), colour, 0});
  };
  if (s.news_is_invasion != 0 && s.news_wave > 1 && s.news_wave < s.news_wave_count) {
    add("Wave " + std::to_string(s.news_wave) + "/" + std::to_string(s.news_wave_count) + ": ",
        kGold);
    add(s.news_title, kNormal);
    add(" march on ", kNormal);
    add(s.news_name, kGold);
  } else if (s.news_is_invasion != 0 && s.news_wave > 1) {
    add(s.news_title, kFinalAssault);
    add(" leads the final assault on ", kNormal);
    add(s.news_name, kGold);
  } else if (s.news_is_invasion != 0) {
    add("Monsters are invading ", kNormal);
    add(s.news_name, kGold);
    add("! Defend the realm", kNormal);
  } else if (s.news_is_ladder != 0) {
    add(s.news_name, side_colour(s.news_side));
    add(" are the " + s.news_title + " of the week", kNormal);
  } else if (s.news_claimed != 0) {
    add(s.news_hunter, side_colour(s.news_hunter_side));
    add(" hunted down ", kNormal);
    add(s.news_name, side_colour(s.news_side));
    add(" and claimed the bounty", kNormal);
  } else {
    add("A bounty has been placed on the head of ", kNormal);
    add(s.news_name, side_colour(s.news_side));
  }
  const bool ladder = s.news_is_invasion == 0 && s.news_is_ladder != 0;
  // Ladder news ends with its bonus text and other news with a gold amount. An empty bonus or zero
  // gold drops the separator as well, so no dangling separator is drawn.
  const bool extra_shown = ladder ? !s.news_bonus.empty() : s.news_gold != 0;
  if (extra_shown) {
    add(kSeparatorText, kSeparator);
    add(ladder ? s.news_bonus : format_thousands(s.news_gold) + " Gold", kGold);
  }
  // Measured with the same size and weight that the draw uses, because the panel width and the pen
  // position of each following run rest on these numbers.
  for (NewsRun& run : runs) run.width = event_hud_text_width(run.text, kRunSize, false);
  return runs;
}

// A picture `w` x `h` scaled down to fit the portrait, centred on (px, py).
float fit_scale(int w, int h) {
  if (w <= 0 || h <= 0) return 1.0f;
  return std::min({1.0f, static_cast<float>(kPortraitClip) / static_cast<float>(w),
                   static_cast<float>(kPortraitClip) / static_cast<float>(h)});
}

void draw_crown(qm::shared::render::IRenderer* renderer, int px, int py) {
  hud_draw::fill(renderer, px - 6, py + 2, 12, 3, kGold);
  hud_draw::fill(renderer, px - 6, py, 12, 2, kGold);
  hud_draw::fill(renderer, px - 6, py - 2, 2, 2, kGold);
  hud_draw::fill(renderer, px - 1, py - 4, 2, 4, kGold);
  hud_draw::fill(renderer, px + 4, py - 2, 2, 2, kGold);
}

// The guild's own mark or a crest of the sheet; false when neither could be
// drawn this frame.
bool draw_ladder_mark(CGame* game, qm::shared::render::IRenderer* renderer,
                      const EventNoticeState& s, float px, float py) {
  // 255 selects the guild's own mark, looked up by guild name. While the cache lacks it, each
  // drawn frame asks for it again and returns false, so the caller shows the crown in the
  // meantime.
  if (s.news_mark == 255) {
    GuildMarkCache& cache = GuildMarkCache::instance();
    if (!cache.has(s.news_name)) {
      cache.request(s.news_name, game);
      return false;
    }
    int w = 19;
    int h = 15;
    cache.get_info(s.news_name, w, h);
    const float scale = fit_scale(w, h);
    cache.draw(renderer, s.news_name, round_int(px - w * scale / 2.0f),
               round_int(py - h * scale / 2.0f), scale);
    return true;
  }
  // Other marks count from 1, so mark 1 is frame 0 of the crest sheet and mark 0 means there is no
  // crest. The check against frame_count keeps a number beyond the sheet from reaching frame_rect.
  if (s.news_mark == 0 || game == nullptr) return false;
  qm::shared::sprite::ISprite* sheet = game->sprites.get(kCrestSheet);
  if (sheet == nullptr || s.news_mark > sheet->frame_count()) return false;
  const int frame = s.news_mark - 1;
  const qm::shared::sprite::FrameRect rect = sheet->frame_rect(frame);
  const float scale = fit_scale(rect.width, rect.height);
  draw_scaled_sprite(game->sprites, kCrestSheet, frame, qm::shared::sprite::SpriteDrawParams{},
                     round_int(px - rect.width * scale / 2.0f),
                     round_int(py - rect.height * scale / 2.0f), scale);
  return true;
}

// The round portrait: a disc, then what the news is about clipped into it,
// then the disc's rim.
void draw_news_portrait(CGame* game, qm::shared::render::IRenderer* renderer,
                        const EventNoticeState& s, float px, float py, std::uint64_t now) {
  draw_invasion_badge(renderer, px, py, kPortraitSize, false);
  // The clip is 21 pixels wide and begins 10 before the centre, so it is symmetric: a centre of
  // 100 covers 90 to 110.
  const int clip_x = round_int(px) - 10;
  const int clip_y = round_int(py) - 10;
  qm::shared::render::IntRect previous{};
  if (renderer != nullptr) {
    // The earlier clip rectangle is kept so that it can be restored after the picture. Both the
    // clip rectangle and the scissor are set here, and both have to be undone before the rim is
    // drawn, because the rim is larger than the clip.
    previous = renderer->get_clip_rect();
    renderer->set_clip_rect(clip_x, clip_y, kPortraitClip, kPortraitClip);
    renderer->push_scissor(clip_x, clip_y, kPortraitClip, kPortraitClip);
  }
  if (s.news_is_invasion == 0 && s.news_is_ladder != 0) {
    if (!draw_ladder_mark(game, renderer, s, px, py)) {
      draw_crown(renderer, round_int(px), round_int(py));
    }
  } else if (s.news_is_invasion == 0 && s.news_look >= 1 && s.news_look <= 6 && game != nullptr) {
    // The figure is placed 46 pixels below the portrait centre so that its upper part falls inside
    // the clip. Its frame advances every 200 ms and repeats after 800 ms.
    StandingFigure figure;
    figure.kind = s.news_look;
    std::copy(s.news_drawing.begin(), s.news_drawing.end(), figure.look.begin());
    figure.combat = 0;
    figure.direction = 5;
    figure.frame = static_cast<int>((now / kBountyFigureFrameMs) % kBountyFigureFrames);
    draw_standing_figure(*game, figure, round_int(px), round_int(py + 46.0f), nullptr);
  } else if (game != nullptr) {
    // Reached by invasion news and by bounties whose look is outside 1 to 6. The offset of 11.7 is
    // half of 32 * 0.73125 = 23.4, which centres a 32-pixel frame.
    draw_scaled_sprite(game->effect_sprites, kPlainPortraitSprite, 0,
                       qm::shared::sprite::SpriteDrawParams{}, round_int(px - 11.7f),
                       round_int(py - 11.7f), 0.73125f);
  }
  if (renderer != nullptr) {
    renderer->pop_scissor();
    renderer->set_clip_rect(previous.x, previous.y, previous.width, previous.height);
  }
  draw_invasion_badge(renderer, px, py, kPortraitSize, true);
}

}  // namespace

RgbaColor side_colour(std::uint8_t side) {
  if (side == 1) return kFirstTown;
  if (side == 2) return kSecondTown;
  return kNormal;
}

void Screen_OnGame::draw_event_news_panel() {
  EventNoticeState& s = event_notices;
  // A panel not drawn this frame takes no clicks with last frame's place.
  news_panel_width = 0;
  if (s.news_closed != 0 || s.news_name.empty()) return;
  const auto now = static_cast<std::uint64_t>(qm::shared::get_time_ms());
  // The times are unsigned, so a start time ahead of the clock would wrap to a huge age and close
  // the panel at once; it counts as age 0 instead.
  const std::uint64_t elapsed = now > s.news_shown_ms ? now - s.news_shown_ms : 0;
  if (elapsed >= kShownMs) {
    s.news_closed = 1;
    return;
  }
  const float e = static_cast<float>(elapsed);
  // Cubic ease-out: at 200 ms it is 1 - 0.5^3 = 0.875, so the panel sits one pixel above its final
  // place. The same value serves as the opacity while it slides in.
  const float slide = 1.0f - std::pow(1.0f - clamp01(e / kSlideMs), 3.0f);
  float alpha = slide;
  // The lower of slide and fade wins. At 6400 ms the fade is (7000 - 6400) / 1200 = 0.5.
  if (e > kFadeStartMs && (7000.0f - e) / kFadeMs < slide) alpha = (7000.0f - e) / kFadeMs;
  const UiOpacityScope panel_opacity(alpha);

  const bool invasion = s.news_is_invasion != 0;
  const bool later_wave = invasion && s.news_wave > 1;
  const bool final_wave = later_wave && s.news_wave >= s.news_wave_count;
  const std::vector<std::int16_t>& leaders = s.news_boss_types;
  const std::string label = invasion ? "INVASION" : s.news_is_ladder != 0 ? "LADDER" : "BOUNTY";
  const std::vector<NewsRun> runs = news_runs(s);

  int block = static_cast<int>(kPortraitSize);
  if (later_wave && !final_wave && !leaders.empty()) {
    // A row of faces overlaps by stepping less than a face's width. Three leaders need 2 * 14.508
    // + 23.4 = 52.4, rounded to 52 pixels.
    block = round_int(static_cast<float>(leaders.size() - 1) * kFaceStep + kRowFaceSize);
  }
  const int label_width = event_hud_text_width(label, kLabelSize, true) + 8;
  int runs_width = 0;
  for (const NewsRun& run : runs) runs_width += run.width;
  // The 64 covers 14 pixels before the portrait, 10 between portrait and label, and 40 after the
  // text. The close box starts 28 pixels from the right edge, which leaves 12 between it and the
  // text.
  const int width = runs_width + block + label_width + 64;
  const int x = (qm::shared::render::get_screen_layout().logical_width - width) / 2;
  const int base = arena_panel_bottom > 0 ? arena_panel_bottom + 6 : hud_stack_y() + 3;
  const int y = base - static_cast<int>((1.0f - slide) * 8.0f);
  news_panel_x = x;
  news_panel_y = y - 6;
  news_panel_width = width;

  qm::shared::render::IRenderer* renderer = label_text::renderer_of(owner());
  const auto fx = static_cast<float>(x);
  const auto fy = static_cast<float>(y);
  draw_nine_slice_piece(renderer, skin::kWindowBg, fx, fy, static_cast<float>(width), kPanelHeight,
                        0.25f, kWhite);
  if (renderer != nullptr) {
    draw_window_header(renderer, fx, fy, static_cast<float>(width), nullptr, false, kPanelHeight,
                       false, nullptr);
  }

  float px = fx + 14.0f + static_cast<float>(block) / 2.0f;
  const float py = fy + 9.0f;
  if (final_wave && !leaders.empty()) {
    draw_invasion_face(renderer, leaders.front(), true, px, py, kPortraitSize);
  } else if (later_wave && !final_wave && !leaders.empty()) {
    // Moves from the middle of the block to the centre of the first face, so the row as a whole
    // stays centred. Later faces are drawn over earlier ones.
    px -= static_cast<float>(leaders.size() - 1) * kFaceStep / 2.0f;
    for (std::size_t i = 0; i < leaders.size(); ++i) {
      draw_invasion_face(renderer, leaders[i], false, px + static_cast<float>(i) * kFaceStep, py,
                         kRowFaceSize);
    }
  } else {
    draw_news_portrait(owner(), renderer, s, px, py, now);
  }

  const int lx = x + 14 + block + 10;
  draw_event_hud_text(label, lx, y - 1, theme_accent_light(kAccentDefault), kLabelSize, true,
                      hud_draw::kMiddle);
  int pen = lx + label_width;
  for (const NewsRun& run : runs) {
    draw_event_hud_text(run.text, pen, y - 1, run.colour, kRunSize, false, hud_draw::kMiddle);
    pen += run.width;
  }

  const int close_x = x + width - 28;
  const int close_y = y + 1;
  news_close_x = close_x;
  news_close_y = close_y;
  draw_nine_slice_piece(renderer, skin::kCloseBg, static_cast<float>(close_x),
                        static_cast<float>(close_y), kCloseSize, kCloseSize, 0.2162f, kWhite);
  if (mouse_in(close_x, close_y, kCloseSize, kCloseSize)) {
    // The hover highlight is inset by 2 pixels on each side of the 16-pixel close box.
    hud_draw::fill(renderer, x + width - 26, y + 3, 12, 12, {255, 255, 255, 20});
  }
  if (renderer != nullptr) {
    renderer->draw_image(skin::kCloseIcon.path, static_cast<float>(close_x) + 4.54f,
                         static_cast<float>(close_y) + 4.54f, 6.92f, 6.92f, 0, 0, 32, 32, &kWhite,
                         false, false, nullptr, 0.0f, 0.0f);
  }
}

// Uses the place stored by the last draw, so a panel that was not drawn has width 0 and lets the
// click through. A hit anywhere on the panel returns true, but only a left press on the close box
// closes it.
bool Screen_OnGame::click_event_news_panel() {
  EventNoticeState& s = event_notices;
  if (s.news_closed != 0 || news_panel_width <= 0) return false;
  if (!mouse_in(news_panel_x, news_panel_y, news_panel_width, kHitHeight)) return false;
  if (left_button != 0 && mouse_in(news_close_x, news_close_y, kCloseSize, kCloseSize)) {
    s.news_closed = 1;
  }
  return true;
}
