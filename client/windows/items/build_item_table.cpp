// The recipe file is read once the crafting window's recipe records exist;
// until then the table stays empty, which the windows show as no recipes.
#include "client/windows/items/build_item_table.h"

BuildItemTable& BuildItemTable::instance() {
  static BuildItemTable table;
  return table;
}

void BuildItemTable::load() {}
