/*
 * Scans the text byte by byte and stops at the first one above 0xE2.
 */
#include "client/ui/frontend/login_look/front_end_text.h"

int font_for_text(int font, const char* text) {
  if (text == nullptr) return font;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p) {
    if (*p > 0xE2) return 0;
  }
  return font;
}
