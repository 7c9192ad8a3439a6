// A tool button showing a colour swatch that opens the colour dialog.
#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QToolButton>

class ColorWell : public QToolButton {
  Q_OBJECT
 public:
  explicit ColorWell(QWidget* parent = nullptr);

  // Stores the colour without announcing it.
  void setColor(QColor color);
  QColor color() const { return color_; }

 signals:
  void colorSelected(QColor color);

 public slots:
  void openColorDialog();
  void updateColor(QColor color);
  void updateSwatch(QColor color);

 private:
  QColor color_;
  QIcon swatchIcon_;
  QPixmap swatch_;
};
