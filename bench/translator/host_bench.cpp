// Round trips through the native-messaging host: 1,000 Translate requests to
// a spawned `Glossmill -p` on pipes, one at a time, as the game client sends
// chat lines (requests per second, 99th-percentile reply time); and 1,000
// chat lines written all at once, beside the same lines through Apertium's
// own stages joined by pipes (the apertium command), in one run.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>
#include <vector>

#include "engine/apertium_backend.h"
#include "engine/process_chain.h"

namespace {

// Sets the number of timed requests and also the number of lines chatLines() builds, so the burst
// loop can index `lines` with id - 1 without running past the end.
constexpr int kRequests = 1000;

// The prefix is the body's byte count in the machine's own byte order and does not count itself: a
// 20-byte body makes a 24-byte frame. Compact JSON keeps line breaks out of the body.
QByteArray frame(const QJsonObject& object) {
  const QByteArray body = QJsonDocument(object).toJson(QJsonDocument::Compact);
  const quint32 length = static_cast<quint32>(body.size());
  return QByteArray(reinterpret_cast<const char*>(&length), 4) + body;
}

// Reads one reply frame; false when the host went away.
bool readReply(QProcess& host, QByteArray& buffer) {
  for (;;) {
    // Buffered bytes are tried before waiting, since a reply that came along with an earlier one
    // would raise no new read. With length 10 and 20 bytes held, 14 are removed and 6 stay for the
    // next call.
    if (buffer.size() >= 4) {
      quint32 length = 0;
      std::memcpy(&length, buffer.constData(), 4);
      if (static_cast<quint32>(buffer.size()) >= 4 + length) {
        buffer.remove(0, 4 + static_cast<int>(length));
        return true;
      }
    }
    if (!host.waitForReadyRead(30000)) return false;
    buffer += host.readAllStandardOutput();
  }
}

// A scratch home with one model and `cpu_cores` set.
struct HostHome {
  QTemporaryDir root;
  QProcessEnvironment env;
};

// Writes `config` unchanged as the model's options file, which is how the callers choose the
// engine. For src "en" and trg "de" the short name becomes "en-de-tiny". Each file is closed
// before returning, so its contents are on disk before a host starts.
void prepareHome(HostHome& home, const QByteArray& config, const QString& src, const QString& trg, int cpuCores) {
  QTemporaryDir& root = home.root;
  const QString models = root.path() + "/data/Glossmill/bench-model";
  QDir().mkpath(models);
  QFile info(models + "/model_info.json");
  info.open(QIODevice::WriteOnly);
  info.write(QStringLiteral(R"({"shortName":"%1-%2-tiny"})").arg(src, trg).toUtf8());
  info.close();
  QFile options(models + "/config.intgemm8bitalpha.yml");
  options.open(QIODevice::WriteOnly);
  options.write(config);
  options.close();
  QDir().mkpath(root.path() + "/config/Glossmill");
  QFile settings(root.path() + "/config/Glossmill/Glossmill.conf");
  settings.open(QIODevice::WriteOnly);
  settings.write(QStringLiteral("[General]\ncpu_cores=%1\n").arg(cpuCores).toUtf8());
  settings.close();

  // Starts from the full system environment so that PATH and the like survive, then points the
  // home and XDG folders at the scratch tree. These paths must match the folders created above.
  home.env = QProcessEnvironment::systemEnvironment();
  home.env.insert("HOME", root.path());
  home.env.insert("XDG_CONFIG_HOME", root.path() + "/config");
  home.env.insert("XDG_DATA_HOME", root.path() + "/data");
}

// True means only that the process was launched, not that a model is loaded, so callers send a
// warm-up request before starting their clocks.
bool startHost(QProcess& host, const HostHome& home) {
  host.setProcessEnvironment(home.env);
  host.setWorkingDirectory(home.root.path());
  host.start(QStringLiteral(GLOSSMILL_BINARY), {QStringLiteral("-p")});
  return host.waitForStarted(10000);
}

// Keeps one request outstanding at a time, so each latency is a full round trip with no queueing
// behind other lines.
void runHost(benchmark::State& state, const QByteArray& config, const QString& src, const QString& trg) {
  HostHome home;
  prepareHome(home, config, src, trg, 1);
  std::vector<double> latencies;
  latencies.reserve(kRequests);
  double seconds = 0;
  for (auto _ : state) {
    QProcess host;
    if (!startHost(host, home)) {
      state.SkipWithError("Glossmill did not start");
      return;
    }
    QByteArray buffer;
    // Latencies are kept for the last iteration only, while `seconds` adds up over all of them.
    latencies.clear();
    // The first request loads the model; it is not counted.
    host.write(frame({{"command", "Translate"}, {"data", QJsonObject{{"src", src}, {"trg", trg}, {"text", "Hello."}}}, {"id", 0}}));
    if (!readReply(host, buffer)) {
      state.SkipWithError("the host did not load the model");
      return;
    }
    const auto start = std::chrono::steady_clock::now();
    for (int id = 1; id <= kRequests; ++id) {
      const QJsonObject data{{"src", src}, {"trg", trg}, {"text", QStringLiteral("Where is the blacksmith number %1?").arg(id)}};
      const auto sent = std::chrono::steady_clock::now();
      host.write(frame({{"command", "Translate"}, {"data", data}, {"id", id}}));
      if (!readReply(host, buffer)) {
        state.SkipWithError("the host stopped answering");
        return;
      }
      latencies.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - sent).count());
    }
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // End of input tells the host that no more requests will come. If it is still running after
    // the wait, the QProcess destructor kills it.
    host.closeWriteChannel();
    host.waitForFinished(30000);
  }
  std::sort(latencies.begin(), latencies.end());
  // Uses the hand-kept `seconds`, because the benchmark's own time also includes starting the host
  // and loading the model.
  state.counters["requests_per_second"] =
      static_cast<double>(kRequests) * static_cast<double>(state.iterations()) / seconds;
  // The index needs sorted data: 1000 * 99 / 100 is 990, the 991st smallest time, with nine at or
  // above it.
  state.counters["p99_reply_ms"] = latencies.at(latencies.size() * 99 / 100);
}

void BM_HostTranslateTestEngine(benchmark::State& state) {
  runHost(state, "test-engine: upper\n", "en", "de");
}

void BM_HostTranslateApertium(benchmark::State& state) {
  if (!QFile::exists(QStringLiteral("/usr/share/apertium/modes/eng-spa.mode"))) {
    state.SkipWithError("apertium-eng-spa is not installed");
    return;
  }
  runHost(state, "apertium-mode: eng-spa\n", "en", "es");
}

// Combines 8 openers, 10 things and 6 endings into 480 different lines, so a set of 1,000 holds
// each one two or three times.
std::vector<QString> chatLines() {
  const char* openers[] = {"Where is", "I need", "Who has", "Can you sell me", "Look at", "We found", "Bring me",
                           "Do you want"};
  const char* things[] = {"the blacksmith", "a new sword", "my gold", "the old map", "your shield", "the red potion",
                          "three arrows", "the guild hall", "a horse", "the dragon"};
  // The caret is a reserved character in Apertium's stream format, so the last ending makes both
  // paths deal with escaping.
  const char* endings[] = {"?", " now.", " please!", " in the town.", " before night.", " for the quest. ^^"};
  std::vector<QString> lines;
  // The opener changes on every line, the thing every 8 and the ending every 80: i = 100 picks 4,
  // 2 and 1, giving "Look at my gold now."
  for (int i = 0; i < kRequests; ++i)
    lines.push_back(QString::fromLatin1(openers[i % 8]) + ' ' + QString::fromLatin1(things[(i / 8) % 10]) +
                    QString::fromLatin1(endings[(i / 80) % 6]));
  return lines;
}

// Lines per second through the mode's stages joined by pipes, the lines
// deformatted beforehand and sent as one text once the stages have loaded
// their data: the stages' own speed, with nothing of ours in the way.
double joinedStagesRate(const std::vector<QString>& lines) {
  QFile modeFile(QStringLiteral("/usr/share/apertium/modes/eng-spa.mode"));
  if (!modeFile.open(QIODevice::ReadOnly)) return -1;
  const auto stages = engine::parseModePipeline(modeFile.readAll().toStdString());
  QByteArray input;
  for (const QString& line : lines) input += line.toUtf8() + '\n';
  QProcess deformat;
  deformat.start(QStringLiteral("apertium-destxt"), QStringList());
  deformat.write(input);
  deformat.closeWriteChannel();
  if (!deformat.waitForFinished(120000)) return -1;
  const std::string block = deformat.readAllStandardOutput().toStdString();
  engine::ProcessChain chain;
  std::string why;
  std::string reply;
  // This small exchange returns only once the stages have answered, which keeps their loading time
  // out of the clock started below.
  if (!chain.start(stages, &why) || !chain.exchange("Hello.[]", reply, 120000)) return -1;
  const auto start = std::chrono::steady_clock::now();
  if (!chain.exchange(block, reply, 120000)) return -1;
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return static_cast<double>(lines.size()) / seconds;
}

// All 1,000 lines written at once to a host running `cpu_cores` pipelines
// (its start taken out by a first request), and the same lines through the
// joined stages.
void BM_HostBurstApertiumVsJoinedStages(benchmark::State& state) {
  if (!QFile::exists(QStringLiteral("/usr/share/apertium/modes/eng-spa.mode"))) {
    state.SkipWithError("apertium-eng-spa is not installed");
    return;
  }
  const int cores = static_cast<int>(state.range(0));
  HostHome home;
  prepareHome(home, "apertium-mode: eng-spa\n", "en", "es", cores);
  const std::vector<QString> lines = chatLines();
  double hostSeconds = 0;
  double joinedRate = 0;
  for (auto _ : state) {
    QProcess host;
    if (!startHost(host, home)) {
      state.SkipWithError("Glossmill did not start");
      return;
    }
    QByteArray buffer;
    host.write(frame({{"command", "Translate"}, {"data", QJsonObject{{"src", "en"}, {"trg", "es"}, {"text", "Hello."}}}, {"id", 0}}));
    if (!readReply(host, buffer)) {
      state.SkipWithError("the host did not load the model");
      return;
    }
    // All frames are built before the clock starts, so JSON encoding is not charged to the host.
    QByteArray all;
    for (int id = 1; id <= kRequests; ++id) {
      const QJsonObject data{{"src", "en"}, {"trg", "es"}, {"text", lines[static_cast<std::size_t>(id - 1)]}};
      all += frame({{"command", "Translate"}, {"data", data}, {"id", id}});
    }
    const auto start = std::chrono::steady_clock::now();
    // QProcess queues these bytes and feeds them to the pipe while readReply waits, so replies are
    // drained as requests go out and neither side blocks on a full pipe.
    host.write(all);
    // Replies are only counted, so they may arrive in any order when several pipelines run.
    for (int id = 1; id <= kRequests; ++id) {
      if (!readReply(host, buffer)) {
        state.SkipWithError("the host stopped answering");
        return;
      }
    }
    hostSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The host is given time to finish before the joined stages run, so that the two do not
    // compete for the processor.
    host.closeWriteChannel();
    host.waitForFinished(30000);

    const double rate = joinedStagesRate(lines);
    if (rate < 0) {
      state.SkipWithError("the joined stages failed");
      return;
    }
    joinedRate += rate;
  }
  const double iterations = static_cast<double>(state.iterations());
  // Total lines over total seconds, whereas the joined figure is the mean of the per-iteration
  // rates. With one iteration the two methods agree. A final ratio above 1 means the host was
  // faster.
  const double hostRate = kRequests * iterations / hostSeconds;
  joinedRate /= iterations;
  state.counters["host_lines_per_second"] = hostRate;
  state.counters["joined_lines_per_second"] = joinedRate;
  state.counters["host_vs_joined"] = hostRate / joinedRate;
}

// Arg gives `cpu_cores`, 1 and then 4. Real time is used because the work happens in child
// processes, whose processor time would not show here. One iteration is already 1,000 requests.
BENCHMARK(BM_HostBurstApertiumVsJoinedStages)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_HostTranslateTestEngine)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_HostTranslateApertium)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  // Must exist before the benchmarks run, as they use QProcess.
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
