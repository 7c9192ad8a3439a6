// The window's settings dialog: behaviour settings stored on OK, the model
// table with its actions, and the list of model repositories.
#pragma once

#include <QDialog>
#include <QList>

#include "model.h"

class ModelManager;
class QSortFilterProxyModel;
class RepositoryTableModel;
class Settings;
class Ui_TranslatorSettingsDialog;

class TranslatorSettingsDialog : public QDialog {
  Q_OBJECT
 public:
  // `hardwareThreads` is the system's report, given so tests can choose it.
  TranslatorSettingsDialog(QWidget* parent, Settings* settings, ModelManager* modelManager);
  TranslatorSettingsDialog(QWidget* parent, Settings* settings, ModelManager* modelManager,
                           unsigned int hardwareThreads);
  ~TranslatorSettingsDialog() override;

  // n, n - 2, ... while above 1, then 1: finite for odd and zero counts.
  static QList<unsigned int> threadChoices(unsigned int hardwareThreads);
  static QList<unsigned int> memoryChoices();

  Ui_TranslatorSettingsDialog* form() const { return ui; }

 signals:
  void downloadModel(Model model);

 public slots:
  void updateSettings();
  void applySettings();
  void revealSelectedModels();
  void deleteSelectedModels();
  void importModels();
  void updateModelActions();
  void updateRepoActions();
  void on_importRepo_clicked();
  void on_deleteRepo_clicked();
  void on_downloadButton_clicked();
  void on_getMoreButton_clicked();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QList<Model> selectedModels() const;

  Ui_TranslatorSettingsDialog* ui;
  Settings* settings_;
  ModelManager* modelManager_;
  QSortFilterProxyModel* modelFilter_;
  RepositoryTableModel* repositoryTable_;
};
