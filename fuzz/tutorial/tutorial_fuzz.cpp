// Arbitrary bytes as the tutorial file through the guide's loader, from a
// fresh state each time: nothing escapes it, and every list it keeps is
// bounded by the bytes that could spell its elements. Then the same bytes as
// the tutorial progress notice, as they arrive and behind a proper header.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <vector>

#include "client/windows/tutorial/navi.h"
#include "common/message_reader.h"
#include "fuzz/scratch_home.h"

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

bool enter_scratch_folder() {
  qm::fuzz::enter_scratch_home("/tmp/qm-fuzz-tutorial-XXXXXX");
  std::filesystem::create_directories("CONTENTS");
  return true;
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = enter_scratch_folder();
  (void)ready;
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
  return 0;
}
