// The view block the server sends with map enter, motion answers and view
// shifts: per tile, the living object, the dead body, the ground item and the
// map effect object. The decoder is a free function over (bytes, length) that
// hands each record to a sink, so the game object and tests share it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

struct NpcType;

namespace qm::shared::net {

inline constexpr std::size_t kViewEntryHeadSize = 5;
inline constexpr std::size_t kViewPlayerRecordSize = 154;
inline constexpr std::size_t kViewNpcRecordSize = 31;
inline constexpr std::size_t kViewItemRecordSize = 17;
inline constexpr std::size_t kViewEffectRecordSize = 4;
// Ids below this are players, the rest monsters and NPCs.
inline constexpr std::uint16_t kFirstNpcObjectId = 10000;
inline constexpr std::size_t kNpcTypeCount = 200;

struct ViewObject {
  std::uint16_t object_id = 0;
  std::int16_t sprite_type = 0;
  std::uint8_t direction = 0;
  std::array<std::uint8_t, 68> appearance{};
  std::array<std::uint8_t, 70> status{};
  std::string name;
  // -1 for players.
  std::int16_t npc_type = -1;
  bool is_npc = false;
  std::uint8_t health_percent = 0;
};

struct ViewItem {
  std::uint16_t item_id = 0;
  std::array<std::uint8_t, 7> attributes{};
  std::int16_t quantity = 0;
  std::int16_t attribute_a = 0;
  std::int16_t attribute_b = 0;
  std::uint16_t highlight_ms = 0;
};

class ViewBlockSink {
 public:
  virtual ~ViewBlockSink() = default;
  virtual void on_object(int tile_x, int tile_y, const ViewObject& object) = 0;
  virtual void on_dead_object(int tile_x, int tile_y, const ViewObject& object) = 0;
  virtual void on_ground_item(int tile_x, int tile_y, const ViewItem& item) = 0;
  virtual void on_map_effect(int tile_x, int tile_y, std::uint16_t type, std::int16_t value) = 0;
};

enum class ViewBlockResult { kComplete, kCutShort };

// Decodes one block. `npc_types` (kNpcTypeCount entries, or null) gives NPC
// sprite types. Nothing is read past `length`: an entry whose records run past
// the end stops the block there with one line on the network log, the
// entries before it already handed on.
ViewBlockResult decode_view_block(std::int16_t origin_x, std::int16_t origin_y,
                                  const std::uint8_t* block, std::size_t length,
                                  const NpcType* npc_types, ViewBlockSink& sink);

}  // namespace qm::shared::net
