// The demo accounts the generator wrote, and the one character each owns.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "common/crypto/sha256.h"
#include "tools/dev_world/demo_map.h"

namespace qm::dev_world {

enum class AccountCheck { ok, no_account, wrong_password };
enum class AccountAdd { added, exists, invalid, full };

struct StartTile {
  int x = 0;
  int y = 0;
  bool operator==(const StartTile&) const = default;
};

// Where every demo character stands when it enters: the map's centre when it
// is walkable, else the nearest walkable tile as `nearest_open_tile` finds
// it. Both servers ask this, so the list and the world agree. The
// centre itself when no tile is walkable.
StartTile demo_start_tile(const DemoMap& map);

// Names compared as players type them: ASCII letters in lower case.
std::string lowered(std::string_view text);

// The single character of a demo account; the server invents no others.
struct DemoCharacter {
  std::string name;  // the account name with a capital first letter
  std::string map_key;
  std::uint16_t gender = 1;
  std::uint16_t appearance = 1;
  std::uint16_t level = 5;
  int tile_x = 0;
  int tile_y = 0;
  // Enters in game-master mode (status byte 28), so the game-master tools
  // can be tried; one account at most.
  bool game_master = false;
};

// The account whose character is the game master unless the server is told
// another (`--game-master NAME`, `none` for nobody).
inline constexpr std::string_view kDemoGameMaster = "cora";
inline constexpr std::string_view kNoGameMaster = "none";

class AccountBook {
 public:
  // Account names and passwords the client can send: ASCII letters and
  // digits, at most this many (its request fields hold one byte more).
  static constexpr std::size_t kMaxNameLength = 10;
  // Accounts made while the server runs live in memory only; this bounds them.
  static constexpr std::size_t kMaxAccounts = 1000;

  // Characters start on `start` (the demo map's centre unless told otherwise).
  explicit AccountBook(StartTile start);
  AccountBook();

  // Reads the accounts file of the world folder; lines that do not parse are
  // skipped with a message on stderr. Characters start on the demo map's
  // start tile. Throws std::runtime_error when the file or the map cannot be
  // read.
  static AccountBook load(const std::filesystem::path& world_folder);
  // The account's line as `account_line` writes it; false (and nothing
  // added) for a line that does not parse or names a known account.
  bool add_line(std::string_view line);
  // A new account in memory, with a fresh random salt. Names are unique
  // ignoring case, so no two accounts own the same character name.
  AccountAdd add_account(std::string_view account, std::string_view password);

  AccountCheck check(std::string_view account, std::string_view password) const;
  bool has(std::string_view account) const;
  // Null for an unknown account.
  const DemoCharacter* character_of(std::string_view account) const;
  // Every account's character, in the order of the account names.
  std::vector<const DemoCharacter*> characters() const;
  std::size_t size() const { return accounts_.size(); }
  StartTile start_tile() const { return start_; }

  // Makes the account's character the game master and nobody else's;
  // kNoGameMaster makes nobody. False (and nothing changed) for an unknown
  // account. Accounts added later follow the same choice.
  bool set_game_master(std::string_view account);

  // Not empty, at most kMaxNameLength, ASCII letters and digits only.
  static bool valid_name(std::string_view text);

 private:
  struct Entry {
    std::string salt;
    qm::common::crypto::Digest256 digest{};
    DemoCharacter character;
  };
  bool has_ignoring_case(std::string_view account) const;
  void insert(std::string_view account, Entry entry);

  StartTile start_;
  std::string game_master_{kDemoGameMaster};
  std::map<std::string, Entry, std::less<>> accounts_;
};

}  // namespace qm::dev_world
