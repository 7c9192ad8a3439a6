// The development world's high-definition spell effects: their records in
// spells_hd.json, their night lights in spell_lights.json and one sprite
// pack each, drawn at twice the screen's resolution. Between them they use
// every kind of part the client reads:
// - Fire Strike (10): a beam stretched from the target toward the caster, a
//   burst on the target, flashes and shake;
// - Fire Field (12): the player's own preview, a violet circle scorched into
//   the ground (multiplied) and lit on it (added), a spark over the caster;
// - Frost Lance (30): a lance head of its own for each of the eight
//   directions the cast can come from, a streak turned along the way and a
//   frost patch on the ground;
// - Tide Chain (31): a swirl at the caster, beads along the way, a marker a
//   fixed length off the way and a splash on the target (a small sheet
//   drawn at twice its scale);
// - Flame Wall (40) and Frostfire Wall (41): a flare over a scorched or
//   glowing ground (Frostfire's with a ring, a second frame drawn over the
//   first), and the walls' burning tiles, whose fire loops as
//   variant 100 (orange) or, near a recent Frostfire Wall, variant 101 (blue).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/asset_writer.h"
#include "tools/dev_world/spell_service.h"

namespace qm::dev_world {

inline constexpr const char* kSpellHdFolder = "effects/spells_hd";  // below "sprites"
// The beam's colour, bright enough to find on any ground when added to it.
inline constexpr std::uint8_t kSpellHdBeamRed = 40;
inline constexpr std::uint8_t kSpellHdBeamGreen = 230;
inline constexpr std::uint8_t kSpellHdBeamBlue = 255;

// The spells with an effect, and the burning tiles' looping variants.
inline constexpr std::int16_t kHdPreviewSpell = 12;      // Fire Field
inline constexpr std::int16_t kHdLanceSpell = 30;        // Frost Lance
inline constexpr std::int16_t kHdChainSpell = 31;        // Tide Chain
inline constexpr std::int16_t kHdFlameWallSpell = 40;    // Flame Wall
inline constexpr std::int16_t kHdFrostWallSpell = 41;    // Frostfire Wall
inline constexpr std::int16_t kHdFireLoop = 100;
inline constexpr std::int16_t kHdFrostLoop = 101;

// The colours the parts add (or, for a multiplied one, multiply) at their
// middles, for the tests to find them by.
struct HdColour {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
};
inline constexpr HdColour kPreviewScorch{120, 90, 150};  // multiplied
inline constexpr HdColour kPreviewRing{150, 40, 230};
inline constexpr HdColour kPreviewSpark{200, 60, 230};
inline constexpr HdColour kLanceStreak{120, 200, 240};
inline constexpr HdColour kLanceFrost{70, 140, 220};
inline constexpr HdColour kChainSwirl{30, 200, 190};
inline constexpr HdColour kChainBead{90, 230, 140};
inline constexpr HdColour kChainMarker{230, 90, 200};
inline constexpr HdColour kFlameFlare{240, 130, 30};
inline constexpr HdColour kFlameScorch{130, 95, 80};  // multiplied
inline constexpr HdColour kFrostFlare{70, 150, 240};
inline constexpr HdColour kFrostGlow{40, 90, 200};
inline constexpr HdColour kFrostRing{220, 220, 240};
inline constexpr HdColour kFireLoopFlame{240, 120, 20};
inline constexpr HdColour kFireLoopScorch{150, 110, 90};  // multiplied
inline constexpr HdColour kFrostLoopFlame{60, 140, 240};
inline constexpr HdColour kFrostLoopGlow{20, 60, 160};
// Frost Lance's head for octant k (0: the caster lies right of the target,
// counted clockwise on the screen) is drawn in the hue k × 45°.
HdColour lance_head_colour(int octant);
// Where Frost Lance's head and streak sit, as the fraction of the way from
// the target to the caster; Tide Chain's beads and its marker (measured in
// lengths of its reference vector, along and across the way).
inline constexpr float kLanceHeadAlong = 0.35f;
inline constexpr float kLanceStreakAlong = 0.65f;
inline constexpr float kChainBeadsAlong[3] = {0.25f, 0.5f, 0.75f};
inline constexpr float kChainMarkerAlong = 1.0f;
inline constexpr float kChainMarkerAcross = 1.0f;
inline constexpr float kChainReference = 32.0f;
inline constexpr int kChainSwirlLift = -16;
inline constexpr int kPreviewSparkLift = -24;
// Tide Chain's splash on the target: 28 pixels across, from a sheet of 14
// drawn at twice its scale. The walls' flares: 40 pixels across, lifted 12.
inline constexpr int kChainSplashSize = 28;
inline constexpr int kChainSplashUp = 2;
inline constexpr int kFlareSize = 40;
inline constexpr int kFlareLift = -12;
// The effects' frame time (ms) and frame count, for the tests' timing.
inline constexpr int kHdSpellFrameMs = 50;
inline constexpr int kHdLoopFrameMs = 80;
inline constexpr int kHdLoopFrames = 12;

struct HdSpellArt {
  std::int16_t id = 0;
  std::string record;  // the value of its key in "spells"
  qm::test::Bytes archive;  // the plain pack, before it is enciphered
};
// Every spell and variant above, in id order.
std::vector<HdSpellArt> hd_spell_art();

std::string spell_hd_json();
std::string spell_lights_json();
// Fire Strike's plain pack, before it is enciphered.
qm::test::Bytes spell_hd_archive();
// The pack's name for `id` below the sprite folder, e.g. "effects/spells_hd/s010.vrn".
std::string spell_hd_pack_name(std::int16_t id);
// Writes the two files and sprites/effects/spells_hd/sNNN.vrn for every
// spell under the key in force.
void write_spell_hd_art(const std::filesystem::path& folder, std::uint32_t seed);

}  // namespace qm::dev_world
