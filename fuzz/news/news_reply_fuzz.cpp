// Feeds the news reply reader arbitrary messages: the text is taken from
// offset 6 to the first NUL or the end, as the game's handler takes it, and a
// reply is either wholly read or not at all.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "client/net/news_contents.h"
#include "client/windows/news/news_entries.h"

namespace net = qm::shared::net;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Exactly the message's length, so a read past it is caught.
  std::vector<std::uint8_t> bytes(data, data + size);
  const std::string text = net::message_text_from(bytes.empty() ? nullptr : bytes.data(), bytes.size(), net::kNewsTextOffset);
  if (text.find('\0') != std::string::npos) std::abort();
  if (text.size() + net::kNewsTextOffset > bytes.size() && !text.empty()) std::abort();
  const std::vector<NewsEntry> entries = read_news_reply(text.c_str());
  for (const NewsEntry& entry : entries) {
    const std::string heading = news_heading(entry);
    if (heading.empty() && !(entry.version.empty() && entry.title.empty())) std::abort();
    if (heading.size() > entry.version.size() + entry.title.size() + 5) std::abort();
  }
  return 0;
}
