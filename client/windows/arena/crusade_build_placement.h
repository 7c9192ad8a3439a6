// The crusade structure placement, which takes the next map click while on.
#pragma once

// Least form: no placement is ever started yet.
bool crusade_build_placement_active();
// Ends the placement and reopens the crusade constructor window.
void cancel_crusade_build_placement();
