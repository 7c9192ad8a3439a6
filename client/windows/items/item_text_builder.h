// Display names and attribute texts of items, built from the game's item
// definitions and attribute multiplier tables (which it reads, never owns).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CItem;

// One coloured attribute part of an item's name: kind 0 a stat or plain line,
// 1 damage, 2 defense, 3 weight, 4 the durability bonus, 5 a ratio line.
struct ItemTextSegment {
  std::string label;
  std::string value;
  std::uint8_t kind = 0;
  std::uint8_t current = 0;
  std::uint8_t maximum = 0;
};

// An item's described name and the marks its attributes give it
// (`highlighted` is the special mark).
struct ItemNameText {
  std::string text;
  bool highlighted = false;
  bool epic = false;
  bool custom = false;
  std::vector<ItemTextSegment> segments;
};

class ItemTextBuilder {
 public:
  using ItemTable = std::vector<std::unique_ptr<CItem>>;
  using PrimaryTable = std::array<std::array<std::uint8_t, 2>, 32>;
  using SecondaryTable = std::array<std::array<std::uint8_t, 2>, 26>;

  static ItemTextBuilder& instance();

  void set_item_table(const ItemTable* table) { item_table_ = table; }
  void set_multiplier_tables(const PrimaryTable* primary, const SecondaryTable* secondary) {
    primary_ = primary;
    secondary_ = secondary;
  }

  const ItemTable* item_table() const { return item_table_; }
  const PrimaryTable* primary_table() const { return primary_; }
  const SecondaryTable* secondary_table() const { return secondary_; }

  // The item's name from its definition ("Unknown Item" without one). The
  // attribute rules that add prefixes, lines and the epic and custom marks
  // are not built yet, so the marks stay clear; `record` (the 56-byte ground
  // record) may be null.
  ItemNameText describe_attributes(std::int16_t id, const std::uint8_t* record) const;
  // The display name of an item instance; its attribute segments come with
  // the attribute rules, so the list stays empty until they are built.
  ItemNameText item_display_name(const CItem& item) const;

 private:
  ItemTextBuilder() = default;
  const ItemTable* item_table_ = nullptr;
  const PrimaryTable* primary_ = nullptr;
  const SecondaryTable* secondary_ = nullptr;
};
