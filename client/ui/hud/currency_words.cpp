/*
 * Recognises currency names in displayed text and gives each a currency type, in two separate
 * ways. The scan in next_currency_word walks the bytes of a text, skips those that start no table
 * word, and has match_rows try the rows of currency_words that share the first byte. A whole label
 * is instead trimmed and compared for equality with the shorter list kLabelNames. Both ways use
 * type 0 for no match. The scan depends on an index built from the table on first use and
 * unchanged afterwards.
 */
#include "client/ui/hud/currency_words.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "client/render/text/font_table.h"
#include "client/ui/hud/currency_icon.h"

using namespace currency;

// The first row that fits wins. Were "Majestic" placed above "Majestic Points", it would take 8 of
// the 15 bytes, because the space after it is no letter. The row count must equal
// kCurrencyWordCount: a missing row would leave a null word for the index to pass to strlen.
const CurrencyWord currency_words[kCurrencyWordCount] = {
    {"Majestic Points", kMajestic},
    {"Puntos Majestic", kMajestic},
    {"Mata Majestic", kMajestic},
    {"Punkty Majestic", kMajestic},
    {"머제스틱 포인트", kMajestic},
    {"威严点数", kMajestic},
    {"威严点", kMajestic},
    {"머제스틱", kMajestic},
    {"威严", kMajestic},
    {"Majestics", kMajestic},
    {"Majestic", kMajestic},
    {"Majest", kMajestic},
    {"Maj", kMajestic},
    {"Contribution Points", kContribution},
    {"Contribution", kContribution},
    {"Contribucion", kContribution},
    {"Contribución", kContribution},
    {"Contrib", kContribution},
    {"Contri", kContribution},
    {"Sumbangan", kContribution},
    {"Sumb", kContribution},
    {"Wkład", kContribution},
    {"공헌도", kContribution},
    {"贡献", kContribution},
    {"Enemy Kills", kEnemyKills},
    {"Muertes de Enemigos", kEnemyKills},
    {"Bunuh Musuh", kEnemyKills},
    {"Zabójstwa Wrogów", kEnemyKills},
    {"적 처치 수", kEnemyKills},
    {"敌人击杀", kEnemyKills},
    {"EK's", kEnemyKills},
    {"EKs", kEnemyKills},
    {"EK", kEnemyKills},
    {"Oathmere Coins", kCoins},
    {"Oathmere Coin", kCoins},
    {"Moneda de Oathmere", kCoins},
    {"Monedas OC", kCoins},
    {"Syiling Oathmere", kCoins},
    {"Syiling OC", kCoins},
    {"Moneta Oathmere", kCoins},
    {"Monety OC", kCoins},
    {"Oathmere 币", kCoins},
    {"Oathmere 코인", kCoins},
    {"OC 코인", kCoins},
    {"OC", kCoins},
    {"Coins", kCoins},
    {"Gold", kGold},
    {"Oro", kGold},
    {"Emas", kGold},
    {"Złoto", kGold},
    {"골드", kGold},
    {"金币", kGold},
};

namespace {

struct LabelName {
  std::string_view name;
  int type;
};

// Compared whole, so the order of these rows has no effect, unlike in currency_words.
constexpr LabelName kLabelNames[] = {
    {"Gold", kGold},
    {"Oro", kGold},
    {"OC", kCoins},
    {"Coins", kCoins},
    {"Oathmere Coin", kCoins},
    {"Oathmere Coins", kCoins},
    {"EK", kEnemyKills},
    {"EKs", kEnemyKills},
    {"EK's", kEnemyKills},
    {"Enemy Kills", kEnemyKills},
    {"Enemy Kill", kEnemyKills},
    {"Majestic", kMajestic},
    {"Majestics", kMajestic},
    {"Majestic Points", kMajestic},
    {"Majest", kMajestic},
    {"Maj", kMajestic},
    {"Contribution", kContribution},
    {"Contrib", kContribution},
    {"Contri", kContribution},
    {"Contribution Points", kContribution},
};

// Bytes of multi-byte characters are never letters, so a Korean or Chinese
// word stands on its own whatever touches it.
bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The rows whose word starts with each byte, in table order: every price is
// scanned each frame, and most of its bytes start no word at all.
struct FirstByteIndex {
  // One byte is enough for a row number while the table has at most 255 rows. The array has room
  // for the whole table, so words that all began alike would still fit.
  struct Rows {
    std::uint8_t count = 0;
    std::array<std::uint8_t, kCurrencyWordCount> rows{};
  };
  std::array<Rows, 256> by_byte{};
  std::array<bool, 256> starts{};  // compact, for the scan over every byte
  std::array<std::size_t, kCurrencyWordCount> lengths{};
  FirstByteIndex() {
    for (std::size_t i = 0; i < kCurrencyWordCount; ++i) {
      lengths[i] = std::strlen(currency_words[i].word);
      // The cast matters where char is signed: the first byte of a Korean or Chinese word would
      // otherwise be a negative index.
      Rows& r = by_byte[static_cast<unsigned char>(currency_words[i].word[0])];
      r.rows[r.count++] = static_cast<std::uint8_t>(i);
      starts[static_cast<unsigned char>(currency_words[i].word[0])] = true;
    }
  }
};

const FirstByteIndex& first_byte_index() {
  // Constructed on the first call, once even if several threads arrive together.
  static const FirstByteIndex index;
  return index;
}

}  // namespace

namespace {

// The words are a few bytes long: a plain loop beats the library call.
bool same_bytes(const char* a, const char* b, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

// The rows tried at `pos`, which starts a candidate and follows no letter.
CurrencyWordMatch match_rows(const FirstByteIndex& index, const char* text, std::size_t length, std::size_t pos) {
  const FirstByteIndex::Rows& rows = index.by_byte[static_cast<unsigned char>(text[pos])];
  const std::size_t left = length - pos;
  for (std::uint8_t k = 0; k < rows.count; ++k) {
    const std::size_t row = rows.rows[k];
    const std::size_t n = index.lengths[row];
    const char* word = currency_words[row].word;
    // Every word is two bytes or more; the second byte rules most rows out.
    if (n > left || text[pos + 1] != word[1] || !same_bytes(text + pos + 2, word + 2, n - 2)) continue;
    // A word ending in a letter must not run on into another: in "Major" the row "Maj" fails on
    // the "o", while "Gold5" still gives "Gold". Testing n == left first avoids reading past the
    // text.
    const bool ends_clear = !is_letter(word[n - 1]) || n == left || !is_letter(text[pos + n]);
    if (ends_clear) return {currency_words[row].type, n};
  }
  return {};
}

}  // namespace

CurrencyWordMatch match_currency_word(const char* text, std::size_t length, std::size_t pos) {
  if (text == nullptr || pos >= length) return {};
  if (pos != 0 && is_letter(text[pos - 1])) return {};
  return match_rows(first_byte_index(), text, length, pos);
}

CurrencyWordAt next_currency_word(const char* text, std::size_t length, std::size_t from) {
  if (text == nullptr) return {length, {}};
  const FirstByteIndex& index = first_byte_index();
  for (std::size_t i = from; i < length; ++i) {
    if (!index.starts[static_cast<unsigned char>(text[i])]) continue;
    // match_rows does not look at the byte before, so it is tested here, even at `from` itself;
    // resuming inside a word therefore finds no false start.
    if (i != 0 && is_letter(text[i - 1])) continue;
    if (const CurrencyWordMatch m = match_rows(index, text, length, i); m.type != 0) return {i, m};
  }
  return {length, {}};
}

int currency_type_in_text(const char* text) {
  if (text == nullptr) return 0;
  // The translated text is searched, or the given one when there is no translation. The length
  // comes from strlen, so a terminating zero is needed here.
  const char* shown = qm::shared::text::translate_text(text);
  if (shown == nullptr) shown = text;
  return next_currency_word(shown, std::strlen(shown), 0).match.type;
}

int currency_type_from_label(const char* label, std::size_t length) {
  if (label == nullptr) return 0;
  std::string_view name(label, length);
  while (!name.empty() && (name.back() == ' ' || name.back() == ':')) name.remove_suffix(1);
  while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
  // " EK : " has become "EK" by now and matches, while "Gold 50" equals no name and gives 0.
  for (const LabelName& l : kLabelNames) {
    if (l.name == name) return l.type;
  }
  return 0;
}
