// A table view with a type-to-filter bar floating over its bottom edge.
#pragma once

#include <QTableView>

class QFrame;
class QLineEdit;
class QPushButton;

class FilterTableView : public QTableView {
  Q_OBJECT
 public:
  explicit FilterTableView(QWidget* parent = nullptr);

 signals:
  void filterTextChanged(QString text);

 public slots:
  void showFilterFrame();
  void hideFilterFrame();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QFrame* filterFrame_;
  QLineEdit* filterEdit_;
  QPushButton* closeButton_;
};
