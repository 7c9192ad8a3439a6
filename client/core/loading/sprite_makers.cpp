/*
 * Loads a run of archive entries into consecutive keys of the general, tile or effect table. The
 * makers differ in how they choose the archive and the table; run_maker then does the work for all
 * three, calling load_sprite_range inside with_pak. An exception from that load becomes a console
 * line, so callers get no result to test and must look in the table for what arrived.
 */
#include "client/core/loading/sprite_makers.h"

#include <exception>
#include <string>
#include <string_view>

#include "client/assets/pak_file.h"
#include "client/assets/sprite.h"
#include "client/assets/sprite_factory.h"
#include "client/base/console_lines.h"
#include "client/core/loading/sprite_keys.h"
#include "client/core/loading/sprite_loaders.h"
#include "client/core/sprite_tables.h"

namespace qm::loading {

namespace sprite = qm::shared::sprite;

namespace {

// The folder is used only for the existence test; the name returned stays relative, as with_pak
// expects from the other callers too.
std::string hd_candidate_or(const std::string& name) {
  std::string candidate = name + "_hd.vrn";
  if (sprite::path_exists(sprite::get_sprite_folder() + "/" + candidate)) return candidate;
  return name;
}

void report(std::string_view maker, const char* name, std::string_view reason) {
  std::string line = "[";
  line += maker;
  line += "] FAILED ";
  line += name;
  line += ": ";
  line += reason;
  line += '\n';
  qm::console::write_line(line);
}

// Runs the range body on `archive`; the caller's name goes in the failure line.
void run_maker(std::string_view maker, const char* caller_name, const std::string& archive,
               SpriteTable& table, std::int32_t first, std::int16_t count, bool follows_quality) {
  // The source is noted before the archive is opened, so the range has its origin on record even
  // when loading fails.
  table.note_source(first, count, archive);
  try {
    sprite::with_pak(archive, [&](PakFile& pak) {
      load_sprite_range(pak, table, first, count, follows_quality);
    });
  } catch (const std::exception& error) {
    report(maker, caller_name, error.what());
  } catch (...) {
    report(maker, caller_name, "unknown exception");
  }
}

}  // namespace

void make_sprite(SpriteTablesState& tables, const char* name, std::int32_t first,
                 std::int16_t count, bool follows_quality) {
  std::string archive = name;
  // The suffix is appended to the full name, extension included: "pets/m2_cooper.vrn" is tried as
  // "pets/m2_cooper.vrn_hd.vrn".
  if (archive.size() >= 5 && (archive.starts_with("npcs/") || archive.starts_with("pets/"))) {
    archive = hd_candidate_or(archive);
  }
  run_maker("make_sprite", name, archive, tables.sprites, first, count, follows_quality);
}

void make_tile_spr(SpriteTablesState& tables, const char* name, std::int16_t first,
                   std::int16_t count, bool follows_quality) {
  run_maker("make_tile_spr", name, name, tables.tile_sprites, first, count, follows_quality);
}

void make_effect_spr(SpriteTablesState& tables, const char* name, std::int16_t first,
                     std::int16_t count, bool follows_quality) {
  run_maker("make_effect_spr", name, hd_candidate_or(name), tables.effect_sprites, first, count,
            follows_quality);
}

void key_sprite_range(SpriteTable& sprites, std::int16_t first, std::int16_t count,
                      std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  for (std::int32_t i = 0; i < count; ++i) {
    // The sum is made in int, so a range near 32767 does not wrap as it would in 16 bits.
    const auto key = static_cast<std::uint64_t>(std::int64_t{first + i});
    if (sprite::ISprite* s = sprites.get(key)) s->set_color_key_and_white(r, g, b);
  }
}

void load_body_p12(SpriteTablesState& tables, const std::string& name, std::int32_t first) {
  sprite::load_p12_companion(name, [&](PakFile& pak) {
    load_sprite_range(pak, tables.sprites, first + qm::loading_keys::kBodyCompanionOffset,
                      qm::loading_keys::kBodyCompanionCount, true);
  });
}

}  // namespace qm::loading
