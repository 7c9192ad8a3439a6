/*
 * Holds the chat lines in one ring per tab and does the wrapping, routing, replacing and removing
 * of them. A new line takes the front slot of its ring, and most kinds of line are stored twice,
 * as separate records in "All" and in a tab of their own. Edits in the middle of a tab empty the
 * ring into a newest-first list, change that list and put it back. Changes to the lines mostly
 * just mark the log as out of date, while a changed tab, size or hidden switch saves the settings
 * at once.
 */
#include "client/windows/chat/chat_manager.h"

#include <algorithm>
#include <ctime>
#include <utility>

#include "client/assets/clock.h"
#include "client/base/static_reset.h"
#include "client/windows/chat/chat_font.h"

namespace {

constexpr int kSystemKind = 10;
constexpr int kGuildTab = 2;
constexpr int kPartyTab = 3;
constexpr int kWhisperTab = 4;
constexpr std::uint8_t kChatCategory = 1;
constexpr char kTimeStamp[] = "00:00";
constexpr char kIndent[] = "   ";

constexpr const char* kTabNames[ChatManager::kTabs] = {"Global", "City",  "Guild",  "Party",
                                                       "Whisper", "Trade", "System", "All"};

// Local hour * 60 + minute now. The zone is looked up once per minute: the
// chat stamps every line and a busy channel brings many per second.
std::int16_t local_clock_minutes() {
  // The value belongs to the minute stored beside it, and 14:05 gives 845. A failed conversion
  // returns -1 without touching the cache, so the next call tries again.
  static std::time_t cached_minute = -1;
  static std::int16_t cached_value = -1;
  const std::time_t now = std::time(nullptr);
  if (now / 60 != cached_minute) {
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr) return -1;
    cached_minute = now / 60;
    cached_value = static_cast<std::int16_t>(local.tm_hour * 60 + local.tm_min);
  }
  return cached_value;
}

bool valid_tab(int tab) { return tab >= 0 && tab < ChatManager::kTabs; }

// A record as the constructor leaves it, reused in place.
void clear_record(CMsg& m) {
  m.type = 0;
  m.text.clear();
  m.value = 0;
  m.reserved = -1;
  m.attachments = {};
  m.voice_note_id = -1;
  m.partner_name.clear();
  m.line_id = 0;
  m.original_text.clear();
  m.original_language = 0;
  m.translated = false;
  m.clock_minutes = -1;
  m.arrival_ms = 0;
}

void fill_line(CMsg& m, std::string_view text, int kind, std::int16_t minutes, std::uint32_t now) {
  m.type = kChatCategory;
  m.text.assign(text);
  // Only the low byte is kept, the same part chat_tab_for_type looks at, so 266 is stored as 10
  // and lands in the same tab as 10.
  m.value = kind & 0xFF;
  m.clock_minutes = minutes;
  m.arrival_ms = now;
}

}  // namespace

std::vector<std::string> wrap_chat_text(std::string_view text, const ChatTextWidth& width) {
  std::vector<std::string> pieces;
  // The widest room is the chat width less the stamp: with a stamp 30 wide, 237 pixels are left
  // for the text including its indent.
  const int room = kChatWidth - width(kTimeStamp);
  std::string current;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view word = text.substr(start, end - start);
    start = end + 1;
    // Leading, trailing and repeated spaces give empty words and vanish here, so a text of spaces
    // alone returns no lines.
    if (word.empty()) continue;
    if (current.empty() || current == kIndent) {
      current.append(word);
      continue;
    }
    std::string candidate = current + ' ';
    candidate.append(word);
    // The width is measured on the whole candidate line, not summed from its words. A word that
    // does not fit closes the current line and opens the next one behind the indent, without being
    // measured again.
    if (width(candidate) > room) {
      pieces.push_back(std::move(current));
      current = kIndent;
      current.append(word);
    } else {
      current = std::move(candidate);
    }
  }
  if (!current.empty() && current != kIndent) pieces.push_back(std::move(current));
  return pieces;
}

std::vector<std::string> wrap_chat_text(std::string_view text) {
  return wrap_chat_text(text, chat_text_width);
}

int chat_tab_for_type(int kind) {
  switch (kind & 0xFF) {
    case 2:
    case 21: return 0;
    case 0:
    case 3: return 1;
    case 1:
    case 11:
    case 12:
    case 13:
    case 14:
    case 15: return 2;
    case 4: return 3;
    case 20: return 4;
    case 5: return 5;
    // Kinds without a case of their own, the system kind 10 among them, go to "System". No kind
    // maps to "All", so add_line never puts a line there twice.
    default: return ChatManager::kSystemTab;
  }
}

const char* chat_tab_name(int tab) { return valid_tab(tab) ? kTabNames[tab] : "?"; }

const char* chat_size_name(int size) {
  switch (size) {
    case 0: return "x1";
    case 1: return "x2";
    case 2: return "x3";
    default: return "?";
  }
}

int chat_rows_for_size(int size) {
  switch (size) {
    case 1: return 10;
    case 2: return 14;
    default: return 6;
  }
}

ChatManager& ChatManager::instance() {
  static ChatManager manager;
  return manager;
}

namespace {
// Tests start from a manager with no character's files open.
[[maybe_unused]] const bool kChatManagerReset = qm::shared::register_static_reset([] {
  ChatManager& chat = ChatManager::instance();
  chat.reset();
  // Has to follow reset(), which leaves the cursor at 5.
  chat.whisper_cursor = 0;
  chat.log_dirty = false;
  chat.character_key.clear();
  chat.log_path.clear();
  chat.settings_path.clear();
  chat.ignore_path.clear();
  chat.last_write_ms = 0;
  chat.pending_lines = 0;
  chat.size = 0;
  chat.active_tab = ChatManager::kAllTab;
  chat.hidden = false;
  chat.typing_name.clear();
  chat.typing_until = 0;
  chat.trade_count = 10;
  chat.line_id_counter = 0;
  chat.last_line_ms = 0;
  chat.whisper_partners.clear();
  chat.tab_whisper_name.clear();
  chat.public_chat_allowed = true;
  while (!chat.ignored().empty()) chat.remove_ignored(chat.ignored().front());
});
}  // namespace

void ChatManager::reset() {
  // One past the last name index, 0 to 4, which stands for no name selected.
  whisper_cursor = kWhisperNames;
  listen_whispers = true;
  chat_public = true;
  clear_lines();
  clear_whisper_names();
  damage_lines_.clear();
}

void ChatManager::shutdown() {
  // The log must be written while the lines still exist; clearing first would leave nothing to
  // save.
  if (log_dirty) save_log();
  clear_lines();
  clear_whisper_names();
  damage_lines_.clear();
}

void ChatManager::add_damage_line(const std::string& text) {
  // Dropping the oldest before appending keeps the list at 200 entries or fewer.
  if (damage_lines_.size() >= static_cast<std::size_t>(kTabLines)) damage_lines_.pop_front();
  damage_lines_.push_back(text);
}

// The caller gets a blank record already counted in the tab and must fill it. The tab index is not
// checked here.
CMsg& ChatManager::push_front(int tab, bool count_unread) {
  Tab& t = tabs_[static_cast<std::size_t>(tab)];
  // The head steps backwards, from 0 to 199, so the older lines keep their slots and just move up
  // one index. In a full ring the new head is the slot of the oldest line.
  t.head = (t.head + kTabLines - 1) % kTabLines;
  std::unique_ptr<CMsg>& slot = t.slots[static_cast<std::size_t>(t.head)];
  if (slot) {
    clear_record(*slot);
  } else {
    slot = std::make_unique<CMsg>(0, "", 0);
  }
  t.count = std::min(t.count + 1, kTabLines);
  // The tab on screen collects no unread lines, and callers pass false for "All".
  if (count_unread && tab != active_tab) ++unread_[static_cast<std::size_t>(tab)];
  return *slot;
}

void ChatManager::mark_log_dirty() {
  // Without an open character there is no file to write, so nothing is marked.
  if (log_path.empty()) return;
  log_dirty = true;
  ++pending_lines;
}

void ChatManager::add_line(std::string_view text, int kind, const ChatLineAttachment* attachments,
                           int count, std::string_view partner, std::int32_t line_id) {
  const std::int16_t minutes = local_clock_minutes();
  const auto now = static_cast<std::uint32_t>(qm::shared::get_time_ms());
  // A null pointer or a negative count gives 0, and a count that is too large is cut to the room
  // in the record. With 0 the copy below does nothing, whichever source it is given.
  const int shown = attachments != nullptr ? std::clamp(count, 0, kChatLineAttachments) : 0;
  // Runs once for each tab, because the two records are owned separately. The text and partner
  // must not view into a stored line, since a full tab clears and reuses its oldest record before
  // they are copied.
  const auto fill = [&](CMsg& m) {
    fill_line(m, text, kind, minutes, now);
    m.line_id = line_id;
    std::copy_n(attachments != nullptr ? attachments : m.attachments.data(), shown, m.attachments.begin());
    if (!partner.empty()) m.partner_name.assign(partner);
  };
  fill(push_front(kAllTab, false));
  fill(push_front(chat_tab_for_type(kind), true));
  last_line_ms = static_cast<std::int32_t>(now);
  mark_log_dirty();
}

void ChatManager::add_wrapped_line(std::string_view text) {
  // The pieces are added in reading order, so the last one ends up newest and stands at the
  // bottom.
  for (const std::string& piece : wrap_chat_text(text)) add_kind_line(piece, kSystemKind);
}

void ChatManager::add_system_line(std::string_view text) {
  if (text.empty()) return;
  const auto now = static_cast<std::uint32_t>(qm::shared::get_time_ms());
  fill_line(push_front(kSystemTab, true), text, kSystemKind, local_clock_minutes(), now);
  last_line_ms = static_cast<std::int32_t>(now);
  mark_log_dirty();
}

void ChatManager::add_voice_line(std::string_view text, int kind, std::int32_t voice_note_id,
                                 bool guild, bool all_only) {
  if (text.empty()) return;
  const std::int16_t minutes = local_clock_minutes();
  const auto now = static_cast<std::uint32_t>(qm::shared::get_time_ms());
  const auto fill = [&](CMsg& m) {
    fill_line(m, text, kind, minutes, now);
    m.voice_note_id = voice_note_id;
  };
  fill(push_front(kAllTab, false));
  if (!all_only) fill(push_front(guild ? kGuildTab : kPartyTab, true));
  last_line_ms = static_cast<std::int32_t>(now);
}

// Moves a tab's records out, newest first, and leaves an empty ring with its head at 0. The unread
// count stays as it was.
std::vector<std::unique_ptr<CMsg>> ChatManager::take_tab(int tab) {
  Tab& t = tabs_[static_cast<std::size_t>(tab)];
  std::vector<std::unique_ptr<CMsg>> records;
  records.reserve(static_cast<std::size_t>(t.count));
  for (int i = 0; i < t.count; ++i) {
    records.push_back(std::move(t.slots[static_cast<std::size_t>((t.head + i) % kTabLines)]));
  }
  for (auto& slot : t.slots) slot.reset();
  t.head = 0;
  t.count = 0;
  return records;
}

// Expects the ring as take_tab leaves it: slots past the kept records are not cleared here.
// Records beyond 200 are dropped from the old end, so a full tab in which one line becomes three
// pieces loses its two oldest.
void ChatManager::rebuild_tab(int tab, std::vector<std::unique_ptr<CMsg>> records) {
  Tab& t = tabs_[static_cast<std::size_t>(tab)];
  const std::size_t kept = std::min<std::size_t>(records.size(), kTabLines);
  for (std::size_t i = 0; i < kept; ++i) t.slots[i] = std::move(records[i]);
  t.head = 0;
  t.count = static_cast<int>(kept);
}

bool ChatManager::replace_line(std::int32_t line_id, const std::vector<std::string>& pieces,
                               std::string_view original, std::uint8_t original_language) {
  if (line_id == 0 || pieces.empty()) return false;
  bool matched_any = false;
  for (int tab = 0; tab < kTabs; ++tab) {
    const Tab& t = tabs_[static_cast<std::size_t>(tab)];
    // Finds the newest record with this id; a line may have several. The search runs before
    // take_tab so that tabs without the line are left alone.
    int first = 0;
    while (first < t.count && t.at(first)->line_id != line_id) ++first;
    if (first == t.count) continue;
    matched_any = true;
    std::vector<std::unique_ptr<CMsg>> old = take_tab(tab);
    // Stays valid through the rebuild because records with this id are never moved out of the old
    // list; they are freed with it at the end of the pass.
    const CMsg& matched = *old[static_cast<std::size_t>(first)];
    std::vector<std::unique_ptr<CMsg>> rebuilt;
    rebuilt.reserve(old.size() + pieces.size());
    for (int i = 0; i < first; ++i) rebuilt.push_back(std::move(old[static_cast<std::size_t>(i)]));
    // Newest first, so the last piece takes the lowest index and the pieces
    // read top to bottom.
    for (std::size_t i = pieces.size(); i-- > 0;) {
      auto m = std::make_unique<CMsg>(matched.type, pieces[i], matched.value);
      m->partner_name = matched.partner_name;
      m->line_id = matched.line_id;
      m->clock_minutes = matched.clock_minutes;
      m->arrival_ms = matched.arrival_ms;
      m->original_text.assign(original);
      m->original_language = original_language;
      // Only the last piece, the newest record, carries the flag, while every piece carries the
      // original text.
      m->translated = i + 1 == pieces.size();
      rebuilt.push_back(std::move(m));
    }
    // Must start at the first match: the entries before it have been moved away and are null, so
    // reading their id would crash.
    for (std::size_t i = static_cast<std::size_t>(first); i < old.size(); ++i) {
      if (old[i]->line_id != line_id) rebuilt.push_back(std::move(old[i]));
    }
    rebuild_tab(tab, std::move(rebuilt));
  }
  // The log is marked directly because no line was added, so the count of pending lines stays the
  // same.
  if (matched_any && !log_path.empty()) log_dirty = true;
  return matched_any;
}

void ChatManager::remove_conversation(std::string_view name) {
  if (name.empty()) return;
  const auto belongs = [name](const CMsg& m) {
    if (m.partner_name == name) return true;
    // The length test comes first so that the character after the name exists. "Bob" matches "Bob:
    // hi" but not "Bobby: hi", whose next character is no colon.
    return m.text.size() > name.size() && m.text.compare(0, name.size(), name) == 0 &&
           m.text[name.size()] == ':';
  };
  for (const int tab : {kWhisperTab, kAllTab}) {
    std::vector<std::unique_ptr<CMsg>> records = take_tab(tab);
    std::erase_if(records, [&](const std::unique_ptr<CMsg>& m) { return belongs(*m); });
    rebuild_tab(tab, std::move(records));
  }
  if (!log_path.empty()) log_dirty = true;
}

const CMsg* ChatManager::line(int tab, int index) const {
  if (!valid_tab(tab) || index < 0 || index >= kTabLines) return nullptr;
  const Tab& t = tabs_[static_cast<std::size_t>(tab)];
  // Slots at or past the count are never read, so an index inside the ring but beyond the lines
  // gives null.
  return index < t.count ? t.at(index) : nullptr;
}

int ChatManager::line_count(int tab) const {
  return valid_tab(tab) ? tabs_[static_cast<std::size_t>(tab)].count : 0;
}

int ChatManager::unread_count(int tab) const {
  return valid_tab(tab) ? unread_[static_cast<std::size_t>(tab)] : 0;
}

std::int32_t ChatManager::next_line_id() {
  // The counter climbs to the largest value, wraps to the most negative one and comes up to -1.
  // The next step would be 0, which replace_line takes as no id, so it goes straight to 1.
  if (line_id_counter == -1) {
    line_id_counter = 1;
    return 1;
  }
  // Unsigned so the wrap past the largest id is defined.
  line_id_counter = static_cast<std::int32_t>(static_cast<std::uint32_t>(line_id_counter) + 1u);
  return line_id_counter;
}

void ChatManager::clear_lines() {
  // The returned records are discarded, which frees them.
  for (int tab = 0; tab < kTabs; ++tab) take_tab(tab);
  unread_.fill(0);
}

void ChatManager::set_active_tab(int tab) {
  if (tab == active_tab) return;
  active_tab = tab;
  // Opening a tab marks its lines as read, and from then on push_front leaves its count at 0. An
  // index out of range is still stored but touches no count.
  if (valid_tab(tab)) unread_[static_cast<std::size_t>(tab)] = 0;
  save_settings();
}

void ChatManager::set_size(int value) {
  // An unchanged value returns early, so the settings are not saved again for nothing.
  if (value == size) return;
  size = value;
  save_settings();
}

void ChatManager::set_hidden(bool value) {
  if (value == hidden) return;
  hidden = value;
  save_settings();
}
