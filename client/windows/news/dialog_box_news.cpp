// The news window's entries, read from the server's news JSON.
#include "client/windows/news/dialog_box_news.h"

void DialogBox_News::set_news_text(const std::string& text) { entries_ = read_news_entries(text); }
