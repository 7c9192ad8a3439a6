/*
 * Holds an RGBA picture in memory, draws shapes into it and turns it into a PNG file. Fills and
 * lines end in blend, and both blend and set drop points outside the picture, so callers may draw
 * past the edges. Alpha is stored beside the colours, not multiplied into them, and 0 means clear,
 * which outline and draw test for. The colour helpers round through level, which caps their
 * channels. write_png has encode_png pack the rows with zlib before it opens the file.
 */
#include "tools/dev_world/art_canvas.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>
#include <string>

#include "client/effects/lighting/mix32.h"

namespace qm::dev_world {

namespace {

// Rounds first, then clamps to 0..240: 254.6 gives 240 and -3 gives 0. clamp needs one type, hence
// the long limits to match lround.
std::uint8_t level(float value) {
  return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, long{kArtMaxLevel}));
}

}  // namespace

Rgb8 hsv_colour(float hue, float saturation, float value) {
  // fmod keeps the sign, so adding 360 and taking it again brings the hue into range: -30 becomes
  // 330 and 750 becomes 30.
  hue = std::fmod(std::fmod(hue, 360.0f) + 360.0f, 360.0f);
  const float c = value * saturation;
  // x is the channel between the strongest and the weakest, and m then lifts all three. At hue 90,
  // x is half of c; saturation 0.45 and value 0.55 give (109, 140, 77).
  const float x = c * (1.0f - std::fabs(std::fmod(hue / 60.0f, 2.0f) - 1.0f));
  const float m = value - c;
  float r = 0.0f, g = 0.0f, b = 0.0f;
  switch (static_cast<int>(hue / 60.0f)) {
    case 0: r = c; g = x; break;
    case 1: r = x; g = c; break;
    case 2: g = c; b = x; break;
    case 3: g = x; b = c; break;
    case 4: r = x; b = c; break;
    default: r = c; b = x; break;
  }
  return {level((r + m) * 255.0f), level((g + m) * 255.0f), level((b + m) * 255.0f)};
}

Rgb8 scaled(Rgb8 colour, float factor) {
  return {level(colour.r * factor), level(colour.g * factor), level(colour.b * factor)};
}

Rgb8 blended(Rgb8 a, Rgb8 b, float t) {
  const auto mix = [t](std::uint8_t p, std::uint8_t q) { return level(p + (q - p) * t); };
  return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b)};
}

// Sizes under 1 become 1, so pixels_ never starts empty. width_ and height_ must stay declared
// before pixels_, since members are initialised in that order and its size comes from them. All
// zeros means clear.
Canvas::Canvas(int width, int height)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0) {}

void Canvas::set(int x, int y, Rgb8 colour, std::uint8_t alpha) {
  if (!inside(x, y)) return;
  std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
  p[0] = colour.r;
  p[1] = colour.g;
  p[2] = colour.b;
  p[3] = alpha;
}

void Canvas::blend(int x, int y, Rgb8 colour, std::uint8_t alpha) {
  if (!inside(x, y) || alpha == 0) return;
  std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
  if (alpha == 255 || p[3] == 0) {
    set(x, y, colour, alpha);
    return;
  }
  // Alpha 0 has returned above, so out is above 0 and can divide. Alpha 128 over alpha 128 gives
  // 192; a channel of 200 at alpha 128 over an opaque 100 gives 150.
  const float a = alpha / 255.0f;
  const float b = p[3] / 255.0f;
  const float out = a + b * (1.0f - a);
  const auto over = [&](std::uint8_t top, std::uint8_t under) {
    return static_cast<std::uint8_t>(std::lround((top * a + under * b * (1.0f - a)) / out));
  };
  p[0] = over(colour.r, p[0]);
  p[1] = over(colour.g, p[1]);
  p[2] = over(colour.b, p[2]);
  p[3] = static_cast<std::uint8_t>(std::lround(out * 255.0f));
}

void Canvas::fill_rect(int x, int y, int w, int h, Rgb8 colour, std::uint8_t alpha) {
  for (int py = std::max(y, 0); py < std::min(y + h, height_); ++py) {
    for (int px = std::max(x, 0); px < std::min(x + w, width_); ++px) blend(px, py, colour, alpha);
  }
}

void Canvas::frame_rect(int x, int y, int w, int h, Rgb8 colour, std::uint8_t alpha) {
  if (w <= 0 || h <= 0) return;
  fill_rect(x, y, w, 1, colour, alpha);
  if (h > 1) fill_rect(x, y + h - 1, w, 1, colour, alpha);
  // The sides leave out the corner rows, and the checks on w and h skip a repeated edge, so no
  // pixel is blended twice and a half-clear border stays even.
  fill_rect(x, y + 1, 1, h - 2, colour, alpha);
  if (w > 1) fill_rect(x + w - 1, y + 1, 1, h - 2, colour, alpha);
}

void Canvas::fill_ellipse(float cx, float cy, float rx, float ry, Rgb8 colour, std::uint8_t alpha) {
  if (rx <= 0.0f || ry <= 0.0f) return;
  const int y0 = std::max(0, static_cast<int>(std::floor(cy - ry)));
  const int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(cy + ry)));
  const int x0 = std::max(0, static_cast<int>(std::floor(cx - rx)));
  const int x1 = std::min(width_ - 1, static_cast<int>(std::ceil(cx + rx)));
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      // Half a pixel is added to reach the pixel's centre, so a circle at 32 with radius 28 covers
      // columns 4 to 59, evenly on both sides.
      const float dx = (x + 0.5f - cx) / rx;
      const float dy = (y + 0.5f - cy) / ry;
      if (dx * dx + dy * dy <= 1.0f) blend(x, y, colour, alpha);
    }
  }
}

void Canvas::fill_polygon(const std::vector<ArtPoint>& points, Rgb8 colour, std::uint8_t alpha) {
  if (points.size() < 3) return;
  for (int y = 0; y < height_; ++y) {
    const float sy = y + 0.5f;
    std::vector<float> crossings;
    for (std::size_t i = 0; i < points.size(); ++i) {
      const ArtPoint& a = points[i];
      const ArtPoint& b = points[(i + 1) % points.size()];
      // Counting an end that lies on the scan line as above it makes shared corners count
      // consistently, keeps the number of crossings even and skips level edges, which would divide
      // by zero below.
      if ((a.y <= sy) == (b.y <= sy)) continue;
      crossings.push_back(a.x + (sy - a.y) * (b.x - a.x) / (b.y - a.y));
    }
    std::sort(crossings.begin(), crossings.end());
    // Sorted crossings pair up as enter and leave, so a shape that bends inward can get several
    // spans in a row. For a triangle (32, 6), (58, 34), (6, 34), row 20 crosses at 18.54 and 45.46
    // and fills columns 19 to 44.
    for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
      for (int x = std::max(0, static_cast<int>(std::ceil(crossings[i] - 0.5f)));
           x < width_ && x + 0.5f <= crossings[i + 1]; ++x) {
        blend(x, y, colour, alpha);
      }
    }
  }
}

void Canvas::line(int x0, int y0, int x1, int y1, Rgb8 colour, std::uint8_t alpha) {
  const int dx = std::abs(x1 - x0);
  const int dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1;
  const int sy = y0 < y1 ? 1 : -1;
  int error = dx + dy;
  for (;;) {
    blend(x0, y0, colour, alpha);
    if (x0 == x1 && y0 == y1) break;
    // Both tests use the error from before either step, so a diagonal move can change x and y
    // together. Both end points are drawn, and equal ones give a single pixel.
    const int e2 = 2 * error;
    if (e2 >= dy) {
      error += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      error += dx;
      y0 += sy;
    }
  }
}

void Canvas::outline(Rgb8 colour) {
  // Edges are collected first: colouring in the same pass would make new pixels count as drawn and
  // spread the outline on. Outside reads as clear, so a shape touching the border gets no rim on
  // that side.
  std::vector<std::uint8_t> edge(static_cast<std::size_t>(width_) * height_, 0);
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      if (alpha_at(x, y) != 0) continue;
      const bool next_to_drawn = alpha_at(x - 1, y) != 0 || alpha_at(x + 1, y) != 0 ||
                                 alpha_at(x, y - 1) != 0 || alpha_at(x, y + 1) != 0;
      if (next_to_drawn) edge[static_cast<std::size_t>(y) * width_ + x] = 1;
    }
  }
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      if (edge[static_cast<std::size_t>(y) * width_ + x] != 0) set(x, y, colour);
    }
  }
}

// `other` must be a different canvas, as its pixels are read while this one changes.
void Canvas::draw(const Canvas& other, int x, int y) {
  const std::vector<std::uint8_t>& source = other.rgba();
  for (int py = 0; py < other.height(); ++py) {
    for (int px = 0; px < other.width(); ++px) {
      const std::uint8_t* p = &source[(static_cast<std::size_t>(py) * other.width() + px) * 4];
      if (p[3] != 0) blend(x + px, y + py, Rgb8{p[0], p[1], p[2]}, p[3]);
    }
  }
}

Canvas Canvas::upscaled(int k) const {
  k = std::max(k, 1);
  Canvas out(width_ * k, height_ * k);
  for (int y = 0; y < out.height(); ++y) {
    for (int x = 0; x < out.width(); ++x) {
      const Rgba8 p = at(x / k, y / k);
      out.set(x, y, p.rgb, p.a);
    }
  }
  return out;
}

void Canvas::darken(float factor) {
  for (std::size_t i = 0; i + 3 < pixels_.size(); i += 4) {
    for (std::size_t c = 0; c < 3; ++c) {
      pixels_[i + c] = static_cast<std::uint8_t>(std::clamp(std::lround(pixels_[i + c] * factor), 0L, 255L));
    }
  }
}

namespace {

void put_be32(qm::test::Bytes& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void put_chunk(qm::test::Bytes& out, const char (&type)[5], const qm::test::Bytes& data) {
  put_be32(out, static_cast<std::uint32_t>(data.size()));
  // Taken after the length, because the checksum covers type and data but not the length. type
  // ends with a zero byte, so just four of its five are copied.
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  const uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
  put_be32(out, static_cast<std::uint32_t>(crc));
}

}  // namespace

qm::test::Bytes encode_png(const Canvas& canvas) {
  const auto w = static_cast<std::uint32_t>(canvas.width());
  const auto h = static_cast<std::uint32_t>(canvas.height());
  // Each row starts with its filter byte: none.
  qm::test::Bytes rows;
  rows.reserve(static_cast<std::size_t>(h) * (w * 4 + 1));
  for (std::uint32_t y = 0; y < h; ++y) {
    rows.push_back(0);
    const auto* row = canvas.rgba().data() + static_cast<std::size_t>(y) * w * 4;
    rows.insert(rows.end(), row, row + static_cast<std::size_t>(w) * 4);
  }
  // compressBound gives the largest size the result can need; compress2 then sets packed_size to
  // the real one, and the resize drops the unused tail.
  uLongf packed_size = compressBound(static_cast<uLong>(rows.size()));
  qm::test::Bytes packed(packed_size);
  if (compress2(packed.data(), &packed_size, rows.data(), static_cast<uLong>(rows.size()), 3) != Z_OK) {
    throw std::runtime_error("cannot compress a placeholder picture");
  }
  packed.resize(packed_size);

  qm::test::Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  qm::test::Bytes header;
  put_be32(header, w);
  put_be32(header, h);
  // 8 bits a channel, RGBA, the standard compression, filtering and no interlace.
  header.insert(header.end(), {8, 6, 0, 0, 0});
  put_chunk(png, "IHDR", header);
  put_chunk(png, "IDAT", packed);
  put_chunk(png, "IEND", {});
  return png;
}

void write_png(const Canvas& canvas, const std::filesystem::path& path) {
  if (!path.parent_path().empty()) std::filesystem::create_directories(path.parent_path());
  const qm::test::Bytes png = encode_png(canvas);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

float art_noise(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  const std::uint32_t v = mix32(mix32(mix32(a + 0x9E3779B9u) ^ b) + c * 0x85EBCA6Bu);
  // The 24 bits left after the shift fit a float exactly, so the largest value is 16777215 /
  // 16777216 and 1 is never reached.
  return static_cast<float>(v >> 8) / 16777216.0f;
}

}  // namespace qm::dev_world
