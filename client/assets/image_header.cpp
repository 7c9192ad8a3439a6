#include "client/assets/image_header.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace qm::shared::image {

namespace {

std::uint32_t be16(const std::uint8_t* p) { return (std::uint32_t{p[0]} << 8) | p[1]; }
std::uint32_t le16(const std::uint8_t* p) { return (std::uint32_t{p[1]} << 8) | p[0]; }
std::uint32_t be32(const std::uint8_t* p) { return (be16(p) << 16) | be16(p + 2); }
std::uint32_t le32(const std::uint8_t* p) { return (le16(p + 2) << 16) | le16(p); }

bool starts_with(const std::uint8_t* bytes, std::size_t length, std::string_view magic) {
  return length >= magic.size() && std::memcmp(bytes, magic.data(), magic.size()) == 0;
}

// The largest frame a JPEG declares anywhere in the bytes (every start-of-
// frame marker counts, so a second frame cannot slip past the limit).
bool jpeg_size(const std::uint8_t* bytes, std::size_t length, std::uint32_t& w,
               std::uint32_t& h) {
  bool found = false;
  for (std::size_t i = 2; i + 9 <= length; ++i) {
    if (bytes[i] != 0xFF) continue;
    const std::uint8_t m = bytes[i + 1];
    if (m < 0xC0 || m > 0xCF || m == 0xC4 || m == 0xC8 || m == 0xCC) continue;
    found = true;
    h = std::max(h, be16(bytes + i + 5));
    w = std::max(w, be16(bytes + i + 7));
  }
  return found;
}

// "P5"/"P6" then width and height as decimal text, with # comments.
bool pnm_size(const std::uint8_t* bytes, std::size_t length, std::uint32_t& w,
              std::uint32_t& h) {
  std::size_t i = 2;
  std::uint32_t values[2] = {0, 0};
  for (std::uint32_t& value : values) {
    while (i < length) {
      if (bytes[i] == '#') {
        while (i < length && bytes[i] != '\n' && bytes[i] != '\r') ++i;
      } else if (bytes[i] == ' ' || (bytes[i] >= '\t' && bytes[i] <= '\r')) {
        ++i;
      } else {
        break;
      }
    }
    if (i >= length || bytes[i] < '0' || bytes[i] > '9') return false;
    std::uint64_t v = 0;
    while (i < length && bytes[i] >= '0' && bytes[i] <= '9') {
      v = std::min<std::uint64_t>(v * 10 + (bytes[i] - '0'), 0xFFFFFFFFu);
      ++i;
    }
    value = static_cast<std::uint32_t>(v);
  }
  w = values[0];
  h = values[1];
  return true;
}

// Header lines up to an empty one, then "-Y height +X width".
bool hdr_size(const std::uint8_t* bytes, std::size_t length, std::uint32_t& w,
              std::uint32_t& h) {
  const std::string_view text(reinterpret_cast<const char*>(bytes), length);
  const std::size_t blank = text.find("\n\n");
  if (blank == std::string_view::npos) return false;
  std::string_view rest = text.substr(blank + 2);
  rest = rest.substr(0, rest.find('\n'));
  std::uint64_t numbers[2] = {0, 0};
  int n = 0;
  for (std::size_t i = 0; i < rest.size() && n < 2;) {
    if (rest[i] < '0' || rest[i] > '9') {
      ++i;
      continue;
    }
    std::uint64_t v = 0;
    while (i < rest.size() && rest[i] >= '0' && rest[i] <= '9') {
      v = std::min<std::uint64_t>(v * 10 + static_cast<std::uint64_t>(rest[i] - '0'), 0xFFFFFFFFu);
      ++i;
    }
    numbers[n++] = v;
  }
  if (n < 2) return false;
  h = static_cast<std::uint32_t>(numbers[0]);
  w = static_cast<std::uint32_t>(numbers[1]);
  return true;
}

}  // namespace

bool declared_image_size(const std::uint8_t* bytes, std::size_t length, std::uint32_t& width,
                         std::uint32_t& height) {
  if (bytes == nullptr) return false;
  std::uint32_t w = 0;
  std::uint32_t h = 0;
  bool known = false;
  if (starts_with(bytes, length, "\x89PNG\r\n\x1a\n")) {
    if (length < 24) return false;
    w = be32(bytes + 16);
    h = be32(bytes + 20);
    known = true;
  } else if (length >= 2 && bytes[0] == 0xFF && bytes[1] == 0xD8) {
    known = jpeg_size(bytes, length, w, h);
  } else if (starts_with(bytes, length, "BM")) {
    if (length < 26) return false;
    if (le32(bytes + 14) == 12) {
      w = le16(bytes + 18);
      h = le16(bytes + 20);
    } else {
      const auto sw = static_cast<std::int32_t>(le32(bytes + 18));
      const auto sh = static_cast<std::int32_t>(le32(bytes + 22));
      w = sw < 0 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(sw);
      h = sh == INT32_MIN ? 0xFFFFFFFFu : static_cast<std::uint32_t>(sh < 0 ? -sh : sh);
    }
    known = true;
  } else if (starts_with(bytes, length, "GIF8")) {
    if (length < 10) return false;
    w = le16(bytes + 6);
    h = le16(bytes + 8);
    known = true;
  } else if (starts_with(bytes, length, "8BPS")) {
    if (length < 22) return false;
    h = be32(bytes + 14);
    w = be32(bytes + 18);
    known = true;
  } else if (starts_with(bytes, length, "\x53\x80\xF6\x34")) {
    if (length < 92) return false;
    w = be16(bytes + 88);
    h = be16(bytes + 90);
    known = true;
  } else if (starts_with(bytes, length, "P5") || starts_with(bytes, length, "P6")) {
    known = pnm_size(bytes, length, w, h);
  } else if (starts_with(bytes, length, "#?")) {
    known = hdr_size(bytes, length, w, h);
  } else if (length >= 18) {
    // Targa has no signature: the loader tries it last.
    w = le16(bytes + 12);
    h = le16(bytes + 14);
    known = true;
  }
  if (!known) return false;
  width = w;
  height = h;
  return true;
}

}  // namespace qm::shared::image
