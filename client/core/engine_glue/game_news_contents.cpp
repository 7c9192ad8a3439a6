// The contents and news texts the server answers at the first map enter: the
// contents text is kept in a local file and shown in the text window, the news
// goes to the news window unless the player chose to hide it at login.
#include <string>

#include "client/assets/install_layout.h"
#include "client/base/atomic_write.h"
#include "client/core/game.h"
#include "client/core/game_queries.h"
#include "client/net/news_contents.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/news/dialog_box_news.h"

namespace {

// The entry's turn for the news: opened by the player while it waited, that
// opening was the one.
bool open_fresh_news(DialogManager& dialogs) {
  auto* news = dynamic_cast<DialogBox_News*>(dialogs.get_dialog(dialog_id::kNews));
  if (news == nullptr || news->entries().empty() || news->opened_before || dialogs.is_enabled(dialog_id::kNews)) {
    return false;
  }
  // The window shows this answer; asking again would fetch the same news.
  news->holds_fresh_news = true;
  dialogs.enable_dialog(dialog_id::kNews, 0, 0, 0, nullptr);
  news->holds_fresh_news = false;
  return true;
}

}  // namespace

void CGame::on_contents_text(const std::uint8_t* bytes, std::size_t length) {
  namespace net = qm::shared::net;
  DialogManager* dialogs = get_dialog_manager();
  const std::uint16_t type = net::message_type(bytes, length);
  if (type == net::kContentsTypeNew || type == net::kContentsTypeNewAlt) {
    // Byte for byte, so the size asked about at the next start is the size received.
    // A failed write keeps the old text and shows nothing.
    const std::string text = net::message_text_from(bytes, length, net::kContentsTextOffset);
    const std::string path = qm::shared::data::map_path_if_packaged(net::kContentsFilePath);
    if (!qm::shared::write_file_atomic(path, text)) return;
    if (dialogs != nullptr) {
      if (IDialogBox* window = dialogs->get_dialog(dialog_id::kText)) {
        window->x = net::kContentsWindowX;
        window->y = net::kContentsWindowY;
      }
      dialogs->enable_dialog(dialog_id::kText, net::kContentsDialogType, 0, 0, nullptr);
    }
  }
  add_event_message(net::kNewsAndHelpNotice, net::kNewsAndHelpNoticeCode, true);
  if (dialogs != nullptr) dialogs->enable_dialog(dialog_id::kGameGuide, 0, 0, 0, nullptr);
}

void CGame::on_news_text(const std::uint8_t* bytes, std::size_t length) {
  namespace net = qm::shared::net;
  DialogManager* dialogs = get_dialog_manager();
  if (dialogs == nullptr) return;
  auto* news = dynamic_cast<DialogBox_News*>(dialogs->get_dialog(dialog_id::kNews));
  if (news == nullptr) return;
  const std::string text = net::message_text_from(bytes, length, net::kNewsTextOffset);
  news->load(text.c_str());
  if (news->entries().empty() || dialogs->is_enabled(dialog_id::kNews) || news->opened_before) return;
  if (net::news_hidden_at_login()) return;
  // Behind the release notes when they are due, before the class offer.
  dialogs->entry_windows.ask(*dialogs, EntryWindows::Turn::kNews, open_fresh_news);
}
