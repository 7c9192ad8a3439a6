// Arbitrary bytes as a monster effect file and as the temple scene file
// through their readers: nothing escapes them, and whatever they keep holds
// the floors the drawing relies on (frame times of 1 ms or more, a positive
// speed, slices with an area).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "client/effects/sprite_fx/monster_fx_records.h"
#include "client/effects/sprite_fx/temple_scene_file.h"

namespace {

void check_frames(const monster_fx::FrameList& frames) {
  for (const monster_fx::Frame& frame : frames) {
    for (const monster_fx::Slice& slice : frame) {
      if (slice.w <= 0 || slice.h <= 0) std::abort();
    }
  }
}

void check_block(const monster_fx::AnimBlock& block) {
  if (block.ms < 1 || block.fly.ms < 1 || block.hit.ms < 1) std::abort();
  if (!(block.speed >= 0.05f)) std::abort();
  bool frames = false;
  for (const monster_fx::FrameList& list : block.dirs) {
    check_frames(list);
    frames = frames || !list.empty();
  }
  check_frames(block.fly.frames);
  check_frames(block.hit.frames);
  if (block.has_projectile != (!block.fly.frames.empty() || !block.hit.frames.empty())) std::abort();
  if (block.present != (frames || block.has_projectile)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto type = monster_fx::effect_type_of(text);
  const auto file = monster_fx::parse_file(text);
  if (file.has_value() && (!type.has_value() || *type != file->type_id)) std::abort();
  if (type.has_value() && (*type < -32768 || *type > 32767)) std::abort();
  if (file) {
    check_block(file->attack);
    check_block(file->magic);
  }
  check_block(monster_fx::parse_anim_text(text));
  check_frames(monster_fx::parse_frames_text(text));
  // The same bytes as the temple scene file: frame times of 1 ms or more.
  if (const auto scene = temple_scene::parse_scene(text)) {
    for (const temple_scene::Head& head : scene->heads) {
      for (const temple_scene::Pose* pose : {&head.stand, &head.glow, &head.throwing, &head.blow}) {
        if (pose->ms < 1) std::abort();
        check_frames(pose->frames);
      }
    }
    for (const temple_scene::Layer& layer : scene->layers) {
      if (layer.ms < 1) std::abort();
      check_frames(layer.frames);
    }
  }
  return 0;
}
