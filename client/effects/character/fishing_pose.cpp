/*
 * Replaces a fishing character's sprite layers with those of the angler's pose and picks the frame
 * to show. apply_pose leads: it looks up the cast entry, has compose_pose_layers load the packs
 * and fill the layers, then finds the frame in the tick lists from pose_data. The outcome goes to
 * the entity and to either the rod overlay or the cast entry, where the rod's drawing finds it.
 * Files, packs and warnings are remembered until reset_poses. When a piece is missing, apply_pose
 * returns false and the entity and layers keep their values.
 */
#include "client/effects/character/fishing_pose.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <exception>
#include <iterator>
#include <set>

#include "client/assets/clock.h"
#include "client/assets/data_file.h"
#include "client/assets/pak_file.h"
#include "client/assets/sprite.h"
#include "client/assets/sprite_factory.h"
#include "client/base/static_reset.h"
#include "client/core/game.h"
#include "client/core/sprite_tables.h"
#include "client/effects/character/fishing_cast.h"
#include "client/effects/world_fx/log_warning_fmt.h"
#include "client/windows/items/item.h"
#include "client/windows/items/item_sprite_metadata.h"
#include "client/map3d/view/camera_input.h"
#include "client/world/render/entity_render_state.h"
#include "client/world/render/equipment_indices.h"

namespace fishing {
namespace {

using nlohmann::json;

constexpr const char* kMissingPackFormat = "[FishingFx] falta {}: esa pieza pesca con la caña de siempre";
constexpr const char* kNoPoseFormat = "[FishingFx] sin la pose de Skarnfold: {}";
constexpr const char* kCastName = "LANZAR";
constexpr const char* kWaitName = "ESPERAR";

constexpr std::uint8_t kFishingRodKind = 10;
// The wait pose loops over 107 ticks at 30 a second; the cast plays once at 60.
constexpr std::uint32_t kWaitLoopTicks = 107;
constexpr std::uint32_t kWaitRate = 30;
constexpr std::uint32_t kCastRate = 60;
constexpr std::uint32_t kCastPoseMs = 4266;
constexpr std::uint32_t kIdleShiftMs = 977;
constexpr int kBodySprites = 16;
constexpr int kBodyWaitShift = 8;
constexpr int kPairSprites = 2;
// Stands in when the pose file has no tip for a frame.
constexpr tip_point kDefaultTip{0.0f, -60.0f};

// Failed loads are remembered as well as good ones, so a missing file costs one attempt and not
// one a frame.
struct PoseState {
  std::array<pose_set, 2> sets;
  std::unordered_map<std::string, bool> packs;
  std::set<std::string> warned;
};

PoseState& poses() {
  static PoseState state;
  return state;
}

[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] { reset_poses(); });

std::uint32_t clock_now() { return static_cast<std::uint32_t>(qm::shared::get_time_ms()); }

// A missing list is no error here and leaves `out` empty; parse_pose_file turns the empty list
// into an invalid set.
bool read_ticks(const json& frames, const char* name, std::vector<std::int32_t>& out) {
  const auto it = frames.find(name);
  if (it == frames.end()) return true;
  if (!it->is_array()) return false;
  for (const json& tick : *it) {
    if (!tick.is_number_integer()) return false;
    out.push_back(tick.get<std::int32_t>());
  }
  return true;
}

// Elements past the second are ignored. A bad point may leave `out` half filled, which is harmless
// because the caller then drops the whole set.
bool read_points(const json& list, std::vector<tip_point>& out) {
  if (!list.is_array()) return false;
  for (const json& p : list) {
    if (!p.is_array() || p.size() < 2 || !p[0].is_number() || !p[1].is_number()) return false;
    out.push_back({p[0].get<float>(), p[1].get<float>()});
  }
  return true;
}

// Takes either an object, whose keys are kept, or an array, whose positions become the keys "0",
// "1" and so on.
bool read_tips(const json& tip, std::unordered_map<std::string, std::vector<tip_point>>& out) {
  if (tip.is_object()) {
    for (auto it = tip.begin(); it != tip.end(); ++it) {
      if (!read_points(it.value(), out[it.key()])) return false;
    }
    return true;
  }
  if (tip.is_array()) {
    for (std::size_t i = 0; i < tip.size(); ++i) {
      if (!read_points(tip[i], out[std::to_string(i)])) return false;
    }
    return true;
  }
  return false;
}

// Clamps and does not wrap: 0 becomes 1 and 9 becomes 8. The frame formula i + n * (d - 1) needs d
// to be at least 1.
int wrapped_direction(int direction) { return std::clamp(direction, 1, 8); }

// The facing toward the bobber, 1 up the screen, counted clockwise.
int direction_to_bobber(const cast_state& entry) {
  const double dx = static_cast<double>(entry.bobber_x) - entry.fisher_x;
  const double dy = static_cast<double>(entry.fisher_y) - entry.bobber_y;
  // Passing dx first measures the angle from straight up. A bobber due right gives 90 degrees,
  // step 2, facing 3.
  const long o = std::lround(std::atan2(dx, dy) * 180.0 / M_PI / 45.0);
  // C++ remainders keep the sign, so 8 is added before the second one: due left is -2, which
  // becomes 6 and then facing 7.
  return static_cast<int>(((o % 8) + 8) % 8) + 1;
}

// Has the same effect as composing with variant 1: the body moves past its 8 cast sprites, the
// paired layers to their second sprite. Empty layers stay negative, and the hands are left out
// because the pose has already emptied them.
void move_to_wait_sprites(EquipmentIndices& layers) {
  if (layers.body >= 0) layers.body += kBodyWaitShift;
  for (std::int32_t* layer : {&layers.underwear, &layers.hair, &layers.body_item, &layers.arms, &layers.leggings,
                              &layers.boots, &layers.back, &layers.head}) {
    if (*layer >= 0) *layer += 1;
  }
}

}  // namespace

int row_of(int owner_type) { return owner_type >= 4 && owner_type <= 6 ? 1 : 0; }

// Types 1 to 3 and 4 to 6 both give skins 0 to 2; type 5 gives 1, while 0 and 7 give -1.
int skin_of(int owner_type) {
  const int skin = row_of(owner_type) == 1 ? owner_type - 4 : owner_type - 1;
  return skin >= 0 && skin <= 2 ? skin : -1;
}

// Builds into `read` and returns it only when the lists parse, so a failure hands back a set with
// no partial ticks or tips.
pose_set parse_pose_file(std::string_view bytes) {
  pose_set out;
  out.loaded = true;
  // With exceptions turned off, broken text yields a discarded value, which the object test then
  // rejects.
  const json root = json::parse(bytes.begin(), bytes.end(), nullptr, false);
  if (!root.is_object()) return out;
  const auto frames = root.find("frames");
  const auto tip = root.find("tip");
  if (frames == root.end() || tip == root.end() || !frames->is_object()) return out;
  pose_set read = out;
  if (!read_ticks(*frames, kCastName, read.cast_ticks) || !read_ticks(*frames, kWaitName, read.wait_ticks) ||
      !read_tips(*tip, read.tips)) {
    return out;
  }
  // Both lists must have frames, since apply_pose uses their sizes as the frames per direction.
  read.valid = !read.cast_ticks.empty() && !read.wait_ticks.empty();
  return read;
}

pose_set& pose_data(int row) {
  pose_set& set = poses().sets[static_cast<std::size_t>(row == 1 ? 1 : 0)];
  if (set.loaded) return set;
  // Marked before the file is opened, so one that is missing is not tried again on the next frame.
  // The parsed set carries the mark too, which keeps it through the assignment below.
  set.loaded = true;
  const std::string path = std::string("sprites/effects/") + kBodyRows[row == 1 ? 1 : 0].stem + ".json";
  const std::unique_ptr<std::istream> stream = qm::shared::data::open_data_stream(path, true);
  if (stream == nullptr || !*stream) return set;
  const std::string text{std::istreambuf_iterator<char>(*stream), std::istreambuf_iterator<char>()};
  set = parse_pose_file(text);
  return set;
}

// Finds the last frame whose starting tick is not after t, so the list must be ascending. With
// ticks 1, 4, 9, t = 5 gives frame 1; a t before the first tick, or an empty list, gives 0.
int frame_at_tick(const std::vector<std::int32_t>& ticks, std::int64_t t) {
  const auto it = std::upper_bound(ticks.begin(), ticks.end(), t,
                                   [](std::int64_t v, std::int32_t tick) { return v < tick; });
  return std::max(static_cast<int>(std::distance(ticks.begin(), it)) - 1, 0);
}

// The false result lets a caller log and give up in one return statement.
bool warn_pose_once(const std::string& text) {
  if (poses().warned.insert(text).second) log_warning_fmt(kNoPoseFormat, text);
  return false;
}

// An empty result means the name was refused. With the prefix "x_", "robe+1.pak" becomes
// "x_item_robemas1.vrn".
std::string worn_pack_name(const std::string& prefix, const std::string& pak_file) {
  // The name comes from content; it must stay a plain file in the effects folder.
  if (pak_file.find('/') != std::string::npos || pak_file.find('\\') != std::string::npos ||
      pak_file.find("..") != std::string::npos) {
    return {};
  }
  std::string name = pak_file;
  if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".pak") == 0) name.resize(name.size() - 4);
  std::string out;
  for (const char c : name) {
    if (c == '+') {
      out += "mas";
    } else {
      out += c;
    }
  }
  return prefix + "item_" + out + ".vrn";
}

// Puts the archive's sprites in the table under consecutive ids from base_id. The outcome is kept
// by name, so later calls neither open the file nor log again.
bool load_pose_pack(SpriteTable& table, const std::string& name, std::int32_t base_id, std::int32_t count) {
  auto& packs = poses().packs;
  if (const auto known = packs.find(name); known != packs.end()) return known->second;
  const std::string relative = "effects/" + name;
  bool loaded = false;
  if (qm::shared::sprite::path_exists(qm::shared::sprite::get_sprite_folder() + "/" + relative)) {
    try {
      qm::shared::sprite::with_pak(relative, [&](qm::shared::sprite::PakFile& pak) {
        // Leaving the callback here keeps `loaded` false, so an archive with too few sprites
        // counts as missing. One with more is accepted, and the extra ones are ignored.
        if (count < 0 || pak.sprite_count() < static_cast<std::uint32_t>(count)) return;
        for (std::int32_t i = 0; i < count; ++i) {
          // The archive reader applies an entry's HD marker itself.
          const auto number = static_cast<std::uint64_t>(base_id + i);
          if (qm::shared::sprite::ISprite* made = pak.create_sprite(static_cast<std::uint32_t>(i), false)) {
            table.set(number, made);
          } else {
            // Clears the id, so a sprite registered there earlier cannot show in place of the one
            // that failed. The pack as a whole still counts as loaded.
            table.erase(number);
          }
        }
        loaded = true;
      });
    } catch (const std::exception&) {
      // An archive that throws is treated like an absent one, and the character keeps its usual
      // look.
      loaded = false;
    }
  }
  if (!loaded) log_warning_fmt(kMissingPackFormat, relative);
  packs[name] = loaded;
  return loaded;
}

// All checks and loads come before the first write to `layers`, so a false return leaves them as
// they were. row_out is set either way. Success also promises that the row's pose data is valid,
// which apply_pose relies on.
bool compose_pose_layers(CGame& game, const CEntityRenderState& entity, EquipmentIndices& layers, int variant,
                         int& row_out) {
  const int row = row_of(entity.owner_type);
  row_out = row;
  const int skin = skin_of(entity.owner_type);
  if (skin < 0) return warn_pose_once("owner_type " + std::to_string(entity.owner_type));
  const body_row& r = kBodyRows[static_cast<std::size_t>(row)];
  if (!pose_data(row).valid) {
    return warn_pose_once(std::string("sprites/effects/") + r.stem + ".json falta o esta mal");
  }
  const std::string prefix = std::string(r.stem) + "_";
  const int underwear = entity.underwear_style;
  const int hair = entity.hair_style;
  // The chain stops at the first pack that fails, so the ones after it are not tried in that call.
  if (!load_pose_pack(game.sprites, prefix + "cuerpo_" + r.skins[static_cast<std::size_t>(skin)] + ".vrn",
                      r.body_base + skin * kBodySprites, kBodySprites) ||
      !load_pose_pack(game.sprites, prefix + "ropa_" + std::to_string(underwear) + ".vrn",
                      r.underwear_base + underwear * kPairSprites, kPairSprites) ||
      !load_pose_pack(game.sprites, prefix + "pelo_" + std::to_string(hair) + ".vrn",
                      r.hair_base + hair * kPairSprites, kPairSprites) ||
      !load_pose_pack(game.sprites, prefix + "cana_x.vrn", r.rod_base, kPairSprites)) {
    return false;
  }
  // Ties a layer to the equipment slot that says what is worn there; the pointers write straight
  // into `layers`.
  struct Worn {
    std::int32_t* layer;
    EquipmentPairSlot pair;
  };
  const std::array<Worn, 6> worn{{{&layers.body_item, kPairBody},
                                  {&layers.arms, kPairArms},
                                  {&layers.leggings, kPairLeggings},
                                  {&layers.boots, kPairBoots},
                                  {&layers.back, kPairBack},
                                  {&layers.head, kPairHead}}};
  std::array<std::int32_t, 6> ids{};
  for (std::size_t k = 0; k < worn.size(); ++k) {
    ids[k] = -1;
    // A layer that is already empty stays empty, and its equipment slot is not looked up.
    if (*worn[k].layer < 0) continue;
    const std::int16_t display = entity.equipment[static_cast<std::size_t>(worn[k].pair)].appearance;
    const ItemSpriteMeta* meta = ItemSpriteMetadata::instance().find(display);
    // One worn piece without metadata gives up the whole pose, so the character never mixes pose
    // and ordinary layers.
    if (meta == nullptr) return warn_pose_once("display " + std::to_string(display) + " sin ItemSpriteMetadata");
    const std::string name = worn_pack_name(prefix, meta->pak_file);
    if (name.empty()) {
      log_warning_fmt(kMissingPackFormat, "effects/" + prefix + "item_" + meta->pak_file);
      return false;
    }
    const std::int32_t base = r.worn_base + display * kPairSprites;
    if (!load_pose_pack(game.equipment_sprites, name, base, kPairSprites)) return false;
    ids[k] = base;
  }
  // Skin 2 with variant 1 lands 40 past body_base, 2 * 16 + 8. Underwear style 3 with variant 1
  // lands 7 past its own base, 3 * 2 + 1.
  layers.body = r.body_base + skin * kBodySprites + variant * kBodyWaitShift;
  layers.underwear = r.underwear_base + underwear * kPairSprites + variant;
  layers.hair = r.hair_base + hair * kPairSprites + variant;
  for (std::size_t k = 0; k < worn.size(); ++k) *worn[k].layer = ids[k] < 0 ? -1 : ids[k] + variant;
  // The hands are emptied because the pose's rod is drawn apart from these layers.
  layers.right_hand = -1;
  layers.left_hand = -1;
  return true;
}

// Without a cast entry, a character holding a rod gets the wait pose and a rod overlay. With one,
// the entry's phase picks the pose and the entry itself receives the rod's frame and tip.
bool apply_pose(CGame& game, CEntityRenderState& entity, EquipmentIndices& layers, int& frames_per_direction) {
  // Erased first, so no early return leaves an overlay from a former frame behind.
  rod_overlays().erase(entity.object_id);
  const std::uint32_t now = clock_now();
  const auto found = state_table().find(entity.object_id);
  int row = 0;
  if (found == state_table().end()) {
    if (layers.right_hand_item_id < 1) return false;
    const CItem* def = game.get_item_config(layers.right_hand_item_id);
    if (def == nullptr || def->item_kind != kFishingRodKind) return false;
    if (!compose_pose_layers(game, entity, layers, 1, row)) return false;
    // Offsets the loop by 977 ms per object id, so neighbouring anglers do not move in step.
    const std::uint32_t shifted = now + static_cast<std::uint32_t>(entity.object_id) * kIdleShiftMs;
    // Widened to 64 bits because the clock times 30 would overflow 32 bits after about 40 hours.
    // The result runs from 1 to 107: a shifted time of 2000 ms gives 60, then 61.
    const std::uint64_t tick = (static_cast<std::uint64_t>(shifted) * kWaitRate / 1000) % kWaitLoopTicks + 1;
    const pose_set& set = pose_data(row);
    const int i = frame_at_tick(set.wait_ticks, static_cast<std::int64_t>(tick));
    const int n = static_cast<int>(set.wait_ticks.size());
    const int d = wrapped_direction(entity.direction);
    entity.frame = static_cast<std::int8_t>(i);
    frames_per_direction = n;
    // Frames lie direction after direction: with 20 a direction, frame 4 facing 3 is 44. The
    // second rod sprite is the one for waiting.
    rod_overlays()[entity.object_id] = {now, kBodyRows[static_cast<std::size_t>(row)].rod_base + 1, i + n * (d - 1)};
    return true;
  }
  cast_state& entry = found->second;
  // Cleared before the early returns, so cast_ms falls back to the plain swing when no pose is
  // shown.
  entry.pose_active = 0;
  if (entry.state == kMissed) return false;
  if (!compose_pose_layers(game, entity, layers, 0, row)) return false;
  const std::uint32_t elapsed = now - entry.start_ms;
  const bool cast = entry.state == kCast && elapsed < kCastPoseMs;
  // The cast runs once through its ticks. A cast phase that outlasts it enters the wait loop at
  // its beginning, because the 4266 ms already played are taken off; other phases loop from their
  // own start.
  const std::uint64_t tick =
      cast ? static_cast<std::uint64_t>(elapsed) * kCastRate / 1000
           : (static_cast<std::uint64_t>(entry.state == kCast ? elapsed - kCastPoseMs : elapsed) * kWaitRate / 1000) %
                 kWaitLoopTicks;
  const pose_set& set = pose_data(row);
  const std::vector<std::int32_t>& ticks = cast ? set.cast_ticks : set.wait_ticks;
  const int i = frame_at_tick(ticks, static_cast<std::int64_t>(tick) + 1);
  const int n = static_cast<int>(ticks.size());
  int d = wrapped_direction(entity.direction);
  // A bobber on the angler's own tile gives no direction, so the entity's facing is kept.
  if (entry.bobber_x != entry.fisher_x || entry.bobber_y != entry.fisher_y) {
    d = map3d::camera_relative_direction(direction_to_bobber(entry));
  }
  // The layers were composed as variant 0, the cast, and move on here for waiting.
  if (!cast) move_to_wait_sprites(layers);
  entity.direction = static_cast<std::int8_t>(d);
  entity.frame = static_cast<std::int8_t>(i);
  frames_per_direction = n;
  // Set once nothing can fail any more, so an active entry has its frame, direction and tip filled
  // in during the same call.
  entry.pose_active = 1;
  entry.body_row = row;
  entry.pose_variant = cast ? 0 : 1;
  entry.direction = d;
  entry.rod_frame = i + n * (d - 1);
  // The key joins pose and facing, such as "LANZAR_3". The size test covers a tip list shorter
  // than the tick list.
  const auto tips = set.tips.find(std::string(cast ? "LANZAR_" : "ESPERAR_") + std::to_string(d));
  const tip_point tip = tips != set.tips.end() && tips->second.size() > static_cast<std::size_t>(i)
                            ? tips->second[static_cast<std::size_t>(i)]
                            : kDefaultTip;
  entry.tip_dx = tip.x;
  entry.tip_dy = tip.y;
  return true;
}

// Pose files and packs are read afresh after this, and warnings already given can appear again.
void reset_poses() { poses() = PoseState{}; }

}  // namespace fishing
