// STUB: replaced by the guide's window operations.
#include "client/windows/tutorial/navi.h"

namespace qm::client::navi {

bool dialog_is_shown(CGame&, WindowId) { return false; }
void set_dialog_shown(CGame&, WindowId, bool) {}
void close_tracked_dialog(CGame&) {}

}  // namespace qm::client::navi
