// The development world's numbered contents texts and its recipe file: what
// its NPCs say when a player talks to them, written by the generator and
// opened by the server's talk answers.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "tools/dev_world/published_version.h"

namespace qm::dev_world {

// The server's talk answer opens the talk window with 100 + the talk code;
// the window shows the text 20 numbers on. Above 100 no quest line is added.
inline constexpr int kTalkAnswerBase = 100;
inline constexpr int kTalkTextOffset = 20;

struct DemoTalk {
  std::int32_t code;
  const char* lines;
};
// The guard's and the sorcerer's talks (the menus' talk codes 21 and 6).
inline constexpr std::array<DemoTalk, 2> kDemoTalks = {{
    {21, "Halt, traveller.\nThe field is quiet today.\n_Keep to the roads after dark.\n"},
    {6, ";The sorcerer\nI teach the circles of magic\nto anyone with the mind for it.\n"
        "Learned spells can be forgotten again,\nbut nothing is given back.\n"},
}};

inline int demo_talk_text_number(std::int32_t code) { return kTalkAnswerBase + code + kTalkTextOffset; }

inline std::string demo_talk_file(std::int32_t code) {
  return "contents/contents" + std::to_string(demo_talk_text_number(code)) + ".txt";
}

// Texts the client opens by number. A quest's reward notice opens the talk
// window on 110 plus the notice's talk number (always 0 here), a refusal on
// 120, and the client adds the prize and contribution lines below the text;
// the start of a crusade opens the text window on 800 for a traveller, 801
// and 802 for a citizen of either side; the duty chooser's Help opens 813.
struct DemoNumberedText {
  int number;
  const char* lines;
};
inline constexpr std::array<DemoNumberedText, 6> kDemoNumberedTexts = {{
    {110 + kTalkTextOffset, "Quest complete\nWell done. Here is what you earned:\n"},
    {120 + kTalkTextOffset, "Not yet\nThat task is not finished.\nCome back when it is done.\n"},
    {800, ";The crusade has begun\nThe two kingdoms are at war.\nTravellers without a kingdom may not fight.\n"
          "_Stay clear of the war zone until it ends.\n"},
    {801, ";The crusade has begun\nYour kingdom calls every citizen to arms.\n"
          "Take your post and hold the line.\n_The war zone opens from the city gates.\n"},
    {802, ";The crusade has begun\nYour kingdom calls every citizen to arms.\n"
          "Take your post and hold the line.\n_The war zone opens from the city gates.\n"},
    {813, ";Crusade duties\nSoldiers fight on the front for EK.\n"
          "Constructors build where the commander\nmarks the build spot.\n"
          "The commander sets the teleport point\nand recruits units with the points.\n"
          "_A duty holds until the next war.\n"},
}};

inline std::string demo_text_file(int number) { return "contents/contents" + std::to_string(number) + ".txt"; }

// A small recipe file; the words before the first recipe are skipped, and the
// server's list replaces it on entering the map.
inline constexpr const char* kDemoRecipeFile =
    "Recipes of the development world\r\n"
    "BuildItem1 = Torch 0 Gold 20 Gold 0 Gold 0 Gold 0 Gold xxx Gold xxx 0 0 40\r\n";
inline constexpr const char* kDemoRecipeFileName = "contents/bitemcfg.txt";

// Two releases of notes, so the version column has a choice and the newest
// opens by itself once after entering.
inline constexpr const char* kDemoPatchNotesFileName = "CONTENTS/patch_notes.json";
// The newest release in the notes below.
inline constexpr const char* kDemoNewestPatchNotes = kPublishedVersion;
inline constexpr const char* kDemoPatchNotesFile = R"({
  "patches": [
    {"ver": "1.0.0", "date": "2026-12-18", "title": "Winter roads",
     "sections": [
       {"title": "New", "items": ["**Patch notes** open by themselves once after an update",
                                  "The Guildhall Officer now leads to the guild's vault"]},
       {"title": "Fixes", "items": ["Long entries wrap inside the notes panel instead of running off its edge",
                                    "Words next to a **bold**part stay one word"]}]},
    {"ver": "0.9.0", "date": "2026-11-30", "title": "First steps",
     "sections": [
       {"title": "New", "items": ["A small walkable map with trees and houses", "Demo accounts to log in with"]}]}
  ]
}
)";

// The guide's steps: Next; the camera demo, shown only on the 3D maps (on
// any other map the guide passes on at once to the walk, whose gate every
// player in the world meets, so the tutorial never waits for a 3D map);
// three tiles walked, the bag opened, the attribute points shown; then the
// bar's third button lit, the bag key shown (the bag opened to show it), a
// trail to the nearest guard and the map with the west portal; the last
// shows the server's reward. The shop keeper's menu (its
// menu code is the shop keeper's owner type, 15) explains its first two
// rows once per character, and the demo map has a city guide: its doors, the
// quest officer, the gate to the city hall and the safe ground around the
// arrival; it starts on coming back through that gate (or with "/navi map").
inline constexpr const char* kDemoTutorialFileName = "CONTENTS/tutorial.json";
inline constexpr int kDemoTutorialSteps = 10;
// The camera demo's step, and the maps it shows on.
inline constexpr int kDemoCameraStep = 1;
inline constexpr const char* kDemoCityGuideId = "huntzone1_tour";
// The generator fills the guide's doors in: the houses stand where the seed
// put them.
inline constexpr const char* kDemoCityDoorsSlot = "[]";
inline constexpr const char* kDemoTutorialFile = R"({
  "steps": [
    {"id": "welcome", "advance": "next",
     "text": "Welcome to Rocky Highland! I am your guide. Press Next when you are ready."},
    {"id": "camera", "demo": "camera", "gate": "in_map", "gate_map": ["huntzone3d", "chasm3d"],
     "text": "On this map the view turns. Hold Ctrl and drag with the middle mouse button to look around."},
    {"id": "walk", "advance": "moved", "gate": "level", "gate_level": 1,
     "text": "Click the ground to walk there. Walk three tiles away from this spot."},
    {"id": "bag", "advance": "dialog", "dialog": "Inventory",
     "text": "Your bag holds what you carry. Press F6 to open it."},
    {"id": "points", "show_points": true,
     "text": "Each level brings points to raise your attributes in the character window."},
    {"id": "bar_button", "focus": "btn2",
     "text": "The buttons at the bottom open your windows. This one is lit for you."},
    {"id": "bag_key", "demo_key": "I", "demo_label": "Opens your bag", "demo_open": "Inventory",
     "text": "Keys open windows quickly too. Watch: this key opens your bag."},
    {"id": "to_guard", "walk_to": 21,
     "text": "Follow the golden dots to the guard. He keeps watch over the field."},
    {"id": "portals", "big_map_portal": 0,
     "text": "Portals lead to the cities. This one takes you west."},
    {"id": "farewell",
     "text": "That is all for now. Safe travels on the roads!"}
  ],
  "menu_help": [
    {"id": "shop_buy", "owner": 15, "row": 0,
     "text": "Buy Item shows what the shop keeper sells."},
    {"id": "shop_sell", "owner": 15, "row": 1,
     "text": "Sell Item turns what you carry into gold."}
  ],
  "city_maps": [
    {"id": "huntzone1_tour", "map": "huntzone1",
     "doors": [],
     "chapters": [
       {"id": "city_quest_officer", "kind": "quest_officer",
        "text": "The Quest Officer stands near where you arrive. Talk to him for tasks and their rewards."},
       {"id": "city_exits", "kind": "exits",
        "text": "The gate beside your arrival leads to the city hall, where the class book waits.",
        "spots": [{"x": 35, "y": 35, "dest": "cityhall_1"}]},
       {"id": "city_safe", "kind": "safe",
        "text": "The ground around your arrival is safe: rest there.",
        "zones": [{"x": 26, "y": 26, "w": 12, "h": 12}]}
     ]}
  ]
}
)";

}  // namespace qm::dev_world
