// Static-data cache files: "FCMQ" header (version, table, payload hash,
// payload length) followed by u16-length-prefixed table messages.
#include "client/core/static_data/config_cache.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "client/assets/install_layout.h"
#include "client/base/atomic_write.h"
#include "client/base/logger.h"
#include "common/crypto/sha256.h"

using qm::common::crypto::sha256_hex;

namespace {

// Collects each table's messages in memory as one image of length-prefixed records, writes that
// image to disk behind a header holding its SHA-256, and later replays it message by message
// through a callback. append_packet grows the image, save_table turns it into a file, and
// load_table delivers messages only once the file's payload matches its hash. The hash kept in
// memory comes from the header alone until a save replaces it. While a replay runs, append_packet
// and save_table do nothing, so a callback that feeds messages back cannot alter the image.
constexpr const char* kFileNames[kConfigTableCount] = {
    "{7a3f8b2e-4d1c-9e5a-b6f0-2c8d4e1a3b5f}.bin", "{d9e2a1c4-8f37-4b6d-a5c0-1e9f3d7b2a4c}.bin",
    "{b4c8e6f1-2a5d-4739-8e1b-6f0c3d9a5e2b}.bin", "{e3a7f5d2-1b8c-4e6a-9d0f-5c2b7a4e8f1d}.bin",
    "{a1b2c3d4-5e6f-7a8b-9c0d-1e2f3a4b5c6d}.bin", "{f8d2e1a3-7b4c-5069-9c8d-3e1f2a4b6c5d}.bin",
    "{c2a4b6e8-1d3f-5a7c-9e0b-4f2d8a6c1e3b}.bin", "{d5e7f1a3-2b4c-6089-8d9e-7f3a1c5b2e4d}.bin"};

constexpr std::uint8_t kMagic[4] = {'F', 'C', 'M', 'Q'};
constexpr std::size_t kHashOffset = 12;
// Room for 64 hex digits and a closing zero. The field ends at byte 77, bytes 77 to 79 stay zero,
// and the length at 80 completes the 84-byte header.
constexpr std::size_t kHashField = 65;
constexpr std::size_t kLengthOffset = 80;

bool valid_table(int table) { return table >= 0 && table < kConfigTableCount; }

// Built byte by byte, lowest first, so the file reads the same on any host. Each byte is widened
// before its shift, because shifting a promoted int by 24 could reach the sign bit.
std::uint32_t read_u32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
         std::uint32_t(p[3]) << 24;
}

void write_u32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = std::uint8_t(v >> (8 * i));
}

std::string header_hash(const std::uint8_t* header) {
  const char* text = reinterpret_cast<const char*>(header + kHashOffset);
  // The bounded scan stops at the field's end even when a damaged file has no zero there.
  return std::string(text, strnlen(text, kHashField));
}

// Reads and checks the header; the table number is checked only when asked.
bool read_header(std::ifstream& in, std::uint8_t header[kConfigCacheHeaderSize], int table,
                 bool check_table) {
  in.read(reinterpret_cast<char*>(header), kConfigCacheHeaderSize);
  // A file shorter than the header ends here, before any unread bytes are compared.
  if (static_cast<std::size_t>(in.gcount()) != kConfigCacheHeaderSize) return false;
  if (std::memcmp(header, kMagic, 4) != 0) return false;
  if (read_u32(header + 4) != kConfigCacheVersion) return false;
  return !check_table || read_u32(header + 8) == static_cast<std::uint32_t>(table);
}

}  // namespace

std::string get_cache_file_name(int table) {
  if (!valid_table(table)) return {};
  return std::string("cache/") + kFileNames[table];
}

ConfigCache& ConfigCache::get() {
  static ConfigCache cache;
  return cache;
}

bool ConfigCache::init() { return init_at(qm::shared::data::map_path_if_packaged("cache")); }

bool ConfigCache::init_at(const std::string& folder) {
  folder_ = folder;
  std::error_code error;
  // The error_code overload reports failure without throwing, and a folder that already exists is
  // no error.
  std::filesystem::create_directories(folder_, error);
  const bool made = !error;
  if (!made) {
    qm::logger::write(0, qm::logger::error,
                      "Config cache: create_directories failed for " + folder_ + ": " +
                          error.message() + " (tables will be downloaded)");
  }
  for (int table = 0; table < kConfigTableCount; ++table) {
    // Starting over drops any pending image and its flags. A file that is absent or fails the
    // header check then leaves the hash empty.
    tables_[table] = Table{};
    read_hashes(table);
  }
  return made;
}

std::string ConfigCache::file_path(int table) const {
  if (!valid_table(table)) return {};
  return folder_ + "/" + kFileNames[table];
}

const std::vector<std::uint8_t>& ConfigCache::pending_image(int table) const {
  // A bad table number still needs something to refer to that outlives the call, hence the static
  // vector.
  static const std::vector<std::uint8_t> empty;
  return valid_table(table) ? tables_[table].pending : empty;
}

bool ConfigCache::read_hashes(int table) {
  if (!valid_table(table)) return false;
  // Cleared first, so every failure below leaves an empty hash and not a stale one.
  tables_[table].hash.clear();
  std::ifstream in(file_path(table), std::ios::binary);
  if (!in) return false;
  std::uint8_t header[kConfigCacheHeaderSize];
  if (!read_header(in, header, table, true)) return false;
  tables_[table].hash = header_hash(header);
  return true;
}

std::string ConfigCache::get_hash(int table) const {
  return valid_table(table) ? tables_[table].hash : std::string();
}

void ConfigCache::append_packet(int table, const std::uint8_t* bytes, std::uint32_t length) {
  if (replaying_ || !valid_table(table)) return;
  Table& entry = tables_[table];
  // Set before the size checks, so it records that a message arrived even if it could not be kept.
  entry.changed = true;
  // An image that already misses a message is never saved: keep nothing more.
  if (entry.incomplete) return;
  // The 2 is the length prefix. With 8388600 bytes pending, a 6-byte message just reaches the
  // limit of 8388608 and is kept, while a 7-byte one is refused.
  if (entry.pending.size() + 2 + std::size_t(length) > kConfigCacheImageLimit) {
    entry.incomplete = true;
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    std::vector<std::uint8_t>().swap(entry.pending);
    qm::logger::write(1, qm::logger::error,
                      "Config cache: table " + std::to_string(table) + " passed " +
                          std::to_string(kConfigCacheImageLimit) + " bytes; table not cached");
    return;
  }
  // A null pointer is accepted with length 0, which stores an empty message as a bare 00 00
  // prefix.
  if (length > kConfigCacheRecordLimit || (bytes == nullptr && length != 0)) {
    // The record length field cannot carry it: the image would silently miss
    // a message, so it is never saved and the table is downloaded next time.
    entry.incomplete = true;
    std::vector<std::uint8_t>().swap(entry.pending);
    qm::logger::write(1, qm::logger::error,
                      "Config cache: message of " + std::to_string(length) + " bytes for table " +
                          std::to_string(table) + " is too large to store; table not cached");
    return;
  }
  // Low byte first, as load_table reads it: a length of 300 is stored as 2C 01.
  entry.pending.push_back(std::uint8_t(length & 0xFF));
  entry.pending.push_back(std::uint8_t(length >> 8));
  entry.pending.insert(entry.pending.end(), bytes, bytes + length);
}

bool ConfigCache::save_table(int table) {
  if (replaying_ || !valid_table(table)) return false;
  Table& entry = tables_[table];
  if (!entry.changed || entry.pending.empty()) return false;
  if (entry.incomplete) {
    qm::logger::write(1, qm::logger::warn,
                      "Config cache: table " + std::to_string(table) +
                          " not saved, a message could not be stored");
    return false;
  }
  // The hash covers the length prefixes as well as the messages, the same bytes load_table hashes.
  const std::string hash = sha256_hex(entry.pending.data(), entry.pending.size());
  std::uint8_t header[kConfigCacheHeaderSize] = {};
  std::memcpy(header, kMagic, 4);
  write_u32(header + 4, kConfigCacheVersion);
  write_u32(header + 8, static_cast<std::uint32_t>(table));
  // At most 64 characters are copied, so the field's last byte keeps its zero from the initialiser
  // and header_hash finds the end.
  std::memcpy(header + kHashOffset, hash.data(), std::min<std::size_t>(hash.size(), 64));
  write_u32(header + kLengthOffset, static_cast<std::uint32_t>(entry.pending.size()));
  std::string image(reinterpret_cast<const char*>(header), kConfigCacheHeaderSize);
  image.append(reinterpret_cast<const char*>(entry.pending.data()), entry.pending.size());
  // A failed write keeps the image pending and the previous file whole.
  if (!qm::shared::write_file_atomic(file_path(table), image)) return false;
  // Reached only after the write succeeded, so the hash in memory matches the file on disk.
  entry.hash = hash;
  entry.pending.clear();
  entry.changed = false;
  return true;
}

// False can also mean the callback refused a message or the records ended badly after earlier ones
// were delivered, so a caller must expect a partly applied table.
bool ConfigCache::load_table(int table, ReplayCallback callback, void* context) {
  if (!valid_table(table) || callback == nullptr) return false;
  // The destructor lowers the flag on every way out, including an exception from the callback;
  // otherwise later messages would be ignored.
  struct ReplayGuard {
    bool& flag;
    explicit ReplayGuard(bool& f) : flag(f) { flag = true; }
    ~ReplayGuard() { flag = false; }
  } guard(replaying_);

  std::ifstream in(file_path(table), std::ios::binary);
  if (!in) return false;
  std::uint8_t header[kConfigCacheHeaderSize];
  if (!read_header(in, header, table, false)) return false;
  const std::uint32_t length = read_u32(header + kLengthOffset);
  std::vector<std::uint8_t> payload;
  // Never trust the length for the allocation: read what the file really holds.
  in.seekg(0, std::ios::end);
  const std::streamoff file_size = in.tellg();
  // The sum is made in 64 bits, so a length near the 32-bit maximum cannot wrap to a small number.
  // Bytes beyond the stated length are tolerated and not read.
  if (file_size < 0 || static_cast<std::uint64_t>(file_size) < kConfigCacheHeaderSize + std::uint64_t(length))
    return false;
  in.seekg(static_cast<std::streamoff>(kConfigCacheHeaderSize));
  payload.resize(length);
  in.read(reinterpret_cast<char*>(payload.data()), length);
  if (static_cast<std::uint32_t>(in.gcount()) != length) return false;
  // Checked before the first callback, so a damaged payload delivers nothing.
  if (sha256_hex(payload.data(), payload.size()) != header_hash(header)) return false;

  std::size_t at = 0;
  // `at` never passes the size, so the subtraction cannot wrap. For 03 00 a b c, n is 3, the
  // message starts at 2, and `at` ends at 5, the full size. An empty payload makes no calls and
  // succeeds.
  while (payload.size() - at >= 2) {
    const std::size_t n = std::size_t(payload[at]) | std::size_t(payload[at + 1]) << 8;
    at += 2;
    // A record cut off at the end means the stored sequence is incomplete.
    if (payload.size() - at < n) return false;
    if (!callback(payload.data() + at, static_cast<int>(n), context)) return false;
    at += n;
  }
  // A single stray byte after the last record is a cut-off length field.
  return at == payload.size();
}

// Also lifts the incomplete mark, so the table can collect a fresh image. The stored hash and the
// file are left alone.
void ConfigCache::clear_pending(int table) {
  if (!valid_table(table)) return;
  tables_[table].pending.clear();
  tables_[table].changed = false;
  tables_[table].incomplete = false;
}
