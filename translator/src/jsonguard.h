// JSON from outside (host requests, repository lists, model descriptions) is
// checked for repeated object keys before Qt parses it: Qt 5.15's parser
// loses the memory of a replaced container value.
#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QString>

struct JsonKeyScan {
  bool repeated = false;
  QString key;        // the first key found twice in one object
  bool tooDeep = false;  // nested deeper than Qt accepts; the scan stopped there
  qint64 id = -1;     // a plain non-negative integer "id" of the top-level object, when seen
};

// Qt's parser refuses documents nested deeper than this.
constexpr int kMaxJsonDepth = 1024;

// One pass over the bytes without building anything; lenient about syntax,
// exact about keys (escapes are resolved before keys are compared).
JsonKeyScan scanJsonKeys(const QByteArray& bytes);

// Parses `bytes`, refusing repeated keys. On failure the document is empty
// and `why` (when given) says what was wrong.
QJsonDocument parseJsonDocument(const QByteArray& bytes, QString* why = nullptr);
