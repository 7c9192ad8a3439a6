#include "client/world/event_status_hud.h"

// Nothing of the event HUD is drawn yet.
void draw_event_status_hud(Screen_OnGame&) {}
void draw_survival_hud(Screen_OnGame&) {}
void draw_waiting_for_server(Screen_OnGame&) {}
void draw_timed_notices(Screen_OnGame&) {}
void draw_derozuraz_counters(Screen_OnGame&) {}
