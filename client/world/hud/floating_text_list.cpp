// The list's bookkeeping: the style tables, adding and anchoring texts, the
// damage words and their stacking, and the sweep.
#include "client/world/hud/floating_text_list.h"

#include <algorithm>

#include "client/core/settings/config_manager.h"
#include "client/media/audio_manager.h"
#include "client/render/view_projection.h"
#include "client/windows/options/ui_language.h"
#include "client/world/map/map_data.h"

namespace {

// lifetime, delay, height, rise, rise time, font column, r, g, b, a, split
constexpr std::array<FloatingTextStyle, kChatStyles> kChatTable{{
    {4000, 0, 55, 10, 200, 0, 245, 245, 245, 255, 0},
    {4000, 0, 55, 10, 200, 0, 40, 145, 255, 255, 0},
    {4000, 0, 55, 10, 200, 0, 95, 210, 95, 255, 0},
    {3000, 0, 60, 14, 300, 0, 255, 255, 255, 255, 0},
    {4000, 0, 55, 10, 200, 0, 250, 222, 70, 255, 0},
    {4000, 0, 55, 10, 200, 0, 255, 130, 130, 255, 0},
    {4000, 0, 55, 10, 200, 0, 80, 115, 230, 255, 0},
    {4000, 0, 55, 10, 200, 0, 150, 210, 255, 255, 0},
    {4000, 0, 55, 10, 200, 0, 150, 255, 150, 255, 0},
}};

// Indexed by notice_style. The lifetime counts from creation, so these rise for 200 ms, stand for
// 300 more and are then due for the sweep.
constexpr std::array<FloatingTextStyle, kNoticeStyles> kNoticeTable{{
    {500, 0, 55, 20, 200, 2, 255, 255, 20, 255, 1},
    {500, 0, 55, 20, 200, 1, 255, 255, 20, 255, 1},
    {500, 0, 55, 20, 200, 0, 255, 255, 20, 255, 1},
    {500, 0, 55, 20, 200, 2, 0, 255, 0, 255, 1},
}};

// Indexed by status_kind, so the row order is the numbering of the kinds and a new row belongs at
// the end. Kinds 1, 2, 5 and 6 are drawn by their own branches in draw_slot and take no colour
// from here.
constexpr std::array<FloatingTextStyle, kStatusKinds> kStatusTable{{
    {4000, 0, 55, 10, 80, 0, 255, 255, 20, 255, 0},   // skill change
    {2000, 0, 55, 15, 200, 0, 255, 32, 32, 255, 1},   // call-out, others
    {2000, 0, 55, 15, 200, 0, 32, 255, 32, 255, 1},   // call-out, own side
    {2000, 0, 55, 10, 80, 0, 255, 255, 20, 255, 1},   // level up
    {2000, 0, 55, 10, 80, 0, 255, 255, 20, 255, 1},   // enemy kill
    {7500, 0, 20, 0, 0, 0, 250, 255, 61, 255, 1},     // two-line title
    {7500, 0, 20, 0, 0, 0, 250, 255, 61, 255, 1},     // two-line kill
    {2500, 0, 55, 10, 80, 0, 255, 215, 0, 255, 1},    // majestic up
    {1000, 0, 55, 12, 200, 2, 0, 255, 50, 255, 1},    // "+%d"
    {1000, 0, 55, 12, 200, 2, 0, 255, 255, 255, 1},   // "+%d"
    {800, 0, 55, 18, 200, 0, 255, 255, 255, 255, 1},  // "-%dPts"
    {1000, 0, 35, 20, 200, 0, 255, 80, 80, 255, 1},   // "BROKEN!"
    {1000, 0, 55, 12, 200, 2, 214, 118, 104, 255, 1}, // "Nothing found"
}};

// A new text of one of these kinds replaces the object's earlier ones.
bool is_replaceable_kind(std::uint8_t kind) {
  // These also vanish when a hit lands on the object, since push_damage_entry drops them too.
  return kind == 1 || kind == 2 || kind == 8 || kind == 9 || kind == 12;
}

// Hits closer than this stack (combo) or merge into one line.
constexpr std::uint32_t kMergeWindowMs = 150;
// A first hit has combo 0, so the eighth quick hit reaches 7 and later ones stay there.
constexpr std::uint8_t kMaxCombo = 7;
constexpr std::uint32_t kHitLifetimeMs = 1000;
// Used while a damage text style is chosen, where older hits stay in the stack beside the newest.
constexpr std::uint32_t kHistoryHitLifetimeMs = 1800;
// Tile hint that makes the map search its whole object window.
constexpr int kAnyTile = -10;
constexpr int kCharacterSounds = 0;
constexpr int kImmuneSound = 17;

constexpr const char* kImmuneWord = "* Immune *";
constexpr const char* kFailedWord = "* Failed! *";
constexpr const char* kDeadWord = "Dead!";
constexpr const char* kCriticalWord = "Critical!";

}  // namespace

// The result points into the constant tables, so it stays valid; it is null for an unknown family
// or a style past its table. draw_slot then draws nothing and expire drops the text.
const FloatingTextStyle* floating_text_style(const FloatingText& text) {
  switch (text.family) {
    case kChatFamily:
      return text.chat_style < kChatTable.size() ? &kChatTable[text.chat_style] : nullptr;
    case kNoticeFamily:
      return text.notice_style < kNoticeTable.size() ? &kNoticeTable[text.notice_style] : nullptr;
    case kStatusFamily:
      return text.status_kind < kStatusTable.size() ? &kStatusTable[text.status_kind] : nullptr;
    default:
      return nullptr;
  }
}

// Takes the lowest free slot from 1 up and returns its number, or 0 when nothing was added. When
// all slots are taken the new text is dropped; no older one gives way.
int FloatingTextList::add_slot(FloatingText record, CMapData* map, int tile_x, int tile_y) {
  int slot = 0;
  for (int i = 1; i < kFloatingTextSlots; ++i) {
    if (slots_[static_cast<std::size_t>(i)] == nullptr) {
      slot = i;
      break;
    }
  }
  if (slot == 0) return 0;
  // Map cells hold 16-bit object ids; no cell can hold any other.
  if (map == nullptr || record.owner <= 0 || record.owner > 0xFFFF) return 0;
  // The range test above makes this cast exact; an id of 70000 would otherwise turn into 4464,
  // another object.
  const auto id = static_cast<std::uint16_t>(record.owner);
  slots_[static_cast<std::size_t>(slot)] = std::make_unique<FloatingText>(std::move(record));
  // The slot is filled before the map learns of it. If the map refuses, the slot is emptied again,
  // so it does not stay taken by a text that no cell points to.
  if (!map->set_text_slot(id, tile_x, tile_y, slot)) {
    slots_[static_cast<std::size_t>(slot)].reset();
    return 0;
  }
  return slot;
}

int FloatingTextList::add_chat_text(const std::string& text, std::uint32_t now,
                                    std::int32_t object_id, CMapData* map, int tile_x, int tile_y,
                                    std::uint8_t chat_style) {
  FloatingText t;
  t.family = kChatFamily;
  t.chat_style = chat_style;
  t.text = text;
  t.created = now;
  t.owner = object_id;
  return add_slot(std::move(t), map, tile_x, tile_y);
}

int FloatingTextList::add_notice_text(std::uint8_t notice_style, const std::string& text,
                                      std::uint32_t now, std::int32_t object_id, CMapData* map) {
  FloatingText t;
  t.family = kNoticeFamily;
  t.notice_style = notice_style;
  t.text = text;
  t.created = now;
  t.owner = object_id;
  return add_slot(std::move(t), map, kAnyTile, kAnyTile);
}

int FloatingTextList::add_status_text(std::uint8_t kind, const std::string& text,
                                      std::uint32_t now, std::int32_t object_id, CMapData* map) {
  // Both removals happen before the new text is added and are not undone if add_slot then returns
  // 0.
  if (is_replaceable_kind(kind)) {
    drop_replaceable_texts(object_id);
    remove_damage_stack(object_id);
  }
  FloatingText t;
  t.family = kStatusFamily;
  t.status_kind = kind;
  t.text = text;
  t.created = now;
  t.owner = object_id;
  return add_slot(std::move(t), map, kAnyTile, kAnyTile);
}

bool FloatingTextList::show_damage(std::int32_t amount, bool dead, std::uint32_t now,
                                   std::int32_t object_id, CMapData* /*map*/,
                                   std::uint8_t marker_a, std::uint8_t marker_b,
                                   std::uint8_t severity, bool heavy, bool magic, bool crush) {
  // Crush wins over marker and marker over magic. The immune, failed and dead branches below
  // overwrite this choice.
  std::uint8_t style = kDamagePlain;
  if (crush) {
    style = kDamageCrush;
  } else if (marker_a != 0) {
    style = kDamageMarker;
  } else if (magic) {
    style = kDamageMagic;
  }
  std::string text;
  // Tested first, so these two special amounts are never shown as numbers or turned away as
  // negative, and they win over dead.
  if (amount == kImmuneAmount || amount == kFailedAmount) {
    text = amount == kImmuneAmount ? kImmuneWord : kFailedWord;
    style = amount == kImmuneAmount ? kDamageImmune : kDamageFailed;
    AudioManager::instance().play_sound(kCharacterSounds, kImmuneSound, 0, 0);
  } else if (dead) {
    text = kDeadWord;
    style = kDamageDead;
    severity = 2;
  } else if (amount < 0) {
    return false;
  } else {
    if (amount >= kCriticalAmount) {
      text = kCriticalWord;
    } else if (ConfigManager::get().interface.linearDamageInline) {
      // Left without the unit because push_damage_entry joins quick hits in this mode: -120 and
      // -80 become "-120-80".
      text = "-" + std::to_string(amount);
    } else {
      text = "-" + std::to_string(amount) + "Pts";
    }
    // Replaces the caller's severity: 500 gives 2, 499 gives 0. The passed value survives for the
    // immune and failed words alone.
    severity = amount >= 500 ? 2 : 0;
  }
  push_damage_entry(object_id, text, now, marker_a, marker_b, severity, heavy, magic, crush,
                    std::max(amount, 0), style);
  return true;
}

void FloatingTextList::push_damage_entry(std::int32_t object_id, const std::string& text,
                                         std::uint32_t now, std::uint8_t marker_a,
                                         std::uint8_t marker_b, std::uint8_t severity, bool heavy,
                                         bool magic, bool crush, std::int32_t amount,
                                         std::uint8_t style) {
  drop_replaceable_texts(object_id);
  // Creates the stack on the object's first hit. set_object_anchor acts on existing stacks, so
  // anchoring has to come after this.
  DamageStack& stack = damage_stacks_[object_id];
  DamageEntry entry;
  entry.text = text;
  entry.time = now;
  entry.active = 1;
  entry.marker_a = marker_a;
  entry.marker_b = marker_b;
  entry.severity = severity;
  entry.heavy = heavy ? 1 : 0;
  entry.magic = magic ? 1 : 0;
  entry.crush = crush ? 1 : 0;
  entry.amount = amount;
  entry.style = style;

  const ConfigManager::InterfaceSection& ui = ConfigManager::get().interface;
  DamageEntry& newest = stack.entries[0];
  // Worked out before the entries are shifted, as newest refers to entries[0] itself. A gap of 149
  // ms is recent, one of 150 ms is not.
  const bool recent = newest.active != 0 && now - newest.time < kMergeWindowMs;
  if (ui.damageTextStyle != 0) {
    // A hit is compared with the one just before it, so hits at 0, 100 and 200 ms get combos 0, 1
    // and 2, although the last comes 200 ms after the first.
    entry.combo = recent ? static_cast<std::uint8_t>(std::min<int>(newest.combo + 1, kMaxCombo))
                         : 0;
    // Moves the entries one place down and loses the oldest. The ranges overlap, so the move has
    // to run from the back; a forward one would overwrite entries before they were read.
    std::move_backward(stack.entries.begin(), stack.entries.end() - 1, stack.entries.end());
    stack.entries[0] = std::move(entry);
  } else if (ui.linearDamageInline && recent) {
    newest.text += entry.text;
    // The new time restarts the rise and the lifetime of the whole joined line.
    newest.time = now;
    newest.severity = std::max(newest.severity, entry.severity);
    // One crush hit colours the whole joined line, and plain hits joined later do not clear it.
    if (entry.crush != 0) newest.crush = 1;
  } else {
    stack.entries[0] = std::move(entry);
    // This mode shows a single line, so older entries are switched off, including those left from
    // a time when a style was set.
    for (int i = 1; i < kDamageEntries; ++i) stack.entries[static_cast<std::size_t>(i)].active = 0;
  }
}

void FloatingTextList::add_speech(std::int32_t object_id, const std::vector<std::string>& lines,
                                  std::uint32_t now, std::function<void()> on_done) {
  // With nothing to say the callback runs at once, and a speech already under way on the object
  // goes on.
  if (lines.empty()) {
    if (on_done) on_done();
    return;
  }
  ObjectSpeech speech;
  speech.lines.reserve(lines.size());
  for (const std::string& line : lines) {
    const char* shown = translate_ui_text(line.c_str());
    speech.lines.emplace_back(shown != nullptr ? shown : line);
  }
  speech.line_start = now;
  speech.on_done = std::move(on_done);
  // The replaced speech's callback is dropped unrun.
  speeches_[object_id] = std::move(speech);
}

void FloatingTextList::set_slot_anchor(int slot, int x, int y, int lift) {
  FloatingText* t = get_slot(slot);
  if (t == nullptr) return;
  const qm::shared::render::ViewOptions& view = qm::shared::render::view_projection_state().options;
  t->anchor_x = static_cast<std::int16_t>(x);
  t->anchor_y = static_cast<std::int16_t>(y);
  t->lift = static_cast<std::int16_t>(lift);
  // Good for the current frame only: draw_damage_stacks moves the counter on, so a slot has to be
  // anchored again before the next draw_slots.
  t->frame_stamp = frame_counter_;
  // Kept with the text, because drawing comes later and the view's offset may have changed by
  // then.
  t->view_offset_x = view.point_offset_x;
  t->view_offset_y = view.point_offset_y;
}

void FloatingTextList::set_object_anchor(std::int32_t object_id, int x, int y) {
  const auto it = damage_stacks_.find(object_id);
  if (it == damage_stacks_.end()) return;
  const qm::shared::render::ViewOptions& view = qm::shared::render::view_projection_state().options;
  DamageStack& stack = it->second;
  stack.anchor_x = static_cast<std::int16_t>(x);
  stack.anchor_y = static_cast<std::int16_t>(y);
  stack.frame_stamp = frame_counter_;
  stack.view_offset_x = view.point_offset_x;
  stack.view_offset_y = view.point_offset_y;
}

// No stamp is set here, so a speech keeps being drawn at its last anchor until its lines run out.
void FloatingTextList::set_speech_anchor(std::int32_t object_id, int x, int y) {
  const auto it = speeches_.find(object_id);
  if (it == speeches_.end()) return;
  it->second.anchor_x = static_cast<std::int16_t>(x);
  it->second.anchor_y = static_cast<std::int16_t>(y);
}

bool FloatingTextList::is_used(int slot) const { return get_slot(slot) != nullptr; }

// Slots are reused, so a holder of an old number can tell with this whether the text there still
// belongs to its object.
bool FloatingTextList::is_owned_by(int slot, std::int32_t object_id) const {
  const FloatingText* t = get_slot(slot);
  return t != nullptr && t->owner == object_id;
}

FloatingText* FloatingTextList::get_slot(int slot) {
  return valid(slot) ? slots_[static_cast<std::size_t>(slot)].get() : nullptr;
}

const FloatingText* FloatingTextList::get_slot(int slot) const {
  return valid(slot) ? slots_[static_cast<std::size_t>(slot)].get() : nullptr;
}

const DamageStack* FloatingTextList::damage_stack(std::int32_t object_id) const {
  const auto it = damage_stacks_.find(object_id);
  return it != damage_stacks_.end() ? &it->second : nullptr;
}

const ObjectSpeech* FloatingTextList::speech(std::int32_t object_id) const {
  const auto it = speeches_.find(object_id);
  return it != speeches_.end() ? &it->second : nullptr;
}

FloatingText* FloatingTextList::place_slot(int slot, FloatingText text) {
  // Slot 0 is refused, since it means failure in add_slot. An earlier text in the slot is
  // destroyed, and no map cell is told.
  if (slot <= 0 || !valid(slot)) return nullptr;
  auto& at = slots_[static_cast<std::size_t>(slot)];
  at = std::make_unique<FloatingText>(std::move(text));
  return at.get();
}

// Covers the slots; the object's damage stack and speech stay.
void FloatingTextList::remove_all_of(std::int32_t object_id) {
  for (auto& t : slots_) {
    if (t != nullptr && t->owner == object_id) t.reset();
  }
}

void FloatingTextList::remove_damage_stack(std::int32_t object_id) {
  damage_stacks_.erase(object_id);
}

void FloatingTextList::drop_replaceable_texts(std::int32_t object_id) {
  for (auto& t : slots_) {
    if (t != nullptr && t->owner == object_id && t->family == kStatusFamily &&
        is_replaceable_kind(t->status_kind)) {
      t.reset();
    }
  }
}

// Speeches are left alone, so their callbacks still run when their lines are done.
void FloatingTextList::clear() {
  for (auto& t : slots_) t.reset();
  damage_stacks_.clear();
}

void FloatingTextList::clear_damage_stacks() { damage_stacks_.clear(); }

void FloatingTextList::expire(std::uint32_t now) {
  for (auto& t : slots_) {
    if (t == nullptr) continue;
    const FloatingTextStyle* row = floating_text_style(*t);
    // A style byte past its table has no lifetime: it goes at the first sweep.
    const std::uint32_t life = row != nullptr ? row->lifetime + row->delay : 0;
    // A text with a 4000 ms lifetime and no delay is still kept at 4000 and goes at 4001.
    if (now - t->created > life) t.reset();
  }
  const std::uint32_t hit_life = ConfigManager::get().interface.damageTextStyle != 0
                                     ? kHistoryHitLifetimeMs
                                     : kHitLifetimeMs;
  for (auto it = damage_stacks_.begin(); it != damage_stacks_.end();) {
    bool any = false;
    for (DamageEntry& e : it->second.entries) {
      // Hits end one by one; the stack itself goes when its last active entry does.
      if (e.active != 0 && now - e.time > hit_life) e.active = 0;
      any = any || e.active != 0;
    }
    it = any ? std::next(it) : damage_stacks_.erase(it);
  }
}
