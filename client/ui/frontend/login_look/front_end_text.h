// Font choice for front-end texts the numbered fonts cannot show.
#pragma once

// `font`, or 0 (the default font) when the text holds a byte above 0xE2:
// scripts the numbered fonts lack.
int font_for_text(int font, const char* text);
