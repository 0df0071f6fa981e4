#pragma once
// Plain text of a rich-text document: control words are skipped, \'xx bytes are code page 936,
// \uN is a Unicode character. Groups that hold no text (font and colour tables, style sheets,
// document information, pictures, "\*" destinations) are skipped whole. Never fails: a damaged
// document yields what could be read of it.
#include <QByteArray>
#include <QString>

namespace kl {

QString rtfToPlainText(const QByteArray &rtf);

// Whether bytes look like a rich-text document.
bool isRtf(const QByteArray &bytes);

} // namespace kl
