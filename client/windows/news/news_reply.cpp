// The strict reading of the server's news reply: one wrongly typed value and
// the reply is not used at all.
#include <nlohmann/json.hpp>

#include "client/base/logger.h"
#include "client/windows/news/news_entries.h"

namespace {

using nlohmann::json;

// Thrown by the readers below and caught in read_news_reply, so a bad value at whatever depth ends
// the whole read at once.
struct BadReply {};

std::string text_of(const json& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end()) return {};
  // A missing key gives an empty string, but a key holding null is present and not a string, so it
  // rejects the reply.
  if (!it->is_string()) throw BadReply{};
  return it->get<std::string>();
}

NewsSection read_section(const json& value) {
  if (!value.is_object()) throw BadReply{};
  NewsSection section;
  section.title = text_of(value, "title");
  const auto lines = value.find("lines");
  // Lists are read more leniently than text keys: a missing or non-array `lines` gives no lines,
  // and an element that is not a string is skipped.
  if (lines != value.end() && lines->is_array()) {
    for (const json& line : *lines) {
      if (line.is_string()) section.lines.push_back(line.get<std::string>());
    }
  }
  return section;
}

NewsEntry read_entry(const json& value) {
  if (!value.is_object()) throw BadReply{};
  NewsEntry entry;
  entry.version = text_of(value, "version");
  entry.title = text_of(value, "title");
  entry.date = text_of(value, "date");
  entry.summary = text_of(value, "summary");
  const auto sections = value.find("sections");
  if (sections != value.end() && sections->is_array()) {
    for (const json& section : *sections) entry.sections.push_back(read_section(section));
  }
  return entry;
}

}  // namespace

std::vector<NewsEntry> read_news_reply(const char* text) {
  std::vector<NewsEntry> entries;
  if (text == nullptr) return entries;
  // With exceptions turned off, a parse failure comes back as a discarded value, tested next.
  const json root = json::parse(text, nullptr, false);
  if (root.is_discarded()) {
    qm::logger::write(0, qm::logger::warn, "[news] la respuesta de noticias no es JSON; sin noticias");
    return entries;
  }
  // Points into `root`, which therefore has to stay alive until the loop is done.
  const json* list = &root;
  if (root.is_object()) {
    const auto it = root.find("entries");
    list = it != root.end() ? &*it : nullptr;
  }
  if (list == nullptr || !list->is_array()) {
    qm::logger::write(0, qm::logger::warn, "[news] la respuesta no trae una lista de noticias; sin noticias");
    return entries;
  }
  try {
    for (const json& value : *list) entries.push_back(read_entry(value));
  } catch (const BadReply&) {
    // Drops the entries read before the bad one, so the caller gets all or nothing.
    entries.clear();
    qm::logger::write(0, qm::logger::warn, "[news] la respuesta tiene un valor de tipo equivocado; sin noticias");
  }
  return entries;
}
