// Least form: the marks are not drawn yet, so there is nothing to keep.
#include "client/effects/path_marks.h"

void show_click_mark(int, int) {}
void fade_path_marks() {}
void update_path_marks() {}
