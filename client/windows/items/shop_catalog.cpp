#include "client/windows/items/shop_catalog.h"

ShopCatalog& ShopCatalog::instance() {
  static ShopCatalog service;
  return service;
}
