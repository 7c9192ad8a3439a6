// Feeds arbitrary bytes to the chat manager's three file readers as the
// file's contents: the first byte picks the log, the tab settings or the
// ignore list. Files come from the disk and may be edited or broken, so no
// content may crash a reader or make it hold more than the newest lines.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "client/windows/chat/chat_manager.h"

namespace {

const std::string& work_folder() {
  static const std::string folder = [] {
    std::string path = (std::filesystem::temp_directory_path() / "chat_files_fuzz.XXXXXX").string();
    if (::mkdtemp(path.data()) == nullptr) std::abort();
    std::filesystem::create_directories(path + "/save/chatlogs");
    if (::chdir(path.c_str()) != 0) std::abort();
    return path;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  work_folder();
  if (size == 0) return 0;
  ChatManager& chat = ChatManager::instance();
  static const char* const kPaths[] = {"save/chatlogs/fuzz_chat.log", "save/chatlogs/fuzz_chat_settings.json",
                                       "save/chatlogs/fuzz_ignore.json"};
  const int which = data[0] % 3;
  {
    std::ofstream out(kPaths[which], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
  }
  chat.clear_lines();
  chat.log_path = kPaths[0];
  chat.settings_path = kPaths[1];
  chat.ignore_path = kPaths[2];
  switch (which) {
    case 0:
      chat.load_log();
      if (chat.line_count(ChatManager::kAllTab) > ChatManager::kTabLines) std::abort();
      break;
    case 1:
      chat.load_settings();
      if (chat.size < 0 || chat.size > 2 || chat.active_tab < 0 || chat.active_tab > 7) std::abort();
      break;
    default:
      chat.load_ignore_list();
      // The list only grows by what a file names; start each input afresh.
      while (!chat.ignored().empty()) {
        chat.ignore_path.clear();
        chat.remove_ignored(chat.ignored().front());
      }
      break;
  }
  // Nothing read may be written back over another input's file.
  chat.log_path.clear();
  chat.settings_path.clear();
  chat.ignore_path.clear();
  chat.log_dirty = false;
  return 0;
}
