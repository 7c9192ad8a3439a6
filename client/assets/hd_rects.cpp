#include "client/assets/hd_rects.h"

#include <algorithm>

namespace qm::shared::sprite {

float hd_subframe_phase = 0.0f;

float set_draw_word(const float* phase) {
  if (phase != nullptr) hd_subframe_phase = *phase;
  return hd_subframe_phase;
}

namespace {
std::vector<HdRectChoice>* g_capture_list = nullptr;
float g_capture_phase = 0.0f;
}  // namespace

int hd_rect_for_phase(int rect_count, int frame_count, int frame, float phase) {
  if (rect_count <= 0 || frame_count <= 0) return 0;
  const float p = std::clamp(phase, 0.0f, 0.999f);
  const float v = (static_cast<float>(frame) + p) * static_cast<float>(rect_count) /
                  static_cast<float>(frame_count);
  const int i = static_cast<int>(v);
  return std::clamp(i, 0, rect_count - 1);
}

int select_hd_rect_index(int rect_count, int frame_count, int frame) {
  const int i = hd_rect_for_phase(rect_count, frame_count, frame, hd_subframe_phase);
  if (g_capture_list != nullptr && hd_subframe_phase == g_capture_phase) {
    const bool known = std::any_of(g_capture_list->begin(), g_capture_list->end(),
                                   [&](const HdRectChoice& c) {
                                     return c.rect_count == rect_count &&
                                            c.frame_count == frame_count && c.frame == frame;
                                   });
    if (!known) g_capture_list->push_back({rect_count, frame_count, frame, i});
  }
  return i;
}

HdRectCapture::HdRectCapture(std::vector<HdRectChoice>& list, float phase) {
  list.clear();
  g_capture_list = &list;
  g_capture_phase = phase;
}

HdRectCapture::~HdRectCapture() { g_capture_list = nullptr; }

bool hd_capture_still_valid(const std::vector<HdRectChoice>& list, float phase) {
  return std::all_of(list.begin(), list.end(), [&](const HdRectChoice& c) {
    return hd_rect_for_phase(c.rect_count, c.frame_count, c.frame, phase) == c.rect;
  });
}

}  // namespace qm::shared::sprite
