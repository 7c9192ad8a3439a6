// The summary lines of the route search, the see-through highlight, the
// monster effects and the stowed items, printed after the benchmarks of the
// program they join.
#pragma once

#include "bench/side_by_side.h"

namespace qm::bench {
void walk_path_summary(const SideBySideReporter& reporter);
// The see-through highlight's staggered tests against testing every frame.
void spell_hd_summary(const SideBySideReporter& reporter);
// The monster effects' cost per effect with full lists against small ones.
void monster_fx_summary(const SideBySideReporter& reporter);
// The stowed items' cost per character with few and many characters.
void weapon_stow_summary(const SideBySideReporter& reporter);
// The world effect pass's cost per fissure, and the 3D fissure's cache.
void world_effects_summary(const SideBySideReporter& reporter);
// The shock look's cost per player through the one canvas, and its point cache.
void character_shader_summary(const SideBySideReporter& reporter);
// The weather layer's cost per drop in heavy and light rain, and the bolts' shared line list.
void weather_summary(const SideBySideReporter& reporter);
// The ground masks' separable square window against the plain one, and the water mask's cost.
void terrain_masks_summary(const SideBySideReporter& reporter);
// The hero aura's cost per character with few and many, and its silhouette cache.
void hero_aura_summary(const SideBySideReporter& reporter);
// The 3D rift's cache against rebuilding, and the caster step's cost per record.
void rift_summary(const SideBySideReporter& reporter);
// The teleport bursts' cost per character with few and many through the
// reused lists, and against lists made for each character.
void teleport_summary(const SideBySideReporter& reporter);
// The melee hit marks' cost per mark with one and 48 through the one reused
// array, and against an array made for each mark.
void combat_fx_summary(const SideBySideReporter& reporter);
// The fishing scenes' cost per angler with one and 20, and the line's
// vertices reserved once against grown.
void fishing_summary(const SideBySideReporter& reporter);
}
