/*
 * Builds one picture with a bust cell per sprite type and writes it as a PNG. For each type from
 * the first bust on, quest_bust_archive decides whether a creature sheet can stand for it; if so
 * that creature is drawn into the cell, otherwise a plain head and shoulders. The lookup goes from
 * type to archive through the client's own loading tables.
 */
#include "tools/dev_world/art_quest_busts.h"

#include <array>
#include <span>

#include "client/core/loading/stages_characters.h"
#include "tools/dev_world/art_canvas.h"
#include "tools/dev_world/art_custom_npcs.h"
#include "tools/dev_world/art_sheets.h"
#include "tools/dev_world/art_structure_sheets.h"
#include "tools/dev_world/server_tables.h"

namespace qm::dev_world {

namespace {

// Neighbouring types step far round the colour wheel so adjacent cells differ.
constexpr float kHueStep = 47.0f;
// Facing the viewer, standing.
constexpr int kFacingViewer = 5;

bool demo_kind(int type) {
  for (const DemoNpcKind& kind : kDemoNpcKinds) {
    if (kind.owner_type == type) return true;
  }
  for (const DemoBossKind& boss : kDemoBossKinds) {
    if (boss.npc_type == type) return true;
  }
  return false;
}

// The archive the client loads into owner type `type`'s sheets.
std::string owner_archive(int type) {
  using namespace qm::loading;
  const std::array<std::span<const StageSet>, 7> groups = {kMonsterSetsA,    kMonsterSetsB, kMonsterSetsTowers,
                                                           kMonsterSetsWild, kMonsterSetsC, kMonsterSetsD,
                                                           kTownNpcSets};
  // A set matches only when it starts at the first key of the type's block. The client's tables
  // are searched before the custom NPCs.
  const std::int32_t key = qm::loading_keys::npc_block_key(type);
  for (const std::span<const StageSet> group : groups) {
    for (const StageSet& set : group) {
      if (set.first == key) return set.archive;
    }
  }
  for (const CustomNpcSheets& npc : kCustomNpcSheets) {
    if (npc.owner_type == type) return std::string("npcs/") + npc.archive;
  }
  return {};
}

void draw_bust(Canvas& sheet, int type, std::uint32_t seed) {
  // Hues run past 360 and count on wrapping: type 10 gives 470, the same as 110. The cell below is
  // 16 * 47 = 752 degrees on, 32 past two full turns.
  const float hue = static_cast<float>(type) * kHueStep;
  const Rgb8 ground = hsv_colour(hue, 0.45f, 0.35f);
  // Painted on a canvas of its own, so a figure larger than the cell cannot spill into its
  // neighbours.
  Canvas cell(kQuestBustCell, kQuestBustCell);
  cell.fill_rect(0, 0, kQuestBustCell, kQuestBustCell, ground);
  const std::string archive = quest_bust_archive(type);
  if (!archive.empty()) {
    draw_creature(cell, kQuestBustCell / 2, kQuestBustFootY, archive, seed, kFacingViewer, 0);
  } else {
    const Rgb8 figure = hsv_colour(hue, 0.55f, 0.85f);
    const float cx = kQuestBustCell / 2.0f;
    cell.fill_ellipse(cx, kQuestBustCell * 0.40f, kQuestBustCell * 0.20f, kQuestBustCell * 0.22f, figure);
    // Centred on the bottom edge, so only the upper half of the ellipse shows, as shoulders.
    cell.fill_ellipse(cx, kQuestBustCell, kQuestBustCell * 0.42f, kQuestBustCell * 0.30f, figure);
  }
  // Type 37 goes to column 5, row 2: x = 160, y = 64.
  sheet.draw(cell, (type % kQuestBustColumns) * kQuestBustCell, (type / kQuestBustColumns) * kQuestBustCell);
}

}  // namespace

std::string quest_bust_archive(int type) {
  if (type < kFirstQuestBust || !demo_kind(type)) return {};
  // A type found in no table gives an empty archive, which archive_kind does not class as a
  // creature, so it gets the plain bust too.
  std::string archive = owner_archive(type);
  // A planted structure is a tower, not a figure with a head.
  if (archive_kind(archive) != ArtKind::creature || planted_structure_type(archive) != 0) return {};
  return archive;
}

void write_quest_busts(const std::filesystem::path& folder, std::uint32_t seed) {
  Canvas sheet(kQuestBustColumns * kQuestBustCell, kQuestBustRows * kQuestBustCell);
  for (int type = kFirstQuestBust; type < kQuestBustColumns * kQuestBustRows; ++type) draw_bust(sheet, type, seed);
  write_png(sheet, folder / kQuestBustsPicture);
}

}  // namespace qm::dev_world
