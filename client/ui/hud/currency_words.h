// Where a text names a currency: the words of every interface language that
// get an icon in front of them, and the names a label may give on its own.
// Pure byte work; the text is never assumed to end in a zero.
#pragma once

#include <cstddef>

struct CurrencyWordMatch {
  int type = 0;             // 0: no currency word here
  std::size_t length = 0;   // bytes of the matched word
};

struct CurrencyWord {
  const char* word;
  int type;
};

// The words in the order they are tried: a longer word before its prefixes.
inline constexpr std::size_t kCurrencyWordCount = 52;
extern const CurrencyWord currency_words[kCurrencyWordCount];

// The currency word starting at `pos` of the `length` bytes at `text`: not
// inside a word of ASCII letters, and not running on into one.
CurrencyWordMatch match_currency_word(const char* text, std::size_t length, std::size_t pos);
struct CurrencyWordAt {
  std::size_t pos = 0;  // the length of the text when none is left
  CurrencyWordMatch match;
};
// The first position from `from` on where match_currency_word matches, as a
// scan of every position would find it.
CurrencyWordAt next_currency_word(const char* text, std::size_t length, std::size_t from);
// The type of the first currency word in the translated text; 0 when none.
int currency_type_in_text(const char* text);
// The type a whole label names, trailing blanks and colons and leading
// blanks left out; case counts. 0 when it names none.
int currency_type_from_label(const char* label, std::size_t length);
