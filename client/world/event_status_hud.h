// The event boards and bars the game screen lays over the world: who is
// being watched, the kill and team tables, the flag and faction bars, the
// survival panel, the server wait line and the short notice feed.
#pragma once

class Screen_OnGame;

void draw_event_status_hud(Screen_OnGame& screen);
void draw_survival_hud(Screen_OnGame& screen);
void draw_waiting_for_server(Screen_OnGame& screen);
void draw_timed_notices(Screen_OnGame& screen);
void draw_derozuraz_counters(Screen_OnGame& screen);
