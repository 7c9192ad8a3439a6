#include "client/windows/chat/chat_manager.h"

#include <algorithm>
#include <utility>

#include "client/base/static_reset.h"
#include "client/windows/chat/chat_font.h"

namespace {

constexpr std::int32_t kSystemKind = 10;
constexpr char kTimeStamp[] = "00:00";
constexpr char kIndent[] = "   ";

}  // namespace

std::vector<std::string> wrap_chat_text(std::string_view text, const ChatTextWidth& width) {
  std::vector<std::string> pieces;
  const int room = kChatWidth - width(kTimeStamp);
  std::string current;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view word = text.substr(start, end - start);
    start = end + 1;
    if (word.empty()) continue;
    if (current.empty() || current == kIndent) {
      current.append(word);
      continue;
    }
    std::string candidate = current + ' ';
    candidate.append(word);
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

ChatManager& ChatManager::instance() {
  static ChatManager manager;
  return manager;
}

namespace {
// The chat starts closed: only the game's start-up opens it.
[[maybe_unused]] const bool kChatManagerReset =
    qm::shared::register_static_reset([] {
      ChatManager::instance().reset();
      ChatManager::instance().shutdown();
    });
}  // namespace

void ChatManager::reset() {
  active_ = true;
  lines_.clear();
  damage_lines_.clear();
  reply_target.clear();
  reply_target_until_ms = 0;
  reply_target_flag = 0;
  tab_whisper_name.clear();
}

void ChatManager::shutdown() {
  active_ = false;
  lines_.clear();
}

void ChatManager::add_line(const std::string& text, std::int32_t kind, std::int32_t line_id) {
  ChatLine line;
  line.id = line_id;
  line.kind = kind & 0xFF;
  line.text = text;
  lines_.push_front(std::move(line));
  if (lines_.size() > kMaxLines) lines_.pop_back();
}

void ChatManager::add_wrapped_line(const std::string& text) {
  for (const std::string& piece : wrap_chat_text(text)) add_kind_line(piece, kSystemKind);
}

bool ChatManager::replace_line(std::int32_t id, const std::vector<std::string>& pieces,
                               const std::string& original, std::int32_t original_language) {
  if (id == 0 || pieces.empty()) return false;
  std::size_t first = 0;
  while (first < lines_.size() && lines_[first].id != id) ++first;
  if (first == lines_.size()) return false;

  const ChatLine matched = lines_[first];
  std::deque<ChatLine> replaced(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(first));
  // Newest first, so the last piece takes the lowest index and the pieces
  // read top to bottom.
  for (std::size_t i = pieces.size(); i-- > 0;) {
    ChatLine line = matched;
    line.text = pieces[i];
    line.original = original;
    line.original_language = original_language;
    line.translated = i + 1 == pieces.size();
    replaced.push_back(std::move(line));
  }
  for (std::size_t i = first; i < lines_.size(); ++i) {
    if (lines_[i].id != id) replaced.push_back(lines_[i]);
  }
  if (replaced.size() > kMaxLines) replaced.resize(kMaxLines);
  lines_ = std::move(replaced);
  return true;
}

void ChatManager::add_received_line(const std::string& text, std::int32_t channel,
                                    std::int32_t tab, const std::vector<ChatLinkSlot>& links,
                                    const std::string& partner, std::int32_t line_id) {
  add_line(text, channel, line_id);
  ChatLine& line = lines_.front();
  line.tab = tab;
  line.links = links;
  line.partner = partner;
}

std::int32_t ChatManager::next_line_id() {
  if (++last_line_id_ <= 0) last_line_id_ = 1;
  return last_line_id_;
}

bool ChatManager::is_ignored(const std::string& name) const {
  return !name.empty() && std::find(ignored_.begin(), ignored_.end(), name) != ignored_.end();
}

void ChatManager::set_ignored(const std::string& name, bool ignored) {
  const auto it = std::find(ignored_.begin(), ignored_.end(), name);
  if (ignored && it == ignored_.end()) ignored_.push_back(name);
  if (!ignored && it != ignored_.end()) ignored_.erase(it);
}
