#include "tools/dev_world/demo_weapon_stow.h"

#include <string>

#include "tests/support/asset_writer.h"
#include "tools/dev_world/demo_items.h"
#include "tools/dev_world/server_tables.h"

namespace qm::dev_world {
namespace {

constexpr int kDirections = 8;
constexpr int kSubFrames = 32;

// One motion's table: every direction, every sub-frame. A walking body bobs
// two half pixels in the second half of each step and leans a little.
std::string motion_table(bool walking) {
  std::string out = "[";
  for (int d = 0; d < kDirections; ++d) {
    out += d > 0 ? ",\n      [" : "\n      [";
    for (int f = 0; f < kSubFrames; ++f) {
      const int y = kStowAnchorY - (walking && f % 16 >= 8 ? 2 : 0);
      const int lean = walking ? 4 : 0;
      out += (f > 0 ? "," : "") + std::string("[0,") + std::to_string(y) + "," + std::to_string(lean) + "]";
    }
    out += "]";
  }
  return out + "]";
}

std::string motions() {
  return "{\"" + std::to_string(kStowStandMotion) + "\": " + motion_table(false) + ",\n    \"" +
         std::to_string(kStowWalkMotion) + "\": " + motion_table(true) + "}";
}

// The sword and the shield under each display id a character's look can
// hold for them: the item's own (the look the server sends) and the worn
// appearance its definition names (the look rebuilt from the bag).
std::string items() {
  std::string out;
  const auto add = [&out](int id, const char* entry) {
    out += (out.empty() ? "\n    \"" : ",\n    \"") + std::to_string(id) + "\": " + entry;
  };
  constexpr const char* kSword = R"({"k": "sword", "a": 45, "cx": 0.5, "cy": 0.5, "l": 1.0})";
  constexpr const char* kShield = R"({"k": "escudo", "a": 0, "cx": 0.5, "cy": 0.5, "l": 1.0})";
  add(demo_display_id(kDemoSword), kSword);
  add(demo_worn_appearance(kDemoSword), kSword);
  add(demo_display_id(kDemoShield), kShield);
  add(demo_worn_appearance(kDemoShield), kShield);
  return "{" + out + "\n  }";
}

}  // namespace

std::string demo_weapon_stow_file() {
  // The one-handed demo sword resolves "sword" to "espada".
  return "{\n  \"general\": {\"pitch\": 35, \"follow\": 1, \"with_shield_out\": -0.06, \"with_shield_side\": 0,"
         " \"cast_wand\": \"oculta\"},\n"
         "  \"profiles\": {\n"
         "    \"espada\": [20, 1, 0.9, 0.05, 0.0, 0.12, 0, 0.03],\n"
         "    \"escudo\": [0, 0, 0.55, 0.15, 0.0, 0.06, 0, 0.04]\n  },\n"
         "  \"rep_len\": {},\n"
         "  \"ppu\": {\"m\": 64, \"f\": 60},\n"
         "  \"items\": " +
         items() + ",\n  \"anchors\": {\n    \"m\": " + motions() + ",\n    \"f\": " + motions() + "\n  }\n}\n";
}

void write_weapon_stow(const std::filesystem::path& folder) {
  qm::test::write_text(folder / kWeaponStowFile, demo_weapon_stow_file());
}

}  // namespace qm::dev_world
