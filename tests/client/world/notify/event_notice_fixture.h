// The notice fixture run in a scratch working folder, so the event sessions
// file the boosts write stays out of the real one, with the message sent
// through the dispatcher as the server's would be.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "tests/client/world/notify/notice_fixture.h"
#include "tests/support/temp_dir.h"

namespace qm::test {

// Made before the game screen, which reads the sessions file as it is built.
struct ScratchFolder {
  TempDir folder;
  ScopedWorkingDir in_folder{folder.path()};

  std::filesystem::path sessions_path() const { return folder.path() / kEventSessionsFile; }
  void write_sessions_file(const std::vector<std::uint8_t>& bytes) const {
    std::filesystem::create_directories(folder.path() / "save");
    std::ofstream out(sessions_path(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  std::vector<std::uint8_t> sessions_file() const {
    std::ifstream in(sessions_path(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
};

class EventNoticeTest : protected ScratchFolder, public NoticeFixture {
 protected:
  bool notify(const MessageBuilder& m) {
    return game.notify_dispatch(kNotifyId, m.data(), m.size());
  }
  static MessageBuilder message(std::uint16_t sub_code) {
    return MessageBuilder(kNotifyId, sub_code);
  }

  // A new game screen, as after leaving the world and coming back.
  void rebuild_screen() {
    make_current(game, "Screen_OnGame",
                 [](CGame* g) { return std::make_unique<Screen_OnGame>(g); });
    screen = get_game_screen();
    player = game.player;
  }
  std::string banner() const {
    return screen->event_banner.shown != 0 ? screen->event_banner.image : "";
  }
  void clear_banner() { screen->event_banner = ScreenNotice{}; }
};

}  // namespace qm::test
