// The crusade duties the server gives a citizen, and which role window
// serves each one when the HUD's crusade button is pressed.
#pragma once

#include <cstdint>

inline constexpr int kCrusadeDutyNone = 0;
inline constexpr int kCrusadeDutySoldier = 1;
inline constexpr int kCrusadeDutyCommander = 2;
inline constexpr int kCrusadeDutyConstructor = 3;

// The duty as the crusade-mode notification sends it; a value outside the
// known duties is logged and taken as no duty.
int crusade_duty_from_wire(std::int32_t raw);
// The role window of a duty: 38 soldier, 36 commander, 37 constructor; 0 for
// no duty or an unknown one.
int crusade_duty_window(int duty);
