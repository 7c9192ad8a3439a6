// Builds sprite archives (plain ".pak", enciphered ".vrn") and data packs
// (".vrndata") byte for byte, so tests never need a real game asset.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace qm::test {

using Bytes = std::vector<std::uint8_t>;
using AssetKey = std::array<std::uint8_t, 32>;
using AssetNonce = std::array<std::uint8_t, 12>;

struct TestFrameRect {
  std::uint16_t x = 0;
  std::uint16_t y = 0;
  std::uint16_t width = 0;
  std::uint16_t height = 0;
  std::int16_t pivot_x = 0;
  std::int16_t pivot_y = 0;
};

struct TestHdMarker {
  std::uint8_t scale = 2;
  std::uint8_t version = 1;
  std::uint16_t frames = 1;
};

struct TestSprite {
  std::vector<TestFrameRect> rects;
  Bytes image;  // the encoded sheet image, stored as given
  bool has_hd_marker = false;
  TestHdMarker hd;
};

// Where the writer put each sprite record (keystream positions).
struct ArchiveLayout {
  std::vector<std::uint32_t> offsets;
  std::vector<std::uint32_t> sizes;
};

// A plain archive: "<Pak file header>", the count at 20, 8-byte entries at 24,
// then each sprite record (100-byte header block, rect count, rects, 4 spare
// bytes, image).
Bytes make_plain_archive(const std::vector<TestSprite>& sprites, ArchiveLayout* layout = nullptr);

// The 32-byte header with `magic` and `nonce`, then `content` enciphered with
// RFC 8439 ChaCha20 under `key` from block 0. `reserved_fill` goes into the
// bytes readers ignore.
Bytes encipher_file(const Bytes& content, std::string_view magic, const AssetKey& key,
                    const AssetNonce& nonce, std::uint8_t reserved_fill = 0);

inline Bytes make_enciphered_archive(const Bytes& plain, const AssetKey& key,
                                     const AssetNonce& nonce) {
  return encipher_file(plain, "VRNP", key, nonce);
}
inline Bytes make_data_pack(const Bytes& content, const AssetKey& key, const AssetNonce& nonce) {
  return encipher_file(content, "VRNF", key, nonce);
}

// A small image with distinct bytes per sprite (not a decodable picture; the
// readers hand image bytes over undecoded).
Bytes make_image_bytes(std::size_t size, std::uint8_t seed);

void put_u32(Bytes& bytes, std::size_t offset, std::uint32_t value);
std::uint32_t get_u32(const Bytes& bytes, std::size_t offset);

Bytes to_bytes(std::string_view text);

// Writes the bytes, creating the parent folders.
void write_bytes(const std::filesystem::path& path, const Bytes& bytes);
inline void write_text(const std::filesystem::path& path, std::string_view text) {
  write_bytes(path, to_bytes(text));
}
// The whole file as text; empty when it cannot be read.
std::string read_text(const std::filesystem::path& path);

}  // namespace qm::test
