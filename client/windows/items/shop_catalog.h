// The goods of the shop the player has open, as the server listed them: up to
// 140 item copies with the shop's price, and the section headers that group
// them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/core/game_link.h"
#include "client/windows/items/item.h"
#include "client/windows/items/shop_list.h"

class ShopCatalog : public GameLink {
 public:
  struct SectionHeader {
    std::int32_t position = 0;
    std::string text;
  };

  static ShopCatalog& instance();

  bool has_items() const { return items[0] != nullptr; }
  // Frees the goods and asks the server for the list of `shop`.
  void request_list(std::uint16_t shop);
  // Message 0x0FA31501.
  void set_list(const std::uint8_t* bytes, std::size_t length);
  void clear();

  std::array<std::unique_ptr<CItem>, shop_list::kMaxGoods> items;
  std::vector<SectionHeader> section_headers;
  std::int32_t pending_shop = 0;

 private:
  ShopCatalog() = default;
};
