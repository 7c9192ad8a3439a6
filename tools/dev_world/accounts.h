// The demo accounts the generator wrote, and the one character each owns.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace qm::dev_world {

enum class AccountCheck { ok, no_account, wrong_password };

// The single character of a demo account; the server invents no others.
struct DemoCharacter {
  std::string name;  // the account name with a capital first letter
  std::string map_key;
  std::uint16_t gender = 1;
  std::uint16_t appearance = 1;
  std::uint16_t level = 1;
  int tile_x = 0;
  int tile_y = 0;
};

class AccountBook {
 public:
  // Reads the accounts file of the world folder; lines that do not parse are
  // skipped with a message on stderr. Throws std::runtime_error when the file
  // cannot be read.
  static AccountBook load(const std::filesystem::path& world_folder);
  // The account's line as `account_line` writes it.
  void add_line(std::string_view line);

  AccountCheck check(std::string_view account, std::string_view password) const;
  bool has(std::string_view account) const;
  // Null for an unknown account.
  const DemoCharacter* character_of(std::string_view account) const;
  std::size_t size() const { return accounts_.size(); }

 private:
  struct Entry {
    std::string salt_hex;
    std::string digest_hex;
    DemoCharacter character;
  };
  std::map<std::string, Entry, std::less<>> accounts_;
};

}  // namespace qm::dev_world
