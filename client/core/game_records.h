// Small records the game object owns: message lines, spell and skill
// definitions, timed events and the camera.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include "client/core/chat_line_attachment.h"
#include "client/net/npc_type.h"

// One text line of the game messages, contents files and chat. `type` is
// the record's category (1 for chat lines, 0 for whisper names and contents
// lines) and `value` the chat line's kind.
class CMsg {
 public:
  CMsg(std::uint8_t type, const char* text, std::int32_t value)
      : type(type), text(text != nullptr ? text : ""), value(value) {}
  CMsg(std::uint8_t type, std::string text, std::int32_t value)
      : type(type), text(std::move(text)), value(value) {}
  virtual ~CMsg() = default;

  std::uint8_t type = 0;
  std::string text;
  std::int32_t value = 0;
  std::int32_t reserved = -1;
  std::array<ChatLineAttachment, kChatLineAttachments> attachments{};
  // Filled by the chat manager.
  std::int32_t voice_note_id = -1;
  // The other side of the local player's own whisper line.
  std::string partner_name;
  // Ties the line to its translation request; 0 for lines none can reach.
  std::int32_t line_id = 0;
  // The text before a translation replaced it, and its language.
  std::string original_text;
  std::uint8_t original_language = 0;
  // Shows the translation mark (the last piece of a translated line).
  bool translated = false;
  // Local hour * 60 + minute at arrival; -1 none.
  std::int16_t clock_minutes = -1;
  // The common millisecond clock at arrival; 0 none.
  std::uint32_t arrival_ms = 0;
};

// A spell definition from the static-data tables.
class CMagic {
 public:
  virtual ~CMagic() = default;
  std::string name;
  std::int32_t value_a = 0;
  std::int32_t value_b = 0;
  std::int32_t value_abs = 0;
  bool flag = false;
  std::array<std::int32_t, 5> values{};

  // The cast rules' names for the record's first three values; the names
  // bind to this object, so a spell is never copied.
  CMagic() = default;
  CMagic(const CMagic&) = delete;
  CMagic& operator=(const CMagic&) = delete;
  std::int32_t& mana_cost = value_a;
  std::int32_t& required_intelligence = value_b;
  std::int32_t& spell_kind = value_abs;
  // The sorcerer's shop offers the spell.
  bool& offered_in_shop = flag;
};

// A skill definition from the static-data tables.
class CSkill {
 public:
  virtual ~CSkill() = default;
  std::string name;
  std::int32_t level = 0;
  bool flag = false;
  std::uint8_t kind = 0;

  // The skill window's names for the fields above: mastery in percent (0
  // not learned), startable from the window, and how a start treats it.
  CSkill() = default;
  CSkill(const CSkill&) = delete;
  CSkill& operator=(const CSkill&) = delete;
  std::int32_t& mastery = level;
  bool& is_active = flag;
  std::int8_t use_mode() const { return static_cast<std::int8_t>(kind); }
};

struct TimedEvent {
  std::uint8_t active = 0;
  std::uint32_t end_ms = 0;
};

// The world pixel at the screen's top-left corner, the position it eases
// toward, the screen shake and the correction offset that the motion
// reconciliation leaves on the view.
struct Camera {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t target_x = 0;
  std::int32_t target_y = 0;
  // Time of the last easing step.
  std::uint32_t ease_ms = 0;
  // Random jitter strength; one less per shaken frame.
  std::int32_t jitter = 0;
  float shake_amplitude = 0.0f;
  std::uint32_t shake_start_ms = 0;
  // 0 = no timed shake.
  std::uint32_t shake_duration_ms = 0;
  // A one-frame kick, taken by the next shake step.
  float kick = 0.0f;
  // Correction offset in pixels and the time it last changed or decayed.
  float error_x = 0.0f;
  float error_y = 0.0f;
  std::uint32_t error_ms = 0;

  void set_position(std::int32_t new_x, std::int32_t new_y) {
    x = new_x;
    y = new_y;
  }
  // Places the camera with no easing to follow.
  void reset(std::int32_t new_x, std::int32_t new_y) {
    x = target_x = new_x;
    y = target_y = new_y;
    ease_ms = 0;
  }
  // One frame of kick, timed shake or jitter; true when the position moved.
  bool step_shake();
  // Moves toward the target; pauses, backward times and long jumps snap.
  void ease(std::uint32_t now);
  void set_target(std::int32_t new_x, std::int32_t new_y);
  void shift_target(std::int32_t dx, std::int32_t dy);
  void clear();
  void start_shake(float amplitude, std::uint32_t duration_ms);
};

// One motion request the server has not yet answered: the step the client
// predicted, and after a rejection the tile the server gave instead.
struct PredictedStep {
  std::uint16_t from_x = 0;
  std::uint16_t from_y = 0;
  std::int16_t to_x = 0;
  std::int16_t to_y = 0;
  std::uint8_t rejected = 0;
  std::int16_t server_x = 0;
  std::int16_t server_y = 0;
  std::int32_t counter = 0;
};
using PendingMove = PredictedStep;

struct RepairEntry {
  std::uint8_t inventory_slot = 0;
  std::int32_t cost = 0;
};

// Two bytes per primary (0..31) and secondary (0..25) attribute type.
struct AttributeParams {
  std::array<std::array<std::uint8_t, 2>, 32> primary{};
  std::array<std::array<std::uint8_t, 2>, 26> secondary{};
  bool loaded = false;

  // What item texts use before the server's table arrives.
  static AttributeParams built_in();
};
