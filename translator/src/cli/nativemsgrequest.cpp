// Host request validation and reply forms, and the frame loop, kept apart
// from the host object so they can be exercised on bytes alone.
#include "cli/nativemsgrequest.h"

#include <QJsonDocument>
#include <QJsonValue>
#include <QStringList>
#include <cmath>

#include "jsonguard.h"

namespace {

const char* const kCommands[] = {"Translate", "ListModels", "DownloadModel"};

bool isNull(const QJsonValue& value) { return value.isUndefined() || value.isNull(); }

// Integral values that fit are taken; anything else reads as 0.
qint32 readId(const QJsonValue& value) {
  if (!value.isDouble()) return 0;
  const double number = value.toDouble();
  // Range first: converting a double outside it to an integer is undefined.
  if (!(number >= -2147483648.0 && number <= 2147483647.0)) return 0;
  if (number != std::trunc(number)) return 0;
  return static_cast<qint32>(number);
}

QByteArray serialise(const QJsonObject& object) { return QJsonDocument(object).toJson(QJsonDocument::Indented); }

}  // namespace

ParsedRequest parseRequest(const QByteArray& input) {
  auto invalid = [](qint32 id, const QString& error) {
    InvalidRequest request;
    request.id = id;
    request.error = error;
    return ParsedRequest(request);
  };
  // Checked before Qt sees the bytes: its parser leaks on repeated keys.
  const JsonKeyScan scan = scanJsonKeys(input);
  if (scan.repeated)
    return invalid(static_cast<qint32>(scan.id),
                   QStringLiteral("The key \"%1\" appears more than once in one object of the message.").arg(scan.key));
  if (scan.tooDeep) return invalid(static_cast<qint32>(scan.id), QStringLiteral("The message is nested too deeply."));
  const QJsonObject envelope = QJsonDocument::fromJson(input).object();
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

FrameStop readFrames(const std::function<bool(char*, std::size_t)>& readExactly,
                     const std::function<void(QByteArray)>& onFrame, quint32* lastLength) {
  for (;;) {
    quint32 length = 0;
    if (!readExactly(reinterpret_cast<char*>(&length), sizeof length)) return FrameStop::EndOfInput;
    if (lastLength) *lastLength = length;
    if (length < kMinMessageSize || length > kMaxMessageSize) return FrameStop::BadLength;
    QByteArray body(static_cast<int>(length), Qt::Uninitialized);
    if (!readExactly(body.data(), length)) return FrameStop::ShortBody;
    onFrame(std::move(body));
  }
}
