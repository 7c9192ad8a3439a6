// Texts are UTF-8; the Spanish forms keep their accents.
#include "client/windows/talents/class_talent_tables.h"

namespace {

// Builds a parameter with one exact amount per level by storing that amount as both low and high,
// so a reader can treat it like a range. The key has to equal the name in braces in the ability
// texts. The kind follows the unit: in this table 0 and 1 go with percentages, 2 with seconds, 3
// with cooldowns, 4 with tiles, 5 with damage, 7 with amounts per second, 8 with meteors and 9
// with shots.
constexpr ClassTalentParam flat(const char* key, const char* en, const char* es, int kind,
                                std::array<int, 5> v) {
  // The closing empty braces zero the values first; the loop then fills both bounds of the five
  // levels.
  ClassTalentParam p{key, en, es, kind, {}};
  // Index 0 is level 1. For {1200, 1300, 1500, 1600, 1800} the second pass writes 1300 into both
  // bounds of index 1, which is level 2.
  for (int i = 0; i < 5; ++i) p.values[i][0] = p.values[i][1] = v[static_cast<std::size_t>(i)];
  return p;
}

// The counterpart of flat for amounts that vary between two bounds, such as the damage of a
// meteor. The two lists are matched by position, so entry 0 of each belongs to level 1. Nothing
// here orders the bounds: the caller has to pass the lower list first.
constexpr ClassTalentParam range(const char* key, const char* en, const char* es, int kind,
                                 std::array<int, 5> low, std::array<int, 5> high) {
  ClassTalentParam p{key, en, es, kind, {}};
  for (int i = 0; i < 5; ++i) {
    // For the meteor damage, level 1 becomes {8000, 16000}, and as hundredths that is 80 to 160
    // per meteor.
    p.values[i][0] = low[static_cast<std::size_t>(i)];
    p.values[i][1] = high[static_cast<std::size_t>(i)];
  }
  return p;
}

// Amounts are in hundredths, as in ClassTalentState::param_values: 66000 is 660 s at level 1,
// falling to 480 s at level 5. Ten of the twelve talents use this constant, so a change here moves
// all ten at once. No ability text has a {cooldown_s} placeholder, so the sentences do not mention
// the cooldown.
constexpr ClassTalentParam kCooldownLong =
    flat("cooldown_s", "Cooldown", "Reutilización", 3, {66000, 63000, 60000, 54000, 48000});
// From 360 s at level 1 down to 240 s at level 5. Eagle Eye and Piercing Arrow use it, the two
// abilities that empower a number of coming shots.
constexpr ClassTalentParam kCooldownShort =
    flat("cooldown_s", "Cooldown", "Reutilización", 3, {36000, 33000, 30000, 27000, 24000});
// From 12 s to 18 s, shared by Blood Frenzy and Aegis Barrier. Soul Drain, Regrowth Aura and
// Arcane Echo list their own figures under the same key, so editing this constant leaves those
// three as they are.
constexpr ClassTalentParam kDuration =
    flat("duration_s", "Duration", "Duración", 2, {1200, 1300, 1500, 1600, 1800});

}  // namespace

// Ordered by id with no gaps, because the lookups below go straight to position id - 1 and never
// compare the id field. A class inserted in the middle would shift the names and colours of those
// after it. The ids are the ones class_talent_defs carries as its second number: three talents for
// each class, 1 to 3 for Warrior, 4 to 6 for Archer and so on.
const std::array<TalentClassDef, kTalentClassCount> talent_classes{{
    {1, "warrior", "Warrior", 0xE0564B},
    {2, "archer", "Archer", 0x7CC35A},
    {3, "mage", "Mage", 0x5F8FFF},
    {4, "battlemage", "Battle Mage", 0xE39A3B},
}};

// Each entry sits at position id - 1. An ability is its English and Spanish name, its two texts, a
// parameter count and the parameters; the count is written by hand and must follow the list, which
// has at most four, the room param_values gives an ability. That array has no keys, only
// positions, so parameter order matters when the two are matched. Numbers typed into a sentence,
// such as the 10 stacks of Bloodlust, do not follow the parameters. {staff_effect} matches no
// parameter key, so its text has to come from elsewhere. The last two strings repeat the English
// ability names.
const std::array<ClassTalentDef, kClassTalentCount> class_talent_defs{{
    {1, 1, "berserker", "Berserker", "Melee damage", "Daño cuerpo a cuerpo", 0xFF4B4B,
     {"Bloodlust", "Sed de sangre",
      "Each monster you kill grants 1 stack (max 10; lost after 10 s without a kill). Each stack gives {stack_atk_pct} attack.",
      "Cada monstruo que matas te da 1 carga (máx. 10; se pierden a los 10 s sin matar). Cada carga da {stack_atk_pct} de ataque.",
      1, {flat("stack_atk_pct", "Attack per stack", "Ataque por carga", 0, {100, 125, 150, 175, 200})}},
     {"Blood Frenzy", "Frenesí sangriento",
      "For {duration_s} you gain {atk_pct} attack and can't be knocked back. Drains 1% of your max HP per second (never kills you).",
      "Durante {duration_s} ganas {atk_pct} de ataque y no te empujan. Drena 1 % de tu vida máxima por segundo (nunca te mata).",
      3, {flat("atk_pct", "Attack", "Ataque", 0, {2000, 2500, 3000, 3300, 3600}), kDuration, kCooldownLong}},
     "While Frenzy lasts, stacks don't expire and the cap rises to 12.",
     "Mientras dura el Frenesí las cargas no se pierden y el tope sube a 12.",
     "Bloodlust", "Blood Frenzy"},
    {2, 1, "tank", "Tank", "Defense and support", "Defensa y apoyo", 0xFFD34F,
     {"Iron Bulwark", "Baluarte de hierro",
      "Your max HP rises by {max_hp_pct} and control effects on you last {cc_reduction_pct} less.",
      "Tu vida máxima sube {max_hp_pct} y los efectos de control duran {cc_reduction_pct} menos.",
      2, {flat("max_hp_pct", "Max HP", "Vida máxima", 0, {1200, 1600, 2000, 2300, 2600}),
          flat("cc_reduction_pct", "Less control time", "Menos duración de control", 1, {2000, 2500, 3000, 3500, 4000})}},
     {"Aegis Barrier", "Barrera Égida",
      "For {duration_s} you and your party within {radius_tiles} take {dmg_reduction_pct} less damage.",
      "Durante {duration_s} tú y tu grupo a {radius_tiles} recibís {dmg_reduction_pct} menos daño.",
      4, {flat("dmg_reduction_pct", "Less damage taken", "Menos daño recibido", 1, {2000, 2500, 3000, 3300, 3600}),
          flat("radius_tiles", "Radius", "Radio", 4, {300, 400, 400, 400, 500}), kDuration, kCooldownLong}},
     "The barrier also breaks every control effect on those it covers.",
     "La barrera también rompe todo efecto de control sobre quienes cubre.",
     "Iron Bulwark", "Aegis Barrier"},
    {3, 1, "warden", "Warden", "Initiator", "Iniciador", 0x4FD8FF,
     {"Keen Edge", "Filo certero",
      "You gain {crit_chance_pct} critical chance and {crit_dmg_pct} critical damage.",
      "Ganas {crit_chance_pct} de prob. de crítico y {crit_dmg_pct} de daño crítico.",
      2, {flat("crit_chance_pct", "Critical chance", "Prob. de crítico", 0, {300, 400, 500, 600, 700}),
          flat("crit_dmg_pct", "Critical damage", "Daño crítico", 0, {100, 150, 200, 300, 400})}},
     {"Vanguard Dash", "Embestida de vanguardia",
      "You dash up to {range_tiles} to a target and paralyze it for {paralyze_s}.",
      "Embistes hasta {range_tiles} hacia un objetivo y lo paralizas {paralyze_s}.",
      3, {flat("range_tiles", "Range", "Alcance", 4, {500, 500, 600, 700, 800}),
          flat("paralyze_s", "Paralysis", "Parálisis", 2, {600, 800, 1000, 1000, 1000}), kCooldownLong}},
     "Your first hit after the dash is always critical.",
     "Tu primer golpe tras la embestida siempre es crítico.",
     "Keen Edge", "Vanguard Dash"},
    {4, 2, "ranger", "Ranger", "Skirmisher", "Escaramuza", 0x5EE06A,
     {"Point Blank", "Quemarropa",
      "You deal {close_dmg_pct} damage to targets within 5 tiles and gain {hit_pct} hit ratio.",
      "Haces {close_dmg_pct} de daño a objetivos a 5 tiles o menos y ganas {hit_pct} de puntería.",
      2, {flat("close_dmg_pct", "Damage within 5 tiles", "Daño a ≤ 5 tiles", 0, {100, 125, 150, 200, 250}),
          flat("hit_pct", "Hit ratio", "Puntería (nuevo)", 0, {200, 300, 400, 500, 600})}},
     {"Eagle Eye", "Ojo de águila",
      "Your next {shots} never miss.",
      "Tus próximos {shots} nunca fallan.",
      2, {flat("shots", "Shots", "Disparos", 9, {300, 400, 500, 500, 600}), kCooldownShort}},
     "Shots of Eagle Eye also ignore the target's dodge.",
     "Los disparos de Ojo de águila también ignoran la evasión del objetivo.",
     "Point Blank", "Eagle Eye"},
    {5, 2, "marksman", "Marksman", "Ranged damage", "Daño a distancia", 0xE8E8FF,
     {"Armor Piercer", "Perforar armadura",
      "Your arrows ignore {def_ignore_pct} of defense; you gain {crit_chance_pct} critical chance and {crit_dmg_pct} critical damage.",
      "Tus flechas ignoran {def_ignore_pct} de defensa; ganas {crit_chance_pct} de prob. de crítico y {crit_dmg_pct} de daño crítico.",
      3, {flat("def_ignore_pct", "Defense ignored", "Defensa ignorada", 1, {500, 650, 800, 900, 1000}),
          flat("crit_chance_pct", "Critical chance", "Prob. de crítico", 0, {300, 400, 500, 550, 600}),
          flat("crit_dmg_pct", "Critical damage", "Daño crítico", 0, {100, 150, 200, 250, 300})}},
     {"Piercing Arrow", "Flecha perforante",
      "Your next {shots} pass through every target in their line.",
      "Tus próximos {shots} atraviesan a todos los objetivos de su línea.",
      2, {flat("shots", "Shots", "Disparos", 9, {300, 400, 500, 500, 600}), kCooldownShort}},
     "Piercing arrows are always critical against players.",
     "Las flechas perforantes siempre son críticas contra jugadores.",
     "Armor Piercer", "Piercing Arrow"},
    {6, 2, "trapper", "Trapper", "Control", "Control", 0xB6EF2C,
     {"Envenomed Arrows", "Flechas envenenadas",
      "Every {every_shots} an arrow poisons its target.",
      "Cada {every_shots} una flecha envenena a su objetivo.",
      1, {flat("every_shots", "Every N shots", "Cada cuántos disparos", 9, {1200, 1100, 1000, 900, 800})}},
     {"Ensnaring Shot", "Disparo enredador",
      "Your next shot roots its target for {root_s}.",
      "Tu próximo disparo enraíza a su objetivo {root_s}.",
      2, {flat("root_s", "Root", "Enraizado", 2, {600, 800, 1000, 1000, 1000}), kCooldownLong}},
     "A rooted target is also poisoned.",
     "Un objetivo enraizado también queda envenenado.",
     "Envenomed Arrows", "Ensnaring Shot"},
    {7, 3, "archmage", "Archmage", "Area damage", "Daño en área", 0x5B97FF,
     {"Elemental Mastery", "Dominio elemental",
      "Your elemental spells deal {elemental_dmg_pct} damage and your mana regenerates {mana_regen_pct} faster.",
      "Tus hechizos elementales hacen {elemental_dmg_pct} de daño y tu maná se regenera {mana_regen_pct} más rápido.",
      2, {flat("elemental_dmg_pct", "Elemental damage", "Daño elemental", 0, {600, 800, 1000, 1150, 1300}),
          flat("mana_regen_pct", "Mana regeneration", "Regeneración de maná", 0, {600, 800, 1000, 1200, 1400})}},
     {"Meteor Storm", "Tormenta de meteoros",
      "{meteors} meteors fall around your target, each dealing {meteor_dmg}.",
      "Caen {meteors} meteoros alrededor de tu objetivo, cada uno con {meteor_dmg} de daño.",
      3, {flat("meteors", "Meteors", "Meteoros", 8, {300, 300, 300, 400, 400}),
          range("meteor_dmg", "Damage per meteor", "Daño por meteoro", 5, {8000, 9000, 10000, 10000, 11000},
                {16000, 18000, 20000, 20000, 22000}),
          kCooldownLong}},
     "Each meteor also burns the ground for 3 s.",
     "Cada meteoro también quema el suelo durante 3 s.",
     "Elemental Mastery", "Meteor Storm"},
    {8, 3, "warlock", "Warlock", "Attrition", "Desgaste", 0xB74BE0,
     {"Corrupting Touch", "Toque corrupto",
      "Your spells have {poison_chance_pct} chance to poison.",
      "Tus hechizos tienen {poison_chance_pct} de prob. de envenenar.",
      1, {flat("poison_chance_pct", "Poison chance", "Prob. de veneno", 1, {600, 800, 1000, 1100, 1200})}},
     {"Soul Drain", "Drenar alma",
      "For {duration_s} you drain {drain_hps} from your target and steal {leech_pct} of your damage as life.",
      "Durante {duration_s} drenas {drain_hps} a tu objetivo y robas {leech_pct} de tu daño como vida.",
      4, {flat("drain_hps", "Drain", "Drenaje", 7, {5000, 6000, 7000, 7500, 8000}),
          flat("duration_s", "Duration", "Duración", 2, {1000, 1200, 1500, 1500, 1500}),
          flat("leech_pct", "Life steal", "Robo de vida", 1, {1000, 1250, 1500, 1700, 1900}), kCooldownLong}},
     "A poisoned target loses twice as much to the drain.",
     "Un objetivo envenenado pierde el doble con el drenaje.",
     "Corrupting Touch", "Soul Drain"},
    {9, 3, "support", "Health Support", "Healer", "Sanador", 0x2FE39A,
     {"Natural Grace", "Gracia natural",
      "Your heals restore {heal_bonus_pct} more.",
      "Tus curaciones restauran {heal_bonus_pct} más.",
      1, {flat("heal_bonus_pct", "Healing", "Curación", 0, {1500, 2000, 2500, 2800, 3200})}},
     {"Regrowth Aura", "Aura de rebrote",
      "For {duration_s} you and your party nearby heal {heal_hps}.",
      "Durante {duration_s} tú y tu grupo cercano os curáis {heal_hps}.",
      3, {range("heal_hps", "Healing", "Curación", 7, {11000, 13000, 15000, 16500, 18000},
                {16000, 19000, 22000, 24000, 26000}),
          flat("duration_s", "Duration", "Duración", 2, {1600, 1800, 2000, 2000, 2200}), kCooldownLong}},
     "The aura also removes poison from everyone it heals.",
     "El aura también quita el veneno a todos los que cura.",
     "Natural Grace", "Regrowth Aura"},
    {10, 4, "warcaster", "Warcaster", "Staff damage", "Daño con el staff", 0xFF9B3D,
     {"Resonance", "Resonancia",
      "Your staff hits deal {staff_dmg_pct} damage.",
      "Tus golpes de staff hacen {staff_dmg_pct} de daño.",
      1, {flat("staff_dmg_pct", "Staff hit damage", "Daño del golpe de staff", 0, {600, 800, 1000, 1200, 1400})}},
     {"Arcane Echo", "Eco arcano",
      "For {duration_s} every staff hit echoes for {echo_pct} of its damage.",
      "Durante {duration_s} cada golpe de staff se repite con {echo_pct} de su daño.",
      3, {flat("echo_pct", "Echo damage", "Daño del eco", 1, {2500, 3000, 3500, 4000, 4500}),
          flat("duration_s", "Duration", "Duración", 2, {1000, 1100, 1200, 1300, 1400}), kCooldownLong}},
     "Echoes also carry your staff's element.",
     "Los ecos también llevan el elemento de tu staff.",
     "Resonance", "Arcane Echo"},
    {11, 4, "runeguard", "Runeguard", "Defense and mana", "Defensa y maná", 0xC6A2FF,
     {"Mana Conduit", "Conducto de maná",
      "Your staff hits cost {mp_cost_reduction_pct} less mana and {mana_absorb_pct} of the damage you take is paid with mana.",
      "Tus golpes de staff cuestan {mp_cost_reduction_pct} menos maná y {mana_absorb_pct} del daño recibido se paga con maná.",
      2, {flat("mp_cost_reduction_pct", "Less mana per hit", "Menos maná por golpe", 1, {600, 900, 1200, 1500, 1800}),
          flat("mana_absorb_pct", "Damage paid with mana", "Daño pagado con maná", 1, {500, 650, 800, 900, 1000})}},
     {"Protective Rune", "Runa protectora",
      "A rune shields you from {shield_dmg} damage; each staff hit refills it by {refill_dmg}.",
      "Una runa te protege de {shield_dmg} de daño; cada golpe de staff la recarga {refill_dmg}.",
      3, {flat("shield_dmg", "Shield", "Escudo", 5, {30000, 40000, 50000, 57500, 65000}),
          flat("refill_dmg", "Refill per hit", "Recarga por golpe", 5, {2000, 2500, 3000, 3500, 4000}), kCooldownLong}},
     "While the rune holds, you can't be knocked back.",
     "Mientras la runa aguanta, no te pueden empujar.",
     "Mana Conduit", "Protective Rune"},
    {12, 4, "elementalist", "Elementalist", "Elemental control", "Control elemental", 0x5FE3D6,
     {"Elemental Affinity", "Afinidad elemental",
      "{proc_pct} chance for your staff hit to apply its element's effect. {staff_effect}",
      "{proc_pct} de probabilidad de que tu golpe de staff aplique el efecto de su elemento. {staff_effect}",
      1, {flat("proc_pct", "Chance", "Probabilidad", 1, {600, 800, 1000, 1100, 1200})}},
     {"Elemental Nova", "Nova elemental",
      "You release your staff's spell around you (5x5 area) with {nova_dmg_pct} of a hit's damage, and its element's effect always lands. Costs the mana of one hit.",
      "Liberas el hechizo de tu staff alrededor tuyo (área de 5×5) con {nova_dmg_pct} del daño de un golpe, y el efecto de su elemento entra seguro. Cuesta el maná de un golpe.",
      2, {flat("nova_dmg_pct", "Nova damage", "Daño de la nova", 1, {10000, 11000, 12000, 13000, 14000}), kCooldownLong}},
     "For 10 s after the Nova, the passive has double chance.",
     "Durante 10 s después de la Nova, el pasivo tiene el doble de probabilidad.",
     "Elemental Affinity", "Elemental Nova"},
}};

// The position is the meaning here: staff_element_of picks entries by fixed index, so reordering
// the rows changes what every staff is said to do. The order also differs from
// SpellEntry::element, where 1 is Earth and 3 is Fire; here 1 is Fire and 3 is Lightning, so the
// two numberings cannot be exchanged. The effects are finished phrases with their figures typed
// in, not placeholders.
const std::array<StaffElementDef, 8> staff_elements{{
    {"Force", "Fuerza", "+50% damage on that hit", "+50 % de daño en ese golpe", 0xD8D0C0},
    {"Fire", "Fuego", "+50% damage on that hit", "+50 % de daño en ese golpe", 0xFF7A3D},
    {"Ice", "Hielo", "freezes for 2 s", "congela 2 s", 0x8FD8FF},
    {"Lightning", "Rayo", "paralyzes for 1 s (blocked by Protection From Magic)",
     "paraliza 1 s (no entra con Protection From Magic)", 0xFFF07A},
    {"Earth", "Tierra", "knocks the target back", "empuja al objetivo", 0xC9A46B},
    {"Holy", "Sagrado", "heals you for 15% of the damage dealt", "te cura el 15 % del daño hecho", 0xFFF3C4},
    {"Unholy", "Profano", "poisons (poison level 2)", "envenena (veneno nivel 2)", 0xB74BE0},
    {"Energy", "Energía", "drains 8% of its mana", "le quita el 8 % de su maná", 0x7FB6FF},
}};

// Turns a talent id into its table row, or null for an id outside the table, 0 included.
// ClassTalentState keeps ids exactly as the server sent them, so this range test is what stands
// between such an id and the array. The row is static: callers keep the pointer as long as they
// like and do not free it.
const ClassTalentDef* class_talent_def(int talent) {
  if (talent < 1 || talent > kClassTalentCount) return nullptr;
  // Ids count from 1 and the array from 0: talent 7 reads position 6, the Archmage.
  return &class_talent_defs[static_cast<std::size_t>(talent - 1)];
}

// Gives the English display name, "Mage" for 3. An id outside the table yields an empty string and
// not null, so the result can be printed or joined without a test.
const char* talent_class_name(int class_id) {
  if (class_id < 1 || class_id > kTalentClassCount) return "";
  return talent_classes[static_cast<std::size_t>(class_id - 1)].name;
}

// Uses the same range as talent_class_name but falls back to a default colour, so a caller that
// draws an unknown class still gets a colour to draw with.
std::uint32_t talent_class_colour(int class_id) {
  if (class_id < 1 || class_id > kTalentClassCount) return kTalentClassDefaultColour;
  return talent_classes[static_cast<std::size_t>(class_id - 1)].colour;
}

// Goes through class_talent_def, so its range test covers this function too. Talent 8, the
// Warlock, gives class 3. An unknown talent gives 0, which is no class id, and the two class
// lookups above answer it with an empty name and the default colour.
int talent_class_of(int talent) {
  const ClassTalentDef* def = class_talent_def(talent);
  return def != nullptr ? def->class_id : 0;
}

// Maps the item id of a staff to a row of staff_elements. The ids do not run in the order of the
// rows and several share a row, so they are listed one by one instead of being computed. The
// returned row is static and must not be freed.
const StaffElementDef* staff_element_of(int staff_item) {
  switch (staff_item) {
    // 0 stands for no staff item, and callers have to handle the null it gives.
    case 0: return nullptr;
    // Two staffs lead to the same Fire row.
    case 941: case 944: return &staff_elements[1];
    // The numbers cross over here: 943 is Ice while 942 is Lightning, so the cases cannot be
    // folded into one run of ids.
    case 943: case 945: return &staff_elements[2];
    case 942: case 946: return &staff_elements[3];
    // From 947 to 950 the rows do follow the ids, one step each from Earth to Energy, and 951
    // shares the last one.
    case 947: return &staff_elements[4];
    case 948: return &staff_elements[5];
    case 949: return &staff_elements[6];
    case 950: case 951: return &staff_elements[7];
    // Any other nonzero id counts as Force, whether or not it belongs to a staff. A new elemental
    // staff therefore shows the Force effect until it gets a case of its own.
    default: return &staff_elements[0];
  }
}
