// Opening sprite archives in their three forms, the shared set of archive
// contents and the single-sprite readers; every length taken from the file is
// checked before it is used.
#include "client/assets/sprite_archive.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>
#include <mutex>
#include <new>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "client/assets/archive_keystream.h"
#include "client/assets/archive_keystream_split.h"
#include "client/assets/enciphered_header.h"
#include "client/assets/install_layout.h"

namespace qm::shared::sprite {
namespace {

// Signed, like the stream positions it is added to, so that mixed arithmetic does not turn a
// negative offset into a huge one.
constexpr auto kHeaderBytes = static_cast<std::int64_t>(kEncipheredHeaderSize);
constexpr std::string_view kPakHeaderText = "<Pak file header>";
// Positions here count from the start of the deciphered content, after any enciphered header.
// Entry i lies at 24 + 8 * i, so entry 3 starts at 48.
constexpr std::int64_t kEntryTableOffset = 24;
constexpr std::int64_t kEntrySize = 8;
constexpr std::int64_t kRectSize = 12;

[[noreturn]] void fail(std::string_view message, const std::string& name) {
  throw std::runtime_error(std::string(message) + name);
}

// Each byte is widened before shifting, because a byte of 128 or more shifted by 24 would not fit
// in a signed int. Assembling bytes also works at unaligned addresses and on hosts of either byte
// order.
std::uint32_t le32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::uint16_t le16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

}  // namespace

// Each rectangle is six little-endian 16-bit values: four unsigned, then two signed. The bytes FE
// FF thus read as 65534 in the first four and as -2 in the last two. The caller must supply count
// * 12 readable bytes; nothing is checked here.
void decode_frame_rects(const std::uint8_t* raw, std::size_t count, std::vector<FrameRect>& out) {
  out.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* p = raw + i * kRectSize;
    out[i] = FrameRect{le16(p), le16(p + 2), le16(p + 4), le16(p + 6),
                       static_cast<std::int16_t>(le16(p + 8)),
                       static_cast<std::int16_t>(le16(p + 10))};
  }
}

bool ArchiveStream::read_at(std::int64_t at, void* out, std::size_t length) {
  position = at;
  return read(out, length);
}

// Reads at the logical position, which excludes the enciphered header. The position advances by
// the full length even when the read fails, so a caller that goes on after a failure continues
// past the failed range.
bool ArchiveStream::read(void* out, std::size_t length) {
  const std::int64_t at = position;
  position += static_cast<std::int64_t>(length);
  if (length == 0) return true;
  if (at < 0 || !file.is_open()) return false;
  const std::int64_t file_offset = at + (enciphered ? kHeaderBytes : 0);
  // file_cursor remembers where the file really stands, so consecutive reads skip the seek. A
  // value of -1 means unknown and never equals a valid offset, which forces a seek.
  if (file_offset != file_cursor) {
    file.clear();
    file.seekg(static_cast<std::streamoff>(file_offset), std::ios::beg);
  }
  file.read(static_cast<char*>(out), static_cast<std::streamsize>(length));
  if (!file || file.gcount() != static_cast<std::streamsize>(length)) {
    // A short read leaves the stream in a failed state that would block later reads, and its place
    // in the file is no longer certain. The bytes already in the output are not deciphered and
    // must not be used.
    file.clear();
    file_cursor = -1;
    return false;
  }
  file_cursor = file_offset + static_cast<std::int64_t>(length);
  if (enciphered) {
    // The keystream is addressed by logical position, so a range can be deciphered without reading
    // what comes before it. Passing the file offset instead would shift the stream by the header
    // and give garbage.
    apply_archive_keystream(static_cast<std::uint8_t*>(out), length,
                            static_cast<std::uint64_t>(at), nonce.data());
  }
  return true;
}

// The name itself wins over its data-pack counterpart. When neither exists the name comes back
// unchanged, so the failure surfaces when the file is opened.
std::string resolve_archive_path(const std::string& name) {
  if (data::path_exists(name)) return name;
  std::string pack = data::data_pack_name(name);
  if (data::path_exists(pack)) return pack;
  return name;
}

// Compares the last four characters, ignoring ASCII case without using the locale: "a.VRN"
// matches, "avrn" does not because the dot is required.
bool has_vrn_extension(std::string_view name) {
  if (name.size() < 4) return false;
  const std::string_view tail = name.substr(name.size() - 4);
  auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
  return tail[0] == '.' && lower(tail[1]) == 'v' && lower(tail[2]) == 'r' && lower(tail[3]) == 'n';
}

ArchiveStream open_archive(const std::string& name) {
  ArchiveStream stream;
  // A folder would open as a stream of absurd length; only files are archives.
  const std::string chosen = resolve_archive_path(name);
  std::error_code ec;
  std::uintmax_t file_size = 0;
  if (std::filesystem::is_regular_file(chosen, ec)) {
    file_size = std::filesystem::file_size(chosen, ec);
    if (!ec) stream.file.open(chosen, std::ios::in | std::ios::binary);
  }
  if (!stream.file.is_open()) fail(archive_errors::kOpenFailed, name);

  std::uint8_t header[kEncipheredHeaderSize] = {};
  stream.file.read(reinterpret_cast<char*>(header), sizeof header);
  const bool whole = static_cast<bool>(stream.file);
  stream.file.clear();
  // A complete header read leaves the file just past it, exactly where logical position 0 of an
  // enciphered archive lies, so the key check below needs no seek. A file shorter than the header
  // is treated as plain.
  stream.file_cursor = whole ? kHeaderBytes : -1;
  stream.content_size = static_cast<std::int64_t>(file_size);
  stream.enciphered = whole && (is_enciphered_header(header, sizeof header, kArchiveMagic) ||
                                is_enciphered_header(header, sizeof header, kDataPackMagic));
  if (stream.enciphered) {
    std::memcpy(stream.nonce.data(), header + kNonceOffset, kNonceSize);
    stream.content_size -= kHeaderBytes;
    // A wrong key still yields bytes, only meaningless ones. Comparing the known opening text is
    // what turns that into an error here rather than nonsense entries later.
    char text[kPakHeaderText.size()] = {};
    if (!stream.read_at(0, text, sizeof text) ||
        std::string_view(text, sizeof text) != kPakHeaderText) {
      fail(archive_errors::kInvalidKey, name);
    }
    return stream;
  }
  // The extension promises an enciphered file, so a plain one is refused. The name the caller gave
  // is tested, not the path it resolved to.
  if (has_vrn_extension(name)) fail(archive_errors::kInvalidVrnHeader, name);
  stream.position = 0;
  return stream;
}

// ---------------------------------------------------------------------------
// Archive contents

// Large buffers come from the kernel in 2 MiB-aligned runs with huge pages
// asked for, so filling one faults a few dozen times instead of once per
// 4 KiB page; the last one freed is kept for the next archive.
struct ArchiveContent::Buffer {
  // For a mapped buffer this is an aligned address inside the mapping, not necessarily its start,
  // so unmapping has to use mapping and mapping_size.
  std::uint8_t* data = nullptr;
  std::size_t capacity = 0;
  void* mapping = nullptr;  // null: allocated with new[]
  std::size_t mapping_size = 0;

  Buffer() = default;
  Buffer(const Buffer&) = delete;
  Buffer& operator=(const Buffer&) = delete;
  ~Buffer();
};

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::uint64_t kDefaultWholeReadLimit = std::uint64_t{256} << 20;
// What the shared set may hold in memory, and how many files (on-demand
// archives keep their descriptor).
constexpr std::size_t kSetByteBudget = std::size_t{512} << 20;
constexpr std::size_t kSetMaxArchives = 64;

struct SpareBuffer {
  std::mutex mutex;
  std::unique_ptr<ArchiveContent::Buffer> buffer;
};

// Allocated once and never destroyed, so a buffer released late during exit still finds a valid
// mutex and slot.
SpareBuffer& spare_buffer() {
  static auto* spare = new SpareBuffer();
  return *spare;
}

std::unique_ptr<ArchiveContent::Buffer> take_spare(std::size_t size) {
  SpareBuffer& spare = spare_buffer();
  std::lock_guard<std::mutex> lock(spare.mutex);
  // A much larger spare would hold memory the archive does not need.
  if (spare.buffer && spare.buffer->capacity >= size && spare.buffer->capacity / 2 <= size) {
    return std::move(spare.buffer);
  }
  return nullptr;
}

std::unique_ptr<ArchiveContent::Buffer> allocate_buffer(std::size_t size) {
  if (size >= kHugePage) {
    if (auto reused = take_spare(size)) return reused;
    const std::size_t rounded = (size + kHugePage - 1) / kHugePage * kHugePage;
    // One extra huge page is mapped so that an aligned run always fits. For 5 MiB, rounded is 6
    // MiB and 8 MiB are mapped; if the mapping starts 1 MiB past a boundary, data moves up 1 MiB
    // and its 6 MiB end 1 MiB before the mapping does.
    void* mapping = ::mmap(nullptr, rounded + kHugePage, PROT_READ | PROT_WRITE,
                           MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping != MAP_FAILED) {
      auto buffer = std::make_unique<ArchiveContent::Buffer>();
      const auto base = reinterpret_cast<std::uintptr_t>(mapping);
      const std::uintptr_t aligned = (base + kHugePage - 1) / kHugePage * kHugePage;
      buffer->data = reinterpret_cast<std::uint8_t*>(aligned);
      buffer->capacity = rounded;
      buffer->mapping = mapping;
      buffer->mapping_size = rounded + kHugePage;
      ::madvise(buffer->data, rounded, MADV_HUGEPAGE);
      return buffer;
    }
  }
  auto buffer = std::make_unique<ArchiveContent::Buffer>();
  // Small buffers come here, as do large ones whose mapping failed. A null result instead of an
  // exception lets the loader fall back to reading on demand.
  buffer->data = new (std::nothrow) std::uint8_t[size == 0 ? 1 : size];
  if (buffer->data == nullptr) return nullptr;
  buffer->capacity = size;
  return buffer;
}

}  // namespace

// Heap buffers are simply deleted. A mapped one moves its mapping into the spare slot if that is
// empty; otherwise it is unmapped, after unlocking so other threads do not wait for the system
// call.
ArchiveContent::Buffer::~Buffer() {
  if (mapping == nullptr) {
    delete[] data;
    return;
  }
  SpareBuffer& spare = spare_buffer();
  std::unique_lock<std::mutex> lock(spare.mutex);
  if (!spare.buffer) {
    auto kept = std::make_unique<Buffer>();
    std::swap(kept->data, data);
    std::swap(kept->capacity, capacity);
    std::swap(kept->mapping, mapping);
    std::swap(kept->mapping_size, mapping_size);
    spare.buffer = std::move(kept);
    return;
  }
  lock.unlock();
  ::munmap(mapping, mapping_size);
}

ArchiveContent::~ArchiveContent() {
  if (fd_ >= 0) ::close(fd_);
}

// Gives a pointer straight into memory, or null when the range does not fit or the content is not
// held in memory. Null is thus not yet an error: callers go on to read(), which also covers
// on-demand contents. The pointer is good only while the content lives.
const std::uint8_t* ArchiveContent::view(std::int64_t position, std::size_t length) const {
  if (bytes_ == nullptr || position < 0 || position > size_ ||
      length > static_cast<std::uint64_t>(size_ - position)) {
    return nullptr;
  }
  return bytes_ + position;
}

bool ArchiveContent::read(std::int64_t position, void* out, std::size_t length) const {
  // The length is compared with what remains rather than added to the position, since the sum
  // could overflow. With size 100 and position 90, a length of 10 passes and 11 fails.
  if (position < 0 || position > size_ || length > static_cast<std::uint64_t>(size_ - position)) {
    return false;
  }
  if (length == 0) return true;
  if (bytes_ != nullptr) {
    std::memcpy(out, bytes_ + position, length);
    return true;
  }
  if (fd_ < 0) return false;
  // On demand: one positional read (the descriptor is shared by threads, so
  // no seek), deciphered in place.
  auto* dest = static_cast<std::uint8_t*>(out);
  // One pread may deliver less than asked, so the loop continues behind what has arrived. An
  // interrupted call is repeated; end of file before the full length is a failure, because the
  // range was valid for the size recorded at opening.
  std::size_t done = 0;
  while (done < length) {
    const ssize_t got = ::pread(fd_, dest + done, length - done,
                                static_cast<off_t>(file_offset_ + position) +
                                    static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    done += static_cast<std::size_t>(got);
  }
  if (enciphered_) {
    apply_archive_keystream(dest, length, static_cast<std::uint64_t>(position), nonce_.data());
  }
  return true;
}

namespace {

// Files up to this size are read whole, larger ones on demand. It is consulted when a file is
// loaded, so a change does not convert contents already in the set.
std::atomic<std::uint64_t> g_whole_read_limit{kDefaultWholeReadLimit};

// What makes a file the one a cached content was read from: the same file
// object, unchanged since, deciphered under the key in force.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  std::int64_t mtime_ns = 0;
  std::int64_t ctime_ns = 0;
  std::uint64_t key_digest = 0;

  bool operator==(const FileIdentity&) const = default;
};

std::uint64_t key_digest() {
  // A digest, so the set never holds a copy of the key.
  std::uint64_t h = 1469598103934665603ull;
  // The digest is part of a file's identity, so after a key change the cached content no longer
  // matches and the file is read and deciphered again.
  for (const std::uint8_t b : archive_key()) h = (h ^ b) * 1099511628211ull;
  return h;
}

FileIdentity identity_of(const struct stat& st) {
  FileIdentity id;
  id.device = st.st_dev;
  id.inode = st.st_ino;
  id.size = st.st_size;
  id.mtime_ns = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  id.ctime_ns = static_cast<std::int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
  id.key_digest = key_digest();
  return id;
}

struct SetEntry {
  FileIdentity identity;
  std::shared_ptr<const ArchiveContent> content;
  // A content whose key did not fit is kept as well. Opening it again under the same key then
  // fails from this flag without another read.
  bool key_ok = false;
  std::size_t bytes = 0;
  std::uint64_t last_use = 0;
};

struct ContentSet {
  std::mutex mutex;
  // Files being read right now: a second reader of the same file waits for
  // that read instead of reading it again; readers of other files go on.
  std::vector<std::pair<dev_t, ino_t>> loading;
  std::condition_variable loaded;
  std::vector<SetEntry> entries;
  std::size_t bytes = 0;
  std::uint64_t clock = 0;
};

ContentSet& content_set() {
  // Never destroyed: decode workers may still read archives at exit.
  static auto* set = new ContentSet();
  return *set;
}

// With the set's mutex held.
bool find_locked(ContentSet& set, const FileIdentity& id,
                 std::shared_ptr<const ArchiveContent>& content, bool& key_ok) {
  for (SetEntry& entry : set.entries) {
    // Device and inode pick the entry; the full comparison then decides whether it is current. A
    // stale entry is only reported as a miss and stays until add_to_set replaces it, and content
    // and key_ok are left untouched.
    if (entry.identity.device != id.device || entry.identity.inode != id.inode) continue;
    if (!(entry.identity == id)) return false;
    entry.last_use = ++set.clock;
    content = entry.content;
    key_ok = entry.key_ok;
    return true;
  }
  return false;
}

void add_to_set(const FileIdentity& id, std::shared_ptr<const ArchiveContent> content,
                bool key_ok) {
  ContentSet& set = content_set();
  std::vector<std::shared_ptr<const ArchiveContent>> dropped;  // freed after unlocking
  std::lock_guard<std::mutex> lock(set.mutex);
  // At most one entry per device and inode is kept, so an outdated version leaves before the new
  // one enters. Its bytes come off the total first, which must always equal the sum over the
  // entries.
  for (auto it = set.entries.begin(); it != set.entries.end(); ++it) {
    if (it->identity.device == id.device && it->identity.inode == id.inode) {
      set.bytes -= it->bytes;
      dropped.push_back(std::move(it->content));
      set.entries.erase(it);
      break;
    }
  }
  SetEntry entry;
  entry.identity = id;
  // On-demand contents count as 0 bytes. Only the limit on the number of entries restrains them,
  // and with it the number of descriptors the set keeps open.
  entry.bytes = content->in_memory() ? static_cast<std::size_t>(content->size()) : 0;
  entry.content = std::move(content);
  entry.key_ok = key_ok;
  entry.last_use = ++set.clock;
  set.bytes += entry.bytes;
  set.entries.push_back(std::move(entry));
  // The least recently used go first; the one just added always stays.
  while (set.entries.size() > 1 &&
         (set.bytes > kSetByteBudget || set.entries.size() > kSetMaxArchives)) {
    // The search stops before the last element, which is the new entry. A single content above the
    // byte budget therefore remains alone instead of being dropped at once. Dropping releases only
    // the set's reference; readers holding the content keep it alive.
    auto oldest = std::min_element(set.entries.begin(), set.entries.end() - 1,
                                   [](const SetEntry& a, const SetEntry& b) {
                                     return a.last_use < b.last_use;
                                   });
    set.bytes -= oldest->bytes;
    dropped.push_back(std::move(oldest->content));
    set.entries.erase(oldest);
  }
}

int open_read_only(const std::string& path) {
  int fd = -1;
  do {
    // O_CLOEXEC keeps the descriptor from leaking into programs the process starts, which matters
    // because on-demand contents hold theirs open.
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// End of file counts as success with got below length, so callers must look at got. False is
// reserved for a real read error.
bool read_fully(int fd, std::uint8_t* out, std::size_t length, std::size_t& got) {
  got = 0;
  while (got < length) {
    const ssize_t n = ::read(fd, out + got, length - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;  // the file shrank since it was measured
    got += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

// Builds contents; a friend of ArchiveContent.
struct ContentAccess {
  // Reads the opened file; null when it cannot be read at all.
  static std::shared_ptr<ArchiveContent> load(int fd, std::uint64_t file_size, bool& key_ok) {
    // Descriptor ownership depends on the result: a whole read closes it, an on-demand content
    // keeps it until destruction, and on null it still belongs to the caller, who must close it.
    std::shared_ptr<ArchiveContent> content(new ArchiveContent());
    std::uint8_t header[kEncipheredHeaderSize] = {};
    if (file_size <= g_whole_read_limit.load()) {
      std::unique_ptr<ArchiveContent::Buffer> buffer;
      if (file_size > 0) {
        buffer = allocate_buffer(static_cast<std::size_t>(file_size));
        // Too little memory for the whole file is not an error; the descriptor goes to an
        // on-demand content instead.
        if (!buffer) return load_on_demand(std::move(content), fd, file_size, key_ok);
      }
      // Read in slices; once the key is known good each slice is handed to
      // the pool while the next one is read, so reading and deciphering
      // overlap. The waits sit after the buffer so they end before it is freed.
      const std::size_t total = static_cast<std::size_t>(file_size);
      std::size_t got = 0;
      std::vector<KeystreamSplitWait> pending;
      bool decipher = false;
      bool first_slice = true;
      while (buffer && got < total) {
        const std::size_t want = std::min<std::size_t>(total - got, kArchiveReadSlice);
        std::size_t slice = 0;
        if (!read_fully(fd, buffer->data + got, want, slice)) return nullptr;
        const std::size_t from = got;
        got += slice;
        if (first_slice) {
          first_slice = false;
          const bool whole_header = got >= kEncipheredHeaderSize;
          if (whole_header) std::memcpy(header, buffer->data, sizeof header);
          content->enciphered_ = whole_header && is_archive_header(header);
          if (content->enciphered_) {
            std::memcpy(content->nonce_.data(), header + kNonceOffset, kNonceSize);
            // The first block tells whether the key fits; only then is the
            // rest worth deciphering. A short first slice is the whole file.
            std::uint8_t* bytes = buffer->data + kEncipheredHeaderSize;
            const std::uint64_t size = got - kEncipheredHeaderSize;
            // These up to 64 bytes are deciphered on this thread because the key check needs them
            // now. The remainder starts at keystream position 64, so no byte is processed twice; a
            // second pass would spoil it.
            const std::uint64_t first = std::min<std::uint64_t>(size, 64);
            apply_archive_keystream(bytes, first, 0, content->nonce_.data());
            key_ok = key_text_matches(bytes, size);
            decipher = key_ok;
            if (decipher && size > first) {
              pending.push_back(start_archive_keystream_split(bytes + first, size - first, first,
                                                              content->nonce_.data()));
            }
          }
        } else if (decipher && slice > 0) {
          // The header takes no part in the keystream, so it is subtracted from the buffer offset.
          // Each slice carries its own position, which lets slices be deciphered in parallel and
          // in any order.
          const std::uint64_t position = from - kEncipheredHeaderSize;
          pending.push_back(start_archive_keystream_split(buffer->data + from, slice, position,
                                                          content->nonce_.data()));
        }
        if (slice < want) break;  // the file shrank since it was measured
      }
      // Pool workers write into the buffer until these waits return, so the content must not be
      // handed out earlier.
      for (auto& wait : pending) wait.wait();
      ::close(fd);
      if (!content->enciphered_) key_ok = true;
      // The header stays in the buffer and is only stepped over. The size comes from the bytes
      // actually read, so a file that shrank meanwhile gives a shorter content rather than one
      // with an unfilled tail.
      const std::size_t skip = content->enciphered_ ? kEncipheredHeaderSize : 0;
      content->bytes_ = buffer ? buffer->data + skip : nullptr;
      content->size_ = static_cast<std::int64_t>(got - skip);
      content->buffer_ = std::move(buffer);
      return content;
    }
    return load_on_demand(std::move(content), fd, file_size, key_ok);
  }

 private:
  static bool is_archive_header(const std::uint8_t* header) {
    return is_enciphered_header(header, kEncipheredHeaderSize, kArchiveMagic) ||
           is_enciphered_header(header, kEncipheredHeaderSize, kDataPackMagic);
  }

  static bool key_text_matches(const std::uint8_t* bytes, std::uint64_t size) {
    return bytes != nullptr && size >= kPakHeaderText.size() &&
           std::memcmp(bytes, kPakHeaderText.data(), kPakHeaderText.size()) == 0;
  }

  static std::shared_ptr<ArchiveContent> load_on_demand(std::shared_ptr<ArchiveContent> content,
                                                        int fd, std::uint64_t file_size,
                                                        bool& key_ok) {
    std::uint8_t header[kEncipheredHeaderSize] = {};
    const bool whole_header = file_size >= kEncipheredHeaderSize &&
                              ::pread(fd, header, sizeof header, 0) ==
                                  static_cast<ssize_t>(sizeof header);
    content->enciphered_ = whole_header && is_archive_header(header);
    content->fd_ = fd;
    content->file_offset_ = content->enciphered_ ? kHeaderBytes : 0;
    // The size excludes the header, as in the whole-read case, so positions mean the same for both
    // kinds of content.
    content->size_ = static_cast<std::int64_t>(file_size) - content->file_offset_;
    key_ok = true;
    if (content->enciphered_) {
      std::memcpy(content->nonce_.data(), header + kNonceOffset, kNonceSize);
      std::uint8_t text[kPakHeaderText.size()] = {};
      // Runs through the ordinary read, so the offset, nonce and enciphered flag must be set
      // before this point. A failed read counts as a key that does not fit.
      key_ok = content->read(0, text, sizeof text) && key_text_matches(text, sizeof text);
    }
    return content;
  }
};

std::shared_ptr<const ArchiveContent> open_archive_content(const std::string& name) {
  // Resolved as resolve_archive_path does, with the status kept for the set.
  std::string chosen = name;
  struct stat st {};
  bool found = !name.empty() && ::stat(name.c_str(), &st) == 0;
  if (!found) {
    const std::string pack = data::data_pack_name(name);
    if (!pack.empty() && ::stat(pack.c_str(), &st) == 0) {
      chosen = pack;
      found = true;
    }
  }
  // A folder would read as nonsense; only files are archives.
  if (!found || !S_ISREG(st.st_mode)) fail(archive_errors::kOpenFailed, name);

  std::shared_ptr<const ArchiveContent> content;
  bool key_ok = false;
  ContentSet& set = content_set();
  const FileIdentity id = identity_of(st);
  const std::pair<dev_t, ino_t> file{id.device, id.inode};
  {
    std::unique_lock<std::mutex> lock(set.mutex);
    // The wait, the lookup and the loading mark all happen under one lock, so two threads cannot
    // both start reading the same file. If the first reader fails, a waiter wakes, finds no entry
    // and tries the read itself.
    set.loaded.wait(lock, [&] {
      return std::find(set.loading.begin(), set.loading.end(), file) == set.loading.end();
    });
    if (!find_locked(set, id, content, key_ok)) set.loading.push_back(file);
  }
  if (!content) {
    // Clears the loading mark on every way out, exceptions included; otherwise later openers of
    // this file would wait forever. On success the content is added before this runs, so woken
    // waiters find it.
    struct Done {
      ContentSet& set;
      std::pair<dev_t, ino_t> file;
      ~Done() {
        {
          std::lock_guard<std::mutex> lock(set.mutex);
          set.loading.erase(std::find(set.loading.begin(), set.loading.end(), file));
        }
        set.loaded.notify_all();
      }
    } done{set, file};
    const int fd = open_read_only(chosen);
    struct stat opened {};
    if (fd < 0) fail(archive_errors::kOpenFailed, name);
    // Checked again on the descriptor, because the path may have come to name another file since
    // the stat. From here on, size and identity come from the opened file.
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_size < 0) {
      ::close(fd);
      fail(archive_errors::kOpenFailed, name);
    }
    std::shared_ptr<ArchiveContent> made =
        ContentAccess::load(fd, static_cast<std::uint64_t>(opened.st_size), key_ok);
    if (!made) {
      ::close(fd);
      fail(archive_errors::kOpenFailed, name);
    }
    content = made;
    add_to_set(identity_of(opened), std::move(made), key_ok);
  }
  // Checked for cached contents too, since the set is keyed by file and one file can be opened
  // under several names, with or without the extension. A plain content has no key to test.
  if (content->enciphered()) {
    if (!key_ok) fail(archive_errors::kInvalidKey, name);
  } else if (has_vrn_extension(name)) {
    fail(archive_errors::kInvalidVrnHeader, name);
  }
  return content;
}

void forget_open_archive_contents() {
  ContentSet& set = content_set();
  std::vector<SetEntry> dropped;
  std::lock_guard<std::mutex> lock(set.mutex);
  // Swapped out so that the contents are freed after the lock is released: dropped is declared
  // before the lock and so destroyed after it. Contents still in use elsewhere live on.
  dropped.swap(set.entries);
  set.bytes = 0;
}

std::size_t open_archive_content_count() {
  ContentSet& set = content_set();
  std::lock_guard<std::mutex> lock(set.mutex);
  return set.entries.size();
}

void set_archive_whole_read_limit(std::uint64_t bytes) {
  g_whole_read_limit.store(bytes == 0 ? kDefaultWholeReadLimit : bytes);
}

// ---------------------------------------------------------------------------
// Single-sprite readers

namespace {

struct Entry {
  std::uint32_t offset = 0;
  std::uint32_t size = 0;
};

Entry read_entry(const ArchiveContent& content, std::uint64_t index, const std::string& name) {
  // An index no entry table can reach fails like any unreadable entry,
  // instead of overflowing the position.
  constexpr auto kMaxIndex =
      static_cast<std::uint64_t>((std::numeric_limits<std::int64_t>::max() - 64) / kEntrySize);
  std::uint8_t raw[kEntrySize] = {};
  if (index > kMaxIndex ||
      !content.read(kEntryTableOffset + static_cast<std::int64_t>(index) * kEntrySize, raw,
                    sizeof raw)) {
    fail(archive_errors::kEntryRead, name);
  }
  return Entry{le32(raw), le32(raw + 4)};
}

// The rectangle count at `at`; an unreadable count is 0.
std::uint32_t read_rect_count(const ArchiveContent& content, std::int64_t at,
                              const std::string& name) {
  std::uint8_t raw[4] = {};
  std::uint32_t count = 0;
  if (content.read(at, raw, sizeof raw)) count = le32(raw);
  // Refused before any allocation, so a damaged count cannot ask for a huge rectangle buffer.
  if (count > kMaxFrameRects) fail(archive_errors::kRectCount, name);
  return count;
}

void read_rects(const ArchiveContent& content, std::int64_t at, std::uint32_t count,
                std::vector<FrameRect>& out, const std::string& name) {
  const std::size_t length = static_cast<std::size_t>(count) * kRectSize;
  // Contents in memory are decoded in place. A null view means on demand or out of range, and the
  // read below tells the two apart.
  if (const std::uint8_t* raw = content.view(at, length)) {
    decode_frame_rects(raw, count, out);
    return;
  }
  std::vector<std::uint8_t> raw(length);
  if (!content.read(at, raw.data(), raw.size())) fail(archive_errors::kRectsRead, name);
  decode_frame_rects(raw.data(), count, out);
}

}  // namespace

ArchiveSpriteRecord read_archive_sprite(const std::string& name, std::uint64_t index) {
  const auto content = open_archive_content(name);
  const Entry entry = read_entry(*content, index, name);
  ArchiveSpriteRecord record;
  const std::int64_t at = entry.offset;
  // An unreadable header becomes zeros rather than an error, whereas an unreadable entry or
  // rectangle list throws. The image is not read here.
  if (!content->read(at, record.header.data(), record.header.size())) record.header.fill(0);
  const std::int64_t count_at = at + static_cast<std::int64_t>(kSpriteHeaderSize);
  const std::uint32_t count = read_rect_count(*content, count_at, name);
  if (count > 0) read_rects(*content, count_at + 4, count, record.rects, name);
  return record;
}

ArchiveImageView view_archive_sprite_image(std::shared_ptr<const ArchiveContent> content,
                                           const std::string& name, std::uint64_t index) {
  ArchiveImageView view;
  const Entry entry = read_entry(*content, index, name);
  const std::int64_t count_at =
      static_cast<std::int64_t>(entry.offset) + static_cast<std::int64_t>(kSpriteHeaderSize);
  const std::uint32_t count = read_rect_count(*content, count_at, name);
  // Without rectangles there is no image to find; the view returned is empty and holds no content.
  if (count == 0) return view;
  read_rects(*content, count_at + 4, count, view.rects, name);

  // With an entry size of 1000 and 2 rectangles, the image has 1000 - 108 - 24 = 868 bytes. It is
  // signed so that an entry too small for its rectangles shows as negative instead of wrapping.
  const std::int64_t image_size = static_cast<std::int64_t>(entry.size) - 108 -
                                  kRectSize * static_cast<std::int64_t>(count);
  if (image_size < 0) fail(archive_errors::kImageRead, name);
  // The image follows the 4-byte count, the rectangles and 4 further bytes: with 2 rectangles it
  // starts at count_at + 32.
  const std::int64_t image_at = count_at + 4 + kRectSize * static_cast<std::int64_t>(count) + 4;
  // A size larger than what the file holds cannot be read; refuse it before
  // allocating, so a damaged entry cannot ask for gigabytes.
  if (image_at + image_size > content->size()) fail(archive_errors::kImageRead, name);
  const auto length = static_cast<std::size_t>(image_size);
  view.image_size = length;
  // The image pointer leads either into the content's memory or into view.copy. The view keeps the
  // content reference for the first case, so the pixels survive the set dropping this archive.
  if (const std::uint8_t* bytes = content->view(image_at, length)) {
    view.image = bytes;
  } else if (length > 0) {
    view.copy.resize(length);
    if (!content->read(image_at, view.copy.data(), length)) fail(archive_errors::kImageRead, name);
    view.image = view.copy.data();
  }
  view.content = std::move(content);
  return view;
}

ArchiveImageView view_archive_sprite_image(const std::string& name, std::uint64_t index) {
  return view_archive_sprite_image(open_archive_content(name), name, index);
}

ArchiveSpriteRecord read_archive_sprite_image(const std::string& name, std::uint64_t index) {
  ArchiveImageView view = view_archive_sprite_image(name, index);
  ArchiveSpriteRecord record;
  record.rects = std::move(view.rects);
  // A copy made for an on-demand archive is moved into the record. Bytes in a shared content must
  // be copied, as the record keeps no reference to it.
  if (!view.copy.empty()) {
    record.image = std::move(view.copy);
  } else if (view.image_size > 0) {
    record.image.assign(view.image, view.image + view.image_size);
  }
  return record;
}

}  // namespace qm::shared::sprite
