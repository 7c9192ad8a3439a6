// The builders behind placeholder_sprites, one file per family of art: the
// world's ground, trees and houses, the characters, and the interface.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/asset_writer.h"
#include "tools/dev_world/art_canvas.h"
#include "tools/dev_world/world_generator.h"

namespace qm::dev_world::sheets {

qm::test::TestFrameRect rect(int x, int y, int w, int h, int pivot_x, int pivot_y);
std::vector<qm::test::TestSprite> repeated(const qm::test::TestSprite& sprite, std::uint32_t count);
// One sprite holding `frames` frames packed on shelves left to right, a
// frame too wide for the row starting the next one; `size` gives a frame's
// width and height, `draw` its picture.
qm::test::TestSprite shelf_packed_sheet(int frames, int sheet_width,
                                        const std::function<void(int frame, int& w, int& h)>& size,
                                        const std::function<Canvas(int frame)>& draw);

qm::test::TestSprite ground_sheet(const std::string& name, std::uint32_t seed);
qm::test::TestSprite tree_sheet(const std::string& name, std::uint32_t seed);
qm::test::TestSprite tree_shadow_sheet(std::uint32_t seed);
qm::test::TestSprite building_sheet(const std::string& name, std::uint32_t seed);

std::vector<qm::test::TestSprite> body_sprites(const PlaceholderArchive& archive, std::uint32_t seed);
std::vector<qm::test::TestSprite> creature_sprites(const PlaceholderArchive& archive, std::uint32_t seed);
std::vector<qm::test::TestSprite> part_sprites(const PlaceholderArchive& archive, std::uint32_t seed);
std::vector<qm::test::TestSprite> doll_sprites(const PlaceholderArchive& archive, std::uint32_t seed);

qm::test::TestSprite effect_sheet(const std::string& name, std::uint32_t seed);
// The effect sheet with the falling snow's flakes after its glows: frames
// from kSnowFlakeFirstFrame, an age stage's variants side by side.
qm::test::TestSprite snow_effect_sheet(const std::string& name, std::uint32_t seed);
// The effect sheet for a layer multiplied onto the ground: opaque white
// round a darkened, tinted scorch, so only the mark shows.
qm::test::TestSprite scorch_effect_sheet(const std::string& name, std::uint32_t seed);
// The effect sheet with the standing torch's fire after its glows: the night
// stream's frames (art_torch_post.h).
qm::test::TestSprite torch_fire_effect_sheet(const std::string& name, std::uint32_t seed);
qm::test::TestSprite icon_sheet(const std::string& name, std::uint32_t seed);
qm::test::TestSprite panel_sheet(const std::string& name, std::uint32_t seed);
// `frames` round badges, 32 x 32, centred on their point.
qm::test::TestSprite badge_sheet(const std::string& name, std::uint32_t seed, int frames);
// The two town emblems (sprite 96): frame 0 Vuzariv, frame 1 Zazuvi.
qm::test::TestSprite city_emblem_sheet(const std::string& name, std::uint32_t seed);
qm::test::TestSprite cursor_sheet(const std::string& name, std::uint32_t seed);
qm::test::TestSprite torch_sheet(std::uint32_t seed);
// The guild emblems players pick from: small banners, each its own colour
// and sign.
qm::test::TestSprite guild_icon_sheet(const std::string& name, std::uint32_t seed);
// A picture a player might keep as the guild's own logo: an emblem twice the
// mark's size in the game folder's "custom_logo" folder.
void write_demo_custom_logo(const std::filesystem::path& folder);
// Two area map pictures, 290 pixels square.
qm::test::TestSprite area_map_sheet(const std::string& name, std::uint32_t seed);
// The dialog sheet's entry whose frame 2 is the notice body and frame 43 the
// area map's marker.
std::uint32_t dialog_frames_entry();
qm::test::TestSprite dialog_frames_sheet(const std::string& name, std::uint32_t seed);
// The dialog sheet's entry of the crusade marks: frame 40 a mana stone, 41
// the build spot on the ground, 42 the teleport point (on the battlefield
// map and on the ground); the other frames the plain panel.
std::uint32_t crusade_marks_entry();
qm::test::TestSprite crusade_marks_sheet(const std::string& name, std::uint32_t seed);

}  // namespace qm::dev_world::sheets
