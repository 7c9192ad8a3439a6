// The quest tracker's column at the right edge of the game screen: one row
// per quest with its medal (progress ring around the target's face), title,
// target and progress, above the bottom HUD bar.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/render/renderer.h"
#include "client/render/screen_layout.h"
#include "client/render/text/styled_text.h"
#include "client/ui/hud/view_aspect.h"
#include "client/ui/ui_theme.h"
#include "client/ui/frontend/login_look/front_end_text.h"
#include "client/windows/options/ellipsize_text.h"
#include "client/world/hud/quest_tracker.h"
#include "client/world/render/quest_sheets.h"

namespace {

using qm::shared::render::RgbaColor;
using quest_sheets::Kind;
using quest_sheets::Sheet;

constexpr float kFirstRowY = 178.0f;
constexpr float kRowStep = 48.0f;
constexpr float kRowHeight = 42.0f;
constexpr int kTitleFont = -5;
constexpr int kTargetFont = -3;
constexpr int kTitleSize = 9;
constexpr int kTargetSize = 10;
constexpr int kProgressSize = 9;
constexpr int kLineHeight = 12;
// Right-aligned and vertically centred.
constexpr std::uint8_t kTextFlags = 6;
constexpr int kShadowEffect = 5;
// Caps the animation step, so a long pause between draws does not make the rows jump.
constexpr float kMaxFrameSeconds = 0.1f;

constexpr int kRingEmpty = 0;
constexpr int kRingFlash = 1;
// The partial rings follow this cell: 1 percent is cell 3 and 100 percent is cell 102, just before
// the row panel at 103.
constexpr int kRingComplete = 2;
constexpr int kRowPanel = 103;
constexpr int kFaceBackground = 0;
constexpr int kFaceFrame = 1;
constexpr int kFaceFlash = 2;
constexpr int kEnemyEmblem = 3;
constexpr int kCheckMark = 4;
constexpr int kFirstFace = 10;

constexpr int kEnemyKind = 1;
constexpr int kItemKind = 2;

constexpr char kCompleted[] = "Completed";
constexpr char kEnemyKills[] = "Enemy Kills";

constexpr RgbaColor kWhite{255, 255, 255, 255};
constexpr RgbaColor kPanel{4, 4, 8, 140};
constexpr RgbaColor kTitleColour{196, 180, 140, 255};
constexpr RgbaColor kTargetColour{242, 232, 210, 255};
constexpr RgbaColor kDoneColour{141, 255, 170, 255};
constexpr RgbaColor kProgressColour{230, 218, 189, 255};

RgbaColor tinted(std::uint8_t r, std::uint8_t g, std::uint8_t b, float alpha) {
  return {r, g, b, static_cast<std::uint8_t>(alpha_from_unit(alpha))};
}

int rounded(float v) { return static_cast<int>(std::lround(v)); }

const std::string& target_text(const QuestTrackerEntry& e) {
  static const std::string enemy_kills = kEnemyKills;
  return e.kind == kEnemyKind ? enemy_kills : e.target_name;
}

// Stores the shortened texts in the entry so they are not measured on every frame. The progress
// text is stored too, so a change of count or completion shows only once laid_out_width no longer
// matches the column.
void lay_out(QuestTrackerEntry& e, int text_width) {
  const int width = text_width - 4;
  e.title_line =
      ellipsize_text(e.title, font_for_text(kTitleFont, e.title.c_str()), kTitleSize, width);
  const std::string& target = target_text(e);
  e.target_line =
      ellipsize_text(target, font_for_text(kTargetFont, target.c_str()), kTargetSize, width);
  e.progress_line = e.complete ? std::string(kCompleted)
                               : std::to_string(e.count) + " / " + std::to_string(e.required);
  // Kept for the check mark, which has to stand just left of the right-aligned word.
  e.completed_width =
      e.complete ? static_cast<std::int32_t>(static_cast<std::uint32_t>(
                       qm::shared::text::measure_text(0, kCompleted, kProgressSize, false)))
                 : 0;
  e.laid_out_width = text_width;
}

void draw_line(int font, int left, float ty, int width, const std::string& text,
               const RgbaColor& colour, int size, bool bold) {
  qm::shared::text::TextStyle style;
  style.color = colour;
  style.opacity = 1.0f;
  style.effect = kShadowEffect;
  style.size = size;
  style.bold = bold ? 1 : 0;
  // ty is the middle of the line: the box is 12 high and starts 6 above it.
  qm::shared::text::draw_text_in_rect(font, left, rounded(ty - 6.0f), width, kLineHeight,
                                      text.c_str(), &style, kTextFlags);
}

// Measures shared by all rows of one draw. The medal's horizontal sizes are multiplied by scale
// and its vertical ones are not, which makes up for the view's aspect.
struct Column {
  float scale;  // view aspect
  float text_x;
  int text_left;
  float medal_x;  // medal centre
  int text_width;
};

void draw_medal(CGame& game, const QuestTrackerEntry& e, const Column& col, float cy,
                const Sheet& rings, const Sheet& faces) {
  auto* renderer = game.renderer;
  const float s = col.scale;
  const float mx = col.medal_x;
  const float mx0 = mx - 22.0f * s;
  const float my0 = cy - 22.0f;
  quest_sheets::draw_cell(renderer, rings, kRingEmpty, mx0, my0, 44.0f * s, 44.0f, kWhite);
  if (e.complete) {
    quest_sheets::draw_cell(renderer, rings, kRingComplete, mx0, my0, 44.0f * s, 44.0f, kWhite);
  } else if (e.shown_progress > 0.0f) {
    // At least 1, because tiny progress would round to 0 and pick the complete ring: 0.004 gives
    // 0, is raised to 1 and shows cell 3.
    const int percent = std::clamp(rounded(e.shown_progress * 100.0f), 1, 100);
    quest_sheets::draw_cell(renderer, rings, kRingComplete + percent, mx0, my0, 44.0f * s, 44.0f,
                            kWhite);
  }
  if (e.flash > 0.0f) {
    quest_sheets::draw_cell(renderer, rings, kRingFlash, mx0, my0, 44.0f * s, 44.0f,
                            tinted(255, 250, 220, e.flash * 0.7f));
  }

  const float fx = mx - 16.0f * s;
  const float fy = cy - 16.0f;
  const float fw = 32.0f * s;
  if (e.kind == kEnemyKind) {
    quest_sheets::draw_cell(renderer, faces, kEnemyEmblem, fx, fy, fw, 32.0f, kWhite);
  } else {
    quest_sheets::draw_cell(renderer, faces, kFaceBackground, fx, fy, fw, 32.0f, kWhite);
    // Only kind 0 looks up an NPC face. The others get 0, which lies below the first face and
    // leads to the portrait branch.
    const std::int16_t face =
        e.kind == 0 ? game.get_npc_sprite_type(static_cast<std::int16_t>(e.target_id)) : 0;
    if (face >= kFirstFace && face < faces.cells) {
      quest_sheets::draw_cell(renderer, faces, face, fx, fy, fw, 32.0f, kWhite);
    } else {
      // The portrait is smaller than the 32 pixel disc around it. At scale 1 an item gets a box of
      // 28 and other targets 22.
      const float k = e.kind == kItemKind ? 0.86f : 0.7f;
      game.draw_quest_target_portrait(e, rounded(mx - 16.0f * s * k), rounded(cy - 16.0f * k),
                                      rounded(32.0f * s * k), rounded(32.0f * k));
      // Drawn after the portrait so that the frame covers its edges.
      quest_sheets::draw_cell(renderer, faces, kFaceFrame, fx, fy, fw, 32.0f, kWhite);
    }
  }
  if (e.flash > 0.0f) {
    quest_sheets::draw_cell(renderer, faces, kFaceFlash, fx, fy, fw, 32.0f,
                            tinted(255, 236, 170, e.flash * 0.35f));
  }
}

void draw_texts(CGame& game, const QuestTrackerEntry& e, const Column& col, float cy,
                const Sheet& faces) {
  const int left = col.text_left;
  const int tw = col.text_width;
  // Centres two or three lines of 12 on the row, then steps 6 down to the middle of the first.
  // With a title and cy at 199, the lines lie at 187, 199 and 211.
  float ty = cy - (e.title.empty() ? 24.0f : 36.0f) / 2.0f + 6.0f;
  if (!e.title.empty()) {
    draw_line(font_for_text(kTitleFont, e.title.c_str()), left, ty, tw, e.title_line, kTitleColour,
              kTitleSize, false);
    ty += kLineHeight;
  }
  draw_line(font_for_text(kTargetFont, target_text(e).c_str()), left, ty, tw, e.target_line,
            kTargetColour, kTargetSize, true);
  ty += kLineHeight;
  if (e.complete) {
    // The word ends at the right edge, so its left end is left + tw - completed_width; the mark is
    // placed from there.
    quest_sheets::draw_cell(game.renderer, faces, kCheckMark,
                            static_cast<float>(left + tw - e.completed_width) - 11.45f, ty - 5.22f,
                            32.0f, 32.0f, kWhite);
  }
  draw_line(font_for_text(0, e.progress_line.c_str()), left, ty, tw, e.progress_line,
            e.complete ? kDoneColour : kProgressColour, kProgressSize, false);
}

}  // namespace

void QuestTracker::draw(CGame& game) {
  if (entries_.empty()) return;
  const auto now = static_cast<std::uint64_t>(qm::shared::get_time_ms());
  // The first draw has no earlier time to compare with and moves nothing.
  const float dt =
      last_frame_ms_ == 0
          ? 0.0f
          : std::min(static_cast<float>(now - last_frame_ms_) / 1000.0f, kMaxFrameSeconds);
  // Stored before the renderer test, so time spent without a renderer does not pile up into one
  // step.
  last_frame_ms_ = now;
  if (game.renderer == nullptr) return;
  RecolorScope plain(false);
  const Sheet& rings = quest_sheets::sheet(Kind::rings, game.renderer);
  const Sheet& faces = quest_sheets::sheet(Kind::faces, game.renderer);

  const auto& layout = qm::shared::render::get_screen_layout();
  Column col{};
  col.scale = view_aspect_scale(game.renderer);
  // With a logical width of 1024 and scale 1, the text starts at 870, the medal centre is at 998
  // and the text is 105 wide.
  col.text_x = static_cast<float>(layout.logical_width) - 154.0f;
  col.text_left = rounded(col.text_x);
  col.medal_x = static_cast<float>(layout.logical_width) - 7.0f - 19.0f * col.scale;
  col.text_width = rounded(col.medal_x - 23.0f * col.scale - col.text_x);
  const float bottom = static_cast<float>(layout.logical_height - layout.bottom_hud_reserve - 1);

  float y = kFirstRowY;
  for (QuestTrackerEntry& e : entries_) {
    // The name is asked for again until it arrives. Setting the width to -1 then forces a new
    // layout, which would otherwise keep the empty line.
    if (e.target_name.empty()) {
      e.target_name = game.quest_target_name(e);
      if (!e.target_name.empty()) e.laid_out_width = -1;
    }
    animate_quest_entry(e, dt);
    // A row is drawn whole or not at all, and the first one that would reach into the bottom HUD
    // ends the list.
    if (y + kRowHeight > bottom) break;
    const float cy = y + 21.0f;
    // Must come before draw_texts, which uses only the stored lines and the stored width.
    if (e.laid_out_width != col.text_width) lay_out(e, col.text_width);
    quest_sheets::draw_cell(game.renderer, rings, kRowPanel, col.text_x, y + 3.0f,
                            col.medal_x - col.text_x, 36.0f, kPanel);
    draw_medal(game, e, col, cy, rings, faces);
    draw_texts(game, e, col, cy, faces);
    y += kRowStep;
  }
}
