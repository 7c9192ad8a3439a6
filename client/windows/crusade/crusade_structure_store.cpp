/*
 * Gathers the server's chunks in one staging list and, on the last chunk, copies that list under
 * the map's name, where published finds it. All maps share the staging list, so the chunks of two
 * maps must not interleave. The free functions forward to the single store, whose registered reset
 * also drops the visible markers and textures that clear leaves alone.
 */
#include "client/windows/crusade/crusade_structure_store.h"

#include <SFML/Graphics/Texture.hpp>

#include "client/base/static_reset.h"

namespace {

constexpr std::uint64_t kFnvOffset = 0xcbf29ce484222325ull;
constexpr std::uint64_t kFnvPrime = 0x100000001b3ull;
constexpr std::size_t kStartBuckets = 8;

[[maybe_unused]] const bool kStoreReset = qm::shared::register_static_reset([] {
  CrusadeStructureStore& store = crusade_structure_store();
  store.clear();
  store.visible.clear();
  // Textures belong to the GL context of the run that made them.
  for (CrusadeMarkerTexture& slot : store.textures) slot = CrusadeMarkerTexture{};
});

bool shown_kind(std::uint8_t kind) { return kind >= kShieldGeneratorKind && kind <= kManaStoneKind; }

}  // namespace

std::size_t CrusadeMapNameHash::operator()(const std::string& name) const {
  std::uint64_t h = kFnvOffset;
  for (const char c : name) {
    h ^= static_cast<std::uint8_t>(c);
    h *= kFnvPrime;
  }
  return static_cast<std::size_t>(h);
}

CrusadeStructureStore::CrusadeStructureStore() {
  lists.max_load_factor(1.0f);
  lists.rehash(kStartBuckets);
}

CrusadeStructureStore::~CrusadeStructureStore() = default;

void CrusadeStructureStore::store(const std::string& map_name, int first_index,
                                  const CrusadeStructure* entries, int count, bool last_chunk) {
  // Index 0 discards what an unfinished transfer left; any other index is ignored, as entries are
  // appended in order of arrival.
  if (first_index == 0) staging.clear();
  for (int i = 0; entries != nullptr && i < count; ++i) {
    if (!shown_kind(entries[i].kind)) continue;
    // The limit counts kept entries over all chunks; the surplus is dropped, yet the last chunk
    // still publishes.
    if (staging.size() >= kCrusadeStoreListLimit) break;
    staging.push_back(entries[i]);
  }
  if (!last_chunk || map_name.empty()) return;
  const auto known = lists.find(map_name);
  if (known != lists.end()) {
    // A known map is refreshed even when the map limit is reached; just new names are turned away.
    known->second = staging;
  } else if (lists.size() < kCrusadeStoreMapLimit) {
    lists.emplace(map_name, staging);
  }
}

void CrusadeStructureStore::clear() {
  lists.clear();
  staging.clear();
  last_requested_map.clear();
  last_request_ms = 0;
  hover = CrusadeMarkerHover{};
}

const std::vector<CrusadeStructure>* CrusadeStructureStore::published(
    const std::string& map_name) const {
  const auto it = lists.find(map_name);
  // The pointer leads into the store: a later list for the map changes its contents, and clear
  // ends its life.
  return it != lists.end() ? &it->second : nullptr;
}

CrusadeStructureStore& crusade_structure_store() {
  static CrusadeStructureStore store;
  return store;
}

void store_crusade_structures(const std::string& map_name, int first_index,
                              const CrusadeStructure* entries, int count, bool last_chunk) {
  crusade_structure_store().store(map_name, first_index, entries, count, last_chunk);
}

void clear_crusade_structures() { crusade_structure_store().clear(); }
