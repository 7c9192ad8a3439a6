/*
 * Copies the opening arguments into the manufacture window's fields, then passes them on to
 * IDialogBox.
 */
#include "client/windows/items/workbench_windows.h"

bool DialogBox_Manufacture::on_enable(int new_type, std::int64_t value1, int value2,
                                      const char* text) {
  type = new_type;
  first_value = value1;
  second_value = value2;
  return IDialogBox::on_enable(new_type, value1, value2, text);
}
