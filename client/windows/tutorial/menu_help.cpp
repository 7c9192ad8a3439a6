// The NPC menu help: one note at a time for the open menu's kind, each shown
// once per character, and the seen-keys file that remembers them.
#include "client/windows/tutorial/menu_help.h"

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <utility>

#include "client/assets/clock.h"
#include "client/assets/install_layout.h"
#include "client/base/logger.h"
#include "client/core/game.h"
#include "client/core/settings/config_manager.h"
#include "client/windows/options/tr.h"
#include "client/windows/tutorial/navi.h"
#include "client/world/player/player_record.h"

namespace qm::client::navi {

namespace {

std::uint32_t now_ms() { return static_cast<std::uint32_t>(qm::shared::get_time_ms()); }

// Each "{}" of the pattern takes the next value in turn.
std::string fill_fields(std::string_view pattern, std::initializer_list<std::string> values) {
  std::string out;
  auto value = values.begin();
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '{' && i + 1 < pattern.size() && pattern[i + 1] == '}' && value != values.end()) {
      out += *value++;
      ++i;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

// A line holding one of these could not be read back as written: the reader
// splits at line feeds, cuts the name at the first bar and trims line ends.
bool holds_line_breaker(const std::string& text) {
  return text.find_first_of("\r\n|") != std::string::npos;
}

void clear_menu_help(NaviState& st) {
  st.menu_help_id.clear();
  st.menu_help_row = -1;
  st.note_text.clear();
  st.note_key.clear();
}

// The first bytes of the seen file, one more than the limit so a longer file
// shows; empty when the file cannot be opened.
std::string read_seen_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::string bytes(kSeenFileMaxBytes + 1, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
  return bytes;
}

}  // namespace

std::uint32_t note_duration_ms() {
  return std::max(kMenuNoteMinMs, state().voice_ms + kMenuNoteVoiceTailMs);
}

std::set<std::string> parse_seen_keys(std::string_view text, const std::string& name) {
  if (text.size() > kSeenFileMaxBytes) {
    // The line running past the limit is incomplete: a cut key could match
    // another id and hide its note.
    const std::string_view head = text.substr(0, kSeenFileMaxBytes);
    const std::size_t last_end = head.rfind('\n');
    text = last_end == std::string_view::npos ? std::string_view{} : head.substr(0, last_end + 1);
  }
  std::set<std::string> keys;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    const std::size_t bar = line.find('|');
    if (bar == std::string_view::npos || line.substr(0, bar) != name) continue;
    std::string_view key = line.substr(bar + 1);
    while (!key.empty() && (key.back() == '\r' || key.back() == '\n')) key.remove_suffix(1);
    if (!key.empty()) keys.emplace(key);
  }
  return keys;
}

void load_seen_keys(const CGame& game) {
  NaviState& st = state();
  const std::string name = game.player != nullptr ? game.player->name : std::string{};
  if (name.empty() || (st.seen_loaded && name == st.seen_owner)) return;
  st.seen_owner = name;
  st.seen_loaded = true;
  const std::string path = qm::shared::data::resolve_data_path(kSeenKeysPath);
  const std::string bytes = read_seen_file(path);
  if (bytes.size() > kSeenFileMaxBytes && qm::logger::is_enabled(qm::logger::warn)) {
    qm::logger::write(0, qm::logger::warn, fill_fields(kSeenFileCutLog, {path, std::to_string(kSeenFileMaxBytes)}));
  }
  st.seen_keys = parse_seen_keys(bytes, name);
}

void append_seen_key(const std::string& key) {
  const NaviState& st = state();
  if (st.seen_owner.empty() || key.empty()) return;
  if (holds_line_breaker(st.seen_owner) || holds_line_breaker(key)) {
    // Written, the line would never match on reading and the note would show
    // after every restart; the key stays seen for this run only.
    qm::logger::write(0, qm::logger::warn, kSeenKeyRefusedLog);
    return;
  }
  std::ofstream out(qm::shared::data::map_path_if_packaged(kSeenKeysPath), std::ios::app);
  if (!out) return;
  out << st.seen_owner << '|' << key << '\n';
}

void menu_help_tick(CGame& game) {
  NaviState& st = state();
  if (!ConfigManager::get().display.navi_enabled || st.minimized) return;
  const int owner = npc_menu_owner_type(game);
  if (owner == 0) {
    if (!st.menu_help_id.empty()) clear_menu_help(st);
    return;
  }
  ensure_loaded();
  load_seen_keys(game);
  const std::uint32_t now = now_ms();
  if (!st.menu_help_id.empty()) {
    if (now - st.note_shown_ms < note_duration_ms()) return;
    clear_menu_help(st);
  }
  // A reminder holds the bubble; the help waits for it to go.
  if (!st.note_text.empty()) return;
  if (owner != st.last_logged_npc_type) {
    st.last_logged_npc_type = owner;
    if (qm::logger::is_enabled(qm::logger::log)) {
      const auto helps = std::count_if(st.menu_helps.begin(), st.menu_helps.end(),
                                       [owner](const MenuHelpEntry& e) { return e.owner == owner; });
      qm::logger::write(0, qm::logger::log,
                        fill_fields(kMenuOpenedLog, {std::to_string(owner), std::to_string(helps)}));
    }
  }
  const auto entry = std::find_if(st.menu_helps.begin(), st.menu_helps.end(), [&](const MenuHelpEntry& e) {
    return e.owner == owner && st.seen_keys.count(e.id) == 0;
  });
  if (entry == st.menu_helps.end()) return;
  const std::string& id = entry->id;
  st.menu_help_id = id;
  st.menu_help_row = entry->row;
  st.seen_keys.insert(id);
  append_seen_key(id);
  st.note_text = tr_string(entry->text.c_str());
  st.note_key.clear();
  st.note_shown_ms = now;
  st.step_start_ms = now;
  st.voice_ms = play_voice(id);
}

}  // namespace qm::client::navi
