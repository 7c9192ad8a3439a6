/*
 * Reports no active placement and makes cancelling do nothing.
 */
#include "client/windows/arena/crusade_build_placement.h"

bool crusade_build_placement_active() { return false; }
void cancel_crusade_build_placement() {}
