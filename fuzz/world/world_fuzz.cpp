// Feeds arbitrary bytes to the view-block decoder and to the map-enter reader.
// The first byte picks the road: a bare view block, or a map-enter message
// whose fixed fields are read, whose map key names a map file, and whose view
// block is decoded. Every byte is copied to a buffer exactly as long as the
// message, so any read past it is caught.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "client/net/map_enter.h"
#include "client/net/npc_type.h"
#include "client/net/view_block.h"

namespace {

using namespace qm::shared::net;

// Touches every field so the sanitizers see each value used.
class CheckingSink final : public ViewBlockSink {
 public:
  void on_object(int x, int y, const ViewObject& o) override { use(x, y, o); }
  void on_dead_object(int x, int y, const ViewObject& o) override { use(x, y, o); }
  void on_ground_item(int x, int y, const ViewItem& item) override {
    if (item.quantity < 0) __builtin_trap();
    sum_ += x + y + item.item_id + item.highlight_ms;
  }
  void on_map_effect(int x, int y, std::uint16_t type, std::int16_t value) override {
    sum_ += x + y + type + value;
  }
  unsigned sum_ = 0;

 private:
  void use(int x, int y, const ViewObject& o) {
    if (o.name.size() > 11 || (o.is_npc && o.name.size() > 5)) __builtin_trap();
    if (o.is_npc && (o.sprite_type < 0 || o.sprite_type > 99)) __builtin_trap();
    sum_ += x + y + o.object_id + o.appearance[67] + o.status[69] + o.name.size();
  }
};

NpcType* npc_table() {
  static NpcType table[kNpcTypeCount];
  static bool filled = false;
  if (!filled) {
    for (std::size_t i = 0; i < kNpcTypeCount; ++i) {
      table[i].present = i % 3 != 0;
      table[i].sprite_type = static_cast<std::int16_t>(i % 100);
    }
    filled = true;
  }
  return table;
}

// One file name below "mapdata/" (a name such as "..amd" is a plain file), or the shared one below "mw".
bool stays_in_map_folder(const std::string& path) {
  if (path.rfind("mapdata/", 0) != 0) return false;
  const std::string rest = path.substr(8);
  if (rest == "mw/defaultmw.amd") return true;
  return rest.find('/') == std::string::npos && rest.find('\\') == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool map_enter = data[0] & 1;
  const std::size_t length = size - 1;
  auto message = std::make_unique<std::uint8_t[]>(length == 0 ? 1 : length);
  if (length != 0) std::memcpy(message.get(), data + 1, length);
  CheckingSink sink;
  if (!map_enter) {
    decode_view_block(10, -20, length == 0 ? nullptr : message.get(), length, npc_table(), sink);
    return 0;
  }
  const auto read = read_map_enter(message.get(), length);
  if (!read) return 0;
  if (read->map_key.size() > kMapKeyWidth || read->location_key.size() > kMapKeyWidth) __builtin_trap();
  const auto path = map_file_path(read->map_key);
  if (path && (path->size() > 31 || !stays_in_map_folder(*path))) __builtin_trap();
  decode_view_block(static_cast<std::int16_t>(read->view_x + 7),
                    static_cast<std::int16_t>(read->view_y + 8), read->view_block,
                    read->view_block_length, npc_table(), sink);
  return 0;
}
