// Pictures from outside the program: valid ones give the pixels the window
// library's loader gave, and cut, corrupt or oversized ones give false in
// bounded time and memory.
#include "client/assets/bounded_image.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "client/media/jpeg_image.h"
#include "tests/client/map3d/allocation_peak.h"
#include "tests/support/finishes_within.h"
#include "tests/support/gzip_writer.h"
#include "tests/support/net_log_capture.h"
#include "tests/support/png_writer.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace qm::test;
using qm::shared::image::decode_image;
using qm::shared::image::ImageCaps;

using Bytes = std::vector<std::uint8_t>;

constexpr std::chrono::milliseconds kSecond{1000};

// Each channel starts 60 above the one before, and the mask wraps the sum into one byte: x = 40, y
// = 0, c = 0 gives 280, stored as 24.
unsigned ramp(unsigned x, unsigned y, int c) { return (x * 7 + y * 3 + static_cast<unsigned>(c) * 60) & 0xFF; }

PngLayout rgba_ramp(std::uint32_t width, std::uint32_t height) { return png_picture(width, height, kPngRgba, 8, ramp); }

// The picture uses 16 palette entries but lists only ten alpha values. PNG takes entries past the
// end of that list as opaque, so indices 10 to 15 cover that rule. The colour cast wraps: entry
// 15, channel 2 is 225 + 80 = 305, stored as 49.
PngLayout with_palette(bool interlaced) {
  PngLayout layout = png_picture(37, 21, kPngPalette, 8, [](unsigned x, unsigned y, int) { return (x + y) % 16; });
  for (unsigned i = 0; i < 16; ++i) {
    for (unsigned c = 0; c < 3; ++c) layout.palette.push_back(static_cast<std::uint8_t>(i * 15 + c * 40));
  }
  layout.transparency = {0, 40, 80, 120, 160, 200, 255, 10, 20, 30};
  layout.interlaced = interlaced;
  return layout;
}

// The key holds two bytes for each channel, high byte first, as PNG stores it even for 8-bit
// pictures. The grey key {0, 3} therefore names level 3, which the pattern gives at x = 0, y = 1.
PngLayout with_key(std::uint8_t colour_type, std::uint8_t depth, Bytes key) {
  PngLayout layout = png_picture(19, 13, colour_type, depth, [](unsigned x, unsigned y, int c) {
    return (x % 4) * 0x1111u + y * 3u + static_cast<unsigned>(c);
  });
  layout.transparency = std::move(key);
  return layout;
}

PngLayout interlaced(PngLayout layout) {
  layout.interlaced = true;
  return layout;
}

// An empty result means that the library could not save the picture, so a test can tell a failed
// writer from a failed decoder. The folder is declared before the stream and so outlives it:
// locals are destroyed in reverse order, after the returned bytes have been read.
Bytes saved_by_window_library(const sf::Image& image, const char* extension) {
  TempDir dir;
  const auto path = dir.path() / (std::string("picture.") + extension);
  if (!image.saveToFile(path.string())) return {};
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// No channel wraps up to 64 pixels wide and 52 high: the last column gives 63 * 4 = 252 and the
// last row 51 * 5 = 255. A larger picture would jump from bright to dark, and JPEG blurs such hard
// edges, which would upset the small tolerance used for JPEGs.
sf::Image smooth_picture(unsigned width, unsigned height) {
  sf::Image image;
  image.create(width, height);
  for (unsigned y = 0; y < height; ++y) {
    for (unsigned x = 0; x < width; ++x) {
      image.setPixel(x, y, sf::Color(static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 5),
                                     static_cast<std::uint8_t>(128 + x - y), 255));
    }
  }
  return image;
}

Bytes encoded_jpeg(const sf::Image& image) {
  return qm::client::media::encode_jpeg(image.getPixelsPtr(), static_cast<int>(image.getSize().x),
                                        static_cast<int>(image.getSize().y), 90);
}

// Compares the four bytes of each pixel, alpha included. The count comes from the first picture
// alone, so both must have the same size; callers assert that first, or the loop could read past
// the end of the second.
int largest_difference(const sf::Image& a, const sf::Image& b) {
  const std::size_t count = std::size_t{a.getSize().x} * a.getSize().y * 4;
  int largest = 0;
  for (std::size_t i = 0; i < count; ++i) {
    largest = std::max(largest, std::abs(int{a.getPixelsPtr()[i]} - int{b.getPixelsPtr()[i]}));
  }
  return largest;
}

// Returns the offset of the 0xFF byte that opens the first such marker, or the size of the data
// when there is none. It is a plain byte search that does not step from segment to segment, which
// is enough for the freshly encoded files it is given.
std::size_t find_marker(const Bytes& jpeg, std::uint8_t marker) {
  for (std::size_t i = 0; i + 1 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && jpeg[i + 1] == marker) return i;
  }
  return jpeg.size();
}

TEST(BoundedImage, CutPngStreamFailsWithinASecond) {
  const Bytes cut = png_cut_squares();
  ASSERT_EQ(cut.size(), 158u);
  sf::Image image;
  EXPECT_FALSE(finishes_within(kSecond, "decoding a cut PNG", [&] { return decode_image(cut, image); }));
  // A refused picture leaves the image at 0 by 0, so a caller has no half-filled picture to draw
  // by mistake.
  EXPECT_EQ(image.getSize(), sf::Vector2u(0, 0));
}

TEST(BoundedImage, ValidPngsGiveTheWindowLibrarysPixels) {
  struct Case {
    const char* what;
    PngLayout layout;
  };
  // The 3 by 2 row matters because PNG interlacing spreads a picture over seven passes, and here
  // passes 2, 3 and 5 hold no pixels at all. The others hold 1, 1, 1 and 3, which makes the six
  // pixels. A decoder that expected row data for an empty pass would lose its place in the stream.
  const Case cases[] = {
      {"RGBA", rgba_ramp(64, 40)},
      {"RGB", png_picture(33, 17, kPngRgb, 8, ramp)},
      {"palette with transparency", with_palette(false)},
      {"grey", png_picture(30, 20, kPngGrey, 8, ramp)},
      {"grey and alpha", png_picture(30, 20, kPngGreyAlpha, 8, ramp)},
      {"grey, 16 bits", png_picture(30, 20, kPngGrey, 16, [](unsigned x, unsigned y, int) { return x * 2000 + y; })},
      {"RGBA, 16 bits",
       png_picture(30, 20, kPngRgba, 16, [](unsigned x, unsigned y, int c) { return x * 2100 + y * 7 + c * 300; })},
      {"grey with a transparent key", with_key(kPngGrey, 8, {0, 3})},
      {"RGB, 16 bits, with a transparent key", with_key(kPngRgb, 16, {0x11, 0x11, 0, 1, 0, 2})},
      {"interlaced RGBA", interlaced(rgba_ramp(37, 29))},
      {"interlaced palette", with_palette(true)},
      {"interlaced, smaller than one block", interlaced(rgba_ramp(3, 2))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Bytes png = png_file(c.layout);
    sf::Image expected;
    // The expected pixels come from the same bytes through the library's own loader, so palette
    // lookup, transparent keys and the step from 16 bits to 8 are compared as well. PNG is
    // lossless, hence the demand for a difference of 0.
    ASSERT_TRUE(expected.loadFromMemory(png.data(), png.size()));
    sf::Image decoded;
    ASSERT_TRUE(decode_image(png, decoded));
    ASSERT_EQ(decoded.getSize(), expected.getSize());
    EXPECT_EQ(largest_difference(decoded, expected), 0);
  }
}

// libjpeg and the window library's loader round the inverse transform apart
// by a level or two; nothing more.
TEST(BoundedImage, ValidJpegsGiveTheWindowLibrarysPixels) {
  const sf::Image picture = smooth_picture(45, 31);
  struct Case {
    const char* what;
    Bytes jpeg;
  };
  const Case cases[] = {
      {"written by libjpeg", encoded_jpeg(picture)},
      {"written by the window library", saved_by_window_library(picture, "jpg")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both writers are checked here, before decoding, so that a picture that was never written is
    // not reported as a decoder failure.
    ASSERT_FALSE(c.jpeg.empty());
    sf::Image expected;
    ASSERT_TRUE(expected.loadFromMemory(c.jpeg.data(), c.jpeg.size()));
    sf::Image decoded;
    ASSERT_TRUE(decode_image(c.jpeg, decoded));
    ASSERT_EQ(decoded.getSize(), expected.getSize());
    EXPECT_LE(largest_difference(decoded, expected), 3);
  }
}

TEST(BoundedImage, CorruptOrCutJpegsFail) {
  const Bytes good = encoded_jpeg(smooth_picture(48, 48));
  const std::size_t scan = find_marker(good, 0xDA);
  const std::size_t table = find_marker(good, 0xC4);
  const std::size_t frame = find_marker(good, 0xC0);
  // A marker that was not found comes back as the size of the data. These checks must precede the
  // edits below, which use the offsets as indexes into the copies.
  ASSERT_LT(scan, good.size());
  ASSERT_LT(table, good.size());
  ASSERT_LT(frame, good.size());
  Bytes bad_table = good;
  // After the marker (2 bytes), the length (2) and the table's class and number (1) come 16
  // counts, one for each code length. With 255 in each, the table claims 4080 codes where at most
  // 256 are allowed, and 255 codes of one bit where only two exist.
  std::fill(bad_table.begin() + static_cast<std::ptrdiff_t>(table) + 5,
            bad_table.begin() + static_cast<std::ptrdiff_t>(table) + 21, 0xFF);
  Bytes no_height = good;
  // In the frame header the marker, the length and the sample precision take five bytes, so the
  // two bytes of the height start at offset 5.
  no_height[frame + 5] = 0;
  no_height[frame + 6] = 0;
  struct Case {
    const char* what;
    Bytes bytes;
  };
  const Case cases[] = {
      {"cut inside the scan",
       Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>((scan + good.size()) / 2))},
      {"cut before the scan", Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(scan))},
      {"a Huffman table that does not add up", bad_table},
      {"a frame of no height", no_height},
      {"no frame at all", Bytes{0xFF, 0xD8, 0xFF, 0xD9}},
      {"noise after the start marker", Bytes{0xFF, 0xD8, 0xFF, 0x00, 0x12, 0x34}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sf::Image image;
    EXPECT_FALSE(finishes_within(kSecond, c.what, [&] { return decode_image(c.bytes, image); }));
    EXPECT_EQ(image.getSize(), sf::Vector2u(0, 0));
  }
}

TEST(BoundedImage, PicturesPastTheCapsAreRefused) {
  const Bytes png = png_file(rgba_ramp(64, 40));
  const Bytes jpeg = encoded_jpeg(smooth_picture(64, 40));
  const Bytes bmp = saved_by_window_library(smooth_picture(64, 40), "bmp");
  struct Case {
    ImageCaps caps;
    bool decodes;
  };
  // The caps are inclusive: a 64 by 40 picture passes caps of exactly 64 by 40, and one pixel less
  // on either side refuses it. The BMP shows that the limits hold beyond PNG and JPEG.
  const Case cases[] = {
      {{64, 40}, true},
      {{63, 40}, false},
      {{64, 39}, false},
  };
  for (const Bytes* bytes : {&png, &jpeg, &bmp}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(bytes->size()) + " bytes, caps " + std::to_string(c.caps.max_width) + " x " +
                   std::to_string(c.caps.max_height));
      sf::Image image;
      EXPECT_EQ(decode_image(*bytes, image, c.caps), c.decodes);
    }
  }
}

// Neither the caps nor a claim the file's bytes cannot back reserve the
// pixels before the first row fails.
TEST(BoundedImage, ClaimedSizesAreRefusedBeforeTheirPixelsAreReserved) {
  const Bytes small_claim = png_file(png_picture(8, 8, kPngRgba, 8, ramp));
  struct Case {
    const char* what;
    std::uint32_t width;
    std::uint32_t height;
  };
  // The second claim passes the caps, so only the length of the data can give it away: 8192 * 8192
  // * 4 is 256 MiB of pixels, claimed by a file that holds 8 by 8.
  const Case cases[] = {
      {"past the default caps", 60000, 60000},
      {"within the caps, more than the bytes can hold", 8192, 8192},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes claim = small_claim;
    const std::uint32_t words[] = {c.width, c.height};
    // The width starts at byte 16, after the 8-byte signature and the header chunk's length and
    // type, and the height follows at 20. Both are stored high byte first: 8192 becomes 0, 0, 32,
    // 0.
    for (int k = 0; k < 4; ++k) {
      claim[16 + k] = static_cast<std::uint8_t>(words[0] >> (24 - 8 * k));
      claim[20 + k] = static_cast<std::uint8_t>(words[1] >> (24 - 8 * k));
    }
    // The header's CRC covers its type and body: kept right, so the claim is
    // what the decoder refuses.
    const std::uint32_t crc = zlib_crc32(claim.data() + 12, 17);
    // The CRC stands right after the 13-byte body, at 16 + 13 = 29.
    for (int k = 0; k < 4; ++k) claim[29 + k] = static_cast<std::uint8_t>(crc >> (24 - 8 * k));
    sf::Image image;
    PeakAllocation peak;
    EXPECT_FALSE(decode_image(claim, image));
    EXPECT_LT(peak.bytes(), kSmallAllocation);
  }
}

TEST(BoundedImage, OtherFormatsGiveTheWindowLibrarysPixels) {
  const sf::Image picture = smooth_picture(23, 17);
  for (const char* extension : {"bmp", "tga"}) {
    SCOPED_TRACE(extension);
    const Bytes bytes = saved_by_window_library(picture, extension);
    ASSERT_FALSE(bytes.empty());
    sf::Image decoded;
    ASSERT_TRUE(decode_image(bytes, decoded));
    ASSERT_EQ(decoded.getSize(), picture.getSize());
    EXPECT_EQ(largest_difference(decoded, picture), 0);
  }
}

// The window library's Radiance decoder spins for ever on a run-length line
// cut short, so Radiance pictures are refused whole or cut.
TEST(BoundedImage, RadiancePicturesAreRefused) {
  const std::string header = "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 64 +X 64\n";
  Bytes stored(header.begin(), header.end());
  // Each line opens with 2, 2 and its width in two bytes, 0 and 64. Each of the four channels is
  // then one run: a count byte above 128 repeats the next byte count - 128 times, so 192 fills all
  // 64 pixels.
  for (int y = 0; y < 64; ++y) {
    for (std::uint8_t b : {2, 2, 0, 64}) stored.push_back(b);
    for (int c = 0; c < 4; ++c) {
      stored.push_back(128 + 64);
      stored.push_back(static_cast<std::uint8_t>(100 + c));
    }
  }
  const Bytes whole = stored;
  // Five bytes past the header keep the line's opening and the first run's count, but not the
  // value to repeat.
  const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(header.size() + 5));
  for (const Bytes* bytes : {&whole, &cut}) {
    sf::Image image;
    EXPECT_FALSE(finishes_within(kSecond, "decoding a Radiance picture", [&] { return decode_image(*bytes, image); }));
  }
}

TEST(BoundedImage, ARefusedPictureIsLogged) {
  LogCapture log;
  const Bytes cut = png_cut_squares();
  sf::Image image;
  EXPECT_FALSE(decode_image(cut, image));
  // The format name follows the shared prefix, and one refusal must give exactly one such line.
  EXPECT_EQ(log.count(std::string(qm::shared::image::kRefusedLog) + "PNG: "), 1u);
}

}  // namespace
