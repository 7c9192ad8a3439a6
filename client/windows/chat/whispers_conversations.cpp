// The whispers window's model: the Whisper tab read as conversations, and a
// conversation cut into the rows its pane shows.
#include <algorithm>
#include <string>
#include <string_view>

#include "client/core/game.h"
#include "client/render/text/utf8_text.h"
#include "client/windows/chat/chat_manager.h"
#include "client/windows/chat/dialog_box_whispers.h"
#include "client/windows/chat/social_chat_texts.h"
#include "client/world/player/player_record.h"

namespace {

constexpr int kWhisperTab = 4;

// The sender of a whispered line, or nothing for a continuation line. The
// chat wraps long lines with an indent, so a line opening with a space
// never names a sender, whatever colon its words hold.
bool sender_of(std::string_view text, std::string_view& sender) {
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos || colon == 0 || text.front() == ' ') return false;
  sender = text.substr(0, colon);
  return true;
}

// Bytes of a row that starts `rest`: what fits, at least one character,
// never ending inside a UTF-8 sequence.
std::size_t row_length(std::string_view rest, int fitted) {
  using qm::shared::text::is_utf8_continuation;
  std::size_t n = static_cast<std::size_t>(std::clamp<int>(fitted, 1, static_cast<int>(rest.size())));
  while (n > 0 && n < rest.size() && is_utf8_continuation(static_cast<unsigned char>(rest[n]))) --n;
  if (n == 0) {
    n = 1;
    while (n < rest.size() && is_utf8_continuation(static_cast<unsigned char>(rest[n]))) ++n;
  }
  return n;
}

}  // namespace

std::string DialogBox_Whispers::own_name() const {
  return game != nullptr && game->player != nullptr ? game->player->name : std::string();
}

WhisperConversations DialogBox_Whispers::collect_conversations() const {
  const ChatManager& chat = ChatManager::instance();
  const std::string own = own_name();
  const auto partner_of = [&](const CMsg& line, std::string_view sender) -> std::string {
    if (own.empty() || sender != own) return std::string(sender);
    return line.partner_name.empty() ? selected_user : line.partner_name;
  };

  WhisperConversations found;
  const auto add_partner = [&found](const std::string& name) {
    if (name.empty()) return;
    if (std::find(found.partners.begin(), found.partners.end(), name) == found.partners.end()) {
      found.partners.push_back(name);
    }
  };
  for (const std::string& name : chat.whisper_partners) add_partner(name);
  const int count = chat.line_count(kWhisperTab);
  for (int i = 0; i < count; ++i) {
    const CMsg* line = chat.line(kWhisperTab, i);
    std::string_view sender;
    if (line != nullptr && sender_of(line->text, sender)) add_partner(partner_of(*line, sender));
  }
  if (selected_user.empty()) return found;

  bool last_in_conversation = false;
  for (int i = count - 1; i >= 0; --i) {
    const CMsg* line = chat.line(kWhisperTab, i);
    if (line == nullptr || line->text.empty()) continue;
    std::string_view sender;
    if (!sender_of(line->text, sender)) {
      if (last_in_conversation && !found.messages.empty()) {
        found.messages.back().text += line->text;
      } else {
        last_in_conversation = false;
      }
      continue;
    }
    last_in_conversation = partner_of(*line, sender) == selected_user;
    if (!last_in_conversation) continue;
    WhisperMessage message;
    message.prefix = std::string(sender);
    message.text = line->text.substr(sender.size());
    message.outgoing = !own.empty() && sender == own;
    found.messages.push_back(std::move(message));
  }
  return found;
}

std::vector<WhisperRow> wrap_whisper_rows(const std::vector<WhisperMessage>& messages,
                                          std::string_view selected_user, const WhisperFit& fit) {
  std::vector<WhisperRow> rows;
  for (const WhisperMessage& message : messages) {
    const std::string whole =
        (message.outgoing ? social_chat_text::kOutgoingPrefix + std::string(selected_user) : message.prefix) +
        message.text;
    std::string_view rest = whole;
    while (!rest.empty()) {
      const std::size_t n = row_length(rest, fit(rest));
      rows.push_back({std::string(rest.substr(0, n)), message.outgoing});
      rest.remove_prefix(n);
      if (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    }
  }
  return rows;
}
