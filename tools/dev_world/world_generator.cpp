#include "tools/dev_world/world_generator.h"

#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <span>
#include <stdexcept>
#include <string_view>

#include "client/assets/archive_keystream.h"
#include "client/assets/sprite_archive.h"
#include "client/core/loading/sprite_keys.h"
#include "client/core/loading/sprite_loaders.h"
#include "client/core/loading/stages_characters.h"
#include "client/core/loading/stages_equipment_effects.h"
#include "client/core/loading/stages_interface.h"
#include "client/core/loading/stages_tiles.h"
#include "client/effects/lighting/mix32.h"
#include "common/crypto/sha256.h"
#include "tests/support/amd_writer.h"
#include "tests/support/asset_writer.h"
#include "tools/dev_world/bar_art.h"
#include "tools/dev_world/demo_sounds.h"

namespace qm::dev_world {

namespace loading = qm::loading;
namespace keys = qm::loading_keys;

namespace {

constexpr const char* kGroundArchive = "tiles/maptiles2";
constexpr const char* kObstacleArchive = "objects/trees1";
// About one inner tile in this many is blocked.
constexpr std::uint32_t kObstacleRarity = 40;

constexpr const char* kDemoAccounts[] = {"alba", "bram", "cora"};

std::uint32_t name_hash(std::string_view text) {
  std::uint32_t h = 2166136261u;
  for (char c : text) {
    h ^= static_cast<std::uint8_t>(c);
    h *= 16777619u;
  }
  return h;
}

void note(std::map<std::string, std::uint32_t>& names, const std::string& name,
          std::uint32_t sprites) {
  if (name.empty()) return;
  sprites = std::clamp<std::uint32_t>(sprites, 1, qm::shared::sprite::kMaxArchiveSprites);
  std::uint32_t& held = names[name];
  held = std::max(held, sprites);
}

void note_sets(std::map<std::string, std::uint32_t>& names, std::span<const loading::StageSet> sets) {
  for (const loading::StageSet& set : sets) {
    note(names, set.archive, static_cast<std::uint32_t>(std::max<std::int16_t>(set.count, 1)));
  }
}

void note_effects(std::map<std::string, std::uint32_t>& names,
                  std::span<const loading::EffectRange> ranges) {
  for (const loading::EffectRange& range : ranges) {
    note(names, range.archive, static_cast<std::uint32_t>(std::max<std::int16_t>(range.count, 1)));
  }
}

const loading::StageSet* find_tile_set(const char* archive) {
  for (std::span<const loading::StageSet> sets :
       {loading::kTileSetsA, loading::kTileSetsB, loading::kTileSetsC}) {
    for (const loading::StageSet& set : sets) {
      if (std::string_view(set.archive) == archive) return &set;
    }
  }
  throw std::logic_error(std::string("no tile set named ") + archive);
}

// One solid sheet encoded as PNG; the encoder only writes files, so the bytes
// pass through a scratch file in the output folder.
qm::test::Bytes solid_png(Rgb8 colour, const std::filesystem::path& scratch) {
  sf::Image image;
  image.create(kFrameSize, kFrameSize, sf::Color(colour.r, colour.g, colour.b, 255));
  if (!image.saveToFile(scratch.string())) {
    throw std::runtime_error("cannot write " + scratch.string());
  }
  std::ifstream in(scratch, std::ios::binary);
  qm::test::Bytes bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  in.close();
  std::filesystem::remove(scratch);
  return bytes;
}

qm::test::Bytes placeholder_archive(const PlaceholderArchive& archive, Rgb8 colour,
                                    const std::filesystem::path& scratch) {
  // Every sprite is one frame of the same flat sheet; the image is encoded
  // once and shared.
  const qm::test::Bytes image = solid_png(colour, scratch);
  qm::test::TestSprite sprite;
  sprite.rects.push_back({0, 0, static_cast<std::uint16_t>(kFrameSize),
                          static_cast<std::uint16_t>(kFrameSize), 0, 0});
  sprite.image = image;
  return qm::test::make_plain_archive(std::vector<qm::test::TestSprite>(archive.sprites, sprite));
}

// A fixed nonce per archive and seed keeps the output repeatable.
qm::test::AssetNonce placeholder_nonce(const std::string& name, std::uint32_t seed) {
  qm::test::AssetNonce nonce{};
  std::uint32_t state = mix32(seed ^ name_hash(name) ^ 0xA5A5A5A5u);
  for (std::size_t i = 0; i < nonce.size(); i += 4) {
    state = mix32(state + 0x6D2B79F5u);
    for (std::size_t b = 0; b < 4; ++b) nonce[i + b] = static_cast<std::uint8_t>(state >> (8 * b));
  }
  return nonce;
}

void write_map(const std::filesystem::path& folder, std::uint32_t seed) {
  std::vector<qm::test::AmdRecord> records;
  records.reserve(static_cast<std::size_t>(kDemoMapSize) * kDemoMapSize);
  const std::int16_t ground = demo_ground_sprite();
  const std::int16_t obstacle = demo_obstacle_sprite();
  for (int y = 0; y < kDemoMapSize; ++y) {
    for (int x = 0; x < kDemoMapSize; ++x) {
      qm::test::AmdRecord record;
      record.tile_sprite = ground;
      if (demo_tile_blocked(x, y, seed)) {
        record.flags = 0x80;
        const bool border = x == 0 || y == 0 || x == kDemoMapSize - 1 || y == kDemoMapSize - 1;
        if (!border) record.object_sprite = obstacle;
      }
      records.push_back(record);
    }
  }
  const std::string header = "MAPSIZEX = " + std::to_string(kDemoMapSize) +
                             "\nMAPSIZEY = " + std::to_string(kDemoMapSize) + "\n";
  qm::test::write_amd(folder / kDemoMapPath, header, records);
  if (!std::filesystem::exists(folder / kDemoMapPath)) {
    throw std::runtime_error("cannot write " + (folder / kDemoMapPath).string());
  }
}

void write_accounts(const std::filesystem::path& folder, std::uint32_t seed,
                    const std::string& password_suffix) {
  std::string text;
  for (const char* name : kDemoAccounts) {
    text += account_line(name, std::string(name) + password_suffix, seed);
    text += '\n';
  }
  qm::test::write_text(folder / kAccountsFile, text);
}

}  // namespace

std::vector<PlaceholderArchive> placeholder_archives() {
  std::map<std::string, std::uint32_t> names;
  for (std::span<const loading::StageSet> sets : {
           std::span<const loading::StageSet>(&loading::kMapTiles1, 1),
           loading::kTileSetsA,
           loading::kTileSetsB,
           loading::kTileSetsC,
           std::span<const loading::StageSet>(&loading::kItemDynamic, 1),
           loading::kTelescopeSets,
           loading::kInterfaceSheetSets,
           loading::kMaleBodySets,
           loading::kFemaleBodySets,
           loading::kTutelaryAngelSets,
           loading::kMonsterSetsA,
           loading::kMonsterSetsB,
           loading::kMonsterSetsTowers,
           loading::kMonsterSetsWild,
           loading::kMonsterSetsC,
           loading::kMonsterSetsD,
           loading::kTownNpcSets,
           loading::kPetSets,
       }) {
    note_sets(names, sets);
  }
  for (int n = 0; n < keys::kDevilPendantPets; ++n) {
    note(names, loading::devil_pendant_archive(n), keys::kDevilPendantCount);
  }
  for (std::span<const loading::EffectRange> ranges :
       {loading::kEffectRangesBeforeEffect5, loading::kEffectRangesAfterEffect5,
        loading::kEffectRangesAfterViderid, loading::kEffectRangesAfterSpellHd}) {
    note_effects(names, ranges);
  }
  note(names, loading::kViderEffectRange.archive,
       static_cast<std::uint32_t>(loading::kViderEffectRange.count));
  for (std::int32_t id = loading::kFirstAuraMastery; id <= loading::kLastAuraMastery; ++id) {
    note(names, loading::mastery_aura_archive(id), 1);
  }
  for (const loading::FixedList* list : loading::kFixedLists) {
    std::uint32_t needed = 1;
    for (const loading::FixedPair& pair : list->pairs) needed = std::max(needed, pair.entry + 1);
    note(names, list->archive, needed);
  }
  for (const loading::NpcBlock& block : loading::kNpcBlocks) {
    note(names, block.archive, block.cycles_eight ? 8 : 1);
  }
  for (const loading::PartSheet& sheet : loading::kPartSheets) {
    note(names, sheet.archive, keys::kPartGroups * keys::kPartColumns);
  }
  note(names, loading::kItemAtlasArchive, keys::kItemAtlasFirst + keys::kItemAtlasCount);
  std::vector<PlaceholderArchive> out;
  out.reserve(names.size());
  for (const auto& [name, sprites] : names) out.push_back({name, sprites});
  return out;
}

std::string placeholder_file(const std::string& name) {
  return qm::shared::sprite::has_vrn_extension(name) ? name : name + ".pak";
}

Rgb8 archive_colour(const std::string& name, std::uint32_t seed) {
  const std::uint32_t v = mix32(name_hash(name) ^ mix32(seed + 0x9E3779B9u));
  return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
          static_cast<std::uint8_t>(v >> 16)};
}

std::int16_t demo_ground_sprite() {
  return static_cast<std::int16_t>(find_tile_set(kGroundArchive)->first);
}

std::int16_t demo_obstacle_sprite() {
  return static_cast<std::int16_t>(find_tile_set(kObstacleArchive)->first);
}

bool demo_tile_blocked(int x, int y, std::uint32_t seed) {
  if (x <= 0 || y <= 0 || x >= kDemoMapSize - 1 || y >= kDemoMapSize - 1) return true;
  const std::uint32_t cell = static_cast<std::uint32_t>(y * kDemoMapSize + x);
  return mix32(mix32(seed) ^ (cell * 0x85EBCA6Bu)) % kObstacleRarity == 0;
}

std::string account_line(const std::string& name, const std::string& password, std::uint32_t seed) {
  // A 16-byte salt per account, from the seed and the name.
  std::uint8_t salt[16];
  std::uint32_t state = mix32(seed ^ name_hash(name));
  for (std::size_t i = 0; i < sizeof salt; i += 4) {
    state = mix32(state + 0x6D2B79F5u);
    for (std::size_t b = 0; b < 4; ++b) salt[i + b] = static_cast<std::uint8_t>(state >> (8 * b));
  }
  qm::common::crypto::Sha256 hash;
  hash.update(salt, sizeof salt);
  hash.update(password.data(), password.size());
  const qm::common::crypto::Digest256 digest = hash.finish();
  return name + '\t' + qm::common::crypto::to_hex(salt, sizeof salt) + ':' +
         qm::common::crypto::to_hex(digest.data(), digest.size());
}

void generate_demo_world(const std::filesystem::path& folder, std::uint32_t seed,
                         const std::string& password_suffix) {
  std::filesystem::create_directories(folder);
  write_map(folder, seed);
  const std::filesystem::path scratch = folder / ".placeholder.png";
  for (const PlaceholderArchive& archive : placeholder_archives()) {
    qm::test::Bytes bytes = placeholder_archive(archive, archive_colour(archive.name, seed), scratch);
    if (qm::shared::sprite::has_vrn_extension(archive.name)) {
      // Under the key in force (the packer's default unless a deployment
      // replaces it), so the client reads them as it reads real content.
      bytes = qm::test::make_enciphered_archive(bytes, qm::shared::sprite::archive_key(),
                                                placeholder_nonce(archive.name, seed));
    }
    qm::test::write_bytes(folder / "sprites" / placeholder_file(archive.name), bytes);
  }
  write_bar_art(folder, seed);
  write_accounts(folder, seed, password_suffix);
  write_demo_sounds(folder, seed);
}

}  // namespace qm::dev_world
