// Round trips through the native-messaging host: 1,000 Translate requests to
// a spawned `Glossmill -p` on pipes, one at a time, as the game client sends
// chat lines. Reports requests per second and the 99th-percentile reply time.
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

namespace {

constexpr int kRequests = 1000;

QByteArray frame(const QJsonObject& object) {
  const QByteArray body = QJsonDocument(object).toJson(QJsonDocument::Compact);
  const quint32 length = static_cast<quint32>(body.size());
  return QByteArray(reinterpret_cast<const char*>(&length), 4) + body;
}

// Reads one reply frame; false when the host went away.
bool readReply(QProcess& host, QByteArray& buffer) {
  for (;;) {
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

void runHost(benchmark::State& state, const QByteArray& config, const QString& src, const QString& trg) {
  QTemporaryDir root;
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

  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("HOME", root.path());
  env.insert("XDG_CONFIG_HOME", root.path() + "/config");
  env.insert("XDG_DATA_HOME", root.path() + "/data");
  std::vector<double> latencies;
  latencies.reserve(kRequests);
  double seconds = 0;
  for (auto _ : state) {
    QProcess host;
    host.setProcessEnvironment(env);
    host.setWorkingDirectory(root.path());
    host.start(QStringLiteral(GLOSSMILL_BINARY), {QStringLiteral("-p")});
    if (!host.waitForStarted(10000)) {
      state.SkipWithError("Glossmill did not start");
      return;
    }
    QByteArray buffer;
    latencies.clear();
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
    host.closeWriteChannel();
    host.waitForFinished(30000);
  }
  std::sort(latencies.begin(), latencies.end());
  state.counters["requests_per_second"] =
      static_cast<double>(kRequests) * static_cast<double>(state.iterations()) / seconds;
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

BENCHMARK(BM_HostTranslateTestEngine)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_HostTranslateApertium)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
