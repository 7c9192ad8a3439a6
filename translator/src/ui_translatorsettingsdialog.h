// Form of the settings dialog: the Behaviour, Languages and Repositories tabs
// with OK / Cancel.
#pragma once

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "colorwell.h"
#include "filtertableview.h"

// Builds the three-tab settings form and leaves its data to the dialog class, which fills the
// combo boxes, attaches the table models and loads the values. setupUi creates the actions, then
// each tab page from its innermost widgets outward, then the button box; after that it attaches
// the actions to the tables, sets the texts and connects signals. Object names matter here,
// because slots of the dialog are connected through them. The selection-dependent controls are
// switched by the dialog as rows are selected.
class Ui_TranslatorSettingsDialog {
 public:
  // These pointers are null until setupUi runs and own nothing: the dialog's widget tree does.
  // Deleting the form, as the dialog's destructor does, frees just this holder.
  QAction* actionRevealModel = nullptr;
  QAction* actionDeleteModel = nullptr;
  QAction* actionDeleteRepo = nullptr;
  QVBoxLayout* verticalLayout = nullptr;
  QTabWidget* tabWidget = nullptr;
  QWidget* behaviorTab = nullptr;
  // The numbered layouts follow no visible order: _1 is the Behaviour page, _2 and _4 are its
  // first two groups, _3 is the Languages page and _6 the Repositories page.
  QVBoxLayout* verticalLayout_1 = nullptr;
  QGroupBox* behaviourGroup = nullptr;
  QVBoxLayout* verticalLayout_2 = nullptr;
  QCheckBox* translateImmediatelyCheckbox = nullptr;
  QGroupBox* presentationGroup = nullptr;
  QVBoxLayout* verticalLayout_4 = nullptr;
  QHBoxLayout* horizontalLayout_2 = nullptr;
  QCheckBox* showAligmentsCheckbox = nullptr;
  ColorWell* alignmentColorButton = nullptr;
  QCheckBox* syncScrollingCheckbox = nullptr;
  QGroupBox* resourceGroup = nullptr;
  QFormLayout* formLayout_2 = nullptr;
  QLabel* coresLbl = nullptr;
  // Both combo boxes are left empty here; the dialog's constructor adds the entries, as the thread
  // choices depend on the machine.
  QComboBox* coresBox = nullptr;
  QLabel* memoryLbl = nullptr;
  QComboBox* memoryBox = nullptr;
  QCheckBox* cacheTranslationsCheckbox = nullptr;
  QWidget* modelsTab = nullptr;
  QVBoxLayout* verticalLayout_3 = nullptr;
  FilterTableView* localModelTable = nullptr;
  QHBoxLayout* horizontalLayout = nullptr;
  QPushButton* importModelButton = nullptr;
  QPushButton* deleteModelButton = nullptr;
  QPushButton* downloadButton = nullptr;
  QPushButton* getMoreButton = nullptr;
  QWidget* reposTab = nullptr;
  QVBoxLayout* verticalLayout_6 = nullptr;
  QTableView* repoTable = nullptr;
  QHBoxLayout* horizontalLayout_3 = nullptr;
  QPushButton* importRepo = nullptr;
  QPushButton* deleteRepo = nullptr;
  QDialogButtonBox* buttonBox = nullptr;

  void setupUi(QDialog* dialog) {
    if (dialog->objectName().isEmpty()) dialog->setObjectName(QStringLiteral("TranslatorSettingsDialog"));
    dialog->resize(622, 647);
    actionRevealModel = new QAction(dialog);
    actionRevealModel->setObjectName(QStringLiteral("actionRevealModel"));
    actionDeleteModel = new QAction(dialog);
    actionDeleteModel->setObjectName(QStringLiteral("actionDeleteModel"));
    // With WidgetShortcut, Del triggers the action only while the table it is added to has focus.
    // The default window-wide context would let Del offer to delete models while focus is on
    // another control of the dialog.
    actionDeleteModel->setShortcutContext(Qt::WidgetShortcut);
    actionDeleteRepo = new QAction(dialog);
    actionDeleteRepo->setObjectName(QStringLiteral("actionDeleteRepo"));

    verticalLayout = new QVBoxLayout(dialog);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    tabWidget = new QTabWidget(dialog);
    tabWidget->setObjectName(QStringLiteral("tabWidget"));

    // Behaviour.
    behaviorTab = new QWidget();
    behaviorTab->setObjectName(QStringLiteral("behaviorTab"));
    verticalLayout_1 = new QVBoxLayout(behaviorTab);
    verticalLayout_1->setObjectName(QStringLiteral("verticalLayout_1"));
    verticalLayout_1->setContentsMargins(8, 8, 8, 8);
    behaviourGroup = new QGroupBox(behaviorTab);
    behaviourGroup->setObjectName(QStringLiteral("behaviourGroup"));
    verticalLayout_2 = new QVBoxLayout(behaviourGroup);
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    translateImmediatelyCheckbox = new QCheckBox(behaviourGroup);
    translateImmediatelyCheckbox->setObjectName(QStringLiteral("translateImmediatelyCheckbox"));
    // Top alignment keeps the checkbox at its natural height at the top of the group if the group
    // is given more room.
    verticalLayout_2->addWidget(translateImmediatelyCheckbox, 0, Qt::AlignTop);
    verticalLayout_1->addWidget(behaviourGroup);

    presentationGroup = new QGroupBox(behaviorTab);
    presentationGroup->setObjectName(QStringLiteral("presentationGroup"));
    verticalLayout_4 = new QVBoxLayout(presentationGroup);
    verticalLayout_4->setObjectName(QStringLiteral("verticalLayout_4"));
    verticalLayout_4->setContentsMargins(10, 8, 10, 8);
    // Has no parent of its own until addLayout places it in the group's layout; it keeps the
    // colour button on the same line as the checkbox it belongs to.
    horizontalLayout_2 = new QHBoxLayout();
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    showAligmentsCheckbox = new QCheckBox(presentationGroup);
    showAligmentsCheckbox->setObjectName(QStringLiteral("showAligmentsCheckbox"));
    horizontalLayout_2->addWidget(showAligmentsCheckbox);
    alignmentColorButton = new ColorWell(presentationGroup);
    alignmentColorButton->setObjectName(QStringLiteral("alignmentColorButton"));
    // A minimum size keeps the colour button from being squeezed away beside a long checkbox text.
    alignmentColorButton->setMinimumSize(QSize(20, 20));
    horizontalLayout_2->addWidget(alignmentColorButton);
    verticalLayout_4->addLayout(horizontalLayout_2);
    syncScrollingCheckbox = new QCheckBox(presentationGroup);
    syncScrollingCheckbox->setObjectName(QStringLiteral("syncScrollingCheckbox"));
    verticalLayout_4->addWidget(syncScrollingCheckbox);
    verticalLayout_1->addWidget(presentationGroup);

    resourceGroup = new QGroupBox(behaviorTab);
    resourceGroup->setObjectName(QStringLiteral("resourceGroup"));
    formLayout_2 = new QFormLayout(resourceGroup);
    formLayout_2->setObjectName(QStringLiteral("formLayout_2"));
    coresLbl = new QLabel(resourceGroup);
    coresLbl->setObjectName(QStringLiteral("coresLbl"));
    coresBox = new QComboBox(resourceGroup);
    coresBox->setObjectName(QStringLiteral("coresBox"));
    // Row 0 holds the thread count and row 1 the memory size, each with its label on the left. Row
    // 2 has a field but no label, which lines the cache checkbox up with the boxes above it.
    formLayout_2->setWidget(0, QFormLayout::LabelRole, coresLbl);
    formLayout_2->setWidget(0, QFormLayout::FieldRole, coresBox);
    memoryLbl = new QLabel(resourceGroup);
    memoryLbl->setObjectName(QStringLiteral("memoryLbl"));
    memoryBox = new QComboBox(resourceGroup);
    memoryBox->setObjectName(QStringLiteral("memoryBox"));
    formLayout_2->setWidget(1, QFormLayout::LabelRole, memoryLbl);
    formLayout_2->setWidget(1, QFormLayout::FieldRole, memoryBox);
    cacheTranslationsCheckbox = new QCheckBox(resourceGroup);
    cacheTranslationsCheckbox->setObjectName(QStringLiteral("cacheTranslationsCheckbox"));
    formLayout_2->setWidget(2, QFormLayout::FieldRole, cacheTranslationsCheckbox);
    // A buddy lets a mnemonic in the label's text, including one brought in by a translation, move
    // focus to the box.
    coresLbl->setBuddy(coresBox);
    memoryLbl->setBuddy(memoryBox);
    verticalLayout_1->addWidget(resourceGroup);
    // The expanding spacer takes up spare height, so the groups stay together at the top when the
    // dialog is enlarged.
    verticalLayout_1->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    // The page was created without a parent and belongs to the tab widget from here on. Its title
    // is set in retranslateUi, as for the other two pages.
    tabWidget->addTab(behaviorTab, QString());

    // Languages.
    modelsTab = new QWidget();
    modelsTab->setObjectName(QStringLiteral("modelsTab"));
    verticalLayout_3 = new QVBoxLayout(modelsTab);
    verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
    verticalLayout_3->setContentsMargins(8, 8, 8, 8);
    localModelTable = new FilterTableView(modelsTab);
    localModelTable->setObjectName(QStringLiteral("localModelTable"));
    // Right-clicking shows a menu made from the actions added to the table near the end of
    // setupUi, so no menu code is needed.
    localModelTable->setContextMenuPolicy(Qt::ActionsContextMenu);
    // Whole-row selection is required by the dialog: selectedRows() reports a row only when its
    // full width is selected, so with single-cell selection selectedModels() would come back
    // empty.
    localModelTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    localModelTable->setShowGrid(false);
    localModelTable->verticalHeader()->setVisible(false);
    verticalLayout_3->addWidget(localModelTable);
    horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    importModelButton = new QPushButton(modelsTab);
    // This button and deleteModelButton have no slot that matches their names; the dialog's
    // constructor connects them explicitly.
    importModelButton->setObjectName(QStringLiteral("importModelButton"));
    horizontalLayout->addWidget(importModelButton);
    deleteModelButton = new QPushButton(modelsTab);
    deleteModelButton->setObjectName(QStringLiteral("deleteModelButton"));
    // Off from the start because there is no selection yet; updateModelActions sets the state from
    // then on, as it does for downloadButton.
    deleteModelButton->setEnabled(false);
    horizontalLayout->addWidget(deleteModelButton);
    downloadButton = new QPushButton(modelsTab);
    downloadButton->setObjectName(QStringLiteral("downloadButton"));
    downloadButton->setEnabled(false);
    horizontalLayout->addWidget(downloadButton);
    getMoreButton = new QPushButton(modelsTab);
    getMoreButton->setObjectName(QStringLiteral("getMoreButton"));
    horizontalLayout->addWidget(getMoreButton);
    // Takes up the spare width, so the buttons stay grouped at the left.
    horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout_3->addLayout(horizontalLayout);
    tabWidget->addTab(modelsTab, QString());

    // Repositories.
    reposTab = new QWidget();
    reposTab->setObjectName(QStringLiteral("reposTab"));
    verticalLayout_6 = new QVBoxLayout(reposTab);
    verticalLayout_6->setObjectName(QStringLiteral("verticalLayout_6"));
    verticalLayout_6->setContentsMargins(8, 8, 8, 8);
    repoTable = new QTableView(reposTab);
    repoTable->setObjectName(QStringLiteral("repoTable"));
    repoTable->setContextMenuPolicy(Qt::ActionsContextMenu);
    // As with the model table, updateRepoActions and on_deleteRepo_clicked rely on selectedRows(),
    // which needs complete rows.
    repoTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    repoTable->setShowGrid(false);
    repoTable->verticalHeader()->setVisible(false);
    verticalLayout_6->addWidget(repoTable);
    horizontalLayout_3 = new QHBoxLayout();
    horizontalLayout_3->setObjectName(QStringLiteral("horizontalLayout_3"));
    importRepo = new QPushButton(reposTab);
    // The names importRepo and deleteRepo are matched with on_importRepo_clicked and
    // on_deleteRepo_clicked, so each must change together with its slot.
    importRepo->setObjectName(QStringLiteral("importRepo"));
    horizontalLayout_3->addWidget(importRepo);
    deleteRepo = new QPushButton(reposTab);
    deleteRepo->setObjectName(QStringLiteral("deleteRepo"));
    horizontalLayout_3->addWidget(deleteRepo);
    horizontalLayout_3->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout_6->addLayout(horizontalLayout_3);
    tabWidget->addTab(reposTab, QString());

    verticalLayout->addWidget(tabWidget);
    buttonBox = new QDialogButtonBox(dialog);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    buttonBox->setOrientation(Qt::Horizontal);
    buttonBox->setStandardButtons(QDialogButtonBox::Cancel | QDialogButtonBox::Ok);
    verticalLayout->addWidget(buttonBox);

    // Adding an action to a table does two jobs: it puts the entry in the context menu, in this
    // order, and ties the shortcut to that table. The WidgetShortcut context of actionDeleteModel
    // depends on it.
    localModelTable->addAction(actionRevealModel);
    localModelTable->addAction(actionDeleteModel);
    repoTable->addAction(actionDeleteRepo);

    // Must follow the addTab calls, because the tab titles are set through indexOf, which finds a
    // page only once it has been added.
    retranslateUi(dialog);
    // accept() closes the dialog and emits accepted, the signal that the dialog class uses to
    // store the settings; reject() closes it without that signal.
    QObject::connect(buttonBox, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttonBox, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    tabWidget->setCurrentIndex(0);
    // Connects four slots of the dialog: importRepo, deleteRepo, downloadButton and getMoreButton,
    // each through its clicked signal. It finds children by object name, so it runs after the
    // whole tree is built and named.
    QMetaObject::connectSlotsByName(dialog);
  }

  // Touches texts, tooltips, titles and shortcuts but not values or selections, so it can be
  // repeated after a language change without losing edits.
  void retranslateUi(QDialog* dialog) {
    auto tr = [](const char* text) { return QCoreApplication::translate("TranslatorSettingsDialog", text); };
    dialog->setWindowTitle(tr("Settings"));
    actionRevealModel->setText(tr("Reveal folder"));
    actionDeleteModel->setText(tr("Delete"));
    // The shortcut is translated along with the text; its reach is still set by the context chosen
    // in setupUi.
    actionDeleteModel->setShortcut(QKeySequence(tr("Del")));
    actionDeleteRepo->setText(tr("Delete"));
    actionDeleteRepo->setToolTip(tr("Delete the selected Repo"));
    actionDeleteRepo->setShortcut(QKeySequence(tr("Del")));
    behaviourGroup->setTitle(tr("Behaviour"));
    translateImmediatelyCheckbox->setText(tr("Translate as I type"));
    presentationGroup->setTitle(tr("Presentation"));
    showAligmentsCheckbox->setText(tr("Highlight matching words in translation"));
    syncScrollingCheckbox->setText(tr("Scroll text input and translation simultaneously"));
    resourceGroup->setTitle(tr("Resource usage"));
    coresLbl->setText(tr("Threads"));
    memoryLbl->setText(tr("Memory per thread"));
    cacheTranslationsCheckbox->setToolTip(
        tr("When enabled, translations of sentences are \nremembered while the program is running to\nspeed up "
           "re-translation at the cost of a bit\nof memory."));
    cacheTranslationsCheckbox->setText(tr("Use translation cache"));
    // Looking the index up from the page keeps each title with its own tab even if the addTab
    // calls are reordered.
    tabWidget->setTabText(tabWidget->indexOf(behaviorTab), tr("Behaviour"));
    importModelButton->setText(tr("Import model\u2026"));
    deleteModelButton->setText(tr("Delete"));
    downloadButton->setText(tr("Download"));
    getMoreButton->setToolTip(tr("Connect to the Internet to get a list of remote models from available repositories."));
    getMoreButton->setText(tr("Get more..."));
    tabWidget->setTabText(tabWidget->indexOf(modelsTab), tr("Languages"));
    importRepo->setText(tr("Import repository\u2026"));
    deleteRepo->setText(tr("Delete"));
    tabWidget->setTabText(tabWidget->indexOf(reposTab), tr("Repositories"));
  }
};
