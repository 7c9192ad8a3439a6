// The item text builder over a table of its own: definitions made by the
// test, the built-in multiplier tables and a server clock the test sets.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/core/game_records.h"
#include "client/windows/items/custom_cape_cache.h"
#include "client/windows/items/item.h"
#include "client/windows/items/item_text_builder.h"

namespace qm::test {

// Connects the one shared ItemTextBuilder to a table, multipliers and clock that the test
// controls, and turns its results into strings that are easy to compare. The builder outlives each
// test while the table and params belong to the fixture, so TearDown has to take the pointers
// back. Tests define items, fill an ItemAttributes, call describe and compare lines_of.
class ItemNamesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    table.resize(7000);
    builder().set_item_table(&table);
    builder().set_multiplier_tables(&params.primary, &params.secondary);
    builder().set_server_clock(&server_now);
    server_seconds() = 0;
    custom_cape_cache::clear();
  }
  void TearDown() override {
    builder().set_item_table(nullptr);
    builder().set_multiplier_tables(nullptr, nullptr);
    builder().set_server_clock(nullptr);
    custom_cape_cache::clear();
  }

  static ItemTextBuilder& builder() { return ItemTextBuilder::instance(); }
  // The value is static and carries over from test to test, which is why SetUp sets it to 0.
  static std::int64_t& server_seconds() {
    static std::int64_t now = 0;
    return now;
  }
  static std::int64_t server_now() { return server_seconds(); }

  // Defining an id again destroys the earlier item, so references from the earlier call must not
  // be used. The id must lie within 0 to 6999.
  CItem& define(std::int16_t id, const std::string& name, std::int8_t position = 0) {
    auto item = std::make_unique<CItem>();
    item->id = id;
    item->name = name;
    item->equip_position = position;
    CItem& out = *item;
    table[static_cast<std::size_t>(id)] = std::move(item);
    return out;
  }
  ItemNameText describe(std::int16_t id, const ItemAttributes& a) const {
    return builder().describe_attributes(id, a);
  }

  // "kind:label|value", gauges with " current/max".
  static std::vector<std::string> lines_of(const ItemNameText& name) {
    std::vector<std::string> out;
    for (const ItemTextSegment& s : name.lines) {
      std::string line = std::to_string(s.kind) + ":" + s.label + "|" + s.value;
      if (s.kind == item_line_kind::kGauge) {
        line += " " + std::to_string(s.gauge_current) + "/" + std::to_string(s.gauge_max);
      }
      out.push_back(line);
    }
    return out;
  }

  ItemTextBuilder::ItemTable table;
  AttributeParams params = AttributeParams::built_in();
};

}  // namespace qm::test
