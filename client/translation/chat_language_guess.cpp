// The guess of a chat line's language and the folding it compares words by.
// It runs for every line the game wants translated, so it counts letters and
// looks words up in the fixed lists, with one folded copy of the line.
#include <cstring>

#include "client/translation/chat_languages.h"
#include "client/translation/chat_utf8.h"

namespace chat_translator {
namespace {

// One byte per code point from U+00C0 and from U+0100: the letter without its
// accent; the multiplication and division signs become blanks.
constexpr std::string_view kFoldLatin1 = "aaaaaaaceeeeiiiidnooooo ouuuuytsaaaaaaaceeeeiiiidnooooo ouuuuyty";
constexpr std::string_view kFoldLatinA =
    "aaaaaaccccccccddddeeeeeeeeeegggggggghhhhiiiiiiiiiiiijjkkkllllllllllnnnnnnnnnoooooooorrrrrrssssssssttt"
    "tttuuuuuuuuuuuuwwyyyzzzzzzs";
static_assert(kFoldLatin1.size() == 0x40);
static_assert(kFoldLatinA.size() == 0x80);

// Longer than any listed word, so a longer word cannot be in a list.
constexpr std::size_t kLongestListedWord = 32;

bool in_range(char32_t c, char32_t first, char32_t last) { return c >= first && c <= last; }

bool is_hangul(char32_t c) {
  return in_range(c, 0xAC00, 0xD7A3) || in_range(c, 0x1100, 0x11FF) || in_range(c, 0x3130, 0x318F);
}
bool is_kana(char32_t c) {
  return in_range(c, 0x3040, 0x30FF) || in_range(c, 0x31F0, 0x31FF) || in_range(c, 0xFF66, 0xFF9F);
}
bool is_han(char32_t c) {
  return in_range(c, 0x3400, 0x4DBF) || in_range(c, 0x4E00, 0x9FFF) || in_range(c, 0xF900, 0xFAFF) ||
         in_range(c, 0x20000, 0x323AF);
}

enum ListIndex : std::size_t { kEnglishList, kSpanishList, kPolishList, kPortugueseList, kMalayList };

bool is_spanish_letter(char32_t c) { return c == 0xA1 || c == 0xBF || c == 0xD1 || c == 0xF1; }

bool is_portuguese_letter(char32_t c) {
  switch (c) {
    case 0xC0: case 0xC2: case 0xC3: case 0xC7: case 0xCA: case 0xD4: case 0xD5:
    case 0xE0: case 0xE2: case 0xE3: case 0xE7: case 0xEA: case 0xF4: case 0xF5:
      return true;
    default:
      return false;
  }
}

bool is_polish_letter(char32_t c) {
  switch (c) {
    case 0x104: case 0x105: case 0x106: case 0x107: case 0x118: case 0x119: case 0x141: case 0x142:
    case 0x143: case 0x144: case 0x15A: case 0x15B: case 0x179: case 0x17A: case 0x17B: case 0x17C:
      return true;
    default:
      return false;
  }
}

bool is_word_byte(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

// The winner of the counters: the highest alone, else unknown.
lang decide(const WordCounters& counters) {
  std::size_t best = 0;
  for (std::size_t i = 1; i < counters.size(); ++i) {
    if (counters[i] > counters[best]) best = i;
  }
  if (counters[best] <= 0) return lang::unknown;
  for (std::size_t i = 0; i < counters.size(); ++i) {
    if (i != best && counters[i] == counters[best]) return lang::unknown;
  }
  return word_lists[best].language;
}

// Seeks " word " in every list; counts only a word that one list holds.
void score_folded_word(std::string_view word, WordCounters& counters) {
  if (word.empty() || word.size() > kLongestListedWord) return;
  char needle[kLongestListedWord + 2];
  needle[0] = ' ';
  std::memcpy(needle + 1, word.data(), word.size());
  needle[word.size() + 1] = ' ';
  const std::size_t needle_size = word.size() + 2;
  std::size_t holder = counters.size();
  std::size_t holders = 0;
  for (std::size_t i = 0; i < word_lists.size() && holders < 2; ++i) {
    const std::string_view list = word_lists[i].words;
    if (memmem(list.data(), list.size(), needle, needle_size) != nullptr) {
      holder = i;
      ++holders;
    }
  }
  if (holders == 1) ++counters[holder];
}

// The word being read from a folded line; a word longer than any listed one
// is only remembered as too long, so reading a line allocates nothing.
class WordBuffer {
 public:
  void push(char c) {
    if (size_ < kLongestListedWord) {
      bytes_[size_] = c;
    }
    ++size_;
  }
  void score(WordCounters& counters) {
    if (size_ <= kLongestListedWord) score_folded_word(std::string_view(bytes_.data(), size_), counters);
    size_ = 0;
  }

 private:
  std::array<char, kLongestListedWord> bytes_{};
  std::size_t size_ = 0;
};

}  // namespace

void score_word(std::string& word, WordCounters& counters) {
  score_folded_word(word, counters);
  word.clear();
}

lang guess_language(std::string_view text) {
  WordCounters counters{};
  bool hangul = false;
  bool kana = false;
  bool han = false;
  for (std::size_t at = 0; at < text.size();) {
    const CodePoint cp = decode_code_point(text, at);
    at += cp.length;
    const char32_t c = cp.value;
    if (c < 0x80) continue;
    hangul = hangul || is_hangul(c);
    kana = kana || is_kana(c);
    han = han || is_han(c);
    if (is_spanish_letter(c)) ++counters[kSpanishList];
    if (is_portuguese_letter(c)) ++counters[kPortugueseList];
    if (is_polish_letter(c)) ++counters[kPolishList];
  }
  if (hangul) return lang::korean;
  if (kana) return lang::japanese;
  if (han) return lang::chinese;

  std::size_t lettered = 0;
  std::size_t lettered_list = 0;
  for (std::size_t i = 0; i < counters.size(); ++i) {
    if (counters[i] > 0) {
      ++lettered;
      lettered_list = i;
    }
  }
  if (lettered == 1) return word_lists[lettered_list].language;

  const std::string folded = fold_text(text);
  WordBuffer word;
  for (const char c : folded) {
    if (is_word_byte(c)) {
      word.push(c);
    } else if (c != '\'') {
      word.score(counters);
    }
  }
  word.score(counters);
  return decide(counters);
}

std::string fold_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const CodePoint cp = decode_code_point(text, at);
    const char32_t c = cp.value;
    if (c < 0x80) {
      const char b = static_cast<char>(c);
      out.push_back((b >= 'A' && b <= 'Z') ? static_cast<char>(b - 'A' + 'a') : b);
    } else if (in_range(c, 0xC0, 0xFF)) {
      out.push_back(kFoldLatin1[c - 0xC0]);
    } else if (in_range(c, 0x100, 0x17F)) {
      out.push_back(kFoldLatinA[c - 0x100]);
    } else {
      out.append(text.substr(at, cp.length));
    }
    at += cp.length;
  }
  return out;
}

}  // namespace chat_translator
