// The crusade war's fixed structures per map, as the server lists them in
// chunks, with what the guide map's layer keeps between frames: the last
// refresh request, the hovered marker and the markers' pictures.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "client/windows/crusade/crusade_structure.h"

namespace sf {
class Texture;
}

inline constexpr std::uint8_t kShieldGeneratorKind = 40;
inline constexpr std::uint8_t kMagicGeneratorKind = 41;
inline constexpr std::uint8_t kManaStoneKind = 42;
// Bounds on what a server can make the store keep: a list as long as the
// game screen's marker array, and a map count far above the war's maps.
inline constexpr std::size_t kCrusadeStoreListLimit = kCrusadeStructureSlots;
inline constexpr std::size_t kCrusadeStoreMapLimit = 32;

// 64-bit FNV-1a over the name's bytes.
struct CrusadeMapNameHash {
  std::size_t operator()(const std::string& name) const;
};

struct CrusadeMarker {
  CrusadeStructure structure;
  float x = 0.0f;
  float y = 0.0f;
};

struct CrusadeMarkerHover {
  int kind = 0;  // 0: none
  int side = 0;
  float anchor_x = 0.0f;
  float anchor_y = 0.0f;
};

struct CrusadeMarkerTexture {
  bool tried = false;
  bool loaded = false;
  std::unique_ptr<sf::Texture> texture;
};

class CrusadeStructureStore {
 public:
  CrusadeStructureStore();
  ~CrusadeStructureStore();

  // Entries of kinds 40..42 join the staging list (restarted when
  // `first_index` is 0); the last chunk of a named map publishes a copy.
  void store(const std::string& map_name, int first_index, const CrusadeStructure* entries,
             int count, bool last_chunk);
  // Forgets every list, the last request and the hover; keeps the pictures.
  void clear();
  // The map's published list, or null.
  const std::vector<CrusadeStructure>* published(const std::string& map_name) const;

  std::unordered_map<std::string, std::vector<CrusadeStructure>, CrusadeMapNameHash> lists;
  std::vector<CrusadeStructure> staging;
  std::string last_requested_map;
  std::int64_t last_request_ms = 0;
  CrusadeMarkerHover hover;
  std::vector<CrusadeMarker> visible;
  std::array<CrusadeMarkerTexture, 3> textures;
};

// The one store of the process.
CrusadeStructureStore& crusade_structure_store();

void store_crusade_structures(const std::string& map_name, int first_index,
                              const CrusadeStructure* entries, int count, bool last_chunk);
void clear_crusade_structures();
