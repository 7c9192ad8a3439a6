// The officer window's two read-only pages: the upcoming events with their
// countdowns and the server's clock, and the week's hall of fame. Both set
// their size every frame; only their close buttons take clicks.
#include <algorithm>
#include <string>
#include <vector>

#include "client/core/server_time_sync.h"
#include "client/render/backend.h"
#include "client/render/input.h"
#include "client/render/render_types.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/hud/currency_text.h"
#include "client/ui/skin/window_skin.h"
#include "client/windows/arena/arena_kit.h"
#include "client/windows/events/dialog_box_command_hall_menu.h"
#include "client/windows/events/event_schedule.h"
#include "client/windows/events/hall_of_fame.h"
#include "client/windows/npc/service_window_draw.h"
#include "client/windows/options/tr.h"
#include "client/windows/stores/server_list_stores.h"

namespace {

namespace sched = event_schedule;

// Draws two pages from data held elsewhere and keeps only the scroll position between frames. For
// the events page, the stored schedule becomes rows, then lines with headers between them; the
// wheel moves the scroll, the scroll is limited to the list's length, and only lines that fit
// whole are drawn. The hall of fame page takes its height from the record, so its footer is placed
// upwards from the bottom edge. Drawing and clicking find the close button from the same width
// constant, which keeps the visible button and its hit area together.
constexpr int kHeaderHeight = 28;
// on_enable centres this page with its own copy of 340 by 298, so a change here has to be made
// there too.
constexpr int kEventsWidth = 340;
constexpr int kEventsHeight = 298;
constexpr int kHallWidth = 420;
constexpr const char* kEventsTitle = "Upcoming Events";
constexpr const char* kNoEvents = "No upcoming events.";

// Upcoming events, from the window's corner.
constexpr int kNoEventsY = 68;
constexpr int kNoEventsH = 18;
constexpr int kLinesTop = 34;
// Two pixels above the first line's resting place, so that line survives a scroll of 2 and
// vanishes at 3.
constexpr int kClipTop = 32;
// The view's own bottom (lines start 34 down and the view is 232 high): any
// higher and the last line would never show, even fully scrolled.
constexpr int kClipBottom = kLinesTop + sched::kViewHeight;
constexpr int kRowX = 8;
// Rows run from 8 to 332, where the footer rule also ends. With the scroll bar they stop at 8 +
// 314 = 322, exactly where the track begins.
constexpr int kRowWidth = 324;
constexpr int kRowWidthWithBar = 314;
constexpr int kTextX = 12;
constexpr int kNameX = 24;
constexpr int kTextDown = 3;
constexpr int kRuleDown = 17;
// Measured back from the row's right edge, so both time columns move left with the narrower row:
// the countdown starts at 8 + 324 - 188 = 144 without the bar and at 134 with it.
constexpr int kCountdownFromRight = 188;
constexpr int kStartFromRight = 114;
constexpr int kTrackX = 322;
constexpr int kTrackW = 10;
// Two less than the track, which leaves its one pixel frame visible on either side of the thumb.
constexpr int kThumbW = 8;
constexpr int kFooterRuleY = 265;
constexpr int kFooterRuleRight = 332;
constexpr int kClockY = 266;
constexpr int kClockH = 22;
constexpr int kTipOffset = 14;
constexpr int kTipW = 220;
constexpr int kTipH = 30;
// Counted from the mouse like kTipOffset, not from the box: 20 - 14 puts the text 6 pixels inside
// the left edge, and the two lines sit 4 and 16 pixels below the top.
constexpr int kTipTextX = 20;
constexpr int kTipNameY = 18;
constexpr int kTipDescriptionY = 30;

// Colours here are packed with alpha in the top byte, so 0xDC in a fill means 220 of 255. The
// helpers below unpack them before drawing.
constexpr std::uint32_t kGold = 0xFFC8A837;
constexpr std::uint32_t kPlain = 0xFFC8C8C8;
constexpr std::uint32_t kHover = 0xFFFFF0B4;
constexpr std::uint32_t kHoverFill = 0xDC231E14;
constexpr std::uint32_t kActivatedColour = 0xFF78DC5A;
constexpr std::uint32_t kDim = 0xFF8C8C8C;
constexpr std::uint32_t kRule = 0xB4413016;
constexpr std::uint32_t kTrackFill = 0xDC0A0804;
constexpr std::uint32_t kFrame = 0xC8503C1E;
constexpr std::uint32_t kThumbFill = 0xE6785A28;
constexpr std::uint32_t kTipFill = 0xDC000000;
constexpr std::uint32_t kColumnColour = 0xFFA0926E;

constexpr int kHeaderSize = 12;
constexpr int kNameSize = 13;
constexpr int kTipNameSize = 11;
constexpr int kTipDescriptionSize = 10;
constexpr int kPlainEffect = 0;

// Hall of fame, from the window's corner.
constexpr int kColumnsY = 30;
constexpr int kPlayerX = 30;
constexpr int kKillsX = 270;
constexpr int kAchievementsX = 324;
constexpr int kPointsX = 372;
constexpr int kRankX = 8;
constexpr int kHairX = 8;
constexpr int kHairW = 404;
constexpr int kTopHairY = 44;
constexpr int kNobodyY = 64;
constexpr int kNobodyH = 18;
constexpr int kFirstEntryY = 48;
constexpr int kEntryStep = 18;
// Distances up from the bottom edge. The footer lines are 14 high, so the one at 48 ends where the
// one at 34 begins, and the last ends 5 pixels above the edge.
constexpr int kBottomHairUp = 52;
constexpr int kClosesUp = 48;
constexpr int kStatuesUp = 34;
constexpr int kOwnUp = 19;
constexpr int kFooterH = 14;

void fill(int x, int y, int w, int h, std::uint32_t argb) { service_draw::fill(x, y, w, h, rgba_of_argb(argb)); }

void text(int x, int y, const std::string& t, std::uint32_t argb, int size = 0) {
  service_draw::text(x, y, t, rgba_of_argb(argb), size, kPlainEffect);
}

void text_in(int x, int y, int w, int h, const std::string& t, std::uint32_t argb, int size, std::uint8_t flags) {
  service_draw::text_in_rect(x, y, w, h, t, rgba_of_argb(argb), size, flags, kPlainEffect);
}

// The right and bottom edges are outside, so neighbouring lines never both count as hovered.
bool inside(int mx, int my, int x, int y, int w, int h) { return mx >= x && mx < x + w && my >= y && my < y + h; }

// The width has to be the one the page is drawn with, since the skin derives the button's place
// from it.
bool over_close(const IDialogBox& window, int width, int mx, int my) {
  return service_draw::hit(window, window_close_button_rect(static_cast<float>(width), kHeaderHeight), mx, my);
}

// Returns false when the mouse is elsewhere, which leaves the click unhandled by the page.
bool close_if_hit(IDialogBox& window, int width) {
  if (!over_close(window, width, scaled_mouse_x(), scaled_mouse_y())) return false;
  service_draw::click_sound();
  window.close();
  return true;
}

void draw_frame(const IDialogBox& window, int width, int height, const char* title, int mx, int my) {
  auto* renderer = qm::shared::render::get_renderer();
  draw_window_body(renderer, window.x, window.y, static_cast<float>(width), static_cast<float>(height), true);
  draw_window_header(renderer, window.x, window.y, static_cast<float>(width), title, over_close(window, width, mx, my),
                     kHeaderHeight, true, nullptr);
}

}  // namespace

void DialogBox_CommandHallMenu::draw_events_page() {
  set_rect(x, y, kEventsWidth, kEventsHeight);
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  draw_frame(*this, kEventsWidth, kEventsHeight, kEventsTitle, mx, my);

  // Read once, so the rows and every countdown in this frame are worked out from the same second.
  const std::int64_t now = sched::now_seconds();
  const std::vector<sched::ScheduleRow> rows = sched::build_rows(scheduled_event_store().entries, now);
  const ScheduledEventEntry* hovered = nullptr;
  if (rows.empty()) {
    events_scroll = 0;
    text_in(x, y + kNoEventsY, kEventsWidth, kNoEventsH, kNoEvents, kDim, kHeaderSize, service_draw::kCentredBoth);
  } else {
    const std::vector<sched::ScheduleLine> lines = sched::build_lines(rows);
    const int count = static_cast<int>(lines.size());
    qm::shared::render::IInput* input = qm::shared::render::get_input();
    // The wheel scrolls the list only while this window is on top and the mouse is below its
    // header, so a window lying over it does not scroll both.
    const bool on_top = manager != nullptr && manager->get_top_dialog_id() == kId;
    if (input != nullptr && input->get_wheel() != 0 && on_top &&
        inside(mx, my, x, y + kHeaderHeight, kEventsWidth, kEventsHeight - kHeaderHeight)) {
      events_scroll = sched::scroll_after_wheel(events_scroll, input->get_wheel(), count);
      // Cleared once used, so the same wheel movement is not applied a second time.
      input->reset_wheel();
    }
    const sched::ScrollGeometry g = sched::scroll_geometry(count, events_scroll);
    // The list can get shorter between frames without any wheel movement, and an old scroll would
    // then leave the view past its end.
    events_scroll = std::clamp(events_scroll, 0, g.max_scroll);
    const int w = g.bar ? kRowWidthWithBar : kRowWidth;

    for (int i = 0; i < count; ++i) {
      // With no scroll the first line sits 34 below the window's top, and each scrolled pixel
      // lifts all lines by one.
      const int top = y + kLinesTop - events_scroll + i * sched::kLineHeight;
      // Lines appear and vanish whole while scrolling.
      if (top < y + kClipTop || top + sched::kLineHeight > y + kClipBottom) continue;
      const sched::ScheduleLine& line = lines[static_cast<std::size_t>(i)];
      // Header lines carry only text and a rule. They skip the event lookup and the hover test, so
      // they neither light up nor show a tip.
      if (line.header) {
        text(x + kTextX, top + kTextDown, line.text, kGold, kHeaderSize);
        // The rule starts 4 pixels inside the row's left edge and, at x + 4 + w, ends 4 pixels
        // inside its right edge, with or without the bar.
        service_draw::line(x + kTextX, top + kRuleDown, x + 4 + w, top + kRuleDown, rgba_of_argb(kRule));
        continue;
      }
      const ScheduledEventEntry& e = *line.row.event;
      const bool over = inside(mx, my, x + kRowX, top, w, sched::kLineHeight);
      if (over) {
        fill(x + kRowX, top, w, sched::kLineHeight, kHoverFill);
        // Points at the event behind the row, not at the line, because the lines are gone by the
        // time the tip is drawn.
        hovered = &e;
      }
      const std::uint32_t colour = over ? kHover : kPlain;
      text(x + kTextX, top + kTextDown, "-", kGold, kNameSize);
      text(x + kNameX, top + kTextDown, e.name, colour, kNameSize);
      // An event already under way passes its activated flag, which changes both the text's source
      // and its colour; otherwise the time left is the start minus now.
      text(x + kRowX + w - kCountdownFromRight, top + kTextDown, sched::countdown_text(e.activated, line.row.start_s - now),
           e.activated ? kActivatedColour : kGold, kHeaderSize);
      text(x + kRowX + w - kStartFromRight, top + kTextDown, sched::start_time_text(line.row.local), colour,
           kHeaderSize);
    }

    if (g.bar) {
      fill(x + kTrackX, y + kLinesTop, kTrackW, sched::kTrackHeight, kTrackFill);
      service_draw::frame(x + kTrackX, y + kLinesTop, kTrackW, sched::kTrackHeight, rgba_of_argb(kFrame));
      // Shifted by one and shortened by two, so the thumb stays within the track's frame at both
      // ends of its travel.
      fill(x + kTrackX + 1, y + kLinesTop + 1 + g.thumb_offset, kThumbW, g.thumb_height - 2, kThumbFill);
    }
  }

  // Outside the branches above, so the rule and the clock also show when there are no events.
  service_draw::line(x + kRowX, y + kFooterRuleY, x + kFooterRuleRight, y + kFooterRuleY, rgba_of_argb(kRule));
  text_in(x, y + kClockY, kEventsWidth, kClockH,
          sched::server_clock_text(is_server_time_synced(), get_server_time_sec(), get_server_utc_offset_minutes()),
          kGold, kNameSize, service_draw::kCentredBoth);

  // Drawn last, so the tip covers the lines and the footer. An event without a description gets no
  // tip, not even its name.
  if (hovered != nullptr && !hovered->description.empty()) {
    fill(mx + kTipOffset, my + kTipOffset, kTipW, kTipH, kTipFill);
    service_draw::frame(mx + kTipOffset, my + kTipOffset, kTipW, kTipH, rgba_of_argb(kFrame));
    text(mx + kTipTextX, my + kTipNameY, hovered->name, kGold, kTipNameSize);
    text(mx + kTipTextX, my + kTipDescriptionY, hovered->description, kPlain, kTipDescriptionSize);
  }
}

bool DialogBox_CommandHallMenu::click_events_page() { return close_if_hit(*this, kEventsWidth); }

void DialogBox_CommandHallMenu::draw_hall_of_fame_page() {
  namespace t = hall_of_fame_text;
  const HallOfFame& record = hall_of_fame();
  // Worked out again every frame, so the window grows or shrinks with the record while its top
  // left corner stays put.
  const int height = hall_of_fame_height(record);
  set_rect(x, y, kHallWidth, static_cast<std::int16_t>(height));
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  draw_frame(*this, kHallWidth, height, t::kTitle, mx, my);

  text(x + kPlayerX, y + kColumnsY, t::kPlayer, kColumnColour);
  draw_currency_text_at(game, 0, x + kKillsX, y + kColumnsY, t::kKills,
                        service_draw::style(rgba_of_argb(kColumnColour), 0, kPlainEffect));
  text(x + kAchievementsX, y + kColumnsY, t::kAchievements, kColumnColour);
  text(x + kPointsX, y + kColumnsY, t::kPoints, kColumnColour);
  fill(x + kHairX, y + kTopHairY, kHairW, 1, kRule);

  const int rows = hall_of_fame_rows(record);
  // The loop below then runs zero times, and this line stands in for the entries.
  if (rows == 0) {
    text_in(x, y + kNobodyY, kHallWidth, kNobodyH, t::kNobody, kDim, 0, service_draw::kCentred);
  }
  for (int rank = 1; rank <= rows; ++rank) {
    // Ranks count from 1 and entries from 0: rank 3 reads entry 2 and is drawn at 48 + 2 * 18 = 84
    // below the window's top.
    const HallOfFameEntry e = record.entry(static_cast<std::size_t>(rank - 1));
    const int line = y + kFirstEntryY + kEntryStep * (rank - 1);
    const std::uint32_t values = hall_of_fame_value_colour(record, rank);
    text(x + kRankX, line, fill_tr_pattern(t::kRank, rank), kDim);
    text(x + kPlayerX, line, e.name, hall_of_fame_name_colour(record, rank));
    // The casts give the argument the type that the pattern's unsigned field expects.
    text(x + kKillsX, line, fill_tr_pattern(t::kUnsigned, static_cast<unsigned>(e.enemy_kills)), values);
    text(x + kAchievementsX, line, fill_tr_pattern(t::kUnsigned, static_cast<unsigned>(e.achievements)), values);
    // Points are kept in tenths and the division drops the fraction, so 127 shows as 12.
    text(x + kPointsX, line, fill_tr_pattern(t::kSigned, e.points_x10 / 10), values);
  }

  // In a window 300 high the rule lands at 248 and the three footer lines at 252, 266 and 281.
  fill(x + kHairX, y + height - kBottomHairUp, kHairW, 1, kRule);
  text_in(x, y + height - kClosesUp, kHallWidth, kFooterH, hall_of_fame_closes_line(record), kDim, 0,
          service_draw::kCentred);
  text_in(x, y + height - kStatuesUp, kHallWidth, kFooterH, t::kStatues, kDim, 0, service_draw::kCentred);
  const std::string own = hall_of_fame_own_line(record);
  // Without text for the player the line is left out, but its space at the bottom remains.
  if (!own.empty()) text_in(x, y + height - kOwnUp, kHallWidth, kFooterH, own, kHover, 0, service_draw::kCentred);
}

bool DialogBox_CommandHallMenu::click_hall_of_fame_page() { return close_if_hit(*this, kHallWidth); }
