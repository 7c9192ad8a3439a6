/*
 * A duel's health, names, clock, score and damage numbers are worked out first and painted second.
 * plan_fighter_scoreboard reads the room record, the effect state and the mouse into a
 * ScoreboardFrame, and draw_fighter_scoreboard paints the shapes from it and then the queued texts
 * on top. Planning also switches off expired popups in the shared effect state, so it is not a
 * pure query. Horizontal positions stay in design units until scoreboard_x converts them, while
 * vertical ones are either multiplied by kScale or written as screen pixels already.
 */
#include "client/windows/arena/fighter_scoreboard.h"

#include <SFML/Graphics/ConvexShape.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Vertex.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "client/core/game.h"
#include "client/render/text/styled_text.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/hud/view_aspect.h"
#include "client/ui/ui_theme.h"
#include "client/windows/arena/arena_fx_state.h"
#include "client/windows/arena/arena_hud_texts.h"
#include "client/windows/arena/arena_kit.h"
#include "client/windows/arena/arena_portrait.h"
#include "client/windows/arena/arena_records.h"
#include "client/ui/frontend/login_look/front_end_text.h"

namespace {

// The literals already in screen pixels carry this factor too: the 93-pixel bars are the 124
// design units between a side's inner and outer ends times 0.75. Changing the scale alone would
// pull bars, plates and texts apart.
constexpr float kScale = 0.75f;
constexpr float kDesignCentre = 400.0f;
constexpr std::uint32_t kAccentRgb = 0xFF5A3A;
constexpr std::uint32_t kPlateFill = 0xFF06060A;
constexpr std::uint32_t kHealthTop = 0xFFE24034;
constexpr std::uint32_t kHealthPulse = 0xFFFFC896;
constexpr std::uint32_t kHealthBottom = 0xFF780E0C;
constexpr std::uint32_t kManaTop = 0xFF568CFF;
constexpr std::uint32_t kManaBottom = 0xFF163296;
constexpr std::uint32_t kPipWon = 0xFFF0D07F;
constexpr std::uint32_t kPipOpen = 0xCC0A0A0E;
constexpr std::uint32_t kPipRing = 0xCCF0D07F;
constexpr std::uint32_t kDeadName = 0xFF8A8A8A;
constexpr std::uint32_t kDeadMark = 0xF2FF5A3A;
constexpr std::uint32_t kComboBright = 0xFFFFF0B4;
constexpr std::uint32_t kComboDim = 0xFFF0CF7F;
constexpr std::uint32_t kClockRed = 0xFFFF6A50;
constexpr std::uint32_t kClockCream = 0xFFE6DABD;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kVersusColour = 0xD9FFFFFF;
constexpr std::uint32_t kPopupStrong = 0xFFFFD75A;
constexpr std::uint32_t kPopupPlain = 0xFFFF5F46;
constexpr std::uint32_t kEmblemFill = 0xEB08080C;
constexpr float kEmblemTop = 23.5f;
constexpr float kEmblemBottom = 56.5f;
constexpr int kMaxPips = 9;
constexpr int kLowHealth = 25;
constexpr std::uint32_t kPopupLifeMs = 1000;
constexpr int kRedSeconds = 30;

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

sf::Color sf_colour(std::uint32_t argb) {
  return {static_cast<sf::Uint8>(argb >> 16), static_cast<sf::Uint8>(argb >> 8), static_cast<sf::Uint8>(argb),
          static_cast<sf::Uint8>(argb >> 24)};
}

std::uint32_t with_alpha(std::uint32_t argb, std::uint32_t alpha) { return (argb & 0x00FFFFFFu) | (alpha << 24); }

bool member_of(const ArenaRoomRecord& room, int slot, int side) {
  const ArenaMemberRecord& m = room.members[slot];
  return m.occupied != 0 && m.team == side;
}

// Caps the record's slot count at kArenaMemberSlots, so a larger value in the record cannot lead
// the member loops past the last slot.
int slot_limit(const ArenaRoomRecord& room) {
  return std::min<int>(room.slot_count, static_cast<int>(kArenaMemberSlots));
}

std::string upper_name(const ArenaMemberRecord& m) {
  // The length is bounded by the field size because a name may fill all its bytes with no
  // terminator. Only ASCII a to z is raised; other bytes pass through unchanged.
  std::string name(m.name, strnlen(m.name, kArenaNameBytes));
  for (char& ch : name) {
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  }
  return name;
}

// Points must go round the outline in order and form a convex shape, as sf::ConvexShape expects. A
// negative thickness draws the outline inward, so the shape keeps its outer size.
void convex(sf::RenderTarget* target, const std::vector<sf::Vector2f>& points, std::uint32_t fill,
            std::uint32_t outline, float thickness) {
  sf::ConvexShape shape(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) shape.setPoint(i, points[i]);
  shape.setFillColor(sf_colour(fill));
  shape.setOutlineColor(sf_colour(outline));
  shape.setOutlineThickness(thickness);
  target->draw(shape);
}

void draw_texts(const std::vector<ScoreboardText>& texts) {
  for (const ScoreboardText& t : texts) {
    // The clock is queued as an empty string when the timer is negative, and this is where it
    // drops out.
    if (t.text.empty()) continue;
    qm::shared::text::TextStyle style;
    style.color = {static_cast<std::uint8_t>(t.colour >> 16), static_cast<std::uint8_t>(t.colour >> 8),
                   static_cast<std::uint8_t>(t.colour), static_cast<std::uint8_t>(t.colour >> 24)};
    style.opacity = 1.0f;
    style.effect = 5;
    style.size = t.size;
    style.bold = t.emphasis ? 1 : 0;
    const auto x = static_cast<int>(std::lround(t.x));
    // The text box is always 400 wide, so it is shifted until the aligned edge or middle falls on
    // x: by 0 for left, 400 for right and 200 for centred.
    const int left = t.align == kScoreLeft ? x : t.align == kScoreRight ? x - 400 : x - 200;
    // Turns the line's vertical centre into the top of a box 10 taller than the text. Size 13 at y
    // 15 gives a 23-high box from 3.5, rounded to 4.
    const auto top = static_cast<int>(std::lround(t.y - static_cast<float>(t.size + 10) / 2.0f));
    qm::shared::text::draw_text_in_rect(font_for_text(t.font, t.text.c_str()), left, top, 400, t.size + 10,
                                        t.text.c_str(), &style, t.align);
  }
}

}  // namespace

void push_scoreboard_text(std::vector<ScoreboardText>& list, ScoreboardText item) {
  list.push_back(std::move(item));
}

float scoreboard_x(float design_x, float screen_width) {
  return (design_x - kDesignCentre) * kScale + screen_width / 2.0f;
}

std::uint32_t rgba_from_rgb(std::uint32_t rgb, float alpha) {
  // The clamp comes before the scaling, so an alpha outside 0 to 1 cannot spill into the colour
  // channels; 0.8 gives 204. Any alpha already in the rgb argument is replaced.
  const auto a = static_cast<std::uint32_t>(std::lround(255.0f * clamp01(alpha)));
  return with_alpha(rgb, a);
}

std::uint32_t make_rgba_f(int r, int g, int b, float alpha) {
  const auto channel = [](int c) { return static_cast<std::uint32_t>(std::clamp(c, 0, 255)); };
  return rgba_from_rgb((channel(r) << 16) | (channel(g) << 8) | channel(b), alpha);
}

std::uint32_t emblem_edge_colour(float t) {
  // Each half of the height is stretched to its own 0 to 1 blend, and both reach the same middle
  // colour at 0.5, so there is no visible step. A t of 0.75 is halfway through the second blend.
  if (t < 0.5f) return lerp_rgba(0xFFF6DC93, 0xFFB8862E, 2.0f * t);
  return lerp_rgba(0xFFB8862E, 0xFF6E4D17, 2.0f * t - 1.0f);
}

std::string format_score_pair(const char* format, std::uint8_t a, std::uint8_t b) {
  std::string out;
  const unsigned values[2] = {a, b};
  int used = 0;
  for (const char* p = format != nullptr ? format : ""; *p != '\0'; ++p) {
    // With both numbers used up, a further "{}" is copied as plain text. A null format gives an
    // empty string.
    if (p[0] == '{' && p[1] == '}' && used < 2) {
      out += std::to_string(values[used++]);
      ++p;
    } else {
      out += *p;
    }
  }
  return out;
}

void draw_fighter_bar(sf::RenderTarget* target, float x, float y, float width, float height, float value,
                      float trail, std::uint32_t top, std::uint32_t bottom, bool from_right) {
  if (target == nullptr) return;
  fill_gradient_rect(target, x, y, width, height, 0xB806060A, 0xB806060A);
  // Keeps the right edge fixed for a bar that fills from the right, so it shrinks toward that
  // edge.
  const auto start = [&](float w) { return from_right ? x + width - w : x; };
  // The trail goes under the fill and starts at the same end, so only the part beyond the current
  // value stays visible. On a 93-wide bar, value 0.4 and trail 0.7 draw 65.1 of trail and 37.2 of
  // fill, leaving a strip of 27.9.
  if (value < trail) {
    const float w = width * clamp01(trail);
    fill_gradient_rect(target, start(w), y, w, height, 0xD9FFECC8, 0xD9FFECC8);
  }
  const float fill = width * clamp01(value);
  fill_gradient_rect(target, start(fill), y, fill, height, top, bottom);
  // Thin bars get no gloss: the 6.75-high health bar has it, the 2.25 mana bar and the 1.5
  // teammate bars do not.
  if (height >= 4.0f) fill_gradient_rect(target, start(fill), y, fill, height * 0.55f, 0x4DFFFFFF, 0x00FFFFFF);
}

void draw_emblem_edge(sf::RenderTarget* target, float from_x, float from_y, float to_x, float to_y,
                      float thickness, float screen_width) {
  if (target == nullptr) return;
  const float dx = to_x - from_x;
  const float dy = to_y - from_y;
  const float length = std::sqrt(dx * dx + dy * dy);
  // Two equal end points have no direction, and dividing by their zero length would give invalid
  // corners. Written this way round, the test also stops a NaN length.
  if (!(length > 0.0f)) return;
  // The edge's unit normal times half the thickness; adding it to one side and subtracting it on
  // the other gives the quad its full width.
  const float nx = -dy / length * thickness / 2.0f;
  const float ny = dx / length * thickness / 2.0f;
  // Height within the emblem, 0 at its top and 1 at its tip. The shoulders at 44.5 give 21 / 33,
  // about 0.64. These bounds must follow the corner table in draw_fighter_scoreboard.
  const auto share = [](float y) { return (y - kEmblemTop) / (kEmblemBottom - kEmblemTop); };
  const sf::Color a = sf_colour(emblem_edge_colour(share(from_y)));
  const sf::Color b = sf_colour(emblem_edge_colour(share(to_y)));
  const auto at = [&](float px, float py) { return sf::Vector2f(scoreboard_x(px, screen_width), py * kScale); };
  const sf::Vertex quad[6] = {
      {at(from_x + nx, from_y + ny), a}, {at(to_x + nx, to_y + ny), b}, {at(from_x - nx, from_y - ny), a},
      {at(to_x + nx, to_y + ny), b},     {at(to_x - nx, to_y - ny), b}, {at(from_x - nx, from_y - ny), a},
  };
  target->draw(quad, 6, sf::Triangles);
}

int scoreboard_member(const ArenaRoomRecord& room, const ArenaFxState& fx, int side) {
  const int n = slot_limit(room);
  int first = -1;
  int living = -1;
  for (int i = 0; i < n; ++i) {
    if (!member_of(room, i, side)) continue;
    if (first < 0) first = i;
    if (living < 0 && room.members[i].alive != 0) living = i;
  }
  // The remembered slot may since have emptied, changed side or died, so it is checked for range,
  // side and life before it wins over the first living member. The side argument indexes the array
  // directly and must be 0 or 1.
  const int g = fx.last_attacker[static_cast<std::size_t>(side)];
  if (g >= 0 && g < n && member_of(room, g, side) && room.members[g].alive != 0) return g;
  return living >= 0 ? living : first;
}

ScoreboardFrame plan_fighter_scoreboard(const ArenaRoomRecord& room, ArenaFxState& fx, std::uint32_t now,
                                        float screen_width, int mouse_x, int mouse_y, float aspect) {
  ScoreboardFrame frame;
  const float w = screen_width;
  const float now_f = static_cast<float>(now);
  const int n = slot_limit(room);
  for (int s = 0; s < 2; ++s) {
    ScoreboardSide& side = frame.sides[static_cast<std::size_t>(s)];
    const int g = scoreboard_member(room, fx, s);
    // The side keeps member -1, which tells the drawing code to skip its whole card.
    if (g < 0) continue;
    side.member = g;
    const auto gi = static_cast<std::size_t>(g);
    const ArenaMemberRecord& m = room.members[gi];
    // Points away from the centre, -1 for the left card and 1 for the right, so one set of
    // formulas mirrors both.
    const float h = s == 0 ? -1.0f : 1.0f;
    if (now < fx.hit_shake_until[gi]) {
      // A sine wobble whose reach shrinks as the time runs out: with 180 ms left it is at most 1.5
      // design units. The comparison above keeps the unsigned subtraction from wrapping.
      side.shake = 3.0f * std::sin(0.06f * now_f) * static_cast<float>(fx.hit_shake_until[gi] - now) / 360.0f;
    }
    if (now < fx.attack_flash_until[gi]) side.strike = static_cast<float>(fx.attack_flash_until[gi] - now) / 320.0f;
    // The left card runs from 373 out to 249 and the right from 427 out to 551. With aspect 1 and
    // no shake the portraits sit at 212.5 and 587.5. The shake moves the portrait and bars but not
    // the name, which is placed from the outer end.
    side.inner = kDesignCentre + 27.0f * h;
    side.outer = side.inner + 124.0f * h;
    side.portrait = side.outer + h * (26.5f * aspect + 10.0f) + side.shake;
    side.bar_start = std::min(side.outer, side.inner) + side.shake;
    const float hover_left = scoreboard_x(std::min(side.portrait - 26.5f, side.bar_start) - 4.0f, w);
    const auto mx = static_cast<float>(mouse_x);
    const auto my = static_cast<float>(mouse_y);
    side.hovered = mx >= hover_left && mx <= hover_left + 207.0f && my >= 12.0f && my <= 41.25f;
    const bool alive = m.alive != 0;
    side.health_top = kHealthTop;
    if (alive && fx.shown_health[gi] < static_cast<float>(kLowHealth)) {
      // The sine is moved into 0 to 1 and then scaled, so the low-health bar swings between its
      // normal colour and 60 % of the way to the pulse colour, about every 754 ms.
      side.health_top = lerp_rgba(kHealthTop, kHealthPulse, (0.5f + 0.5f * std::sin(now_f / 120.0f)) * 0.6f);
    }
    // A strike lifts the portrait by up to 4 design units and eases back with its square.
    // draw_fighter_scoreboard repeats this expression for the portrait, so both must change
    // together or the dead mark drifts off it.
    const float portrait_y = (38.5f - 4.0f * side.strike * side.strike) * kScale;
    push_scoreboard_text(frame.texts, {scoreboard_x(s == 1 ? side.outer - 2.0f : side.outer + 2.0f, w), 15.0f,
                                       upper_name(m), -3, 13, alive ? kWhite : kDeadName,
                                       s == 1 ? kScoreRight : kScoreLeft, true});
    if (!alive) {
      push_scoreboard_text(frame.texts, {scoreboard_x(side.portrait, w), portrait_y + 1.0f, arena_hud_text::kDeadMark,
                                         0, 22, kDeadMark, kScoreCentred, true});
    }
    for (int i = 0; i < n; ++i) {
      if (i != g && member_of(room, i, s)) side.teammates.push_back(i);
    }
    // A single-round duel shows no pips. The total is capped at 9 while the won count is not,
    // which is harmless because the drawing loop stops at the total.
    if (room.rounds_to_win > 1) {
      side.pips = std::min<int>(room.rounds_to_win, kMaxPips);
      side.pips_won = s == 0 ? room.team_a_rounds : room.team_b_rounds;
    }
    if (room.mode == 1 && now < fx.team_combo_until[static_cast<std::size_t>(s)]) {
      // The colour swaps every 200 ms, so the label blinks while the combo lasts.
      push_scoreboard_text(frame.texts, {scoreboard_x((side.outer + side.inner) / 2.0f, w), 45.75f,
                                         arena_hud_text::kTeamCombo, -3, 8,
                                         (now / 200) % 2 == 1 ? kComboBright : kComboDim, kScoreCentred, true});
    }
  }

  std::string clock;
  // Through the unsigned cast a negative timer becomes a large number, -1 turning into 65535, and
  // does not count as red. Exactly 30 seconds does.
  const bool red = static_cast<std::uint16_t>(room.timer) <= kRedSeconds;
  if (room.timer >= 0) {
    char text[16];
    std::snprintf(text, sizeof text, "%d:%02d", room.timer / 60, room.timer % 60);
    clock = text;
  }
  // The centre of the emblem holds the clock in a single-round duel; otherwise the score takes
  // that place and the clock moves below it in a smaller size.
  if (room.rounds_to_win < 2) {
    push_scoreboard_text(frame.texts, {w / 2.0f, 27.375f, clock, -3, 15, red ? kClockRed : kWhite, kScoreCentred, true});
  } else {
    push_scoreboard_text(frame.texts, {w / 2.0f, 27.375f, format_score_pair("{}-{}", room.team_a_rounds, room.team_b_rounds),
                                       -3, 15, kWhite, kScoreCentred, true});
    if (!clock.empty()) {
      push_scoreboard_text(frame.texts, {w / 2.0f, 48.375f, clock, 0, 11, red ? kClockRed : kClockCream, kScoreCentred, true});
    }
  }
  push_scoreboard_text(frame.texts, {w / 2.0f, 10.875f, arena_hud_text::kVersus, -1, 12, kVersusColour, kScoreCentred, false});

  for (ArenaDamagePopup& popup : fx.popups) {
    if (popup.active == 0) continue;
    // A popup stamped later than now counts as brand new; a plain unsigned subtraction would wrap
    // to a huge age and drop it at once.
    const std::uint32_t d = now >= popup.time ? now - popup.time : 0;
    if (d > kPopupLifeMs) {
      popup.active = 0;
      continue;
    }
    const int target = popup.target_slot;
    // The slot is range-checked before it indexes the members. An unknown target falls to the left
    // side.
    const bool team_b = target >= 0 && target < static_cast<int>(kArenaMemberSlots) && room.members[target].team == 1;
    const float share = static_cast<float>(d) / static_cast<float>(kPopupLifeMs);
    // Fading by the square keeps the number readable for longer: at 500 ms alpha is still 191 of
    // 255, and the number has risen from y 42 to 33.
    const auto alpha = static_cast<std::uint32_t>(255.0f * (1.0f - share * share));
    const bool strong = popup.emphasised != 0;
    push_scoreboard_text(frame.texts, {scoreboard_x(kDesignCentre + 132.0f * (team_b ? 1.0f : -1.0f), w),
                                       (56.0f - 24.0f * share) * kScale, "-" + std::to_string(popup.amount), 0,
                                       strong ? 14 : 11, with_alpha(strong ? kPopupStrong : kPopupPlain, alpha),
                                       kScoreCentred, true});
  }
  return frame;
}

void draw_fighter_scoreboard(CGame& game, const ArenaRoomRecord& room, std::uint32_t now, std::uint32_t second_ms,
                             float screen_width) {
  sf::RenderTarget* target = get_current_target(game);
  if (target == nullptr) return;
  RecolorScope plain(false);
  ArenaFxState& fx = arena_fx_state();
  const float w = screen_width;
  const float aspect = view_aspect_scale(game.renderer);
  // Plan once per drawn frame and paint from that result, since the plan also retires popups in
  // fx.
  const ScoreboardFrame frame = plan_fighter_scoreboard(room, fx, now, w, scaled_mouse_x(), scaled_mouse_y(), aspect);
  const std::uint32_t accent = rgba_from_rgb(kAccentRgb, 1.0f);
  const auto at = [&](float x, float y) { return sf::Vector2f(scoreboard_x(x, w), y * kScale); };

  for (int s = 0; s < 2; ++s) {
    const ScoreboardSide& side = frame.sides[static_cast<std::size_t>(s)];
    if (side.member < 0) continue;
    const auto gi = static_cast<std::size_t>(side.member);
    const ArenaMemberRecord& m = room.members[gi];
    const float h = s == 0 ? -1.0f : 1.0f;
    const float mx = side.bar_start;
    // The target is fetched anew after portraits have been drawn instead of reusing the earlier
    // pointer. If there is none, the whole scoreboard stops here, queued texts included.
    target = get_current_target(game);
    if (target == nullptr) return;
    // The two plates mirror each other, each slanting at its outer end, and they follow bar_start
    // so that they shake with the bars.
    const std::vector<sf::Vector2f> plate =
        s == 1 ? std::vector<sf::Vector2f>{at(mx - 2, 31), at(mx + 138, 31), at(mx + 130, 46), at(mx - 2, 46)}
               : std::vector<sf::Vector2f>{at(mx - 14, 31), at(mx + 126, 31), at(mx + 126, 46), at(mx - 6, 46)};
    convex(target, plate, kPlateFill, with_alpha(accent, side.hovered ? 255 : 179), -0.75f);
    const float bar_x = scoreboard_x(mx, w);
    // Health is held as a percentage and the bar wants a fraction. Both sides anchor the fill at
    // the outer end, so the bars empty from the centre outward.
    draw_fighter_bar(target, bar_x, 25.5f, 93.0f, 6.75f, fx.shown_health[gi] / 100.0f, fx.trailing_health[gi] / 100.0f,
                     side.health_top, kHealthBottom, s == 1);
    // A trail of 0 turns the recent-loss strip off for mana.
    draw_fighter_bar(target, bar_x, 35.25f, 93.0f, 2.25f, static_cast<float>(m.mana) / 100.0f, 0.0f, kManaTop,
                     kManaBottom, s == 1);
    draw_fighter_portrait(game, m, side.member, scoreboard_x(side.portrait, w),
                          (38.5f - 4.0f * side.strike * side.strike) * kScale, 39.75f, accent, now, second_ms);
    for (std::size_t k = 0; k < side.teammates.size(); ++k) {
      const int slot = side.teammates[k];
      // Teammates line up from the outer end toward the centre, 20 units apart: 265, 285 and so on
      // at the left, 535, 515 at the right.
      const float z = side.outer - h * (16.0f + 20.0f * static_cast<float>(k));
      draw_fighter_portrait(game, room.members[static_cast<std::size_t>(slot)], slot, scoreboard_x(z, w), 44.25f,
                            21.8625f, make_rgba_f(160, 160, 160, 0.8f), now, second_ms);
      target = get_current_target(game);
      if (target == nullptr) return;
      draw_fighter_bar(target, scoreboard_x(z - 9.0f, w), 57.675f, 13.5f, 1.5f,
                       fx.shown_health[static_cast<std::size_t>(slot)] / 100.0f, 0.0f, kHealthTop, kHealthBottom,
                       false);
    }
    target = get_current_target(game);
    if (target == nullptr) return;
    for (int i = 0; i < side.pips; ++i) {
      // Pips run from the centre outward, at 367, 358 and on for the left side and 433, 442 for
      // the right, so the won ones lie nearest the emblem.
      const float px = scoreboard_x(static_cast<float>(i) * h * 9.0f + side.inner + 6.0f * h, w);
      const std::uint32_t fill = i < side.pips_won ? kPipWon : kPipOpen;
      fill_ellipse(target, px, 39.0f, 1.8f * aspect, 1.8f, fill, fill);
      draw_ellipse_ring(target, px, 39.0f, 1.8f * aspect, 1.8f, 2.55f * aspect, 2.55f, kPipRing, kPipRing);
    }
  }

  target = get_current_target(game);
  if (target == nullptr) return;
  const float corners[5][2] = {{377, 23.5f}, {423, 23.5f}, {423, 44.5f}, {400, 56.5f}, {377, 44.5f}};
  std::vector<sf::Vector2f> pentagon;
  for (const auto& c : corners) pentagon.push_back(at(c[0], c[1]));
  // Filled without an outline, because the border is drawn edge by edge below to give each end its
  // own colour.
  convex(target, pentagon, kEmblemFill, 0, 0.0f);
  for (int i = 0; i < 5; ++i) {
    const auto& a = corners[i];
    // The modulo joins the last corner back to the first and closes the border.
    const auto& b = corners[(i + 1) % 5];
    draw_emblem_edge(target, a[0], a[1], b[0], b[1], 1.125f, w);
  }
  draw_texts(frame.texts);
}
