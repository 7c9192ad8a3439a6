// The tester menu open on its Teleport tab in a fresh game folder of its own
// (so the favourites file starts missing), with byte-built map lists, the
// game's display names, and the shown rows read back from the drawn text.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "client/assets/install_layout.h"
#include "client/gm/tester_menu/teleport_state.h"
#include "tests/client/gm/tester_menu/tester_menu_fixture.h"
#include "tests/support/message_builder.h"
#include "tests/support/temp_dir.h"

namespace qm::test {

// Made before the game screen, so the window reads its file from here.
struct FreshGameFolder {
  FreshGameFolder() : cwd(dir.path()) { qm::shared::data::reset_packaged_layout_cache(); }
  ~FreshGameFolder() { qm::shared::data::reset_packaged_layout_cache(); }
  std::filesystem::path file() const { return dir.path() / tester_menu::kTesterMenuFile; }
  TempDir dir;
  ScopedWorkingDir cwd;
};

inline std::string file_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class TeleportTabFixture : protected FreshGameFolder, public TesterMenuFixture {
 protected:
  // The content rectangle of the 640 x 446 window, and the list under the
  // three top rows: two columns of 303 pixels, rows of 21.
  static constexpr int X = kContentX;
  static constexpr int Y = kContentY;
  static constexpr int kListTop = Y + 65;
  static constexpr int kListHeight = 446 - 74 - 65;
  static constexpr int kColumn = (kContentW - 10) / 2;
  static constexpr int kRow = 21;
  // The recording text back-end's width of one byte.
  static constexpr int kCharWidth = 6;

  TeleportTabFixture() { tester().select_tab(tester_menu::kTeleportTab); }

  tester_menu::teleport_tab_state& teleport() { return tester().teleport; }

  // Notification 2667 with these keys, through the game's own dispatch.
  void map_list(const std::vector<std::string>& keys) {
    MessageBuilder m(kNotifyId, 2667);
    m.i16(6, static_cast<std::int16_t>(keys.size()));
    for (std::size_t i = 0; i < keys.size() && i < 100; ++i) m.text(8 + 11 * i, keys[i], 11);
    m.length(8 + 1100);
    game.notify_dispatch(kNotifyId, m.data(), m.size());
  }
  void display_names(const std::vector<std::pair<std::string, std::string>>& names) {
    for (const auto& [key, name] : names) game.map_name_overrides[key] = name;
  }

  static std::vector<Bytes> tester_commands(const std::vector<Bytes>& sent) {
    return commands(sent, 2678);
  }
  static std::string text_at(const Bytes& m, std::size_t at, std::size_t width) {
    std::string out;
    for (std::size_t i = at; i < at + width && i < m.size() && m[i] != 0; ++i) {
      out.push_back(static_cast<char>(m[i]));
    }
    return out;
  }

  // One cell of the list as drawn: its key and where its row lies.
  struct Cell {
    std::string key;
    int column = 0;
    int row_y = 0;
  };
  // The cells of one frame in drawing order, read from the keys drawn at
  // their rows' right ends.
  std::vector<Cell> cells() {
    text.clear();
    frame();
    std::vector<Cell> out;
    for (const RecordedText& t : text.texts()) {
      if (t.size != 8 || t.y < kListTop - kRow || t.w != 72) continue;
      const int column = t.x == X + kColumn - 76 ? 0 : 1;
      out.push_back({t.text, column, t.y});
    }
    return out;
  }
  std::vector<std::string> shown_keys() {
    std::vector<std::string> out;
    for (const Cell& c : cells()) out.push_back(c.key);
    return out;
  }
  // The middle of cell j's name, with the list unscrolled.
  static std::pair<int, int> cell_at(int j) {
    return {X + (kColumn + 4) * (j % 2) + 100, kListTop + kRow * (j / 2) + 10};
  }
  static std::pair<int, int> star_at(int j) {
    return {X + (kColumn + 4) * (j % 2) + 9, kListTop + kRow * (j / 2) + 10};
  }
  // The middle of group chip `group`, laid out as the recording back-end
  // measures the labels.
  static std::pair<int, int> group_chip_at(int group) {
    static const char* const labels[] = {"All",    "Favorites", "Cities", "Hunting",
                                         "Dungeons", "Arenas",  "Events", "Buildings"};
    int x = X;
    for (int i = 0; i < group; ++i) x += static_cast<int>(std::string(labels[i]).size()) * kCharWidth + 12 + 3;
    return {x + 8, Y + 23 + 7};
  }
};

}  // namespace qm::test
