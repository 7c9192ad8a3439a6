// Arbitrary bytes as sprites/mounts/mounts.json through the mount data
// loader, then every lookup the loading stage and the drawing make: sprite
// slots inside their archive's block, seats and cue positions finite and
// clamped.
#include <cstddef>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <vector>

#include "client/base/console_lines.h"
#include "client/windows/mounts/mount_data.h"

namespace {

// The finite test is needed besides the limits: NaN compares false with both and would pass them.
void check_value(float value) {
  if (!std::isfinite(value) || value < -kMountValueLimit || value > kMountValueLimit) __builtin_trap();
}

void check_cues(const std::vector<MountSoundCue>& cues) {
  for (const MountSoundCue& cue : cues) check_value(cue.position);
}

// Every slot the drawing may address stays inside the archive's block.
void check_def(const MountDef& def, const std::vector<MountPak>& paks) {
  if (def.animation_count < 1 || def.animation_count > kMountAnimStates) __builtin_trap();
  if (def.frame_count < 1 || def.frame_count > kMountMaxFrames) __builtin_trap();
  const MountPak* pak = nullptr;
  for (const MountPak& p : paks) {
    if (p.pak == def.pak) pak = &p;
  }
  // A definition must belong to a listed archive and agree with it on the base, or the slot bounds
  // below would be measured against the wrong block.
  if (!pak || pak->sprite_base != def.sprite_base) __builtin_trap();
  for (std::int32_t anim = 0; anim < def.animation_count; ++anim) {
    for (std::int32_t layer = 0; layer <= 4; ++layer) {
      for (std::int32_t direction = 1; direction <= kMountDirections; ++direction) {
        // Each layer holds all animations, and each animation takes eight slots. With two
        // animations, animation 1, layer 4, direction 1 lands at (1 + 4 * 2) * 8 = 72 past the
        // base. The sum is 64-bit so that a large base cannot overflow before the check.
        const std::int64_t slot = std::int64_t{def.sprite_base} +
                                  (std::int64_t{anim} + std::int64_t{layer} * def.animation_count) * 8 + direction - 1;
        if (slot < pak->sprite_base || slot > pak->sprite_base + kMountSpriteStride - 1) __builtin_trap();
      }
    }
  }
  for (std::int32_t ms : def.frame_ms) {
    if (ms < 1) __builtin_trap();
  }
  for (const auto& state : def.saddle) {
    for (const auto& direction : state) {
      for (const auto& seat : direction) {
        check_value(seat[0]);
        check_value(seat[1]);
      }
    }
  }
  check_cues(def.walk_sounds);
  check_cues(def.run_sounds);
  check_cues(def.dead_sounds);
}

// Returns a value only so that a static initialiser can run it once.
bool enter_scratch_folder() {
  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() / "qm_fuzz_mount_data";
  fs::create_directories(folder / "sprites/mounts");
  fs::current_path(folder);
  qm::console::set_line_sink([](std::string_view) {});
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Must come before the first write, because the data file's path is resolved against the scratch
  // folder.
  static const bool ready = enter_scratch_folder();
  (void)ready;
  {
    // Truncating drops the tail of a longer earlier input, and the block closes the stream so the
    // loader finds the bytes on disk.
    std::ofstream out(kMountDataFile, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  // The outcome is not looked at: whatever the loader leaves in place, even after bad input, has
  // to pass the checks below.
  load_mount_data(kMountDataFile);
  const std::vector<MountPak> paks = mount_pak_list();
  for (std::size_t i = 0; i < paks.size(); ++i) {
    if (paks[i].pak.empty()) __builtin_trap();
    // Blocks follow list order without gaps: the third archive starts two strides past the first.
    // With every slot inside one stride, no two archives share a slot.
    if (paks[i].sprite_base != kMountSpriteBase + kMountSpriteStride * static_cast<std::int32_t>(i)) __builtin_trap();
  }
  // The range starts below zero to try an id no mount should need; an id without a definition is
  // skipped.
  for (int id = -1; id <= 25; ++id) {
    if (const MountDef* def = find_mount_def(id)) check_def(*def, paks);
  }
  return 0;
}
