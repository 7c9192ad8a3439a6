// The sizes embedded pictures claim, read from their headers before any
// decoding, and the sizes a map file's picture may have.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "client/map3d/file/image_bounds.h"
#include "client/map3d/map3d.h"
#include "client/map3d/scene/scene.h"
#include "tests/client/map3d/allocation_peak.h"
#include "tests/support/finishes_within.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/m3d_writer.h"
#include "tests/support/png_writer.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace qm::test;

// Builds picture bytes by hand or with SFML and feeds them to the stages a map's picture passes:
// reading the claimed size from the header, judging that size against the side limit and the
// compressed length, decoding, and loading a whole map file. Hand-made headers can claim a size
// without having the pixels, so a refusal can be pinned to the claim. Two tests also measure peak
// allocation, which shows that a huge claim is turned down before memory is asked for.
M3dBytes zeros(std::size_t n) { return M3dBytes(n, 0); }
// Hand-made headers of each format the sizes are read from.
M3dBytes png_header(std::uint32_t w, std::uint32_t h) {
  M3dBytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  // Big-endian, width first: 640 becomes 0, 0, 2, 128. The 16 bytes above put the width at bytes
  // 16 to 19 and the height at 20 to 23.
  for (std::uint32_t v : {w, h}) {
    for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<std::uint8_t>(v >> shift));
  }
  for (std::uint8_t x : {8, 6, 0, 0, 0}) b.push_back(x);
  return b;
}

M3dBytes jpeg_header(std::uint16_t w, std::uint16_t h) {
  M3dBytes b = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0};
  // A comment segment, then the frame header.
  for (std::uint8_t x : {0xFF, 0xFE, 0x00, 0x05, int{'a'}, int{'b'}, int{'c'}}) b.push_back(x);
  for (std::uint8_t x : {0xFF, 0xC2, 0x00, 0x11, 0x08}) b.push_back(x);
  // The frame header stores height before width. Its length of 17 counts its own 2 bytes, the
  // precision, these 4 and the 10 zeros below.
  b.push_back(static_cast<std::uint8_t>(h >> 8));
  b.push_back(static_cast<std::uint8_t>(h));
  b.push_back(static_cast<std::uint8_t>(w >> 8));
  b.push_back(static_cast<std::uint8_t>(w));
  for (int i = 0; i < 10; ++i) b.push_back(0);
  return b;
}

// The older core header is 12 bytes with 16-bit sizes; the other is 40 bytes with signed 32-bit
// ones, where a negative height means rows stored top down and the size is its absolute value.
M3dBytes bmp_header(std::int32_t w, std::int32_t h, bool core) {
  M3dOut o;
  o.raw({'B', 'M'}).u32(0).u32(0).u32(0);
  if (core) {
    o.u32(12).u16(static_cast<std::uint16_t>(w)).u16(static_cast<std::uint16_t>(h)).u16(1).u16(24);
  } else {
    o.u32(40).i32(w).i32(h).u16(1).u16(32).raw(zeros(24));
  }
  return o.bytes;
}

M3dBytes gif_header(std::uint16_t w, std::uint16_t h) {
  return M3dOut().raw({'G', 'I', 'F', '8', '9', 'a'}).u16(w).u16(h).u8(0).u8(0).u8(0).bytes;
}

// TGA has no signature, so a reader has to go by whether the fields look plausible; type 2 is
// uncompressed true colour. The 9 zeros put the width at byte 12.
M3dBytes tga_header(std::uint16_t w, std::uint16_t h) {
  return M3dOut().u8(0).u8(0).u8(2).raw(zeros(9)).u16(w).u16(h).u8(32).u8(8).bytes;
}

// A Radiance picture of flat (not run-length) pixels: width, height and
// `pixel_bytes` bytes of RGBE data.
M3dBytes radiance(std::uint32_t w, std::uint32_t h, std::size_t pixel_bytes) {
  const std::string text =
      "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y " + std::to_string(h) + " +X " + std::to_string(w) + "\n";
  M3dBytes b(text.begin(), text.end());
  // Bytes 3, 7, 11 and so on are the shared exponent of a pixel. A run-length line would begin
  // with 2, 2, so a first byte of 100 marks flat pixels.
  for (std::size_t i = 0; i < pixel_bytes; ++i) b.push_back(i % 4 == 3 ? 128 : 100);
  return b;
}

M3dBytes saved_picture(const std::filesystem::path& path, unsigned w, unsigned h) {
  sf::Image image;
  image.create(w, h, sf::Color(10, 200, 30));
  if (!image.saveToFile(path.string())) return {};
  std::ifstream in(path, std::ios::binary);
  return M3dBytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(M3dImageBounds, HeaderSizesOfEachFormat) {
  struct Case {
    const char* what;
    M3dBytes bytes;
    bool known;
    std::uint32_t width;
    std::uint32_t height;
  };
  // Cutting this at 23 bytes drops the last byte of the height, so the size must come back as
  // unknown rather than be read past the end.
  const M3dBytes png = png_header(640, 480);
  const Case cases[] = {
      {"PNG", png, true, 640, 480},
      {"PNG claiming 60000 square", png_header(60000, 60000), true, 60000, 60000},
      {"PNG cut before its height", M3dBytes(png.begin(), png.begin() + 23), false, 0, 0},
      {"JPEG after other segments", jpeg_header(1920, 1080), true, 1920, 1080},
      {"JPEG without a frame", M3dBytes{0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x04, 0, 0, 0xFF, 0xD9}, false, 0, 0},
      {"BMP", bmp_header(300, 200, false), true, 300, 200},
      {"BMP stored top down", bmp_header(300, -200, false), true, 300, 200},
      {"BMP with the small header", bmp_header(70, 50, true), true, 70, 50},
      {"GIF", gif_header(33, 44), true, 33, 44},
      {"GIF cut short", M3dBytes{'G', 'I', 'F', '8', '9', 'a', 1, 0, 2}, false, 0, 0},
      {"TGA", tga_header(123, 45), true, 123, 45},
      {"Radiance", radiance(4, 3, 48), true, 4, 3},
      {"TGA from the writer", tga_image(7, 9, std::array<std::uint8_t, 4>{1, 2, 3, 4}), true, 7, 9},
      {"too few bytes for anything", M3dBytes{1, 2, 3}, false, 0, 0},
      {"nothing", M3dBytes{}, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::uint32_t w = 0;
    std::uint32_t h = 0;
    EXPECT_EQ(map3d::image_header_size(c.bytes.data(), c.bytes.size(), w, h), c.known);
    if (c.known) {
      EXPECT_EQ(w, c.width);
      EXPECT_EQ(h, c.height);
    }
  }
  std::uint32_t w = 0;
  std::uint32_t h = 0;
  EXPECT_FALSE(map3d::image_header_size(nullptr, 100, w, h));
}

TEST(M3dImageBounds, HeaderSizesOfSavedPictures) {
  TempDir dir;
  for (const char* extension : {".png", ".jpg", ".bmp", ".tga"}) {
    SCOPED_TRACE(extension);
    // 37 and 21 differ, so swapped sides show, and neither is a multiple of 8, so a JPEG size
    // rounded up to blocks would show as 40 x 24.
    const M3dBytes bytes = saved_picture(dir.path() / (std::string("saved") + extension), 37, 21);
    ASSERT_FALSE(bytes.empty());
    std::uint32_t w = 0;
    std::uint32_t h = 0;
    ASSERT_TRUE(map3d::image_header_size(bytes.data(), bytes.size(), w, h));
    EXPECT_EQ(w, 37u);
    EXPECT_EQ(h, 21u);
    sf::Image decoded;
    EXPECT_TRUE(map3d::decode_bounded_image(bytes.data(), bytes.size(), decoded));
    EXPECT_EQ(decoded.getSize(), sf::Vector2u(37, 21));
  }
}

// The window library's Radiance decoder spins for ever on a run-length line
// cut short: a map's Radiance picture is refused, whatever size it claims.
TEST(M3dImageBounds, RadiancePicturesAreRefused) {
  const M3dBytes cut_line = [] {
    M3dBytes b = radiance(64, 64, 0);
    // 2, 2 marks a run-length line and 0, 64 its width. 192 then announces a run of 192 - 128 = 64
    // equal bytes, and the data ends before the value to repeat.
    for (std::uint8_t x : {2, 2, 0, 64, 192}) b.push_back(x);
    return b;
  }();
  const struct {
    const char* what;
    M3dBytes bytes;
  } cases[] = {
      {"a whole small picture", radiance(4, 3, 48)},
      {"a small claim with no pixels", radiance(64, 64, 0)},
      {"a run-length line cut short", cut_line},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::uint32_t w = 0;
    std::uint32_t h = 0;
    ASSERT_TRUE(map3d::image_header_size(c.bytes.data(), c.bytes.size(), w, h));
    // The claimed size passes, so the refusal below is due to the format and not to the limits.
    EXPECT_TRUE(map3d::image_size_acceptable(w, h, c.bytes.size()));
    sf::Image image;
    EXPECT_FALSE(finishes_within(std::chrono::seconds(1), c.what, [&] {
      return map3d::decode_bounded_image(c.bytes.data(), c.bytes.size(), image);
    }));
    EXPECT_EQ(image.getSize(), sf::Vector2u(0, 0));
  }
}

TEST(M3dImageBounds, CutPngStreamFailsWithinASecond) {
  const M3dBytes cut = png_cut_squares();
  sf::Image image;
  EXPECT_FALSE(finishes_within(std::chrono::seconds(1), "decoding a map's cut PNG", [&] {
    return map3d::decode_bounded_image(cut.data(), cut.size(), image);
  }));
  EXPECT_EQ(image.getSize(), sf::Vector2u(0, 0));
}

TEST(M3dImageBounds, AcceptableSizes) {
  struct Case {
    std::uint32_t width;
    std::uint32_t height;
    std::size_t compressed;
    bool acceptable;
  };
  // More than the largest case needs: 8192 x 8192 x 4 bytes is 256 MB, less the free 64 MB, over
  // 4096, gives 49152 bytes, against 1048576 here. Rows that fail with it therefore fail on their
  // sides. 4096 x 4097 is one row, 16384 bytes, over the free part, hence 4 bytes.
  const std::size_t plenty = std::size_t{1} << 20;
  const Case cases[] = {
      {8192, 8192, plenty, true},
      {8193, 1, plenty, false},
      {1, 8193, plenty, false},
      {8192, 1, 0, true},
      {0, 5, plenty, false},
      {5, 0, plenty, false},
      // 64 MB of pixels need no compressed bytes; beyond that, a byte each
      // 4096 decoded bytes.
      {4096, 4096, 0, true},
      {4096, 4097, 0, false},
      {4096, 4097, 3, false},
      {4096, 4097, 4, true},
      {8192, 8192, 8192 * 4 * 8192 / 4096 - 16384, true},
      {8192, 8192, 8192 * 4 * 8192 / 4096 - 16385, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + ", " + std::to_string(c.compressed));
    EXPECT_EQ(map3d::image_size_acceptable(c.width, c.height, c.compressed), c.acceptable);
  }
}

TEST(M3dImageBounds, ClaimedSizeIsRefusedBeforeDecoding) {
  const M3dBytes huge = png_header(60000, 60000);
  sf::Image image;
  // Created after the header is built, so it measures the decoding call alone. 60000 square at 4
  // bytes a pixel would be 14.4 GB.
  PeakAllocation peak;
  EXPECT_FALSE(map3d::decode_bounded_image(huge.data(), huge.size(), image));
  EXPECT_LT(peak.bytes(), kSmallAllocation);
  EXPECT_EQ(image.getSize(), sf::Vector2u(0, 0));
}

// The floor atlas is decoded while the file is read: a picture wider than
// the side limit is refused even when it is a whole, decodable file.
TEST(M3dImageBounds, FloorAtlasAtTheSideLimit) {
  FreshStatics statics;
  TempDir dir;
  // The map is loaded by bare name and found under mapdata in the working directory, so the test
  // moves into its own temporary one.
  ScopedWorkingDir here(dir.path());
  struct Case {
    unsigned width;
    bool loads;
  };
  for (const Case& c : {Case{8192, true}, Case{8193, false}}) {
    SCOPED_TRACE(c.width);
    M3dFile f;
    // One pixel high, so 8193 wide is about 32 KB decoded and the side limit is the one reason
    // left to refuse it.
    f.atlas_colour = saved_picture(dir.path() / "atlas.png", c.width, 1);
    ASSERT_FALSE(f.atlas_colour.empty());
    f.atlas_alpha = f.atlas_colour;
    write_m3d(dir.path() / "mapdata" / "wide.m3d", f);
    map3d::scene_t scene;
    std::string error;
    EXPECT_EQ(map3d::read_map_file(scene, "wide", error, false), c.loads);
    EXPECT_EQ(error, c.loads ? "" : "truncated or corrupt data");
  }
}

// A header claiming a huge picture makes the file corrupt before the
// decoder asks for memory.
TEST(M3dImageBounds, FloorAtlasClaimingAHugeSizeIsCorrupt) {
  FreshStatics statics;
  TempDir dir;
  ScopedWorkingDir here(dir.path());
  struct Case {
    const char* what;
    bool colour;
  };
  for (const Case& c : {Case{"colour", true}, Case{"alpha", false}}) {
    SCOPED_TRACE(c.what);
    M3dFile f;
    (c.colour ? f.atlas_colour : f.atlas_alpha) = png_header(60000, 60000);
    write_m3d(dir.path() / "mapdata" / "atlas.m3d", f);
    map3d::scene_t scene;
    std::string error;
    bool ok = true;
    std::size_t peak_bytes = 0;
    {
      // The inner scope keeps the writing of the file and the checks below out of the measurement;
      // the peak is copied out before the object goes.
      PeakAllocation peak;
      ok = map3d::read_map_file(scene, "atlas", error, false);
      peak_bytes = peak.bytes();
    }
    EXPECT_FALSE(ok);
    EXPECT_EQ(error, "truncated or corrupt data");
    EXPECT_LT(peak_bytes, kSmallAllocation);
  }
}

}  // namespace
