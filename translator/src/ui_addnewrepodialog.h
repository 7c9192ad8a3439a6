// Form of the add-repository dialog: a description, name and URL fields, and
// OK / Cancel.
#pragma once

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

// Builds the dialog's widgets in a two-column grid, labels on the left and fields on the right,
// and wires OK and Cancel to accept and reject. setupUi must run once before any member is used,
// and it calls retranslateUi for the visible texts. The URL is not checked here; whoever runs the
// dialog reads it from URLLine.
class Ui_AddNewRepoDialog {
 public:
  // The pointers do not own anything: the widgets are children of the dialog and are destroyed
  // with it.
  QGridLayout* gridLayout = nullptr;
  QLabel* Description = nullptr;
  QLabel* NameLbl = nullptr;
  QLineEdit* nameLine = nullptr;
  QLabel* URLLbl = nullptr;
  QLineEdit* URLLine = nullptr;
  QDialogButtonBox* buttonBox = nullptr;

  void setupUi(QDialog* dialog) {
    // A name the caller has already set is kept.
    if (dialog->objectName().isEmpty()) dialog->setObjectName(QStringLiteral("AddNewRepoDialog"));
    dialog->resize(706, 214);
    gridLayout = new QGridLayout(dialog);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    Description = new QLabel(dialog);
    Description->setObjectName(QStringLiteral("Description"));
    Description->setWordWrap(true);
    // Spans both columns, so the wrapped text uses the full width above the fields.
    gridLayout->addWidget(Description, 0, 0, 1, 2);
    NameLbl = new QLabel(dialog);
    NameLbl->setObjectName(QStringLiteral("NameLbl"));
    gridLayout->addWidget(NameLbl, 1, 0);
    nameLine = new QLineEdit(dialog);
    nameLine->setObjectName(QStringLiteral("nameLine"));
    gridLayout->addWidget(nameLine, 1, 1);
    URLLbl = new QLabel(dialog);
    URLLbl->setObjectName(QStringLiteral("URLLbl"));
    gridLayout->addWidget(URLLbl, 2, 0);
    URLLine = new QLineEdit(dialog);
    URLLine->setObjectName(QStringLiteral("URLLine"));
    gridLayout->addWidget(URLLine, 2, 1);
    buttonBox = new QDialogButtonBox(dialog);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    buttonBox->setOrientation(Qt::Horizontal);
    buttonBox->setStandardButtons(QDialogButtonBox::Cancel | QDialogButtonBox::Ok);
    gridLayout->addWidget(buttonBox, 3, 1);

    // Runs after the last widget is created, because it dereferences the labels and fields.
    retranslateUi(dialog);
    QObject::connect(buttonBox, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttonBox, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    QMetaObject::connectSlotsByName(dialog);
  }

  // Can be called again after a language change; it replaces texts and tooltips but not what was
  // typed. The context name must match the one in the translation files.
  void retranslateUi(QDialog* dialog) {
    auto tr = [](const char* text) { return QCoreApplication::translate("AddNewRepoDialog", text); };
    dialog->setWindowTitle(tr("Add new model"));
    Description->setText(
        tr("<html><head/><body><p>Enter the name and URL to the external repository's models.json.</p><p>The new "
           "models will appear in the language selection drop-down.</p></body></html>"));
    NameLbl->setText(tr("Name:"));
    nameLine->setToolTip(tr("<html><head/><body><p>Enter the name to use for the new repository.</p></body></html>"));
    URLLbl->setText(tr("URL:"));
    URLLine->setToolTip(
        tr("<html><head/><body><p>Enter the URL to the new repository.<br/>Usually it will have the format of "
           "<span style=\" font-style:italic;\">https://models.example.org/model.json</span></p></body></html>"));
  }
};
