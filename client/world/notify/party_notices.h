// The party, social, title, crusade structure, Derozuraz, trap and pet
// notifications: each handler reads its payload through the bounded reader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "client/world/notify/notify_families.h"

class CGame;

// A ping on the game screen's map at the tile, with its label; nothing
// outside the game screen.
void add_map_ping(std::int16_t x, std::int16_t y, std::uint8_t kind, std::string_view label);

// Names travel in 11-byte fields and are compared over at most 11 characters.
inline constexpr std::size_t kNoticeNameWidth = 11;
bool is_own_name(const CGame& game, const std::string& name);

// ---- party (party_notices.cpp)
void notice_party_event(CGame& game, const NotifyReader& message);
void notice_party_mode(CGame& game, const NotifyReader& message);
void notice_party_invitation(CGame& game, const NotifyReader& message);
void notice_party_ping(CGame& game, const NotifyReader& message);
void notice_party_call(CGame& game, const NotifyReader& message);
void notice_target_mark(CGame& game, const NotifyReader& message);
void notice_member_positions(CGame& game, const NotifyReader& message);
// Sends a party request through the party window's 69-byte builder.
void send_party_command(CGame& game, std::uint16_t command, std::int32_t value, std::string_view name);

// ---- social (social_notices.cpp)
void notice_social(CGame& game, std::uint16_t sub_code, const NotifyReader& message);

// ---- title counters (title_notices.cpp)
void notice_title_counters(CGame& game, const NotifyReader& message);

// ---- crusade structures (crusade_structure_notices.cpp)
void notice_crusade_structures(CGame& game, const NotifyReader& message, bool final_part);
