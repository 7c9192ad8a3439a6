// Moves screenshots of the older layout, which were written straight into
// "save", into "save/Screenshots"; once per start, on its own thread.
#pragma once

// One pass; nothing is ever deleted and an existing target is never replaced.
void take_screenshot_tidy();

// Thread entry: one pass, then the thread ends.
void screenshot_tidy_thread(void* argument);

// Starts the pass as a detached thread; false (logged) when no thread could be
// made, which start-up does not depend on.
bool start_screenshot_tidy_worker();
