// The account book: salted password digests read from the world folder, one
// character per account.
#include "tools/dev_world/accounts.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <stdexcept>

#include "client/ui/frontend/form_text_checks.h"
#include "platform/secure_random.h"
#include "tools/dev_world/world_generator.h"
#include "tools/dev_world/world_view.h"

namespace qm::dev_world {

namespace crypto = qm::common::crypto;

namespace {

// Keeps the accounts of the development server in memory, each with a salt, a digest and one
// character. load() finds a start tile on the world's map, then feeds the accounts file line by
// line to add_line(), while add_account() makes an entry from a plain password and a fresh salt.
// Both end in insert(), which builds the character and relies on its callers having checked the
// name. Names are unique without regard to case, and set_game_master() uses that to mark at most
// one character.
constexpr std::size_t kSaltSize = 16;

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::string> from_hex(std::string_view hex) {
  // An odd length is refused first, so hex[i + 1] below stays in range. Empty input passes and
  // gives an empty string, not nullopt.
  if (hex.size() % 2 != 0) return std::nullopt;
  std::string out;
  out.reserve(hex.size() / 2);
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const int high = hex_value(hex[i]);
    const int low = hex_value(hex[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    // The shift binds tighter than the or: "4a" gives 4 << 4 | 10, which is 74.
    out.push_back(static_cast<char>(high << 4 | low));
  }
  return out;
}

// The salt goes in before the password. Stored digests depend on this order, so changing it would
// make existing accounts fail their check.
crypto::Digest256 salted_digest(std::string_view salt, std::string_view password) {
  crypto::Sha256 hash;
  hash.update(salt.data(), salt.size());
  hash.update(password.data(), password.size());
  return hash.finish();
}

// Folds ASCII letters only, so the result does not depend on the locale.
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  // The sizes are compared first because std::equal reads as many characters from b as a has.
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace

std::string lowered(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : static_cast<char>(c);
  });
  return out;
}

StartTile demo_start_tile(const DemoMap& map) {
  const StartTile centre{map.width() / 2, map.height() / 2};
  Tile found;
  // When no open tile is found the centre is returned all the same, so a caller gets a tile in
  // either case.
  if (!nearest_open_tile(map, {centre.x, centre.y}, found)) return centre;
  return {found.x, found.y};
}

AccountBook::AccountBook(StartTile start) : start_(start) {}
AccountBook::AccountBook() : AccountBook(StartTile{kDemoMapSize / 2, kDemoMapSize / 2}) {}

AccountBook AccountBook::load(const std::filesystem::path& world_folder) {
  // The map is loaded before the accounts because insert() copies the start tile into each
  // character.
  AccountBook book(demo_start_tile(DemoMap::load(world_folder)));
  const std::filesystem::path path = world_folder / kAccountsFile;
  std::ifstream in(path, std::ios::binary);
  // An unreadable file stops the load, whereas a bad line is reported and skipped so the other
  // accounts still work.
  if (!in) throw std::runtime_error("cannot read the accounts file " + path.string());
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    // Counted before blank lines are skipped, so the number reported matches the line in the file.
    ++number;
    // Binary mode keeps the carriage return of a CRLF file; left in, it would become part of the
    // digest and spoil the line.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    if (!book.add_line(line)) {
      // The line holds a password digest: only its number is named.
      std::cerr << "dev_world_server: " << path.string() << " line " << number
                << " skipped (not \"name<TAB>salt:digest\", or a repeated name)\n";
    }
  }
  return book;
}

bool AccountBook::valid_name(std::string_view text) {
  return text.size() <= kMaxNameLength && qm::client::frontend::is_letters_and_digits(text);
}

// Returns false with the book unchanged if anything is wrong, since all checks come before
// insert().
bool AccountBook::add_line(std::string_view line) {
  const std::size_t tab = line.find('\t');
  if (tab == std::string_view::npos) return false;
  const std::string_view name = line.substr(0, tab);
  const std::string_view hashes = line.substr(tab + 1);
  const std::size_t colon = hashes.find(':');
  // The first spelling wins: after "Anna", a line for "anna" is refused.
  if (!valid_name(name) || colon == std::string_view::npos || has_ignoring_case(name)) return false;
  const std::optional<std::string> salt = from_hex(hashes.substr(0, colon));
  const std::optional<std::string> digest = from_hex(hashes.substr(colon + 1));
  // The digest must have the exact size because it is copied into a fixed array below. An empty
  // salt has to be caught here, as from_hex() accepts it.
  if (!salt || salt->empty() || !digest || digest->size() != crypto::Digest256{}.size()) {
    return false;
  }
  Entry entry;
  entry.salt = *salt;
  std::copy(digest->begin(), digest->end(), entry.digest.begin());
  insert(name, std::move(entry));
  return true;
}

// The checks run in a fixed order, so a name already taken reports exists even when the book is
// full. The new account goes into memory only; nothing is written to the file here.
AccountAdd AccountBook::add_account(std::string_view account, std::string_view password) {
  if (!valid_name(account) || !valid_name(password)) return AccountAdd::invalid;
  if (has_ignoring_case(account)) return AccountAdd::exists;
  if (accounts_.size() >= kMaxAccounts) return AccountAdd::full;
  std::uint8_t salt[kSaltSize];
  // Thrown before the entry is built, so a failure leaves no half-made account.
  if (!qm::platform::fill_secure_random(salt, sizeof salt)) throw std::runtime_error("no random bytes for a salt");
  Entry entry;
  entry.salt.assign(reinterpret_cast<const char*>(salt), sizeof salt);
  entry.digest = salted_digest(entry.salt, password);
  insert(account, std::move(entry));
  return AccountAdd::added;
}

void AccountBook::insert(std::string_view account, Entry entry) {
  DemoCharacter& character = entry.character;
  character.name = std::string(account);
  char& first = character.name[0];
  // Only the character's name gets the capital: account "anna" keeps its key and plays as "Anna".
  if (first >= 'a' && first <= 'z') first = static_cast<char>(first - 'a' + 'A');
  character.map_key = kDemoMapKey;
  character.tile_x = start_.x;
  character.tile_y = start_.y;
  // With no game master chosen, game_master_ is empty and matches no real name. Otherwise an entry
  // added after the choice still gets its flag.
  character.game_master = equal_ignoring_case(account, game_master_);
  // emplace() leaves an existing key as it is, so callers must rule out duplicates first.
  accounts_.emplace(std::string(account), std::move(entry));
}

bool AccountBook::set_game_master(std::string_view account) {
  const bool nobody = equal_ignoring_case(account, kNoGameMaster);
  // An unknown name returns before anything changes, so the current game master stays.
  if (!nobody && !has_ignoring_case(account)) return false;
  game_master_ = nobody ? std::string() : lowered(account);
  // Each entry is set anew, which also clears the flag of the previous holder.
  for (auto& [name, entry] : accounts_) entry.character.game_master = equal_ignoring_case(name, game_master_);
  return true;
}

AccountCheck AccountBook::check(std::string_view account, std::string_view password) const {
  const auto found = accounts_.find(account);
  if (found == accounts_.end()) return AccountCheck::no_account;
  const crypto::Digest256 digest = salted_digest(found->second.salt, password);
  // The comparison takes as long for an early difference as for a late one, so its time does not
  // tell how much of the digest matched.
  return crypto::constant_time_equal(digest.data(), found->second.digest.data(), digest.size())
             ? AccountCheck::ok
             : AccountCheck::wrong_password;
}

bool AccountBook::has(std::string_view account) const { return accounts_.contains(account); }

// Scans all entries, because the key holds the name as it was given and not in folded form.
bool AccountBook::has_ignoring_case(std::string_view account) const {
  return std::any_of(accounts_.begin(), accounts_.end(),
                     [&](const auto& entry) { return equal_ignoring_case(entry.first, account); });
}

// The pointer leads into the book's own entry, so it must not outlive the book. An unknown account
// gives nullptr.
const DemoCharacter* AccountBook::character_of(std::string_view account) const {
  const auto found = accounts_.find(account);
  return found == accounts_.end() ? nullptr : &found->second.character;
}

// These pointers are borrowed from the book as well; no character is copied.
std::vector<const DemoCharacter*> AccountBook::characters() const {
  std::vector<const DemoCharacter*> out;
  out.reserve(accounts_.size());
  for (const auto& [name, entry] : accounts_) out.push_back(&entry.character);
  return out;
}

}  // namespace qm::dev_world
