/*
 * Loads text files from the contents folder into fixed tables of message records. The numbered
 * files go into one of two tables on the game screen, chosen by the calling function; without that
 * screen a null table is passed on, and load_contents logs a warning and answers -1. A given table
 * is emptied before the file is opened, so a failed open leaves no old messages behind.
 */
#include "client/core/contents_files.h"

#include <string>

#include "client/assets/data_file.h"
#include "client/core/game.h"
#include "client/base/logger.h"
#include "client/world/screen/screen_on_game.h"

namespace {

void clear_table(ContentsTable& table) {
  // The readers store from slot 0 and leave the slots after the last message untouched, so old
  // records must go here.
  for (auto& slot : table) slot.reset();
}

std::string contents_path(int number) { return "contents/contents" + std::to_string(number) + ".txt"; }

// -1 when the file cannot be opened; the table is emptied either way.
std::int32_t load_contents(ContentsTable* table, int number) {
  if (table == nullptr) {
    // The windows that ask for contents exist only on the game screen.
    qm::logger::write(0, qm::logger::warn,
                      "contents " + std::to_string(number) + " asked for outside the game screen");
    return -1;
  }
  clear_table(*table);
  const auto in = qm::shared::data::open_data_stream(contents_path(number), false);
  if (!*in) return -1;
  return static_cast<std::int32_t>(read_contents_lines(*in, *table));
}

}  // namespace

void CGame::load_game_messages() {
  clear_table(game_messages);
  const auto in = qm::shared::data::open_data_stream("contents/gamemsglist.txt", false);
  if (!*in) return;
  const std::string text{std::istreambuf_iterator<char>(*in), std::istreambuf_iterator<char>()};
  split_game_messages(text, game_messages);
}

std::int32_t load_npc_talk_text(int number) {
  Screen_OnGame* screen = get_game_screen();
  return load_contents(screen != nullptr ? &screen->npc_talk_lines : nullptr, number);
}

void load_text_window_text(int number) {
  Screen_OnGame* screen = get_game_screen();
  load_contents(screen != nullptr ? &screen->text_window_lines : nullptr, number);
}
