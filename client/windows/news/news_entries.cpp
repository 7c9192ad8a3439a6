// The entries of the server's news JSON.
#include "client/windows/news/news_entries.h"

#include <nlohmann/json.hpp>

#include "client/base/logger.h"

namespace {

using nlohmann::json;

// A missing key and a value that isn't a string both give an empty string. The type is tested
// first because get<std::string>() throws on other types.
std::string text_field(const json& object, const char* key) {
  const auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

NewsSection read_section(const json& value) {
  NewsSection section;
  // A value that isn't an object still yields a section, an empty one, and read_entry() keeps it
  // in the list.
  if (!value.is_object()) return section;
  section.title = text_field(value, "title");
  const auto lines = value.find("lines");
  if (lines != value.end() && lines->is_array()) {
    for (const json& line : *lines) {
      if (line.is_string()) section.lines.push_back(line.get<std::string>());
    }
  }
  return section;
}

// Expects an object; read_news_entries() checks that before calling.
NewsEntry read_entry(const json& value) {
  NewsEntry entry;
  entry.version = text_field(value, "version");
  entry.title = text_field(value, "title");
  entry.date = text_field(value, "date");
  entry.summary = text_field(value, "summary");
  const auto sections = value.find("sections");
  if (sections != value.end() && sections->is_array()) {
    for (const json& section : *sections) entry.sections.push_back(read_section(section));
  }
  return entry;
}

}  // namespace

std::vector<NewsEntry> read_news_entries(const std::string& text) {
  std::vector<NewsEntry> entries;
  // The last argument turns exceptions off, so bad text comes back as a discarded value.
  const json root = json::parse(text, nullptr, false);
  if (root.is_discarded()) {
    qm::logger::write(0, qm::logger::warn, "News text is not valid JSON; no news shown");
    return entries;
  }
  // Accepts a bare array or an object holding it under "entries". The pointer refers into root,
  // which must outlive it.
  const json* list = &root;
  if (root.is_object()) {
    const auto it = root.find("entries");
    list = it != root.end() ? &*it : nullptr;
  }
  // Null means an object without "entries"; the second test catches a root or an "entries" of
  // another type.
  if (list == nullptr || !list->is_array()) {
    qm::logger::write(0, qm::logger::warn, "News text holds no list of entries; no news shown");
    return entries;
  }
  for (const json& value : *list) {
    // Other values are skipped without failing the rest: [{"title":"A"}, 5] gives one entry.
    if (value.is_object()) entries.push_back(read_entry(value));
  }
  return entries;
}
