// The modal dialog in which the user names a new model repository.
#pragma once

#include <QDialog>
#include <QString>

class Ui_AddNewRepoDialog;

class AddNewRepoDialog : public QDialog {
  Q_OBJECT
 public:
  explicit AddNewRepoDialog(QWidget* parent = nullptr);
  ~AddNewRepoDialog() override;

  // The texts exactly as typed.
  QString name() const;
  QString url() const;

 private:
  Ui_AddNewRepoDialog* ui;
};
