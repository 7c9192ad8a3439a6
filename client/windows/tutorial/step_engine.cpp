// STUB: replaced by the step engine.
#include "client/windows/tutorial/navi.h"

namespace qm::client::navi {

void update(CGame&) {}
bool is_running() { return false; }
bool on_click(CGame&, int, int) { return false; }
bool on_right_click(CGame&, int, int) { return false; }
void on_progress_notify(const qm::common::MessageReader&) {}
void send_progress(CGame&, int, ProgressValue) {}
bool gate_passes(const CGame&, const NaviStep&) { return false; }
void advance_step(CGame&) {}
void minimize(CGame&) {}
void restore() {}
void on_step_entered(CGame&) {}
std::uint32_t step_duration_ms() { return 5000; }
int learned_spell_count(const CGame&) { return 0; }
int npc_menu_owner_type(const CGame&) { return 0; }
bool place_below_bubble(CGame&, int, int, int&, int&) { return false; }
int guide_map_marks(const CGame&, GuideMapMark*, int) { return 0; }
bool blocks_world_clicks(CGame&) { return false; }

}  // namespace qm::client::navi
