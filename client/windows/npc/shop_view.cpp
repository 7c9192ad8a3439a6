/*
 * Filters, sorts and lays out the shop's goods, and handles typing in its search box. Rebuilding
 * yields catalogue indices; the classic list then turns these into rows, where an entry row holds
 * a position in that index list and not a catalogue index. Rows therefore go stale as soon as the
 * index list is rebuilt and have to be made again from the new one. The functions keep no state of
 * their own.
 */
#include "client/windows/npc/shop_view.h"

#include <algorithm>
#include <cctype>

namespace shop_view {

namespace {

// The cast to unsigned char comes first because std::tolower is undefined for negative values
// other than EOF, which a plain char above 127 can be.
unsigned char fold(char c) { return static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(c))); }

bool contains_folded(const std::string& name, const std::string& search) {
  if (name.size() < search.size()) return false;
  for (std::size_t at = 0; at + search.size() <= name.size(); ++at) {
    std::size_t i = 0;
    while (i < search.size() && fold(name[at + i]) == fold(search[i])) ++i;
    if (i == search.size()) return true;
  }
  return false;
}

// Byte order with only A-Z folded, as the server's names are ASCII.
bool name_less(const std::string& a, const std::string& b) {
  const auto lower = [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : static_cast<unsigned char>(c);
  };
  // Compares with a strict "less", as std::sort requires; a "less or equal" here would break the
  // sort.
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [&](char x, char y) { return lower(x) < lower(y); });
}

}  // namespace

// Categories may overlap: an entry with p 8 and k 1 shows under both 1 and 3. Category 5 collects
// what 1 to 4 leave over, so a new category has to be excluded there too. Category 0 and unknown
// numbers let everything through.
bool category_matches(int category, int p, std::uint8_t k) {
  switch (category) {
    case 1: return p == 8 || p == 9;
    case 2: return (p >= 1 && p <= 5) || p == 7;
    case 3: return k == 1;
    case 4: return k == 3;
    case 5: return (p == 6 || p < 1 || p > 9) && k != 1 && k != 3;
    default: return true;
  }
}

std::vector<int> rebuild(const Goods& goods, const std::string& search, int category, int sort) {
  std::vector<int> visible;
  for (int i = 0; i < static_cast<int>(goods.size()); ++i) {
    const CItem* item = goods[static_cast<std::size_t>(i)].get();
    // Empty slots are skipped here, which is what allows the comparisons below to dereference each
    // index without a check.
    if (item == nullptr) continue;
    if (!search.empty() && !contains_folded(item->name, search)) continue;
    if (!category_matches(category, item->equip_position, item->type)) continue;
    visible.push_back(i);
  }
  const auto& g = goods;
  const auto at = [&g](int i) -> const CItem& { return *g[static_cast<std::size_t>(i)]; };
  switch (sort) {
    case kNameUp:
      std::sort(visible.begin(), visible.end(), [&](int a, int b) { return name_less(at(a).name, at(b).name); });
      break;
    // Descending order swaps the arguments and does not negate the result, since equal names must
    // compare false both ways. std::sort doesn't keep the order of equal entries.
    case kNameDown:
      std::sort(visible.begin(), visible.end(), [&](int a, int b) { return name_less(at(b).name, at(a).name); });
      break;
    case kPriceUp:
      std::sort(visible.begin(), visible.end(), [&](int a, int b) { return at(a).price < at(b).price; });
      break;
    case kPriceDown:
      std::sort(visible.begin(), visible.end(), [&](int a, int b) { return at(b).price < at(a).price; });
      break;
    default:
      break;
  }
  return visible;
}

std::int32_t unit_price(std::int32_t price, std::int8_t adjustment) {
  const double value = (100.0 + adjustment) / 100.0 * static_cast<double>(price);
  // The clamp has to precede the cast, because converting a double outside the int32 range is
  // undefined. An adjustment of -10 on 150 gives 0.9 * 150 = 135.
  return static_cast<std::int32_t>(std::clamp(value, -2147483648.0, 2147483647.0));
}

std::vector<Row> classic_rows(const std::vector<int>& visible,
                              const std::vector<ShopCatalog::SectionHeader>& headers,
                              bool with_headers) {
  std::vector<Row> rows;
  rows.reserve(visible.size() + headers.size());
  std::vector<bool> placed(headers.size(), false);
  for (int pos = 0; pos < static_cast<int>(visible.size()); ++pos) {
    if (with_headers) {
      for (std::size_t h = 0; h < headers.size(); ++h) {
        // A header goes in before the first entry whose catalogue index reaches its position. With
        // headers at 0 and 5 and visible entries 1, 3, 7, the rows are header 0, entries 0 and 1,
        // header 1, entry 2.
        if (!placed[h] && headers[h].position <= visible[static_cast<std::size_t>(pos)]) {
          placed[h] = true;
          rows.push_back({true, static_cast<int>(h)});
        }
      }
    }
    rows.push_back({false, pos});
  }
  if (with_headers) {
    // Headers that no visible entry reached still get a row, at the end, so filtering never drops
    // a section title.
    for (std::size_t h = 0; h < headers.size(); ++h) {
      if (!placed[h]) rows.push_back({true, static_cast<int>(h)});
    }
  }
  return rows;
}

Typed type_into(std::string text, const std::vector<std::uint32_t>& chars) {
  Typed out{std::move(text), true};
  for (const std::uint32_t c : chars) {
    // Once Enter or Escape has ended focus, the rest of the same frame's characters are ignored.
    if (!out.focused) break;
    if (c == 8) {
      if (!out.text.empty()) out.text.pop_back();
    } else if (c == 13) {
      out.focused = false;
    } else if (c == 27) {
      out.text.clear();
      out.focused = false;
    } else if (c >= 32 && c <= 126 && out.text.size() < kSearchMax) {
      out.text.push_back(static_cast<char>(c));
    }
  }
  return out;
}

}  // namespace shop_view
