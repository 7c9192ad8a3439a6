// Small records the game object owns: message lines, spell and skill
// definitions, NPC types, timed events and the camera.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>

// One text line of the game messages, contents files and chat.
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
  std::array<std::array<char, 64>, 5> attachments{};
  // Filled by the chat manager.
  std::int32_t chat_a = -1;
  std::string chat_text_a;
  std::int32_t chat_id = 0;
  std::string chat_text_b;
  std::uint8_t chat_flag_a = 0;
  std::uint8_t chat_flag_b = 0;
  std::int16_t chat_short = -1;
  std::uint32_t created_ms = 0;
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
};

// A skill definition from the static-data tables.
class CSkill {
 public:
  virtual ~CSkill() = default;
  std::string name;
  std::int32_t level = 0;
  bool flag = false;
  std::uint8_t kind = 0;
};

struct NpcType {
  std::int16_t sprite_type = 0;
  std::string name;
  std::uint8_t present = 0;
  std::uint8_t kind = 0;
};

struct TimedEvent {
  std::uint8_t active = 0;
  std::uint32_t end_ms = 0;
};

struct Camera {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t target_x = 0;
  std::int32_t target_y = 0;
  std::uint32_t last_update_ms = 0;

  // Moves toward the target, easing small moves and snapping big ones.
  void ease(std::uint32_t now_ms);
};

struct PendingMove {
  std::uint16_t request_a = 0;
  std::uint16_t request_b = 0;
  std::int16_t tile_x = 0;
  std::int16_t tile_y = 0;
  std::int32_t value = 0;
};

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
