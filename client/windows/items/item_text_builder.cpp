#include "client/windows/items/item_text_builder.h"

ItemTextBuilder& ItemTextBuilder::instance() {
  static ItemTextBuilder builder;
  return builder;
}
