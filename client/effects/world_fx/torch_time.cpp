/*
 * Takes the remaining time straight from the torch's durability, ignoring the game.
 */
#include "client/effects/world_fx/torch_time.h"

#include "client/windows/items/item.h"

int torch_time_left(const CGame& /*game*/, const CItem& torch) { return torch.durability; }
