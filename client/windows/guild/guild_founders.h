// The create form's founding members: adding a typed name (cleaned, tested
// and invited at once) and the colour each founder's answer gives it.
#pragma once

#include <cstdint>
#include <string>

#include "client/render/render_types.h"

struct GuildState;

// Founder names travel in 11-byte fields; a longer name is cut before it is
// listed, so the server's echo of it finds its status.
inline constexpr std::size_t kFounderNameChars = 10;
// An unanswered invitation turns amber once it has waited this long.
inline constexpr std::uint32_t kFounderWaitMs = 3000;

// Green accepted (0), amber busy (254) or long unanswered (255 or no answer
// yet), dim just sent, light red any refusal.
qm::shared::render::RgbaColor founder_colour(const GuildState& state, const std::string& name, std::uint32_t now_ms);
