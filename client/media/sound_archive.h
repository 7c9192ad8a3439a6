// The sound archive: one file of named, scrambled sound entries (the effect
// banks and the named sounds), indexed once and read entry by entry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class SoundArchive {
 public:
  struct Entry {
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
  };

  static constexpr std::size_t kKeyLength = 30;
  static constexpr char kMagic[4] = {'V', 'R', 'N', 'S'};
  static constexpr std::uint32_t kVersion = 1;
  static constexpr std::size_t kHeaderSize = 16;

  static SoundArchive& instance();

  // Closes first; one log line on every failure (LOG when the file is
  // missing, ERROR when it is damaged).
  bool open(const std::string& name);
  void close();
  bool contains(const std::string& name) const;
  // The plain bytes of an entry; empty when absent, empty or unreadable.
  std::vector<std::uint8_t> read(const std::string& name);

  // Backslashes become slashes and a leading "sounds/" goes.
  static std::string normalize_name(std::string_view name);

  bool is_open() const { return is_open_; }
  const std::string& path() const { return path_; }
  std::size_t entry_count() const { return index_.size(); }

  // The scramble key in force: the built-in one unless a deployment setting
  // replaced it. Obfuscation only; never logged.
  static std::string_view scramble_key();
  static std::string_view default_scramble_key();
  // Accepts exactly 30 printable ASCII characters; anything else leaves the
  // key unchanged and returns false.
  static bool set_scramble_key(std::string_view key);
  static void reset_scramble_key();

  // In place; `position` is the offset of data[0] inside its entry.
  static void unscramble(std::uint8_t* data, std::size_t length, std::string_view key,
                         std::uint64_t position = 0);
  static void scramble(std::uint8_t* data, std::size_t length, std::string_view key,
                       std::uint64_t position = 0);

  SoundArchive() = default;
  SoundArchive(const SoundArchive&) = delete;
  SoundArchive& operator=(const SoundArchive&) = delete;

 private:
  bool fail(const std::string& line);

  bool is_open_ = false;
  std::string path_;
  std::ifstream stream_;
  std::uint64_t file_size_ = 0;
  std::unordered_map<std::string, Entry> index_;
};
