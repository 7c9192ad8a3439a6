/*
 * Advances the object window by one frame: it walks the cells around the camera, animates what
 * lies or stands in them, and starts the sounds and effects tied to particular animation frames.
 * update_objects builds one FrameWork per call and hands it down, so ground objects, corpses and
 * living objects share the same clock, screen size and result. Per-cell sound values in it are
 * overwritten as the sweep moves on. A living object first steps its animation; its frame events
 * run after a step that succeeded. The return code tells the caller how much happened, with news
 * about the local character outranking a plain change.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "client/assets/clock.h"
#include "client/base/logger.h"
#include "client/base/rand_source.h"
#include "client/base/static_reset.h"
#include "client/effects/engine/effect_manager.h"
#include "client/effects/world_fx/world_fx_state.h"
#include "client/render/screen_layout.h"
#include "client/world/map/map_data.h"
#include "client/world/map/map_frame_hooks.h"
#include "client/world/map/map_game_links.h"
#include "client/world/map/object_record.h"

namespace links = qm::client::map_links;

namespace {

constexpr int kNetworkLog = 1;
// The frame of a character's attack at which its blow lands.
constexpr int kBlowFrame = 5;

// Registered during static initialisation, for the side effect alone. Setting last_change_ms to
// zero makes the next update_objects call restart the change timer from its own clock reading.
[[maybe_unused]] const bool kReset =
    qm::shared::register_static_reset([] { CMapData::last_change_ms = 0; });

// Yields 0 to n - 1 for a non-negative draw; n must not be zero, since the modulo would be
// undefined. rnd(12) == 0 is therefore about a one in twelve chance.
int rnd(int n) { return qm::shared::rand_value() % n; }

bool is_player_type(int t) { return t >= 1 && t <= 6; }
bool in(int v, int lo, int hi) { return v >= lo && v <= hi; }

// One frame sound: category 0 character, 1 monster, 2 effect; id 0 = none.
// It plays when the animation reaches frame a or frame b.
struct SoundCue {
  std::uint8_t category = 0;
  std::uint8_t id = 0;
  // 255 marks an unused frame slot: c(8, 1, 3) sounds at frames 1 and 3, while m(1, 1) sounds at
  // frame 1 alone.
  std::uint8_t a = 255;
  std::uint8_t b = 255;
};
// The casts narrow to eight bits, so ids and frames given here must stay within 0 to 255. The
// three helpers differ in the category they write.
constexpr SoundCue c(int id, int a, int b = 255) {
  return {0, static_cast<std::uint8_t>(id), static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b)};
}
constexpr SoundCue m(int id, int a) {
  return {1, static_cast<std::uint8_t>(id), static_cast<std::uint8_t>(a), 255};
}
constexpr SoundCue e(int id, int a) {
  return {2, static_cast<std::uint8_t>(id), static_cast<std::uint8_t>(a), 255};
}
constexpr SoundCue none{};

// Indexes a SoundRow, so this order must match the order of the cues in every table row. These are
// not action numbers: play_frame_events maps action 1 to kWalk, 3 to kAttack, 6 to kDamage, 7 to
// kKnockBack and 10 to kDying.
enum Column { kWalk, kAttack, kDamage, kKnockBack, kDying, kColumns };
using SoundRow = std::array<SoundCue, kColumns>;

// Both ends of the range are inclusive, so {34, 35, ...} serves types 34 and 35. The search takes
// the first match, which means an overlapping row placed later would be hidden; the rows need not
// be sorted.
struct TypeSounds {
  std::int16_t first;
  std::int16_t last;
  SoundRow row;
};

// Monsters, NPCs and structures; types not listed use kDefaultSounds.
constexpr SoundRow kDefaultSounds{c(8, 1, 3), c(2, 2), none, none, c(15, 5)};
constexpr TypeSounds kSoundTable[] = {
    {10, 10, {m(1, 1), m(2, 1), m(3, 5), m(3, 2), m(4, 5)}},
    {11, 11, {m(13, 1), m(14, 1), m(15, 5), m(15, 2), m(16, 5)}},
    {12, 12, {m(33, 1), m(34, 1), m(35, 5), m(35, 2), m(36, 5)}},
    {65, 65, {m(33, 1), m(34, 1), m(35, 5), m(35, 2), m(36, 5)}},
    {13, 13, {m(41, 1), m(42, 1), m(43, 5), m(43, 2), m(44, 5)}},
    {14, 14, {m(9, 1), m(10, 1), m(11, 5), m(11, 2), m(12, 5)}},
    {48, 48, {m(9, 1), m(10, 1), m(11, 5), m(11, 2), m(12, 5)}},
    {16, 16, {m(29, 1), m(30, 1), m(31, 5), m(31, 2), m(32, 5)}},
    {43, 43, {m(29, 1), m(30, 1), m(31, 5), m(31, 2), m(32, 5)}},
    {17, 17, {m(21, 1), m(22, 1), m(23, 5), m(23, 2), m(24, 5)}},
    {18, 18, {m(17, 1), m(18, 1), m(19, 5), m(19, 2), m(20, 5)}},
    {22, 22, {m(25, 1), m(26, 1), m(27, 5), m(27, 2), m(28, 5)}},
    {23, 23, {m(37, 1), m(38, 1), m(39, 5), m(39, 2), m(40, 5)}},
    {27, 27, {m(5, 1), m(6, 1), m(7, 5), m(7, 2), m(8, 5)}},
    {28, 28, {m(46, 1), m(47, 1), m(48, 5), m(48, 2), m(49, 5)}},
    {29, 29, {m(51, 1), m(52, 1), m(53, 5), m(53, 2), m(54, 5)}},
    {30, 30, {m(55, 1), m(56, 1), m(57, 5), m(57, 2), m(58, 5)}},
    {31, 31, {m(59, 1), m(60, 1), m(61, 5), m(61, 2), m(62, 5)}},
    {32, 32, {m(63, 1), m(64, 1), m(65, 5), m(65, 2), m(66, 5)}},
    {33, 33, {m(67, 1), m(68, 1), m(69, 5), m(69, 2), m(70, 5)}},
    {34, 35, {c(8, 1, 3), c(2, 2), m(2, 5), none, m(4, 5)}},
    {36, 42, {c(8, 1, 3), c(2, 2), none, none, none}},
    {51, 51, {c(8, 1, 3), c(2, 2), none, none, none}},
    {91, 91, {c(8, 1, 3), c(2, 2), none, none, none}},
    {44, 44, {c(8, 1, 3), c(2, 1), c(12, 5), none, c(14, 7)}},
    {45, 45, {m(63, 1), c(2, 1), c(12, 5), none, c(14, 7)}},
    {46, 46, {c(8, 1, 5), c(2, 1), c(12, 5), none, c(14, 7)}},
    {47, 47, {m(33, 1), c(2, 2), none, none, m(36, 5)}},
    {49, 49, {m(41, 1), m(42, 1), m(43, 5), none, m(44, 5)}},
    {50, 50, {m(1, 1), c(1, 1), none, none, m(58, 5)}},
    {52, 52, {m(37, 1), c(2, 1), m(43, 5), none, m(44, 5)}},
    {53, 53, {c(8, 1, 5), e(46, 1), m(3, 5), none, m(39, 5)}},
    {54, 54, {c(8, 1, 5), c(3, 1), c(13, 5), none, c(15, 7)}},
    {55, 55, {m(71, 1), m(75, 1), m(79, 1), m(79, 1), m(83, 1)}},
    {56, 56, {m(72, 1), m(76, 1), m(80, 1), m(80, 1), m(84, 1)}},
    {57, 57, {m(73, 1), m(77, 1), m(81, 1), m(81, 1), m(85, 1)}},
    {58, 58, {m(87, 1), m(88, 1), m(89, 1), m(89, 1), m(90, 1)}},
    {59, 59, {m(91, 1), m(92, 1), m(93, 1), m(93, 1), m(94, 1)}},
    {60, 60, {m(95, 1), m(96, 1), m(97, 1), m(97, 1), m(98, 1)}},
    {61, 61, {c(11, 1), m(38, 1), m(69, 1), m(69, 1), m(65, 1)}},
    {62, 62, {m(87, 1), m(68, 1), m(78, 1), m(78, 1), m(94, 1)}},
    {63, 63, {m(25, 1), c(4, 1), c(13, 1), none, none}},
    {66, 66, {c(8, 1, 3), c(2, 2), none, none, e(7, 1)}},
    {70, 70, {m(130, 1), m(131, 1), m(128, 1), m(128, 1), m(129, 1)}},
    {71, 71, {m(117, 1), m(119, 1), m(116, 1), m(116, 1), m(129, 1)}},
    {72, 72, {m(114, 1), m(115, 1), m(112, 1), m(112, 1), m(113, 1)}},
    {73, 73, {m(106, 1), m(107, 1), none, none, m(105, 1)}},
    {74, 74, {m(87, 1), m(100, 1), m(101, 1), m(101, 1), m(98, 1)}},
    {75, 75, {m(126, 1), m(127, 1), m(124, 1), m(124, 1), m(125, 1)}},
    {76, 76, {m(122, 1), m(123, 1), m(120, 1), m(120, 1), m(121, 1)}},
    {77, 77, {m(91, 1), m(78, 1), m(89, 1), m(89, 1), m(90, 1)}},
    {78, 78, {m(46, 1), m(104, 1), m(102, 1), m(101, 1), m(103, 1)}},
    {79, 79, {m(134, 1), m(135, 1), m(132, 1), m(132, 1), m(133, 1)}},
    {80, 80, {m(110, 1), m(111, 1), m(108, 1), m(108, 1), m(109, 1)}},
    {81, 81, {m(136, 1), m(137, 1), m(138, 1), m(138, 1), m(139, 1)}},
    {82, 82, {m(149, 1), c(2, 2), m(116, 1), m(116, 1), m(129, 1)}},
    {83, 83, {m(142, 1), m(140, 1), m(143, 1), m(143, 1), m(141, 1)}},
    {84, 84, {c(10, 1), c(8, 1), c(7, 1), c(7, 1), m(150, 1)}},
    {85, 85, {m(147, 1), m(145, 1), m(148, 1), m(148, 1), m(146, 1)}},
    {86, 86, {c(8, 1, 3), m(151, 1), none, none, m(152, 1)}},
    {87, 87, {c(8, 1, 3), m(153, 1), none, none, m(154, 1)}},
    {88, 88, {m(87, 1), m(78, 1), m(144, 1), m(144, 1), m(94, 1)}},
    {89, 89, {c(8, 1, 3), m(155, 1), none, none, m(156, 1)}},
};

// Returns a reference to static data, so the caller may keep it. The lookup is linear and runs
// once per animation step of an object, not once per cell.
const SoundRow& sounds_of(int type) {
  for (const TypeSounds& t : kSoundTable) {
    if (type >= t.first && type <= t.last) return t.row;
  }
  return kDefaultSounds;
}

// These corpses wait longer before fading and take more fade steps; fade_corpse holds both limits.
bool is_big_corpse(int type) {
  switch (type) {
    case 31: case 58: case 66: case 70: case 73: case 81: return true;
    default: return false;
  }
}

}  // namespace

// What one update_objects call carries from cell to cell.
struct CMapData::FrameWork {
  // One clock reading serves the whole sweep, so cells visited late are timed against the same
  // instant as the first ones.
  std::uint32_t now = 0;
  const std::string* local_name = nullptr;
  EffectManager* effects = nullptr;
  int cx = 0;
  int cy = 0;
  int w = 0;
  int screen_w = 0;
  int screen_h = 0;
  // True when the slow 101 ms beat is due. It is fixed before the sweep, so either all visited
  // cells tick or none do.
  bool tick = false;
  bool changed = false;
  int result = 0;
  // The cell being visited: distance and pan of its sounds.
  int distance = 0;
  // Zero is the centre and 100 the right edge of the screen; cells beyond the edge give larger
  // values. With w = 12, a cell 6 tiles to the right gets 6 * 100 / 12 = 50.
  int pan = 0;
  // The type whose sounds the cell plays, and whether they are muted.
  int sound_type = 0;
  // Set by play_frame_events before it plays anything. It gates play and play_cue, but not the
  // calls made directly to links::play_sound.
  bool muted = false;

  // A -1 fills in only where nothing was reported yet, while other codes overwrite. If the local
  // character reports 1 and a later change reports -1, the result stays 1; a 2 after the 1
  // replaces it.
  void set_result(int r) {
    if (r == -1) {
      if (result == 0) result = -1;
    } else {
      result = r;
    }
  }
  void play(int category, int id, int pan_override) const {
    if (muted) return;
    links::play_sound(category, id, distance, pan_override);
  }
  void play(int category, int id) const { play(category, id, pan); }
  // Tests for equality with the frame, so a cue whose frame was stepped over stays silent.
  void play_cue(const SoundCue& cue, int frame) const {
    if (cue.id == 0 || (frame != cue.a && frame != cue.b)) return;
    play(cue.category, cue.id);
  }
  // Without an effect manager the request is dropped, which lets callers skip the null check.
  void effect(int type, int sx, int sy, int tx, int ty, int value, int second = 0) const {
    if (effects != nullptr) effects->add_effect(type, sx, sy, tx, ty, 0, value, second);
  }
};

// Needs an appearance block of at least 25 bytes when it is not null. Byte 1 sets the amount, a
// nonzero byte 2 suppresses the sparkles, and at least one of bytes 18 to 24 must be nonzero.
void spawn_appearance_sparkles(EffectManager* effects, const std::uint8_t* appearance, int x,
                               int y) {
  if (effects == nullptr || appearance == nullptr) return;
  const int level = appearance[1];
  if (level == 0 || appearance[2] != 0) return;
  if (std::all_of(appearance + 18, appearance + 25, [](std::uint8_t b) { return b == 0; })) return;
  // The count is 1.15 times the level, with the fraction turned into a chance. Level 3 gives 345:
  // three sparkles for certain, and the remaining 45 is a 45 percent chance of a fourth. From
  // level 7 on, the cap of 8 decides.
  int n = (115 * level) / 100;
  if (rnd(100) < 115 * level - 100 * n) ++n;
  n = std::min(n, 8);
  for (int i = 0; i < n; ++i) {
    // Scatters over x + 10 to x + 31 and y - 36 to y - 72. The draws go into locals first because
    // C++ leaves the evaluation order of call arguments unspecified.
    const int px = x + 10 + rnd(22);
    const int py = y - 36 - rnd(37);
    effects->add_effect(55, px, py, 0, 0, 0, -rnd(8), 0);
  }
}

// Returns 0 when nothing needs attention, -1 when something changed or the change timer ran out, 1
// when the local character advanced a frame, and 2 when its animation also finished on that frame.
// Camera coordinates are in pixels, cells in 32-pixel tiles relative to the pivot.
int CMapData::update_objects(const std::string& local_name, std::int16_t camera_x,
                             std::int16_t camera_y) {
  FrameWork work;
  work.now = qm::shared::get_time_ms();
  work.local_name = &local_name;
  work.effects = links::effect_manager(game);
  frame_ms = work.now;
  if (last_change_ms == 0) last_change_ms = work.now;
  // Kept so the 40 ms test at the end measures from the state at entry.
  const std::uint32_t change_at_start = last_change_ms;

  const auto& layout = qm::shared::render::get_screen_layout();
  work.screen_w = layout.logical_width;
  work.screen_h = layout.logical_height;
  // Half the screen in tiles: 64 is two 32-pixel tiles, so a width of 800 gives 12.
  const int w = work.screen_w / 64;
  const int h = work.screen_h / 64;
  work.w = w;
  // 53 pixels at the bottom belong to the HUD bar.
  work.cx = (camera_x - 32 * pivot_x) / 32 + work.screen_w / 64;
  // Cell at the centre of the view. Horizontally, camera 3200, pivot 80 and width 800 give (3200 -
  // 2560) / 32 + 12 = 32.
  work.cy = (camera_y - 32 * pivot_y) / 32 + (work.screen_h - 53) / 64 + 1;
  int origin_x = 0;
  int origin_y = 0;
  links::view_block_origin(game, origin_x, origin_y);
  // Origin of the view block in window cells; update_living uses it to decide which objects are
  // too far away to keep.
  view_offset_x = static_cast<std::int16_t>(origin_x - pivot_x);
  view_offset_y = static_cast<std::int16_t>(origin_y - pivot_y);
  // Half the screen plus this margin comes to at least 38 tiles. With w = 12 the margin is 26, so
  // the sweep goes 38 tiles each way; once w passes 22 the margin stays at 16.
  const int mx = std::max(16, 38 - w);
  const int my = std::max(16, 38 - h);
  // Clamped to the window because dx and dy index cells directly; x1 and y1 are exclusive.
  const int x0 = std::max(0, work.cx - mx - w);
  const int x1 = std::min(kObjectWindowSize, work.cx + w + mx + 1);
  const int y0 = std::max(0, work.cy - my - h);
  const int y1 = std::min(kObjectWindowSize, work.cy + h + my);
  // The unsigned difference stays correct when the millisecond counter wraps around.
  work.tick = work.now - tick_ms >= 101;

  for (int dx = x0; dx < x1; ++dx) {
    for (int dy = y0; dy < y1; ++dy) {
      // Cells are stored column by column: x picks the block, y the place in it.
      MapCell& cell = cells[static_cast<std::size_t>(dx * kObjectWindowSize + dy)];
      work.distance = (std::abs(dx - work.cx) + std::abs(dy - work.cy)) / 2;
      work.pan = w < 1 ? 0 : (dx - work.cx) * 100 / w;

      const std::uint16_t id = cell.object_id;
      // Removes an object that was reported dead but never started its dying animation. It must
      // not have been seen since the death, more than 3000 ms must have passed, and action 10 must
      // not be running, since that path turns the object into a corpse itself.
      if (id >= 10000 && id <= 29999 && death_ms[id] != 0) {
        const auto died = static_cast<std::uint32_t>(death_ms[id]);
        const std::uint32_t since = work.now - died;
        if (death_ms[id] >= last_seen_ms[id] && since > 3000 && cell.animation.action != 10) {
          const int x = pivot_x + dx;
          const int y = pivot_y + dy;
          if (qm::logger::is_enabled(qm::logger::log)) {
            char line[192];
            std::snprintf(line, sizeof line,
                          "[GHOST-DEAD] obj=%d type=%d en (%d,%d): murio hace %u ms y seguia parado, se saca",
                          int{id}, int{cell.object_type}, x, y, since);
            qm::logger::write(kNetworkLog, qm::logger::log, line);
          }
          // Released while the cell still holds the slot number, then zeroed so the record no
          // longer refers to a slot it gave up.
          links::release_text_slot(cell.text_slot);
          cell.text_slot = 0;
          clear_object_record(cell);
          // The id may already be registered on another tile; its position is erased only if it
          // still points here.
          if (x_by_id[id] == x && y_by_id[id] == y) {
            x_by_id[id] = 0;
            y_by_id[id] = 0;
          }
          // Zero means no pending death, so a later object with this id is not removed on the
          // strength of the old one.
          death_ms[id] = 0;
        }
      }

      if (work.tick) {
        // Status animations play their opening frames once and then loop: kind 1 restarts at frame
        // 4 and kind 2 at frame 3 after passing the last frame.
        ++cell.status_frame;
        if (cell.status_kind == 1 && cell.status_frame > cell.status_frame_count) cell.status_frame = 4;
        if (cell.status_kind == 2 && cell.status_frame > cell.status_frame_count) cell.status_frame = 3;
        if (cell.ground_object_kind != 0) tick_ground_object(cell, work, dx, dy);
      }
      // Runs before the living object, so a corpse created in this visit starts its wait on a
      // later call.
      if (cell.corpse_type != 0) fade_corpse(cell, work);
      if (cell.object_type != 0) update_living(cell, work, dx, dy);
    }
  }

  if (work.changed) work.set_result(-1);
  // Guarantees a periodic -1 even when nothing moves. With the last change at 1000, a quiet call
  // at 1030 returns 0 and one at 1045 returns -1 and restarts the timer.
  if (work.now - change_at_start > 40) {
    last_change_ms = work.now;
    if (!work.changed) work.set_result(-1);
  }
  // Stored after the sweep and only on a tick, so the next beat is counted from this one.
  if (work.tick) tick_ms = work.now;
  if (work.changed) last_change_ms = work.now;
  return work.result;
}

// Advances one ground object by a frame per tick. The kind decides where the loop ends, what it
// emits, and whether it turns into another kind. The frame is raised before the switch, so f is
// already the new frame.
void CMapData::tick_ground_object(MapCell& cell, FrameWork& work, int dx, int dy) {
  cell.ground_object_frame = static_cast<std::int8_t>(cell.ground_object_frame + 1);
  const int f = cell.ground_object_frame;
  const int px = 32 * (pivot_x + dx);
  const int py = 32 * (pivot_y + dy);
  switch (cell.ground_object_kind) {
    case 1:
    case 14:
      if (f >= 24) {
        cell.ground_object_frame = 0;
      } else if (f == 1) {
        links::play_sound(2, 9, work.distance, 0);
      }
      break;
    case 2:
      swim_fish(cell, work, dx, dy);
      break;
    case 3:
      if (rnd(12) == 0) {
        work.effect(13, px + cell.ground_object_drift[0], py + cell.ground_object_drift[1], 0, 0, 1);
      }
      break;
    case 6:
    case 15:
      if (f >= 4) cell.ground_object_frame = 0;
      break;
    case 7:
    case 16:
      // Frames 0 to 3 are an introduction; afterwards frames 4 to 7 repeat.
      if (f >= 8) cell.ground_object_frame = 4;
      break;
    case 8:
      if (f >= 10) cell.ground_object_frame = 0;
      break;
    case 9:
      if (f >= 13) cell.ground_object_frame = 0;
      break;
    case 10:
      if (f >= 8) {
        // After its eight frames, kind 10 becomes the looping kind 11. The random starting frame
        // keeps objects that changed together from animating in step.
        cell.ground_object_kind = 11;
        cell.ground_object_frame = static_cast<std::int8_t>(rnd(8));
      }
      break;
    case 11:
      if (f >= 8) cell.ground_object_frame = 0;
      break;
    case 12:
      // Plays once: clearing the kind removes the object from further ticks.
      if (f >= 8) cell.ground_object_kind = 0;
      break;
    case 13:
      if (f >= 28) {
        cell.ground_object_frame = 0;
      } else if (f == 1) {
        links::play_sound(2, 9, work.distance, 0);
      }
      // A burning object keeps the map's fire going.
      qm::shared::effects::note_fire_activity();
      // Holds at frames 0, 6, 12, 18 and 24 of the 28-frame loop. The sprites are left out when
      // world effects are drawn in 3D.
      if (cell.ground_object_frame % 6 == 0 && !qm::shared::effects::world_effects_in_3d()) {
        const int ox = rnd(10);
        work.effect(65, px + ox, py, 0, 0, 0);
        work.effect(67, px, py, 0, 0, 0);
      }
      break;
    default:
      break;
  }
}

// Moves a fish around its tile. Drift holds the pixel offset in bytes 0 and 1 and the velocity in
// bytes 2 and 3. The velocity is nudged towards the tile centre, limited, and then tried on each
// axis separately against the water.
void CMapData::swim_fish(MapCell& cell, FrameWork& work, int dx, int dy) {
  // A second time gate per cell, on top of the shared tick, so moves of one fish are at least 100
  // ms apart.
  if (work.now - cell.ground_object_start_ms < 100) return;
  cell.ground_object_start_ms = work.now;
  if (cell.ground_object_frame > 14) cell.ground_object_frame = 0;
  const int tx = pivot_x + dx;
  const int ty = pivot_y + dy;
  auto& drift = cell.ground_object_drift;
  if (rnd(15) == 0) work.effect(13, 32 * tx + drift[0], 32 * ty + drift[1], 0, 0, 1);
  int ox = drift[0];
  int oy = drift[1];
  int vx = drift[2];
  int vy = drift[3];
  const auto toward_centre = [](int offset) { return offset < 0 ? 1 : (offset > 0 ? -1 : 0); };
  const auto sign = [](int v) { return (v > 0) - (v < 0); };
  if (ox != 0 || oy != 0) {
    // Steers mainly along the axis with the larger offset. Offset (8, 2) meets 8 >= 4 * 2 and
    // changes only vx, by -1; offset (5, 2) meets neither ratio and changes both velocities.
    if (oy == 0 || std::abs(ox) >= 4 * std::abs(oy)) {
      vx += toward_centre(ox);
    } else if (ox == 0 || std::abs(oy) >= 3 * std::abs(ox)) {
      vy += toward_centre(oy);
    } else {
      vx += toward_centre(ox);
      vy += toward_centre(oy);
    }
  }
  vx = std::clamp(vx, -6, 6);
  vy = std::clamp(vy, -6, 6);
  // Probes 8 pixels ahead of the new position in the direction of travel, so the fish turns before
  // its body reaches the shore. On a miss it keeps its x for this move and reverses.
  if (is_water_at(tx, ty, ox + vx + 8 * sign(vx), oy)) {
    ox += vx;
  } else {
    vx = -vx;
  }
  // Uses the x just settled above, so a diagonal move is checked where the fish really ends up on
  // that axis.
  if (is_water_at(tx, ty, ox, oy + vy + 6 * sign(vy))) {
    oy += vy;
  } else {
    vy = -vy;
  }
  // The drift bytes keep the offsets small: the steering pulls them back
  // before they can leave the tile's neighbourhood.
  drift[0] = static_cast<std::int8_t>(std::clamp(ox, -128, 127));
  drift[1] = static_cast<std::int8_t>(std::clamp(oy, -128, 127));
  drift[2] = static_cast<std::int8_t>(vx);
  drift[3] = static_cast<std::int8_t>(vy);
}

// A fade of 255 means the corpse is still waiting. Non-player corpses leave that state after a
// delay and then fade step by step until the cell's corpse fields are emptied. Player corpses at
// 255 do not start fading here.
void CMapData::fade_corpse(MapCell& cell, FrameWork& work) {
  const bool big = is_big_corpse(cell.corpse_type);
  if (!is_player_type(cell.corpse_type) && cell.corpse_fade == 255) {
    if (work.now - cell.corpse_time_ms > (big ? 6000u : 1000u)) {
      cell.corpse_fade = 0;
      cell.corpse_time_ms = work.now;
      work.changed = true;
    }
    return;
  }
  // Values above 127 cover the waiting state of player corpses. Otherwise a step needs 150 ms.
  if (cell.corpse_fade > 127 || work.now - cell.corpse_time_ms < 150) return;
  ++cell.corpse_fade;
  cell.corpse_time_ms = work.now;
  work.changed = true;
  // An ordinary corpse goes on the step to 11, about 1.65 seconds after fading began; a big one on
  // the step to 31, about 4.65 seconds.
  if (cell.corpse_fade > (big ? 30 : 10)) {
    cell.corpse_id = 0;
    cell.corpse_type = 0;
    cell.corpse_name.clear();
  }
}

// Recomputes the frame time, steps the animation, and when a frame passed handles local timing, a
// finished action and the frame events. The time is worked out on every call because the
// appearance and mount that influence it may change in mid-action.
void CMapData::update_living(MapCell& cell, FrameWork& work, int dx, int dy) {
  const int t = cell.object_type;
  AnimationState& anim = cell.animation;
  const int a = anim.action;
  int b = 0;
  if (is_player_type(t)) {
    b = player_action_timing(a).frame_ms;
  } else {
    b = timing_of(static_cast<std::uint16_t>(t), a).frame_ms;
  }
  if (t == 55 && a == 3 && links::find_pet(game, t, cell.name)) b = 55;
  int j = 0;
  if (a == 3 || a == 8) {
    j = 12 * cell.appearance[0];
  } else if (a == 4) {
    j = links::local_magic_percent(game) == 100 ? -17 : 0;
  }
  // The adjustments build on each other in this order. With b = 60 in action 2, a nonzero byte 26
  // gives -14, and being mounted then takes 23 percent of the remaining 46, another -10, for a
  // frame time of 36. Truncation towards zero makes the order matter.
  if (cell.appearance[4] != 0) j += b / 4;
  if (cell.appearance[26] != 0 && a == 2) j += static_cast<int>(std::trunc(b * -0.24));
  const bool mounted = in(cell.drawing[26], 1, 24);
  if ((a == 1 || a == 2) && is_player_type(t) && mounted) {
    j += static_cast<int>(std::trunc((b + j) * -0.23));
  }
  anim.frame_ms = static_cast<std::int16_t>(b + j);

  // No new frame, no events: everything below happens once per step, not once per call.
  if (!anim.step(work.now)) return;

  const bool local = !work.local_name->empty() && cell.name == *work.local_name;
  if (is_player_type(t)) {
    // Values above 24 are not mounts and are passed on as 0, matching the range tested for
    // mounted.
    const int mount = cell.drawing[26] > 24 ? 0 : cell.drawing[26];
    links::mount_frame_hook(cell.object_id, mount, anim.action, anim.frame, work.distance, work.pan);
  }
  if (t == 55) links::pet_frame_sounds(game, cell, work.distance, work.pan);
  work.changed = true;
  if (local) {
    work.set_result(1);
    // How late this step came compared with its planned length: 75 ms for a 60 ms frame stores 15.
    // A step that is on time or early leaves the previous lag in place.
    const auto lag = static_cast<std::int64_t>(work.now - local_step_ms) - (b + j);
    if (lag > 0) local_step_lag_ms = static_cast<std::int32_t>(lag);
    local_step_ms = work.now;
  }

  if (anim.finished != 0) {
    // The view block plus 38 tiles on every side; outside it, an object that ends its action is
    // dropped instead of being put back to standing.
    const int far_x_max = view_offset_x + work.screen_w / 32 + 38;
    const int far_y_max = view_offset_y + work.screen_h / 32 + 38;
    const bool far = dx < view_offset_x - 38 || dx > far_x_max || dy < view_offset_y - 38 ||
                     dy > far_y_max;
    const std::uint16_t id = cell.object_id;
    // Tested before the death branch, so a distant object that finishes dying leaves no corpse.
    // The local character is exempt and never dropped for distance.
    if (far && !local) {
      cell.clear_living_occupant();
    } else if (anim.action == 10) {
      // Everything the corpse needs is copied before clear_living_occupant empties the living half
      // of the cell.
      cell.corpse_id = id;
      cell.corpse_type = cell.object_type;
      cell.corpse_npc_type = cell.npc_type;
      cell.corpse_direction = anim.direction;
      cell.corpse_drawing = cell.drawing;
      cell.corpse_appearance = cell.appearance;
      cell.corpse_name = cell.name;
      cell.corpse_text_slot = cell.text_slot;
      cell.corpse_fade = 255;
      cell.corpse_time_ms = work.now;
      // The slot went with the corpse: clearing must not free it.
      cell.text_slot = 0;
      cell.clear_living_occupant();
      if (id < kObjectIdTableSize) {
        // The sign marks the position while the magnitude keeps the tile. Taking the absolute
        // value first means a second death cannot flip it back to positive.
        x_by_id[id] = -std::abs(x_by_id[id]);
        y_by_id[id] = -std::abs(y_by_id[id]);
      }
    } else {
      // An action that ended without death falls back to action 0, keeping the direction.
      const ActionTiming stand = is_player_type(t) ? ActionTiming{14, 60}
                                                   : timing_of(static_cast<std::uint16_t>(t), 0);
      anim.set(0, anim.direction, stand.max_frame, stand.frame_ms, 0, 0);
    }
    // Replaces the 1 set above, so the caller can tell a finished action from an ordinary step.
    if (local) work.set_result(2);
  }

  // The finish branch may have emptied the cell, yet the events are chosen by object type. The
  // type read on entry is put back for the call, and afterwards the cell gets whatever that branch
  // left.
  const std::int16_t kept_type = cell.object_type;
  cell.object_type = static_cast<std::int16_t>(t);
  play_frame_events(cell, work, dx, dy);
  cell.object_type = kept_type;
}

// Starts the sounds and effects belonging to the current action and frame. Players mostly have
// fixed sounds by frame, other types use their row of the sound table. It expects to be called
// once per animation step; a repeated call on one frame would repeat its sounds.
void CMapData::play_frame_events(MapCell& cell, FrameWork& work, int dx, int dy) {
  const int t = cell.object_type;
  const AnimationState& anim = cell.animation;
  const int a = anim.action;
  const int f = anim.frame;
  const int tx = pivot_x + dx;
  const int ty = pivot_y + dy;
  const int px = 32 * tx;
  const int py = 32 * ty;
  const auto& args = cell.action_args;
  const auto& app = cell.appearance;
  const auto& drw = cell.drawing;
  // Sounds follow this mapped type, whereas the effects and special cases below test the real type
  // t.
  work.sound_type = links::sound_type(t);
  work.muted = t == 55 && links::is_pet_sound_muted(game, cell);
  const SoundRow& column = sounds_of(work.sound_type);
  const bool player = is_player_type(t);
  const bool mounted = in(drw[26], 1, 24);
  const bool trail = (drw[5] != 0 || drw[6] != 0 || app[28] != 0) && app[2] == 0;
  const bool rain = links::raining();

  const PixelOffset start = direction_pixel_offset(anim.direction);
  // While moving, the object is drawn between two tiles, so effects follow it: an offset of 32 is
  // 28 at frame 1, 12 at frame 5 and 0 at frame 8.
  const int drawn_x = px + start.x * (8 - f) / 8;
  const int drawn_y = py + start.y * (8 - f) / 8;
  const auto particle = [&](int x, int y) {
    const int ox = rnd(20) - 10;
    const int oy = -rnd(50) - 5;
    work.effect(54, x + ox, y + oy, 0, 0, -rnd(8));
  };
  const auto trail_particles = [&](int count, int x, int y) {
    if (!trail) return;
    for (int i = 0; i < count; ++i) particle(x, y);
  };
  const auto sparkles = [&] { spawn_appearance_sparkles(work.effects, app.data(), px, py); };
  // c5 for no damage, c6 light, c7 heavy.
  const auto hit_sound = [&] {
    // Here args[1] is the damage. Values outside 1 to 59 keep sound 5. The chosen id is returned
    // because one caller picks its effect by it.
    const int dmg = args[1];
    int id = 5;
    if (in(dmg, 1, 39)) id = 6;
    else if (in(dmg, 40, 59)) id = 7;
    work.play(0, id);
    return id;
  };
  // Looked up for the two weapon actions; -1 matches no class, so weapon_sound stays silent
  // elsewhere.
  const int wclass = (a == 3 || a == 8) ? links::weapon_class(game, drw.data()) : -1;
  // With at_frame_only, the sound waits for its class's own frame: 2 for classes 5 to 7, 3 for
  // class 8, otherwise 5. Without it, the caller has already chosen the frame.
  const auto weapon_sound = [&](bool at_frame_only) {
    int id = 0;
    int at = 5;
    if (in(wclass, 1, 2)) id = 1;
    else if (in(wclass, 3, 4)) id = 2;
    else if (in(wclass, 5, 7)) { id = 18; at = 2; }
    else if (wclass == 8) { id = 3; at = 3; }
    if (id == 0) return;
    if (!at_frame_only || f == at) work.play(0, id);
  };
  // For an attack the first two arguments are a tile offset to the target. Other actions store
  // different things there, args[1] being damage in hit_sound, so these two values are meaningful
  // only in the attack case.
  const int target_x = tx + args[0];
  const int target_y = ty + args[1];

  switch (a) {
    case 0:
      if (player) {
        if (f == 1 || f == 5) {
          trail_particles(1, px, py);
          sparkles();
        }
      } else if (in(t, 40, 42)) {
        if (rnd(40) == 0) {
          for (int i = 0; i < 4; ++i) {
            const int ox = rnd(60) - 30;
            const int oy = -rnd(100) - 5;
            work.effect(54, px + ox, py + oy, 0, 0, -rnd(12));
          }
        }
      } else if (t == 65 && in(f, 1, 3)) {
        // Frames 1, 2 and 3 select effects 77, 76 and 75.
        const int kind = 78 - f;
        for (int i = 0; i < 2; ++i) {
          const int ox = rnd(40) - 20;
          const int oy = rnd(40) - 20;
          work.effect(kind, px + ox, py + oy, 0, 0, 1);
        }
      }
      break;
    case 1:
      if (player || t == 46 || t == 53 || t == 54) {
        if (f == 1 || f == 5) {
          if (!mounted) work.play(0, 8);
          trail_particles(2, drawn_x, drawn_y);
          sparkles();
        }
      } else {
        work.play_cue(column[kWalk], f);
      }
      break;
    case 2:
      if ((player || t == 44) && (f == 1 || f == 5)) {
        work.effect(rain ? 32 : 256, drawn_x, drawn_y, 0, 0, 0);
        if (!rain && app[26] != 0 && app[2] == 0) {
          // Adds a second effect 5 pixels to the side, at right angles to the movement: the step's
          // x and y are swapped and one is negated. The clamp keeps the direction within 1 to 8.
          const PixelOffset step = direction_tile_step(std::clamp<int>(anim.direction, 1, 8));
          work.effect(256, drawn_x + 5 * step.y, drawn_y - 5 * step.x, 0, 0, 0);
        }
        trail_particles(2, drawn_x, drawn_y);
        sparkles();
        if (!mounted) work.play(0, 10);
      }
      break;
    case 8:
      if (player) {
        if (f == 2) {
          work.play(0, 4, 0);
          trail_particles(2, drawn_x, drawn_y);
          sparkles();
        } else if (f == 4) {
          for (int i = 0; i < 5; ++i) {
            const int ox = rnd(20) - 10;
            const int oy = rnd(20) - 10;
            work.effect(rain ? 32 : 14, px + ox, py + oy, 0, 0, 0);
          }
          work.play(0, 11);
        } else if (f == 5) {
          weapon_sound(false);
        }
      }
      break;
    case 3:
      if (player) {
        if (f == 2 && args[2] > 19) {
          const int set = links::equipment_set_kind(drw.data(), t);
          int kind = 0;
          if (set == 1 || set == 7) kind = 243;
          else if (set == 3 || set == 8) kind = 247;
          else if (set == 5 || set == 9) kind = 249;
          if (kind != 0) work.effect(kind, tx, ty, tx, ty, 1);
          work.play(0, t <= 3 ? 23 : 24);
        }
        // A late frame that steps over the blow's frame still lands the
        // blow (its slash, flash and effect); only its sound stays skipped.
        const bool blow = f == kBlowFrame || (anim.previous_frame < kBlowFrame && f > kBlowFrame);
        if (blow && drw[4] != 0) {
          int k = args[2];
          // Kind 25 with weapon class 8 is shown as effect 2. The sound test below still reads the
          // unchanged args[2], so it plays for 25 all the same.
          if (k == 25 && wclass == 8) k = 2;
          // Kind 1 draws nothing here; its weapon sound comes from weapon_sound further down.
          if (k != 1) {
            work.effect(k, tx, ty, target_x, target_y, t, args[3]);
            if (k > 19 && k < 28) {
              links::draw_attack_path(game, cell, tx, ty, cell_at(target_x, target_y), target_x,
                                      target_y);
            }
            if (args[2] > 19 && f == kBlowFrame) work.play(2, 43);
            const int weapon = links::weapon_item(drw.data());
            if (weapon == 845 || weapon == 1637) {
              work.effect(81, tx, ty, target_x, target_y, t, weapon == 1637 ? 1 : 0);
            } else {
              work.effect(250, tx, ty, target_x, target_y, t);
            }
          }
        }
        if (f == 5) {
          trail_particles(2, px, py);
          sparkles();
        }
        if (drw[4] != 0) weapon_sound(true);
      } else {
        if (f == 2) {
          if (t == 65) {
            work.effect(73, px, py, 0, 0, 0);
          } else if (t == 87) {
            work.effect(250, tx, ty, target_x, target_y, 87);
          } else if (t == 89) {
            work.effect(2, tx, ty, target_x, target_y, 89);
          } else if (args[2] == 2 && !links::mob_effect_has_projectile(t)) {
            work.effect(2, tx, ty, target_x, target_y, 1000 * t, args[3]);
          }
        }
        work.play_cue(column[kAttack], f);
      }
      break;
    case 6:
      if (in(t, 1, 3) || in(t, 44, 46)) {
        if (f == 4) {
          hit_sound();
          work.effect(1, tx, ty, 0, 0, 4);
        } else if (f == 5) {
          work.play(0, 12);
        }
      } else if (in(t, 4, 6)) {
        if (f == 4) {
          hit_sound();
          work.effect(1, tx, ty, 0, 0, 4);
        } else if (f == 5) {
          work.play(0, 13);
        }
      } else {
        if (f == 4) {
          // Only damage of 40 to 59 returns 7 and gets effect 14; other values show the usual
          // effect 1.
          if (hit_sound() == 7) {
            work.effect(14, px, py, 0, 0, t);
          } else {
            work.effect(1, tx, ty, 0, 0, 4);
          }
        }
        work.play_cue(column[kDamage], f);
      }
      break;
    case 7:
      if (f == 1) {
        hit_sound();
        work.effect(1, tx, ty, 0, 0, 4);
      }
      if (player) {
        if (f == 2) work.play(0, t <= 3 ? 12 : 13);
      } else {
        work.play_cue(column[kKnockBack], f);
      }
      break;
    case 4:
      if (player && f == 1) {
        work.play(0, 16);
        trail_particles(2, px, py);
        sparkles();
        const int set = links::equipment_set_kind(drw.data(), t);
        const int kind = set == 2 ? 242 : set == 4 ? 246 : set == 6 ? 248 : 0;
        if (kind != 0) work.effect(kind, tx, ty, tx, ty, 1);
        if (args[0] == 82) work.effect(244, px, py, 0, 0, 0);
      }
      break;
    case 10: {
      const bool light = in(t, 1, 3) || in(t, 44, 46);
      const bool heavy = in(t, 4, 6) || t == 54;
      if (light || heavy) {
        if (f == 6) {
          hit_sound();
          work.effect(1, tx, ty, 0, 0, 12);
        } else if (f == 7) {
          work.play(0, light ? 14 : 15);
        }
        // These types have fixed dying sounds, so they skip the sound table and the collapse
        // effects below.
        break;
      }
      if (f == 4) {
        hit_sound();
        work.effect(1, tx, ty, 0, 0, 12);
      }
      work.play_cue(column[kDying], f);
      if (t == 65 && f == 5) work.effect(74, px, py, 0, 0, 0);
      if (t == 52 && f == 5) work.play(1, 44);
      const bool high = t == 51 || t == 52;
      // The frame at which debris appears: 1 for type 51, 11 for type 52, 3 for the others. Types
      // 51 and 52 also emit it higher up.
      const int collapse_frame = t == 51 ? 1 : t == 52 ? 11 : 3;
      const bool collapses = in(t, 36, 42) || t == 87 || t == 89 || high;
      if (collapses && f == collapse_frame) {
        work.effect(66, px, high ? py - 30 : py, 0, 0, 0);
        for (int i = 0; i < 5; ++i) {
          const int ox = 5 - rnd(10);
          const int y = high ? py - 25 - rnd(10) : py + 5 - rnd(10);
          work.effect(12, px + ox, y, 0, 0, -rnd(2), 1);
        }
        for (int i = 0; i < 3; ++i) {
          const int ox = 30 - rnd(60);
          const int y = high ? py - rnd(60) : py + 30 - rnd(60);
          work.effect(65, px + ox, y, 0, 0, -rnd(2), 1);
        }
      }
      break;
    }
    default:
      break;
  }

  // A pet's blow lands during its attack, so its sparks hear every action.
  if (t == 55) links::pet_frame_effects(game, cell, tx, ty);
  // Damage, knock-back and dying are left out, as are types up to 9, so this hook runs for
  // non-player objects that stand, move or act.
  if ((a == 0 || a == 1 || a == 2 || a == 3 || a == 4 || a == 8) && t > 9) {
    links::mob_effect_on_frame(game, cell, tx, ty);
  }
}
