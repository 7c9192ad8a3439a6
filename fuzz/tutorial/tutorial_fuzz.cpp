// Arbitrary bytes as the tutorial file through the guide's loader, from a
// fresh state each time: nothing escapes it, and every list it keeps is
// bounded by the bytes that could spell its elements. Then the same bytes as
// the tutorial progress notice, as they arrive and behind a proper header;
// as the quest list and an achievement's name behind the guide's reminders,
// whose text stays within its buffer; and as the seen-keys file.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/titles/dialog_box_achievements.h"
#include "client/windows/tutorial/menu_help.h"
#include "client/windows/tutorial/navi.h"
#include "client/windows/tutorial/reminders.h"
#include "client/world/notify/quest_notices.h"
#include "client/world/player/player_record.h"
#include "common/message_reader.h"
#include "fuzz/game_screen_world.h"

namespace {

namespace navi = qm::client::navi;

// The shortest elements that a section keeps: {"id":"a","text":"b"} for a
// step or a chapter, with ,"owner":1 for a menu help entry, {"id":"a","map":"b"}
// for a city guide, {} for a zone or a spot, [1,2] for a door.
constexpr std::size_t kShortestStep = 21;
constexpr std::size_t kShortestMenuHelp = 31;
constexpr std::size_t kShortestCityMap = 20;
constexpr std::size_t kShortestChapter = 21;
constexpr std::size_t kShortestZone = 2;
constexpr std::size_t kShortestDoor = 5;

constexpr std::uint32_t kNotifyMessageId = 0x0FA314D0;
// The seen-file road's name takes at most this many of the first bytes.
constexpr std::size_t kLongestSeenName = 15;
// Frames far enough apart that a reminder window opens.
constexpr std::int64_t kReminderFrameMs = 21000;

std::int64_t g_now = 1000;

// The game with its screen current, so the reminders find the quest list,
// the player and the achievements window as in play.
struct World {
  World() {
    qm::shared::set_time_ms_source([] { return g_now; });
    game = qm::fuzz::start_game_screen("/tmp/qm-fuzz-tutorial-XXXXXX");
    std::filesystem::create_directories("CONTENTS");
    Screen_OnGame* screen = get_game_screen();
    if (screen == nullptr || screen->dialogs() == nullptr || game->player == nullptr) std::terminate();
    achievements =
        dynamic_cast<DialogBox_Achievements*>(screen->dialogs()->get_dialog(DialogBox_Achievements::kId));
    if (achievements == nullptr) std::terminate();
  }
  CGame* game = nullptr;
  DialogBox_Achievements* achievements = nullptr;
};

World& world() {
  static World* w = new World();
  return *w;
}

void check_content(const navi::NaviState& s, std::size_t size) {
  if (!s.loaded) __builtin_trap();
  std::size_t spent = 0;
  for (const navi::NaviStep& step : s.steps) {
    if (step.id.empty() || step.text.empty()) __builtin_trap();
    spent += kShortestStep;
    for (const std::string& map : step.gate_map) spent += map.size() + 2;
  }
  if (spent > size) __builtin_trap();
  if (s.menu_helps.size() * kShortestMenuHelp > size) __builtin_trap();
  for (const navi::MenuHelpEntry& entry : s.menu_helps) {
    if (entry.id.empty() || entry.text.empty() || entry.owner < 1) __builtin_trap();
  }
  spent = 0;
  for (const navi::CityMap& city : s.city_maps) {
    if (city.id.empty() || city.map.empty()) __builtin_trap();
    spent += kShortestCityMap + city.doors.size() * kShortestDoor;
    for (const navi::CityChapter& chapter : city.chapters) {
      if (chapter.id.empty() || chapter.text.empty()) __builtin_trap();
      spent += kShortestChapter + (chapter.zones.size() + chapter.spots.size()) * kShortestZone;
    }
  }
  if (spent > size) __builtin_trap();
}

void notify(const std::uint8_t* bytes, std::size_t size) {
  // A buffer exactly as long, so a read past the notice is caught.
  std::vector<std::uint8_t> copy(bytes, bytes + size);
  navi::on_progress_notify(qm::common::MessageReader(copy.data(), copy.size()));
}

std::int32_t i32_at(const std::uint8_t* data, std::size_t size, std::size_t at) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 4 && at + i < size; ++i) v |= static_cast<std::uint32_t>(data[at + i]) << (8 * i);
  return static_cast<std::int32_t>(v);
}

void check_reminder(const navi::Reminder& r) {
  if (r.text.size() >= navi::kReminderBufferBytes) __builtin_trap();
  if (r.text.empty() != r.key.empty()) __builtin_trap();
}

// The bytes as the quest list and as an achievement's name, with points and
// counts from the first bytes, through every kind in turn; then the frames
// that show one.
void remind(World& w, const std::uint8_t* data, std::size_t size) {
  CGame& game = *w.game;
  const std::vector<std::uint8_t> list = qm::fuzz::notify_message(quest_notices::kTrackerList, data, size);
  game.quest_tracker.set_entries(game, qm::common::MessageReader(list.data(), list.size()));
  Achievement a;
  a.name.assign(reinterpret_cast<const char*>(data), size);
  a.progress = i32_at(data, size, 0);
  a.goal = i32_at(data, size, 4);
  a.completed = size > 8 ? data[8] & 1 : 0;
  Achievement near = a;
  near.progress = 9;
  near.goal = 10;
  near.completed = 0;
  w.achievements->book.list = {a, near};
  for (const std::int32_t points : {i32_at(data, size, 2), 0}) {
    game.player->stat_points = points;
    check_reminder(navi::build_reminder(game));
  }
  w.achievements->book.list = {a};
  check_reminder(navi::build_reminder(game));

  navi::NaviState& s = navi::state();
  s.progress_known = true;
  s.finished = true;
  s.minimized = false;
  for (int frame = 0; frame < 3; ++frame) {
    g_now += kReminderFrameMs;
    navi::reminder_tick(game);
    if (s.note_text.size() >= navi::kReminderBufferBytes) __builtin_trap();
  }
  w.achievements->book.list.clear();
  game.quest_tracker.set_entries(game, qm::common::MessageReader(list.data(), 6));
}

// The first bytes name the character, the rest is the file; a copy grown
// past the reading limit must stop at it.
void seen_keys(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return;
  const std::size_t name_size = std::min<std::size_t>(data[0] % (kLongestSeenName + 1), size - 1);
  const std::string name(reinterpret_cast<const char*>(data) + 1, name_size);
  const std::string_view file(reinterpret_cast<const char*>(data) + 1 + name_size, size - 1 - name_size);
  const auto check = [&](std::string_view text) {
    std::size_t total = 0;
    for (const std::string& key : navi::parse_seen_keys(text, name)) {
      if (key.empty() || key.find('\n') != std::string::npos || key.back() == '\r') __builtin_trap();
      total += key.size();
    }
    if (total > std::min(text.size(), navi::kSeenFileMaxBytes)) __builtin_trap();
  };
  check(file);
  if ((data[0] & 0x80) != 0 && !file.empty()) {
    std::string grown;
    grown.reserve(navi::kSeenFileMaxBytes + file.size());
    while (grown.size() <= navi::kSeenFileMaxBytes) grown.append(file);
    check(grown);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  World& w = world();
  {
    std::ofstream out(navi::kTutorialPath, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  navi::state() = navi::NaviState{};
  try {
    navi::ensure_loaded();
  } catch (...) {
    __builtin_trap();
  }
  check_content(navi::state(), size);

  notify(data, size);
  std::vector<std::uint8_t> framed(6 + size);
  for (int i = 0; i < 4; ++i) framed[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(kNotifyMessageId >> (8 * i));
  framed[4] = static_cast<std::uint8_t>(navi::kNotifyProgress & 0xFF);
  framed[5] = static_cast<std::uint8_t>(navi::kNotifyProgress >> 8);
  if (size > 0) std::memcpy(framed.data() + 6, data, size);
  notify(framed.data(), framed.size());

  remind(w, data, size);
  seen_keys(data, size);
  return 0;
}
