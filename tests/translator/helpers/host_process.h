// Runs the built Glossmill as a child on pipes (host or command-line mode)
// and speaks the length-framed protocol to it.
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace gm_test {

QString glossmillBinary();
QByteArray frame(const QByteArray& body);
QByteArray frame(const QJsonObject& object);

class HostProcess {
 public:
  // Starts `Glossmill <arguments>` in `workingDir` (the models scan includes it).
  explicit HostProcess(const QString& workingDir, const QStringList& arguments = {QStringLiteral("-p")});
  ~HostProcess();

  void send(const QByteArray& bytes);
  void send(const QJsonObject& request) { send(frame(request)); }
  void closeInput();
  // Reads frames until `count` have arrived in total; false on time-out.
  bool waitForReplies(int count, int timeoutMs = 20000);
  // The reply bodies so far, raw and parsed.
  const QList<QByteArray>& rawReplies() const { return raw_; }
  QList<QJsonObject> replies() const;
  // The first final reply (not an update) with this id; empty when none.
  QJsonObject finalReply(int id) const;
  bool waitForExit(int timeoutMs = 20000);
  int exitCode() const { return process_.exitCode(); }
  QProcess::ExitStatus exitStatus() const { return process_.exitStatus(); }
  QByteArray standardError();

 private:
  void drain();
  QProcess process_;
  QByteArray pending_;
  QList<QByteArray> raw_;
  QByteArray stderr_;
};

struct CliResult {
  int exitCode = -1;
  QByteArray out;
  QByteArray err;
};
// Runs Glossmill with `arguments`, feeding `input` on standard input.
// `environment` entries are added to the inherited environment.
CliResult runGlossmill(const QStringList& arguments, const QString& workingDir, const QByteArray& input = {},
                       int timeoutMs = 30000, const QStringList& environment = {});

}  // namespace gm_test
