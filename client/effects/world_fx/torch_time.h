// Time left on a torch.
#pragma once

class CGame;
class CItem;

// The torch's remaining seconds. The lit-torch clock does not exist yet, so
// this is the instance's durability.
int torch_time_left(const CGame& game, const CItem& torch);
