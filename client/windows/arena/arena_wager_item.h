// A wagered item as the duel room shows it: its picture in a wager slot and
// its tooltip, both built from the server's wager record alone.
#pragma once

class CGame;
class CItem;
class ItemTooltip;
struct ArenaWagerItem;

// False (the tooltip untouched) for an id below 0 or one the item table does
// not define; `definition` is set to the definition when found.
bool build_wager_item_tooltip(const CGame& game, const ArenaWagerItem& item, ItemTooltip& tooltip,
                              const CItem*& definition);

// The item's picture at (x, y), tinted by its palette colour; nothing for an
// unknown id or a missing picture.
void draw_wager_item_icon(const CGame& game, const ArenaWagerItem& item, int x, int y);
