/*
 * Holds one program-wide list per entry type, each built on the first call of its accessor, and
 * registers a single callback that empties all three.
 */
#include "client/windows/stores/server_list_stores.h"

#include "client/base/static_reset.h"

ServerListStore<AlchemyRecipeEntry>& alchemy_recipe_store() {
  static ServerListStore<AlchemyRecipeEntry> store;
  return store;
}

ServerListStore<TeleportDestinationEntry>& teleport_destination_store() {
  static ServerListStore<TeleportDestinationEntry> store;
  return store;
}

ServerListStore<ScheduledEventEntry>& scheduled_event_store() {
  static ServerListStore<ScheduledEventEntry> store;
  return store;
}

namespace {
// A further store needs its own clear here, or its entries survive the reset.
[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] {
  alchemy_recipe_store().clear();
  teleport_destination_store().clear();
  scheduled_event_store().clear();
});
}  // namespace
