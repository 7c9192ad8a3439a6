// The real modal dialogs behind the window's dialog hooks.
#include "dialogseams.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>

#include "addnewrepodialog.h"

namespace GlossmillDialogs {
namespace {

Hooks defaultHooks() {
  Hooks h;
  h.messageBox = [](QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
                    QMessageBox::StandardButtons buttons) {
    QMessageBox box(icon, title, text, buttons, parent);
    box.setDefaultButton(QMessageBox::NoButton);
    return static_cast<QMessageBox::StandardButton>(box.exec());
  };
  h.openFileNames = [](QWidget* parent, const QString& caption, const QString& filter) {
    return QFileDialog::getOpenFileNames(parent, caption, QString(), filter);
  };
  h.color = [](const QColor& initial, QWidget* parent) { return QColorDialog::getColor(initial, parent); };
  h.font = [](const QFont& initial) {
    bool ok = false;
    return QFontDialog::getFont(&ok, initial);
  };
  h.newRepository = [](QWidget* parent, QString* name, QString* url) {
    AddNewRepoDialog dialog(parent);
    if (dialog.exec() != QDialog::Accepted) return false;
    *name = dialog.name();
    *url = dialog.url();
    return true;
  };
  return h;
}

}  // namespace

Hooks& hooks() {
  static Hooks live = defaultHooks();
  return live;
}

void restoreDefaults() { hooks() = defaultHooks(); }

QMessageBox::StandardButton messageBox(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                       const QString& text, QMessageBox::StandardButtons buttons) {
  return hooks().messageBox(parent, icon, title, text, buttons);
}

QStringList openFileNames(QWidget* parent, const QString& caption, const QString& filter) {
  return hooks().openFileNames(parent, caption, filter);
}

QColor color(const QColor& initial, QWidget* parent) { return hooks().color(initial, parent); }

QFont font(const QFont& initial) { return hooks().font(initial); }

bool newRepository(QWidget* parent, QString* name, QString* url) { return hooks().newRepository(parent, name, url); }

}  // namespace GlossmillDialogs
