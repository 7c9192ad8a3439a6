// The view block: what lies on the tiles around the player, written into the
// map's object window.
#include "client/net/view_block.h"

#include <tuple>

#include "client/core/game.h"
#include "client/world/map/map_data.h"

namespace {

using qm::shared::net::ViewItem;
using qm::shared::net::ViewObject;

// Receives what the decoder finds in a block and writes it to the map. The map pointer and the
// health table are borrowed from the game object, and the sink lives for one decode call only. The
// map may be null; then NPC health is the only thing recorded.
class MapWindowSink final : public qm::shared::net::ViewBlockSink {
 public:
  MapWindowSink(CMapData* map, std::unordered_map<std::uint16_t, std::uint8_t>& health)
      : map_(map), health_(health) {}

  void on_object(int x, int y, const ViewObject& o) override {
    // Stored before the map check, so the percentage is kept without a map too. Entries go by
    // object id, and a later block overwrites an earlier value.
    if (o.is_npc) health_[o.object_id] = o.health_percent;
    if (map_ == nullptr) return;
    map_->update_object(o.object_id, x, y, o.sprite_type, o.direction, o.appearance.data(),
                        o.status.data(), o.name, 0, o.npc_type, kFromViewBlock);
  }
  // Uses add_object where living objects use update_object, and leaves the health table alone.
  void on_dead_object(int x, int y, const ViewObject& o) override {
    if (map_ == nullptr) return;
    map_->add_object(o.object_id, x, y, o.sprite_type, o.direction, o.appearance.data(),
                     o.status.data(), o.name, o.npc_type);
  }
  void on_ground_item(int x, int y, const ViewItem& item) override {
    if (map_ == nullptr) return;
    ItemDescription description;
    description.quantity = item.quantity;
    description.attribute_a = item.attribute_a;
    description.attribute_b = item.attribute_b;
    description.attributes = item.attributes;
    map_->set_object_at(x, y, item.item_id, description, false, item.highlight_ms);
  }
  void on_map_effect(int x, int y, std::uint16_t type, std::int16_t value) override {
    if (map_ != nullptr) map_->set_item_at(x, y, type, value, false);
  }

 private:
  CMapData* map_;
  std::unordered_map<std::uint16_t, std::uint8_t>& health_;
};

}  // namespace

// apply_view_objects hands over the table's bare pointer without a length, so a different size has
// to stop the build.
static_assert(std::tuple_size_v<decltype(CoreGameState::npc_types)> == qm::shared::net::kNpcTypeCount,
              "the decoder reads the whole NPC type table");

void CGame::apply_view_objects(std::int16_t origin_x, std::int16_t origin_y,
                               const std::uint8_t* block, std::size_t length) {
  // The origin is stored before decoding and stays set whatever the block turns out to hold.
  m_view_origin_x = origin_x;
  m_view_origin_y = origin_y;
  MapWindowSink sink(map_data.get(), m_hp_percent_by_object);
  qm::shared::net::decode_view_block(origin_x, origin_y, block, length, npc_types.data(), sink);
}
