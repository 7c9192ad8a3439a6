// Custom cape images of other players, fetched from the server by owner id.
#pragma once

class CGame;

namespace custom_cape_cache {

void set_game(CGame* game);
CGame* game();

}  // namespace custom_cape_cache
