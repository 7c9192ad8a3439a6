// Set derivation: armour names reduced to a family name and a piece word,
// families with both mage and warrior pieces split in two, and only groups
// that dress more than one slot kept.
#include "client/gm/tester_menu/item_sets.h"

#include <algorithm>
#include <map>
#include <utility>

#include "client/windows/bounties/lower_copy.h"

namespace tester_menu {

namespace {

// Compared with whole lower-cased words, so entries must be lower case and a longer word that
// merely contains one does not match.
constexpr std::string_view kPieceWords[] = {
    "helm",  "cap",  "hood",     "hat",   "armor", "mail",   "robe",      "hauberk", "leggings",
    "hose",  "trousers", "boots", "shoes", "cape", "shield", "gauntlets", "bodice",  "tunic"};
constexpr std::string_view kMagePieces[] = {"robe", "cap", "hood", "hat"};
// These reveal that a family has a warrior half; they do not decide which pieces go in it. Boots
// or leggings mark neither side.
constexpr std::string_view kWarriorMarkers[] = {"armor", "mail", "helm"};
// Words that qualify a family's pieces without naming the family.
constexpr std::string_view kDroppedWords[] = {"combatant", "full"};
// Each removed at most once, in this order.
constexpr std::string_view kGenderMarkers[] = {" (M)", " (W)", "(M)", "(W)"};
constexpr std::string_view kCape = "cape";
constexpr char kWarriorSuffix[] = " (Warrior)";
constexpr char kMageSuffix[] = " (Mage)";

template <std::size_t N>
bool in_list(const std::string_view (&list)[N], std::string_view word) {
  return std::find(std::begin(list), std::end(list), word) != std::end(list);
}

// Plus levels at the end ("Helm +3") name the same piece.
void cut_plus_level(std::string& name) {
  // Looks at the last " +" and cuts when digits alone follow: "Helm +3" becomes "Helm", while
  // "Helm +3a" stays whole.
  const std::size_t at = name.rfind(" +");
  if (at == std::string::npos) return;
  const bool digits = std::all_of(name.begin() + static_cast<std::ptrdiff_t>(at + 2), name.end(),
                                  [](char c) { return c >= '0' && c <= '9'; });
  if (digits) name.erase(at);
}

std::vector<std::string> split_words(std::string name) {
  std::replace(name.begin(), name.end(), '-', ' ');
  std::vector<std::string> words;
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = name.find(' ', start);
    if (end == std::string::npos) end = name.size();
    // Empty stretches are skipped, so doubled spaces and those left by removed markers add no
    // empty words.
    if (end > start) words.push_back(name.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

struct set_group {
  // (lower-case piece word, item id) in id order.
  std::vector<std::pair<std::string, std::int16_t>> pieces;
};

// Keeps a candidate that covers at least two distinct slots; an id the catalogue lacks counts for
// no slot.
void add_if_set(std::vector<item_set>& out, const std::vector<catalog_item>& catalog,
                std::string name, std::vector<std::int16_t> pieces) {
  std::vector<std::uint8_t> slots;
  for (const std::int16_t id : pieces) {
    if (const catalog_item* e = find_catalog_item(catalog, id)) slots.push_back(e->slot);
  }
  // std::unique drops adjacent repeats alone, hence the sort: slots 3, 1, 3 become 1, 3, 3 and
  // count as two.
  std::sort(slots.begin(), slots.end());
  if (std::unique(slots.begin(), slots.end()) - slots.begin() < 2) return;
  out.push_back({std::move(name), std::move(pieces)});
}

}  // namespace

bool is_piece_word(std::string_view lower_word) { return in_list(kPieceWords, lower_word); }
bool is_mage_piece(std::string_view lower_word) { return in_list(kMagePieces, lower_word); }
bool is_warrior_marker(std::string_view lower_word) { return in_list(kWarriorMarkers, lower_word); }

// "Dark-Knight Full Plate Mail (M) +2" loses its marker and level, splits into five words, and
// gives base "Dark Knight Plate" with piece word "mail".
std::optional<set_piece_name> split_set_name(std::string_view name) {
  std::string cut(name);
  for (const std::string_view marker : kGenderMarkers) {
    const std::size_t at = cut.find(marker);
    if (at != std::string::npos) cut.erase(at, marker.size());
  }
  // Has to follow the marker removal: in "Helm +3 (M)" the digits reach the end of the name only
  // once the marker is gone.
  cut_plus_level(cut);
  const std::vector<std::string> words = split_words(std::move(cut));

  std::size_t piece = words.size();
  // Searching from the back lets the last piece word win: "Plate Mail Leggings" is the leggings of
  // "Plate Mail". Words after the piece are ignored.
  for (std::size_t i = words.size(); i-- > 0;) {
    if (is_piece_word(to_lower_copy(words[i]))) {
      piece = i;
      break;
    }
  }
  // A piece word in first place has no family name before it, so a plain "Cape" belongs to no set.
  if (piece == words.size() || piece == 0) return std::nullopt;

  set_piece_name out;
  for (std::size_t i = 0; i < piece; ++i) {
    if (in_list(kDroppedWords, to_lower_copy(words[i]))) continue;
    if (!out.base.empty()) out.base += ' ';
    out.base += words[i];
  }
  // Reached when the words before the piece were all dropped ones, as in "Full Helm".
  if (out.base.empty()) return std::nullopt;
  out.piece_word = to_lower_copy(words[piece]);
  return out;
}

// Groups armour by base name in one pass over the catalogue, then turns each group into one set,
// two, or none. The map's order becomes the order of the result.
std::vector<item_set> derive_item_sets(const std::vector<catalog_item>& catalog) {
  // std::string orders byte by byte as unsigned values.
  std::map<std::string, set_group> groups;
  for (const catalog_item& e : catalog) {
    if (e.category != kArmor) continue;
    auto split = split_set_name(e.name);
    if (!split) continue;
    // The base keeps its case, unlike the piece word, so names that differ in capitals form
    // separate families.
    groups[split->base].pieces.emplace_back(std::move(split->piece_word), e.id);
  }

  std::vector<item_set> sets;
  for (const auto& [base, group] : groups) {
    bool mage = false;
    bool warrior = false;
    for (const auto& piece : group.pieces) {
      mage = mage || is_mage_piece(piece.first);
      warrior = warrior || is_warrior_marker(piece.first);
    }
    // A family of helm, boots, robe and cape splits into helm, boots and cape for the warrior,
    // robe and cape for the mage.
    if (mage && warrior) {
      std::vector<std::int16_t> warrior_pieces;
      std::vector<std::int16_t> mage_pieces;
      for (const auto& [word, id] : group.pieces) {
        // Everything that is not a mage piece goes here, including words that mark neither side.
        if (!is_mage_piece(word)) warrior_pieces.push_back(id);
        // A cape dresses both.
        if (is_mage_piece(word) || word == kCape) mage_pieces.push_back(id);
      }
      // Each half must pass the slot check by itself, so a family can yield both halves, one or
      // none; a robe alone is dropped.
      add_if_set(sets, catalog, base + kWarriorSuffix, std::move(warrior_pieces));
      add_if_set(sets, catalog, base + kMageSuffix, std::move(mage_pieces));
      continue;
    }
    std::vector<std::int16_t> all;
    for (const auto& piece : group.pieces) all.push_back(piece.second);
    add_if_set(sets, catalog, base, std::move(all));
  }
  return sets;
}

bool piece_suits_gender(const catalog_item& piece, std::int32_t gender) {
  // Tests for the opposite gender rather than for a match, so a requested gender other than 1 or 2
  // accepts every piece.
  if (piece.gender == 1) return gender != 2;
  if (piece.gender == 2) return gender != 1;
  return true;
}

// Returns positions instead of copies; they hold for as long as the list of sets is unchanged.
std::vector<std::size_t> sets_matching(const std::vector<item_set>& sets, std::string_view search) {
  const std::string sought = to_lower_copy(std::string(search));
  std::vector<std::size_t> out;
  for (std::size_t k = 0; k < sets.size(); ++k) {
    if (sought.empty() || to_lower_copy(sets[k].name).find(sought) != std::string::npos) {
      out.push_back(k);
    }
  }
  return out;
}

std::vector<std::int16_t> pieces_for_gender(const std::vector<catalog_item>& catalog,
                                            const item_set& set, std::int32_t gender) {
  std::vector<std::int16_t> out;
  for (const std::int16_t id : set.pieces) {
    const catalog_item* piece = find_catalog_item(catalog, id);
    // An id the catalogue lacks is skipped, so the result can be shorter than the set, or empty.
    if (piece != nullptr && piece_suits_gender(*piece, gender)) out.push_back(id);
  }
  return out;
}

}  // namespace tester_menu
