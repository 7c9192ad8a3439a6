/*
 * Holds the talent data as constant tables and hands out single talents through one range-checked
 * lookup. A talent's id is its position in talent_defs, counted from 1, and talent_branches names
 * its members by those same ids, so moving or inserting a row renumbers the talents after it and
 * breaks the branch lists. A cost_tier of 0, 1 or 2 fits the first index of talent_cost_table.
 * Texts carry {0}, {1} and {2} for the level's values: Stun, with 1000, 2000 and 100, reads 10 %,
 * 20 % and 1 s. Numbers written out in the words, such as 400 INT, must be edited by hand in both
 * languages.
 */
#include "client/windows/talents/talent_defs.h"

// clang-format off
const std::array<TalentDef, kTreeTalentCount + 1> talent_defs{{
  {},
  {"longsword", "Long Sword", 0, 0x8FD0FF, "Espadas largas · dash", "Long swords · dash", "", "", {
    {"Filo templado", "Tempered Edge", "+{0} % de daño con Long Sword.", "+{0} % damage with Long Sword.", {500}},
    {"Embestida", "Onslaught", "El dash con Long Sword hace +{0} % de daño (hoy el dash da +10 %).", "Dash with Long Sword deals +{0} % damage (the dash gives +10 % today).", {1500}},
    {"Precisión", "Precision", "+{0} % de probabilidad de golpe físico con Long Sword.", "+{0} % physical hit ratio with Long Sword.", {500}},
    {"Golpe aplastante", "Crushing Blow", "+{0} de Crush Chance y +{1} de Crush Damage con Long Sword.", "+{0} Crush Chance and +{1} Crush Damage with Long Sword.", {500, 500}},
    {"Juicio de acero", "Steel Judgment", "El super ataque con Long Sword hace +{0} % de daño y +{1} de probabilidad de golpe (cuenta como Hitting Probability: dividido por 5).", "Long Sword super attack deals +{0} % damage and +{1} hit ratio (counts as Hitting Probability: divided by 5).", {1500, 4000}},
  }},
  {"axe", "Axe", 0, 0xFF9A3D, "Hachas · Crush", "Axes · Crush", "", "", {
    {"Hoja pesada", "Heavy Blade", "+{0} % de daño con Axe.", "+{0} % damage with Axe.", {500}},
    {"Quebrar", "Break", "+{0} de Crush Chance con Axe.", "+{0} Crush Chance with Axe.", {800}},
    {"Hachazo", "Hack", "+{0} de Crush Damage con Axe.", "+{0} Crush Damage with Axe.", {800}},
    {"Furia del leñador", "Woodsman's Fury", "Cada golpe seguido del combo con Axe suma +{0} % de daño (hasta 4 golpes).", "Each consecutive combo hit with Axe adds +{0} % damage (up to 4 hits).", {300}},
    {"Tajo", "Cleave", "Cada golpe de hacha también alcanza a 1 enemigo junto al objetivo con el {0} % del daño.", "Each axe hit also strikes 1 enemy next to the target for {0} % of the damage.", {5000}},
  }},
  {"hammer", "Hammer", 0, 0xE0B060, "Martillos · rompe armaduras", "Hammers · armor breaker", "", "", {
    {"Mazo", "Maul", "+{0} % de daño con Hammer.", "+{0} % damage with Hammer.", {500}},
    {"Rompehuesos", "Bonebreaker", "Ignora el {0} % de la absorción física del objetivo (contra monstruos: +{0} % de daño).", "Ignores {0} % of the target's physical absorption (against monsters: +{0} % damage).", {400}},
    {"Desgaste", "Attrition", "En PvP quita +{0} de durabilidad de armadura por golpe (hoy 15). Contra monstruos: +{0} % de daño con martillo.", "In PvP removes +{0} armor durability per hit (15 today). Against monsters: +{0} % hammer damage.", {500}},
    {"Aturdir", "Stun", "{0} % de probabilidad de que el golpe quite el {1} % del SP del objetivo (a los monstruos los aturde {2} s; los jefes son inmunes).", "{0} % chance for the hit to drain {1} % of the target's SP (against monsters it stuns them for {2} s; bosses are immune).", {1000, 2000, 100}},
    {"Demoledor", "Demolisher", "El super ataque con martillo ignora el {0} % de la absorción y desgasta la armadura el doble de rápido (contra monstruos: +{0} % de daño).", "The hammer super attack ignores {0} % of absorption and wears armor twice as fast (against monsters: +{0} % damage).", {1500}},
  }},
  {"archery", "Archery", 0, 0x9FE07A, "Arcos · a distancia", "Bows · ranged", "", "", {
    {"Puntería", "Aim", "+{0} % de daño con arcos.", "+{0} % damage with bows.", {500}},
    {"Ojo de halcón", "Hawk Eye", "+{0} % de probabilidad de golpe físico con arcos.", "+{0} % physical hit ratio with bows.", {500}},
    {"Carcaj eterno", "Endless Quiver", "{0} % de probabilidad de no gastar la flecha al disparar.", "{0} % chance not to spend the arrow when shooting.", {3000}},
    {"Tiro certero", "True Shot", "+{0} de Crush Chance con arcos.", "+{0} Crush Chance with bows.", {600}},
    {"Tiro perforante", "Piercing Shot", "{0} % de probabilidad de que la flecha alcance también al enemigo detrás del objetivo, con el {1} % del daño.", "{0} % chance for the arrow to also hit the enemy behind the target, for {1} % of the damage.", {2500, 5000}},
  }},
  {"tank", "Tank", 2, 0x6FA8FF, "Defensa", "Defense", "", "", {
    {"Robustez", "Sturdiness", "+{0} % de HP máximo.", "+{0} % max HP.", {500}},
    {"Armadura", "Plating", "+{0} % de absorción física.", "+{0} % physical absorption.", {300}},
    {"Recuperación", "Recovery", "+{0} % de regeneración de HP.", "+{0} % HP regeneration.", {4000}},
    {"Inquebrantable", "Unbreakable", "La parálisis y el congelamiento te duran un {0} % menos.", "Paralysis and freeze on you last {0} % less.", {2500}},
    {"Muralla", "Bulwark", "+{0} % de probabilidad de Parry con escudo.", "+{0} % shield Parry chance.", {1000}},
  }},
  {"poison", "Poison", 2, 0x7FE04B, "Venenos", "Poisons", "", "", {
    {"Toxina", "Toxin", "El veneno que aplicas hace +{0} % de daño por tick (hoy 60-200).", "The poison you apply deals +{0} % damage per tick (60-200 today).", {2500}},
    {"Inmunidad", "Immunity", "+{0} de resistencia al veneno.", "+{0} poison resistance.", {1200}},
    {"Veneno lento", "Slow Venom", "El veneno que aplicas dura +{0} s (hoy 30 s).", "The poison you apply lasts +{0} s (30 s today).", {1000}},
    {"Contagio", "Contagion", "{0} % de probabilidad en cada tick de que tu veneno salte a un enemigo junto al objetivo.", "{0} % chance each tick for your poison to jump to an enemy next to the target.", {2000}},
    {"Corrosivo", "Corrosive", "Cada tick de tu veneno también quita el {0} % del HP actual del objetivo (hasta 1.000 por tick).", "Each tick of your poison also removes {0} % of the target's current HP (up to 1,000 per tick).", {100}},
  }},
  {"ziruzi", "Ziruzi", 2, 0xFF4B5A, "Legendario · ofensiva", "Legendary · offense",
   "Precio de Ziruzi: cada nivel baja un 4 % tu HP máximo (-20 % en V).",
   "Price of Ziruzi: each level lowers your max HP by 4 % (-20 % at V).", {
    {"Sed de sangre", "Bloodthirst", "+{0} de Crush Chance.", "+{0} Crush Chance.", {1000}},
    {"Filo maldito", "Cursed Edge", "+{0} % de daño físico y mágico.", "+{0} % physical and magic damage.", {600}},
    {"Ojo del verdugo", "Executioner's Eye", "+{0} de probabilidad de golpe físico y mágico (la física cuenta como Hitting Probability: dividida por 5).", "+{0} physical and magic hit ratio (physical counts as Hitting Probability: divided by 5).", {1500}},
    {"Golpe Ziruzi", "Ziruzi Strike", "+{0} de Crush Damage.", "+{0} Crush Damage.", {1500}},
    {"Furia", "Fury", "Por debajo del {0} % de HP, tus golpes ignoran el {1} % de la absorción del objetivo.", "Below {0} % HP, your hits ignore {1} % of the target's absorption.", {3000, 2000}},
  }},
  {"earth", "Earth", 1, 0xC9A46B, "Magia de tierra · agotar", "Earth magic · exhaust", "", "", {
    {"Tierra firme", "Firm Ground", "+{0} % de absorción Earth.", "+{0} % Earth absorption.", {600}},
    {"Pulso telúrico", "Telluric Pulse", "+{0} % de daño de magias Earth (con o sin varita).", "+{0} % Earth spell damage (with or without a wand).", {600}},
    {"Agotamiento", "Exhaustion", "Tus magias de tierra quitan +{0} % de SP. Contra monstruos: +{1} % de daño de magias Earth.", "Your earth spells drain +{0} % SP. Against monsters: +{1} % Earth spell damage.", {3000, 800}},
    {"Piel de piedra", "Stone Skin", "+{0} % de absorción física.", "+{0} % physical absorption.", {300}},
    {"Terremoto", "Earthquake", "Tus magias Earth atraviesan el {0} % de la absorción Earth del objetivo. Además te da la magia Earth Shock Wave (pide 400 de INT para lanzarla).", "Your Earth spells pierce {0} % of the target's Earth absorption. Also grants the spell Earth Shock Wave (needs 400 INT to cast).", {1000}},
  }},
  {"fire", "Fire", 1, 0xFF6A3D, "Magia de fuego · quemadura", "Fire magic · burn", "", "", {
    {"Brasas", "Embers", "+{0} % de absorción Fire.", "+{0} % Fire absorption.", {600}},
    {"Llamarada", "Blaze", "+{0} % de daño de magias Fire (con o sin varita).", "+{0} % Fire spell damage (with or without a wand).", {600}},
    {"Quemadura", "Burn", "La quemadura que aplicas dura +{0} s (hoy 5 s).", "The burn you apply lasts +{0} s (5 s today).", {300}},
    {"Infierno", "Inferno", "La quemadura hace {0} veces más daño por tick (hoy 60-200).", "The burn deals {0} times more damage per tick (60-200 today).", {300}},
    {"Derretir", "Melt", "Mientras arde, el objetivo pierde el {0} % de su absorción Fire. Además te da la magia Hell Fire o Fiery Shock Wave (eliges una y queda hasta el Reset Talent Ticket; pide 400 de INT para lanzarla).", "While burning, the target loses {0} % of its Fire absorption. Also grants the spell Hell Fire or Fiery Shock Wave (you pick one and it stays until a Reset Talent Ticket; needs 400 INT to cast).", {1000}},
  }},
  {"lightning", "Lightning", 1, 0x7FB6FF, "Magia de rayo · precisión", "Lightning magic · precision", "", "", {
    {"Pararrayos", "Lightning Rod", "+{0} % de absorción Lightning.", "+{0} % Lightning absorption.", {600}},
    {"Descarga", "Discharge", "+{0} % de daño de magias Lightning (con o sin varita).", "+{0} % Lightning spell damage (with or without a wand).", {600}},
    {"Conductor", "Conductor", "+{0} de probabilidad de golpe mágico con magias Lightning.", "+{0} magic hit ratio with Lightning spells.", {2000}},
    {"Sobrecarga", "Overload", "Tus magias Lightning tienen +{0} de Crush Chance.", "Your Lightning spells have +{0} Crush Chance.", {800}},
    {"Tormenta", "Storm", "{0} % de probabilidad de que una magia Lightning paralice {1} s (no con Protection From Magic). Además te da la magia Fury Of Thor (pide 400 de INT para lanzarla).", "{0} % chance for a Lightning spell to paralyze for {1} s (not with Protection From Magic). Also grants the spell Fury Of Thor (needs 400 INT to cast).", {1000, 100}},
  }},
  {"ice", "Ice", 1, 0x8FE8FF, "Magia de hielo · congelar", "Ice magic · freeze", "", "", {
    {"Escarcha", "Frost", "El congelamiento que aplicas dura +{0} s.", "The freeze you apply lasts +{0} s.", {300}},
    {"Frío polar", "Polar Cold", "+{0} % de daño de magias Ice (con o sin varita).", "+{0} % Ice spell damage (with or without a wand).", {600}},
    {"Hielo eterno", "Eternal Ice", "+{0} % de absorción Ice (también resistes más el congelamiento).", "+{0} % Ice absorption (you also resist freezing more).", {600}},
    {"Fragmentar", "Shatter", "+{0} % de daño contra enemigos congelados (jugadores y monstruos).", "+{0} % damage against frozen enemies (players and monsters).", {1500}},
    {"Glaciar", "Glacier", "Contra enemigos congelados (jugadores y monstruos), todos tus ataques hacen +{0} % de daño. Además te da la magia Mass Blizzard (pide 400 de INT para lanzarla).", "Against frozen enemies (players and monsters), all your attacks deal +{0} % damage. Also grants the spell Mass Blizzard (needs 400 INT to cast).", {3500}},
  }},
  {"holy", "Holy", 1, 0xFFE08A, "Bendición · curación", "Blessing · healing", "", "", {
    {"Bendición", "Blessing", "Tus magias de curación curan +{0} %.", "Your healing spells heal +{0} %.", {2000}},
    {"Luz sagrada", "Holy Light", "+{0} % de absorción Holy.", "+{0} % Holy absorption.", {600}},
    {"Juicio", "Judgment", "Tus Hold-Person y Paralyze duran +{0} s (hoy 10 y 15 s).", "Your Hold-Person and Paralyze last +{0} s (10 and 15 s today).", {300}},
    {"Purificar", "Purify", "Tus curaciones también quitan el veneno y la quemadura.", "Your heals also remove poison and burn.", {}},
    {"Santuario", "Sanctuary", "Cuando curas a otro jugador, tú también te curas el {0} % de lo curado. Además te da la magia Call Of The Gods (pide 400 de INT para lanzarla).", "When you heal another player, you also heal for {0} % of the amount. Also grants the spell Call Of The Gods (needs 400 INT to cast).", {2500}},
  }},
  {"unholy", "Unholy", 1, 0xB56CFF, "Maldición · robo de vida (nuevo)", "Curse · life drain (new)", "", "", {
    {"Sombra", "Shadow", "+{0} % de absorción Unholy.", "+{0} % Unholy absorption.", {600}},
    {"Corrupción", "Corruption", "+{0} % de daño de magias Unholy (con o sin varita).", "+{0} % Unholy spell damage (with or without a wand).", {600}},
    {"Sed de almas", "Soul Thirst", "Tus magias Unholy te devuelven el {0} % del daño como vida.", "Your Unholy spells return {0} % of the damage as life.", {800}},
    {"Maldición", "Curse", "El objetivo de una magia Unholy recibe un {0} % menos de curación durante {1} s; un monstruo hace un {0} % menos de daño durante {1} s.", "The target of an Unholy spell receives {0} % less healing for {1} s; a monster deals {0} % less damage for {1} s.", {2500, 600}},
    {"Pacto oscuro", "Dark Pact", "Tus magias Unholy hacen +{0} % de daño a objetivos por debajo del 50 % de HP. Además te da la magia Strike Of The Ghosts (pide 400 de INT para lanzarla).", "Your Unholy spells deal +{0} % damage to targets below 50 % HP. Also grants the spell Strike Of The Ghosts (needs 400 INT to cast).", {1500}},
  }},
  {"battlestaff", "Battle Staff", 0, 0x5FE3D6, "Battle Mage · Battle Staff (nuevo)", "Battle Mage · Battle Staff (new)", "", "", {
    {"Bastón templado", "Tempered Staff", "+{0} % de daño de la magia que lanza tu Battle Staff al golpear.", "+{0} % damage of the spell your Battle Staff casts on hit.", {600}},
    {"Canal de maná", "Mana Channel", "Los golpes con Battle Staff gastan un {0} % menos de maná.", "Battle Staff hits cost {0} % less mana.", {1200}},
    {"Golpe arcano", "Arcane Strike", "+{0} de probabilidad de golpe mágico para la magia del bastón.", "+{0} magic hit ratio for the staff's spell.", {2000}},
    {"Sobrecarga", "Overcharge", "Los golpes con Battle Staff tienen +{0} de Crush Chance.", "Battle Staff hits have +{0} Crush Chance.", {800}},
    {"Tormenta de batalla", "Battle Storm", "{0} % de probabilidad de que la magia del bastón salte a otro enemigo a {1} casillas o menos, con el {2} % del daño.", "{0} % chance for the staff's spell to jump to another enemy within {1} tiles, for {2} % of the damage.", {2000, 300, 5000}},
  }},
  {"vizori", "Vizori", 2, 0xF2D27A, "Legendario · protección", "Legendary · protection", "", "", {
    {"Fortaleza", "Fortitude", "+{0} de STR y MAG.", "+{0} STR and MAG.", {800}},
    {"Égida", "Aegis", "Recibes un {0} % menos de daño mágico de jugadores y monstruos.", "You take {0} % less magic damage from players and monsters.", {700}},
    {"Coraza", "Cuirass", "Recibes un {0} % menos de daño físico de jugadores y monstruos.", "You take {0} % less physical damage from players and monsters.", {500}},
    {"Prisa", "Haste", "Las habilidades especiales (Ziruzi, Vizori, Medusa) se recargan un {0} % más rápido (hoy 20 min).", "Special abilities (Ziruzi, Vizori, Medusa) recharge {0} % faster (20 min today).", {2500}},
    {"Bastión", "Bastion", "Cada {0} s, el primer golpe (de un jugador o un monstruo) que te dejaría por debajo del 20 % de HP no hace daño.", "Every {0} s, the first hit (from a player or a monster) that would drop you below 20 % HP deals no damage.", {6000}},
  }},
  {"spellblade", "Spellblade", 0, 0xFF7AD9, "Battle Mage · ataque cuerpo a cuerpo", "Battle Mage · melee offense", "", "", {
    {"Filo de maná", "Mana Edge", "La magia de tu Battle Staff ignora el {0} % de la absorción mágica del objetivo.", "Your Battle Staff's spell ignores {0} % of the target's magic absorption.", {1000}},
    {"Ráfaga", "Flurry", "Cada golpe encadenado al mismo objetivo suma +{0} % de daño a la magia del bastón, hasta {1} veces (se reinicia al cambiar de objetivo o tras {2} s sin golpearlo).", "Each chained hit on the same target adds +{0} % damage to the staff's spell, up to {1} times (resets when you switch targets or after {2} s without hitting it).", {300, 500, 300}},
    {"Sifón", "Siphon", "Cada golpe de Battle Staff que hace daño te devuelve {0} de maná.", "Each Battle Staff hit that deals damage restores {0} mana.", {600}},
    {"Super arcano", "Arcane Overdrive", "Los super ataques con Battle Staff hacen +{0} % de daño mágico (hoy ya dan +50 %).", "Battle Staff super attacks deal +{0} % magic damage (they already give +50 % today).", {3000}},
    {"Doble conjuro", "Twin Cast", "{0} % de probabilidad de que la magia del bastón se lance dos veces sobre el mismo objetivo, sin gastar maná.", "{0} % chance for the staff's spell to be cast twice on the same target, at no mana cost.", {2000}},
  }},
  {"runeguard", "Runeguard", 0, 0xFFB35C, "Battle Mage · defensa con placas", "Battle Mage · plate defense", "", "", {
    {"Placas rúnicas", "Runic Plates", "Con armadura de placas: +{0} % de absorción física.", "With plate armor on: +{0} % physical absorption.", {400}},
    {"Escudo de maná", "Mana Shield", "El {0} % del daño que recibes se paga con maná en vez de HP (mientras tengas maná).", "{0} % of the damage you take is paid with mana instead of HP (while you have mana).", {1200}},
    {"Firmeza", "Steadfast", "Los atacantes necesitan {0} más de daño para empujarte.", "Attackers need {0} more damage to push you.", {10000}},
    {"Represalia", "Retaliation", "Al recibir un golpe cuerpo a cuerpo: {0} % de probabilidad de devolver el {1} % de ese daño como daño mágico.", "When hit in melee: {0} % chance to return {1} % of that damage as magic damage.", {1500, 3000}},
    {"Égida rúnica", "Runic Aegis", "Cada {0} s, al bajar del 30 % de HP, una barrera absorbe {1} de daño durante {2} s.", "Every {0} s, when dropping below 30 % HP, a barrier absorbs {1} damage for {2} s.", {9000, 80000, 600}},
  }},
  {"dominion", "Dominion", 0, 0x8F9BFF, "Battle Mage · control: empujar y aturdir", "Battle Mage · control: push and stun", "", "", {
    {"Impulso", "Impulse", "Tus golpes con Battle Staff empujan con {0} menos de daño que el umbral del Server Manager.", "Your Battle Staff hits push with {0} less damage than the Server Manager threshold.", {3000}},
    {"Conmoción", "Concussion", "{0} % de probabilidad de aturdir {1} s al objetivo de tus golpes con Battle Staff (los jefes son inmunes).", "{0} % chance to stun the target of your Battle Staff hits for {1} s (bosses are immune).", {500, 100}},
    {"Onda expansiva", "Shockwave", "Cuando empujas a alguien, los enemigos junto a él reciben el {0} % del daño y también son empujados.", "When you push someone, enemies next to them take {0} % of the damage and are pushed too.", {3500}},
    {"Alcance", "Reach", "+{0} casilla de alcance del Battle Staff (hoy 4).", "+{0} tile of Battle Staff reach (4 today).", {100}},
    {"Huracán", "Hurricane", "Los super ataques con Battle Staff alcanzan a todos los enemigos a {0} casillas o menos con el {1} % del daño y los empujan.", "Battle Staff super attacks hit every enemy within {0} tiles for {1} % of the damage and push them.", {200, 7000}},
  }},
}};

// Members are talent ids, so the Combat list 6, 15, 7 means Poison, Vizori and Ziruzi; across the
// five branches each id from 1 to 18 appears exactly once. The count before each list must match
// it, because unused slots in members and path stay zero, and id 0 is no talent. Coordinates grow
// downwards, and consecutive path points share an x or a y, which keeps the lines straight. A path
// stops short of its anchor, by 17 when it arrives vertically and by 60 when it arrives sideways.
// Arcane starts at {950, 730}, a corner of the Magic path, so move both together.
const std::array<TalentBranch, kTalentBranchCount> talent_branches{{
  {"ARMAS", "WEAPONS", 0xE08A3A, {950, 470}, 'u', 4, {1, 2, 3, 4}, 2, {{950, 623}, {950, 487}}},
  {"COMBATE", "COMBAT", 0xD0482C, {700, 640}, 'l', 3, {6, 15, 7}, 2, {{890, 640}, {760, 640}}},
  {"DEFENSA", "DEFENSE", 0x45B05A, {1220, 540}, 'r', 1, {5}, 4, {{1010, 640}, {1110, 640}, {1110, 540}, {1160, 540}}},
  {"MAGIA", "MAGIC", 0x3F86E0, {740, 820}, 'd', 6, {9, 8, 11, 10, 13, 12}, 4, {{950, 657}, {950, 730}, {740, 730}, {740, 803}}},
  {"ARCANO", "ARCANE", 0x3FC9B8, {1220, 800}, 'r', 4, {14, 16, 17, 18}, 3, {{950, 730}, {1220, 730}, {1220, 783}}},
}};

// Indexed by tier, then level minus one, then TalentRequirement. Level III of Earth, which has
// tier 1, is row [1][2]: character level 260, 2000000 gold, 35 majestic, and zeros for kills and
// contribution. Tier 0 uses kills where tier 1 uses majestic, with the same character levels and
// gold in both; tier 2 fills all five columns and starts at the character level and gold that the
// other two reach at their second level. Within a tier no amount falls from one level to the next.
// The columns must stay in enum order, since nothing in the rows labels them.
const std::int32_t talent_cost_table[kCostTiers][kTalentLevels][kRequirementKinds] = {
  {{180, 500000, 0, 50, 0}, {220, 1000000, 0, 100, 0}, {260, 2000000, 0, 200, 0}, {300, 4000000, 0, 350, 0}, {350, 8000000, 0, 500, 0}},
  {{180, 500000, 10, 0, 0}, {220, 1000000, 20, 0, 0}, {260, 2000000, 35, 0, 0}, {300, 4000000, 55, 0, 0}, {350, 8000000, 80, 0, 0}},
  {{220, 1000000, 20, 100, 1000}, {260, 2000000, 35, 200, 2000}, {300, 4000000, 55, 300, 4000}, {350, 8000000, 80, 450, 7000}, {400, 15000000, 120, 600, 10000}},
};
// clang-format on

const TalentDef* tree_talent_def(int talent) {
  // The test runs on the signed id, before the cast below: -1 turned into std::size_t would become
  // a huge index. Id 0 is refused even though the array has an entry there, so callers get null
  // for no talent and not a definition with blank texts. Id 18 passes and 19 does not.
  if (talent < 1 || talent > kTreeTalentCount) return nullptr;
  // No minus one is needed, because the blank entry at index 0 lines the ids up with the array: id
  // 1 gives Long Sword and id 18 gives Dominion. The pointer refers to the constant table itself,
  // so it stays valid while the program runs and the caller must not free it.
  return &talent_defs[static_cast<std::size_t>(talent)];
}
