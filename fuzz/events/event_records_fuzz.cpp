// The first input byte picks what the rest is: a notification 3219 or 3240
// body (copied to a buffer exactly as long, so any read past it is caught),
// or schedule entries of 10 bytes each (flags, then the start in ms) with
// the clock taken from the first 8 bytes. The officer window's two pages
// are drawn after each input; the lists they build must hold together.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/net/messages.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/events/dialog_box_command_hall_menu.h"
#include "client/windows/events/event_schedule.h"
#include "client/windows/events/hall_of_fame.h"
#include "client/windows/stores/server_list_stores.h"
#include "client/world/screen/screen_on_game.h"
#include "fuzz/game_screen_world.h"

namespace {

namespace sched = event_schedule;

// One flag byte, eight for the start and one that picks the name.
constexpr std::size_t kEntryBytes = 10;
// Seconds, whereas entries hold their start in milliseconds. Keeps its last value when the input
// is a notification.
std::int64_t g_clock_s = 0;

// Built once. A missing screen, dialog manager or window ends the process at once, since no later
// check could mean anything without them.
struct World {
  World() {
    qm::shared::set_time_ms_source([] { return std::int64_t{1000}; });
    game = qm::fuzz::start_game_screen("/tmp/qm-fuzz-event-records-XXXXXX");
    Screen_OnGame* screen = get_game_screen();
    if (screen == nullptr || screen->dialogs() == nullptr) std::terminate();
    window = dynamic_cast<DialogBox_CommandHallMenu*>(screen->dialogs()->get_dialog(DialogBox_CommandHallMenu::kId));
    if (window == nullptr) std::terminate();
    sched::set_clock([] { return g_clock_s; });
  }
  CGame* game = nullptr;
  DialogBox_CommandHallMenu* window = nullptr;
};

// Reads little-endian from the top byte down: 01 02 followed by six zeros gives 0x0201, or 513.
// The caller must have 8 readable bytes at p.
std::uint64_t u64_at(const std::uint8_t* p) {
  std::uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = v << 8 | p[i];
  return v;
}

// Checks the rows built from the entries, then the lines built from the rows, then the scroll bar
// for that many lines.
void check_schedule(const std::vector<ScheduledEventEntry>& events, std::int64_t now) {
  const std::vector<sched::ScheduleRow> rows = sched::build_rows(events, now);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const sched::ScheduleRow& r = rows[i];
    // An event whose start has come is listed only while activated: at now 100, a start of 100
    // needs the flag and 101 does not. Disabled events and zero starts must not appear.
    if (!r.event->enabled || r.start_s == 0 || (r.start_s <= now && !r.event->activated)) __builtin_trap();
    // Starts ascend; equal ones may follow each other.
    if (i > 0 && rows[i - 1].start_s > r.start_s) __builtin_trap();
    // The difference is zero or negative for a running event, and that must give text too.
    if (sched::countdown_text(r.event->activated, r.start_s - now).empty()) __builtin_trap();
    if (sched::start_time_text(r.local).empty() || sched::header_text(r).empty()) __builtin_trap();
  }
  const std::vector<sched::ScheduleLine> lines = sched::build_lines(rows);
  std::size_t listed = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].header) {
      // A header needs a row right below it, so two headers in a row or one at the end fail.
      if (i + 1 >= lines.size() || lines[i + 1].header) __builtin_trap();
    } else {
      ++listed;
    }
  }
  // No row may be lost or doubled while grouping, and a list that isn't empty opens with a header.
  if (listed != rows.size() || (!lines.empty() && !lines[0].header)) __builtin_trap();
  // The offset lies far beyond any real list, so the thumb must be clamped to stay on its track.
  const sched::ScrollGeometry g = sched::scroll_geometry(static_cast<int>(lines.size()), 1 << 30);
  if (g.bar && (g.thumb_height < sched::kMinThumb || g.thumb_offset < 0 ||
                g.thumb_offset + g.thumb_height > sched::kTrackHeight)) {
    __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Lives for the whole process, so records and window state carry over from input to input.
  static World* world = new World();
  if (size == 0) return 0;
  const std::uint8_t pick = data[0] % 3;
  const std::uint8_t* body = data + 1;
  const std::size_t length = size - 1;
  if (pick < 2) {
    const std::uint16_t code = pick == 0 ? 3219 : 3240;
    const std::vector<std::uint8_t> message = qm::fuzz::notify_message(code, body, length);
    // The dispatcher must claim both codes whatever the body holds, even an empty one.
    if (!world->game->notify_dispatch(qm::shared::net::kMsgNotify, message.data(), message.size())) __builtin_trap();
  } else {
    std::int64_t now = 0;
    std::size_t at = 0;
    // With fewer than 8 bytes the clock stays 0, and no entry fits either.
    if (length >= 8) {
      // Within a few thousand years either side, as any clock could be.
      now = static_cast<std::int64_t>(u64_at(body) % 200000000000ull) - 100000000000;
      at = 8;
    }
    auto& store = scheduled_event_store();
    store.clear();
    // An incomplete last entry is dropped: at length 30, entries start at 8 and 18 and the final 2
    // bytes go unused.
    for (; at + kEntryBytes <= length; at += kEntryBytes) {
      ScheduledEventEntry e;
      e.enabled = (body[at] & 1) != 0;
      e.activated = (body[at] & 2) != 0;
      e.start_ms = u64_at(body + at + 1);
      // Just the names A, B and C, so several events often share one.
      e.name = std::string(1, static_cast<char>('A' + body[at + 9] % 3));
      e.description = (body[at] & 4) != 0 ? "about" : "";
      store.append(std::move(e));
    }
    // Set before the drawing below, so the window sees the same time as the checks.
    g_clock_s = now;
    check_schedule(store.entries, now);
  }

  const HallOfFame& record = hall_of_fame();
  if (record.bytes[10] > HallOfFame::kMaxEntries || hall_of_fame_rows(record) > HallOfFame::kMaxEntries) {
    __builtin_trap();
  }
  // Visits each slot, including those beyond the announced count.
  for (std::size_t i = 0; i < HallOfFame::kMaxEntries; ++i) {
    if (record.entry(i).name.size() > HallOfFame::kNameBytes) __builtin_trap();
  }
  DialogBox_CommandHallMenu& w = *world->window;
  w.mode = DialogBox_CommandHallMenu::kModeHallOfFame;
  w.on_draw();
  w.mode = DialogBox_CommandHallMenu::kModeEvents;
  // Starts the page far past its end; drawing must not leave the scroll negative, even with an
  // empty list.
  w.events_scroll = 1 << 20;
  w.on_draw();
  if (w.events_scroll < 0) __builtin_trap();
  return 0;
}
