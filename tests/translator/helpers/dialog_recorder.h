// Stands in for the window's modal dialogs: records every box and answers
// from a queue, so widget tests never block on a modal loop.
#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

#include "dialogseams.h"

namespace gm_test {

struct RecordedBox {
  QMessageBox::Icon icon;
  QString title;
  QString text;
  QMessageBox::StandardButtons buttons;
};

class DialogRecorder {
 public:
  DialogRecorder() {
    GlossmillDialogs::Hooks& h = GlossmillDialogs::hooks();
    h.messageBox = [this](QWidget*, QMessageBox::Icon icon, const QString& title, const QString& text,
                          QMessageBox::StandardButtons buttons) {
      boxes << RecordedBox{icon, title, text, buttons};
      return answers.isEmpty() ? QMessageBox::NoButton : answers.takeFirst();
    };
    h.openFileNames = [this](QWidget*, const QString& caption, const QString& filter) {
      fileCaptions << caption + QLatin1Char('|') + filter;
      return files;
    };
    h.color = [this](const QColor& initial, QWidget*) {
      colorInitials << initial;
      return color;
    };
    h.font = [this](const QFont& initial) { return font.value_or(initial); };
    h.newRepository = [this](QWidget*, QString* name, QString* url) {
      if (!repository) return false;
      *name = repository->first;
      *url = repository->second;
      return true;
    };
  }
  ~DialogRecorder() { GlossmillDialogs::restoreDefaults(); }
  DialogRecorder(const DialogRecorder&) = delete;
  DialogRecorder& operator=(const DialogRecorder&) = delete;

  QStringList titles() const {
    QStringList out;
    for (const RecordedBox& box : boxes) out << box.title;
    return out;
  }

  QList<RecordedBox> boxes;
  QList<QMessageBox::StandardButton> answers;  // then NoButton, as if closed
  QStringList files;
  QStringList fileCaptions;
  QColor color;  // invalid: cancelled
  QList<QColor> colorInitials;
  std::optional<QFont> font;
  std::optional<std::pair<QString, QString>> repository;  // name and URL typed, or cancelled
};

}  // namespace gm_test
