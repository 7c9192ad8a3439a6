// Least form: the values are kept, the window itself is not built yet.
#include "client/windows/trade/npc_action_query.h"

namespace {
int g_mode = 0;
}

void DialogBox_NpcActionQuery::open_with(int mode, int, int, int, int, int, int,
                                         std::string_view) {
  g_mode = mode;
}

int DialogBox_NpcActionQuery::mode() { return g_mode; }
