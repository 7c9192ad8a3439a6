// Emptying the living object of one map cell, as the world drawing does when
// it drops an object it no longer trusts.
#pragma once

struct MapCell;

// Empties the cell's living object: ids and type 0, NPC type -1, name, blocks,
// action arguments and status cleared, animation and slide cleared. The text
// slot is forgotten, not released; the corpse and the ground stay.
void clear_object_record(MapCell& cell);
