/*
 * Cuts UTF-8 text into pieces for speech. It walks the text as UTF-16 and adds each character to
 * the current piece, closing the piece after any mark in kEnds or once it reaches maxChars units;
 * pieces that are only blanks are dropped.
 */
#include "SpeechText.h"

#include <QString>

namespace kl::audio {

std::vector<std::string> splitForSpeech(const std::string &utf8, int maxChars)
{
    static const QString kEnds = QStringLiteral("，。？！；：、,.?!;:\n");
    const QString text = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
    std::vector<std::string> pieces;
    QString piece;
    auto flush = [&] {
        if (!piece.trimmed().isEmpty())
            pieces.push_back(piece.toStdString());
        piece.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        piece += c;
        // Keep a surrogate pair together.
        if (c.isHighSurrogate() && i + 1 < text.size())
            piece += text.at(++i);
        // maxChars counts UTF-16 units, so a surrogate pair added at the limit makes a piece one
        // unit longer.
        if (kEnds.contains(c) || piece.size() >= maxChars)
            flush();
    }
    flush();
    return pieces;
}

} // namespace kl::audio
