/*
 * Turns the scene's JSON text into plain structs, tolerating what is absent and rejecting what is
 * mistyped. parse_scene walks the document through small readers that fall back to a default when
 * a key is missing and throw WrongType when a value has the wrong kind. It catches that exception
 * itself, so a caller sees either a complete ParsedScene or nullopt with a reason. Numbers are
 * held in range on the way in, which lets the drawing code calculate with them directly.
 */
#include "client/effects/sprite_fx/temple_scene_file.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

namespace temple_scene {

namespace {

using nlohmann::json;

// A value of the wrong type makes the whole file unusable.
struct WrongType {
  std::string what;
};

// Does not return: it unwinds through the nested readers to the catch in parse_scene, which drops
// the half-built scene.
[[noreturn]] void wrong_type(const char* key, const char* wanted, const json& value) {
  throw WrongType{std::string("\"") + key + "\" must be " + wanted + ", but is " + value.type_name()};
}

bool numeric(const json& value) { return value.is_number() || value.is_boolean(); }

// As the JSON library converts (floats truncate, booleans are 0 and 1), held
// in range so the cast cannot overflow.
std::int32_t int_of(const json& value) {
  // Tested first because the library also reports unsigned values as integers. Read as signed,
  // 18446744073709551615 would turn into -1; here it is capped at 2147483647.
  if (value.is_number_unsigned()) {
    return static_cast<std::int32_t>(std::min<std::uint64_t>(value.get<std::uint64_t>(), 2147483647u));
  }
  if (value.is_number_integer()) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value.get<std::int64_t>(), INT32_MIN, INT32_MAX));
  }
  if (value.is_number_float()) {
    const double d = value.get<double>();
    // Casting NaN or an out-of-range double to an integer is undefined, hence the test and the
    // clamp. 12.9 becomes 12 and -1e12 becomes -2147483648.
    return std::isnan(d) ? 0 : static_cast<std::int32_t>(std::clamp(d, -2147483648.0, 2147483647.0));
  }
  return value.is_boolean() && value.get<bool>() ? 1 : 0;
}

float float_of(const json& value) {
  if (value.is_boolean()) return value.get<bool>() ? 1.0f : 0.0f;
  const double d = value.get<double>();
  if (std::isnan(d)) return 0.0f;
  constexpr double kMax = std::numeric_limits<float>::max();
  // A double beyond float's range, such as 1e300, becomes the largest float instead of an
  // undefined conversion.
  return static_cast<float>(std::clamp(d, -kMax, kMax));
}

// The fallback covers a missing key, not a null one: "ms": null counts as the wrong type and
// rejects the file.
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
  return float_of(*it);
}

// Stricter than the number readers: they accept true as 1, but a 1 here is an error.
bool bool_key(const json& object, const char* key, bool fallback) {
  const auto it = object.find(key);
  if (it == object.end()) return fallback;
  if (!it->is_boolean()) wrong_type(key, "a boolean", *it);
  return it->get<bool>();
}

// Frame times are used as divisors during playback, so 0 and negative values become 1.
std::int32_t frame_ms(std::int32_t ms) { return ms < 2 ? 1 : ms; }

monster_fx::FrameList frames_of(const json& object) {
  const auto it = object.find("frames");
  return it == object.end() ? monster_fx::FrameList{} : monster_fx::parse_frames_value(*it);
}

Pose parse_pose(const json& poses, const char* name) {
  Pose pose;
  const auto it = poses.find(name);
  // A missing pose is not an error. It keeps no frames, so the head is simply not drawn while that
  // pose is due.
  if (it == poses.end() || !it->is_object()) return pose;
  pose.ms = frame_ms(int_key(*it, "ms", pose.ms));
  pose.loop = bool_key(*it, "loop", pose.loop);
  pose.frames = frames_of(*it);
  return pose;
}

Head parse_head(const json& object) {
  Head head;
  head.x = float_key(object, "x", 0.0f);
  head.y = float_key(object, "y", 0.0f);
  const auto poses = object.find("poses");
  // A head without poses is still returned and counted, though it has nothing to draw.
  if (poses == object.end() || !poses->is_object()) return head;
  head.stand = parse_pose(*poses, "stand");
  head.glow = parse_pose(*poses, "glow");
  head.throwing = parse_pose(*poses, "throw");
  head.blow = parse_pose(*poses, "blow");
  return head;
}

Layer parse_layer(const json& object) {
  Layer layer;
  layer.t0_ms = int_key(object, "t0_ms", 0);
  // Read by hand rather than through int_key, so null, a boolean or a string leaves -1 and the
  // layer plays once instead of failing the file.
  if (const auto it = object.find("loop_until_ms"); it != object.end() && it->is_number()) {
    layer.loop_until_ms = int_of(*it);
  }
  layer.ms = frame_ms(int_key(object, "ms", layer.ms));
  layer.frames = frames_of(object);
  return layer;
}

Timeline parse_timeline(const json& object) {
  Timeline t;
  t.throw_ms = int_key(object, "throw_ms", t.throw_ms);
  // Must be read before heads_break_ms, which uses it as its fallback: a file giving just 8000
  // here also breaks the heads at 8000, not at the default 9869.
  t.boss_spawn_ms = int_key(object, "boss_spawn_ms", t.boss_spawn_ms);
  // The heads break with the boss's arrival unless told otherwise.
  t.heads_break_ms = int_key(object, "heads_break_ms", t.boss_spawn_ms);
  t.banner_ms = int_key(object, "banner_ms", t.banner_ms);
  t.glow_ms = int_key(object, "glow_ms", t.glow_ms);
  t.ray_ms = int_key(object, "ray_ms", t.ray_ms);
  t.boom_ms = int_key(object, "boom_ms", t.boom_ms);
  t.regen_ms = int_key(object, "regen_ms", t.regen_ms);
  return t;
}

template <typename Entry, typename Reader>
std::vector<Entry> objects_of(const json& document, const char* key, Reader read) {
  std::vector<Entry> out;
  const auto it = document.find(key);
  if (it == document.end() || !it->is_array()) return out;
  for (const json& entry : *it) {
    // Entries that are not objects are dropped and later ones move up, which does no harm because
    // nothing refers to heads or layers by number.
    if (entry.is_object()) out.push_back(read(entry));
  }
  return out;
}

}  // namespace

std::optional<ParsedScene> parse_scene(std::string_view text, std::string* error) {
  // The last argument turns parse exceptions off. Malformed or empty text then yields a discarded
  // value, which fails the object test below.
  const json document = json::parse(text.begin(), text.end(), nullptr, false);
  if (!document.is_object()) {
    if (error != nullptr) *error = "not a JSON object";
    return std::nullopt;
  }
  ParsedScene scene;
  try {
    scene.scale = float_key(document, "scale", 1.0f);
    if (const auto it = document.find("pages"); it != document.end() && it->is_array()) {
      for (const json& page : *it) {
        // An entry that is not a string keeps its place as an empty one, because slices refer to
        // pages by index and dropping it would shift the pages after it.
        scene.pages.push_back(page.is_string() ? std::optional<std::string>(page.get<std::string>())
                                               : std::nullopt);
      }
    }
    scene.heads = objects_of<Head>(document, "heads", parse_head);
    scene.layers = objects_of<Layer>(document, "layers", parse_layer);
    if (const auto it = document.find("timeline"); it != document.end() && it->is_object()) {
      scene.timeline = parse_timeline(*it);
    }
  } catch (const WrongType& wrong) {
    if (error != nullptr) *error = wrong.what;
    return std::nullopt;
  }
  return scene;
}

}  // namespace temple_scene
