#include "client/windows/news/dialog_box_news.h"

void DialogBox_News::set_news_text(const std::string&) { entries_.clear(); }
