// The warehouse, trade and drop-log item tooltips: what each form writes for
// the same definitions, where each one opens, and the pictures beside them.
#include "client/windows/commerce/item_tooltip_forms.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/windows/commerce/trade_slot.h"
#include "client/windows/items/custom_dye.h"
#include "client/windows/items/item.h"
#include "client/windows/items/item_sprite_metadata.h"
#include "client/windows/items/item_summary_lines.h"
#include "client/windows/items/item_text_builder.h"
#include "tests/client/core/settings/settings_test_home.h"
#include "tests/client/world/tooltip/item_tooltip_fixture.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/recording_backend.h"
#include "tests/support/recording_sprite.h"
#include "tests/support/recording_text.h"
#include "tests/support/temp_dir.h"

namespace {

using qm::test::has_text;
using qm::test::texts;

// The three forms receive the same item through different structures, so most tests below run one
// case through several of them and compare the lines.
enum class Form { kWarehouse, kTrade, kDropLog };

const char* form_name(Form form) {
  switch (form) {
    case Form::kWarehouse: return "warehouse";
    case Form::kTrade: return "trade";
    case Form::kDropLog: return "drop log";
  }
  return "";
}

// Alpha counts as well, so two colours that differ only in opacity are not the same.
bool same(TooltipColour a, TooltipColour b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

constexpr TooltipColour kPlain{180, 180, 180, 255};
constexpr TooltipColour kGreen{0, 255, 50, 255};

// The tooltip world with the name builder reading its item table.
class TooltipForms : public ::testing::Test {
 protected:
  // The builder is shared by the process and keeps a pointer to this fixture's table. The
  // destructor takes it back before the members are destroyed; otherwise the next user would
  // follow a dangling pointer.
  TooltipForms() { ItemTextBuilder::instance().set_item_table(&w.game.item_table); }
  ~TooltipForms() override { ItemTextBuilder::instance().set_item_table(nullptr); }

  // The returned reference leads to the definition in the table, so a test can go on setting
  // fields before it builds a tooltip.
  CItem& define(int id, int position, int category = 0) {
    CItem& d = w.define(id, position);
    d.category = static_cast<std::uint8_t>(category);
    return d;
  }

  // An instance as the warehouse holds it.
  static CItem instance(int id) {
    CItem item;
    // Ids are 16 bits wide here, so 40000 turns into 40000 - 65536 = -25536. One test below uses
    // this on purpose.
    item.id = static_cast<std::int16_t>(id);
    item.count = 1;
    return item;
  }
  // A slot as the server's placement notice fills it.
  static TradeSlot slot(int id) {
    TradeSlot s;
    s.state = 0;
    s.count = 1;
    s.item_id = id;
    return s;
  }

  // The same item in each form: attribute bytes 1..6 and durability where
  // the form has them.
  ItemTooltip build(Form form, int id, std::array<std::uint8_t, 6> bytes = {}, int durability = 0) {
    // The six bytes stand in the order the drop-log branch spells out: progress flag, primary type
    // and value, secondary type and value, upgrade level. {0, 6, 5, 0, 0, 0} is thus primary type
    // 6 with value 5.
    switch (form) {
      case Form::kWarehouse: {
        CItem item = instance(id);
        item.attribute_bytes = bytes;
        item.durability = static_cast<std::int16_t>(durability);
        return build_warehouse_item_tooltip(w.game, item);
      }
      case Form::kTrade: {
        TradeSlot s = slot(id);
        s.attributes.bytes = bytes;
        // The trade form takes the maximum from the slot as well, which this helper does not set.
        // The trade durability test therefore fills its own slot.
        s.durability = durability;
        return build_trade_item_tooltip(w.game, s);
      }
      case Form::kDropLog: {
        DropLogTooltipItem item;
        item.item_id = static_cast<std::int16_t>(id);
        item.attributes.progress_flag = bytes[0];
        item.attributes.primary_type = bytes[1];
        item.attributes.primary_value = bytes[2];
        item.attributes.secondary_type = bytes[3];
        item.attributes.secondary_value = bytes[4];
        item.attributes.upgrade_level = bytes[5];
        item.durability = durability;
        return build_drop_log_item_tooltip(w.game, item);
      }
    }
    return {};
  }

  // Members are built in this order and destroyed in reverse, so fresh is in place before the
  // tooltip world exists and goes after it.
  qm::test::FreshStatics fresh;
  qm::test::TooltipWorld w;
};

// The line that names the item's kind, or "" without one.
std::string category_of(const ItemTooltip& tip) {
  for (const std::string& line : texts(tip)) {
    for (const char* prefix : {"Clothing - ", "Armor - ", "Weapon - ", "Accessory - "}) {
      // rfind with position 0 can match at the very start and nowhere else, which makes it a
      // "starts with" test. The other helpers use it the same way.
      if (line.rfind(prefix, 0) == 0) return line;
    }
  }
  return {};
}

// The pointer leads into the tooltip's own lines. On a temporary tooltip it may be compared with
// null but not followed.
const TooltipLine* line_starting(const ItemTooltip& tip, const std::string& start) {
  for (const TooltipLine& line : tip.lines) {
    if (line.text().rfind(start, 0) == 0) return &line;
  }
  return nullptr;
}

// Gives the position so that tests can compare the order of lines; -1 means there is no such line.
int index_of(const ItemTooltip& tip, const std::string& start) {
  for (std::size_t i = 0; i < tip.lines.size(); ++i) {
    if (tip.lines[i].text().rfind(start, 0) == 0) return static_cast<int>(i);
  }
  return -1;
}

TEST_F(TooltipForms, EachFormNamesTheKindByItsOwnRules) {
  // An empty text means no kind line at all. Category 1 gives clothing and 2 armour; the warehouse
  // splits clothing further by gender and skirt, so the same position 2 is a bodice for gender 2
  // and a shirt for gender 1. For the helm without a category just the trade form names a kind,
  // and for the ring just the trade form names none.
  const struct {
    const char* what;
    int position;
    int category;
    int gender;
    int skirt;
    const char* warehouse;
    const char* trade;
    const char* drop_log;
  } cases[] = {
      {"female body clothing", 2, 1, 2, 0, "Clothing - Bodice", "Clothing - Body", "Clothing - Body"},
      {"male body clothing", 2, 1, 1, 0, "Clothing - Shirt", "Clothing - Body", "Clothing - Body"},
      {"skirt", 4, 1, 2, 1, "Clothing - Skirt", "Clothing - Leggings", "Clothing - Leggings"},
      {"trousers", 4, 1, 1, 0, "Clothing - Pants", "Clothing - Leggings", "Clothing - Leggings"},
      {"body armour", 2, 2, 0, 0, "Armor - Chest", "Armor - Body", "Armor - Body"},
      {"helm of no category", 1, 0, 0, 0, "", "Armor - Head", ""},
      {"ring", 10, 0, 0, 0, "Accessory - Ring", "", "Accessory - Ring"},
      {"two-handed sword", 9, 0, 0, 0, "Weapon - Two Hand", "Weapon - Two Hand", "Weapon - Two Hand"},
      {"potion", 0, 0, 0, 0, "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CItem& d = define(100, c.position, c.category);
    // Gender and skirt are assigned in each case, zero included, because all cases share
    // definition 100.
    d.gender = static_cast<std::uint8_t>(c.gender);
    d.skirt = static_cast<std::uint8_t>(c.skirt);
    EXPECT_EQ(category_of(build(Form::kWarehouse, 100)), c.warehouse);
    EXPECT_EQ(category_of(build(Form::kTrade, 100)), c.trade);
    EXPECT_EQ(category_of(build(Form::kDropLog, 100)), c.drop_log);
  }
}

TEST_F(TooltipForms, TheLeftHandDefendsInTheWarehouseAndDropLogButStrikesInTrade) {
  // Position 7 is where the forms part: two show defence from the first two effect values, 12 and
  // 3, and trade shows damage. At 8 the warehouse row shows damage too. Weapon class 7 swaps the
  // damage range for magic damage, and a ring at 10 has no such line.
  const struct {
    int position;
    std::uint8_t weapon_class;
    Form form;
    std::vector<std::string> lines;  // the main value lines, in order
  } cases[] = {
      {7, 0, Form::kWarehouse, {"Defense Ratio: +12%", "Physical Absorption: +3%"}},
      {7, 0, Form::kDropLog, {"Defense Ratio: +12%", "Physical Absorption: +3%"}},
      {7, 0, Form::kTrade, {"Damage: 16-40"}},
      {7, 7, Form::kTrade, {"Magic Damage: 4"}},
      {8, 0, Form::kWarehouse, {"Damage: 16-40"}},
      {8, 7, Form::kDropLog, {"Magic Damage: 4"}},
      {2, 0, Form::kTrade, {"Defense Ratio: +12%", "Physical Absorption: +3%"}},
      {10, 0, Form::kWarehouse, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(form_name(c.form)) + " position " + std::to_string(c.position));
    CItem& d = define(100, c.position);
    d.item_kind = c.weapon_class;
    d.effect_value = {12, 3, 4, 0, 0, 0};  // damage 12 + 4 .. 12 x 3 + 4
    std::vector<std::string> shown;
    for (const std::string& line : texts(build(c.form, 100))) {
      // Since the match is at the start of the line, "Damage" does not catch "Magic Damage: 4",
      // and no line is collected twice.
      for (const char* start : {"Defense Ratio", "Physical Absorption", "Damage", "Magic Damage"}) {
        if (line.rfind(start, 0) == 0) shown.push_back(line);
      }
    }
    EXPECT_EQ(shown, c.lines);
  }
}

TEST_F(TooltipForms, ALightEnchantmentLightensOnlyTheWarehouseWeight) {
  // Each point of kind 6 takes off 4 percent. Value 5 makes 20 percent: the warehouse weight falls
  // from 2000 to 1600, shown as 1.60 stone, and the strength requirement from 100 to 80. Trade
  // lowers the requirement but keeps the full weight. Value 30 would make 120 percent, so both
  // results stop at 0.
  const struct {
    std::uint8_t kind;
    std::uint8_t value;
    const char* warehouse;
    const char* trade;
    const char* strength;  // both forms hold the requirement against the reduction
  } cases[] = {
      {6, 5, "Weight: 1.60 stone", "Weight: 2.00 stone", "Required Str: 80"},
      {6, 0, "Weight: 2.00 stone", "Weight: 2.00 stone", "Required Str: 100"},
      {7, 5, "Weight: 2.00 stone", "Weight: 2.00 stone", "Required Str: 100"},
      // 4 x 30 percent would be more than the whole weight.
      {6, 30, "Weight: 0.00 stone", "Weight: 2.00 stone", "Required Str: 0"},
  };
  CItem& d = define(100, 8);
  d.weight = 2000;
  d.required_stats = {100, 0, 0, 0, 0};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + "/" + std::to_string(c.value));
    const std::array<std::uint8_t, 6> bytes{0, c.kind, c.value, 0, 0, 0};
    const ItemTooltip warehouse = build(Form::kWarehouse, 100, bytes);
    const ItemTooltip trade = build(Form::kTrade, 100, bytes);
    EXPECT_TRUE(has_text(warehouse, c.warehouse));
    EXPECT_TRUE(has_text(trade, c.trade));
    // A requirement that has dropped to 0 gets no line, so the last case expects null where the
    // others expect a match.
    const bool needs_strength = std::string(c.strength) != "Required Str: 0";
    EXPECT_EQ(line_starting(warehouse, c.strength) != nullptr, needs_strength);
    EXPECT_EQ(line_starting(trade, c.strength) != nullptr, needs_strength);
    // The drop log has no weight line, whatever the enchantment.
    EXPECT_FALSE(line_starting(build(Form::kDropLog, 100, bytes), "Weight: "));
  }
}

TEST_F(TooltipForms, AStrongEnchantmentRaisesTheWarehouseMaximumDurability) {
  CItem& d = define(100, 2, 2);
  d.max_durability = 50;
  // An own maximum of 0 falls back to the definition's 50; any other value replaces it before the
  // bonus is added. Kind 8 adds its value as a percentage: 50 * 120 / 100 = 60 and 70 * 120 / 100
  // = 84. The kind alone decides on the bonus text, so value 0 still shows (+0%).
  const struct {
    std::uint8_t kind;
    std::uint8_t value;
    std::uint16_t own_maximum;
    const char* line;
    const char* bonus;  // "" for a plain line
  } cases[] = {
      {8, 20, 0, "Durability: 40/60", " (+20%)"},
      {8, 0, 0, "Durability: 40/50", " (+0%)"},
      {0, 0, 0, "Durability: 40/50", ""},
      {0, 0, 70, "Durability: 40/70", ""},
      {8, 20, 70, "Durability: 40/84", " (+20%)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // The instance is filled by hand because build() has no parameter for an item's own maximum.
    CItem item = instance(100);
    item.attribute_bytes = {0, c.kind, c.value, 0, 0, 0};
    item.durability = 40;
    item.max_durability = c.own_maximum;
    const ItemTooltip tip = build_warehouse_item_tooltip(w.game, item);
    const TooltipLine* line = line_starting(tip, "Durability: ");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->left, c.line);
    // A plain line has no right part and the plain colour; with a bonus both parts turn green.
    if (*c.bonus == '\0') {
      EXPECT_FALSE(line->has_right);
      EXPECT_TRUE(same(line->left_colour, kPlain));
    } else {
      EXPECT_EQ(line->right, c.bonus);
      EXPECT_TRUE(same(line->left_colour, kGreen));
      EXPECT_TRUE(same(line->right_colour, kGreen));
    }
  }
}

TEST(TooltipBonusPercent, ReadsTheNumberAfterTheSignAndNothingElse) {
  // A missing number, an empty text and a number too long for 32 bits all read as 0, so unreadable
  // text leaves a maximum as it was. A space after the sign is accepted.
  const struct {
    const char* text;
    int percent;
  } cases[] = {
      {"+20%", 20}, {"-15%", 15}, {"+ 7", 7}, {"x-30%", -30}, {"+abc", 0}, {"+", 0},
      {"", 0},      {"%", 0},     {"+99999999999%", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(item_summary::bonus_percent(c.text), c.percent) << c.text;
  }
  // A maximum of 50 with an unreadable bonus stays 50.
  EXPECT_EQ((item_summary::bonus_percent("+?%") + 100) * 50 / 100, 50);
}

TEST_F(TooltipForms, TradeAndDropLogShowTheirOwnDurabilityAndCounts) {
  CItem& sword = define(100, 8);
  // The definition says 50 while the slots below say 45, which shows where the trade form gets its
  // maximum from.
  sword.max_durability = 50;
  sword.weight = 1500;
  CItem& potion = define(101, 0);
  potion.max_durability = 0;
  potion.weight = 100;

  // A negative durability or a negative maximum suppresses the line, and so does an item that is
  // not equipment, even when both numbers are fine.
  const struct {
    int id;
    int count;
    int durability;
    int maximum;
    const char* line;  // "" for none
  } trade_cases[] = {
      {100, 1, 30, 45, "Durability: 30/45"},
      {100, 1, -1, 45, ""},
      {100, 1, 30, -1, ""},
      {100, 1, -5, 45, ""},
      {101, 1, 30, 45, ""},  // not equipment
  };
  for (const auto& c : trade_cases) {
    SCOPED_TRACE(std::to_string(c.id) + " " + std::to_string(c.durability) + "/" + std::to_string(c.maximum));
    TradeSlot s = slot(c.id);
    s.durability = c.durability;
    s.max_durability = c.maximum;
    const ItemTooltip tip = build_trade_item_tooltip(w.game, s);
    const TooltipLine* line = line_starting(tip, "Durability: ");
    if (*c.line == '\0') {
      EXPECT_EQ(line, nullptr);
    } else {
      ASSERT_NE(line, nullptr);
      EXPECT_EQ(line->text(), c.line);
    }
  }

  TradeSlot stack = slot(101);
  stack.count = 5;
  const ItemTooltip tip = build_trade_item_tooltip(w.game, stack);
  // index_of() gives -1 for a missing line, so the two comparisons together prove that both lines
  // exist, that the weight is not the first line and that the count comes after it.
  EXPECT_GT(index_of(tip, "Count: 5"), index_of(tip, "Weight: 0.10 stone"));
  EXPECT_GT(index_of(tip, "Weight: 0.10 stone"), 0);
  // A single item gets no count line.
  EXPECT_EQ(index_of(build_trade_item_tooltip(w.game, slot(101)), "Count: "), -1);

  // Unlike trade, the drop log takes the maximum from the definition: its own 12 over the sword's
  // 50.
  EXPECT_TRUE(has_text(build(Form::kDropLog, 100, {}, 12), "Durability: 12/50"));
  EXPECT_EQ(line_starting(build(Form::kDropLog, 101, {}, 12), "Durability: "), nullptr);
}

TEST_F(TooltipForms, TheDropLogNamesTheMonsterAndOffersTheClaim) {
  define(100, 8);
  for (const std::string mob : {"Orc Lord", ""}) {
    SCOPED_TRACE(mob);
    DropLogTooltipItem item;
    item.item_id = 100;
    item.mob_name = mob;
    const ItemTooltip tip = build_drop_log_item_tooltip(w.game, item);
    // The check must be fatal, because back() on an empty vector is undefined.
    ASSERT_FALSE(tip.lines.empty());
    const TooltipLine& last = tip.lines.back();
    EXPECT_EQ(last.text(), "Click to claim");
    EXPECT_TRUE(same(last.left_colour, TooltipColour{0, 255, 0, 255}));
    const TooltipLine* from = line_starting(tip, "Dropped by: ");
    if (mob.empty()) {
      EXPECT_EQ(from, nullptr);
    } else {
      ASSERT_NE(from, nullptr);
      EXPECT_EQ(from->text(), "Dropped by: Orc Lord");
      EXPECT_TRUE(same(from->left_colour, TooltipColour{150, 150, 150, 255}));
      // The monster's line stands directly before the claim line, which stays last with or without
      // a name.
      EXPECT_EQ(index_of(tip, "Dropped by: "), static_cast<int>(tip.lines.size()) - 2);
    }
  }
}

TEST_F(TooltipForms, OnlyTheWarehouseShowsRestoresAndOnlyTheDropLogDropsTheLevel) {
  CItem& potion = define(100, 0);
  potion.effect_type = 4;
  // The three values work like dice, 2 rolls of 1 to 6 plus 3: at least 2 * 1 + 3 = 5 and at most
  // 2 * 6 + 3 = 15.
  potion.effect_value = {2, 6, 3, 0, 0, 0};
  potion.required_level = 20;
  const ItemTooltip warehouse = build(Form::kWarehouse, 100);
  EXPECT_TRUE(has_text(warehouse, "Restores HP: 5-15"));
  EXPECT_TRUE(has_text(warehouse, "Level: 20"));
  const ItemTooltip trade = build(Form::kTrade, 100);
  EXPECT_EQ(line_starting(trade, "Restores"), nullptr);
  EXPECT_TRUE(has_text(trade, "Level: 20"));
  EXPECT_EQ(line_starting(build(Form::kDropLog, 100), "Level"), nullptr);
}

TEST_F(TooltipForms, UpgradeListsJoinTheMainLinesOnlyInTheWarehouse) {
  define(100, 8).weight = 1000;
  // The sixth byte is the upgrade level. In the warehouse it appears as the right part " (+3)" of
  // the damage line.
  const std::array<std::uint8_t, 6> upgraded{0, 0, 0, 0, 0, 3};
  const ItemTooltip warehouse = build(Form::kWarehouse, 100, upgraded);
  const TooltipLine* damage = line_starting(warehouse, "Damage: ");
  ASSERT_NE(damage, nullptr);
  EXPECT_EQ(damage->right, " (+3)");
  EXPECT_TRUE(same(damage->right_colour, kGreen));
  for (Form form : {Form::kTrade, Form::kDropLog}) {
    SCOPED_TRACE(form_name(form));
    const ItemTooltip tip = build(form, 100, upgraded);
    const TooltipLine* plain = line_starting(tip, "Damage: ");
    ASSERT_NE(plain, nullptr);
    // The damage line itself is still there in both forms; it just carries no addition.
    EXPECT_FALSE(plain->has_right);
  }
}

TEST_F(TooltipForms, GemSocketsGoToTheWarehouseAlwaysAndToTradeOnlyWithAGem) {
  define(100, 8);
  // Gems are ordinary definitions that the sockets refer to by id. This one has no picture.
  define(2000, 0).display_id = -1;
  const ItemTooltip empty_warehouse = build(Form::kWarehouse, 100);
  EXPECT_TRUE(empty_warehouse.has_sockets);
  EXPECT_FALSE(build(Form::kTrade, 100).has_sockets);
  EXPECT_FALSE(build(Form::kDropLog, 100).has_sockets);

  TradeSlot gemmed = slot(100);
  // The gem sits in the middle place, and the check on sockets[1] shows that places are kept and
  // not closed up.
  gemmed.attributes.gem_ids = {0, 2000, 0};
  // The effect is 3 percent per level: level 2 adds 6 here, and level 1 adds 3 in the warehouse
  // case below.
  gemmed.attributes.gem_levels = {0, 2, 0};
  const ItemTooltip trade = build_trade_item_tooltip(w.game, gemmed);
  ASSERT_TRUE(trade.has_sockets);
  EXPECT_EQ(trade.sockets[1].name, "Gem Of Physical A.");
  EXPECT_EQ(trade.sockets[1].text, "Add + 6% Physical Absorption");

  CItem item = instance(100);
  item.gem_id = {2000, 0, 0};
  item.gem_level = {1, 0, 0};
  const ItemTooltip warehouse = build_warehouse_item_tooltip(w.game, item);
  EXPECT_EQ(warehouse.sockets[0].text, "Add + 3% Physical Absorption");

  define(101, 6);  // a necklace takes no sockets
  CItem necklace = instance(101);
  // The gem is set anyway, so the missing sockets follow from the item's position and not from a
  // lack of gems.
  necklace.gem_id = {2000, 0, 0};
  EXPECT_FALSE(build_warehouse_item_tooltip(w.game, necklace).has_sockets);
}

TEST_F(TooltipForms, WithoutADefinitionEveryFormIsEmpty) {
  define(100, 8);
  // 555 and 7000 are ids nobody defined. The 16-bit forms turn 40000 into -25536, while the trade
  // slot is given it without a cast, so both a negative and a large id have to be turned away
  // before the table lookup.
  for (int id : {0, 555, -1, 7000, 40000}) {
    SCOPED_TRACE(id);
    EXPECT_TRUE(build_warehouse_item_tooltip(w.game, instance(id)).empty());
    EXPECT_TRUE(build_trade_item_tooltip(w.game, slot(id)).empty());
    DropLogTooltipItem item;
    item.item_id = static_cast<std::int16_t>(id);
    EXPECT_TRUE(build_drop_log_item_tooltip(w.game, item).empty());
  }
  // An untouched slot, not even marked as filled, must give an empty tooltip too.
  TradeSlot empty;
  EXPECT_TRUE(build_trade_item_tooltip(w.game, empty).empty());
}

TEST(TooltipTitleColour, TheWarehouseHonoursCustomNamesTheOthersStartAtEpic) {
  // The order is custom, then epic, then highlighted, then white. With custom names ignored the
  // search starts at epic, so a name that is merely custom falls through to white.
  const struct {
    bool custom, epic, highlighted;
    TooltipColour honouring, ignoring;
  } cases[] = {
      {true, true, true, {150, 110, 210, 255}, {238, 95, 182, 255}},
      {true, false, false, {150, 110, 210, 255}, {255, 255, 255, 255}},
      {false, true, true, {238, 95, 182, 255}, {238, 95, 182, 255}},
      {false, false, true, {255, 185, 59, 255}, {255, 185, 59, 255}},
      {false, false, false, {255, 255, 255, 255}, {255, 255, 255, 255}},
  };
  for (const auto& c : cases) {
    ItemNameText name;
    name.custom = c.custom;
    name.epic = c.epic;
    name.highlighted = c.highlighted;
    EXPECT_TRUE(same(item_summary::title_colour(name, true), c.honouring));
    EXPECT_TRUE(same(item_summary::title_colour(name, false), c.ignoring));
  }
}

TEST(WarehouseTooltipSpot, OpensRightAndAboveUnlessAnEdgeIsInTheWay) {
  // The normal place is 16 right of the mouse and 8 above it: x = 300 + 16 and y = 400 - 120 - 8 =
  // 272. From 584 the box ends at 584 + 16 + 200 = 800 and still fits; from 585 it goes left, to
  // 585 - 200 - 8 = 377. When y would fall below 0 the box opens 16 under the mouse, so 100 gives
  // 116, while 128 gives exactly 0 and stays. The two directions are decided separately.
  const struct {
    const char* what;
    int mx, my, width, height;
    int x, y;
  } cases[] = {
      {"room everywhere", 300, 400, 200, 120, 316, 272},
      {"exactly at the right edge", 584, 400, 200, 120, 600, 272},
      {"one past the right edge", 585, 400, 200, 120, 377, 272},
      {"near the top", 300, 100, 200, 120, 316, 116},
      {"exactly at the top", 300, 128, 200, 120, 316, 0},
      {"top right corner", 700, 20, 200, 120, 492, 36},
  };
  for (const auto& c : cases) {
    const TooltipSpot spot = warehouse_tooltip_spot(c.mx, c.my, c.width, c.height);
    EXPECT_EQ(spot.x, c.x) << c.what;
    EXPECT_EQ(spot.y, c.y) << c.what;
  }
}

// ---- drawing at the mouse

class TooltipFormsDrawn : public TooltipForms {
 protected:
  // The record is shared between the test and the renderer. The game holds a bare pointer to the
  // renderer, which the destructor has to take back because this class's members are destroyed
  // before the base's tooltip world.
  TooltipFormsDrawn() : record(std::make_shared<qm::test::CallRecord>()), renderer(record) {
    w.game.renderer = &renderer;
    const auto meta = folder.path() / "meta.json";
    // Display id 40 maps to inventory frame 5, the frame the picture checks expect for the robe.
    qm::test::SettingsTestHome::write(meta, R"([{"id": 40, "inventory_frame_index": 5}])");
    EXPECT_TRUE(ItemSpriteMetadata::load(ItemSpriteMetadata::instance(), meta.string()));
    pictures = new qm::test::RecordingSprite(16, 30, 30);
    w.game.item_sprites.set(2, pictures);
    for (int i = 0; i < 256; ++i) {
      // Red repeats the palette index, so a tint's red tells which entry was used.
      w.game.palette[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(i),
                                                     static_cast<std::uint8_t>(255 - i), 7, 255};
    }
    CItem& robe = define(100, 2, 1);
    robe.display_id = 40;
    robe.max_durability = 20;
  }
  ~TooltipFormsDrawn() override {
    ItemSpriteMetadata::instance().clear();
    w.game.renderer = nullptr;
  }

  // The first box the tooltip fills: its top left corner.
  std::string first_fill() const {
    // The recorded name includes the coordinates. With no fill at all the result is empty, and the
    // prefix checks fail cleanly instead of following a null pointer.
    const qm::test::CallRecord::Call* fill = record->find("renderer.fill_rect ");
    return fill != nullptr ? fill->name : std::string();
  }

  qm::test::RecordingText text;
  qm::test::TempDir folder;
  // The record must be declared before the renderer: members are built in declaration order, and
  // the renderer is constructed from it.
  std::shared_ptr<qm::test::CallRecord> record;
  qm::test::RecordingRenderer renderer;
  qm::test::RecordingSprite* pictures = nullptr;
};

TEST_F(TooltipFormsDrawn, TheWarehousePictureSitsInTheIconColumnTintedAndDyed) {
  // The fixture does not reset the dye table, so the test keeps the old entry and puts it back at
  // the end.
  const CustomDyeEntry kept = custom_dye_table()[4];
  custom_dye_table()[4] = {1, 10, 20, 30, 0};
  CItem item = instance(100);
  item.colour = 9;
  item.dye = 4;
  const ItemTooltip tip = build_warehouse_item_tooltip(w.game, item);
  // Where the box opens depends on its size, so the test measures the tooltip itself and passes
  // the size on to warehouse_tooltip_spot(). The drawn box must agree with that result.
  const auto [width, height] = tip.measure(52);
  // The second place lies close to the right edge and the top, so the picture has to follow the
  // box when it opens elsewhere.
  for (const auto& mouse : {std::pair{300, 400}, std::pair{790, 30}}) {
    SCOPED_TRACE(std::to_string(mouse.first) + "," + std::to_string(mouse.second));
    // Both records are emptied for each place, or the second round would find the first box and
    // count two pictures.
    record->clear();
    pictures->clear();
    draw_warehouse_item_tooltip(w.game, item, mouse.first, mouse.second);
    const TooltipSpot spot = warehouse_tooltip_spot(mouse.first, mouse.second, width, height);
    // The comparison ends at the "x", so it fixes the corner and the width and leaves the height
    // open.
    EXPECT_EQ(first_fill().rfind("renderer.fill_rect " + std::to_string(spot.x) + "," + std::to_string(spot.y) +
                                     " " + std::to_string(width) + "x",
                                 0),
              0u)
        << first_fill();
    ASSERT_EQ(pictures->draws().size(), 1u);
    const auto& picture = pictures->draws()[0];
    EXPECT_EQ(picture.x, spot.x + 32);
    EXPECT_EQ(picture.y, spot.y + height / 2);
    EXPECT_EQ(picture.frame, 5);
    EXPECT_TRUE(picture.params.tint);
    EXPECT_EQ(picture.params.tint_r, 9);
    // Palette entry 9 has green 255 - 9 = 246. The dye does not replace this tint; it arrives
    // beside it in the detail fields.
    EXPECT_EQ(picture.params.tint_g, 246);
    EXPECT_EQ(picture.params.detail_mode, 1) << "the custom dye over the colour";
    EXPECT_EQ(picture.params.detail_r, 10);
    EXPECT_FLOAT_EQ(picture.params.scale, 1.0f);
  }
  custom_dye_table()[4] = kept;
}

TEST_F(TooltipFormsDrawn, TheWarehouseTintFollowsColourDyeAndDyeKits) {
  // The item's colour comes first, and its dye stands in when there is no colour. A dye kit
  // overrides both with its effect value, of which the low byte counts: 0x0111 gives entry 0x11,
  // not 0x111. With none of them the picture is untinted.
  const struct {
    const char* what;
    std::uint8_t colour, dye;
    std::int16_t effect_type, effect_value;
    bool tint;
    int red;
  } cases[] = {
      {"colour", 9, 0, 0, 0, true, 9},
      {"dye alone", 0, 4, 0, 0, true, 4},
      {"neither", 0, 0, 0, 0, false, 0},
      {"dye kit", 9, 0, 32, 0x0111, true, 0x11},
      {"other dye kit", 0, 0, 34, 12, true, 12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases change the shared definition in place, so both effect fields are written each
    // time, zeros included, to undo the case before.
    CItem& robe = *w.game.item_table[100];
    robe.effect_type = c.effect_type;
    robe.effect_value[0] = c.effect_value;
    CItem item = instance(100);
    item.colour = c.colour;
    item.dye = c.dye;
    pictures->clear();
    draw_warehouse_item_tooltip(w.game, item, 300, 400);
    ASSERT_EQ(pictures->draws().size(), 1u);
    EXPECT_EQ(pictures->draws()[0].params.tint, c.tint);
    if (c.tint) {
      EXPECT_EQ(pictures->draws()[0].params.tint_r, c.red);
    }
  }
}

TEST_F(TooltipFormsDrawn, TradeOpensBelowRightWithoutAPictureAndTheDropLogWithOne) {
  TradeSlot s = slot(100);
  s.colour = 9;
  draw_trade_item_tooltip(w.game, s, 780, 5);
  // Trade opens 16 right of the mouse and 12 below it: 780 + 16 = 796 and 5 + 12 = 17. The mouse
  // near the right edge does not send the box to the left, as it would in the warehouse.
  EXPECT_EQ(first_fill().rfind("renderer.fill_rect 796,17 ", 0), 0u) << first_fill();
  // The robe has a picture and the slot a colour, so the empty list comes from the form and not
  // from missing data.
  EXPECT_TRUE(pictures->draws().empty());

  record->clear();
  DropLogTooltipItem item;
  item.item_id = 100;
  item.colour = 9;
  draw_drop_log_item_tooltip(w.game, item, 200, 150);
  // The drop log opens 50 right of the given point and 8 below it: 200 + 50 and 150 + 8.
  EXPECT_EQ(first_fill().rfind("renderer.fill_rect 250,158 ", 0), 0u) << first_fill();
  ASSERT_EQ(pictures->draws().size(), 1u);
  const auto& picture = pictures->draws()[0];
  // The picture's point lies 16 left of the box and 24 below its top: 250 - 16 = 234 and 158 + 24
  // = 182.
  EXPECT_EQ(picture.x, 234);
  EXPECT_EQ(picture.y, 182);
  EXPECT_TRUE(picture.params.tint);
  EXPECT_EQ(picture.params.tint_r, 9);
  EXPECT_EQ(picture.params.detail_mode, 0);

  // The picture list is emptied so that the count of one belongs to the second draw, where colour
  // 0 means no tint.
  pictures->clear();
  item.colour = 0;
  draw_drop_log_item_tooltip(w.game, item, 200, 150);
  ASSERT_EQ(pictures->draws().size(), 1u);
  EXPECT_FALSE(pictures->draws()[0].params.tint);
}

TEST_F(TooltipFormsDrawn, NothingIsDrawnWithoutADefinition) {
  draw_warehouse_item_tooltip(w.game, instance(555), 300, 400);
  draw_trade_item_tooltip(w.game, slot(555), 300, 400);
  DropLogTooltipItem item;
  item.item_id = 555;
  draw_drop_log_item_tooltip(w.game, item, 300, 400);
  // An unknown item must leave no trace on the renderer, not even an empty box.
  EXPECT_TRUE(record->calls().empty());
  EXPECT_TRUE(pictures->draws().empty());
}

}  // namespace
