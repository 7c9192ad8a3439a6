// Sentences per second for 1,000 chat-length lines: one request at a time
// through MarianInterface over the kept-running Apertium chain, and the same
// lines in a single run of the apertium command.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "marianinterface.h"

namespace {

constexpr int kLines = 1000;
const char* kMode = "eng-spa";

// Yields 480 different lines before repeating. For i = 250 the indexes are 2, 1 and 3, giving "Who
// has a new sword in the town."
std::vector<QString> chatLines() {
  const char* openers[] = {"Where is", "I need", "Who has", "Can you sell me", "Look at", "We found", "Bring me",
                           "Do you want"};
  const char* things[] = {"the blacksmith", "a new sword", "my gold", "the old map", "your shield", "the red potion",
                          "three arrows", "the guild hall", "a horse", "the dragon"};
  const char* endings[] = {"?", " now.", " please!", " in the town.", " before night.", " for the quest."};
  std::vector<QString> lines;
  for (int i = 0; i < kLines; ++i)
    lines.push_back(QString::fromLatin1(openers[i % 8]) + ' ' + QString::fromLatin1(things[(i / 8) % 10]) +
                    QString::fromLatin1(endings[(i / 80) % 6]));
  return lines;
}

bool modeInstalled() { return QFile::exists(QStringLiteral("/usr/share/apertium/modes/%1.mode").arg(kMode)); }

// Sends the next line only after the previous one was answered, so the rate includes the full
// hand-over between threads for each line.
void BM_DriverApertium(benchmark::State& state) {
  if (!modeInstalled()) {
    state.SkipWithError("apertium-eng-spa is not installed");
    return;
  }
  QTemporaryDir folder;
  QFile config(folder.path() + "/config.intgemm8bitalpha.yml");
  config.open(QIODevice::WriteOnly);
  config.write(QByteArray("apertium-mode: ") + kMode + "\n");
  config.close();

  // The callbacks capture these by reference, so they are declared before `driver` and are
  // destroyed after it.
  std::mutex mutex;
  std::condition_variable done;
  int answered = 0;
  int failures = 0;
  MarianInterface driver;
  // A direct connection runs the callback in the emitting thread. This thread blocks in done.wait
  // and runs no event loop, so a queued callback would never arrive and the wait would not end.
  QObject::connect(
      &driver, &MarianInterface::translationReady, &driver,
      [&](Translation) {
        std::lock_guard<std::mutex> lock(mutex);
        ++answered;
        done.notify_all();
      },
      Qt::DirectConnection);
  QObject::connect(
      &driver, &MarianInterface::error, &driver,
      [&](QString) {
        std::lock_guard<std::mutex> lock(mutex);
        // A failed line also counts as answered, otherwise the loop would wait for it forever. The
        // failures are reported after the run.
        ++failures;
        ++answered;
        done.notify_all();
      },
      Qt::DirectConnection);
  driver.setModel(folder.path(), EngineSettings{1, 128, false});
  const std::vector<QString> lines = chatLines();
  // A first line waits for the model to load.
  driver.translate(QStringLiteral("Hello."));
  {
    std::unique_lock<std::mutex> lock(mutex);
    done.wait(lock, [&] { return answered == 1; });
    // Forgets the warm-up line, so that line i of the timed loop completes when the count reaches
    // i + 1.
    answered = 0;
  }
  for (auto _ : state) {
    for (int i = 0; i < kLines; ++i) {
      driver.translate(lines[static_cast<std::size_t>(i)]);
      // The lock is taken after translate returns. An answer that comes before the wait is not
      // lost, because the predicate checks the count first.
      std::unique_lock<std::mutex> lock(mutex);
      done.wait(lock, [&] { return answered == i + 1; });
    }
    answered = 0;
  }
  if (failures > 0) state.SkipWithError("some lines failed");
  state.counters["sentences_per_second"] =
      benchmark::Counter(static_cast<double>(kLines) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Each iteration launches the command afresh, so process start and loading of the language data
// are part of its time, spread over 1,000 lines.
void BM_ApertiumCommandOnce(benchmark::State& state) {
  if (!modeInstalled()) {
    state.SkipWithError("apertium-eng-spa is not installed");
    return;
  }
  QTemporaryDir folder;
  const QString input = folder.path() + "/lines.txt";
  QFile file(input);
  file.open(QIODevice::WriteOnly);
  // The input file is written and closed before the timed loop, so only the command itself is
  // measured.
  for (const QString& line : chatLines()) file.write(line.toUtf8() + '\n');
  file.close();
  for (auto _ : state) {
    QProcess process;
    process.start(QStringLiteral("apertium"), {QStringLiteral("-u"), QString::fromLatin1(kMode), input});
    // A command that cannot start, runs past ten minutes or exits with a nonzero code ends the
    // benchmark with an error instead of a rate.
    if (!process.waitForFinished(600000) || process.exitCode() != 0) {
      state.SkipWithError("apertium failed");
      return;
    }
    benchmark::DoNotOptimize(process.readAllStandardOutput());
  }
  // kIsRate divides the total by elapsed time, which is wall-clock time because of UseRealTime: 3
  // iterations in 2 seconds give 1,500 per second.
  state.counters["sentences_per_second"] =
      benchmark::Counter(static_cast<double>(kLines) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Iterations repeat until at least one second has been measured.
BENCHMARK(BM_DriverApertium)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_ApertiumCommandOnce)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("Glossmill"));
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
