// A recording renderer whose invasion sheets exist (160 x 100: 10-pixel
// cells) and that keeps every picture drawn from them next to the boxes.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "tests/client/world/hud/hud_recorders.h"

namespace qm::test {

struct SheetDraw {
  std::string sheet;  // "faces" or "busts"
  float x, y, w, h;
  int column, row;
  qm::shared::render::RgbaColor colour;
};

class SheetRecorder : public BoxRecorder {
 public:
  static constexpr const char* kFaces = "sprites/interface/invasion_faces.png";
  static constexpr const char* kBusts = "sprites/interface/invasion_busts.png";

  bool get_image_size(const char* path, std::int32_t* w, std::int32_t* h) override {
    ++size_asks;
    if (!sheets_present || !is_sheet(path)) return false;
    *w = sheet_width;
    *h = sheet_height;
    return true;
  }
  void draw_image(const char* path, float x, float y, float w, float h, std::int32_t sx,
                  std::int32_t sy, std::int32_t, std::int32_t,
                  const qm::shared::render::RgbaColor* c, bool, bool, const char*, float,
                  float) override {
    if (!is_sheet(path)) return;
    sheet_draws.push_back({std::strcmp(path, kFaces) == 0 ? "faces" : "busts", x, y, w, h, sx / 10,
                           sy / 10, c != nullptr ? *c : qm::shared::render::RgbaColor{}});
  }
  void clear() {
    boxes.clear();
    sheet_draws.clear();
  }
  // The cells drawn, as (column, row) pairs in order.
  std::vector<std::pair<int, int>> cells() const {
    std::vector<std::pair<int, int>> out;
    for (const auto& d : sheet_draws) out.emplace_back(d.column, d.row);
    return out;
  }

  bool sheets_present = true;
  int sheet_width = 160;
  int sheet_height = 100;
  int size_asks = 0;
  std::vector<SheetDraw> sheet_draws;

 private:
  static bool is_sheet(const char* path) {
    return path != nullptr && (std::strcmp(path, kFaces) == 0 || std::strcmp(path, kBusts) == 0);
  }
};

}  // namespace qm::test
