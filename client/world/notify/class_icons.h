// The class emblems built into the client: nine small PNG pictures, decoded
// once on first use and handed out as RGBA pixels by class number (1..9).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

inline constexpr std::size_t kClassIconCount = 9;

struct ClassIconPicture {
  const unsigned char* bytes;
  std::size_t length;
};

// The encoded pictures, class 1 first.
const std::array<ClassIconPicture, kClassIconCount>& class_icon_pictures();

struct ClassIconPixels {
  // Row by row, four bytes (red, green, blue, alpha) a pixel.
  std::vector<std::uint8_t> rgba;
  std::int32_t width = 0;
  std::int32_t height = 0;
};

class ClassIcons {
 public:
  using Pictures = std::array<ClassIconPicture, kClassIconCount>;

  // The one set over the built-in pictures.
  static ClassIcons& instance();
  // A set over other pictures (the built-in ones are given to instance()).
  explicit ClassIcons(const Pictures& pictures) : pictures_(pictures) {}

  // Null for a class outside 1..9 and for a picture that did not decode.
  const ClassIconPixels* get(int class_number);

 private:
  void decode_all();

  Pictures pictures_;
  bool decoded_ = false;
  std::array<ClassIconPixels, kClassIconCount> icons_{};
};
