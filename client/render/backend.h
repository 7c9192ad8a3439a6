// The one live instance of each back-end object, and the functions that make,
// bind and delete them. Everything here runs on the main thread.
#pragma once

#include "client/render/input.h"
#include "client/render/renderer.h"
#include "client/render/window.h"

namespace qm::shared::render {

// Replaces the back end with the renderer of `type` (only 0 exists); any other
// type only deletes. True when a renderer exists afterwards.
bool create_renderer(int type);
void destroy_renderer();
IRenderer* get_renderer();

// Replaces the window (and its input) with a new, not yet opened one.
IWindow* create_window();
// Opens the window and binds the input and renderer to it; false (and no
// window left) when the system window cannot be made.
bool open_window();
IWindow* get_window();
void destroy_window();
IInput* get_input();

NativeHandle get_window_handle();
void close_window();
void set_window_size(unsigned width, unsigned height, bool recentre);
void set_window_borderless(bool on);
// Owned by the window when one exists; works before any window too.
int show_message_box(const char* caption, const char* text);

}  // namespace qm::shared::render
