#pragma once
// Text at file boundaries: the data files store GBK (code page 936) or UTF-16LE; inside the
// programs everything is QString.
#include <QByteArray>
#include <QString>
#include <optional>

namespace kl {

// Decodes GBK bytes. Bytes that are not valid GBK become U+FFFD; never fails.
QString fromGbk(const QByteArray &bytes);

// Encodes to GBK. Returns nullopt when a character has no GBK form (characters outside the
// BMP, most emoji, ...), so that callers can refuse the text instead of storing "?".
std::optional<QByteArray> toGbkStrict(const QString &text);

// Encodes to GBK, replacing characters without a GBK form by '?'.
QByteArray toGbkLossy(const QString &text);

// True when every character of text has a GBK form.
bool isGbkEncodable(const QString &text);

QString fromUtf16le(const QByteArray &bytes);
QByteArray toUtf16le(const QString &text);

// True when bytes are well-formed UTF-8 (and so very unlikely to be GBK).
bool isValidUtf8(const QByteArray &bytes);

// Reads a user's text file: UTF-8 (with or without BOM) when it is valid UTF-8, UTF-16 with a BOM,
// GBK otherwise.
QString decodeTextFile(const QByteArray &bytes);

} // namespace kl
