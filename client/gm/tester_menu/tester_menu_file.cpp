// The Teleport tab's favourite and recent maps in tester_menu.txt: read once
// as the window is made, rewritten whole after every star and teleport.
#include "client/gm/tester_menu/tester_menu_file.h"

#include <algorithm>
#include <fstream>
#include <string>

#include "client/assets/install_layout.h"
#include "client/base/logger.h"
#include "client/base/atomic_write.h"
#include "client/gm/tester_menu/dialog_box_tester_menu.h"

namespace tester_menu {

namespace {

constexpr std::string_view kFavoritePrefix = "fav=";
constexpr std::string_view kRecentPrefix = "recent=";
constexpr char kLineEnd = '\n';
constexpr const char* kDefaultFavorites[] = {"vuzariv", "zazuvi", "middleland"};

}  // namespace

bool storable_map_key(std::string_view key) {
  if (key.size() > static_cast<std::size_t>(kMapKeyBytes)) return false;
  return std::none_of(key.begin(), key.end(), [](char c) {
    const auto b = static_cast<unsigned char>(c);
    return b < 0x20 || b == 0x7F;
  });
}

void parse_tester_menu_text(std::string_view text, teleport_tab_state& state) {
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = std::min(text.find(kLineEnd, start), text.size());
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    // A file saved on another system ends its lines in CR LF.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.starts_with(kFavoritePrefix)) {
      const std::string_view key = line.substr(kFavoritePrefix.size());
      if (storable_map_key(key)) state.favorite_maps.emplace(key);
    } else if (line.starts_with(kRecentPrefix)) {
      const std::string_view key = line.substr(kRecentPrefix.size());
      if (storable_map_key(key) &&
          state.recent_maps.size() < static_cast<std::size_t>(kMostRecentMaps)) {
        state.recent_maps.emplace_back(key);
      }
    }
  }
}

std::string tester_menu_text(const teleport_tab_state& state) {
  std::string out;
  for (const std::string& key : state.favorite_maps) {
    if (storable_map_key(key)) out.append(kFavoritePrefix).append(key).push_back(kLineEnd);
  }
  for (const std::string& key : state.recent_maps) {
    if (storable_map_key(key)) out.append(kRecentPrefix).append(key).push_back(kLineEnd);
  }
  return out;
}

void remember_recent_map(std::vector<std::string>& recent, const std::string& key) {
  recent.erase(std::remove(recent.begin(), recent.end(), key), recent.end());
  recent.insert(recent.begin(), key);
  if (recent.size() > static_cast<std::size_t>(kMostRecentMaps)) {
    recent.resize(static_cast<std::size_t>(kMostRecentMaps));
  }
}

}  // namespace tester_menu

void DialogBox_TesterMenu::load_tester_menu_file() {
  std::ifstream in(qm::shared::data::resolve_data_path(tester_menu::kTesterMenuFile),
                   std::ios::binary);
  if (!in) {
    // A first start has no file yet; the defaults reach it with the first save.
    if (teleport.favorite_maps.empty()) {
      for (const char* key : tester_menu::kDefaultFavorites) teleport.favorite_maps.insert(key);
    }
    return;
  }
  // The file is edited by hand: only its head is read, so a huge file
  // cannot take the memory.
  std::string text(tester_menu::kMostTesterMenuFileBytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in.gcount()));
  if (text.size() > tester_menu::kMostTesterMenuFileBytes) {
    std::string line = "[tester menu] ";
    line += tester_menu::kTesterMenuFile;
    line += " is over ";
    line += std::to_string(tester_menu::kMostTesterMenuFileBytes);
    line += " bytes: only its head is read";
    qm::logger::write(0, qm::logger::error, line);
    text.resize(tester_menu::kMostTesterMenuFileBytes);
  }
  tester_menu::parse_tester_menu_text(text, teleport);
}

void DialogBox_TesterMenu::save_tester_menu_file() {
  // A failure keeps the old file; the lists stay changed in memory.
  qm::shared::write_file_atomic(qm::shared::data::map_path_if_packaged(tester_menu::kTesterMenuFile),
                                tester_menu::tester_menu_text(teleport));
}

void DialogBox_TesterMenu::toggle_favorite(const std::string& key) {
  auto& favorites = teleport.favorite_maps;
  if (favorites.erase(key) == 0) {
    if (!tester_menu::storable_map_key(key)) return;
    favorites.insert(key);
  }
  save_tester_menu_file();
}
