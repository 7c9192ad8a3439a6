// Taking a worn item off, as the bag and the character window both do it
// before the server answers: the request 2570, the sound, the worn flags and
// the shown look of the position cleared at once.
#pragma once

class IDialogBox;

// `equip_index` is the equipment entry the item occupies (14 for quiver
// items, else its position), `position` its definition's position.
void take_off_worn_item(IDialogBox& window, int slot, int equip_index, int position);

// Whether an item id is one of the stat accessories whose bonus follows them.
bool is_stat_accessory(int id);
