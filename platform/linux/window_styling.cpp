// No desktop service here offers these; each call is accepted and does nothing.
#include "platform/window_styling.h"

#include <atomic>

namespace platform {
namespace {
std::atomic<int> g_ime_disabled{0};
}  // namespace

void disable_ime() { ++g_ime_disabled; }
int ime_disable_count() { return g_ime_disabled.load(); }

void begin_timer_period(unsigned) {}
void end_timer_period(unsigned) {}

void set_caption_colours(NativeWindow, std::uint32_t, std::uint32_t, std::uint32_t) {}

void add_window_buttons(NativeWindow) {}

}  // namespace platform
