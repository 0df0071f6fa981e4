#pragma once
// What listen-and-type reads aloud: punctuation marks are read by their names, and with "朗读句子"
// the text runs on to the end of the clause.
#include <QString>
#include <functional>

namespace kl::hints {

// A mark of the punctuation table: what the hint box shows and what is read.
struct PunctuationName {
    QString hint;
    QString spoken;
};
// The entry of a mark, or nothing for any other character.
const PunctuationName *punctuationName(QChar mark);

// Sentence ends: "，。？！；：“”（）、—".
bool isSentenceEnd(QChar c);

// "朗读句子": the marked text followed by the cells from index start on, up to (not including) the
// next sentence end or the end of the page.
QString extendToSentenceEnd(const QString &expected, int start, const std::function<QString(int)> &cellText);

struct ReadOut {
    QString spoken;     // the text to speak
    QString hint;       // a new text for the hint box, or empty to leave it
};
// The text of a read-out: a text that starts with a mark of the table is read as its name.
ReadOut readOutText(const QString &expected);

} // namespace kl::hints
