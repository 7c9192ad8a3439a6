// Event lines and name aliases.
#include "client/core/event_lines.h"

#include <string>
#include <vector>

#include "client/core/game.h"
#include "client/base/logger.h"
#include "client/render/backend.h"
#include "client/render/text/font_table.h"
#include "client/windows/chat/chat_manager.h"
#include "client/windows/chat/event_message_log.h"
#include "client/world/hud/floating_text_list.h"
#include "client/world/screen/screen_on_game.h"

namespace {

// The C locale's isalnum, independent of the process locale.
bool is_ascii_alnum(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool is_group_chat_kind(std::uint8_t kind) { return kind >= 11 && kind <= 15; }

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

std::string apply_name_aliases(std::string_view text, const NameAliasMap& aliases) {
  std::string out(text);
  if (aliases.empty() || out.empty()) return out;
  for (const auto& [name, alias] : aliases) {
    if (name.empty() || alias.empty()) continue;
    std::size_t at = out.find(name);
    while (at != std::string::npos) {
      const std::size_t after = at + name.size();
      const bool joined_before = at > 0 && is_ascii_alnum(static_cast<unsigned char>(out[at - 1]));
      const bool joined_after =
          after < out.size() && is_ascii_alnum(static_cast<unsigned char>(out[after]));
      if (joined_before || joined_after) {
        at = out.find(name, after);
        continue;
      }
      out.replace(at, name.size(), alias);
      at = out.find(name, at + alias.size());
    }
  }
  return out;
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
  ChatManager::instance().replace_line(request.line_id, pieces, aliased_untranslated, value);
  if (renderer != nullptr) renderer->text_batch_end();

  if (!request.event_text.empty()) {
    EventMessageLog::instance().replace(apply_name_aliases(request.event_text, aliases),
                                        aliased_new);
  }

  Screen_OnGame* screen = get_game_screen();
  if (screen == nullptr) return;
  if (is_group_chat_kind(request.kind)) {
    screen->guild_state.replace_chat_line(untranslated_line, new_line);
  }
  replace_overhead_text(*screen, request, translated);
}
