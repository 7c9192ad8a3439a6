// Sprite archive and data pack writer for tests; enciphers with the shared
// ChaCha20 in one pass, the way the asset packer does.
#include "tests/support/asset_writer.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "common/crypto/chacha20.h"

namespace qm::test {
namespace {

constexpr std::string_view kPakHeader = "<Pak file header>";
constexpr std::string_view kSpriteLabel = "<Sprite File Header>";
// Size of the block that opens each sprite record; the frame count follows directly after it.
constexpr std::size_t kSpriteHeaderBlock = 100;

// The two bytes must already exist in the buffer, unlike in put_u32, which grows the buffer when
// the value would not fit.
void put_u16(Bytes& bytes, std::size_t offset, std::uint16_t value) {
  bytes[offset] = static_cast<std::uint8_t>(value);
  bytes[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

}  // namespace

void put_u32(Bytes& bytes, std::size_t offset, std::uint32_t value) {
  if (bytes.size() < offset + 4) bytes.resize(offset + 4);
  for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint32_t get_u32(const Bytes& bytes, std::size_t offset) {
  std::uint32_t value = 0;
  // at throws std::out_of_range when fewer than four bytes follow the offset, so a short buffer
  // cannot yield a made-up number.
  for (int i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(bytes.at(offset + i)) << (8 * i);
  return value;
}

Bytes to_bytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

Bytes make_image_bytes(std::size_t size, std::uint8_t seed) {
  Bytes image(size);
  // The sum wraps at 256, giving a repeatable pattern that depends on the seed: seed 8 starts 248,
  // 255, 6.
  for (std::size_t i = 0; i < size; ++i) image[i] = static_cast<std::uint8_t>(seed * 31 + i * 7);
  return image;
}

Bytes make_plain_archive(const std::vector<TestSprite>& sprites, ArchiveLayout* layout) {
  // Room for the 24-byte header and one 8-byte entry per sprite is reserved first, since an entry
  // can be filled in just when its record's place is known. With two sprites the first record
  // starts at byte 40.
  Bytes out(24 + 8 * sprites.size(), 0);
  std::memcpy(out.data(), kPakHeader.data(), kPakHeader.size());
  put_u32(out, 20, static_cast<std::uint32_t>(sprites.size()));
  for (std::size_t i = 0; i < sprites.size(); ++i) {
    const TestSprite& s = sprites[i];
    const auto offset = static_cast<std::uint32_t>(out.size());
    // The header block, the frame count, 12 bytes per rectangle and four closing bytes that stay
    // zero: two rectangles make 132 bytes before the image.
    Bytes record(kSpriteHeaderBlock + 4 + 12 * s.rects.size() + 4, 0);
    std::memcpy(record.data(), kSpriteLabel.data(), kSpriteLabel.size());
    if (s.has_hd_marker) {
      // The label is exactly 20 characters long, so the optional marker begins right behind it,
      // still inside the header block. Without it these bytes remain zero.
      std::memcpy(record.data() + 20, "HDSP", 4);
      record[24] = s.hd.scale;
      record[25] = s.hd.version;
      put_u16(record, 26, s.hd.frames);
    }
    put_u32(record, kSpriteHeaderBlock, static_cast<std::uint32_t>(s.rects.size()));
    for (std::size_t r = 0; r < s.rects.size(); ++r) {
      // Skips the header block and the 4-byte count, so rectangle 1 starts at 100 + 4 + 12 = 116.
      const std::size_t at = kSpriteHeaderBlock + 4 + 12 * r;
      const TestFrameRect& fr = s.rects[r];
      put_u16(record, at, fr.x);
      put_u16(record, at + 2, fr.y);
      put_u16(record, at + 4, fr.width);
      put_u16(record, at + 6, fr.height);
      put_u16(record, at + 8, static_cast<std::uint16_t>(fr.pivot_x));
      put_u16(record, at + 10, static_cast<std::uint16_t>(fr.pivot_y));
    }
    record.insert(record.end(), s.image.begin(), s.image.end());
    const auto size = static_cast<std::uint32_t>(record.size());
    put_u32(out, 24 + 8 * i, offset);
    put_u32(out, 28 + 8 * i, size);
    out.insert(out.end(), record.begin(), record.end());
    if (layout) {
      // Entries are appended and nothing is cleared, so a layout object used twice also keeps the
      // values of the earlier archive.
      layout->offsets.push_back(offset);
      layout->sizes.push_back(size);
    }
  }
  return out;
}

Bytes encipher_file(const Bytes& content, std::string_view magic, const AssetKey& key,
                    const AssetNonce& nonce, std::uint8_t reserved_fill) {
  // The file starts with 32 unenciphered bytes: four of magic, the nonce from byte 8, and
  // reserved_fill wherever neither is written, such as bytes 4 to 7. The magic must supply at
  // least four characters.
  Bytes out(32, reserved_fill);
  std::memcpy(out.data(), magic.data(), 4);
  std::memcpy(out.data() + 8, nonce.data(), nonce.size());
  // The cipher works in place, so it is given a copy and the caller's content stays plain.
  Bytes body = content;
  if (!body.empty()) {
    qm::common::crypto::chacha20_xor(key.data(), nonce.data(), 0, 0, body.data(), body.size());
  }
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

void write_bytes(const std::filesystem::path& path, const Bytes& bytes) {
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) throw std::runtime_error("cannot write " + path.string());
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Buffered bytes may reach the disk no earlier than this close, so the stream is checked once
  // more afterwards to catch a write that failed late.
  file.close();
  if (!file) throw std::runtime_error("cannot write " + path.string());
}

std::string read_text(const std::filesystem::path& path) {
  // Binary mode keeps line ends as they are in the file. One that cannot be opened reads as an
  // empty string, not as an error.
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace qm::test
