#include "client/windows/items/item_text_builder.h"

#include "client/windows/items/item.h"

ItemTextBuilder& ItemTextBuilder::instance() {
  static ItemTextBuilder builder;
  return builder;
}

ItemNameText ItemTextBuilder::describe_attributes(std::int16_t id,
                                                  const std::uint8_t* /*record*/) const {
  ItemNameText out;
  out.text = "Unknown Item";
  if (item_table_ == nullptr || id < 1 || id > 6999) return out;
  const auto index = static_cast<std::size_t>(id);
  if (index >= item_table_->size()) return out;
  const CItem* item = (*item_table_)[index].get();
  if (item != nullptr && !item->name.empty()) out.text = item->name;
  return out;
}

ItemNameText ItemTextBuilder::item_display_name(const CItem& item) const {
  return describe_attributes(item.id, nullptr);
}
