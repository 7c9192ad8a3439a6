// The Apocalypse gate's effect: which look the gate takes, as the server
// names it. Drawing it belongs to the effect layer.
#pragma once

#include <cstdint>

std::uint8_t gate_effect_kind();
void set_gate_effect_kind(std::uint8_t kind);
