/*
 * Builds the NPC manifest as a single line of JSON, one object per row of the sheet table, and
 * writes it below the folder.
 */
#include "tools/dev_world/art_custom_npcs.h"

#include <string>

#include "tests/support/asset_writer.h"

namespace qm::dev_world {

void write_custom_npc_manifest(const std::filesystem::path& folder) {
  std::string text = "{\"custom_npcs\": [";
  for (std::size_t i = 0; i < kCustomNpcSheets.size(); ++i) {
    const CustomNpcSheets& npc = kCustomNpcSheets[i];
    if (i != 0) text += ", ";
    // The archive name goes in unescaped, so it must hold no quotes or backslashes.
    text += "{\"type_id\": " + std::to_string(npc.owner_type) + ", \"pak_file\": \"" + npc.archive +
            "\", \"frame_count\": " + std::to_string(npc.sprites) + "}";
  }
  text += "]}\n";
  qm::test::write_text(folder / kNpcManifestFile, text);
}

}  // namespace qm::dev_world
