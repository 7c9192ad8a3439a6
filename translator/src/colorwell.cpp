// The colour well: swatch icon, and the dialog pick that announces a colour.
#include "colorwell.h"

#include "dialogseams.h"

ColorWell::ColorWell(QWidget* parent) : QToolButton(parent), swatch_(16, 16) {
  updateSwatch(color_);
  connect(this, &QToolButton::clicked, this, &ColorWell::openColorDialog);
}

void ColorWell::setColor(QColor color) {
  color_ = color;
  updateSwatch(color_);
}

void ColorWell::openColorDialog() { updateColor(GlossmillDialogs::color(color_, this)); }

void ColorWell::updateColor(QColor color) {
  if (!color.isValid()) return;
  setColor(color);
  emit colorSelected(color_);
}

void ColorWell::updateSwatch(QColor color) {
  swatch_.fill(color);
  swatchIcon_ = QIcon(swatch_);
  setIcon(swatchIcon_);
}
