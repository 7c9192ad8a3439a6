// The composition dump's files and its information line.
#include "client/windows/mounts/rider_dump.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/System/Err.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "client/assets/install_layout.h"
#include "client/base/logger.h"
#include "client/windows/mounts/mount_queries.h"
#include "client/world/render/entity_render_state.h"
#include "client/world/render/equipment_indices.h"

namespace qm::mounts {

namespace {

// The name array need not hold a terminator: without one, find answers end() and the view spans
// the whole array. The view points into `state`, so it is usable only while that state lives.
std::string_view name_of(const CEntityRenderState& state) {
  const auto end = std::find(state.name.begin(), state.name.end(), '\0');
  return std::string_view(state.name.data(), static_cast<std::size_t>(end - state.name.begin()));
}

// The line keeps printable bytes of the name only: it comes from the server.
std::string printable(std::string_view name) {
  std::string out;
  for (const char c : name) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and would turn
    // into '?' as well. Each replaced byte gives one '?', so "Ab\n" becomes "Ab?" and the length
    // stays the same.
    const auto u = static_cast<unsigned char>(c);
    out.push_back(u >= 0x20 && u != 0x7f ? c : '?');
  }
  return out;
}

// SFML reports a failed save on its error stream; the dump stays quiet.
class QuietSfmlErrors {
 public:
  // A null buffer puts the stream into its bad state, so output is dropped. sf::err() is one
  // shared stream: whatever SFML reports while this object lives is lost, so its scope should stay
  // short.
  QuietSfmlErrors() : saved_(sf::err().rdbuf(nullptr)) {}
  ~QuietSfmlErrors() {
    sf::err().clear();
    // Setting a real buffer also resets the stream's state flags, so later errors are reported
    // again.
    sf::err().rdbuf(saved_);
  }
  // A copy would put the buffer back a second time, at a moment nobody chose.
  QuietSfmlErrors(const QuietSfmlErrors&) = delete;
  QuietSfmlErrors& operator=(const QuietSfmlErrors&) = delete;

 private:
  std::streambuf* saved_;
};

void write_info_line(const RiderLegPose& pose, const LegMeasurement& cached,
                     const LegCoverCheck& fresh, const RiderDumpFacts& facts) {
  // Tested first so that a disabled level costs no key building or formatting. Past this line
  // pose.state and pose.equipment are dereferenced and must not be null.
  if (!qm::logger::is_enabled(qm::logger::log)) return;
  const CEntityRenderState& state = *pose.state;
  const EquipmentIndices& e = *pose.equipment;
  const MountDirectionRow& row = mount_direction_row(pose.mount_direction);
  // The name and the key are held in locals because the format call reads their characters twice,
  // once to measure and once to write.
  const std::string name = printable(name_of(state));
  const std::string key = rider_legs_key(pose);
  const char* format =
      "[mountdump] %s dir %d src %d%s key %s | guardado: corte %d piv %.1f %.1f largas %d | "
      "de nuevo: corte0 %d armadura %d pantalon %d | hip %d knee %d mujer %d | body %d undies %d "
      "pants %d boots %d armor %d skirt %d | colores armor %d pants %d boots %d | anim %d mf %d "
      "seat %.1f,%.1f";
  const auto colour = [&](int slot) { return static_cast<int>(e.colours[static_cast<std::size_t>(slot)]); };
  const int skirt = e.boots_under_leggings != 0 ? 1 : 0;
  const auto print = [&](char* out, std::size_t size) {
    return std::snprintf(
        out, size, format, name.c_str(), pose.mount_direction, row.leg_direction,
        row.mirror ? "m" : "", key.c_str(), cached.cut, static_cast<double>(cached.left_pivot),
        static_cast<double>(cached.right_pivot), cached.long_bits, fresh.bare.cut,
        fresh.armour_covers ? 1 : 0, fresh.pants_covers ? 1 : 0, pose.hip, pose.knee,
        facts.female ? 1 : 0, e.body, e.underwear, e.leggings, e.boots, e.body_item, skirt,
        colour(kColourBody), colour(kColourLeggings), colour(kColourBoots), facts.mount_state,
        facts.mount_frame, static_cast<double>(facts.seat.x), static_cast<double>(facts.seat.y));
  };
  // With no buffer, snprintf writes nothing and answers the length without the terminator, or a
  // negative number on failure.
  const int size = print(nullptr, 0);
  if (size <= 0) return;
  std::string line(static_cast<std::size_t>(size), '\0');
  // The extra byte is the string's own terminator slot; without it the last character of the line
  // would be cut off.
  print(line.data(), line.size() + 1);
  qm::logger::write(0, qm::logger::log, line);
}

}  // namespace

std::string prepare_rider_dump(const CEntityRenderState& state, int mount_direction) {
  std::error_code ignored;
  // The error_code overload reports a failure without throwing, and a folder that already exists
  // is no error. If the folder cannot be made, the later saves fail quietly.
  std::filesystem::create_directories(qm::shared::data::map_path_if_packaged(kMountDumpFolder),
                                      ignored);
  return qm::shared::data::map_path_if_packaged(
      mount_dump_base_name(name_of(state), mount_direction));
}

void write_texture_png(const sf::Texture& texture, const std::string& path) {
  const sf::Image image = texture.copyToImage();
  const QuietSfmlErrors quiet;
  (void)image.saveToFile(path);
}

RiderLegTextures dump_rider_legs(CGame& game, MountCanvases& canvases, const RiderLegPose& pose,
                                 const LegMeasurement& cached, const RiderLegTextures& textures,
                                 const std::string& base, const RiderDumpFacts& facts) {
  // The pictures are saved before check_leg_cover runs, since that call draws over the canvases
  // behind them. A null pointer means there is no such picture, and its file is skipped.
  if (textures.legs != nullptr) write_texture_png(*textures.legs, base + kMountDumpLegsFile);
  if (textures.tunic != nullptr) write_texture_png(*textures.tunic, base + kMountDumpTunicFile);
  const LegCoverCheck fresh = check_leg_cover(game, canvases, pose);
  write_info_line(pose, cached, fresh, facts);
  // The redraw uses `cached`, not `fresh`, so the second measurement reaches the log line but not
  // the drawn legs. The caller has to go on with the textures returned here.
  return draw_rider_leg_textures(game, canvases, pose, cached);
}

void dump_rider_pictures(MountCanvases& canvases, const std::string& base) {
  write_texture_png(mount_canvas(canvases, kCanvasTorso).getTexture(), base + kMountDumpTorsoFile);
  write_texture_png(mount_canvas(canvases, kCanvasResult).getTexture(),
                    base + kMountDumpResultFile);
}

}  // namespace qm::mounts
