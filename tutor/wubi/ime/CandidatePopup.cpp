/*
 * A frameless, always-on-top tool-tip window that shows the input engine's code and current page
 * of candidates just below the caret, or briefly shows a 中 or 英 mode sign. showFor copies the
 * engine's code and candidates into rows, then sizes the window with layoutSize, positions it with
 * place and repaints it. paintEvent draws the code line, a separator and the rows. Its vertical
 * steps must match the heights added up in layoutSize. A non-empty mode_ switches both sizing and
 * painting to the sign alone. showMode starts a 700 ms single-shot timer that clears the sign and
 * hides the window, and showFor stops that timer.
 */
#include "CandidatePopup.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace kl {

namespace {
// kPad is the margin inside the border; kGap separates the number, hanzi and rest columns.
constexpr int kPad = 6;
constexpr int kGap = 6;
const QColor kCodeColour(0x1a, 0x4f, 0x9c);
const QColor kRestColour(0x9a, 0x9a, 0x9a);
const QColor kNumberColour(0x55, 0x55, 0x55);
const QColor kHighlight(0xdc, 0xe9, 0xfa);
const QColor kBorder(0x8a, 0x9b, 0xb5);
} // namespace

CandidatePopup::CandidatePopup()
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus
                           | Qt::WindowStaysOnTopHint)
{
    // The window takes neither focus nor mouse input, so key presses and clicks keep going to the
    // window being typed in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setObjectName(QStringLiteral("WubiCandidates"));
    // Rare characters of the tables are missing from the small font; larger CJK fonts, where
    // installed, draw them.
    hanziFont_.setFamilies({QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC"),
                            QStringLiteral("AR PL UKai CN")});
    hanziFont_.setPixelSize(22);
    codeFont_ = QFont(QStringLiteral("DejaVu Sans Mono"));
    codeFont_.setStyleHint(QFont::Monospace);
    codeFont_.setPixelSize(15);
    // When it fires, the mode sign is cleared and the window hidden; showFor stops it first.
    modeTimer_.setSingleShot(true);
    modeTimer_.setInterval(700);
    connect(&modeTimer_, &QTimer::timeout, this, [this] {
        mode_.clear();
        hide();
    });
}

// Each row is joined with single spaces: number 1, text 工 and an empty rest give "1 工 ".
QStringList CandidatePopup::rowTexts() const
{
    QStringList out;
    for (const Row &r : rows_)
        out << r.number + QLatin1Char(' ') + r.text + QLatin1Char(' ') + r.rest;
    return out;
}

void CandidatePopup::showFor(const wbime::WubiEngine &engine, const QRect &caret)
{
    // Cancels a pending mode sign, so that the timer cannot later hide the candidate list.
    modeTimer_.stop();
    mode_.clear();
    // With nothing being composed, the rows and code are cleared so that a later paint shows
    // nothing stale.
    if (!engine.composing()) {
        rows_.clear();
        code_.clear();
        hide();
        return;
    }
    // The engine's code bytes are read as Latin-1 text.
    code_ = QString::fromLatin1(engine.code().data(), qsizetype(engine.code().size()));
    rows_.clear();
    int n = 0;
    for (const wbime::Candidate &c : engine.candidates()) {
        // A short code that does not lead to the full code shows the full code instead.
        const QString rest = c.rest.isEmpty() && c.fullCode != code_ && !c.fullCode.startsWith(code_)
                                 ? c.fullCode
                                 : c.rest;
        // Numbers restart at 1 on every page.
        rows_.append({QString::number(++n), c.text, rest});
    }
    previous_ = engine.hasPreviousPage();
    next_ = engine.hasNextPage();
    // Resizing comes before place, because place uses the new width and height to keep the window
    // on screen.
    resize(layoutSize());
    place(caret);
    update();
    if (!isVisible())
        show();
}

void CandidatePopup::showMode(bool chinese, const QRect &caret)
{
    rows_.clear();
    code_.clear();
    mode_ = chinese ? QStringLiteral("中") : QStringLiteral("英");
    resize(layoutSize());
    place(caret);
    update();
    show();
    // The timer starts after showing, so the sign stays for 700 ms unless showFor comes first.
    modeTimer_.start();
}

QSize CandidatePopup::layoutSize() const
{
    const QFontMetrics hm(hanziFont_), cm(codeFont_);
    // A mode sign needs only its own text plus the padding.
    if (!mode_.isEmpty())
        return {hm.horizontalAdvance(mode_) + 2 * kPad, hm.height() + 2 * kPad};
    const int rowHeight = std::max(hm.height(), cm.height()) + 2;
    // The header holds the code, a gap and the two page arrows; the number column is sized for one
    // digit.
    int width = cm.horizontalAdvance(code_) + kGap + cm.horizontalAdvance(QStringLiteral("◀ ▶"));
    const int numberWidth = cm.horizontalAdvance(QStringLiteral("9"));
    for (const Row &r : rows_)
        width = std::max(width, numberWidth + kGap + hm.horizontalAdvance(r.text) + kGap
                                    + cm.horizontalAdvance(r.rest));
    // A code without candidates gets one grey line saying so.
    if (rows_.isEmpty())
        width = std::max(width, cm.horizontalAdvance(QStringLiteral("空码")));
    // The header takes the code line plus 4 pixels for the separator and its spacing, as in
    // paintEvent. At least one row is counted, so an empty list still has room for the 空码 line.
    const int height = cm.height() + 4 + int(std::max<qsizetype>(rows_.size(), 1)) * rowHeight;
    // The window is never narrower than 120 pixels.
    return {std::max(width + 2 * kPad, 120), height + 2 * kPad};
}

void CandidatePopup::place(const QRect &caret)
{
    // The window sits 3 pixels below the caret.
    QPoint at = caret.bottomLeft() + QPoint(0, 3);
    const QScreen *screen = QGuiApplication::screenAt(caret.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->availableGeometry();
        // If the window would cross the bottom of the screen, it moves to 3 pixels above the caret
        // instead.
        if (at.y() + height() > area.bottom())
            at.setY(caret.top() - height() - 3);
        // The upper bound is kept at least area.left(), so that std::clamp gets ordered bounds
        // even when the window is wider than the screen.
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - width())));
        at.setY(std::max(at.y(), area.top()));
    }
    move(at);
}

void CandidatePopup::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.fillRect(rect(), Qt::white);
    p.setPen(kBorder);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    const QFontMetrics hm(hanziFont_), cm(codeFont_);
    if (!mode_.isEmpty()) {
        p.setFont(hanziFont_);
        p.setPen(kCodeColour);
        p.drawText(rect(), Qt::AlignCenter, mode_);
        return;
    }
    // Code line, with the page arrows at its right end.
    int y = kPad;
    p.setFont(codeFont_);
    p.setPen(kCodeColour);
    p.drawText(QRect(kPad, y, width() - 2 * kPad, cm.height()), Qt::AlignLeft | Qt::AlignVCenter, code_);
    // An arrow is drawn filled when a page exists in that direction and hollow when none does;
    // neither arrow appears with a single page.
    if (previous_ || next_) {
        const QString arrows = QStringLiteral("%1 %2").arg(previous_ ? QStringLiteral("◀") : QStringLiteral("◁"),
                                                           next_ ? QStringLiteral("▶") : QStringLiteral("▷"));
        p.setPen(kNumberColour);
        p.drawText(QRect(kPad, y, width() - 2 * kPad, cm.height()), Qt::AlignRight | Qt::AlignVCenter, arrows);
    }
    // The code line, the separator and the 2-pixel gaps add up to cm.height() + 4, as in
    // layoutSize.
    y += cm.height() + 2;
    p.setPen(QColor(0xe0, 0xe0, 0xe0));
    p.drawLine(kPad, y, width() - kPad, y);
    y += 2;

    const int rowHeight = std::max(hm.height(), cm.height()) + 2;
    const int numberWidth = cm.horizontalAdvance(QStringLiteral("9"));
    if (rows_.isEmpty()) {
        p.setFont(codeFont_);
        p.setPen(kRestColour);
        p.drawText(QRect(kPad, y, width() - 2 * kPad, rowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("空码"));
    }
    for (int i = 0; i < rows_.size(); ++i) {
        const Row &r = rows_[i];
        // The row spans the full inside width, 1 pixel in from the border, so the highlight does
        // not cover the frame.
        const QRect row(1, y, width() - 2, rowHeight);
        if (i == 0)
            p.fillRect(row, kHighlight); // what Space commits
        int x = kPad;
        p.setFont(codeFont_);
        p.setPen(kNumberColour);
        p.drawText(QRect(x, y, numberWidth, rowHeight), Qt::AlignLeft | Qt::AlignVCenter, r.number);
        x += numberWidth + kGap;
        p.setFont(hanziFont_);
        p.setPen(Qt::black);
        // The hanzi's own width is measured so that the rest starts one gap after it, whatever the
        // candidate's length.
        const int tw = hm.horizontalAdvance(r.text);
        p.drawText(QRect(x, y, tw, rowHeight), Qt::AlignLeft | Qt::AlignVCenter, r.text);
        x += tw + kGap;
        p.setFont(codeFont_);
        p.setPen(kRestColour);
        p.drawText(QRect(x, y, width() - x - kPad, rowHeight), Qt::AlignLeft | Qt::AlignVCenter, r.rest);
        y += rowHeight;
    }
}

} // namespace kl
