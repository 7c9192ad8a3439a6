// The quest target's name and pictures, shared by the quest tracker and the
// quest windows: item pictures, NPC busts and progress bars.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/core/game.h"
#include "client/render/renderer.h"
#include "client/ui/hud/view_aspect.h"
#include "client/ui/ui_theme.h"
#include "client/windows/items/item.h"
#include "client/world/render/quest_sheets.h"

namespace {

constexpr int kItemKind = 2;
constexpr int kItemAtlas = 2;
constexpr std::uint8_t kFemale = 2;
// Types below this have no bust cell and fall back to the NPC portrait.
constexpr int kFirstBust = 10;
constexpr qm::shared::render::RgbaColor kWhite{255, 255, 255, 255};
constexpr qm::shared::render::RgbaColor kBarBack{255, 255, 255, 26};
constexpr qm::shared::render::RgbaColor kCompleteBar{90, 255, 120, 255};

// Look-ups take the wire's signed id as an unsigned 16-bit value.
int lookup_id(const QuestTrackerEntry& entry) {
  // A target id of -1 is looked up as 65535.
  return static_cast<std::uint16_t>(entry.target_id);
}

}  // namespace

// An empty result means the target is not known yet or has no name; the tracker asks again on each
// draw while the name is empty.
std::string CGame::quest_target_name(const QuestTrackerEntry& entry) const {
  const int id = lookup_id(entry);
  if (entry.kind == kItemKind) {
    const CItem* definition = get_item_config(id);
    return definition != nullptr ? definition->name : std::string();
  }
  // The NPC look-ups take a signed 16-bit id, so the value is turned back here. A sprite type of 0
  // counts as an unknown NPC.
  const auto npc = static_cast<std::int16_t>(id);
  return get_npc_sprite_type(npc) != 0 ? get_npc_name(npc) : std::string();
}

void CGame::draw_quest_target_portrait(const QuestTrackerEntry& entry, int x, int y, int w, int h) {
  const int id = lookup_id(entry);
  if (entry.kind != kItemKind) {
    const int type = get_npc_sprite_type(static_cast<std::int16_t>(id));
    // The bust is tried first; its false result means nothing was drawn, so the portrait can take
    // the same box.
    if (!draw_quest_bust(type, x, y, w, h)) draw_npc_portrait(x, y, w, h, type, 0.0f);
    return;
  }
  const CItem* definition = get_item_config(id);
  if (definition == nullptr) return;
  const ItemDraw item =
      get_item_draw(definition->display_id, kItemAtlas, definition->gender == kFemale ? 1 : 0);
  if (item.sprite == nullptr) return;
  const qm::shared::sprite::FrameRect frame = item.sprite->frame_rect(item.frame);
  // An empty frame would divide by zero in the scale below.
  if (frame.width == 0 || frame.height == 0) return;
  // Fits the picture inside the box without ever enlarging it. A 64 by 32 frame in a 32 by 32 box
  // gets scale 0.5, is drawn 32 by 16 and sits 8 pixels down.
  const float scale =
      std::min({static_cast<float>(w) / frame.width, static_cast<float>(h) / frame.height, 1.0f});
  const int drawn_w = static_cast<int>(frame.width * scale);
  const int drawn_h = static_cast<int>(frame.height * scale);
  qm::shared::sprite::SpriteDrawParams params;
  params.scale = scale;
  // The centring below works out the picture's top left corner, so the sprite's own pivot must not
  // shift it.
  params.ignore_pivot = true;
  item.sprite->draw(x + (w - drawn_w) / 2, y + (h - drawn_h) / 2, item.frame, &params);
}

bool CGame::draw_quest_bust(int type, int x, int y, int w, int h) {
  using quest_sheets::Kind;
  const quest_sheets::Sheet& busts = quest_sheets::sheet(Kind::busts, renderer);
  // An unmeasured sheet has 0 cells, so a missing image is refused here too. The test on h also
  // guards the division below.
  if (renderer == nullptr || type < kFirstBust || type >= busts.cells || w < 1 || h < 1) {
    return false;
  }
  const int cell = busts.cell;
  int source_x = (type % quest_sheets::kColumns) * cell;
  const int source_y = (type / quest_sheets::kColumns) * cell;
  int source_w = cell;
  int source_h = cell;
  // The cell is cropped to the box's shape on screen.
  const float ratio = (static_cast<float>(w) / static_cast<float>(h)) / view_aspect_scale(renderer);
  // With cells of 64, a box twice as wide as high takes the upper 32 rows of the cell. A box half
  // as wide as high takes the middle 32 columns, starting 16 in.
  if (ratio >= 1.0f) {
    source_h = static_cast<int>(std::lround(cell / ratio));
  } else {
    source_w = static_cast<int>(std::lround(ratio * cell));
    source_x += static_cast<int>(std::lround((cell - source_w) / 2.0f));
  }
  RecolorScope plain(false);
  renderer->draw_image(busts.path, static_cast<float>(x), static_cast<float>(y),
                       static_cast<float>(w), static_cast<float>(h), source_x, source_y, source_w,
                       source_h, &kWhite, false, false, nullptr, 0.0f, 0.0f);
  return true;
}

void CGame::draw_quest_progress_bar(int x, int y, int w, int h, const QuestTrackerEntry& entry,
                                    qm::shared::render::RgbaColor colour) {
  if (renderer == nullptr) return;
  renderer->fill_rect(x, y, w, h, &kBarBack);
  // Without a positive requirement only the empty bar is shown, and the division below is never
  // reached.
  if (entry.required <= 0) return;
  // Multiplied in 64 bits so that a large count cannot overflow. Width 100 with 3 of 8 fills 37
  // pixels; a count beyond the requirement stops at the full width.
  const std::int64_t filled =
      std::min<std::int64_t>(static_cast<std::int64_t>(w) * entry.count / entry.required, w);
  if (filled <= 0) return;
  renderer->fill_rect(x, y, static_cast<std::int32_t>(filled), h,
                      entry.complete ? &kCompleteBar : &colour);
}
