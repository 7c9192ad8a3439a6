// The currency words of a text and the widths of the pieces they cut it
// into, kept per text: windows show the same prices frame after frame, so
// each is scanned and measured once while its bytes, font, size, the font
// generation and the currencies that have an icon stay the same.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One currency word of the text. `before` is the width, trailing blanks
// counted, of the piece from the previous word with an icon up to this one;
// only set for a word whose currency has an icon.
struct CurrencyTextWord {
  std::size_t pos = 0;
  std::size_t length = 0;
  int type = 0;
  int before = 0;
};

struct CurrencyTextLayout {
  std::vector<CurrencyTextWord> words;
  unsigned types = 0;   // a bit (1 << type) for each currency named
  // The widths below hold for the currencies in `iconed` having an icon;
  // false until measured, or when the fonts changed since.
  bool measured = false;
  unsigned iconed = 0;
  int tail = 0;  // width of the text after the last word with an icon
};

// Finds every currency word of `shown` in order, as drawing goes through
// them; the widths are left unmeasured.
void scan_currency_words(std::string_view shown, CurrencyTextLayout& layout);

class CurrencyTextLayouts {
 public:
  // Enough for the price lines of the windows open at once; texts longer
  // than a price line are measured every time instead.
  static constexpr std::size_t kSets = 128;
  static constexpr std::size_t kWays = 8;
  static constexpr std::size_t kCapacity = kSets * kWays;
  static constexpr std::size_t kLongestText = 256;

  // The layout of `shown` in this font and size, its words scanned; after a
  // change of font generation the widths are marked unmeasured. Replaces
  // the least recently found text of its set. nullptr for a text too long.
  CurrencyTextLayout* find(std::string_view shown, int font, int size, std::uint64_t generation);
  std::size_t held() const;
  void clear();

 private:
  struct Slot {
    bool used = false;
    std::uint32_t found_at = 0;  // `finds_` when last found
    int font = 0;
    int size = 0;
    std::uint64_t generation = 0;
    std::string text;
    CurrencyTextLayout layout;
  };
  std::array<Slot, kCapacity> slots_;
  std::array<std::size_t, kCapacity> hashes_{};  // apart, so a set's are one read
  std::uint32_t finds_ = 0;
};

// The one the currency texts use.
CurrencyTextLayouts& currency_text_layouts();
