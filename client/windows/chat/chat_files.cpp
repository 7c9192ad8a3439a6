// Each character's chat files under "save/chatlogs": the log of the "All"
// tab as JSON lines, the tab settings and the ignore list. They hold
// whispers, so they are written for the owner only.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include <nlohmann/json.hpp>

#include "client/assets/install_layout.h"
#include "client/base/atomic_write.h"
#include "client/base/logger.h"
#include "client/windows/chat/chat_manager.h"

namespace {

using json = nlohmann::json;

constexpr char kFolder[] = "save/chatlogs";
constexpr char kLogSuffix[] = "_chat.log";
constexpr char kSettingsSuffix[] = "_chat_settings.json";
constexpr char kIgnoreSuffix[] = "_ignore.json";
// Octal file mode: read and write for the owner, nothing for group or others. The three save
// methods below pass it to the atomic write.
constexpr unsigned kOwnerOnly = 0600;
// A log line longer than this is no line the client wrote: skipped unread.
constexpr std::size_t kMaxLogLine = 64 * 1024;

std::string cannot_write_line(const std::string& path) { return "ChatManager: cannot write " + path; }
std::string cannot_create_line(const std::string& path, const std::string& reason) {
  return "[chat] no se pudo crear '" + path + "': " + reason + "; el chat no se guarda";
}

// Invalid UTF-8 in a text is replaced instead of making the library throw. An indent of -1 keeps
// the value on one line, which the log needs because it is read back line by line.
std::string dump(const json& value, int indent) {
  return value.dump(indent, ' ', false, json::error_handler_t::replace);
}

// Attachment keys in the record's field order.
struct AttachmentKeys {
  static constexpr const char* bytes[6] = {"e", "pt", "pv", "st", "sv", "cm"};
  static constexpr const char* words[7] = {"tt", "t1", "t2", "t3", "s1", "s2", "s3"};
  static constexpr const char* gems[3] = {"g0", "g1", "g2"};
  static constexpr const char* gem_levels[3] = {"gl0", "gl1", "gl2"};
};

json attachment_json(const ChatLineAttachment& a) {
  json o = json::object();
  o["id"] = a.item_id;
  o["c1"] = a.colour;
  o["c2"] = a.dye;
  o["dur"] = a.durability;
  for (std::size_t i = 0; i < 6; ++i) o[AttachmentKeys::bytes[i]] = a.attribute_bytes[i];
  for (std::size_t i = 0; i < 7; ++i) o[AttachmentKeys::words[i]] = a.attribute_words[i];
  for (std::size_t i = 0; i < 3; ++i) o[AttachmentKeys::gems[i]] = a.gem_id[i];
  for (std::size_t i = 0; i < 3; ++i) o[AttachmentKeys::gem_levels[i]] = a.gem_level[i];
  o["n"] = a.count;
  return o;
}

// A missing or non-integer value reads as 0; others are cut to the field.
template <typename T>
T integer_at(const json& o, const char* key) {
  const auto it = o.find(key);
  if (it == o.end() || !it->is_number_integer()) return T{0};
  if (it->is_number_unsigned()) return static_cast<T>(it->get<std::uint64_t>());
  return static_cast<T>(it->get<std::int64_t>());
}

// Mirror of attachment_json: a field added to one must be added to the other. An entry that is no
// object gives a default attachment.
ChatLineAttachment attachment_from(const json& o) {
  ChatLineAttachment a;
  if (!o.is_object()) return a;
  a.item_id = integer_at<std::uint16_t>(o, "id");
  a.colour = integer_at<std::uint8_t>(o, "c1");
  a.dye = integer_at<std::uint8_t>(o, "c2");
  a.durability = integer_at<std::uint16_t>(o, "dur");
  for (std::size_t i = 0; i < 6; ++i) a.attribute_bytes[i] = integer_at<std::uint8_t>(o, AttachmentKeys::bytes[i]);
  for (std::size_t i = 0; i < 7; ++i) a.attribute_words[i] = integer_at<std::int16_t>(o, AttachmentKeys::words[i]);
  for (std::size_t i = 0; i < 3; ++i) a.gem_id[i] = integer_at<std::uint16_t>(o, AttachmentKeys::gems[i]);
  for (std::size_t i = 0; i < 3; ++i) a.gem_level[i] = integer_at<std::uint8_t>(o, AttachmentKeys::gem_levels[i]);
  a.count = integer_at<std::uint64_t>(o, "n");
  return a;
}

// Optional keys are written only when they carry something, which keeps plain lines short.
// parse_line has to restore the same defaults for the absent ones.
json line_json(const CMsg& m) {
  json o = json::object();
  o["t"] = m.value;
  o["m"] = m.text;
  json links = json::array();
  for (const ChatLineAttachment& a : m.attachments) {
    // Unused slots are skipped, so positions are not kept: an attachment alone in the third slot
    // comes back in the first.
    if (a.in_use()) links.push_back(attachment_json(a));
  }
  if (!links.empty()) o["l"] = std::move(links);
  if (m.clock_minutes >= 0) o["h"] = m.clock_minutes;
  if (!m.original_text.empty()) {
    o["o"] = m.original_text;
    o["ol"] = m.original_language;
    if (m.translated) o["oe"] = true;
  }
  return o;
}

std::string string_at(const json& o, const char* key) {
  const auto it = o.find(key);
  return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// One line read from the log, before it becomes two records.
struct LoggedLine {
  int kind = 0;
  std::string text;
  std::array<ChatLineAttachment, kChatLineAttachments> attachments{};
  std::string original;
  std::uint8_t original_language = 0;
  bool translated = false;
  std::int16_t clock_minutes = -1;
};

// Parses without exceptions and returns false for broken JSON or a value that is no object, so one
// damaged line costs only itself. Missing keys inside a good object fall back to defaults: no "t"
// means kind 0, no "m" an empty text.
bool parse_line(const std::string& text, LoggedLine& out) {
  const json o = json::parse(text, nullptr, false);
  if (o.is_discarded() || !o.is_object()) return false;
  out.kind = integer_at<std::int32_t>(o, "t");
  out.text = string_at(o, "m");
  out.original = string_at(o, "o");
  out.original_language = integer_at<std::uint8_t>(o, "ol");
  const auto oe = o.find("oe");
  out.translated = oe != o.end() && oe->is_boolean() && oe->get<bool>();
  const auto h = o.find("h");
  // Absence is tested here because integer_at would give 0, which is a real time, midnight. -1
  // stands for "no time known".
  out.clock_minutes = h != o.end() && h->is_number_integer() ? integer_at<std::int16_t>(o, "h") : -1;
  const auto l = o.find("l");
  if (l != o.end() && l->is_array()) {
    std::size_t slot = 0;
    for (const json& entry : *l) {
      // Entries beyond the fixed number of slots are ignored, so a longer list can't write past
      // the array.
      if (slot == out.attachments.size()) break;
      out.attachments[slot++] = attachment_from(entry);
    }
  }
  return true;
}

// The next line of at most `limit` bytes; a longer one is read past and
// comes back flagged, so a huge line never sits in memory whole.
bool read_bounded_line(std::istream& in, std::string& line, bool& too_long, std::size_t limit) {
  line.clear();
  too_long = false;
  // Reads straight from the stream buffer, one byte at a time, so the size limit is checked before
  // a byte is stored.
  std::streambuf* buffer = in.rdbuf();
  bool any = false;
  for (int c = buffer->sbumpc(); c != std::char_traits<char>::eof(); c = buffer->sbumpc()) {
    any = true;
    if (c == '\n') return true;
    if (line.size() < limit) {
      line.push_back(static_cast<char>(c));
    } else {
      too_long = true;
    }
  }
  return any;
}

bool load_json_file(const std::string& path, json& out) {
  std::ifstream in(qm::shared::data::resolve_data_path(path), std::ios::binary);
  if (!in) return false;
  out = json::parse(in, nullptr, false);
  return !out.is_discarded();
}

}  // namespace

// Turns a character name into a file name made only of ASCII letters, digits, '_' and an optional
// '-' suffix, so separators and dots can't reach the path. "Ab" stays "Ab", while "A.b" becomes
// "Ab-" and eight hex digits.
std::string chat_file_key(std::string_view name) {
  std::string key;
  bool dropped = false;
  for (const char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_') {
      key.push_back(c);
    } else {
      dropped = true;
    }
  }
  if (key.empty()) key = "default";
  if (dropped) {
    // A 32-bit FNV-1a hash over the full name, dropped characters included, so that names which
    // shrink to the same key still get different files in practice. It must stay as it is, or
    // existing files would no longer be found.
    std::uint32_t hash = 2166136261u;
    for (const char c : name) {
      hash ^= static_cast<unsigned char>(c);
      hash *= 16777619u;
    }
    static constexpr char kHex[] = "0123456789abcdef";
    key.push_back('-');
    // Takes four bits at a time from the top, from shift 28 down to 0, which gives eight digits
    // with leading zeros kept.
    for (int shift = 28; shift >= 0; shift -= 4) key.push_back(kHex[(hash >> shift) & 0xFu]);
  }
  return key;
}

void ChatManager::open_character(std::string_view name) {
  const std::string key = chat_file_key(name);
  // Choosing the same character again changes nothing, so lines in memory are not replaced by the
  // older ones on disk.
  if (key == character_key) return;
  // Must come before the lines are cleared and the paths change: save_log writes what the tabs
  // hold now to the path set now.
  if (log_dirty && !log_path.empty()) save_log();
  const std::string folder = qm::shared::data::map_path_if_packaged(kFolder);
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  clear_lines();
  ignore_list_.clear();
  log_dirty = false;
  pending_lines = 0;
  if (ec) {
    // The chat still works without its files; the next choice tries again.
    qm::logger::write(0, qm::logger::warn, cannot_create_line(folder, ec.message()));
    // An empty key keeps the early return above from blocking the retry, and empty paths turn the
    // save and load methods into no-ops.
    character_key.clear();
    log_path.clear();
    settings_path.clear();
    ignore_path.clear();
    return;
  }
  character_key = key;
  const std::string base = std::string(kFolder) + "/" + key;
  log_path = base + kLogSuffix;
  settings_path = base + kSettingsSuffix;
  ignore_path = base + kIgnoreSuffix;
  // The loads add to lists that were emptied above, so nothing of the previous character's log or
  // ignore list stays.
  load_log();
  load_settings();
  load_ignore_list();
}

bool ChatManager::save_log() {
  if (log_path.empty()) return false;
  std::string contents;
  const Tab& all = tabs_[kAllTab];
  // Index 0 is the newest line, so counting down writes the oldest first. load_log relies on this
  // order when it pushes the lines back to the front.
  for (int i = all.count - 1; i >= 0; --i) {
    contents += dump(line_json(*all.at(i)), -1);
    contents += '\n';
  }
  log_dirty = false;
  if (!qm::shared::write_file_atomic(qm::shared::data::map_path_if_packaged(log_path), contents, kOwnerOnly)) {
    qm::logger::write(0, qm::logger::warn, cannot_write_line(log_path));
    // Zeroing the stamp keeps a recent write from holding back the next attempt. pending_lines is
    // left alone, since those lines did not reach the disk.
    last_write_ms = 0;
    return false;
  }
  pending_lines = 0;
  return true;
}

void ChatManager::load_log() {
  if (log_path.empty()) return;
  std::ifstream in(qm::shared::data::resolve_data_path(log_path), std::ios::binary);
  if (!in) return;
  // Only the newest lines can stay, so no more are held while reading.
  std::deque<LoggedLine> kept;
  std::string text;
  bool too_long = false;
  while (read_bounded_line(in, text, too_long, kMaxLogLine)) {
    if (too_long || text.empty()) continue;
    if (!text.empty() && text.back() == '\r') text.pop_back();
    LoggedLine parsed;
    if (!parse_line(text, parsed)) continue;
    kept.push_back(std::move(parsed));
    // The file runs from oldest to newest, so dropping the front discards the oldest line and
    // leaves the last kTabLines.
    if (kept.size() > static_cast<std::size_t>(kTabLines)) kept.pop_front();
  }
  for (const LoggedLine& logged : kept) {
    const auto fill = [&](CMsg& m) {
      m.type = 1;
      m.text = logged.text;
      m.value = logged.kind & 0xFF;
      m.attachments = logged.attachments;
      m.original_text = logged.original;
      m.original_language = logged.original_language;
      m.translated = logged.translated;
      m.clock_minutes = logged.clock_minutes;
    };
    fill(push_front(kAllTab, false));
    // Only the "All" tab is stored, so the line's second record is rebuilt here from its kind.
    // Adding oldest first leaves the newest at index 0 in both tabs.
    fill(push_front(chat_tab_for_type(logged.kind), false));
  }
}

void ChatManager::save_settings() {
  if (settings_path.empty()) return;
  const json o = {{"active_tab", active_tab}, {"hidden", hidden}, {"size", size}};
  qm::shared::write_file_atomic(qm::shared::data::map_path_if_packaged(settings_path), dump(o, 2), kOwnerOnly);
}

void ChatManager::load_settings() {
  if (settings_path.empty()) return;
  json o;
  if (!load_json_file(settings_path, o) || !o.is_object()) return;
  // A value of the wrong type stops the reading; those read before it stay.
  const json size_value = o.value("size", json(0));
  if (!size_value.is_number_integer()) return;
  if (const auto v = size_value.get<std::int64_t>(); v >= 0 && v <= 2) size = static_cast<std::int32_t>(v);
  const json tab_value = o.value("active_tab", json(kAllTab));
  if (!tab_value.is_number_integer()) return;
  if (const auto v = tab_value.get<std::int64_t>(); v >= 0 && v <= 7) active_tab = static_cast<std::int32_t>(v);
  const json hidden_value = o.value("hidden", json(false));
  if (!hidden_value.is_boolean()) return;
  hidden = hidden_value.get<bool>();
}

void ChatManager::save_ignore_list() {
  if (ignore_path.empty()) return;
  const json o = {{"ignored", ignore_list_}};
  qm::shared::write_file_atomic(qm::shared::data::map_path_if_packaged(ignore_path), dump(o, 2), kOwnerOnly);
}

void ChatManager::load_ignore_list() {
  if (ignore_path.empty()) return;
  json o;
  if (!load_json_file(ignore_path, o) || !o.is_object()) return;
  const auto list = o.find("ignored");
  if (list == o.end() || !list->is_array()) return;
  // Appends without clearing or looking for duplicates, so the caller empties the list first, as
  // open_character does. Entries that are no strings are skipped.
  for (const json& entry : *list) {
    if (entry.is_string()) ignore_list_.push_back(entry.get<std::string>());
  }
}

void ChatManager::flush_log(std::uint32_t now_ms) {
  // Unsigned subtraction keeps the interval right when the millisecond counter wraps: with the
  // last write at 4294967000 and now at 500, the difference is 796.
  if (!log_dirty || now_ms - last_write_ms < kLogFlushMs) return;
  // Stamped only after a good write, so a busy chat rewrites the log at most
  // every two seconds and a failed one is tried again with the next line.
  if (save_log()) last_write_ms = now_ms;
}
