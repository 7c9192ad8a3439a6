// The main window's construction, chooser, translation, downloads and the
// settings it applies the moment they change.
#include "mainwindow.h"

#include <QDebug>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QNetworkReply>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QSvgRenderer>
#include <QTextDocument>

#include "alignmentworker.h"
#include "cli/nativemsgmanager.h"
#include "dialogseams.h"
#include "marianinterface.h"
#include "ui_mainwindow.h"

namespace {

// Ties the form's widgets to the settings, the model list, the downloader and the translation
// driver. Most choices go by way of a setting: a widget writes it, and its valueChanged signal
// updates the window, so a change made elsewhere has the same effect. Choosing a model thus ends
// in loadSelectedModel(), which hands it to the driver; translate() sends the input there, and
// showTranslation() stores the result that the cursor slots later use to ask the alignment worker
// for matching words. A finished download is installed and then chosen by the same route.
const char kLogo[] =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 800 800">)"
    R"(<rect x="40" y="40" width="720" height="720" rx="120" fill="#2f5d8a"/>)"
    R"(<rect x="130" y="170" width="330" height="250" rx="40" fill="#f4f1e8"/>)"
    R"(<path d="M210 420 L190 500 L290 420 Z" fill="#f4f1e8"/>)"
    R"(<rect x="340" y="380" width="330" height="250" rx="40" fill="#edd400"/>)"
    R"(<path d="M590 630 L610 710 L510 630 Z" fill="#edd400"/>)"
    R"(<path d="M200 240 H390 M200 300 H350 M200 360 H380" stroke="#2f5d8a" stroke-width="28" stroke-linecap="round"/>)"
    R"(<path d="M410 450 H600 M410 510 H560 M410 570 H590" stroke="#2f5d8a" stroke-width="28" stroke-linecap="round"/>)"
    R"(</svg>)";

QIcon logoIcon() {
  QSvgRenderer renderer{QByteArray(kLogo)};
  QImage image(1024, 1024, QImage::Format_ARGB32);
  // A new QImage has undefined pixels, and the logo leaves its margins and rounded corners
  // unpainted.
  image.fill(Qt::transparent);
  QPainter painter(&image);
  renderer.render(&painter);
  // Ended before the image is converted, so that no painter is still active on it.
  painter.end();
  return QIcon(QPixmap::fromImage(image));
}

}  // namespace

// Settings are applied once by hand and also connected to their change signals, because a stored
// value raises no signal at start. The steps rely on this order: the form must exist before any
// slot touches it, and the stored model is checked before it is loaded.
MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent),
      ui(new Ui_MainWindow),
      alignmentWorker_(new AlignmentWorker(this)),
      translator_(new MarianInterface(this)),
      settings_(this),
      models_(this, &settings_),
      optionsDialog_(this, &settings_, &models_),
      network_(this) {
  ui->setupUi(this);
  setWindowIcon(logoIcon());

  // The indicator moves to the status bar and stays hidden until the driver reports pending work.
  ui->statusbar->addPermanentWidget(ui->pendingIndicator, 0);
  ui->pendingIndicator->hide();

  updateSelectedModel();
  ui->downloadPane->hide();
  ui->modelPane->show();
  optionsDialog_.hide();
  updateLocalModels();

  // A stored choice whose folder no longer holds an installed model is dropped.
  const QList<Model> installed = models_.getInstalledModels();
  const QString stored = settings_.translation_model.value();
  if (!stored.isEmpty()) {
    bool found = false;
    for (const Model& model : installed) found |= model.path == stored;
    if (!found) settings_.translation_model.setValue(QString());
  }
  // With no valid choice left, the first installed model is taken. The load and chooser
  // connections come further down, so this does not load it yet.
  if (settings_.translation_model.value().isEmpty() && !installed.isEmpty())
    settings_.translation_model.setValue(installed.first().path);

  connect(this, &MainWindow::launched, this, &MainWindow::registerNativeMessagingAppManifest);
  connect(&models_, &ModelManager::error, this, &MainWindow::popupError);
  connect(&models_, &ModelManager::localModelsChanged, this, &MainWindow::updateLocalModels);
  connect(&models_, &ModelManager::fetchingRemoteModels, this, &MainWindow::updateLocalModels);
  connect(&models_, &ModelManager::fetchedRemoteModels, this, &MainWindow::updateLocalModels);
  // Handled before the rows go, while their data can still be read. If the chosen model is among
  // them the choice is emptied, which in turn reaches loadSelectedModel().
  connect(&models_, &QAbstractItemModel::rowsAboutToBeRemoved, this,
          [this](const QModelIndex& parentIndex, int first, int last) {
            const QString chosen = settings_.translation_model.value();
            if (chosen.isEmpty()) return;
            for (int row = first; row <= last; ++row) {
              const QVariant data = models_.index(row, 0, parentIndex).data(Qt::UserRole);
              if (data.canConvert<Model>() && data.value<Model>().path == chosen) {
                settings_.translation_model.setValue(QString());
                break;
              }
            }
          });
  connect(&network_, &Network::error, this, [this](QString message) { popupError(message); });
  connect(&network_, &Network::progressBar, this, &MainWindow::showDownloadProgress);
  connect(&network_, &Network::downloadComplete, this, &MainWindow::installDownloadedArchive);
  connect(&optionsDialog_, &TranslatorSettingsDialog::downloadModel, this, &MainWindow::downloadModelHelperSlot);
  connect(translator_, &MarianInterface::pendingChanged, ui->pendingIndicator, &QWidget::setVisible);
  // The driver drops input while no model is loaded and abandons a running
  // translation when the model changes; neither shows a result, so the end
  // of the newest input is what brings the Translate controls back.
  connect(translator_, &MarianInterface::inputDone, this, [this](quint64 serial) {
    // With inputs 7 and 8 sent, the end of 7 is ignored and the controls return with the end of 8.
    if (serial == awaitedInput_) setTranslateEnabled(true);
  });
  connect(translator_, &MarianInterface::error, this, &MainWindow::popupError);
  connect(translator_, &MarianInterface::translationReady, this, &MainWindow::showTranslation);
  connect(alignmentWorker_, &AlignmentWorker::ready, this, &MainWindow::showAlignments);
  // Connected after updateLocalModels() on the same signal; slots run in the order of connection,
  // so the list is rebuilt before it pops up. It stays closed while the settings dialog is open.
  connect(&models_, &ModelManager::fetchedRemoteModels, this, [this] {
    if (!models_.getNewModels().isEmpty() && !optionsDialog_.isVisible()) ui->localModels->showPopup();
  });

  // The four checkable actions follow their settings and write them.
  connect(ui->actionTranslateImmediately, &QAction::toggled, this,
          [this](bool checked) { settings_.translate_immediately.setValue(checked); }, Qt::DirectConnection);
  // The action writes the setting and the setting checks the action. This does not go round in
  // circles, since setChecked() emits toggled only when the state really changes.
  auto applyImmediately = [this] {
    const bool on = settings_.translate_immediately.value();
    ui->actionTranslateImmediately->setChecked(on);
    ui->translateButton->setVisible(!on);
  };
  applyImmediately();
  connect(&settings_.translate_immediately, &Setting::valueChanged, this, applyImmediately, Qt::DirectConnection);

  connect(ui->actionShowAlignment, &QAction::toggled, this,
          [this](bool checked) { settings_.show_alignment.setValue(checked); }, Qt::DirectConnection);
  applyShowAlignment(settings_.show_alignment.value());
  connect(&settings_.show_alignment, &Setting::valueChanged, this,
          [this] { applyShowAlignment(settings_.show_alignment.value()); }, Qt::DirectConnection);

  connect(ui->actionSyncScrolling, &QAction::toggled, this,
          [this](bool checked) { settings_.sync_scrolling.setValue(checked); }, Qt::DirectConnection);
  auto applySync = [this] {
    const bool on = settings_.sync_scrolling.value();
    ui->actionSyncScrolling->setChecked(on);
    // Switching it on lines the panes up at once instead of at the next scroll.
    if (on) syncScroll();
  };
  applySync();
  connect(&settings_.sync_scrolling, &Setting::valueChanged, this, applySync, Qt::DirectConnection);

  connect(&settings_.alignment_color, &Setting::valueChanged, this, [this] {
    // There is a highlighter only while alignments are shown; applyShowAlignment() gives a new one
    // the current colour.
    if (highlighter_) highlighter_->setColor(settings_.alignment_color.value());
  });

  applySplit(settings_.split.value());
  connect(&settings_.split, &Setting::valueChanged, this, [this] { applySplit(settings_.split.value()); },
          Qt::DirectConnection);

  restoreGeometry(settings_.window_geometry.value());

  updateSelectedModel();
  // Connected before loadSelectedModel() on the same signal, so the chooser already shows the new
  // model when loading starts.
  connect(&settings_.translation_model, &Setting::valueChanged, this, &MainWindow::updateSelectedModel,
          Qt::DirectConnection);
  // Both values are part of what engineSettings() hands the driver, so a change sends the model to
  // it again.
  connect(&settings_.cpu_cores, &Setting::valueChanged, this, &MainWindow::loadSelectedModel);
  connect(&settings_.workspace, &Setting::valueChanged, this, &MainWindow::loadSelectedModel);
  // Called before its own connection is made, so the start brings one load from here.
  loadSelectedModel();
  connect(&settings_.translation_model, &Setting::valueChanged, this, &MainWindow::loadSelectedModel,
          Qt::DirectConnection);

  connect(ui->inputBox->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
    if (settings_.sync_scrolling.value()) syncScroll();
  });
  // Queued, so the scroll bar is read after the edit has finished handling the cursor move.
  connect(ui->inputBox, &QPlainTextEdit::cursorPositionChanged, this, [this] {
    if (settings_.sync_scrolling.value()) syncScroll();
  }, Qt::QueuedConnection);

  // Emitted last, when every connection above is in place; it sets off the writing of the native
  // messaging manifests.
  emit launched();
}

MainWindow::~MainWindow() {
  // Saved in the destructor's body, where settings_ and the window still exist.
  settings_.window_geometry.setValue(saveGeometry());
  delete ui;
}

MarianInterface* MainWindow::driver() const { return translator_; }

AlignmentHighlighter* MainWindow::highlighter() const { return highlighter_; }

void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Queued, so the show event returns before the message box opens and waits for an answer.
  QMetaObject::invokeMethod(this, [this] { showFirstRunWelcome(); }, Qt::QueuedConnection);
}

void MainWindow::showFirstRunWelcome() {
  // This makes the question safe to ask on each show event, and translate() calls it as well when
  // nothing is installed.
  if (!models_.getInstalledModels().isEmpty()) return;
  const auto answer = GlossmillDialogs::messageBox(
      this, QMessageBox::NoIcon, tr("First run"),
      tr("Welcome to Glossmill, our privacy focussed machine translation system!\n\nIt looks like you don't have "
         "any translation models currently installed.\n\nWould you like to connect to the Internet to see a list "
         "of available translation models?"),
      QMessageBox::Ok | QMessageBox::Cancel);
  if (answer == QMessageBox::Ok) models_.fetchRemoteModels(QVariant());
}

void MainWindow::loadSelectedModel() {
  // An empty choice is passed on too, so the driver learns that no model is selected.
  translator_->setModel(settings_.translation_model.value(), settings_.engineSettings());
  // The present input is translated again with the new model. Without the test for an empty path,
  // clearing the choice would make translate() open a message.
  if (!settings_.translation_model.value().isEmpty() && settings_.translate_immediately.value()) translate();
}

// Rebuilds the list from scratch. What an entry does is decided by its user data, which
// on_localModels_activated() reads: a Model with a path is selected, one without is downloaded,
// the number FetchRemoteModels fetches the list, and an entry with no data is just a notice.
void MainWindow::updateLocalModels() {
  QComboBox* chooser = ui->localModels;
  chooser->clear();
  const QList<Model> installed = models_.getInstalledModels();
  if (installed.isEmpty()) {
    chooser->addItem(tr("Press here to get started."));
    // The hint is greyed out through the combo box's standard item model, so it can be read but
    // not picked.
    qobject_cast<QStandardItemModel*>(chooser->model())->item(0)->setEnabled(false);
  } else {
    for (const Model& model : installed) {
      const QString text = model.outdated() ? tr("%1 (outdated)").arg(model.modelName) : model.modelName;
      chooser->addItem(text, QVariant::fromValue(model));
    }
  }
  chooser->insertSeparator(chooser->count());

  const QList<Model> remote = models_.getRemoteModels();
  const QList<Model> fresh = models_.getNewModels();
  // An empty remote list means it is either being fetched now or can still be asked for; a filled
  // list without new models gets a notice instead.
  if (remote.isEmpty()) {
    if (models_.isFetchingRemoteModels()) {
      chooser->addItem(tr("Downloading model list\u2026"));
      // Separators count as entries, so the row just added is found from the count and not from a
      // fixed index.
      qobject_cast<QStandardItemModel*>(chooser->model())->item(chooser->count() - 1)->setEnabled(false);
    } else {
      chooser->addItem(tr("Download models\u2026"), static_cast<int>(FetchRemoteModels));
    }
  } else if (fresh.isEmpty()) {
    chooser->addItem(tr("No other models available online"));
  } else {
    for (const Model& model : fresh) {
      const auto repository = models_.getRepository(model);
      // When the repository is not known, its address stands in for the name.
      const QString from = repository ? repository->name : model.repositoryUrl;
      chooser->addItem(tr("%1 (from %2)").arg(model.modelName, from), QVariant::fromValue(model));
    }
    chooser->insertSeparator(chooser->count());
    chooser->addItem(tr("Download models\u2026"), static_cast<int>(FetchRemoteModels));
  }

  const QList<Model> updates = models_.getUpdatedModels();
  if (!updates.isEmpty()) {
    chooser->insertSeparator(chooser->count());
    for (const Model& model : updates)
      chooser->addItem(tr("%1 (update available)").arg(model.modelName), QVariant::fromValue(model));
  }
  // Clearing the list lost the current entry, so the choice is looked up again.
  updateSelectedModel();
}

void MainWindow::updateSelectedModel() {
  if (models_.getInstalledModels().isEmpty()) {
    // Entry 0 is then the greyed-out hint to get started.
    ui->localModels->setCurrentIndex(0);
    return;
  }
  const QString chosen = settings_.translation_model.value();
  if (!chosen.isEmpty()) {
    for (int i = 0; i < ui->localModels->count(); ++i) {
      const QVariant data = ui->localModels->itemData(i, Qt::UserRole);
      // The exact type is compared, so separators, notices and the fetch entry are skipped. The
      // first match wins, and installed models are added before the downloadable ones and the
      // updates.
      if (data.userType() == qMetaTypeId<Model>() && data.value<Model>().path == chosen) {
        ui->localModels->setCurrentIndex(i);
        return;
      }
    }
  }
  // No entry matches, so the chooser shows none as current.
  ui->localModels->setCurrentIndex(-1);
}

// Qt emits activated for the user's own choice and not for setCurrentIndex(), so
// updateSelectedModel() cannot trigger a load or a download here.
void MainWindow::on_localModels_activated(int index) {
  const QVariant data = ui->localModels->itemData(index, Qt::UserRole);
  if (data.userType() == qMetaTypeId<Model>()) {
    const Model model = data.value<Model>();
    // An empty path marks a model that is not on disk yet. For an installed one only the setting
    // is written, and its change signal does the loading.
    if (!model.path.isEmpty())
      settings_.translation_model.setValue(model.path);
    else
      downloadModelHelperSlot(model);
  } else if (data.userType() == QMetaType::Int && data.toInt() == FetchRemoteModels) {
    models_.fetchRemoteModels(QVariant());
  } else {
    qDebug() << "Unknown option: " << data;
  }
}

void MainWindow::on_inputBox_textChanged() {
  if (settings_.translate_immediately.value()) translate();
}

void MainWindow::on_translateAction_triggered() { translate(); }

void MainWindow::on_translateButton_clicked() { translate(); }

void MainWindow::translate() { translate(ui->inputBox->toPlainText()); }

void MainWindow::translate(QString input) {
  // The driver is asked, not the setting, since it is the one that must have a model. With models
  // installed the user is sent to the chooser, otherwise to the first-run question.
  if (translator_->model().isEmpty()) {
    if (models_.getInstalledModels().isEmpty()) {
      showFirstRunWelcome();
    } else {
      popupError(tr("You need to pick a translation model first. You can do that through the drop down menu on top."));
      ui->localModels->showPopup();
    }
    return;
  }
  setTranslateEnabled(false);
  // The number returned is compared in the inputDone handler, so a newer input takes over the wait
  // from an older one.
  awaitedInput_ = translator_->translate(input, false);
}

void MainWindow::setTranslateEnabled(bool enabled) {
  ui->translateAction->setEnabled(enabled);
  ui->translateButton->setEnabled(enabled);
}

void MainWindow::showTranslation(Translation translation) {
  translation_ = translation;
  QScrollBar* bar = ui->outputBox->verticalScrollBar();
  // Replacing the text moves the scroll bar, and its signals are held back for that time. The
  // former state is restored rather than plainly unblocked, in case signals were already blocked.
  const bool blocked = bar->blockSignals(true);
  ui->outputBox->setPlainText(translation_.translation() + QLatin1Char('\n'));
  bar->blockSignals(blocked);
  if (settings_.sync_scrolling.value()) syncScroll();
  // Marks the input as matching the result shown. Typing sets the flag again, and the cursor slots
  // then stop using the stored word positions.
  ui->inputBox->document()->setModified(false);
  setTranslateEnabled(true);
  // A speed of zero counts as not known and clears the old message.
  if (translation_.wordsPerSecond() != 0)
    ui->statusbar->showMessage(tr("Translation speed: %1 words per second.").arg(translation_.wordsPerSecond()));
  else
    ui->statusbar->clearMessage();
}

void MainWindow::syncScroll() {
  const QScrollBar* source = ui->inputBox->verticalScrollBar();
  QScrollBar* target = ui->outputBox->verticalScrollBar();
  // A source that cannot scroll leaves the translation at its top.
  if (source->maximum() == 0) {
    target->setValue(target->minimum());
    return;
  }
  // Positions are matched by share, not by line: 30 of 120 is a quarter, so a target with a
  // maximum of 200 goes to 50.
  const float ratio = static_cast<float>(source->value()) / static_cast<float>(source->maximum());
  target->setValue(static_cast<int>(static_cast<float>(target->maximum()) * ratio));
}

void MainWindow::on_inputBox_cursorPositionChanged() {
  if (!translation_.response() || !highlighter_ || !alignmentWorker_) return;
  if (ui->inputBox->document()->isModified()) {
    // After an edit the stored positions no longer fit the text, so an empty translation is asked
    // about instead of the old one.
    alignmentWorker_->query(Translation(), Translation::SourceToTarget, 0, 0);
    return;
  }
  const QTextCursor cursor = ui->inputBox->textCursor();
  // Position and anchor are equal without a selection; with one they are its two ends, in either
  // order.
  alignmentWorker_->query(translation_, Translation::SourceToTarget, cursor.position(), cursor.anchor());
}

void MainWindow::on_outputBox_cursorPositionChanged() {
  // The focus test skips cursor moves made by code, such as those from setting a new translation
  // while the user types in the input.
  if (!translation_.response() || !highlighter_ || !alignmentWorker_ || !ui->outputBox->hasFocus()) return;
  if (ui->inputBox->document()->isModified()) {
    alignmentWorker_->query(Translation(), Translation::TargetToSource, 0, 0);
    return;
  }
  const QTextCursor cursor = ui->outputBox->textCursor();
  alignmentWorker_->query(translation_, Translation::TargetToSource, cursor.position(), cursor.anchor());
}

void MainWindow::showAlignments(QVector<WordAlignment> alignments, Translation::Direction direction) {
  // An answer may arrive after alignments were switched off, when the highlighter is already gone.
  if (!highlighter_) return;
  // The marks go into the pane opposite the cursor: a query from the source colours the output.
  QWidget* pane = direction == Translation::SourceToTarget ? static_cast<QWidget*>(ui->outputBox)
                                                           : static_cast<QWidget*>(ui->inputBox);
  QTextDocument* document =
      direction == Translation::SourceToTarget ? ui->outputBox->document() : ui->inputBox->document();
  // A textChanged raised by the new formatting would reach on_inputBox_textChanged() and could
  // start another translation, so the pane is kept silent.
  const bool blocked = pane->blockSignals(true);
  highlighter_->setDocument(document);
  highlighter_->setAlignments(alignments);
  pane->blockSignals(blocked);
}

void MainWindow::applyShowAlignment(bool on) {
  ui->actionShowAlignment->setChecked(on);
  if (on) {
    // An existing highlighter is kept, so calling this twice with true does not create a second
    // one.
    if (!highlighter_) {
      const bool blocked = ui->outputBox->blockSignals(true);
      highlighter_ = new AlignmentHighlighter(this);
      highlighter_->setColor(settings_.alignment_color.value());
      ui->outputBox->blockSignals(blocked);
    }
    // Asks for the word at the present cursor, so marks need not wait for the next move.
    on_inputBox_cursorPositionChanged();
  } else if (highlighter_) {
    highlighter_->deleteLater();
    // deleteLater() leaves the object alive until the event loop runs, so the pointer is cleared
    // now and the other methods see at once that there is none.
    highlighter_.clear();
  }
}

void MainWindow::applySplit(Qt::Orientation orientation) {
  ui->splitter->setOrientation(orientation);
  // Both actions are set from the one value, so exactly one of them is checked for either
  // orientation.
  ui->actionSplit_Horizontally->setChecked(orientation == Qt::Horizontal);
  ui->actionSplit_Vertically->setChecked(orientation == Qt::Vertical);
}

void MainWindow::on_fontAction_triggered() { setFont(GlossmillDialogs::font(font())); }

void MainWindow::on_actionTranslator_Settings_triggered() { optionsDialog_.show(); }

// Only the setting is written; its change signal calls applySplit(), which turns the splitter.
void MainWindow::on_actionSplit_Horizontally_triggered() { settings_.split.setValue(Qt::Horizontal); }

void MainWindow::on_actionSplit_Vertically_triggered() { settings_.split.setValue(Qt::Vertical); }

void MainWindow::popupError(QString error) {
  GlossmillDialogs::messageBox(this, QMessageBox::Critical, tr("An error occurred"), error, QMessageBox::Ok);
}

void MainWindow::popupWarning(QString warning) {
  GlossmillDialogs::messageBox(this, QMessageBox::Warning, tr("Warning"), warning, QMessageBox::Ok);
}

bool MainWindow::registerNativeMessagingAppManifest() {
  NativeMsgManager manager;
  return manager.writeManifests(settings_.native_messaging_clients.value());
}

void MainWindow::showModelPane() {
  // Puts the chooser back on the model in use, since picking a download had moved it to that
  // entry.
  updateSelectedModel();
  ui->downloadPane->hide();
  ui->modelPane->show();
}

void MainWindow::showDownloadProgress(qint64 ist, qint64 max) {
  // The range is set before the value because Qt ignores values outside it. A maximum of 0 gives
  // an empty range, which Qt draws as a busy bar.
  ui->downloadProgress->setRange(0, static_cast<int>(max));
  ui->downloadProgress->setValue(static_cast<int>(ist));
}

void MainWindow::downloadModelHelperSlot(Model model) {
  ui->downloadLabel->setText(tr("Downloading %1\u2026").arg(model.modelName));
  ui->downloadProgress->setValue(0);
  ui->cancelDownloadButton->setEnabled(true);
  ui->downloadPane->show();
  ui->modelPane->hide();
  qDebug() << "Downloading:" << model;

  // The origin travels with the download as extra data and comes back in
  // installDownloadedArchive(), so no member has to remember which model is being fetched.
  ModelMeta origin;
  origin.modelUrl = model.url;
  origin.repositoryUrl = model.repositoryUrl;
  QNetworkReply* reply =
      network_.downloadFile(QUrl(model.url, QUrl::TolerantMode), model.checksum, QVariant::fromValue(origin));
  if (reply) {
    // Aborting also makes the reply emit finished, so success, failure and cancelling all bring
    // the model pane back the same way. The connection ends with the reply and does not carry over
    // to a later download.
    connect(ui->cancelDownloadButton, &QPushButton::clicked, reply, &QNetworkReply::abort);
    connect(reply, &QNetworkReply::finished, this, &MainWindow::showModelPane);
  } else {
    // Without a reply no finished signal will come, so the pane is switched back here.
    showModelPane();
  }
}

void MainWindow::installDownloadedArchive(QFile* file, QString filename, QVariant extradata) {
  ModelMeta origin = extradata.value<ModelMeta>();
  // The time is taken at installation, not when the download began.
  origin.installedOn = QDateTime::currentDateTime();
  const std::optional<Model> model = models_.installModelArchive(file, origin, filename);
  // If the installation yields no model, the current choice stays as it was.
  if (model) settings_.translation_model.setValue(model->path, false);
}
