/*
 * Carries the loading sequence to its end in three steps chained by a stage number: mounts,
 * equipment in slices, then effects. run_mount_stage answers 56, run_equipment_chunk adds 4 per
 * call until it answers 100, and run_effects_stage finishes by writing 99 and raising the loaded
 * flag. All three fill the SpriteTablesState the caller passes in. The effects step alternates
 * sheets listed as data with guarded direct steps that report a failure and carry on, and it
 * passes the tables to the drawing services after the sheets have been tried.
 */
#include "client/core/loading/stages_equipment_effects.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>

#include "client/assets/bounded_image.h"
#include "client/assets/data_file.h"
#include "client/assets/install_layout.h"
#include "client/assets/pak_file.h"
#include "client/assets/sprite_factory.h"
#include "client/base/console_lines.h"
#include "client/base/logger.h"
#include "client/core/loading/equipment_loader.h"
#include "client/core/loading/safe_archive_name.h"
#include "client/core/loading/sprite_loaders.h"
#include "client/core/loading/sprite_makers.h"
#include "client/core/sprite_tables.h"
#include "client/effects/engine/effect_manager.h"
#include "client/effects/engine/texture_from_pack.h"
#include "client/effects/weather/weather_fx.h"
#include "client/media/audio_manager.h"
#include "client/windows/chat/format_short.h"
#include "client/windows/items/item_sprite_metadata.h"
#include "client/windows/mounts/mount_data.h"
#include "client/windows/quests/mastery_keys.h"

namespace qm::loading {

namespace sprite = qm::shared::sprite;

namespace {

constexpr const char* kMountPortraits = "mounts/portraits.vrn";
constexpr const char* kMountsFolder = "sprites/mounts/";
constexpr const char* kEffect5Hd = "effects/effect5_hd.vrn";
constexpr const char* kEquipmentDoneFormat = "Equipment sprites: loaded {} equippable items into m_equip_sprites";

// Rows run from top to bottom, which is not key order. A row stands for the keys from `first` to
// first + count - 1, so effect4 with 19 and 5 covers 19 to 23. A new row must stay clear of the
// other three tables and of the mastery aura keys 220 to 225.
constexpr EffectRange kBeforeEffect5[] = {
    {"effects/effect", 0, 10, false},  {"effects/exp_orb", 168, 1, false}, {"effects/effect2", 10, 3, false},
    {"effects/effect3", 13, 6, false}, {"effects/effect4", 19, 5, false},
};
constexpr EffectRange kAfterEffect5[] = {
    {"effects/crusade-effect", 31, 9, false},   {"effects/effect6", 40, 5, false},
    {"effects/effect7", 45, 12, false},         {"effects/effect8", 57, 9, false},
    {"effects/effect9", 66, 21, false},         {"effects/effect10", 87, 2, false},
    {"effects/effect10E", 108, 2, false},       {"effects/effect10G", 110, 2, false},
    {"effects/blackhole", 112, 10, false},      {"effects/effect11", 89, 14, false},
    {"effects/effect11-shadow", 104, 1, false}, {"effects/effectss", 106, 1, true},
    {"effects/effectfire", 107, 1, true},       {"effects/viderid-effect2", 140, 8, false},
    {"effects/effect12", 148, 4, false},
};
constexpr EffectRange kAfterViderid[] = {
    {"effects/viderid-effect4", 133, 7, false}, {"effects/viderid-esw", 208, 3, false},
    {"effects/skull", 200, 1, false},           {"effects/spell_fx.vrn", 250, 7, false},
    {"effects/portals_hd.vrn", 260, 8, false},
};
constexpr EffectRange kAfterSpellHd[] = {
    {"interface/ping_effects", 201, 3, true},
    {"effects/apfm_blue", 204, 1, false},
    {"effects/amp_ring_blue", 205, 1, false},
    {"effects/apfm_green", 206, 1, false},
};

void make_effects(SpriteTablesState& tables, std::span<const EffectRange> ranges) {
  for (const EffectRange& r : ranges) make_effect_spr(tables, r.archive, r.first, r.count, r.follows_quality);
}

// The length test comes first because size() - 4 is unsigned and would wrap on a shorter name.
// OR-ing 0x20 lowers an ASCII capital, so "wolf.VRN" passes: the dot is at index 4 and 'V' (0x56)
// becomes 'v' (0x76).
bool ends_with_vrn(const std::string& name) {
  if (name.size() < 4 || name[name.size() - 4] != '.') return false;
  for (std::size_t i = name.size() - 3; i < name.size(); ++i) {
    const char c = static_cast<char>(name[i] | 0x20);
    if (c != "vrn"[i - (name.size() - 3)]) return false;
  }
  return true;
}

void print_failure(const char* prefix, const char* what) {
  std::string line = prefix;
  line += what;
  line += '\n';
  qm::console::write_line(line);
}

// Runs one direct step; a standard exception becomes the given console line.
void printed_step(const std::string& name, const sprite::PakBody& body, const char* prefix) {
  try {
    sprite::with_pak(name, body);
  } catch (const std::exception& error) {
    print_failure(prefix, error.what());
  } catch (...) {
    // Exceptions not derived from std::exception end here as well, so the steps after this one
    // still run.
    print_failure(prefix, "unknown exception");
  }
}

// The body keeps references to both arguments, so it must run while they are alive; the callers
// here pass lists from fixed_lists and use the body at once.
sprite::PakBody fixed_list_body(SpriteTablesState& tables, const FixedList& list) {
  return [&tables, &list](PakFile& pak) {
    SpriteTable& table = table_of(tables, list.table);
    load_fixed_sprites(pak, table, list.follows_quality, list.pairs);
    // The colour key is a second pass over the same pairs, needed only by lists that name one. It
    // has to follow the load, since it changes the stored sprites.
    if (list.after == ColourKey::none) return;
    for (const FixedPair& pair : list.pairs) {
      // Widening to 64 signed bits before the unsigned cast gives the same number store_sprite
      // derives from a key. A pair that left no sprite in the table is passed over.
      if (sprite::ISprite* stored = table.get(static_cast<std::uint64_t>(std::int64_t{pair.key}))) {
        apply_colour_key(*stored, list.after, list.after_colour);
      }
    }
  };
}

// `loaded` turns true only after the texture was filled; on a failure it keeps its earlier value
// instead of being cleared. It may be null, as it is for guild_war2.
void load_smooth(sf::Texture* texture, bool* loaded, const char* path) {
  if (texture == nullptr) return;
  if (!load_texture_from_pack(*texture, path)) return;
  texture->setSmooth(true);
  if (loaded != nullptr) *loaded = true;
}

// Each failure returns before the outputs are touched, so the flag's loaded mark and half width
// change only once the texture holds the picture.
void load_flag(const EffectStageTextures& textures) {
  if (textures.flag == nullptr) return;
  std::vector<std::uint8_t> bytes;
  if (!qm::shared::data::read_data_file("sprites/objects/flag.png", bytes)) return;
  sf::Image image;
  if (!prepare_flag_image(bytes, image)) return;
  if (!textures.flag->loadFromImage(image)) return;
  textures.flag->setSmooth(true);
  if (textures.flag_loaded != nullptr) *textures.flag_loaded = true;
  // Integer division rounds down: a picture 25 pixels wide gives 12.
  if (textures.flag_half_width != nullptr) *textures.flag_half_width = static_cast<std::int32_t>(image.getSize().x / 2);
}

void hand_over_step(const std::function<void()>& step, const char* what) {
  // Calling an empty std::function throws std::bad_function_call, which would be logged below as a
  // failure; the test keeps an unset service silent.
  if (!step) return;
  try {
    step();
  } catch (const std::exception& error) {
    qm::logger::write(0, qm::logger::error, std::string("Loading hand-over ") + what + " failed: " + error.what());
  }
}

}  // namespace

const std::span<const EffectRange> kEffectRangesBeforeEffect5{kBeforeEffect5};
const std::span<const EffectRange> kEffectRangesAfterEffect5{kAfterEffect5};
const std::span<const EffectRange> kEffectRangesAfterViderid{kAfterViderid};
const std::span<const EffectRange> kEffectRangesAfterSpellHd{kAfterSpellHd};

std::optional<std::string> replaced_mount_pak(const std::string& archive) {
  // The name becomes part of a path that run_mount_stage deletes, so both checks must pass before
  // any path is built. For example, "wolf.vrn" gives "sprites/mounts/wolf.pak", while "wolf.pak"
  // gives nothing.
  if (!ends_with_vrn(archive) || !is_safe_archive_name(archive)) return std::nullopt;
  return std::string(kMountsFolder) + archive.substr(0, archive.size() - 4) + ".pak";
}

std::int32_t run_mount_stage(SpriteTablesState& tables, const char* mounts_file) {
  // When the mount file yields no data, neither sets nor portraits are made, but the stage number
  // still advances and loading continues.
  if (mount_data(mounts_file)) {
    for (const MountPak& set : mount_pak_list()) {
      const std::string name = "mounts/" + set.pak;
      make_sprite(tables, name.c_str(), set.sprite_base, static_cast<std::int16_t>(kMountSpriteStride), true);
      if (auto plain = replaced_mount_pak(set.pak)) {
        std::error_code ignored;
        // The error_code overload reports a failed removal through `ignored` instead of throwing,
        // so a locked file cannot stop the remaining sets.
        std::filesystem::remove(qm::shared::data::resolve_data_path(*plain), ignored);
      }
    }
    make_sprite(tables, kMountPortraits, kMountPortraitKey, 1, false);
  }
  return kFirstEquipmentStage;
}

std::int32_t run_equipment_chunk(SpriteTablesState& tables, const ItemSpriteMetadata& metadata,
                                 std::int32_t stage, std::int32_t& cursor) {
  // The equippable total is counted afresh on each call, and windows are positions in the walk
  // over `metadata`. The metadata must therefore stay unchanged between the calls, or entries
  // could be skipped or visited twice.
  std::int32_t equippable = 0;
  for (const auto& [id, entry] : metadata) {
    if (entry.has_pak) ++equippable;
  }
  // Divides rounding up, so eleven windows reach the last entry. With 100 equippable entries each
  // window is (100 + 10) / 11 = 10 wide and the calls reach 110; with none the window is empty.
  // The cursor must start at 0.
  const std::int32_t end = cursor + (equippable + kEquipmentCalls - 1) / kEquipmentCalls;
  std::int32_t counter = 0;
  for (const auto& [id, entry] : metadata) {
    // `counter` starts at 0 on every call and is the running position compared with the window, so
    // the walk begins at the first entry even in later slices.
    if (entry.has_pak) load_equipment_entry(tables.equipment_sprites, entry, counter, cursor, end);
  }
  cursor = end;
  if (stage == kLastEquipmentStage && qm::logger::is_enabled(qm::logger::log)) {
    qm::logger::write(0, qm::logger::log, format_fields(kEquipmentDoneFormat, {equippable}));
  }
  return stage + kEquipmentStageStep;
}

EffectStageHandOver standard_hand_over(EffectManager* effects, SpriteTable& effect_sprites, qm::shared::render::IRenderer* renderer,
                                       const std::int32_t* view, CMapData* map) {
  EffectStageHandOver hand_over;
  // The lambdas hold the raw pointers and a reference to the sprite table, not copies of what they
  // point to, so all of it must outlive the hand-over. A null effect manager is noticed only when
  // the step runs.
  hand_over.set_extra = [effects, &effect_sprites] {
    if (effects != nullptr) effects->set_extra(&effect_sprites);
  };
  hand_over.bind_weather = [renderer, &effect_sprites, view, map] {
    WeatherFx::instance().bind(renderer, &effect_sprites, view);
    WeatherFx::instance().set_map_data(map);
  };
  hand_over.load_sound_bank = [] { AudioManager::instance().load_sound_bank(); };
  return hand_over;
}

std::string mastery_aura_archive(std::int32_t mastery_id) {
  const std::string_view key = mastery_key(mastery_id);
  // An id without a key gives an empty name, which run_effects_stage takes as "no sheet for this
  // id".
  if (key.empty()) return {};
  return "effects/talent_mastery_" + std::string(key) + ".vrn";
}

bool prepare_flag_image(const std::vector<std::uint8_t>& bytes, sf::Image& image) {
  if (bytes.empty()) return false;
  // Works on a local picture and assigns it at the end, which is what leaves the caller's image
  // alone on failure.
  sf::Image decoded;
  if (!qm::shared::image::decode_image(bytes, decoded)) return false;
  const sf::Vector2u size = decoded.getSize();
  for (unsigned y = 0; y < size.y; ++y) {
    for (unsigned x = 0; x < size.x; ++x) {
      // The match is exact in all four channels: (255, 255, 254, 255) stays, as does white with an
      // alpha of 254.
      if (decoded.getPixel(x, y) == sf::Color(255, 255, 255, 255)) decoded.setPixel(x, y, sf::Color(0, 0, 0, 0));
    }
  }
  image = decoded;
  return true;
}

void run_effects_stage(SpriteTablesState& tables, const EffectStageTextures& textures,
                       const EffectStageHandOver& hand_over, std::int32_t& stage, bool& assets_loaded) {
  try {
    make_effects(tables, kEffectRangesBeforeEffect5);

    // Only the archive differs between the two cases; the list of pairs and its colour key are the
    // same for both.
    const bool effect5_hd = sprite::path_exists(sprite::get_sprite_folder() + "/" + kEffect5Hd);
    guarded_with_pak(effect5_hd ? kEffect5Hd : fixed_lists::kEffect5.archive,
                     fixed_list_body(tables, fixed_lists::kEffect5));

    make_effects(tables, kEffectRangesAfterEffect5);

    {
      // The plain sheet even where a high-definition one exists; the
      // preference comes back however the step ends.
      struct RestorePreference {
        bool saved = sprite::prefer_hd_archives;
        ~RestorePreference() { sprite::prefer_hd_archives = saved; }
      } restore;
      // Must come after `restore` is built: the saved value is read at construction, and in the
      // reverse order false would be saved and put back.
      sprite::prefer_hd_archives = false;
      const RangeMember& r = kViderEffectRange;
      printed_step(r.archive,
                   [&](PakFile& pak) {
                     load_sprite_range(pak, table_of(tables, r.table), r.first, r.count, r.follows_quality);
                   },
                   "[make_effect_spr] FAILED effects/viderid-effect3: ");
    }

    make_effects(tables, kEffectRangesAfterViderid);
    // Called inside the try block, but hand_over_step catches standard exceptions itself, so a
    // failure here does not cost the sheets below.
    hand_over_step(hand_over.spell_hd, "spell_hd");
    make_effects(tables, kEffectRangesAfterSpellHd);

    for (std::int32_t id = kFirstAuraMastery; id <= kLastAuraMastery; ++id) {
      const std::string archive = mastery_aura_archive(id);
      if (!archive.empty()) {
        // The key is the base plus the id: 212 + 8 = 220 for the first aura and 212 + 13 = 225 for
        // the last.
        make_effect_spr(tables, archive.c_str(), static_cast<std::int16_t>(kMasteryAuraBase + id), 1, false);
      }
    }

    const FixedList& ascension = fixed_lists::kAscension;
    printed_step(ascension.archive, fixed_list_body(tables, ascension), "[Ascension aura] FAILED: ");

    load_smooth(textures.guild_war, textures.guild_war_loaded, "sprites/interface/guildwarr.png");
    load_smooth(textures.guild_war2, nullptr, "sprites/interface/guildwarr2.png");
    load_smooth(textures.target, textures.target_loaded, "sprites/interface/target.png");
    load_flag(textures);
  } catch (const std::exception& error) {
    // A standard exception that gets this far skips the sheets and textures still to come, but not
    // the hand-over below.
    qm::logger::write(0, qm::logger::error, std::string("Effect sprites: loading stopped: ") + error.what());
  }

  // These calls stand outside the try block and are guarded one by one, so a failing service does
  // not keep the next from its turn.
  hand_over_step(hand_over.set_extra, "set_extra");
  hand_over_step(hand_over.bind_weather, "bind_weather");
  hand_over_step(hand_over.load_sound_bank, "load_sound_bank");
  hand_over_step(hand_over.open_last_3d_map, "open_last_3d_map");
  stage = 99;
  assets_loaded = true;
}

}  // namespace qm::loading
