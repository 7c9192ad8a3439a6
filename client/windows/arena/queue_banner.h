// The small banner at the top middle while the player waits in the arena
// queue: what is searched for, how long, and a round "x" box that leaves
// the queue.
#pragma once

#include <cstdint>
#include <string>

class CGame;
struct ArenaQueueRecord;

// The cancel box: 20 x 20 from (W / 2 + 164, 74).
bool queue_cancel_box_hovered(float screen_width, int mouse_x, int mouse_y);

// Seconds waited: whole seconds since the record came plus the record's own.
int queue_wait_seconds(const ArenaQueueRecord& queue, std::uint32_t arrival_ms, std::uint32_t now_ms);
// The title's 1, 2 or 3 dots, cycling every 1350 ms.
int queue_title_dots(std::uint32_t now_ms);
// "In queue 1:05 · Arena 5 · 1 VS 1 · first to 3".
std::string queue_banner_line(const ArenaQueueRecord& queue, int wait_seconds);

// Draws on the current target with the clock's now.
void draw_queue_banner(CGame& game, const ArenaQueueRecord& queue, std::uint32_t arrival_ms);

// The overlay's cancel-box step: true when the box holds the mouse while
// searching; a left press then also leaves the queue at once.
bool handle_queue_cancel_click(CGame& game);
