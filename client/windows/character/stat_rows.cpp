/*
 * Turns the player's record and the state around it into the lines of the CHARACTER page:
 * build_character_stat_rows makes the labelled values and build_stat_tooltip explains one of them.
 * The two are tied together by the key text in each row; a row with a null key has no explanation.
 * The tooltip function also answers keys that the rows do not carry, such as HP or Str. Nothing is
 * stored between calls: both read the game afresh and return early without a player. The attribute
 * tooltips work from one set of sums, made by sums_of from base values and accessory bonuses.
 */
#include "client/windows/character/stat_rows.h"

#include <algorithm>
#include <cstdio>

#include "client/core/game.h"
#include "client/core/game_queries.h"
#include "client/core/static_data/derived_stats.h"
#include "client/core/title_names.h"
#include "client/windows/chat/format_short.h"
#include "client/windows/items/inventory_manager.h"
#include "client/windows/items/item_tooltip.h"
#include "client/windows/options/ui_language.h"
#include "client/windows/talents/class_talent_tables.h"
#include "client/windows/talents/class_talent_text.h"
#include "client/windows/talents/talent_defs.h"
#include "client/windows/titles/dialog_box_achievements.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"

namespace {

using qm::shared::render::RgbaColor;

constexpr RgbaColor kPlain{220, 222, 226, 255};
constexpr std::uint32_t kHeading = 0xFF32FF00u;
constexpr std::uint32_t kGrey = 0xFFB4B4B4u;
constexpr std::uint32_t kGreen = 0xFF82C882u;
constexpr std::uint32_t kGold = 0xFF6EC8DCu;
constexpr std::uint32_t kFormulaText = 0xFF58DA3Au;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kFormulaRest = 0xFF9E9691u;
// Kinds 0 to 49 are kill titles; any other value leads to the worn achievement instead.
constexpr int kKillTitleKinds = 50;
constexpr RgbaColor kTalentsOwned{240, 176, 112, 255};
constexpr RgbaColor kClassTalent{220, 170, 255, 255};
// Talent ids run from 1 to this number. Both loops over them use the definition directly, so
// raising it needs a definition for each new id.
constexpr int kTalentCount = 18;
constexpr int kSpanish = 1;

// Ids count from 1, so 0 means no class talent. This has to hold before class_talent_level uses
// the id as an index.
bool has_class_talent(const CGame& game) {
  return game.talent_id >= 1 && game.talent_id <= kClassTalentCount;
}
// A level of 0 is shown as 1.
int class_talent_level(const CGame& game) {
  return std::max<int>(1, game.class_talent.levels[static_cast<std::size_t>(game.talent_id)]);
}
bool spanish() { return current_language() == kSpanish; }

// Negative values become 0 before the cast to unsigned, where -1 would print as a number of twenty
// digits.
std::string grouped(std::int64_t v) { return format_number_grouped(static_cast<std::uint64_t>(std::max<std::int64_t>(0, v))); }

// s, i, d and m are the base value plus the accessory bonus. Vitality is kept apart, base in v and
// bonus in av, because its tooltip lists the two separately. a and aa are both the plain Agility.
struct Sums {
  int s = 0, i = 0, d = 0, m = 0, a = 0, aa = 0, v = 0, av = 0;
};

Sums sums_of(const CGame& game) {
  const CPlayer& p = *game.player;
  const auto& bonus = game.accessory_bonuses;
  Sums out;
  // The bonus array has its own order: Strength, Dexterity, Intelligence, Magic, Vitality.
  out.s = p.strength + bonus[0];
  out.d = p.dexterity + bonus[1];
  out.i = p.intelligence + bonus[2];
  out.m = p.magic + bonus[3];
  out.a = p.agility;
  out.aa = p.agility;  // no accessory raises Agility
  out.v = p.vitality;
  out.av = bonus[4];
  return out;
}

std::string n(std::int64_t v) { return std::to_string(v); }

// A formula row: the part before its first "(" in white, the rest dimmed.
void formula_row(ItemTooltip& tip, const std::string& row) {
  const std::size_t open = row.find('(');
  if (open == std::string::npos) {
    tip.add_segments_line({{row, rgba(kWhite)}});
    return;
  }
  // The padding before the bracket is cut and replaced by two spaces, so each row gets the same
  // gap. Only the first bracket splits: in "220% of Agi (+ angelic) counts" everything from "(+
  // angelic)" on is dimmed.
  std::string head = row.substr(0, open);
  while (!head.empty() && head.back() == ' ') head.pop_back();
  tip.add_segments_line({{head + "  ", rgba(kWhite)}, {row.substr(open), rgba(kFormulaRest)}});
}

// Gives the text of the formula, not its result, with a note in its place when the text is empty.
std::string formula_source(const CGame& game, const char* name) {
  const std::string& text = game.formulas.expression_of(name);
  return text.empty() ? "(formula not loaded)" : text;
}

// Lists the chosen talents, then what is still open. With a maximum of 3 and 1 chosen it offers 2
// more; at the maximum that line is left out.
void add_talent_lines(const CGame& game, ItemTooltip& tip) {
  const TalentState& talents = game.talent_tree;
  int owned = 0;
  for (int id = 1; id <= kTalentCount; ++id) {
    if (!talents.is_chosen(id)) continue;
    ++owned;
    const TalentDef* def = tree_talent_def(id);
    const int level = talents.levels[static_cast<std::size_t>(id)];
    // A chosen talent can still be at level 0, which is written as "(0/5)" instead of a Roman
    // numeral.
    tip.add_line(format_fields("{} {} - {}", {def->name, level == 0 ? std::string("(0/5)") : roman_numeral(level),
                                     spanish() ? def->subtitle_es : def->subtitle_en}),
                 rgba(kGold));
  }
  if (owned == 0) {
    tip.add_line(format_fields("Choose {} talents in the Talent Tree (F5 > TALENT TREE).", {n(talents.max_chosen)}), rgba(kGrey));
  } else if (owned < talents.max_chosen) {
    tip.add_line(format_fields("You can still choose {} more in the Talent Tree.", {n(talents.max_chosen - owned)}), rgba(kGrey));
  }
  if (talents.free_levels > 0) tip.add_line(format_fields("Free levels to spend: {}", {n(talents.free_levels)}), rgba(kGreen));
  tip.add_line("A Reset Talent Ticket lets you change them.", rgba(kGrey));
}

// One line per sentence of an ability's description, indented under its name;
// the period stays with its sentence.
void add_description_lines(ItemTooltip& tip, const std::string& text, TooltipColour colour) {
  std::size_t from = 0;
  while (from < text.size()) {
    // A sentence ends at a period followed by a space, so the number in "Stuns for 1.5 seconds" is
    // not split.
    const std::size_t stop = text.find(". ", from);
    // The end lies one past the period to keep it; the next sentence starts two past it, behind
    // the space. "Hits hard. Stuns." gives two lines, and an empty text gives none.
    const std::size_t end = stop == std::string::npos ? text.size() : stop + 1;
    tip.add_line("  " + text.substr(from, end - from), colour);
    from = stop == std::string::npos ? text.size() : stop + 2;
  }
}

// The caller has already checked has_class_talent, which the level lookup relies on. An id without
// a definition gets one general line.
void add_class_talent_lines(const CGame& game, ItemTooltip& tip) {
  const ClassTalentDef* def = class_talent_def(game.talent_id);
  if (def == nullptr) {
    tip.add_line("Your Oathmere talent.", rgba(kGrey));
    return;
  }
  tip.add_line(format_fields("{} {} - {}.", {def->name, roman_numeral(class_talent_level(game)),
                                    spanish() ? def->short_es : def->short_en}),
               rgba(kGrey));
  const int level = class_talent_level(game);
  tip.add_line(format_fields("Active: {} [Ctrl+B]", {def->active_name}), rgba(kGold));
  // The fourth argument selects the text: 1 for the active ability here, 0 for the passive one
  // below.
  add_description_lines(tip, expand_talent_description(game.class_talent, game.talent_id, 1, level),
                        rgba(kGrey));
  tip.add_line(format_fields("Passive: {}", {def->passive_name}), rgba(kGreen));
  add_description_lines(tip, expand_talent_description(game.class_talent, game.talent_id, 0, level),
                        rgba(kGreen));
  if (game.class_talent.dormant != 0) tip.add_line("Dormant: it does not match your current class.", rgba(kGrey));
}

}  // namespace

// Builds the rows in display order. Some appear only when they apply: the class talent, the
// crusade bonus and the title. Without a player the list is empty.
std::vector<CharacterStatRow> build_character_stat_rows(const CGame& game) {
  std::vector<CharacterStatRow> rows;
  if (game.player == nullptr) return rows;
  const CPlayer& p = *game.player;
  const Screen_OnGame* screen = get_game_screen();
  // The key must be spelled exactly as build_stat_tooltip compares it, or the row finds no
  // tooltip. The label is only shown.
  const auto add = [&](const char* key, const char* label, std::string value, RgbaColor colour = kPlain) {
    rows.push_back({key, label, std::move(value), colour});
  };
  add("Level", "Level", n(p.level));
  std::string owned;
  for (int id = 1; id <= kTalentCount; ++id) {
    if (!game.talent_tree.is_chosen(id)) continue;
    // The separator goes before every name but the first, giving "A / B / C".
    owned += (owned.empty() ? "" : " / ") + std::string(tree_talent_def(id)->name);
  }
  add("Talents", "Talents", owned.empty() ? "-" : owned, owned.empty() ? kPlain : kTalentsOwned);
  if (has_class_talent(game)) {
    const ClassTalentDef* def = class_talent_def(game.talent_id);
    // Without a definition the row shows the numeral alone.
    const std::string name = def != nullptr ? std::string(def->name) + " " : "";
    add("Talent", "Talent", name + roman_numeral(class_talent_level(game)), kClassTalent);
  }
  add("Exp", "Exp", grouped(p.experience));
  add("Next Exp", "Next Exp", grouped(game.calc_level_exp(p.level + 1)), {213, 158, 46, 255});
  // The load limit comes from the "max_load" formula, fed with Strength, its accessory bonus and
  // the level. The Weight tooltip prints the text of the same formula.
  const auto load_vars = qm::client::stats::make_max_sp_vars(p.strength, game.accessory_bonuses[0], p.level);
  const std::int32_t max_load = game.formulas.evaluate("max_load", load_vars);
  // The carried weight is divided by 1000 to match the unit of the limit, and the rest is dropped:
  // 12,345 shows as 12.
  add("Weight", "Weight", grouped(InventoryManager::instance().total_weight() / 1000) + "/" + grouped(max_load));
  add("Kills", "Kills", grouped(p.enemy_kills));
  add("Contrib", "Contrib", grouped(p.contribution));
  add("Majestic", "Majestic", grouped(screen != nullptr ? screen->majestic_points : 0));
  // Reputation is one signed number shown as two rows: 25 gives 25 and 0, while -25 gives 0 and
  // 25.
  add("Reputation", "Reputation", grouped(std::max(p.reputation, 0)));
  // Widened to 64 bits before the sign is turned, because the lowest 32-bit value has no positive
  // counterpart.
  add("Corruption", "Corruption", grouped(std::max(-static_cast<std::int64_t>(p.reputation), std::int64_t{0})));
  add(nullptr, "Gladiator Pts", grouped(game.gladiator_points));
  // A negative balance is shown as a dash, while 0 is shown as a real amount.
  add(nullptr, "Oathmere Coins", game.coin_balance < 0 ? "-" : grouped(game.coin_balance), {255, 203, 71, 255});
  add(nullptr, "Hunger", n(std::clamp(p.hunger, 0, 100)) + "%");
  if (screen != nullptr && screen->crusade_active != 0) add("Bonus", "Bonus", "Crusade Active", {90, 255, 120, 255});
  const TitleState& titles = game.titles;
  // The range is checked before the kind is narrowed to a byte and used as an index into the
  // counters.
  if (titles.active_kind >= 0 && titles.active_kind < kKillTitleKinds) {
    const auto kind = static_cast<std::uint8_t>(titles.active_kind);
    const std::int32_t rank = qm::client::get_title_rank(kind, titles.counters[kind]);
    // A kill title without a rank yet adds no row, and the achievement is not tried in its place.
    if (rank > 0) {
      add(nullptr, "Title", qm::client::get_monster_kill_title(kind) + " Lv." + n(rank), {58, 218, 88, 255});
    }
  } else {
    // Without a kill title the worn achievement, when the list knows it.
    std::string name;
    std::uint32_t argb = 0;
    const std::uint16_t worn = worn_achievement_id();
    if (worn != 0 && worn_achievement_title(worn, name, argb)) {
      // The colour is packed as alpha, red, green, blue from the top byte down. Each cast keeps
      // the low eight bits: 0xFFDAA520 gives red DA, green A5, blue 20 and alpha FF.
      add(nullptr, "Title", name,
          {static_cast<std::uint8_t>(argb >> 16), static_cast<std::uint8_t>(argb >> 8), static_cast<std::uint8_t>(argb),
           static_cast<std::uint8_t>(argb >> 24)});
    }
  }
  return rows;
}

// Fills the tooltip for one key and returns true, or returns false when there is nothing to show:
// no player, an unknown key, or "Talent" without a class talent.
bool build_stat_tooltip(const CGame& game, const std::string& key, ItemTooltip& tip) {
  if (game.player == nullptr) return false;
  tip.untitled = true;
  const auto heading = [&](const std::string& text) { tip.add_line(text, rgba(kHeading)); };
  const auto grey = [&](const std::string& text) { tip.add_line(text, rgba(kGrey)); };
  // A key explained by one fixed sentence, which needs no branch of its own below. formula and
  // formula_label go together: the label is used whenever formula is set.
  struct Plain {
    const char* key;
    const char* line;
    const char* formula;  // the balance formula shown under it, or null
    const char* formula_label;
  };
  static constexpr Plain kPlainKeys[] = {
      {"Level", "Current character level. Every level adds base HP, MP and SP.", nullptr, nullptr},
      {"Exp", "Accumulated experience points toward the next level.", nullptr, nullptr},
      {"Next Exp", "Experience required to reach the next level.", "level_exp", "Next lvl cost = {}"},
      {"Weight", "Current carried weight in stones vs your max carrying capacity.", "max_load", "Max load = {}"},
      {"Kills", "Enemy players killed (EKs). Used by Title NPC ranks and Mods.", nullptr, nullptr},
      {"Contrib", "Contribution points earned from battles, quests and crusade events.", nullptr, nullptr},
      {"Majestic", "Majestic points - currency for 100% upgrades at the Upgrade menu.", nullptr, nullptr},
      {"Reputation", "Reputation score. Earn with positive actions, lose with PK on same side.", nullptr, nullptr},
      {"Corruption", "Player-kills on same-faction players. High Corruption marks you Wanted and blocks Oathmere.",
       nullptr, nullptr},
  };
  for (const Plain& entry : kPlainKeys) {
    // Compares the text, since key is a std::string; the entry's key also serves as the heading.
    if (key != entry.key) continue;
    heading(entry.key);
    grey(entry.line);
    if (entry.formula != nullptr) tip.add_line(format_fields(entry.formula_label, {formula_source(game, entry.formula)}), rgba(kFormulaText));
    return true;
  }
  if (key == "Talents") {
    heading("Talents");
    add_talent_lines(game, tip);
    return true;
  }
  if (key == "Talent") {
    if (!has_class_talent(game)) return false;
    heading("Talent");
    add_class_talent_lines(game, tip);
    return true;
  }
  if (key == "Bonus") {
    heading("Crusade Bonus");
    grey("Your city won the last Crusade and you fought for it.");
    tip.add_line("Drop chance x2 (up to 50% per roll).", rgba(kGreen));
    grey("It does not stack with the Drop Boost event.");
    grey("Earned with 15,000+ contribution or 3 structures built.");
    tip.add_line("Lasts until the next Crusade ends.", rgba(kGold));
    grey("Win it again and fight to keep it.");
    return true;
  }
  const CPlayer& p = *game.player;
  const Sums s = sums_of(game);
  const auto& bonus = game.accessory_bonuses;
  if (key == "HP") {
    // The line names Agility, whose numbers it adds.
    grey("Max HP = mag + angelic_mag + (vit + angelic_vit)*4 + level*4 + (str + angelic_str + agi + angelic_agi)*2");
    // The sums already hold the bonuses. With Mag 50, Vit 100, level 100, Str 100 and Agi 50 the
    // parts are 50 + 400 + 400 + 300 = 1150.
    const int a = s.m, b = (s.v + s.av) * 4, c = p.level * 4, d = (s.s + s.aa) * 2;
    grey(format_fields("Max HP = {} + {} + {} + {} = {}", {n(a), n(b), n(c), n(d), n(a + b + c + d)}));
    return true;
  }
  if (key == "MP") {
    grey("Max MP = mag*2 + angelic_mag*2 + level*2 + int*0.5 + angelic_int*0.5");
    // The two halves of Intelligence are whole-number divisions, each rounded down by itself: 21
    // and a bonus of 3 give 10 and 1.
    const int a = 2 * p.magic, b = 2 * bonus[3], c = 2 * p.level, d = p.intelligence / 2, e = bonus[2] / 2;
    grey(format_fields("Max MP = {} + {} + {} + {} + {} = {}", {n(a), n(b), n(c), n(d), n(e), n(a + b + c + d + e)}));
    return true;
  }
  if (key == "SP") {
    grey("Max SP = (str + angelic_str) + level*2");
    grey(format_fields("Max SP = ({} + {}) + {} = {}", {n(p.strength), n(bonus[0]), n(2 * p.level), n(p.strength + bonus[0] + 2 * p.level)}));
    return true;
  }
  char number[32];
  if (key == "Str") {
    heading("Str (Strength)");
    grey("Physical damage scaling for melee, hand attack, and bow.");
    formula_row(tip, format_fields("1 Str = +2 Max HP    (currently +{} HP)", {n(2 * s.s)}));
    formula_row(tip, format_fields("1 Str = +1 Max SP    (currently +{} SP)", {n(s.s)}));
    formula_row(tip, format_fields("1 Str = +5 Max Load  (currently +{} Load)", {n(5 * s.s)}));
    // The one value here shown with decimals: Str 87 gives 87 / 5.0 = "17.40".
    std::snprintf(number, sizeof number, "%.2f", s.s / 5.0);
    formula_row(tip, format_fields("Weapons: +0.2% damage per 1 Str  (currently +{}%)", {number}));
    // The lower limit of 1 applies below 12 Str; 120 Str gives 10.
    formula_row(tip, format_fields("Hands: +1 base damage per 12 Str  (currently up to {})", {n(std::max(1, s.s / 12))}));
    // The twentieth part, at least 1, is halved and rounded up: 100 Str gives 5, then (5 + 1) / 2
    // = 3. The Agi tooltip repeats this calculation, so change both together.
    formula_row(tip, format_fields("Archery: +1 bow damage per 20 Str  (currently +{})", {n((std::max(1, s.s / 20) + 1) / 2)}));
    formula_row(tip, "Related skills: Mining, Hand-Attack, Manufacturing  (cap = Str x 2)");
    return true;
  }
  if (key == "Int") {
    heading("Int (Intelligence)");
    grey("Gates spell learning, casting, and high-tier gear.");
    formula_row(tip, format_fields("2 Int = +1 Max MP  (currently +{} MP)", {n(s.i / 2)}));
    formula_row(tip, format_fields("Spell learn/cast requirement  (your effective Int: {})", {n(s.i)}));
    formula_row(tip, format_fields("Equippable Int-gated gear  (your effective Int: {})", {n(s.i)}));
    formula_row(tip, "Lich form: needs 100+ Int AND 100+ Mag (Resurrection Wand)");
    // The cap doubles the attribute and stops at 100: 40 shows 80, 60 shows 100. The Dex and Mag
    // lines work alike, while the one for Vit stops at 50.
    formula_row(tip, format_fields("Related skills (cap = Int x 2, max 100, now {}):", {n(std::min(2 * s.i, 100))}));
    formula_row(tip, "  Farming, Alchemy, Pretend-Corpse");
    return true;
  }
  if (key == "Vit") {
    heading("Vit (Vitality)");
    grey("Main HP source, HP/SP regen, and damage reduction.");
    formula_row(tip, format_fields("1 Vit = +4 Max HP   (currently +{} HP)", {n(4 * s.v)}));
    // Shown only while an accessory gives Vitality. The line above counts the base alone, so the
    // two add up to the whole.
    if (s.av > 0) formula_row(tip, format_fields("Angelic Vit Pendant = +4 HP per point  (currently +{} HP)", {n(4 * s.av)}));
    formula_row(tip, format_fields("HP regen per tick: {}..{}", {n(s.v / 2), n(s.v)}));
    // The casts cut off the fraction before the fixed part is added: Vit 50 gives 1 + 2 and 5 + 7,
    // shown as 3..12.
    formula_row(tip, format_fields("SP regen per tick: {}..{}", {n(1 + static_cast<int>(s.v * 0.05)), n(5 + static_cast<int>(s.v * 0.15))}));
    // Both divisions round down, so the first point appears at 30 Vit: (3 - 1) / 2 = 1. Vit 100
    // gives 4.
    formula_row(tip, format_fields("Physical / Magic damage taken: -{} per hit (PvP)", {n(std::max(0, (s.v / 10 - 1) / 2))}));
    formula_row(tip, format_fields("Related skills: Poison-Resistance  (cap = Vit x 2, max 50, now {})", {n(std::min(2 * s.v, 50))}));
    return true;
  }
  if (key == "Dex") {
    heading("Dex (Dexterity)");
    grey("Physical hit ratio and defense ratio.");
    // Counts the player's own Dexterity without accessories, whereas the lines below use the sum
    // with the bonus.
    formula_row(tip, format_fields("Defense Ratio: +1 per Dex above 350  (currently +{} Def)", {n(std::max(0, p.dexterity - 350))}));
    // Adding 0.5 before the cast rounds to the nearest whole number: 101 Dex gives 80.8, shown as
    // 81.
    formula_row(tip, format_fields("+0.80 Physical Hit Ratio for every 1 Dex  ({} Dex = +{} Physical Hit Ratio)",
                          {n(s.d), n(static_cast<int>(s.d * 0.8 + 0.5))}));
    formula_row(tip, format_fields("Equippable Dex-gated gear  (your effective Dex: {})", {n(s.d)}));
    formula_row(tip, format_fields("Related skills (cap = Dex x 2, max 100, now {}):", {n(std::min(2 * s.d, 100))}));
    formula_row(tip, "  Fishing, Archery, Short/Long-Sword, Fencing, Axe, Shield, Hammer");
    return true;
  }
  if (key == "Mag") {
    heading("Mag (Magic)");
    grey("Primary spell damage, MP, MP regen, and magic resistance.");
    formula_row(tip, format_fields("1 Mag = +1 Max HP  (currently +{} HP)", {n(s.m)}));
    formula_row(tip, format_fields("1 Mag = +2 Max MP  (currently +{} MP)", {n(2 * s.m)}));
    formula_row(tip, format_fields("MP regen per tick: {}..{}", {n(s.m / 2), n(s.m)}));
    // Rounded to the nearest whole percent: 100 Mag gives 22.2, shown as 22.
    formula_row(tip, format_fields("Spell damage: +1% per ~4.5 Mag  (currently +{}%)", {n(static_cast<int>(s.m / 4.5 + 0.5))}));
    // Below the threshold the result would be negative, so it is held at 0; 120 Mag gives 70 here
    // and 0 in the resistance line.
    formula_row(tip, format_fields("Magic Hit Ratio: +1 per Mag above 50  (currently +{})", {n(std::max(0, s.m - 50))}));
    formula_row(tip, format_fields("Magic Resistance: +1 per Mag above 350  (currently +{})", {n(std::max(0, s.m - 350))}));
    formula_row(tip, format_fields("Related skills: Magic, Crafting, Staff-Attack  (cap = Mag x 2, max 100, now {})",
                          {n(std::min(2 * s.m, 100))}));
    return true;
  }
  if (key == "Agi") {
    heading("Agi (Agility)");
    grey("Archer bow scaling, traps, and guild.");
    formula_row(tip, format_fields("1 Agi = +2 Max HP    (currently +{} HP)", {n(2 * s.aa)}));
    formula_row(tip, "Archer bow: 220% of Agi (+ angelic) counts as effective Str (Archer only)");
    // Below 300 Agility there is no bow gain to work out, and only the current value is shown.
    if (s.a < 300) {
      formula_row(tip, format_fields("  Not an Archer yet (your Agi: {})", {n(s.a)}));
    } else {
      // Str 100 and Agi 300 give 100 + 660 = 760 effective Strength.
      const int e = s.s + static_cast<int>(s.aa * 2.2);
      // The gain is the bow damage with the effective Strength minus that with plain Strength,
      // each worked out as in the Str tooltip. For 760 and 100 that is 19 - 3 = 16.
      const int gain = (std::max(1, e / 20) + 1) / 2 - (std::max(1, s.s / 20) + 1) / 2;
      formula_row(tip, format_fields("  Eff Str for bow = {}  (+{} bow dmg from Agi)", {n(e), n(gain)}));
    }
    formula_row(tip, "Sniper magic: +100% bow damage full / +25% dash for Archers");
    formula_row(tip, format_fields("Trap Slot 3 unlocks at 350 Agi  ({}/350)", {n(s.a)}));
    formula_row(tip, format_fields("Guild creation requires 10 Agi  ({}/10)", {n(s.a)}));
    return true;
  }
  // No branch knew the key. No lines were added, but untitled is already set on the tooltip.
  return false;
}
