#include "client/gm/notices/map_closed_notice.h"

namespace gm_notices {

MapClosedNotice& map_closed_notice() {
  static MapClosedNotice notice;
  return notice;
}

void show_map_closed_notice(const std::string&, const std::string&, bool) {}
void draw_map_closed_notice(CGame&) {}
bool draw_map_closed_picture(CGame&, float, float, float, float) { return false; }
bool map_closed_notice_click(int, int) { return false; }

}  // namespace gm_notices
