// Event lines and name aliases.
#include "client/core/event_lines.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "client/core/game.h"
#include "client/base/logger.h"
#include "client/render/backend.h"
#include "client/render/text/font_table.h"
#include "client/windows/chat/chat_manager.h"
#include "client/windows/chat/event_message_log.h"
#include "client/world/chat/chat_messages.h"
#include "client/world/chat/utf8_prefix.h"
#include "client/world/hud/floating_text_list.h"
#include "client/world/screen/screen_on_game.h"

namespace {

// The C locale's isalnum, independent of the process locale.
bool is_ascii_alnum(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool is_group_chat_kind(std::uint8_t kind) { return kind >= 11 && kind <= 15; }

// Each length of a name that can apply, once, longest first.
std::vector<std::size_t> usable_name_lengths(const NameAliasMap& aliases) {
  std::vector<std::size_t> lengths;
  for (const auto& [name, alias] : aliases) {
    if (name.empty() || alias.empty()) continue;
    if (std::find(lengths.begin(), lengths.end(), name.size()) == lengths.end()) {
      lengths.push_back(name.size());
    }
  }
  std::sort(lengths.begin(), lengths.end(), std::greater<>());
  return lengths;
}

const NameAliasMap& no_aliases() {
  static const NameAliasMap empty;
  return empty;
}

void replace_overhead_text(Screen_OnGame& screen, const TranslatedLineRequest& request,
                           const std::string& translated) {
  if (request.overhead_slot == 0) return;
  FloatingTextList& texts = screen.floating_texts();
  if (!texts.is_used(request.overhead_slot)) return;
  FloatingText* slot = texts.get_slot(request.overhead_slot);
  // The speaker may have said something else meanwhile, or the slot may now
  // belong to another object.
  if (slot->owner != request.speaker_id || slot->text != request.overhead_text) return;
  slot->text = request.leading_spaces + translated;
}

}  // namespace

AliasedText alias_names(std::string_view text, const NameAliasMap& aliases) {
  if (aliases.empty() || text.empty()) return {std::string(text), false};
  const std::vector<std::size_t> lengths = usable_name_lengths(aliases);
  if (lengths.empty()) return {std::string(text), false};

  // A line already longer than the chat's limit got that way without
  // aliases and keeps its length; aliases just may not add to it.
  const std::size_t limit = std::max(kChatLineLimit, text.size());
  AliasedText out;
  std::string& result = out.text;
  result.reserve(std::min(limit, text.size() * 2));
  std::size_t at = 0;
  // One byte past the limit is kept so the cut below can tell whether it
  // falls inside a UTF-8 sequence.
  while (at < text.size() && result.size() <= limit) {
    const std::string* alias = nullptr;
    std::size_t matched = 0;
    if (at == 0 || !is_ascii_alnum(static_cast<unsigned char>(text[at - 1]))) {
      // The longest name wins where names overlap: the map's own order is
      // its hash order, which would pick one at random.
      for (const std::size_t length : lengths) {
        if (length > text.size() - at) continue;
        const std::size_t after = at + length;
        if (after < text.size() && is_ascii_alnum(static_cast<unsigned char>(text[after]))) continue;
        const auto entry = aliases.find(std::string(text.substr(at, length)));
        if (entry == aliases.end() || entry->second.empty()) continue;
        alias = &entry->second;
        matched = length;
        break;
      }
    }
    if (alias != nullptr) {
      result.append(*alias, 0, limit + 1 - result.size());
      at += matched;
    } else {
      result.push_back(text[at]);
      ++at;
    }
  }
  if (result.size() > limit) {
    result.resize(utf8_prefix(result, limit).size());
    out.cut = true;
  }
  return out;
}

std::string apply_name_aliases(std::string_view text, const NameAliasMap& aliases) {
  return alias_names(text, aliases).text;
}

std::string normalise_alias_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == ':') {
      const std::size_t close = text.find(':', i + 1);
      if (close == std::string_view::npos) break;
      i = close + 1;
      continue;
    }
    const auto byte = static_cast<unsigned char>(c);
    out.push_back(byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte - 'A' + 'a') : c);
    ++i;
  }
  return out;
}

void CGame::add_event_message(const char* text, std::uint8_t code, bool force) {
  if (text == nullptr) {
    EventMessageLog::instance().push(text, code, force);
    return;
  }
  const std::string aliased = ::apply_name_aliases(text, name_aliases);
  EventMessageLog::instance().push(aliased.c_str(), code, force);
}

void post_system_notice(CGame& game, const std::string& text) {
  const char* translated = qm::shared::text::translate_text(text.c_str());
  const std::string shown = translated != nullptr ? std::string(translated) : text;
  ChatManager::instance().add_wrapped_line(shown);
  game.add_event_message(shown.c_str(), 10, true);
}

void on_chat_translated(const TranslatedLineRequest& request, const std::string& translated,
                        std::int32_t value) {
  if (translated.empty()) return;
  if (request.game == nullptr) {
    qm::logger::write(0, qm::logger::error,
                      "translated chat line " + std::to_string(request.line_id) +
                          " came back without its game; names are shown unaliased");
  }
  const NameAliasMap& aliases = request.game != nullptr ? request.game->name_aliases : no_aliases();

  const std::string untranslated_line = request.speaker_name + ": " + request.text;
  const std::string new_line = request.speaker_name + ": " + request.leading_spaces + translated;
  const std::string aliased_new = apply_name_aliases(new_line, aliases);
  const std::string aliased_untranslated = apply_name_aliases(untranslated_line, aliases);

  qm::shared::render::IRenderer* renderer = qm::shared::render::get_renderer();
  if (renderer != nullptr) renderer->text_batch_begin();
  // A line that fits stays whole, its spaces as typed; a longer one is
  // wrapped so no part of it is cut off.
  std::vector<std::string> pieces = wrap_chat_text(aliased_new);
  if (pieces.size() <= 1) pieces = {aliased_new};
  ChatManager::instance().replace_line(request.line_id, pieces, aliased_untranslated,
                                      static_cast<std::uint8_t>(value));
  if (renderer != nullptr) renderer->text_batch_end();

  if (!request.event_text.empty()) {
    EventMessageLog::instance().replace_text(apply_name_aliases(request.event_text, aliases),
                                             aliased_new);
  }

  Screen_OnGame* screen = get_game_screen();
  if (screen == nullptr) return;
  if (is_group_chat_kind(request.kind)) {
    screen->guild_state.replace_chat_line(untranslated_line, new_line);
  }
  replace_overhead_text(*screen, request, translated);
}
