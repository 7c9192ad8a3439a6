// The records of the monster effect files and the readers that build them
// from JSON text: frame slices, clips, releases and the attack and magic
// animation sets. Pure; the loading of files and pages is elsewhere.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace monster_fx {

// Source rectangle in page `page` and the offset of its top-left corner from
// the anchor, in image pixels.
struct Slice {
  std::int32_t page = 0;
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t w = 0;
  std::int32_t h = 0;
  std::int32_t ox = 0;
  std::int32_t oy = 0;
  bool operator==(const Slice&) const = default;
};

using Frame = std::vector<Slice>;
using FrameList = std::vector<Frame>;

struct Clip {
  std::int32_t ms = 66;
  FrameList frames;
};

struct Release {
  std::int32_t ms = 0;
  // Per direction 1..8 (element d - 1): the release point from the monster's
  // point, in pixels, not scaled.
  std::array<std::array<std::int32_t, 2>, 8> from{};
};

struct AnimBlock {
  bool present = false;
  std::int32_t ms = 66;
  std::array<FrameList, 8> dirs;  // directions 1..8
  std::vector<std::int32_t> shake_ms;
  bool has_projectile = false;
  std::vector<Release> releases;
  float speed = 0.5f;  // pixels per millisecond
  bool rotate = false;
  Clip fly;
  Clip hit;
};

// The content of one effect file before its pages are read.
struct ParsedFile {
  std::int32_t type_id = 0;
  float scale = 1.0f;
  bool has_pages = false;
  // Entries that are not strings stay empty: a missing page.
  std::vector<std::optional<std::string>> pages;
  AnimBlock attack;
  AnimBlock magic;
};

// Nullopt when the text is not JSON, not an object, lacks an integer
// type_id or holds a value of the wrong type; `error` then says why.
std::optional<ParsedFile> parse_file(std::string_view text, std::string* error = nullptr);

// The file's type_id (16 bits, sign-extended), without reading the rest.
std::optional<std::int32_t> effect_type_of(std::string_view text);

// The readers behind parse_file, on the JSON text of one value.
AnimBlock parse_anim_text(std::string_view text);
FrameList parse_frames_text(std::string_view text);
// The frame list reader on a parsed value (other files of the same frame form).
FrameList parse_frames_value(const nlohmann::json& value);

}  // namespace monster_fx
