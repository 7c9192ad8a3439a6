// What other drawing code asks about a rider (which mount, how much higher he
// sits), and the game master's short composition dump: its time window and
// the names of the files it writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <memory>

#include "client/windows/mounts/rider_geometry.h"

class CGame;
struct CEntityRenderState;
namespace sf {
class Texture;
}

// The mount a character rides: the render state's mount byte when it is
// 1..24, for owner types 1..6; else 0.
int mount_id_of(const CEntityRenderState& state);
// How many pixels higher a mounted rider sits than one on foot, from the
// highest WAIT seat of the mount's first frame; 0 on foot, dead, or without a
// usable mount definition.
int mount_rider_offset(const CEntityRenderState& state);

inline constexpr std::uint32_t kMountDumpSpanMs = 2000;
inline constexpr const char* kMountDumpFolder = "logs/mountdump";
inline constexpr const char* kMountDumpLegsFile = "_piernas.png";
inline constexpr const char* kMountDumpTunicFile = "_tunica.png";
inline constexpr const char* kMountDumpTorsoFile = "_torso.png";
inline constexpr const char* kMountDumpResultFile = "_resultado.png";
// Bytes of a character's name kept in a dump file name.
inline constexpr std::size_t kMountDumpNameBytes = 32;

// Every mounted character is dumped until kMountDumpSpanMs after the last call.
void start_mount_dump(std::uint32_t now_ms);
// Whether `now_ms` is before the dump deadline (safe across the clock's wrap).
bool mount_dump_active(std::uint32_t now_ms);
std::uint32_t mount_dump_deadline();

// "logs/mountdump/" + name + "_d" + direction (1..8), before the install
// layout maps it. The name comes from the server: only its bytes up to the
// first zero, at most kMountDumpNameBytes, each outside [A-Za-z0-9_-] as "_".
std::string mount_dump_base_name(std::string_view name, int direction);

// While active, the next draw_mounted_character composes without effects,
// clock `time_ms`, stores a copy of its whole result canvas in `*texture` and
// the picture's rect in `*rect`, and draws nothing. The caller brackets one
// call with begin / end.
struct MountCapture {
  bool active = false;
  std::uint32_t time_ms = 0;
  std::shared_ptr<sf::Texture>* texture = nullptr;
  qm::mounts::IntRect* rect = nullptr;
};
const MountCapture& mount_capture();
void begin_mount_capture(std::uint32_t time_ms, std::shared_ptr<sf::Texture>* texture,
                         qm::mounts::IntRect* rect);
void end_mount_capture();

// A captured picture with its feet at (x, y), faded by `alpha` (premultiplied)
// and dissolving by `dissolve` (negative: no dissolve).
void draw_mount_trail_ghost(CGame& game, const sf::Texture& texture, const qm::mounts::IntRect& rect,
                            int x, int y, float alpha, float dissolve);
