/*
 * Runs the main loop and passes window callbacks on. Callers set a window and call initialize()
 * before run(), which opens the window, starts the derived class and repeats one cycle: check for
 * a quit signal, begin the input frame, pump window events, call on_run. Keys go both to the input
 * object and to on_key, the mouse goes to the input object alone, and close, focus and resize
 * become WindowEvents.
 */
#include "client/core/application.h"

#include <string>

#include "client/base/logger.h"
#include "client/render/backend.h"
#include "client/render/input.h"
#include "platform/quit_signals.h"

namespace qm::shared::render {

bool application::initialize() {
  if (window == nullptr) return false;
  if (!on_initialize()) return false;
  initialised = true;
  return true;
}

int application::run() {
  if (!open_window()) {
    show_message_box("ERROR", "Failed to create window!");
    on_uninitialize();
    return 1;
  }
  // A window that failed to open is gone; follow the back end's instance.
  window = get_window();
  // From here on a window is open, so a failed start has to destroy it too, after the derived
  // class has cleaned up.
  if (!on_start()) {
    on_uninitialize();
    destroy_window();
    return 1;
  }
  running = true;
  window->set_event_handler(this);
  window->show();
  while (running) {
    // A termination signal ends the loop as a closed window does where no
    // logout has to run first: after the frame, through the full shut-down.
    if (const int signal_number = platform::quit_signal_received()) {
      // Cleared once taken, so the same signal is not found pending again.
      platform::clear_quit_signal();
      qm::logger::write(0, qm::logger::log,
                        std::string("[main] ") + platform::quit_signal_name(signal_number) +
                            " received: quitting");
      running = false;
      break;
    }
    // Comes before process_events because the callbacks below feed the input object; on_run then
    // sees the events of its own frame.
    if (IInput* input = get_input()) input->begin_frame();
    if (!window->process_events()) {
      running = false;
      break;
    }
    on_run();
  }
  // Detached before the derived class cleans up, so that window callbacks no longer reach it
  // during the shut-down.
  window->set_event_handler(nullptr);
  on_uninitialize();
  destroy_window();
  window = nullptr;
  initialised = false;
  return 0;
}

// A default WindowEvent has the kind closed. This does not clear `running`; the loop ends through
// process_events, a signal or the derived class.
void application::on_close() { on_event(WindowEvent{}); }

void application::on_focus(bool gained) { on_event(WindowEvent::focus(gained)); }

void application::on_resize(int width, int height) { on_event(WindowEvent::resized(width, height)); }

void application::on_key_down(int key) {
  if (IInput* input = get_input()) input->feed_key_down(key);
  on_key(key, true);
}

void application::on_key_up(int key) {
  if (IInput* input = get_input()) input->feed_key_up(key);
  on_key(key, false);
}

void application::on_mouse_move(int x, int y) {
  if (IInput* input = get_input()) input->feed_mouse_position(x, y);
}

void application::on_mouse_down(int button, int x, int y) {
  if (IInput* input = get_input()) {
    // The position goes in before the button, so the press is recorded where it happened.
    input->feed_mouse_position(x, y);
    input->feed_mouse_down(button);
  }
}

void application::on_mouse_up(int button, int x, int y) {
  if (IInput* input = get_input()) {
    input->feed_mouse_position(x, y);
    input->feed_mouse_up(button);
  }
}

void application::on_mouse_wheel(int delta, int x, int y) {
  if (IInput* input = get_input()) {
    input->feed_mouse_position(x, y);
    input->feed_wheel(delta);
  }
}

bool application::on_message(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) {
  return on_native_message(message, wparam, lparam);
}

}  // namespace qm::shared::render
