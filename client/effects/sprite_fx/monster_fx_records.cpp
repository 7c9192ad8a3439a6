/*
 * Turns the JSON text of an effect file into plain records, without shared state. Layout is read
 * leniently: a missing or misshapen array or object leaves its defaults. Named scalar keys are
 * strict: a wrong type throws WrongType, which parse_file and parse_anim_text catch, so it does
 * not reach their callers. parse_file settles the type id first, then reads scale, pages and the
 * two animation sets, whose pictures go through parse_frames, parse_frame and parse_slice.
 */
#include "client/effects/sprite_fx/monster_fx_records.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

namespace monster_fx {

namespace {

using nlohmann::json;

// The flight time is distance divided by speed, so speed must stay above zero; at this floor 320
// pixels take 6400 ms.
constexpr float kMinSpeed = 0.05f;

// A value of the wrong type makes the whole file unusable.
struct WrongType {
  std::string what;
};

[[noreturn]] void wrong_type(const char* key, const char* wanted, const json& value) {
  throw WrongType{std::string("\"") + key + "\" must be " + wanted + ", but is " + value.type_name()};
}

// Integers as the JSON library converts them (floats truncate, booleans are
// 0 and 1), held in range so the cast cannot overflow.
std::int32_t clamp_int(double d) {
  // std::clamp passes NaN through, and casting NaN to an integer is undefined.
  if (std::isnan(d)) return 0;
  return static_cast<std::int32_t>(std::clamp(d, -2147483648.0, 2147483647.0));
}

std::int32_t int_of(const json& value) {
  // Tested first because is_number_integer is also true for unsigned values, and a huge one read
  // as signed would turn negative. 4294967295 becomes 2147483647.
  if (value.is_number_unsigned()) {
    return static_cast<std::int32_t>(std::min<std::uint64_t>(value.get<std::uint64_t>(), 2147483647u));
  }
  if (value.is_number_integer()) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value.get<std::int64_t>(), INT32_MIN, INT32_MAX));
  }
  if (value.is_number_float()) return clamp_int(value.get<double>());
  if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
  return 0;
}

// Named keys accept booleans as numbers; array elements are tested with is_number and do not.
bool numeric(const json& value) { return value.is_number() || value.is_boolean(); }

// The fallback serves an absent key. A key that is present but null is a wrong type and throws.
std::int32_t int_key(const json& object, const char* key, std::int32_t fallback) {
  const auto it = object.find(key);
  if (it == object.end()) return fallback;
  if (!numeric(*it)) wrong_type(key, "a number", *it);
  return int_of(*it);
}

float float_key(const json& object, const char* key, float fallback) {
  const auto it = object.find(key);
  if (it == object.end()) return fallback;
  if (!numeric(*it)) wrong_type(key, "a number", *it);
  if (it->is_boolean()) return it->get<bool>() ? 1.0f : 0.0f;
  const double d = it->get<double>();
  if (std::isnan(d)) return 0.0f;
  // A double beyond float's range cannot be cast safely, so 1e300 becomes the largest float.
  constexpr double kMax = std::numeric_limits<float>::max();
  return static_cast<float>(std::clamp(d, -kMax, kMax));
}

bool bool_key(const json& object, const char* key, bool fallback) {
  const auto it = object.find(key);
  if (it == object.end()) return fallback;
  // Stricter than the number keys: 0 and 1 are refused here.
  if (!it->is_boolean()) wrong_type(key, "a boolean", *it);
  return it->get<bool>();
}

// Zero and negative durations become 1, so frame times can be divided by.
std::int32_t frame_ms(std::int32_t ms) { return ms < 2 ? 1 : ms; }

// [page, x, y, w, h, ox, oy]; missing or non-number elements are 0.
std::optional<Slice> parse_slice(const json& value) {
  std::array<std::int32_t, 7> v{};
  for (std::size_t i = 0; i < v.size() && i < value.size(); ++i) {
    if (value[i].is_number()) v[i] = int_of(value[i]);
  }
  // A slice without area is dropped; [0, 0, 0, 32] has no height and ends here.
  if (v[3] <= 0 || v[4] <= 0) return std::nullopt;
  return Slice{v[0], v[1], v[2], v[3], v[4], v[5], v[6]};
}

// The first element decides the form: an array means a list of slices, anything else means the
// value itself is one slice, such as [0, 0, 0, 32, 48, -16, -48].
Frame parse_frame(const json& value) {
  Frame frame;
  if (!value.is_array() || value.empty()) return frame;
  if (value[0].is_array()) {
    for (const json& slice : value) {
      if (!slice.is_array()) continue;
      if (auto p = parse_slice(slice)) frame.push_back(*p);
    }
  } else if (auto p = parse_slice(value)) {
    frame.push_back(*p);
  }
  return frame;
}

FrameList parse_frames(const json& value) {
  FrameList frames;
  if (!value.is_array()) return frames;
  frames.reserve(value.size());
  // An unusable frame stays as an empty entry. Dropping it would shift the later frames to earlier
  // times.
  for (const json& frame : value) frames.push_back(parse_frame(frame));
  return frames;
}

// Without exactly eight entries all offsets are zero; a bad pair zeroes its own direction alone.
std::array<std::array<std::int32_t, 2>, 8> parse_from(const json& object) {
  std::array<std::array<std::int32_t, 2>, 8> from{};
  const auto it = object.find("from");
  if (it == object.end() || !it->is_array() || it->size() != 8) return from;
  for (std::size_t d = 0; d < 8; ++d) {
    const json& pair = (*it)[d];
    if (pair.is_array() && pair.size() >= 2 && pair[0].is_number() && pair[1].is_number()) {
      from[d] = {int_of(pair[0]), int_of(pair[1])};
    }
  }
  return from;
}

Clip parse_clip(const json& value) {
  Clip clip;
  if (!value.is_object()) return clip;
  clip.ms = frame_ms(int_key(value, "ms", clip.ms));
  if (const auto it = value.find("frames"); it != value.end()) clip.frames = parse_frames(*it);
  return clip;
}

// Tests for entries, not pictures: a list of blank frames counts.
bool any_frame(const std::array<FrameList, 8>& dirs) {
  return std::any_of(dirs.begin(), dirs.end(), [](const FrameList& f) { return !f.empty(); });
}

AnimBlock parse_anim(const json& object) {
  AnimBlock block;
  block.ms = frame_ms(int_key(object, "ms", block.ms));
  // Any other number of directions is ignored as a whole, since the position in the array is the
  // direction.
  if (const auto it = object.find("dirs"); it != object.end() && it->is_array() && it->size() == 8) {
    for (std::size_t d = 0; d < 8; ++d) block.dirs[d] = parse_frames((*it)[d]);
  }
  if (const auto it = object.find("shake_ms"); it != object.end() && it->is_array()) {
    for (const json& value : *it) {
      if (value.is_number()) block.shake_ms.push_back(int_of(value));
    }
  }
  if (const auto it = object.find("projectile"); it != object.end() && it->is_object()) {
    const json& p = *it;
    const float speed = float_key(p, "speed", block.speed);
    block.speed = speed > kMinSpeed ? speed : kMinSpeed;
    block.rotate = bool_key(p, "rotate", false);
    if (const auto r = p.find("releases"); r != p.end() && r->is_array()) {
      for (const json& entry : *r) {
        if (!entry.is_object()) continue;
        block.releases.push_back({int_key(entry, "ms", 0), parse_from(entry)});
      }
    }
    // Without a usable release list the projectile's own keys give one release, at 0 ms by
    // default, so a projectile is thrown at least once.
    if (block.releases.empty()) block.releases.push_back({int_key(p, "release_ms", 0), parse_from(p)});
    if (const auto f = p.find("fly"); f != p.end()) block.fly = parse_clip(*f);
    if (const auto h = p.find("hit"); h != p.end()) block.hit = parse_clip(*h);
  }
  // Depends on pictures, not on the key: a projectile object without fly or hit frames does not
  // count.
  block.has_projectile = !block.fly.frames.empty() || !block.hit.frames.empty();
  block.present = any_frame(block.dirs) || block.has_projectile;
  return block;
}

// The final false turns off exceptions: broken text gives a discarded value, which is neither
// object nor array and so fails the callers' checks.
json parse_json(std::string_view text) { return json::parse(text.begin(), text.end(), nullptr, false); }

std::optional<std::int32_t> type_of(const json& document) {
  if (!document.is_object()) return std::nullopt;
  const auto it = document.find("type_id");
  if (it == document.end() || !it->is_number_integer()) return std::nullopt;
  // 16-bit, sign-extended.
  const std::int64_t raw = it->is_number_unsigned() ? static_cast<std::int64_t>(it->get<std::uint64_t>())
                                                    : it->get<std::int64_t>();
  // Keeps the low 16 bits: 65535 becomes -1 and 65546 becomes 10.
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(raw & 0xFFFF));
}

}  // namespace

std::optional<ParsedFile> parse_file(std::string_view text, std::string* error) {
  const json document = parse_json(text);
  const std::optional<std::int32_t> type = type_of(document);
  if (!type) {
    if (error != nullptr) *error = "not an object with an integer type_id";
    return std::nullopt;
  }
  ParsedFile file;
  file.type_id = *type;
  try {
    file.scale = float_key(document, "scale", 1.0f);
    if (const auto it = document.find("pages"); it != document.end() && it->is_array()) {
      file.has_pages = true;
      for (const json& page : *it) {
        // Entries that are not strings keep their place, so the slices' page numbers still match.
        file.pages.push_back(page.is_string() ? std::optional<std::string>(page.get<std::string>()) : std::nullopt);
      }
    }
    if (const auto it = document.find("attack"); it != document.end() && it->is_object()) file.attack = parse_anim(*it);
    if (const auto it = document.find("magic"); it != document.end() && it->is_object()) file.magic = parse_anim(*it);
  } catch (const WrongType& wrong) {
    // One wrong type rejects the whole file, including the parts already read.
    if (error != nullptr) *error = wrong.what;
    return std::nullopt;
  }
  return file;
}

// Failure and an empty block look the same to the caller: present is false in both.
AnimBlock parse_anim_text(std::string_view text) {
  const json value = parse_json(text);
  if (!value.is_object()) return {};
  try {
    return parse_anim(value);
  } catch (const WrongType&) {
    return {};
  }
}

// The whole text is still parsed, so broken JSON after the type_id gives no type.
std::optional<std::int32_t> effect_type_of(std::string_view text) { return type_of(parse_json(text)); }

// Broken text and values that are not arrays give an empty list.
FrameList parse_frames_text(std::string_view text) { return parse_frames(parse_json(text)); }

FrameList parse_frames_value(const nlohmann::json& value) { return parse_frames(value); }

}  // namespace monster_fx
