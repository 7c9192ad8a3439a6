// The built-in class emblems decode to 51 x 51 RGBA pictures; a picture that
// does not decode leaves its class without an icon.
#include "client/world/notify/class_icons.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "tests/support/net_log_capture.h"

namespace {

TEST(ClassIconsTest, NineBuiltInPicturesDecodeToDistinct51By51Icons) {
  ClassIcons& icons = ClassIcons::instance();
  std::array<const ClassIconPixels*, kClassIconCount> all{};
  for (int c = 1; c <= static_cast<int>(kClassIconCount); ++c) {
    const ClassIconPixels* icon = icons.get(c);
    ASSERT_NE(icon, nullptr) << c;
    EXPECT_EQ(icon->width, 51) << c;
    EXPECT_EQ(icon->height, 51) << c;
    EXPECT_EQ(icon->rgba.size(), 51u * 51u * 4u) << c;
    // Transparent corners around an opaque badge.
    EXPECT_EQ(icon->rgba[3], 0) << c;
    EXPECT_EQ(icon->rgba[(25 * 51 + 25) * 4 + 3], 255) << c;
    all[std::size_t(c - 1)] = icon;
  }
  for (std::size_t a = 0; a < all.size(); ++a) {
    for (std::size_t b = a + 1; b < all.size(); ++b) {
      EXPECT_NE(all[a]->rgba, all[b]->rgba) << a + 1 << " and " << b + 1;
    }
  }
  EXPECT_EQ(icons.get(4), all[3]);
}

TEST(ClassIconsTest, ClassesOutsideOneToNineHaveNoIcon) {
  for (const int c : {0, 10, -1, 255, 1 << 30}) EXPECT_EQ(ClassIcons::instance().get(c), nullptr) << c;
}

TEST(ClassIconsTest, PictureThatDoesNotDecodeIsLoggedAndLeftEmpty) {
  qm::test::LogCapture log;
  static const unsigned char kNotAPicture[] = {0x89, 'P', 'N', 'G', 0, 1, 2, 3};
  ClassIcons::Pictures pictures = class_icon_pictures();
  pictures[1] = {kNotAPicture, sizeof kNotAPicture};
  pictures[4] = {nullptr, 0};
  ClassIcons icons(pictures);
  EXPECT_NE(icons.get(1), nullptr);
  EXPECT_EQ(icons.get(2), nullptr);
  EXPECT_EQ(icons.get(5), nullptr);
  EXPECT_NE(icons.get(9), nullptr);
  // Decoded once: asking again does not try (or log) again.
  EXPECT_EQ(icons.get(2), nullptr);
  EXPECT_EQ(log.count("class icon 2 could not be decoded"), 1u);
  EXPECT_EQ(log.count("class icon 5 could not be decoded"), 1u);
  EXPECT_EQ(log.count("could not be decoded"), 2u);
}

}  // namespace
