// The translation driver for the window and the command line: one worker
// thread loads models and translates, always the newest request of each kind,
// and reports through queued signals.
#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>
#include <string>

#include "enginesettings.h"
#include "translation.h"

namespace engine {
class Options;
}

class MarianInterface : public QObject {
  Q_OBJECT
 public:
  explicit MarianInterface(QObject* parent = nullptr);
  ~MarianInterface() override;

  void setModel(const QString& modelPath, const EngineSettings& settings);
  // Returns the request's serial number, 0 when no model is set.
  quint64 translate(const QString& input, bool html = false);
  QString model() const { return model_; }

 signals:
  void translationReady(Translation translation);
  void pendingChanged(bool isBusy);
  void error(QString message);
  // Every taken input ends here, translated, failed, dropped for want of a
  // loaded model, or abandoned for a model change.
  void inputDone(quint64 serial);

 private:
  struct Impl;
  void runWorker();

  std::unique_ptr<Impl> impl_;
  QString model_;
};

// Runs of bytes that are not C-locale white space.
int countWords(const std::string& text);
// Words per second rounded up; a zero-length interval counts as one
// nanosecond and the figure is capped at INT_MAX.
int wordsPerSecond(int words, std::int64_t elapsedNanoseconds);
// The model folder's options file with the driver's overrides applied.
std::shared_ptr<engine::Options> makeEngineConfig(const QString& modelPath, const EngineSettings& settings);
