// ui_font.cpp -- the glyph atlas and text drawing.
#include "ui/ui.h"

void font_init(void) {}
void font_preload(void) {}
