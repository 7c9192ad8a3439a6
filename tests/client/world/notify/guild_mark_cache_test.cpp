// Guild marks without a graphics context: the request's bytes and when it is
// sent, the picture brought to 19 x 15, and bytes that are no usable picture.
#include "client/world/notify/guild_mark_cache.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <string>
#include <vector>

#include "client/assets/image_header.h"
#include "client/world/notify/guild_mark_image.h"
#include "tests/client/game_fixture.h"
#include "tests/client/game_server_link.h"
#include "tests/client/world/notify/guild_mark_images.h"
#include "tests/support/finishes_within.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/net_scripted_server.h"
#include "tests/support/png_writer.h"

namespace {

using qm::client::GuildMarkPixels;

// Builds the request independently of the code under test: four id bytes, the 16-bit type 60, then
// the name from offset 6. Bytes not listed are zero, so a short name is padded. The field is 44 -
// 6 = 38 bytes, 37 for the name and one zero.
std::array<std::uint8_t, 44> expected_request(const std::string& field) {
  std::array<std::uint8_t, 44> out{0x03, 0x00, 0x00, 0x1C, 60, 0};
  for (std::size_t i = 0; i < field.size(); ++i) out[6 + i] = static_cast<std::uint8_t>(field[i]);
  return out;
}

TEST(GuildMarkRequest, IsByteExactAndCutsTheNameTo37Bytes) {
  const std::string n37(37, 'k');
  // The lengths 3, 37, 40 and 60 lie below, at and beyond the limit; beyond it the tail is dropped
  // without an error.
  const struct {
    std::string name;
    std::string field;
  } cases[] = {
      {"Ash", "Ash"},
      {n37, n37},
      {n37 + "xyz", n37},
      {std::string(60, 'q'), std::string(37, 'q')},
  };
  for (const auto& c : cases) {
    const auto message = qm::client::guild_mark_request(c.name);
    EXPECT_EQ(message, expected_request(c.field)) << c.name;
    EXPECT_EQ(message[43], 0) << "the field always ends in zero";
  }
}

// The pixel (x, y) of a 19 x 15 mark.
sf::Color mark_at(const GuildMarkPixels& p, int x, int y) {
  const std::size_t i = static_cast<std::size_t>((y * 19 + x) * 4);
  return sf::Color(p[i], p[i + 1], p[i + 2], p[i + 3]);
}

// Compares every mark pixel with the source pixel that integer scaling picks. The sizes cover
// enlarging, shrinking, both at once on different axes, and ratios that do not divide evenly.
TEST(GuildMarkResample, NearestNeighbourWithClampedSource) {
  const struct {
    unsigned w, h;
  } sizes[] = {{19, 15}, {38, 30}, {1, 1}, {7, 3}, {100, 2}, {20, 16}};
  for (const auto& s : sizes) {
    const sf::Image image = qm::test::patterned_image(s.w, s.h);
    GuildMarkPixels out{};
    ASSERT_TRUE(qm::client::resample_guild_mark(image.getPixelsPtr(), s.w, s.h, out));
    for (int i = 0; i < 15; ++i) {
      for (int j = 0; j < 19; ++j) {
        // The division rounds down. With a width of 20, column 18 reads 18 * 20 / 19 = 18, so
        // source column 19 is never used.
        const unsigned sx = std::min<unsigned>(j * s.w / 19, s.w - 1);
        const unsigned sy = std::min<unsigned>(i * s.h / 15, s.h - 1);
        ASSERT_EQ(mark_at(out, j, i), qm::test::mark_pixel(sx, sy))
            << s.w << "x" << s.h << " at " << j << "," << i;
      }
    }
  }
}

// A zero side or a null pointer is refused before anything is written, as the marker value in
// out[0] shows.
TEST(GuildMarkResample, EmptyPictureIsRefused) {
  GuildMarkPixels out{};
  out[0] = 9;
  const std::uint8_t pixel[4] = {1, 2, 3, 4};
  EXPECT_FALSE(qm::client::resample_guild_mark(pixel, 0, 5, out));
  EXPECT_FALSE(qm::client::resample_guild_mark(pixel, 5, 0, out));
  EXPECT_FALSE(qm::client::resample_guild_mark(nullptr, 1, 1, out));
  EXPECT_EQ(out[0], 9);
}

// Runs the whole way from file bytes to mark pixels, for three formats and for pictures that fit,
// shrink or grow.
TEST(GuildMarkDecode, EncodedPicturesComeOut19By15) {
  const struct {
    unsigned w, h;
    const char* format;
  } cases[] = {{19, 15, "png"}, {38, 30, "png"}, {1, 1, "png"}, {38, 30, "bmp"}, {38, 30, "tga"}};
  for (const auto& c : cases) {
    // The BMP writer keeps no alpha (it blends over a background): opaque.
    const bool alpha = std::string(c.format) != "bmp";
    sf::Image image = qm::test::patterned_image(c.w, c.h);
    if (!alpha) {
      for (unsigned y = 0; y < c.h; ++y) {
        for (unsigned x = 0; x < c.w; ++x) {
          sf::Color p = image.getPixel(x, y);
          p.a = 255;
          image.setPixel(x, y, p);
        }
      }
    }
    const auto bytes = qm::test::encoded(image, c.format);
    ASSERT_FALSE(bytes.empty());
    GuildMarkPixels out{};
    ASSERT_TRUE(qm::client::decode_guild_mark(bytes.data(), bytes.size(), out)) << c.format;
    // 38 x 30 keeps source columns 0, 2, ... 36 and rows 0, 2, ... 28.
    const unsigned step_x = c.w / 19 > 0 ? c.w / 19 : 0;
    // Whole steps suffice because the sizes here are exact multiples or a single pixel. For 1 x 1
    // the step is 0, so every mark pixel expects source pixel (0, 0).
    const unsigned step_y = c.h / 15 > 0 ? c.h / 15 : 0;
    for (int i = 0; i < 15; ++i) {
      for (int j = 0; j < 19; ++j) {
        sf::Color want = qm::test::mark_pixel(j * step_x, i * step_y);
        if (!alpha) want.a = 255;
        ASSERT_EQ(mark_at(out, j, i), want)
            << c.w << "x" << c.h << " " << c.format << " at " << j << "," << i;
      }
    }
  }
}

// Writes the highest byte first, so 30000 (0x7530) becomes 00 00 75 30. The four bytes must
// already exist in the vector.
void put_be32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  for (int k = 0; k < 4; ++k) b[at + k] = static_cast<std::uint8_t>(v >> (24 - 8 * k));
}
void put_le16(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  b[at] = static_cast<std::uint8_t>(v);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
// Two 16-bit halves, low half first, so 40000 (0x9C40) becomes 40 9C 00 00.
void put_le32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  put_le16(b, at, v & 0xFFFF);
  put_le16(b, at + 2, v >> 16);
}
std::vector<std::uint8_t> text_bytes(const std::string& s) { return {s.begin(), s.end()}; }

// Bytes claiming a huge picture are refused before the decoder could reserve
// memory for it; the sizes they declare are read as the decoder would.
TEST(GuildMarkDecode, HugeDeclaredPicturesAreRefusedUnread) {
  // The first three samples start as real 2 x 2 files, and only the size fields are overwritten.
  // PNG keeps width and height as big-endian values at 16 and 20.
  auto png = qm::test::encoded(qm::test::patterned_image(2, 2));
  put_be32(png, 16, 30000);
  put_be32(png, 20, 30000);
  auto bmp = qm::test::encoded(qm::test::patterned_image(2, 2), "bmp");
  put_le32(bmp, 18, 40000);
  // A negative BMP height means that the rows run from top to bottom. The declared size has to
  // come out as 40000, not as a huge unsigned number.
  put_le32(bmp, 22, static_cast<std::uint32_t>(-40000));
  auto tga = qm::test::encoded(qm::test::patterned_image(2, 2), "tga");
  // TGA has 16-bit sizes, so 65535 is the largest it can declare.
  put_le16(tga, 12, 65535);
  put_le16(tga, 14, 65535);
  std::vector<std::uint8_t> gif = text_bytes("GIF89a");
  gif.resize(32);
  put_le16(gif, 6, 60000);
  put_le16(gif, 8, 60000);
  std::vector<std::uint8_t> psd = text_bytes("8BPS");
  psd.resize(40);
  // PSD puts the height before the width; both are equal here, so the order does not show.
  put_be32(psd, 14, 50000);
  put_be32(psd, 18, 50000);
  std::vector<std::uint8_t> pic = {0x53, 0x80, 0xF6, 0x34};
  pic.resize(100);
  pic[88] = 0xFF;
  pic[89] = 0xFF;
  pic[90] = 0xFF;
  pic[91] = 0xFF;
  std::vector<std::uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x04, 0x00, 0x00,
                                    0xFF, 0xC2, 0x00, 0x11, 0x08, 0xEA, 0x60, 0xEA, 0x60, 0x03};
  jpeg.resize(64);
  // The hdr sample declares unequal sides, height first, so swapping them would fail. The pnm
  // sample has a comment and a line break between its header fields, which the size reader has to
  // skip.
  const struct {
    const char* what;
    std::vector<std::uint8_t> bytes;
    std::uint32_t w, h;
  } cases[] = {
      {"png", png, 30000, 30000},
      {"bmp", bmp, 40000, 40000},
      {"tga", tga, 65535, 65535},
      {"gif", gif, 60000, 60000},
      {"psd", psd, 50000, 50000},
      {"pic", pic, 65535, 65535},
      {"pnm", text_bytes("P6 # c\n 40000 40000\n255\n"), 40000, 40000},
      {"hdr", text_bytes("#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 50000 +X 60000\n"), 60000,
       50000},
      {"jpeg", jpeg, 60000, 60000},
  };
  for (const auto& c : cases) {
    std::uint32_t w = 0;
    std::uint32_t h = 0;
    // Checked ahead of the decode, so that the refusal below comes with a size that was really
    // recognised and not merely with an unknown format.
    ASSERT_TRUE(qm::shared::image::declared_image_size(c.bytes.data(), c.bytes.size(), w, h)) << c.what;
    EXPECT_EQ(w, c.w) << c.what;
    EXPECT_EQ(h, c.h) << c.what;
    GuildMarkPixels out{};
    EXPECT_FALSE(qm::client::decode_guild_mark(c.bytes.data(), c.bytes.size(), out)) << c.what;
  }
}

// length is kept apart from bytes, so the cut sample can pass the start of a complete PNG and
// claim only 30 bytes of it. The empty sample is passed as a null pointer.
TEST(GuildMarkDecode, JunkAndEmptyBytesDecodeToNothing) {
  const auto png = qm::test::encoded(qm::test::patterned_image(19, 15));
  const struct {
    const char* what;
    std::vector<std::uint8_t> bytes;
    std::size_t length;
  } cases[] = {
      {"empty", {}, 0},
      {"text", text_bytes("not a picture at all"), 20},
      {"cut png", png, 30},
      {"png signature only", {png.begin(), png.begin() + 8}, 8},
      {"tiny", {0x89}, 1},
  };
  for (const auto& c : cases) {
    GuildMarkPixels out{};
    // A failed decode must leave the caller's pixels alone, and the marker value reveals any write
    // to the first byte.
    out[0] = 77;
    EXPECT_FALSE(qm::client::decode_guild_mark(c.bytes.empty() ? nullptr : c.bytes.data(),
                                               c.length, out))
        << c.what;
    EXPECT_EQ(out[0], 77) << c.what;
  }
}

// For tests that need neither a game nor a server. They share the name Ash and the process-wide
// cache, so each relies on starting with no mark under that name.
class GuildMarks : public ::testing::Test {
 protected:
  GuildMarkCache& cache = GuildMarkCache::instance();
  qm::test::FreshStatics fresh;
};

// Tries a null pointer with a length, a valid picture with length 0, and bytes that are no
// picture. None may create a mark, and a failed get_info must leave the caller's numbers as they
// were.
TEST_F(GuildMarks, StoringNothingUsableChangesNothing) {
  const std::vector<std::uint8_t> junk = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16,
                                          17, 18, 19, 20};
  const auto png = qm::test::encoded(qm::test::patterned_image(19, 15));
  cache.store("Ash", nullptr, 20);
  cache.store("Ash", png.data(), 0);
  cache.store("Ash", junk.data(), static_cast<std::uint16_t>(junk.size()));
  EXPECT_FALSE(cache.has("Ash"));
  int w = 19;
  int h = 15;
  EXPECT_FALSE(cache.get_info("Ash", w, h));
  EXPECT_EQ(w, 19);
  EXPECT_EQ(h, 15);
  EXPECT_FALSE(cache.was_requested("Ash")) << "storing never touches the requested set";
}

// The server's answer once made the window library's PNG decoder spin on the
// main thread; a cut answer is now dropped in bounded time.
TEST_F(GuildMarks, CutPngAnswerIsDroppedWithinASecond) {
  const std::vector<std::uint8_t> cut = qm::test::png_cut_squares();
  // The result is what the callback returns, so has() runs inside the time limit as well and
  // stored tells whether a mark came out of the cut bytes.
  const bool stored = qm::test::finishes_within(std::chrono::seconds(1), "storing a cut guild mark", [&] {
    cache.store("Ash", cut.data(), static_cast<std::uint16_t>(cut.size()));
    return cache.has("Ash");
  });
  EXPECT_FALSE(stored);
  GuildMarkPixels out{};
  out[0] = 77;
  // Decodes the same bytes directly too, so the time limit is checked on the decoder and not just
  // on the way through the cache.
  EXPECT_FALSE(qm::test::finishes_within(std::chrono::seconds(1), "decoding a cut guild mark", [&] {
    return qm::client::decode_guild_mark(cut.data(), cut.size(), out);
  }));
  EXPECT_EQ(out[0], 77);
}

TEST_F(GuildMarks, DrawingAMissingMarkDoesNothing) {
  // A null renderer is acceptable here because there is no mark to draw, and drawing must not
  // create an entry for the name.
  cache.draw(nullptr, "Ash", 0, 0, 1.0f);
  cache.draw(nullptr, "", 0, 0, 2.0f);
  EXPECT_FALSE(cache.has("Ash"));
}

// A request travels from the cache through the game's socket to a scripted server, whose received
// messages are then compared byte by byte. Nothing moves by itself: game and server advance only
// while a test pumps them.
class GuildMarkRequests : public ::testing::Test {
 protected:
  // Closes the connection while game and server are both still alive, ahead of the destruction of
  // the members.
  void TearDown() override { game.m_game_socket.reset(); }

  std::vector<qm::test::Bytes> mark_requests() const {
    std::vector<qm::test::Bytes> out;
    for (const auto& m : server.received()) {
      // The server may receive other messages as well, so only those with the id and type of a
      // mark request are kept. The size check comes first because the indexes reach up to 4.
      if (m.size() >= 6 && m[0] == 0x03 && m[3] == 0x1C && m[4] == 60) out.push_back(m);
    }
    return out;
  }
  // Lets the request reach the server; true once `count` arrived.
  bool arrived(std::size_t count) {
    return qm::test::pump_game_until(game, server,
                                     [&] { return mark_requests().size() >= count; });
  }

  qm::test::FreshStatics fresh;
  qm::test::SettingsHome home;
  qm::test::NetScriptedServer server;
  qm::test::TestGame game;
  GuildMarkCache& cache = GuildMarkCache::instance();
};

TEST_F(GuildMarkRequests, SentOncePerNameAndByteExact) {
  ASSERT_TRUE(qm::test::connect_game_to(game, server));
  // 41 bytes, so the message carries a cut name while the cache remembers the full one.
  const std::string long_name = std::string(37, 'L') + "tail";
  cache.request("Ash", &game);
  cache.request("Ash", &game);
  cache.request(long_name, &game);
  ASSERT_TRUE(arrived(2));
  // arrived() stops as soon as two requests are in. The extra rounds give a wrongly repeated third
  // one time to show up before the count is checked.
  for (int i = 0; i < 20; ++i) qm::test::pump_game_once(game, server);
  const auto got = mark_requests();
  ASSERT_EQ(got.size(), 2u);
  const auto ash = expected_request("Ash");
  const auto cut = expected_request(std::string(37, 'L'));
  EXPECT_EQ(got[0], qm::test::Bytes(ash.begin(), ash.end()));
  EXPECT_EQ(got[1], qm::test::Bytes(cut.begin(), cut.end()));
  EXPECT_TRUE(cache.was_requested(long_name)) << "the set keeps the whole name";
  // Since the whole name is the key, two names that differ only after byte 37 count as separate
  // requests, even though their messages are identical.
  EXPECT_FALSE(cache.was_requested(std::string(37, 'L')));
  EXPECT_FALSE(cache.has("Ash")) << "asking makes no mark";
}

// The connection is up, so silence can come only from the arguments. Neither call may mark its
// name as requested, or a later proper request for it would be suppressed.
TEST_F(GuildMarkRequests, NoGameOrNoNameSendsNothing) {
  ASSERT_TRUE(qm::test::connect_game_to(game, server));
  cache.request("Ash", nullptr);
  cache.request("", &game);
  for (int i = 0; i < 20; ++i) qm::test::pump_game_once(game, server);
  EXPECT_TRUE(mark_requests().empty());
  EXPECT_FALSE(cache.was_requested("Ash"));
  EXPECT_FALSE(cache.was_requested(""));
}

// After a server change the game has no game socket for a while: the request
// goes nowhere, is not counted, and is made once the socket is back.
TEST_F(GuildMarkRequests, UnsentRequestIsAskedAgainLater) {
  ASSERT_EQ(game.m_game_socket, nullptr);
  cache.request("Ash", &game);
  EXPECT_FALSE(cache.was_requested("Ash"));
  ASSERT_TRUE(qm::test::connect_game_to(game, server));
  cache.request("Ash", &game);
  EXPECT_TRUE(cache.was_requested("Ash"));
  ASSERT_TRUE(arrived(1));
  // Exactly one, so the attempt without a socket was not queued and sent afterwards.
  EXPECT_EQ(mark_requests().size(), 1u);
}

}  // namespace
