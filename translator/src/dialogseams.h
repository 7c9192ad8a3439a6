// Modal boxes and the standard file, colour and font dialogs of the window,
// reached through replaceable hooks so tests can answer them without a modal loop.
#pragma once

#include <QColor>
#include <QFont>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace GlossmillDialogs {

struct Hooks {
  // A box with `buttons` and no default button; returns the button chosen.
  std::function<QMessageBox::StandardButton(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                            const QString& text, QMessageBox::StandardButtons buttons)>
      messageBox;
  std::function<QStringList(QWidget* parent, const QString& caption, const QString& filter)> openFileNames;
  // An invalid colour when cancelled.
  std::function<QColor(const QColor& initial, QWidget* parent)> color;
  // The initial font when cancelled.
  std::function<QFont(const QFont& initial)> font;
  // The add-repository dialog; false when it was not accepted.
  std::function<bool(QWidget* parent, QString* name, QString* url)> newRepository;
};

// The live hooks; by default they open the real dialogs.
Hooks& hooks();
// Puts the real dialogs back.
void restoreDefaults();

QMessageBox::StandardButton messageBox(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                       const QString& text, QMessageBox::StandardButtons buttons);
inline void warning(QWidget* parent, const QString& title, const QString& text) {
  messageBox(parent, QMessageBox::Warning, title, text, QMessageBox::Ok);
}
inline bool askYesNo(QWidget* parent, const QString& title, const QString& text) {
  return messageBox(parent, QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No) ==
         QMessageBox::Yes;
}
QStringList openFileNames(QWidget* parent, const QString& caption, const QString& filter);
QColor color(const QColor& initial, QWidget* parent);
QFont font(const QFont& initial);
bool newRepository(QWidget* parent, QString* name, QString* url);

}  // namespace GlossmillDialogs
