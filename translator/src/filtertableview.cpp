// The filter bar of the model table: shown by Find, hidden by Cancel or its
// close button, and kept 8 pixels clear of the view's edges.
#include "filtertableview.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>

// Turns what is typed into the bar into filterTextChanged; the view itself filters nothing and
// leaves that to whoever listens. Hiding the bar sends an empty text but keeps the typed one in
// the field, and showing it again sends the kept text once more, so the listener's filter follows
// the bar's visibility. The bar is a child placed over the view, outside any layout, so each paint
// positions it anew.
FilterTableView::FilterTableView(QWidget* parent)
    : QTableView(parent),
      filterFrame_(new QFrame(this)),
      filterEdit_(new QLineEdit(filterFrame_)),
      closeButton_(new QPushButton(filterFrame_)) {
  filterFrame_->setObjectName(QStringLiteral("filterFrame"));
  filterEdit_->setObjectName(QStringLiteral("filterEdit"));
  filterFrame_->setFrameShape(QFrame::Box);
  filterFrame_->setAutoFillBackground(true);
  connect(filterEdit_, &QLineEdit::textChanged, this, &FilterTableView::filterTextChanged);
  closeButton_->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
  connect(closeButton_, &QPushButton::clicked, this, &FilterTableView::hideFilterFrame);

  auto* layout = new QHBoxLayout(filterFrame_);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addWidget(filterEdit_, 1);
  layout->addWidget(closeButton_, 0);

  auto* find = new QShortcut(QKeySequence::Find, this, nullptr, nullptr, Qt::WindowShortcut);
  connect(find, &QShortcut::activated, this, &FilterTableView::showFilterFrame);
  auto* cancel = new QShortcut(QKeySequence::Cancel, filterFrame_, nullptr, nullptr, Qt::WindowShortcut);
  connect(cancel, &QShortcut::activated, this, &FilterTableView::hideFilterFrame);

  filterFrame_->hide();
}

void FilterTableView::showFilterFrame() {
  filterFrame_->show();
  filterEdit_->setFocus(Qt::PopupFocusReason);
  if (!filterEdit_->text().isEmpty()) {
    // Selected so that the next key typed replaces the kept text.
    filterEdit_->selectAll();
    emit filterTextChanged(filterEdit_->text());
  }
}

void FilterTableView::hideFilterFrame() {
  filterFrame_->hide();
  if (!filterEdit_->text().isEmpty()) emit filterTextChanged(QString());
}

void FilterTableView::paintEvent(QPaintEvent* event) {
  QTableView::paintEvent(event);
  const int h = filterFrame_->sizeHint().height();
  // In a view of 400 by 200 with a hint 30 high, the bar starts at x 8, y 162 and is 384 wide.
  filterFrame_->setGeometry(8, height() - 8 - h, width() - 16, h);
}
