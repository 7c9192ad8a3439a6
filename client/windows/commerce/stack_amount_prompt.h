// The amount prompt as the trade window and the warehouse open it for a
// dropped stack: beside the mouse, aimed at the cell next to the player so
// the confirmation's distance check passes, with the purpose code the
// confirmation acts on.
#pragma once

#include <cstdint>

class CItem;
class IDialogBox;

void open_stack_amount_prompt(IDialogBox& opener, std::int32_t purpose, int inventory_slot, const CItem& stack);
