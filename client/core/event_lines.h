// Event lines, name aliases and the callbacks that bring chat translations
// and translator notices to the chat, the event lines and the game screen.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

class CGame;

using NameAliasMap = std::unordered_map<std::string, std::string>;

// One pass over `text`: every whole-word occurrence of a name of `aliases`
// (neither neighbour in `text` an ASCII letter or digit) is replaced by its
// alias, the longest name where several start at one place. Inserted aliases
// are never searched again. Aliases never make the result longer than
// kChatLineLimit bytes, or the text's own length when that is longer; `cut`
// tells that the result was shortened to it, on a UTF-8 sequence boundary.
struct AliasedText {
  std::string text;
  bool cut = false;
};
AliasedText alias_names(std::string_view text, const NameAliasMap& aliases);
// The text of alias_names.
std::string apply_name_aliases(std::string_view text, const NameAliasMap& aliases);

// Drops every ":...:" stretch (an unpaired ':' drops the rest) and lowercases
// the remaining ASCII letters: the form names are compared in backwards.
std::string normalise_alias_text(std::string_view text);

// A translator notice: shown translated in the chat and as a forced event line
// of colour 10.
void post_system_notice(CGame& game, const std::string& text);

// Made when a chat line is sent for translation, handed back with the result.
struct TranslatedLineRequest {
  CGame* game = nullptr;
  std::int32_t line_id = 0;
  std::uint8_t kind = 0;
  std::int32_t speaker_id = 0;
  // Floating-text slot of the speaker's overhead text; 0 for none.
  std::int32_t overhead_slot = 0;
  std::string speaker_name;
  std::string text;
  // The spaces the untranslated text started with.
  std::string leading_spaces;
  std::string overhead_text;
  // The text posted as an event line; empty when none was.
  std::string event_text;
};

// Puts a finished translation in place of the untranslated line wherever it
// is still shown. An empty translation changes nothing.
void on_chat_translated(const TranslatedLineRequest& request, const std::string& translated,
                        std::int32_t value);
