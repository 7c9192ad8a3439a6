// The add-repository dialog over its form.
#include "addnewrepodialog.h"

#include "ui_addnewrepodialog.h"

// Fills the dialog from its generated form, hands out the live text of its two line edits and owns
// the form object.
AddNewRepoDialog::AddNewRepoDialog(QWidget* parent) : QDialog(parent), ui(new Ui_AddNewRepoDialog) {
  ui->setupUi(this);
}

AddNewRepoDialog::~AddNewRepoDialog() { delete ui; }

QString AddNewRepoDialog::name() const { return ui->nameLine->text(); }

QString AddNewRepoDialog::url() const { return ui->URLLine->text(); }
