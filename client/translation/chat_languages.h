// The languages chat lines are translated between: their codes and names, the
// language a player's lines are translated into, and a cheap guess of the
// language a line is written in, made from fixed word lists and letters.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace chat_translator {

// Stored and compared as one byte; english..malay are the targets a player
// can choose, portuguese and japanese only come back as guesses.
enum class lang : std::uint8_t {
  unknown = 0,
  english = 1,
  spanish = 2,
  korean = 3,
  polish = 4,
  chinese = 5,
  malay = 6,
  portuguese = 7,
  japanese = 8,
};

// The translator's language tag ("es"); "" for a value that names no language.
const char* language_code(lang value);
// "Spanish"; "Unknown" for a value that names no language.
const char* language_name(lang value);
// The language's name in that language ("Espanol" for 2); "?" for a value
// that names no language.
const char* native_language_name(lang value);
const char* native_language_name(int value);

// The language a player's incoming lines are translated into (english to
// malay), from the chat-language setting (-1 follows the interface, 0..5
// choose 1..6), then the interface-language setting, then the desktop's
// language, which is asked once per process.
lang resolve_target_language(int chat_setting, int interface_setting);

// The chat-language setting that chooses `value` (0..5), or -1.
int setting_from_language(lang value);

// The desktop's language for resolve_target_language, from a POSIX locale
// text such as "es_ES.UTF-8": Chinese only in its simplified (mainland and
// Singapore) forms; anything unknown, "C" and "" give english.
lang desktop_language_from_locale(std::string_view locale);

// Replaces where resolve_target_language learns the desktop's language and
// forgets the kept answer, so the next call asks the new provider (once).
// An empty provider restores the default, which reads LC_ALL, LC_MESSAGES
// and LANG.
using DesktopLanguageProvider = std::function<lang()>;
void set_desktop_language_provider(DesktopLanguageProvider provider);

// One counter per word list, in the lists' order.
using WordCounters = std::array<std::int32_t, 5>;

struct WordList {
  lang language;
  // Every word with one blank before and after it, folded as fold_text leaves
  // it.
  std::string_view words;
};
// English, Spanish, Polish, Portuguese, Malay: the earlier list wins a tie.
extern const std::array<WordList, 5> word_lists;

// The line's language, or unknown when the letters and words do not single
// one out.
lang guess_language(std::string_view text);

// Adds 1 to the counter of the one list that holds the folded `word`, nothing
// when none or several do; empties `word` either way.
void score_word(std::string& word, WordCounters& counters);

// ASCII lower-cased and Latin letters stripped of their accents (one byte
// each), so lines compare regardless of case and accents; every other
// character is kept as it was written.
std::string fold_text(std::string_view text);

}  // namespace chat_translator
