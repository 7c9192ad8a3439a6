// Child-process driver for Glossmill's host and command-line tests.
#include "helpers/host_process.h"

#include <QDeadlineTimer>
#include <QJsonDocument>
#include <cstring>

namespace gm_test {

// Starts the built program as a child process and exchanges messages with it, each a 4-byte length
// followed by a JSON body. HostProcess keeps a conversation open: drain moves the child's output
// into buffers and cuts out complete frames, and the waiting and reading methods build on it.
// runGlossmill instead does one full run and returns the exit code and both output streams.
QString glossmillBinary() { return QStringLiteral(GLOSSMILL_BINARY); }

// The length is in the machine's own byte order and excludes its own four bytes, so the body "{}"
// becomes six bytes, with a length of 2.
QByteArray frame(const QByteArray& body) {
  const quint32 length = static_cast<quint32>(body.size());
  QByteArray bytes(reinterpret_cast<const char*>(&length), sizeof length);
  return bytes + body;
}

QByteArray frame(const QJsonObject& object) { return frame(QJsonDocument(object).toJson(QJsonDocument::Compact)); }

HostProcess::HostProcess(const QString& workingDir, const QStringList& arguments) {
  process_.setWorkingDirectory(workingDir);
  process_.start(glossmillBinary(), arguments);
  process_.waitForStarted(10000);
}

HostProcess::~HostProcess() {
  if (process_.state() != QProcess::NotRunning) {
    process_.kill();
    process_.waitForFinished(5000);
  }
}

void HostProcess::send(const QByteArray& bytes) {
  process_.write(bytes);
  process_.waitForBytesWritten(5000);
}

void HostProcess::closeInput() { process_.closeWriteChannel(); }

// Output can arrive split anywhere, so an incomplete frame stays in pending_ for the next call.
// With 10 bytes pending and a length of 3, 7 bytes are consumed and 3 remain, too few for another
// length.
void HostProcess::drain() {
  pending_ += process_.readAllStandardOutput();
  stderr_ += process_.readAllStandardError();
  while (pending_.size() >= 4) {
    quint32 length = 0;
    std::memcpy(&length, pending_.constData(), sizeof length);
    if (static_cast<quint32>(pending_.size()) < 4 + length) break;
    raw_.append(pending_.mid(4, static_cast<int>(length)));
    pending_.remove(0, 4 + static_cast<int>(length));
  }
}

// The count covers all frames since the start, not just new ones: after two replies, waiting for
// one more means passing 3.
bool HostProcess::waitForReplies(int count, int timeoutMs) {
  QDeadlineTimer deadline(timeoutMs);
  drain();
  while (raw_.size() < count) {
    if (deadline.hasExpired()) return false;
    if (process_.state() == QProcess::NotRunning) {
      // The child may have written its last frames just before exiting, so they are collected
      // before deciding.
      drain();
      return raw_.size() >= count;
    }
    // Short waits let the loop notice the deadline or the child's exit even when no output comes.
    process_.waitForReadyRead(50);
    drain();
  }
  return true;
}

QList<QJsonObject> HostProcess::replies() const {
  QList<QJsonObject> parsed;
  for (const QByteArray& body : raw_) parsed.append(QJsonDocument::fromJson(body).object());
  return parsed;
}

QJsonObject HostProcess::finalReply(int id) const {
  // The fallback of -999 keeps a reply without a numeric id from matching a request with id 0.
  for (const QJsonObject& reply : replies())
    if (reply.contains(QLatin1String("success")) && reply.value(QLatin1String("id")).toInt(-999) == id) return reply;
  return {};
}

bool HostProcess::waitForExit(int timeoutMs) {
  const bool done = process_.waitForFinished(timeoutMs);
  drain();
  return done;
}

QByteArray HostProcess::standardError() {
  drain();
  return stderr_;
}

CliResult runGlossmill(const QStringList& arguments, const QString& workingDir, const QByteArray& input,
                       int timeoutMs, const QStringList& environment) {
  QProcess process;
  process.setWorkingDirectory(workingDir);
  if (!environment.isEmpty()) process.setEnvironment(QProcess::systemEnvironment() + environment);
  process.start(glossmillBinary(), arguments);
  CliResult result;
  if (!process.waitForStarted(10000)) return result;
  if (!input.isEmpty()) process.write(input);
  // Ends standard input once the written data has gone out, so a child that reads to the end can
  // finish.
  process.closeWriteChannel();
  if (!process.waitForFinished(timeoutMs)) {
    process.kill();
    process.waitForFinished(5000);
    return result;
  }
  // A crash yields -1, the same value left by a failed start or a time-out; in those two cases the
  // outputs stay empty as well.
  result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  result.out = process.readAllStandardOutput();
  result.err = process.readAllStandardError();
  return result;
}

}  // namespace gm_test
