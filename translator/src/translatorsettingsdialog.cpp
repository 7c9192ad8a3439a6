// The settings dialog's behaviour: loading on show, storing on OK, and the
// model and repository actions.
#include "translatorsettingsdialog.h"

#include <QDesktopServices>
#include <QFile>
#include <QSortFilterProxyModel>
#include <QUrl>
#include <thread>

#include "dialogseams.h"
#include "modelmanager.h"
#include "repositorytablemodel.h"
#include "settings.h"
#include "ui_translatorsettingsdialog.h"

namespace {

// Moves values between the settings store and the dialog's widgets, and turns table selections
// into model and repository actions. Each show runs updateSettings to fill the widgets; OK emits
// accepted, which runs applySettings to write them back, so Cancel leaves the stored values alone.
// The combo boxes carry their numbers as item data, added in the constructor and read by the two
// helpers here. Selection changes run updateModelActions or updateRepoActions to enable the
// matching controls, and the action slots read the selection afresh. Importing, deleting and
// fetching models go straight to the ModelManager without waiting for OK.
void selectByData(QComboBox* box, unsigned int value) {
  // findData gives -1 when no entry holds the value, and that clears the box instead of picking a
  // near one. With 8 hardware threads the entries are 8, 6, 4, 2 and 1, so a stored 3 shows as
  // blank and storeChoice later leaves the 3 in place.
  box->setCurrentIndex(box->findData(QVariant::fromValue(value), Qt::UserRole, Qt::MatchExactly));
}

// The stored number stays as it is when the box has no current entry, so a
// thread count of 0 can never be written.
void storeChoice(QComboBox* box, SettingImpl<unsigned int>& setting) {
  const unsigned int value = box->currentData(Qt::UserRole).toUInt();
  if (box->currentIndex() < 0 || value == 0) return;
  setting.setValue(value);
}

}  // namespace

QList<unsigned int> TranslatorSettingsDialog::threadChoices(unsigned int hardwareThreads) {
  QList<unsigned int> choices;
  // Testing n >= 2 before subtracting keeps the unsigned counter from wrapping below zero: 7 gives
  // 7, 5, 3 and then the 1 added below, while 0 and 1 skip the loop and give just that 1.
  for (unsigned int n = hardwareThreads; n >= 2; n -= 2) choices << n;
  choices << 1u;
  return choices;
}

// A stored workspace size shows in the box only if it is in this list exactly, so dropping an
// entry blanks the box for anyone who had chosen it.
QList<unsigned int> TranslatorSettingsDialog::memoryChoices() {
  return {64, 128, 256, 512, 768, 1024, 1280, 1536, 1762, 2048};
}

// hardware_concurrency may return 0 when the count cannot be determined; threadChoices turns that
// into the single choice 1.
TranslatorSettingsDialog::TranslatorSettingsDialog(QWidget* parent, Settings* settings, ModelManager* modelManager)
    : TranslatorSettingsDialog(parent, settings, modelManager, std::thread::hardware_concurrency()) {}

TranslatorSettingsDialog::TranslatorSettingsDialog(QWidget* parent, Settings* settings, ModelManager* modelManager,
                                                   unsigned int hardwareThreads)
    : QDialog(parent),
      ui(new Ui_TranslatorSettingsDialog),
      settings_(settings),
      modelManager_(modelManager),
      modelFilter_(new QSortFilterProxyModel(this)),
      repositoryTable_(new RepositoryTableModel(this)) {
  // Must come first, since the rest of the constructor uses the widgets it creates. It also
  // connects the on_..._clicked slots by object name, so those have no connect below; adding one
  // would run them twice per click.
  ui->setupUi(this);

  modelFilter_->setSourceModel(modelManager_);
  // Column -1 makes the filter text match against the whole row instead of one column.
  modelFilter_->setFilterKeyColumn(-1);
  modelFilter_->setFilterCaseSensitivity(Qt::CaseInsensitive);

  for (unsigned int value : memoryChoices()) ui->memoryBox->addItem(QStringLiteral("%1").arg(value), value);
  for (unsigned int value : threadChoices(hardwareThreads))
    ui->coresBox->addItem(QStringLiteral("%1").arg(value), value);

  // setModel gives the view its header sections and a new selection model, so the resize modes and
  // the selectionChanged connection below have to follow it.
  ui->localModelTable->setModel(modelFilter_);
  ui->localModelTable->setSortingEnabled(true);
  QHeaderView* header = ui->localModelTable->horizontalHeader();
  header->setSectionResizeMode(ModelManager::Source, QHeaderView::ResizeToContents);
  header->setSectionResizeMode(ModelManager::Target, QHeaderView::ResizeToContents);
  header->setSectionResizeMode(ModelManager::Type, QHeaderView::Stretch);
  header->setSectionResizeMode(ModelManager::Repo, QHeaderView::ResizeToContents);
  header->setSectionResizeMode(ModelManager::LocalVer, QHeaderView::ResizeToContents);
  header->setSectionResizeMode(ModelManager::RemoteVer, QHeaderView::ResizeToContents);
  connect(ui->localModelTable, &FilterTableView::filterTextChanged, modelFilter_,
          &QSortFilterProxyModel::setFilterWildcard);

  ui->repoTable->setModel(repositoryTable_);
  ui->repoTable->horizontalHeader()->setSectionResizeMode(RepositoryTableModel::Name, QHeaderView::ResizeToContents);
  ui->repoTable->horizontalHeader()->setSectionResizeMode(RepositoryTableModel::URL, QHeaderView::Stretch);
  connect(repositoryTable_, &RepositoryTableModel::warning, this,
          [this](QString text) { GlossmillDialogs::warning(this, tr("Warning"), text); });

  connect(ui->localModelTable->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &TranslatorSettingsDialog::updateModelActions);
  connect(ui->actionRevealModel, &QAction::triggered, this, &TranslatorSettingsDialog::revealSelectedModels);
  connect(ui->actionDeleteModel, &QAction::triggered, this, &TranslatorSettingsDialog::deleteSelectedModels);
  connect(ui->deleteModelButton, &QPushButton::clicked, this, &TranslatorSettingsDialog::deleteSelectedModels);
  connect(ui->importModelButton, &QPushButton::clicked, this, &TranslatorSettingsDialog::importModels);
  connect(ui->actionDeleteRepo, &QAction::triggered, this, &TranslatorSettingsDialog::on_deleteRepo_clicked);
  connect(ui->repoTable->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &TranslatorSettingsDialog::updateRepoActions);
  // Remote versions mean something once a fetch has finished, so the column appears then, and the
  // button that on_getMoreButton_clicked switched off comes back.
  connect(modelManager_, &ModelManager::fetchedRemoteModels, this, [this] {
    ui->localModelTable->showColumn(ModelManager::RemoteVer);
    ui->getMoreButton->setEnabled(true);
  });
  connect(this, &QDialog::accepted, this, &TranslatorSettingsDialog::applySettings);

  if (modelManager_->getRemoteModels().isEmpty()) ui->localModelTable->hideColumn(ModelManager::RemoteVer);
  // Nothing is selected yet, so these two calls start the selection-dependent controls as
  // disabled.
  updateModelActions();
  updateRepoActions();
}

// The form is a plain object without a Qt parent, so it is deleted by hand; its widgets belong to
// the dialog and go with it.
TranslatorSettingsDialog::~TranslatorSettingsDialog() { delete ui; }

// Reloading on each show drops edits left in the widgets by an earlier cancelled session.
void TranslatorSettingsDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  updateSettings();
}

void TranslatorSettingsDialog::updateSettings() {
  selectByData(ui->coresBox, settings_->cpu_cores.value());
  selectByData(ui->memoryBox, settings_->workspace.value());
  ui->translateImmediatelyCheckbox->setChecked(settings_->translate_immediately.value());
  ui->showAligmentsCheckbox->setChecked(settings_->show_alignment.value());
  ui->alignmentColorButton->setColor(settings_->alignment_color.value());
  ui->syncScrollingCheckbox->setChecked(settings_->sync_scrolling.value());
  ui->cacheTranslationsCheckbox->setChecked(settings_->cache_translations.value());
  repositoryTable_->load(settings_->newrepos.value());
}

void TranslatorSettingsDialog::applySettings() {
  storeChoice(ui->coresBox, settings_->cpu_cores);
  storeChoice(ui->memoryBox, settings_->workspace);
  settings_->translate_immediately.setValue(ui->translateImmediatelyCheckbox->isChecked());
  settings_->show_alignment.setValue(ui->showAligmentsCheckbox->isChecked());
  settings_->alignment_color.setValue(ui->alignmentColorButton->color());
  settings_->sync_scrolling.setValue(ui->syncScrollingCheckbox->isChecked());
  settings_->cache_translations.setValue(ui->cacheTranslationsCheckbox->isChecked());
  settings_->newrepos.setValue(repositoryTable_->repositories());
}

// The selected indexes belong to the filter proxy, so the data is read through modelFilter_;
// handing them to modelManager_ would mix rows up once the table is sorted or filtered. The result
// holds copies, which stay usable while models are being removed.
QList<Model> TranslatorSettingsDialog::selectedModels() const {
  QList<Model> models;
  for (const QModelIndex& row : ui->localModelTable->selectionModel()->selectedRows())
    models << modelFilter_->data(row, Qt::UserRole).value<Model>();
  return models;
}

// One qualifying row is enough to enable a control, so the slots must cope with mixed selections:
// with one managed and one unmanaged model selected, Delete is enabled and deleteSelectedModels
// skips the unmanaged one.
void TranslatorSettingsDialog::updateModelActions() {
  bool reveal = false, remove = false, download = false;
  for (const Model& model : selectedModels()) {
    reveal |= !model.path.isEmpty();
    remove |= modelManager_->isManagedModel(model);
    download |= !model.url.isEmpty() || model.outdated();
  }
  ui->actionRevealModel->setEnabled(reveal);
  ui->actionDeleteModel->setEnabled(remove);
  ui->deleteModelButton->setEnabled(remove);
  ui->downloadButton->setEnabled(download);
}

void TranslatorSettingsDialog::updateRepoActions() {
  bool removable = false;
  for (const QModelIndex& row : ui->repoTable->selectionModel()->selectedRows())
    removable |= repositoryTable_->canRemove(row);
  ui->actionDeleteRepo->setEnabled(removable);
  ui->deleteRepo->setEnabled(removable);
}

void TranslatorSettingsDialog::revealSelectedModels() {
  // A model that is not installed has no folder to show. The path is made a
  // URL as a path, so "#", "?" or "%" in a folder name cannot cut it short.
  for (const Model& model : selectedModels())
    if (!model.path.isEmpty()) QDesktopServices::openUrl(QUrl::fromLocalFile(model.path));
}

void TranslatorSettingsDialog::deleteSelectedModels() {
  // Filtering before asking makes the number in the question match what will be removed.
  QList<Model> kept;
  for (const Model& model : selectedModels())
    if (!model.path.isEmpty() && modelManager_->isManagedModel(model)) kept << model;
  const bool yes = GlossmillDialogs::askYesNo(
      this, tr("Delete models"), tr("Are you sure you want to delete %n language model(s)?", "", kept.size()));
  if (!yes) return;
  for (const Model& model : kept) modelManager_->removeModel(model);
}

void TranslatorSettingsDialog::importModels() {
  const QStringList paths = GlossmillDialogs::openFileNames(this, tr("Open Translation model"),
                                                            tr("Packaged translation model (*.tar.gz)"));
  for (const QString& path : paths) {
    QFile file(path);
    // The QFile is passed unopened and lives for one turn of the loop, so the call must not keep
    // the pointer after it returns.
    modelManager_->installModelArchive(&file, ModelMeta{}, QString());
  }
}

void TranslatorSettingsDialog::on_importRepo_clicked() {
  QString name, url;
  // Cancelling or leaving the URL empty adds nothing; an empty name is still passed on.
  if (!GlossmillDialogs::newRepository(this, &name, &url) || url.isEmpty()) return;
  repositoryTable_->insert(name, url);
}

void TranslatorSettingsDialog::on_deleteRepo_clicked() {
  const QModelIndexList rows = ui->repoTable->selectionModel()->selectedRows();
  const bool yes = GlossmillDialogs::askYesNo(
      this, tr("Remove repo"), tr("Are you sure you want to remove %n selected repo(s)?", "", rows.size()));
  // The rows go over in one call because removing them one at a time here would shift the indexes
  // still to be handled.
  if (yes) repositoryTable_->remove(rows);
}

void TranslatorSettingsDialog::on_downloadButton_clicked() {
  const QList<Model> models = selectedModels();
  if (models.size() != 1) {
    GlossmillDialogs::warning(this, tr("Warning"),
                              QStringLiteral("Can only download one model at a time for now. Please select just one model."));
    return;
  }
  Model model = models.first();
  // An installed model is swapped for the entry with the same id() among the updates, so that the
  // newer one is downloaded. A model without a path is passed on as selected.
  if (!model.path.isEmpty()) {
    bool found = false;
    for (const Model& update : modelManager_->getUpdatedModels()) {
      if (update.id() == model.id()) {
        model = update;
        found = true;
        break;
      }
    }
    if (!found) {
      GlossmillDialogs::warning(this, tr("Error"),
                                QStringLiteral("Seems like we can't find a model to update. Submit a bug please :(."));
      return;
    }
  }
  emit downloadModel(model);
  // hide() does not emit accepted, so applySettings does not run and unsaved edits are replaced at
  // the next show.
  hide();
}

void TranslatorSettingsDialog::on_getMoreButton_clicked() {
  modelManager_->fetchRemoteModels(QVariant());
  ui->getMoreButton->setEnabled(false);
}
