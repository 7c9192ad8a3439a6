// Wearing an achievement as title takes the kill title off at once; the
// server's next counters notice confirms it.
#pragma once

class CGame;

void take_off_kill_title(CGame& game);
