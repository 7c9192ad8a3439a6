// The on-disk copies of the eight static-data tables: each file keeps the
// table's messages exactly as received, with the SHA-256 of that sequence.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr int kConfigTableCount = 8;
inline constexpr std::size_t kConfigCacheHeaderSize = 84;
inline constexpr std::uint32_t kConfigCacheVersion = 5;
inline constexpr std::size_t kConfigCacheRecordLimit = 65535;
// The largest table a chunk header can announce (65535 records of the largest
// record, with their headers) fits well below this; a server that sends
// chunks without end is stopped here instead of growing the image forever.
inline constexpr std::size_t kConfigCacheImageLimit = 8u << 20;

// "cache/{...}.bin" for tables 0..7, empty for any other number.
std::string get_cache_file_name(int table);

class ConfigCache {
 public:
  using ReplayCallback = bool (*)(const std::uint8_t* message, int length, void* context);

  static ConfigCache& get();

  // Creates the cache folder (mapped through the install layout) and reads the
  // stored hashes. False when the folder cannot be made: the client then runs
  // without a cache (reads and writes fail, every table is downloaded).
  bool init();
  // The same with an explicit folder (tests).
  bool init_at(const std::string& folder);

  bool read_hashes(int table);
  std::string get_hash(int table) const;
  void append_packet(int table, const std::uint8_t* bytes, std::uint32_t length);
  bool save_table(int table);
  bool load_table(int table, ReplayCallback callback, void* context);
  void clear_pending(int table);
  // Same as clear_pending; the synchronisation names it so.
  void discard_pending(int table) { clear_pending(table); }
  bool is_replaying() const { return replaying_; }

  // The file a table is kept in; empty for a bad table number.
  std::string file_path(int table) const;
  const std::vector<std::uint8_t>& pending_image(int table) const;

 private:
  struct Table {
    std::string hash;
    std::vector<std::uint8_t> pending;
    bool changed = false;
    // A message could not be stored: the image misses it and must not be saved.
    bool incomplete = false;
  };

  std::string folder_ = "cache";
  std::array<Table, kConfigTableCount> tables_{};
  bool replaying_ = false;
};
