// The sound archive reader: a 16-byte header, an index of named records and
// the scrambled entry bytes, read through one stream for the whole session.
#include "client/media/sound_archive.h"

#include <algorithm>
#include <cstring>

#include "client/assets/install_layout.h"
#include "client/base/logger.h"

namespace {

// The archive writer tool uses the same built-in value.
constexpr char kBuiltInKey[] = "Vr8@nS0x#qH(m2Lp`7Dz!kXe4h&PwT";
// The subtraction leaves out the terminating zero. set_scramble_key demands the same length of a
// replacement.
static_assert(sizeof kBuiltInKey - 1 == SoundArchive::kKeyLength);

// Smallest index record: length word, one name byte, offset and size.
constexpr std::uint64_t kMinRecordSize = 2 + 1 + 8 + 8;

// Log texts of the reader.
constexpr char kTag[] = "[sound_archive] ";
std::string not_found(const std::string& n) { return std::string(kTag) + "no se encontro '" + n + "'"; }
std::string bad_magic(const std::string& n) {
  return std::string(kTag) + "'" + n + "' no es un archivo .vrn valido";
}
std::string header_truncated(const std::string& n) {
  return std::string(kTag) + "header truncado en '" + n + "'";
}
std::string bad_version(std::uint32_t v, const std::string& n) {
  return std::string(kTag) + "version " + std::to_string(v) + " no soportada en '" + n + "'";
}
std::string index_corrupt(const std::string& n, std::uint32_t e) {
  return std::string(kTag) + "indice corrupto en '" + n + "' (entrada " + std::to_string(e) + ")";
}
std::string index_truncated(const std::string& n, std::uint32_t e) {
  return std::string(kTag) + "indice truncado en '" + n + "' (entrada " + std::to_string(e) + ")";
}
std::string opened(const std::string& n, std::size_t count) {
  return std::string(kTag) + "'" + n + "' abierto — " + std::to_string(count) + " entradas";
}
std::string read_failed(const std::string& n) {
  return std::string(kTag) + "fallo la lectura de '" + n + "'";
}

// Holds the one key that read uses, created on first use. Replacing it can invalidate a view that
// scramble_key returned earlier, so such views should not be kept.
std::string& key_in_force() {
  static std::string key = kBuiltInKey;
  return key;
}

// Built byte by byte, least significant first, so neither the host's byte order nor alignment
// matters: 01 02 00 00 gives 513.
std::uint32_t le32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::uint64_t le64(const unsigned char* p) {
  return static_cast<std::uint64_t>(le32(p)) | static_cast<std::uint64_t>(le32(p + 4)) << 32;
}

}  // namespace

SoundArchive& SoundArchive::instance() {
  static SoundArchive archive;
  return archive;
}

std::string_view SoundArchive::scramble_key() { return key_in_force(); }
std::string_view SoundArchive::default_scramble_key() { return kBuiltInKey; }

bool SoundArchive::set_scramble_key(std::string_view key) {
  if (key.size() != kKeyLength) return false;
  // Bytes above 0x7E fail whether char is signed or not; as signed values they are negative and
  // miss the lower bound.
  if (!std::all_of(key.begin(), key.end(), [](char c) { return c >= 0x20 && c <= 0x7E; })) return false;
  key_in_force().assign(key);
  return true;
}

void SoundArchive::reset_scramble_key() { key_in_force() = kBuiltInKey; }

// Undoes scramble in reverse order: each byte is rotated right by the low three bits of its key
// byte, then XORed with that key byte. Under key byte 0x41 the rotation is 1, so 0x88 becomes 0x44
// and then 0x05.
void SoundArchive::unscramble(std::uint8_t* data, std::size_t length, std::string_view key,
                              std::uint64_t position) {
  if (key.empty()) return;
  // Position 35 with a 30-byte key starts at key byte 5, so an entry can be handled in pieces when
  // each piece passes its own offset.
  std::size_t k_at = static_cast<std::size_t>(position % key.size());
  for (std::size_t i = 0; i < length; ++i) {
    const auto k = static_cast<std::uint8_t>(key[k_at]);
    const unsigned r = k & 7u;
    std::uint8_t b = data[i];
    // The shifts work on int, and the cast back to eight bits drops what the left shift pushed
    // beyond the byte.
    if (r != 0) b = static_cast<std::uint8_t>((b >> r) | (b << (8 - r)));
    data[i] = static_cast<std::uint8_t>(b ^ k);
    if (++k_at == key.size()) k_at = 0;
  }
}

// The exact inverse of unscramble for the same key and position, so the XOR comes first and the
// rotation goes left: 0x05 under 0x41 becomes 0x44, then 0x88.
void SoundArchive::scramble(std::uint8_t* data, std::size_t length, std::string_view key,
                            std::uint64_t position) {
  if (key.empty()) return;
  std::size_t k_at = static_cast<std::size_t>(position % key.size());
  for (std::size_t i = 0; i < length; ++i) {
    const auto k = static_cast<std::uint8_t>(key[k_at]);
    const unsigned r = k & 7u;
    auto b = static_cast<std::uint8_t>(data[i] ^ k);
    if (r != 0) b = static_cast<std::uint8_t>((b << r) | (b >> (8 - r)));
    data[i] = b;
    if (++k_at == key.size()) k_at = 0;
  }
}

std::string SoundArchive::normalize_name(std::string_view name) {
  std::string out(name);
  std::replace(out.begin(), out.end(), '\\', '/');
  // The prefix goes only when something follows it: sounds/a.wav becomes a.wav, while sounds/
  // alone has 7 characters and stays.
  if (out.size() > 7 && out.compare(0, 7, "sounds/") == 0) out.erase(0, 7);
  return out;
}

// Drops the part of the index read so far, so a damaged archive leaves nothing behind that a
// lookup could find.
bool SoundArchive::fail(const std::string& line) {
  qm::logger::write(0, qm::logger::error, line);
  close();
  return false;
}

// Reads the header and the whole index, then keeps the stream open for read. is_open_ is set after
// the last record, so a failure at any earlier step leaves the archive closed.
bool SoundArchive::open(const std::string& name) {
  close();
  stream_.open(qm::shared::data::resolve_data_path(name), std::ios::in | std::ios::binary);
  if (!stream_.is_open()) {
    stream_.clear();
    qm::logger::write(0, qm::logger::log, not_found(name));
    return false;
  }
  // Every length in the index is checked against what the file holds, so a
  // damaged count or size never sizes an allocation.
  stream_.seekg(0, std::ios::end);
  // A failed tellg gives -1, which becomes size 0 below and makes the later range checks refuse.
  const std::streamoff end = stream_.tellg();
  file_size_ = end > 0 ? static_cast<std::uint64_t>(end) : 0;
  stream_.seekg(0, std::ios::beg);

  unsigned char header[kHeaderSize];
  // The magic is read apart from the rest, so a file under 4 bytes is reported as a wrong format
  // and one of 4 to 15 bytes as a truncated header.
  if (!stream_.read(reinterpret_cast<char*>(header), 4) || std::memcmp(header, kMagic, 4) != 0) {
    return fail(bad_magic(name));
  }
  if (!stream_.read(reinterpret_cast<char*>(header + 4), 12)) return fail(header_truncated(name));
  const std::uint32_t version = le32(header + 4);
  // The last four header bytes are read but not examined.
  const std::uint32_t count = le32(header + 8);
  if (version != kVersion) return fail(bad_version(version, name));

  // A 54-byte file has room for (54 - 16) / 19 = 2 records, so even a count of four billion
  // reserves two slots.
  const std::uint64_t room = file_size_ > kHeaderSize ? (file_size_ - kHeaderSize) / kMinRecordSize : 0;
  index_.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(count, room)));
  std::string entry_name;
  for (std::uint32_t e = 0; e < count; ++e) {
    unsigned char word[2];
    if (!stream_.read(reinterpret_cast<char*>(word), 2)) return fail(index_corrupt(name, e));
    const std::size_t length = static_cast<std::size_t>(word[0] | word[1] << 8);
    if (length == 0) return fail(index_corrupt(name, e));
    const std::streamoff at = stream_.tellg();
    // The name and its two 64-bit numbers must fit in what is left. The length is at most 65535,
    // so the allocation below stays small.
    if (at < 0 || static_cast<std::uint64_t>(at) + length + 16 > file_size_) {
      return fail(index_truncated(name, e));
    }
    entry_name.resize(length);
    unsigned char numbers[16];
    if (!stream_.read(entry_name.data(), static_cast<std::streamsize>(length)) ||
        !stream_.read(reinterpret_cast<char*>(numbers), 16)) {
      return fail(index_truncated(name, e));
    }
    // The first record of a repeated name wins. Names are kept as stored, while lookups use the
    // normalized form, so the archive must hold its names in that form. Offset and size are
    // checked later, in read.
    index_.try_emplace(entry_name, Entry{le64(numbers), le64(numbers + 8)});
  }
  path_ = name;
  is_open_ = true;
  qm::logger::write(0, qm::logger::log, opened(name, index_.size()));
  return true;
}

void SoundArchive::close() {
  if (stream_.is_open()) stream_.close();
  stream_.clear();
  index_.clear();
  path_.clear();
  file_size_ = 0;
  is_open_ = false;
}

bool SoundArchive::contains(const std::string& name) const {
  return is_open_ && index_.count(normalize_name(name)) != 0;
}

// Moves the position of the one shared stream and takes no lock, so two reads must not overlap.
std::vector<std::uint8_t> SoundArchive::read(const std::string& name) {
  std::vector<std::uint8_t> bytes;
  if (!is_open_) return bytes;
  const auto found = index_.find(normalize_name(name));
  if (found == index_.end() || found->second.size == 0) return bytes;
  const Entry entry = found->second;
  // An entry that runs past the end fails like a short read, before anything
  // is allocated for it.
  if (entry.offset > file_size_ || entry.size > file_size_ - entry.offset) {
    qm::logger::write(0, qm::logger::error, read_failed(name));
    return bytes;
  }
  bytes.resize(static_cast<std::size_t>(entry.size));
  stream_.clear();
  stream_.seekg(static_cast<std::streamoff>(entry.offset), std::ios::beg);
  if (!stream_.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
    stream_.clear();
    qm::logger::write(0, qm::logger::error, read_failed(name));
    return {};
  }
  // The entry was read whole, so its key starts at position 0.
  unscramble(bytes.data(), bytes.size(), scramble_key());
  return bytes;
}
