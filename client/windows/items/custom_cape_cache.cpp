#include "client/windows/items/custom_cape_cache.h"

namespace custom_cape_cache {
namespace {
CGame* g_game = nullptr;
}  // namespace

void set_game(CGame* game) { g_game = game; }
CGame* game() { return g_game; }

}  // namespace custom_cape_cache
