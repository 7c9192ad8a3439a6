// The notices on map tiles, asked before the world gets a left click.
#include "client/world/notify/notification_layer.h"

bool NotificationLayer::hit_test(int /*tile_x*/, int /*tile_y*/) const { return false; }
