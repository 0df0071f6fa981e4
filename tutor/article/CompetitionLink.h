#pragma once
// What the article window needs of a typing-competition run. The competition module implements
// it and hands one to the article window it opens for a run; the article window knows nothing
// else of that module, and without a link it is the practice window.
#include "TestFigures.h"

#include <QString>

class QWidget;

namespace kl {

// The rules a run holds its article window to.
struct CompetitionRules {
    qint64 textCode = 0;         // picks the text and its first page
    bool keypadDigits = false;   // the numeric-keypad text instead of the library
    bool timed = true;           // timed (target in minutes) or fixed-length (in characters)
    QString target;              // the target as the settings hold it
};

class CompetitionLink {
public:
    virtual ~CompetitionLink() = default;

    virtual CompetitionRules rules() const = 0;
    // A test of the run ended with these figures; summary is the whole result on one line. The
    // records are shown over window; returns when they are closed.
    virtual void testEnded(QWidget *window, const TestFigures &figures, const QString &summary) = 0;
    // The code of the next text, drawn anew after each test.
    virtual qint64 nextTextCode() = 0;
    // The article window is closing: the run is over.
    virtual void windowClosed() = 0;
};

} // namespace kl
