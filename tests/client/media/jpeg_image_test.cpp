// Replay frames wait as JPEG pictures: what goes in comes back at its size
// and close to its colours, and nothing that is not a picture decodes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "client/media/jpeg_image.h"

namespace {

using qm::client::media::decode_jpeg;
using qm::client::media::encode_jpeg;
using qm::client::media::RgbaPicture;

TEST(JpegImage, RoundTripKeepsSizeAndColour) {
  const int width = 40;
  const int height = 24;
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
  for (std::size_t i = 0; i < rgba.size(); i += 4) {
    rgba[i] = 200;
    rgba[i + 1] = 60;
    rgba[i + 2] = 30;
    rgba[i + 3] = 255;
  }
  // The result is a byte vector, and the size is asserted before indexing because an empty or tiny
  // result would make jpeg[0] and jpeg[1] reads past the end.
  const std::vector<std::uint8_t> jpeg = encode_jpeg(rgba.data(), width, height, 90);
  ASSERT_GT(jpeg.size(), 4u);
  EXPECT_EQ(jpeg[0], 0xFF);
  EXPECT_EQ(jpeg[1], 0xD8);

  RgbaPicture picture;
  ASSERT_TRUE(decode_jpeg(jpeg.data(), jpeg.size(), picture));
  EXPECT_EQ(picture.width, width);
  EXPECT_EQ(picture.height, height);
  ASSERT_EQ(picture.pixels.size(), rgba.size());
  // Byte offset of the centre pixel: row 12, column 20 gives (12 * 40 + 20) * 4 = 2000. JPEG is
  // lossy, so the colours get a tolerance of 6; it stores no alpha, so the decoder has to fill in
  // 255 exactly.
  const std::size_t middle = (static_cast<std::size_t>(height / 2) * width + width / 2) * 4;
  EXPECT_NEAR(picture.pixels[middle], 200, 6);
  EXPECT_NEAR(picture.pixels[middle + 1], 60, 6);
  EXPECT_NEAR(picture.pixels[middle + 2], 30, 6);
  EXPECT_EQ(picture.pixels[middle + 3], 255);
}

TEST(JpegImage, NothingIsMadeOfNoPictureAndNothingReadFromNoise) {
  const std::uint8_t pixel[4] = {1, 2, 3, 4};
  // A null source, a zero width and a negative height each give an empty vector.
  EXPECT_TRUE(encode_jpeg(nullptr, 4, 4, 90).empty());
  EXPECT_TRUE(encode_jpeg(pixel, 0, 1, 90).empty());
  EXPECT_TRUE(encode_jpeg(pixel, 1, -1, 90).empty());

  const std::vector<std::uint8_t> good = encode_jpeg(pixel, 1, 1, 90);
  ASSERT_FALSE(good.empty());
  RgbaPicture picture;
  // The 7 is a marker: both refused reads must leave it alone, and the good read into the same
  // object must then replace it with 1.
  picture.width = 7;
  const std::vector<std::uint8_t> noise = {0xFF, 0xD8, 0xFF, 0x00, 0x12, 0x34};
  EXPECT_FALSE(decode_jpeg(noise.data(), noise.size(), picture));
  EXPECT_FALSE(decode_jpeg(nullptr, 10, picture));
  EXPECT_EQ(picture.width, 7) << "a failed read leaves the picture as it was";
  EXPECT_TRUE(decode_jpeg(good.data(), good.size(), picture));
  EXPECT_EQ(picture.width, 1);
}

}  // namespace
