// STUB: replaced by the tutorial file reader.
#include "client/windows/tutorial/navi.h"

namespace qm::client::navi {

void ensure_loaded() { state().loaded = true; }
int step_count() { return static_cast<int>(state().steps.size()); }
int city_map_count() { return static_cast<int>(state().city_maps.size()); }
NaviAdvance parse_advance(const std::string&) { return NaviAdvance::next; }
NaviGate parse_gate(const std::string&) { return NaviGate::open; }
void parse_focus(const std::string&, NaviStep&) {}
WindowId dialog_id_from_name(const std::string&) { return 0; }

}  // namespace qm::client::navi
