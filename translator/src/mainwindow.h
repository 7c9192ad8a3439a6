// The window of the interactive run mode: source and translation panes, the
// model chooser and downloads, settings bindings and alignment highlighting.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QVariant>

#include "modelmanager.h"
#include "network.h"
#include "settings.h"
#include "translation.h"
#include "translatorsettingsdialog.h"

// Joins the user's input, the installed models and the translation driver in one window. Settings,
// model manager, settings dialog and network object are held by value and live as long as the
// window, while the driver and the alignment objects are reached through pointers that can be
// null. Public slots take the user's actions, and showTranslation accepts the same type that the
// driver's translationReady signal carries.
class AlignmentHighlighter;
class AlignmentWorker;
class MarianInterface;
class QFile;
class Ui_MainWindow;

class MainWindow : public QMainWindow {
  Q_OBJECT
 public:
  enum Action { FetchRemoteModels = 0 };

  explicit MainWindow(QWidget* parent = nullptr);
  ~MainWindow() override;

  // For tests and the owner: the parts of this run mode.
  Ui_MainWindow* form() const { return ui; }
  Settings& settings() { return settings_; }
  ModelManager& modelManager() { return models_; }
  TranslatorSettingsDialog& settingsDialog() { return optionsDialog_; }
  Network& network() { return network_; }
  MarianInterface* driver() const;
  AlignmentHighlighter* highlighter() const;

 signals:
  void launched();

 public slots:
  void downloadModelHelperSlot(Model model);
  // The on_object_signal names fit the pattern QMetaObject::connectSlotsByName resolves at run
  // time; where it does the wiring, renaming a slot or form object loses the connection without a
  // compile error.
  void on_inputBox_textChanged();
  void on_inputBox_cursorPositionChanged();
  void on_outputBox_cursorPositionChanged();
  void on_translateAction_triggered();
  void on_translateButton_clicked();
  void on_fontAction_triggered();
  void on_actionTranslator_Settings_triggered();
  void on_localModels_activated(int index);
  void on_actionSplit_Horizontally_triggered();
  void on_actionSplit_Vertically_triggered();
  void popupError(QString error);
  void popupWarning(QString warning);
  void translate();
  void translate(QString input);
  void updateLocalModels();
  void updateSelectedModel();
  bool registerNativeMessagingAppManifest();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void loadSelectedModel();
  void showTranslation(Translation translation);
  void syncScroll();
  void showDownloadProgress(qint64 ist, qint64 max);
  void installDownloadedArchive(QFile* file, QString filename, QVariant extradata);
  void showFirstRunWelcome();
  void showAlignments(QVector<WordAlignment> alignments, Translation::Direction direction);
  void applyShowAlignment(bool on);
  void applySplit(Qt::Orientation orientation);
  void showModelPane();
  void setTranslateEnabled(bool enabled);

  Ui_MainWindow* ui;
  // A QPointer owns nothing and turns null once its QObject is destroyed, so test it before use.
  QPointer<AlignmentWorker> alignmentWorker_;
  QPointer<AlignmentHighlighter> highlighter_;
  QPointer<MarianInterface> translator_;
  Translation translation_;
  // MarianInterface::translate numbers requests from 1 and returns 0 when no model is set, so 0
  // matches no queued request.
  quint64 awaitedInput_ = 0;
  // Members are built in this order and destroyed in reverse, so settings_ outlives models_,
  // optionsDialog_ and network_.
  Settings settings_;
  ModelManager models_;
  TranslatorSettingsDialog optionsDialog_;
  Network network_;
};
