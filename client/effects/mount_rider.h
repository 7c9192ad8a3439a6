// The rider drawing: a character that rides is drawn with its mount instead
// of through the plain layer pass. Until mounts are drawn here it answers
// "not drawn", so every character falls back to its layers.
#pragma once

#include <functional>

class CGame;
struct EquipmentIndices;
struct CEntityRenderState;

// True when the character rides and was drawn with its mount.
bool draw_mounted_character(CGame& game, const EquipmentIndices& indices,
                            const CEntityRenderState& state, int x, int y, bool ghost,
                            bool red_ghost, float scale, bool draw);

using MountedCharacterFn = std::function<bool(CGame&, const EquipmentIndices&,
                                              const CEntityRenderState&, int, int, bool, bool,
                                              float, bool)>;
// Tests stand a rider drawing in; null restores the default.
void set_mounted_character_source(MountedCharacterFn fn);
