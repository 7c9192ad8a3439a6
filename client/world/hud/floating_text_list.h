// The texts that float over map objects: chat lines, notices and status words
// in 499 slots owned by objects, the stacked damage numbers of each object and
// the multi-line speech of NPCs. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class CMapData;

namespace qm::shared::render {
class IRenderer;
}

inline constexpr int kFloatingTextSlots = 500;

// One row of a style table. The font is bitmap font 4 + `font_column`; the
// split flag picks the bitmap path (1) or the TrueType chat path (0).
struct FloatingTextStyle {
  std::uint32_t lifetime = 0;
  std::uint32_t delay = 0;
  std::uint32_t height = 0;
  std::uint32_t rise = 0;
  std::uint32_t rise_time = 0;
  std::uint32_t font_column = 0;
  std::uint32_t red = 0;
  std::uint32_t green = 0;
  std::uint32_t blue = 0;
  std::uint32_t alpha = 255;
  std::uint32_t split = 0;
};

// Families of a slot text.
inline constexpr std::uint8_t kChatFamily = 0;
inline constexpr std::uint8_t kNoticeFamily = 1;
inline constexpr std::uint8_t kStatusFamily = 2;

inline constexpr int kChatStyles = 9;
inline constexpr int kNoticeStyles = 4;
inline constexpr int kStatusKinds = 13;
inline constexpr std::uint8_t kEmoteChatStyle = 3;

struct FloatingText {
  std::uint8_t family = kChatFamily;
  std::uint8_t chat_style = 0;
  std::uint8_t notice_style = 0;
  std::uint8_t status_kind = 0;
  std::string text;
  std::int16_t anchor_x = 0;
  std::int16_t anchor_y = 0;
  std::uint32_t created = 0;
  std::int32_t owner = 0;
  std::uint32_t frame_stamp = 0;
  float view_offset_x = 0.0f;
  float view_offset_y = 0.0f;
  std::int16_t lift = 0;
};

struct DamageEntry {
  std::string text;
  std::uint32_t time = 0;
  std::uint8_t active = 0;
  std::uint8_t marker_a = 0;
  std::uint8_t marker_b = 0;
  std::uint8_t severity = 0;
  std::uint8_t heavy = 0;
  std::uint8_t magic = 0;
  std::uint8_t crush = 0;
  std::int32_t amount = 0;
  std::uint8_t style = 0;
  std::uint8_t combo = 0;
};

inline constexpr int kDamageEntries = 6;

struct DamageStack {
  std::array<DamageEntry, kDamageEntries> entries;  // 0 the newest
  std::int16_t anchor_x = 0;
  std::int16_t anchor_y = 0;
  std::uint32_t frame_stamp = 0;
  float view_offset_x = 0.0f;
  float view_offset_y = 0.0f;
};

struct ObjectSpeech {
  std::vector<std::string> lines;
  std::uint64_t line_index = 0;
  std::uint32_t line_start = 0;
  std::int16_t anchor_x = 0;
  std::int16_t anchor_y = 0;
  std::function<void()> on_done;
};

// Style codes of a damage entry.
inline constexpr std::uint8_t kDamagePlain = 0;
inline constexpr std::uint8_t kDamageCrush = 1;
inline constexpr std::uint8_t kDamageMagic = 2;
inline constexpr std::uint8_t kDamageMarker = 3;
inline constexpr std::uint8_t kDamageOnPlayer = 4;
inline constexpr std::uint8_t kDamageImmune = 5;
inline constexpr std::uint8_t kDamageDead = 6;
inline constexpr std::uint8_t kDamageFailed = 7;

// The amounts that stand for a word instead of a number.
inline constexpr std::int32_t kImmuneAmount = -32768;
inline constexpr std::int32_t kFailedAmount = -32767;
inline constexpr std::int32_t kCriticalAmount = 32768;

// The row a slot text is drawn and expired by; null for a style byte past
// its table.
const FloatingTextStyle* floating_text_style(const FloatingText& text);

// Cuts a speech line at 230 pixels of the speech font: the whole line when it
// fits or no space allows a fitting cut, else the longest fitting prefix
// before a space and the rest after it.
std::vector<std::string> wrap_speech_line(const std::string& line, int width);

class FloatingTextList {
 public:
  FloatingTextList() = default;
  FloatingTextList(const FloatingTextList&) = delete;
  FloatingTextList& operator=(const FloatingTextList&) = delete;

  // ---- adding (slot index, or 0 when nothing was added)
  int add_chat_text(const std::string& text, std::uint32_t now, std::int32_t object_id,
                    CMapData* map, int tile_x, int tile_y, std::uint8_t chat_style);
  int add_notice_text(std::uint8_t notice_style, const std::string& text, std::uint32_t now,
                      std::int32_t object_id, CMapData* map);
  int add_status_text(std::uint8_t kind, const std::string& text, std::uint32_t now,
                      std::int32_t object_id, CMapData* map);
  // False only for a negative amount that stands for no word.
  bool show_damage(std::int32_t amount, bool dead, std::uint32_t now, std::int32_t object_id,
                   CMapData* map, std::uint8_t marker_a, std::uint8_t marker_b,
                   std::uint8_t severity, bool heavy, bool magic, bool crush);
  void push_damage_entry(std::int32_t object_id, const std::string& text, std::uint32_t now,
                         std::uint8_t marker_a, std::uint8_t marker_b, std::uint8_t severity,
                         bool heavy, bool magic, bool crush, std::int32_t amount,
                         std::uint8_t style);
  void add_speech(std::int32_t object_id, const std::vector<std::string>& lines,
                  std::uint32_t now, std::function<void()> on_done);

  // ---- anchoring, while the object is drawn
  void set_slot_anchor(int slot, int x, int y, int lift);
  void set_object_anchor(std::int32_t object_id, int x, int y);
  void set_speech_anchor(std::int32_t object_id, int x, int y);

  // ---- queries; slots outside 0..499 answer false or null
  bool is_used(int slot) const;
  bool is_owned_by(int slot, std::int32_t object_id) const;
  FloatingText* get_slot(int slot);
  const FloatingText* get_slot(int slot) const;
  const DamageStack* damage_stack(std::int32_t object_id) const;
  const ObjectSpeech* speech(std::int32_t object_id) const;
  std::uint32_t frame_counter() const { return frame_counter_; }
  // Puts a whole record into a slot (a caller restoring a text in place);
  // null for slot 0 and slots outside the list.
  FloatingText* place_slot(int slot, FloatingText text);

  // ---- removal
  // Inline: the map code frees slots and builds without the rest of the list.
  void remove_slot(int slot) {
    if (valid(slot)) slots_[static_cast<std::size_t>(slot)].reset();
  }
  void remove_all_of(std::int32_t object_id);
  void remove_damage_stack(std::int32_t object_id);
  // Frees the object's status texts of kinds 1, 2, 8, 9 and 12.
  void drop_replaceable_texts(std::int32_t object_id);
  // All slots and damage stacks; speeches go on.
  void clear();
  void clear_damage_stacks();
  // The periodic sweep of ended texts and old hits.
  void expire(std::uint32_t now);

  // ---- drawing (floating_text_draw.cpp)
  void draw_slots(int min_x, int min_y, int max_x, int max_y, std::uint32_t now,
                  qm::shared::render::IRenderer* renderer);
  void draw_slot_at(int slot, int x, int y, std::uint32_t now,
                    qm::shared::render::IRenderer* renderer);
  void draw_damage_stacks(std::uint32_t now, qm::shared::render::IRenderer* renderer);
  void draw_speech(std::uint32_t now, qm::shared::render::IRenderer* renderer);

  // The local player's object id; its drawing writes it every frame.
  std::int32_t player_id = -1;

 private:
  static bool valid(int slot) { return slot >= 0 && slot < kFloatingTextSlots; }
  int add_slot(FloatingText record, CMapData* map, int tile_x, int tile_y);
  void draw_slot(const FloatingText& text, std::uint32_t now);
  void draw_speech_line(const ObjectSpeech& speech, std::uint32_t elapsed,
                        qm::shared::render::IRenderer* renderer);

  std::array<std::unique_ptr<FloatingText>, kFloatingTextSlots> slots_;
  std::unordered_map<std::int32_t, DamageStack> damage_stacks_;
  std::uint32_t frame_counter_ = 1;
  std::unordered_map<std::int32_t, ObjectSpeech> speeches_;
};

// The game screen's texts; null while the game screen is not current.
FloatingTextList* get_floating_texts();
