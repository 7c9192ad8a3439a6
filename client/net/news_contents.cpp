// The contents and news texts the server answers at the first map enter.
#include "client/core/game.h"

void CGame::on_contents_text(const std::uint8_t*, std::size_t) {}
void CGame::on_news_text(const std::uint8_t*, std::size_t) {}
