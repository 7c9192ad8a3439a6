// Form of the main window: model chooser or download strip, the two panes in
// a splitter, Edit and View menus, and the status bar.
#pragma once

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTextBrowser>
#include <QVBoxLayout>

// Creates the main window's actions, widgets and menus and hands them to the window, leaving
// behaviour to the code that uses the form. setupUi builds from the inside out: actions, the
// central grid with its model, splitter and progress rows, then the menu and status bars. Once
// everything exists it sets the texts through retranslateUi and connects the window's slots by
// object name. The members are valid after setupUi and for as long as the window keeps its
// widgets.
class Ui_MainWindow {
 public:
  // Null until setupUi has run. The window owns the actions and widgets through Qt parenting, so
  // destroying the form object leaves them in place.
  QAction* translateAction = nullptr;
  QAction* fontAction = nullptr;
  QAction* actionTranslator_Settings = nullptr;
  QAction* actionTranslateImmediately = nullptr;
  QAction* actionSplit_Horizontally = nullptr;
  QAction* actionSplit_Vertically = nullptr;
  QAction* actionShowAlignment = nullptr;
  QAction* actionSyncScrolling = nullptr;
  QWidget* centralwidget = nullptr;
  QGridLayout* gridLayout = nullptr;
  QVBoxLayout* verticalLayout = nullptr;
  QWidget* modelPane = nullptr;
  QHBoxLayout* modelLayout = nullptr;
  QComboBox* localModels = nullptr;
  QPushButton* translateButton = nullptr;
  QWidget* downloadPane = nullptr;
  QHBoxLayout* downloadLayout = nullptr;
  QLabel* downloadLabel = nullptr;
  QProgressBar* downloadProgress = nullptr;
  QPushButton* cancelDownloadButton = nullptr;
  QWidget* splitterHolder = nullptr;
  QVBoxLayout* splitterLayout = nullptr;
  QSplitter* splitter = nullptr;
  QPlainTextEdit* inputBox = nullptr;
  QTextBrowser* outputBox = nullptr;
  QProgressBar* pendingIndicator = nullptr;
  QMenuBar* menubar = nullptr;
  QMenu* menuEdit = nullptr;
  QMenu* menuView = nullptr;
  QStatusBar* statusbar = nullptr;

  void setupUi(QMainWindow* window) {
    if (window->objectName().isEmpty()) window->setObjectName(QStringLiteral("MainWindow"));
    window->resize(500, 450);
    translateAction = new QAction(window);
    translateAction->setObjectName(QStringLiteral("translateAction"));
    fontAction = new QAction(window);
    fontAction->setObjectName(QStringLiteral("fontAction"));
    actionTranslator_Settings = new QAction(window);
    actionTranslator_Settings->setObjectName(QStringLiteral("actionTranslator_Settings"));
    actionTranslateImmediately = new QAction(window);
    actionTranslateImmediately->setObjectName(QStringLiteral("actionTranslateImmediately"));
    // setCheckable has to come before setChecked, since an action that is not checkable cannot be
    // on. This is the one action that starts checked; the other checkable ones start off.
    actionTranslateImmediately->setCheckable(true);
    actionTranslateImmediately->setChecked(true);
    actionSplit_Horizontally = new QAction(window);
    actionSplit_Horizontally->setObjectName(QStringLiteral("actionSplit_Horizontally"));
    // No QActionGroup joins this action to actionSplit_Vertically, so the form itself does not
    // uncheck one when the other is checked.
    actionSplit_Horizontally->setCheckable(true);
    actionSplit_Vertically = new QAction(window);
    actionSplit_Vertically->setObjectName(QStringLiteral("actionSplit_Vertically"));
    actionSplit_Vertically->setCheckable(true);
    actionShowAlignment = new QAction(window);
    actionShowAlignment->setObjectName(QStringLiteral("actionShowAlignment"));
    actionShowAlignment->setCheckable(true);
    actionSyncScrolling = new QAction(window);
    actionSyncScrolling->setObjectName(QStringLiteral("actionSyncScrolling"));
    actionSyncScrolling->setCheckable(true);

    centralwidget = new QWidget(window);
    centralwidget->setObjectName(QStringLiteral("centralwidget"));
    gridLayout = new QGridLayout(centralwidget);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));

    // Created without a parent; addLayout below makes it part of the grid, which then owns it.
    verticalLayout = new QVBoxLayout();
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    // The chooser and the download strip are separate widgets, not bare layouts, so that each can
    // be shown or hidden with its contents in one call. setupUi hides neither, so the code using
    // the form decides which one is visible.
    modelPane = new QWidget(centralwidget);
    modelPane->setObjectName(QStringLiteral("modelPane"));
    modelLayout = new QHBoxLayout(modelPane);
    // Without zero margins the wrapper widget would indent its row against the rest of the grid.
    modelLayout->setContentsMargins(0, 0, 0, 0);
    localModels = new QComboBox(modelPane);
    localModels->setObjectName(QStringLiteral("localModels"));
    localModels->setMinimumWidth(196);
    // The expanding policy gives spare width to the chooser, while the button beside it stays near
    // its natural size.
    localModels->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    modelLayout->addWidget(localModels);
    translateButton = new QPushButton(modelPane);
    translateButton->setObjectName(QStringLiteral("translateButton"));
    modelLayout->addWidget(translateButton);
    verticalLayout->addWidget(modelPane);
    downloadPane = new QWidget(centralwidget);
    downloadPane->setObjectName(QStringLiteral("downloadPane"));
    downloadLayout = new QHBoxLayout(downloadPane);
    downloadLayout->setContentsMargins(0, 0, 0, 0);
    downloadLabel = new QLabel(downloadPane);
    downloadLabel->setObjectName(QStringLiteral("downloadLabel"));
    downloadLayout->addWidget(downloadLabel);
    downloadProgress = new QProgressBar(downloadPane);
    downloadProgress->setObjectName(QStringLiteral("downloadProgress"));
    downloadLayout->addWidget(downloadProgress);
    cancelDownloadButton = new QPushButton(downloadPane);
    cancelDownloadButton->setObjectName(QStringLiteral("cancelDownloadButton"));
    downloadLayout->addWidget(cancelDownloadButton);
    verticalLayout->addWidget(downloadPane);
    gridLayout->addLayout(verticalLayout, 0, 0);

    splitterHolder = new QWidget(centralwidget);
    splitterLayout = new QVBoxLayout(splitterHolder);
    splitterLayout->setContentsMargins(0, 0, 0, 0);
    // Qt::Vertical stacks the panes, input above output; changing the splitter's orientation later
    // sets them side by side without rebuilding them.
    splitter = new QSplitter(Qt::Vertical, splitterHolder);
    splitter->setObjectName(QStringLiteral("splitter"));
    inputBox = new QPlainTextEdit(splitter);
    inputBox->setObjectName(QStringLiteral("inputBox"));
    // The order of the addWidget calls fixes the splitter indexes, 0 for the input and 1 for the
    // output, which matters to code that saves or sets sizes by index.
    splitter->addWidget(inputBox);
    outputBox = new QTextBrowser(splitter);
    outputBox->setObjectName(QStringLiteral("outputBox"));
    splitter->addWidget(outputBox);
    splitterLayout->addWidget(splitter);
    gridLayout->addWidget(splitterHolder, 1, 0);

    pendingIndicator = new QProgressBar(centralwidget);
    pendingIndicator->setObjectName(QStringLiteral("pendingIndicator"));
    // A range of 0 to 0 puts the bar in its busy state, with motion instead of a percentage, as
    // the length of a translation is not known ahead. The width limit further down keeps it from
    // filling the whole grid row.
    pendingIndicator->setRange(0, 0);
    pendingIndicator->setValue(-1);
    pendingIndicator->setMaximumWidth(100);
    gridLayout->addWidget(pendingIndicator, 2, 0);
    // The window takes ownership of the central widget and, through it, of the panes and layouts
    // built above.
    window->setCentralWidget(centralwidget);

    menubar = new QMenuBar(window);
    menubar->setObjectName(QStringLiteral("menubar"));
    menuEdit = new QMenu(menubar);
    menuEdit->setObjectName(QStringLiteral("menuEdit"));
    menuView = new QMenu(menubar);
    menuView->setObjectName(QStringLiteral("menuView"));
    window->setMenuBar(menubar);
    statusbar = new QStatusBar(window);
    statusbar->setObjectName(QStringLiteral("statusbar"));
    window->setStatusBar(statusbar);

    // Being a child of the menu bar does not make a menu appear in it; adding its menuAction does.
    // The order here is the order on screen.
    menubar->addAction(menuEdit->menuAction());
    menubar->addAction(menuView->menuAction());
    // An action in a menu is the same object as the member, so its checked state, text and
    // shortcut change in both places together. The order of these calls is the order of the
    // entries.
    menuEdit->addAction(actionTranslator_Settings);
    menuEdit->addAction(actionTranslateImmediately);
    menuEdit->addAction(translateAction);
    menuEdit->addSeparator();
    menuEdit->addAction(fontAction);
    menuView->addAction(actionSplit_Horizontally);
    menuView->addAction(actionSplit_Vertically);
    menuView->addSeparator();
    menuView->addAction(actionSyncScrolling);
    menuView->addAction(actionShowAlignment);

    // Needs the actions, widgets and menus to exist, since it sets text on them without null
    // checks.
    retranslateUi(window);
    // Looks for slots of the window named on_<object name>_<signal>, so the names given above are
    // part of the contract: renaming an object without its slot drops the connection, with no
    // compile error. It has to come after the names are set.
    QMetaObject::connectSlotsByName(window);
  }

  // May run again when the language changes. It leaves the text in the two panes alone, but puts
  // the window title and downloadLabel back to their defaults, so a label showing a real model
  // must be set again afterwards.
  void retranslateUi(QMainWindow* window) {
    // Looks texts up under the context "MainWindow"; translation files must use the same context,
    // or the English source text is shown.
    auto tr = [](const char* text) { return QCoreApplication::translate("MainWindow", text); };
    window->setWindowTitle(tr("Glossmill"));
    translateAction->setText(tr("Translate"));
    // The key sequence passes through translation too, so a translation may change the shortcut,
    // and a text that is not a valid sequence would leave the action without one.
    translateAction->setShortcut(QKeySequence(tr("Ctrl+Return")));
    fontAction->setText(tr("Set Font\u2026"));
    actionTranslator_Settings->setText(tr("Translator Settings.."));
    actionTranslateImmediately->setText(tr("Translate as I type"));
    actionSplit_Horizontally->setText(tr("Split Horizontally"));
    actionSplit_Horizontally->setShortcut(QKeySequence(tr("Ctrl+1")));
    actionSplit_Vertically->setText(tr("Split Vertically"));
    actionSplit_Vertically->setShortcut(QKeySequence(tr("Ctrl+2")));
    actionShowAlignment->setText(tr("Highlight translation"));
    actionSyncScrolling->setText(tr("Sync Scrolling"));
    translateButton->setText(tr("Translate"));
    // [MODEL] is plain text that the form does not fill in; the code showing the strip has to set
    // the label.
    downloadLabel->setText(tr("Downloading [MODEL]\u2026"));
    cancelDownloadButton->setText(tr("Cancel"));
    inputBox->setPlaceholderText(tr("Enter text to be translated here..."));
    pendingIndicator->setFormat(tr("Translating\u2026"));
    menuEdit->setTitle(tr("Edit"));
    menuView->setTitle(tr("View"));
  }
};
