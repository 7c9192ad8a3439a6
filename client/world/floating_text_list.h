// The texts that float over objects (speech, damage, names): 500 slots, each
// owned by an object.
#pragma once

#include <array>
#include <cstdint>
#include <string>

inline constexpr int kFloatingTextSlots = 500;

struct FloatingText {
  bool used = false;
  std::int32_t owner_id = 0;
  std::string text;
  std::uint32_t created_ms = 0;
  // 1 a spell name over another creature, 2 the same for the player's side,
  // 3 a damage number.
  std::uint8_t kind = 0;
  // A damage number's look.
  std::int32_t amount = 0;
  std::uint8_t damage_flags = 0;
  std::uint8_t size_class = 0;
  bool critical = false;
  std::uint8_t colour_a = 0;
  std::uint8_t colour_b = 0;
  bool flag = false;
  // Where the owner was drawn last, and how far above that the text sits.
  std::int16_t anchor_x = 0;
  std::int16_t anchor_y = 0;
  std::int16_t lift = 0;
};

inline constexpr std::uint8_t kFloatingDamageKind = 3;
// damage_flags: the number belongs to a death.
inline constexpr std::uint8_t kDamageOfDeath = 1;

class FloatingTextList {
 public:
  bool is_used(int slot) const { return valid(slot) && slots_[slot].used; }
  // The slot, or null outside 0..499.
  FloatingText* slot(int slot) { return valid(slot) ? &slots_[slot] : nullptr; }
  const FloatingText* slot(int slot) const { return valid(slot) ? &slots_[slot] : nullptr; }
  void clear() { slots_.fill(FloatingText{}); }
  // Frees a slot; slot 0 never holds a text.
  void remove_slot(int slot) {
    if (slot > 0 && valid(slot)) slots_[static_cast<std::size_t>(slot)] = FloatingText{};
  }

  // Frees every slot `object_id` owns.
  void remove_all_of(std::int32_t object_id) {
    for (int i = 1; i < kFloatingTextSlots; ++i) {
      FloatingText& t = slots_[static_cast<std::size_t>(i)];
      if (t.used && t.owner_id == object_id) t = FloatingText{};
    }
  }
  // A text over an object in the first free slot; 0 when none is free.
  int add_object_text(std::uint8_t kind, const std::string& text, std::uint32_t now_ms,
                      std::int32_t object_id) {
    for (int i = 1; i < kFloatingTextSlots; ++i) {
      FloatingText& t = slots_[static_cast<std::size_t>(i)];
      if (t.used) continue;
      t = FloatingText{};
      t.used = true;
      t.owner_id = object_id;
      t.text = text;
      t.created_ms = now_ms;
      t.kind = kind;
      return i;
    }
    return 0;
  }

  // A damage number over an object in the first free slot; 0 when none is free.
  int show_damage(std::int32_t amount, std::uint8_t flags, std::uint32_t now_ms,
                  std::int32_t object_id, std::uint8_t colour_a, std::uint8_t colour_b,
                  std::uint8_t size_class, bool critical, bool flag) {
    const int at = add_object_text(kFloatingDamageKind, std::to_string(amount), now_ms, object_id);
    if (at == 0) return 0;
    FloatingText& t = slots_[static_cast<std::size_t>(at)];
    t.amount = amount;
    t.damage_flags = flags;
    t.size_class = size_class;
    t.critical = critical;
    t.colour_a = colour_a;
    t.colour_b = colour_b;
    t.flag = flag;
    return at;
  }

  // A speech bubble of `kind` over the sender at tile (x, y); 0 when the tile
  // lies outside the map window (or no map) or no slot is free.
  template <typename Map>
  int add_chat_text(const std::string& text, std::uint32_t now_ms, std::int32_t object_id,
                    const Map* map, int x, int y, std::uint8_t kind) {
    if (map == nullptr || map->cell_at(x, y) == nullptr) return 0;
    return add_object_text(kind, text, now_ms, object_id);
  }

  // Texts of `object_id` follow (x, y) until another object is anchored.
  void set_object_anchor(std::int32_t object_id, int x, int y) {
    anchor_ = ObjectAnchor{true, object_id, x, y};
  }
  struct ObjectAnchor {
    bool set = false;
    std::int32_t object_id = 0;
    int x = 0;
    int y = 0;
  };
  const ObjectAnchor& object_anchor() const { return anchor_; }
  FloatingText* get_slot(int index) { return slot(index); }
  const FloatingText* get_slot(int index) const { return slot(index); }
  bool is_owned_by(int slot, std::int32_t object_id) const {
    return is_used(slot) && slots_[static_cast<std::size_t>(slot)].owner_id == object_id;
  }
  // Anchors a used slot's text for this frame; nothing for a free slot.
  void set_slot_anchor(int slot, int x, int y, int lift) {
    if (!is_used(slot)) return;
    FloatingText& t = slots_[static_cast<std::size_t>(slot)];
    t.anchor_x = static_cast<std::int16_t>(x);
    t.anchor_y = static_cast<std::int16_t>(y);
    t.lift = static_cast<std::int16_t>(lift);
  }
  // The object's speech follows (x, y).
  void set_speech_anchor(std::int32_t object_id, int x, int y) {
    speech_anchor_ = ObjectAnchor{true, object_id, x, y};
  }
  const ObjectAnchor& speech_anchor() const { return speech_anchor_; }
  // Draws a used slot's text at (x, y); nothing for a free or unknown slot.
  void draw_slot(int slot, int x, int y, std::uint32_t now_ms) const;

 private:
  static bool valid(int slot) { return slot >= 0 && slot < kFloatingTextSlots; }
  std::array<FloatingText, kFloatingTextSlots> slots_{};
  ObjectAnchor anchor_;
  ObjectAnchor speech_anchor_;
};

// The game screen's texts; null while the game screen is not current.
FloatingTextList* get_floating_texts();
