// Window helpers the back end borrows from the asset side: refresh rate, window
// buttons and the aspect-lock hook on a titled window.
#pragma once

#include "platform/window_styling.h"

namespace qm::shared::render {

// Refresh rate of the current display mode in hertz; 60 when unknown.
int get_refresh_rate();

// System menu, minimise and maximise boxes for a titled window.
void add_window_buttons(platform::NativeWindow window);

// Puts the aspect lock on `window`, taking it off the window that had it.
// Nothing for a null handle or the window that already has it.
void subclass_window(platform::NativeWindow window);

// Takes the aspect lock off `window` when it has it.
void unsubclass_window(platform::NativeWindow window);

// The window that has the aspect lock now, 0 when none.
platform::NativeWindow subclassed_window();

}  // namespace qm::shared::render
