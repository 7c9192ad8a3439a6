// Host framing: the reader thread, request validation, the reply forms, the
// open-request count and the end of the host once every request is answered.
#include "cli/nativemsgiface.h"

#include <QCoreApplication>
#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <string>
#include <system_error>
#include <unistd.h>

namespace {

const char* const kCommands[] = {"Translate", "ListModels", "DownloadModel"};

bool isNull(const QJsonValue& value) { return value.isUndefined() || value.isNull(); }

// Integral values that fit are taken; anything else reads as 0.
qint32 readId(const QJsonValue& value) {
  if (!value.isDouble()) return 0;
  const double number = value.toDouble();
  if (number != static_cast<double>(static_cast<long long>(number))) return 0;
  if (number < -2147483648.0 || number > 2147483647.0) return 0;
  return static_cast<qint32>(number);
}

QByteArray serialise(const QJsonObject& object) { return QJsonDocument(object).toJson(QJsonDocument::Indented); }

}  // namespace

ParsedRequest parseRequest(const QByteArray& input) {
  const QJsonObject envelope = QJsonDocument::fromJson(input).object();
  auto invalid = [](qint32 id, const QString& error) {
    InvalidRequest request;
    request.id = id;
    request.error = error;
    return ParsedRequest(request);
  };
  if (isNull(envelope.value(QLatin1String("id"))))
    return invalid(-1, QStringLiteral("ID field in message cannot be null!"));
  const qint32 id = readId(envelope.value(QLatin1String("id")));
  const QJsonValue commandValue = envelope.value(QLatin1String("command"));
  if (isNull(commandValue)) return invalid(id, QStringLiteral("command field in message cannot be null!"));
  const QString command = commandValue.toString();
  bool known = false;
  for (const char* name : kCommands) known = known || command == QLatin1String(name);
  if (!known) {
    QStringList names;
    for (const char* name : kCommands) names << QString::fromLatin1(name);
    return invalid(id, QStringLiteral("Unrecognised message command: %1 AvailableCommands: %2")
                           .arg(command, names.join(QLatin1Char(' '))));
  }
  const QJsonValue dataValue = envelope.value(QLatin1String("data"));
  if (isNull(dataValue)) return invalid(id, QStringLiteral("data field in message cannot be null!"));
  const QJsonObject data = dataValue.toObject();
  const QString missingKey = QStringLiteral("data field key %1 cannot be null!");

  if (command == QLatin1String("Translate")) {
    TranslateRequest request;
    request.id = id;
    const QJsonValue text = data.value(QLatin1String("text"));
    if (isNull(text)) return invalid(id, missingKey.arg(QLatin1String("text")));
    request.text = text.toString();
    auto flag = [&](const char* key, bool& out) {
      const QJsonValue value = data.value(QLatin1String(key));
      if (!isNull(value)) out = value.isBool() && value.toBool();
    };
    auto string = [&](const char* key, QString& out) {
      const QJsonValue value = data.value(QLatin1String(key));
      if (!isNull(value)) out = value.toString();
    };
    flag("html", request.html);
    flag("quality", request.quality);
    flag("alignments", request.alignments);
    string("src", request.src);
    string("trg", request.trg);
    string("model", request.model);
    string("pivot", request.pivot);
    const bool byLanguages = !request.src.isEmpty() && !request.trg.isEmpty();
    const bool byModel = !request.model.isEmpty();
    if (byLanguages == byModel)
      return invalid(id, QStringLiteral("either the data fields src and trg, or the field model has to be specified"));
    return request;
  }
  if (command == QLatin1String("ListModels")) {
    ListRequest request;
    request.id = id;
    const QJsonValue value = data.value(QLatin1String("includeRemote"));
    request.includeRemote = value.isBool() && value.toBool();
    return request;
  }
  DownloadRequest request;
  request.id = id;
  const QJsonValue modelId = data.value(QLatin1String("modelID"));
  if (isNull(modelId)) return invalid(id, missingKey.arg(QLatin1String("modelID")));
  request.modelID = modelId.toString();
  return request;
}

QByteArray successReply(qint32 id, const QJsonValue& data) {
  QJsonObject reply;
  reply.insert(QStringLiteral("success"), true);
  reply.insert(QStringLiteral("id"), id);
  reply.insert(QStringLiteral("data"), data);
  return serialise(reply);
}

QByteArray updateReply(qint32 id, const QJsonObject& data) {
  QJsonObject reply;
  reply.insert(QStringLiteral("update"), true);
  reply.insert(QStringLiteral("id"), id);
  reply.insert(QStringLiteral("data"), data);
  return serialise(reply);
}

QByteArray errorReply(qint32 id, const QString& message) {
  QJsonObject reply;
  reply.insert(QStringLiteral("success"), false);
  reply.insert(QStringLiteral("error"), message);
  if (id >= 0) reply.insert(QStringLiteral("id"), id);
  return serialise(reply);
}

void NativeMsgIface::run() {
  // A peer that closes our output must not end the host: writes then fail
  // with EPIPE instead of raising SIGPIPE.
  std::signal(SIGPIPE, SIG_IGN);
  try {
    readerThread = std::thread([this] { readLoop(); });
  } catch (const std::system_error& e) {
    std::fprintf(stderr, "Could not start the input reader: %s. Shutting down.\n", e.what());
    // Nothing can be read, so nothing is owed: end now rather than wait.
    QTimer::singleShot(0, this, &NativeMsgIface::finished);
  }
}

bool NativeMsgIface::readExactly(char* buffer, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t got = ::read(inputFd_, buffer + done, size - done);
    if (got > 0) {
      done += static_cast<std::size_t>(got);
    } else if (got < 0 && errno == EINTR) {
      continue;
    } else {
      return false;
    }
  }
  return true;
}

void NativeMsgIface::readLoop() {
  for (;;) {
    quint32 length = 0;
    if (!readExactly(reinterpret_cast<char*>(&length), sizeof length)) break;
    if (length < kMinMessageSize || length > kMaxMessageSize) {
      std::fprintf(stderr, "Invalid message size. Shutting down.\n");
      std::fflush(stderr);
      break;
    }
    QByteArray body(static_cast<int>(length), Qt::Uninitialized);
    if (!readExactly(body.data(), length)) {
      std::fprintf(stderr, "Error while reading input message of length %u. Shutting down.\n", length);
      std::fflush(stderr);
      break;
    }
    ++pendingRequests;
    emit emitJson(body);
  }
  std::unique_lock<std::mutex> lock(pendingMutex);
  pendingCondition.wait(lock, [this] { return pendingRequests.load() == 0; });
  emit finished();
}

void NativeMsgIface::processJson(QByteArray input) {
  ParsedRequest parsed = parseRequest(input);
  if (auto* translate = std::get_if<TranslateRequest>(&parsed)) {
    handleTranslate(*translate);
  } else if (auto* list = std::get_if<ListRequest>(&parsed)) {
    handleListModels(*list);
  } else if (auto* download = std::get_if<DownloadRequest>(&parsed)) {
    handleDownloadModel(*download);
  } else {
    const auto& bad = std::get<InvalidRequest>(parsed);
    replyError(bad.id, bad.error);
  }
}

void NativeMsgIface::finishRequest() {
  std::lock_guard<std::mutex> lock(pendingMutex);
  --pendingRequests;
  pendingCondition.notify_all();
}

void NativeMsgIface::replySuccess(const Request& request, const QJsonValue& data) {
  QByteArray body = successReply(request.id, data);
  // The game client refuses frames over 16 MiB; a clear error beats a reply
  // it would discard and then wait for.
  if (body.size() + 4 > kMaxReplySize)
    body = errorReply(request.id, QStringLiteral("The reply is too large to send."));
  finishRequest();
  writeMessage(body);
}

void NativeMsgIface::replyError(qint32 id, const QString& message) {
  finishRequest();
  writeMessage(errorReply(id, message));
}

void NativeMsgIface::replyProgress(const Request& request, const QJsonObject& data) {
  writeMessage(updateReply(request.id, data));
}

void NativeMsgIface::writeMessage(const QByteArray& body) {
  std::lock_guard<std::mutex> lock(writeMutex);
  const quint32 length = static_cast<quint32>(body.size());
  std::string frame(reinterpret_cast<const char*>(&length), sizeof length);
  frame.append(body.constData(), static_cast<std::size_t>(body.size()));
  std::size_t done = 0;
  while (done < frame.size()) {
    const ssize_t wrote = ::write(outputFd_, frame.data() + done, frame.size() - done);
    if (wrote > 0) {
      done += static_cast<std::size_t>(wrote);
    } else if (wrote < 0 && errno == EINTR) {
      continue;
    } else {
      return;  // a closed output is not an error for the host
    }
  }
}
