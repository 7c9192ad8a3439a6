// The ten bosses that play a cut-scene on first sight, in search order.
#include "client/windows/boss/boss_cinematic.h"

namespace {

// The row arguments stand in reading order, and the macro moves them into the field order of
// BossCinematicDef: roar goes ahead of the colour, title after focus, and second before reply. A
// new row must follow the macro's order, as two swapped lines of speech would still compile. The
// key has to be a string literal, since it is joined to the path at compile time: "wyvern" gives
// sprites/interface/boss_cine_wyvern.png.
#define BOSS_ROW(type, key, name, title, r, g, b, px, py, size, focus, roar, first, reply, \
                 second, female)                                                          \
  BossCinematicDef {                                                                      \
    type, key, name, "sprites/interface/boss_cine_" key ".png", roar, r, g, b, px, py,    \
        size, focus, title, first, second, reply, female                                  \
  }

constexpr char kRoarDemon[] = "music/roar_black_demon_cine.wav";
constexpr char kRoarDragon[] = "music/roar_eternal_dragon_cine.wav";

// kBossCinematicRows fixes the size, and one row too many fails to compile, so constant and table
// change together. The {} stands in the opening line of each boss and in no reply or second line,
// so new text should keep to that. The last argument is nullptr except for Viderid, whose extra
// text mirrors his reply.
const std::array<BossCinematicDef, kBossCinematicRows> kRows{{
    BOSS_ROW(100, "blackdemon", "Black Demon", "Lord of Shadows", 184, 26, 44, 704, 457, 190, 55,
             kRoarDemon, "{}... I can smell the fear in your blood.",
             "That is not fear. It is rage.", "Kneel, and your death will be swift.", nullptr),
    BOSS_ROW(97, "eternaldragon", "Eternal Dragon", "Keeper of Ashes", 217, 121, 31, 701, 461, 248,
             52, kRoarDragon, "I have watched empires fall, {}. You will be no different.",
             "Empires fall. I do not.", "Let the fire remember you.", nullptr),
    BOSS_ROW(81, "viderid", "Viderid", "Lord of the Abyss", 200, 64, 28, 700, 453, 200, 35,
             kRoarDemon, "No one leaves my abyss, {}.", "Then I will be the first.",
             "Your soul already belongs to me.", "Then I will be the first. (female)"),
    BOSS_ROW(109, "malakor", "Malakor", "Herald of the Invasion", 160, 42, 60, 706, 454, 194, 58,
             kRoarDemon, "Another one come to die, {}.", "Not today, Malakor.",
             "My army already knows your name.", nullptr),
    BOSS_ROW(66, "wyvern", "Wyvern", "Terror of the Skies", 127, 178, 201, 680, 447, 238, 56,
             kRoarDemon, "So small, {}. So far from the sky.", "Then come down and face me.",
             "I will watch you fall from above.", nullptr),
    BOSS_ROW(73, "firewyvern", "Fire Wyvern", "Blazing Fury", 224, 68, 42, 682, 454, 238, 60,
             kRoarDemon, "I can smell your flesh, {}.", "Then come and taste my steel.",
             "It will sound better when it burns.", nullptr),
    BOSS_ROW(101, "mysticwyvern", "Mystic Wyvern", "Arcane Shadow", 138, 79, 208, 684, 463, 232,
             56, kRoarDemon, "Your magic is a toy, {}.", "We will see who falls first.",
             "Let me show you the real one.", nullptr),
    BOSS_ROW(105, "slimeking", "Slime King", "King of Slime", 63, 191, 74, 707, 452, 216, 97,
             kRoarDemon, "Glub... {}... nourishing.", "Disgusting. Let us end this.",
             "You will be part of my kingdom.", nullptr),
    BOSS_ROW(121, "serpentqueen", "Serpent Queen", "Mother of Serpents", 46, 150, 118, 700, 455,
             220, 101, kRoarDragon, "My children whispered your name, {}.",
             "Your temple falls today.", "Now let my venom sing you to sleep.", nullptr),
    BOSS_ROW(128, "frostking", "Frost King", "Lord of Eternal Winter", 96, 176, 222, 700, 455, 220,
             90, kRoarDemon, "Your breath already freezes, {}.",
             "Then my fire will melt your throne.", "Your heart will be ice, like all the others.",
             nullptr),
}};


}  // namespace

#undef BOSS_ROW

// Hands out a reference to the table itself, which lives until the program ends, so callers can
// point at rows without copying them. The order of the rows is part of the result.
const std::array<BossCinematicDef, kBossCinematicRows>& boss_cinematic_defs() { return kRows; }
