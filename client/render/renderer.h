// The one drawing interface of the client.
#pragma once

#include <cstdint>

#include "client/render/window_event_handler.h"

namespace qm::shared::render {

class IRenderer {
 public:
  virtual ~IRenderer() = default;

  virtual bool init(NativeHandle window) = 0;
  virtual void set_fullscreen(bool on) = 0;
  virtual bool is_fullscreen() const = 0;
  virtual void apply_display_mode(NativeHandle window) = 0;
  virtual void set_stretch(bool on) = 0;
  virtual bool is_stretch() const = 0;
  virtual void begin_frame() = 0;
  virtual void present() = 0;
  // Presents unless the limiter skipped this frame; always answers false.
  virtual bool present_if_drawn() = 0;
  virtual bool is_frame_active() const = 0;
  virtual std::uint32_t get_fps() const = 0;
  virtual double get_frame_seconds() const = 0;
  virtual double get_frame_ms() const = 0;
};

}  // namespace qm::shared::render
