// The arena map table and the match rules over the stored room record.
#include "client/windows/arena/arena_match.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <SFML/Graphics/CircleShape.hpp>
#include <SFML/Graphics/ConvexShape.hpp>
#include <SFML/Graphics/RenderTarget.hpp>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/render/renderer.h"
#include "client/render/sfml_renderer.h"
#include "client/render/text/styled_text.h"
#include "client/windows/arena/arena_state.h"
#include "client/windows/arena/match_banner.h"
#include "client/world/screen/screen_on_game.h"

// The row order is part of the message format: arena_map_row turns bytes 1, 2 and 3 into rows 0, 1
// and 2, and the last row also stands in for unknown bytes. New rows need kArenaMapCount raised
// with them.
const std::array<ArenaMapInfo, kArenaMapCount> arena_map_table = {{
    {"fightzone9", "Arena 9", "Colosseum", "Stone ring with stands: no corners to hide in.",
     "sprites/interface/arena_map_9.png", 100, 0.44f, 0.60f, 0.63f, 0.60f},
    {"fightzone5", "Arena 5", "Islet", "Two platforms over the water joined by a bridge.",
     "sprites/interface/arena_map_5.png", 120, 0.31f, 0.27f, 0.67f, 0.71f},
    {"fightzone4", "Arena 4", "Altar",
     "Star-shaped altar with the fire in the middle: small and open.",
     "sprites/interface/arena_map_4.png", 80, 0.40f, 0.40f, 0.60f, 0.40f},
}};

namespace {

// Used both to join team names and to recognise whole names in the result text, so it has to match
// the separator that text is written with.
constexpr std::string_view kTeamDelimiter = " & ";
// Readers never look past four member slots, whatever the record claims.
int looked_at_slots(const ArenaRoomRecord& room) {
  return std::min<int>(room.slot_count, static_cast<int>(kArenaMemberSlots));
}

// strnlen stops at the field's size, so a name that fills it without a terminating zero is still
// read within bounds. The view points into the record and is valid only as long as the record is.
std::string_view member_name(const ArenaMemberRecord& member) {
  return std::string_view(member.name, ::strnlen(member.name, kArenaNameBytes));
}

// Spawn marker geometry and colours.
constexpr float kMarkerBaseRadius = 6.0f;
constexpr float kMarkerPulseRadius = 6.0f;
// Milliseconds per radian, not per cycle: a full pulse takes 380 * 2 pi, about 2.4 seconds.
constexpr float kMarkerPulsePeriod = 380.0f;
// Radians by which team 1 runs ahead of team 0, about 0.3 seconds, so the two markers do not pulse
// in step.
constexpr float kMarkerTeamPhase = 0.8f;
constexpr float kMarkerShadowHalf = 6.0f;
constexpr float kMarkerFaceHalf = 4.6f;
constexpr std::uint8_t kMarkerShadowAlpha = 153;
constexpr float kMarkerFaceAlphaShare = 0.95f;
constexpr int kMarkerLetterFont = -3;
constexpr int kMarkerLetterSize = 8;
constexpr int kMarkerLetterBoxW = 20;
constexpr int kMarkerLetterBoxH = 16;
constexpr int kMarkerLetterBoxLeft = 10;
// One less than half the box height, which sets the letter a pixel below the exact centre; the
// left offset is exactly half the width.
constexpr int kMarkerLetterBoxUp = 7;
constexpr std::uint8_t kCentreBoth = 5;

// Scales the alpha the word already has: 0xFF with a share of 0.95 gives 242.
sf::Color colour_of(std::uint32_t argb, float alpha_share) {
  const auto alpha = static_cast<float>((argb >> 24) & 0xFF) * alpha_share;
  return sf::Color(static_cast<sf::Uint8>((argb >> 16) & 0xFF),
                   static_cast<sf::Uint8>((argb >> 8) & 0xFF),
                   static_cast<sf::Uint8>(argb & 0xFF),
                   static_cast<sf::Uint8>(std::clamp(std::lround(alpha), 0L, 255L)));
}

// The points are given in target coordinates, so the shape needs no position of its own; setting
// one would shift it a second time.
sf::ConvexShape diamond(float x, float y, float half, sf::Color colour) {
  sf::ConvexShape shape(4);
  shape.setPoint(0, {x, y - half});
  shape.setPoint(1, {x + half, y});
  shape.setPoint(2, {x, y + half});
  shape.setPoint(3, {x - half, y});
  shape.setFillColor(colour);
  return shape;
}

}  // namespace

int arena_map_row(int message_arena) {
  const int row = message_arena - 1;
  // Byte 2 gives row 1, while 0 and 4 both give row 2, so the result can index the table without a
  // further test.
  return row >= 0 && row < kArenaMapCount ? row : kArenaMapCount - 1;
}

bool is_arena_map(std::string_view map_name) {
  return std::any_of(arena_map_table.begin(), arena_map_table.end(),
                     [&](const ArenaMapInfo& row) { return map_name == row.map_name; });
}

bool in_arena_match(const CGame& game) {
  const ArenaRoomRecord& room = arena_state().room;
  if (room.own_slot != kArenaSpectatorSlot) return false;
  // A range test, which relies on the fighting phase being numbered between preparation and
  // finished.
  if (room.phase < kArenaPhasePreparation || room.phase > kArenaPhaseFinished) return false;
  const Screen_OnGame* screen = get_game_screen();
  if (screen == nullptr || screen->observer_mode == 0) return false;
  // The room record alone is not enough: it can describe a match while another map is the current
  // one.
  return is_arena_map(game.map_key);
}

int pick_spectated_fighter(const ArenaState& state, int wanted) {
  const ArenaRoomRecord& room = state.room;
  const int n = looked_at_slots(room);
  auto fighting = [&](int i) { return room.members[i].occupied != 0 && room.members[i].alive != 0; };
  // The bounds are tested before the slot is read, so `wanted` may be -1 or past the end.
  if (wanted >= 0 && wanted < n && fighting(wanted)) return wanted;
  for (int i = 0; i < n; ++i) {
    if (fighting(i)) return i;
  }
  // Reached when nobody is alive. The wanted slot gets no preference here: with all of them dead,
  // wanted = 2 still yields the first occupied slot.
  for (int i = 0; i < n; ++i) {
    if (room.members[i].occupied != 0) return i;
  }
  return -1;
}

std::string join_team_names(const ArenaState& state, int team) {
  const ArenaRoomRecord& room = state.room;
  std::string joined;
  for (int i = 0; i < looked_at_slots(room); ++i) {
    const ArenaMemberRecord& member = room.members[i];
    if (member.occupied == 0 || member.team != team) continue;
    if (!joined.empty()) joined += kTeamDelimiter;
    joined += member_name(member);
  }
  return joined;
}

// Matches whole names only, since one name can be part of another: "Ana" is not found in "Anabel &
// Leo". Members are tried in slot order, so the first slot with a match decides, not the first
// name in the text.
int find_winner_team(const ArenaState& state) {
  const ArenaRoomRecord& room = state.room;
  const std::string_view result(room.result_text,
                                ::strnlen(room.result_text, kArenaResultTextBytes));
  auto delimited_at = [&](std::size_t at, std::size_t length) {
    // The size test comes first because `at` is unsigned: at position 1 the subtraction would wrap
    // round and substr would throw.
    const bool left = at == 0 || (at >= kTeamDelimiter.size() &&
                                  result.substr(at - kTeamDelimiter.size(), kTeamDelimiter.size()) ==
                                      kTeamDelimiter);
    const std::size_t end = at + length;
    const bool right = end == result.size() || result.substr(end, kTeamDelimiter.size()) == kTeamDelimiter;
    return left && right;
  };
  for (int i = 0; i < looked_at_slots(room); ++i) {
    const ArenaMemberRecord& member = room.members[i];
    if (member.occupied == 0) continue;
    const std::string_view name = member_name(member);
    // An empty name is found at position 0 and would pass as a whole name in an empty result text,
    // making a winner out of no result.
    if (name.empty()) continue;
    // A rejected hit does not end the search: in "Leona & Leo" the name "Leo" fails at 0, where
    // "na" follows, and is accepted at 8.
    for (std::size_t at = result.find(name); at != std::string_view::npos;
         at = result.find(name, at + 1)) {
      if (delimited_at(at, name.size())) return member.team;
    }
  }
  return -1;
}

int arena_result_banner_kind(const ArenaState& state) {
  const ArenaRoomRecord& room = state.room;
  // This must come before the next line, which uses own_slot as an index; the spectator's 254 lies
  // beyond the member array.
  if (room.own_slot >= kArenaMemberSlots) return kBannerVictory;
  const int own_team = room.members[room.own_slot].team;
  const int winner = find_winner_team(state);
  if (winner >= 0) return winner != own_team ? kBannerDefeat : kBannerVictory;
  // Any team other than 0 counts as team B here. With own team 1, team A on 2 rounds and team B on
  // 1, own is 1 and other is 2, so the banner is a defeat.
  const int own_rounds = own_team == 0 ? room.team_a_rounds : room.team_b_rounds;
  const int other_rounds = own_team == 0 ? room.team_b_rounds : room.team_a_rounds;
  return own_rounds >= other_rounds ? kBannerVictory : kBannerDefeat;
}

void draw_spawn_marker(CGame& game, float x, float y, int team) {
  if (game.renderer == nullptr) return;
  qm::shared::render::SFMLRenderer* impl = game.renderer->get_impl();
  sf::RenderTarget* target = impl != nullptr ? impl->current_target() : nullptr;
  if (target == nullptr) return;
  // Colour and letter treat every team but 0 as B, which also keeps the index inside the two
  // colours.
  const std::uint32_t colour = kArenaTeamColours[team == 0 ? 0 : 1];
  const auto t = static_cast<float>(static_cast<std::uint32_t>(qm::shared::get_time_ms()));
  // p swings between 0 and 1 and drives size and fading together: at 0 the ring has radius 6 and
  // half its alpha, at 1 it has radius 12 and is invisible.
  const float p = 0.5f + 0.5f * std::sin(t / kMarkerPulsePeriod + kMarkerTeamPhase * static_cast<float>(team));
  const float r = kMarkerBaseRadius + kMarkerPulseRadius * p;

  // A ring from r - 1 to r: a circle of radius r - 0.5 outlined 1 px wide.
  sf::CircleShape ring(r - 0.5f, 32);
  // A circle shape is placed by its top left corner by default; moving the origin to its middle
  // makes (x, y) the centre.
  ring.setOrigin(r - 0.5f, r - 0.5f);
  ring.setPosition(x, y);
  ring.setFillColor(sf::Color::Transparent);
  ring.setOutlineThickness(1.0f);
  ring.setOutlineColor(colour_of(colour, std::clamp((1.0f - p) / 2.0f, 0.0f, 1.0f)));
  target->draw(ring);
  // The dark diamond is drawn first and is 1.4 px larger, so it remains visible as an edge around
  // the coloured one; the letter goes on top of both.
  target->draw(diamond(x, y, kMarkerShadowHalf, sf::Color(0, 0, 0, kMarkerShadowAlpha)));
  target->draw(diamond(x, y, kMarkerFaceHalf, colour_of(colour, kMarkerFaceAlphaShare)));

  qm::shared::text::TextStyle style;
  style.size = kMarkerLetterSize;
  const int box_x = static_cast<int>(std::lround(x)) - kMarkerLetterBoxLeft;
  const int box_y = static_cast<int>(std::lround(y)) - kMarkerLetterBoxUp;
  qm::shared::text::draw_text_in_rect(kMarkerLetterFont, box_x, box_y, kMarkerLetterBoxW,
                                      kMarkerLetterBoxH, team == 0 ? "A" : "B", &style,
                                      kCentreBoth);
}
