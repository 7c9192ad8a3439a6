// The traps laid on the map (the game's list) and the hunt board's counts
// (the screen's copy of the server's hunt state).
#pragma once

struct TrapListState {};

struct HuntBoardState {};
