// Reads arbitrary bytes as a static-data cache file: the header check, the
// stored hash, the record walk and the replay into the table decoders. A file
// that loads must survive being saved again and reloaded unchanged.
//
// Input: one control byte, then the file. Control bits 0-2 pick the table;
// bit 3 makes the harness write the payload's true length and hash into the
// header (when the file holds one), so the replay gets past the hash check.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <string>
#include <vector>

#include "client/core/game_state.h"
#include "client/core/static_data/config_cache.h"
#include "client/core/static_data/static_data_state.h"
#include "client/core/static_data/static_data_tables.h"
#include "client/world/player/player_record.h"
#include "common/crypto/sha256.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Packets = std::vector<Bytes>;

constexpr std::size_t kHashOffset = 12;
constexpr std::size_t kLengthOffset = 80;

const std::string& cache_folder() {
  static const std::string folder = [] {
    std::string pattern = "/tmp/qm-fuzz-cache-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) std::terminate();
    return pattern + "/cache";
  }();
  return folder;
}

bool collect(const std::uint8_t* message, int length, void* context) {
  static_cast<Packets*>(context)->emplace_back(message, message + length);
  return true;
}

void write_file(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void fix_header(Bytes& file) {
  if (file.size() < kConfigCacheHeaderSize) return;
  const std::size_t payload = file.size() - kConfigCacheHeaderSize;
  const std::string hash =
      qm::common::crypto::sha256_hex(file.data() + kConfigCacheHeaderSize, payload);
  std::memset(file.data() + kHashOffset, 0, kLengthOffset - kHashOffset);
  std::memcpy(file.data() + kHashOffset, hash.data(), std::min<std::size_t>(hash.size(), 64));
  for (int i = 0; i < 4; ++i) file[kLengthOffset + i] = std::uint8_t(payload >> (8 * i));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const int table = data[0] & 0x07;
  Bytes file(data + 1, data + size);
  if (data[0] & 0x08) fix_header(file);

  ConfigCache& cache = ConfigCache::get();
  cache.init_at(cache_folder());
  write_file(cache.file_path(table), file);
  cache.read_hashes(table);
  (void)cache.get_hash(table);

  Packets packets;
  const bool loads = cache.load_table(table, &collect, &packets);

  CPlayer record;
  CoreGameState core;
  core.player = &record;
  StaticDataState state;
  StaticDataTables tables(core, state);
  if (replay_cached_table(tables, table)) {
    (void)tables.has_entries(table);
    if (table == kTableItems) tables.relink_equipment();
  }

  if (loads && !packets.empty()) {
    cache.clear_pending(table);
    for (const Bytes& packet : packets)
      cache.append_packet(table, packet.data(), static_cast<std::uint32_t>(packet.size()));
    if (!cache.save_table(table)) {
      std::fprintf(stderr, "cache fuzz: a loaded table could not be saved again\n");
      std::abort();
    }
    Packets again;
    if (!cache.load_table(table, &collect, &again) || again != packets) {
      std::fprintf(stderr, "cache fuzz: a saved table did not reload unchanged\n");
      std::abort();
    }
  }
  for (int n = 0; n < kConfigTableCount; ++n) cache.clear_pending(n);
  return 0;
}
