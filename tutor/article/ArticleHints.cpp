/*
 * Builds and drives the practice helpers of the article window: the code hint box, the coding rule
 * line with its radical pictures, the effect check boxes, the explosion sprites with their timers
 * and sounds, and the spoken read-out. The constructor builds the widgets, switches on the judge's
 * word hints and installs event filters on the cells. afterLoad defers reading the tables until
 * the Text2 grid first paints. The window forwards its events here: beforeInput starts explosions,
 * afterInput records the page and article, and sync reacts to a new mark serial by filling the
 * hint box, reading out and showing the rule. Listen-and-type and article listening share one
 * voice and timer6_, and both stop and restart the background music.
 */
#include "ArticleHints.h"

#include "Audio.h"
#include "ExplosionSprite.h"
#include "ArticleWindow.h"
#include "MenuHost.h"
#include "FrameLogic.h"
#include "Messages.h"
#include "MusicMenu.h"
#include "Paths.h"
#include "ReadOut.h"
#include "SettingsStore.h"
#include "WubiPictures.h"
#include "RadicalHintWindow.h"

#include <QCheckBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

namespace kl {

namespace {

// Colours returned by cellTextColour: white for typed or visible cells, blue for the marked span.
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlue = 0x0000FF;

// Every label and check box built here takes its font from this, with a fractional point size and
// optional bold.
QFont panelFont(double pt, bool bold = false)
{
    QFont f(QStringLiteral("WenQuanYi Micro Hei"));
    f.setPointSizeF(pt);
    f.setBold(bold);
    return f;
}

} // namespace

// Only widgets and judge settings are set up here; the tables, sounds and pictures come later
// through afterLoad and ensureTablesLoaded.
ArticleHints::ArticleHints(ArticleWindow &window, const std::array<QLabel *, ArticleJudge::kCells> &cells)
    : w_(window), cells_(cells)
{
    build();
}

ArticleHints::~ArticleHints()
{
    // the keyboard window takes its hand-over from here: it goes with it
    delete RadicalHintWindow::loaded();
}

void ArticleHints::build()
{
    buildHintArea();
    buildEffectChoices();
    buildExplosions();

    ArticleSession &s = w_.session();
    // The explosion and word-hint boxes are ticked before their handlers are connected, so the
    // state those handlers would set is set here by hand.
    s.muteFeedback = true;
    s.judge.setWordHints(true);
    // The judge asks through this lambda whether a word has an entry; the answer depends on
    // tables_, so it can change once ensureTablesLoaded has run.
    s.judge.setWordLookup([this](const QString &word) { return !wordEntry(word).isEmpty(); });

    // Mouse tracking lets MouseMove arrive with no button pressed, so eventFilter can feed
    // hoverCell's tooltips.
    for (QLabel *c : cells_) {
        c->setMouseTracking(true);
        c->installEventFilter(this);
    }
}

void ArticleHints::buildHintArea()
{
    QWidget *p = w_.panel();

    // The hint area in the lower right corner of the input box: a white bordered box, the code
    // hint box and four radical pictures.
    label27_ = new QLabel(p);
    label27_->setObjectName(QStringLiteral("Label27"));
    label27_->setGeometry(pxRect(6960, 6000, 4560, 570));
    label27_->setStyleSheet(QStringLiteral("background: white; border: 1px solid rgb(0, 109, 105);"));
    label16_ = new QLabel(p);
    label16_->setObjectName(QStringLiteral("Label16"));
    label16_->setToolTip(QStringLiteral("编码提示框"));
    label16_->setGeometry(pxRect(7020, 6045, 2700, 480));
    label16_->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    label16_->setFont(panelFont(15, true));
    label16_->setStyleSheet(QStringLiteral("color: rgb(192, 0, 0); background: transparent;"));
    // Four picture slots, 435 units apart, stay hidden until showRule fills them for the current
    // code.
    for (int i = 0; i < 4; ++i) {
        auto *im = new QLabel(p);
        im->setObjectName(QStringLiteral("Image4_%1").arg(i));
        im->setGeometry(pxRect(9780 + 435 * i, 6090, 375, 375));
        im->setScaledContents(true);
        im->hide();
        image4_[static_cast<size_t>(i)] = im;
    }
    // The coding rule line under everything else.
    label2_ = new QLabel(QStringLiteral("编码规则："), p);
    label2_->setObjectName(QStringLiteral("Label2"));
    label2_->setGeometry(pxRect(720, 8130, 10860, 255));
    label2_->setFont(panelFont(9));
    label2_->setStyleSheet(QStringLiteral("color: rgb(0, 0, 128);"));

    // A checkable button that starts checked; clicked fires only on user clicks, and NoFocus keeps
    // typing focus in the input box.
    check1_ = new QPushButton(QStringLiteral("提示"), p);
    check1_->setObjectName(QStringLiteral("Check1"));
    check1_->setCheckable(true);
    check1_->setChecked(true);
    check1_->setFocusPolicy(Qt::NoFocus);
    check1_->setGeometry(pxRect(10560, 6840, 1020, 345));
    check1_->setFont(panelFont(9));
    connect(check1_, &QPushButton::clicked, this, [this](bool on) { setHintsShown(on); });

    // The hidden key markers that the keyboard window copies onto its keys.
    for (int i = 0; i < hints::kMarkerKeys; ++i) {
        auto *l = new QLabel(p);
        l->setObjectName(QStringLiteral("Label1_%1").arg(i));
        l->hide();
        label1_[static_cast<size_t>(i)] = l;
    }
}

// Caption index 0 is listen-and-type, 1 read sentence, 2 explosion, 3 word hints; the fifth
// position in at belongs to check3_.
void ArticleHints::buildEffectChoices()
{
    // Box of the effects and the read-out beside the test box.
    auto *frame4 = new QFrame(w_.panel());
    frame4->setObjectName(QStringLiteral("Frame4"));
    frame4->setGeometry(pxRect(6840, 7380, 4740, 720));
    frame4->setFrameShape(QFrame::StyledPanel);
    const char *captions[4] = {"听打练习", "朗读句子", "爆炸效果", "词组提示"};
    const QPoint at[5] = {{120, 45}, {1620, 45}, {3120, 45}, {120, 375}, {1620, 375}};
    for (int i = 0; i < 4; ++i) {
        auto *c = new QCheckBox(QString::fromUtf8(captions[i]), frame4);
        c->setObjectName(QStringLiteral("Check2_%1").arg(i));
        c->setGeometry(px(at[i].x()), px(at[i].y()), px(1480), px(300));
        c->setFont(panelFont(9));
        c->setFocusPolicy(Qt::NoFocus);
        check2_[static_cast<size_t>(i)] = c;
    }
    // Read sentence only makes sense while listening, so it stays disabled until
    // setListenAndType(true) enables it.
    check2_[1]->setEnabled(false);
    check2_[2]->setChecked(true);
    check2_[3]->setChecked(true);
    check3_ = new QCheckBox(QStringLiteral("◎听文章"), frame4);
    check3_->setObjectName(QStringLiteral("Check3"));
    check3_->setGeometry(px(at[4].x()), px(at[4].y()), px(1480), px(300));
    check3_->setFont(panelFont(9));
    check3_->setFocusPolicy(Qt::NoFocus);
    check3_->setCursor(Qt::PointingHandCursor);
    // Value changes made by the code run the handlers too, as a click would.
    connect(check2_[0], &QCheckBox::toggled, this, [this](bool on) { setListenAndType(on); });
    // Each handler hands focus back to the input box so typing carries on after a click.
    connect(check2_[2], &QCheckBox::toggled, this, [this](bool on) {
        w_.session().muteFeedback = on;
        w_.inputBox()->setFocus();
    });
    connect(check2_[3], &QCheckBox::toggled, this, [this](bool on) {
        w_.session().judge.setWordHints(on);
        w_.inputBox()->setFocus();
    });
    // This box has no state of its own to push; readNext reads whether it is ticked.
    connect(check2_[1], &QCheckBox::toggled, this, [this] { w_.inputBox()->setFocus(); });
    connect(check3_, &QCheckBox::toggled, this, [this](bool on) { setListenArticle(on); });
}

// Each slot pairs a sprite with a timer running at that slot's own interval; the timers are
// parented to the window.
void ArticleHints::buildExplosions()
{
    // The four explosion sprites and their timers, and the read-out's delay.
    for (int i = 0; i < hints::kExplosionSlots; ++i) {
        auto *s = new hints::ExplosionSprite(w_.panel());
        s->setObjectName(QStringLiteral("Picture1_%1").arg(i));
        // This is the first cell's position; beforeInput moves a sprite to its cell by steps of
        // 450 units.
        s->setGeometry(pxRect(720, 960, 450, 465));
        sprites_[static_cast<size_t>(i)] = s;
        auto *t = new QTimer(&w_);
        t->setObjectName(QStringLiteral("Timer2_%1").arg(i));
        t->setInterval(hints::ExplosionSlots::intervalMs(i));
        connect(t, &QTimer::timeout, this, [this, i] { explosionTick(i); });
        timer2_[static_cast<size_t>(i)] = t;
    }

    // A single-shot 300 ms pause before the marked text is spoken again after a read-out ends; it
    // does nothing when there is no voice.
    timer6_ = new QTimer(&w_);
    timer6_->setObjectName(QStringLiteral("Timer6"));
    timer6_->setSingleShot(true);
    timer6_->setInterval(300);
    connect(timer6_, &QTimer::timeout, this, [this] {
        if (voice_)
            voice_->speak(expected_);
    });
}

// loadScheduled_ ensures the deferred loading is set up only once, however often the window loads.
void ArticleHints::afterLoad()
{
    // The hint area belongs to practice; a competition shows its banner there.
    const bool practice = !w_.inCompetition();
    label27_->setVisible(practice);
    label16_->setVisible(practice && check1_->isChecked());
    // Reading the tables takes a few tens of milliseconds: it waits until the page has been
    // painted once, so that the window appears at once.
    if (!loadScheduled_) {
        loadScheduled_ = true;
        // When the Text2 grid exists, its first Paint triggers loading through eventFilter;
        // otherwise a zero-delay timer runs the load after the current event has been handled.
        if (QWidget *grid = w_.panel()->findChild<QWidget *>(QStringLiteral("Text2")))
            grid->installEventFilter(this);
        else
            QTimer::singleShot(0, this, [this] { ensureTablesLoaded(); });
    }
}

void ArticleHints::ensureTablesLoaded()
{
    if (loaded_)
        return;
    // loaded_ is set before any loading, so a re-entrant call (for example through refresh)
    // returns at once.
    loaded_ = true;
    // The edition setting and the competition flag select the tables, and the icon sheet follows
    // the edition that was loaded.
    tables_ = hints::loadHintTables(editionSetting(), w_.inCompetition());
    iconSheet_.load(programFile(wubi::radicalIconFileName(tables_.edition)));
    strip_.load(programFile(hints::explosionSheetFileName()));
    for (hints::ExplosionSprite *s : sprites_)
        s->setStrip(strip_);
    // explosionTick and unload check each bao_ entry before use, so a slot without a sound simply
    // stays silent.
    for (int i = 0; i < hints::kExplosionSlots; ++i)
        bao_[static_cast<size_t>(i)] = createPreloadedSound(programFile(hints::explosionSoundName(i)));
    // The marking made before the tables were there is made again, now with its hint.
    w_.session().judge.markNext();
    w_.refresh();
}

// Two roles: a one-time paint hook on Text2 and the mouse handling of the cells. It always returns
// false, so the widgets still get every event.
bool ArticleHints::eventFilter(QObject *obj, QEvent *e)
{
    if (e->type() == QEvent::Paint && obj->objectName() == QLatin1String("Text2")) {
        // Removing the filter at the first paint schedules loading only once; the zero timer lets
        // that paint finish first.
        obj->removeEventFilter(this);
        QTimer::singleShot(0, this, [this] { ensureTablesLoaded(); });
        return false;
    }
    auto *cell = qobject_cast<QLabel *>(obj);
    // Any object that is not one of the cells is ignored; k is then the cell's index from 0 to
    // kCells-1.
    const auto it = cell ? std::find(cells_.begin(), cells_.end(), cell) : cells_.end();
    if (it == cells_.end())
        return false;
    const int k = static_cast<int>(it - cells_.begin());
    if (e->type() == QEvent::MouseButtonRelease) {
        auto *me = static_cast<QMouseEvent *>(e);
        // A release counts as a click only inside the cell, so dragging off the cell cancels it.
        if (me->button() == Qt::LeftButton && cell->rect().contains(me->position().toPoint()))
            clickCell(k);
    } else if (e->type() == QEvent::MouseMove || e->type() == QEvent::Enter) {
        hoverCell(k);
    }
    return false;
}

QString ArticleHints::cellText(int k) const
{
    return w_.session().judge.cellText(k);
}

QString ArticleHints::pageText() const
{
    // Empty cells add nothing, so the result can be shorter than kCells characters.
    QString t;
    for (int k = 0; k < ArticleJudge::kCells; ++k)
        t += cellText(k);
    return t;
}

// ---- judging and marking ----

void ArticleHints::beforeInput(const QString &newText)
{
    // The page before the input is kept so that afterInput can tell a page turned by typing.
    lastPage_ = w_.session().judge.pageIndex();
    // The new text is capped at kMaxInput before being compared with the length that keyDown or
    // afterInput recorded.
    explosion_.start(lenBeforeKey_, newText.left(ArticleJudge::kMaxInput), [this](int k) { return cellText(k); });
    for (int i = 0; i < hints::kExplosionSlots; ++i) {
        const hints::ExplosionSlots::Slot &s = explosion_.slot(i);
        // Only freshly started slots (timer on, counter 0) are moved; slots still running keep
        // their place and timer.
        if (!s.timerOn || s.counter != 0)
            continue;
        // The cell index becomes a column and a row; for example row 1, column 3 lands at
        // (720+1350, 960+450).
        sprites_[static_cast<size_t>(i)]->setGeometry(
            pxRect(720 + 450 * (s.cell % ArticleJudge::kPerRow), 960 + 450 * (s.cell / ArticleJudge::kPerRow), 450, 465));
        timer2_[static_cast<size_t>(i)]->start();
    }
}

void ArticleHints::afterInput()
{
    const ArticleJudge &j = w_.session().judge;
    // A page turned by typing shows its new page hidden while listening.
    if (j.pageIndex() != lastPage_)
        pageVisible_ = false;
    // The pointer to the article's data and its size together identify the article, so sync can
    // tell when another one is chosen.
    lastPage_ = j.pageIndex();
    lastArticle_ = j.articleText().constData();
    lastArticleSize_ = j.articleText().size();
    // Keys an input method takes never reach the box, so the length before the next key is
    // taken after every change as well.
    lenBeforeKey_ = static_cast<int>(w_.session().input().size());
}

void ArticleHints::sync()
{
    const ArticleJudge &j = w_.session().judge;
    // afterInput has already updated lastPage_ for pages turned by typing, so only pages or
    // articles changed some other way reach this branch and make the page visible again.
    if (j.pageIndex() != lastPage_ || j.articleText().constData() != lastArticle_ || j.articleText().size() != lastArticleSize_) {
        // another page or article chosen: its text shows
        pageVisible_ = true;
        lastPage_ = j.pageIndex();
        lastArticle_ = j.articleText().constData();
        lastArticleSize_ = j.articleText().size();
    }
    // An unchanged mark serial means no new marking, so repaints neither rewrite the hint box nor
    // start the read-out again.
    if (j.markSerial() == lastSerial_)
        return;
    lastSerial_ = j.markSerial();
    // The hint box is hidden while judging and shown again empty when "提示" is ticked.
    label16_->setVisible(check1_->isChecked() && !w_.inCompetition());
    expected_ = j.expectedText();
    QString hint;
    // A marking longer than one cell shows the word entry, a single cell shows its character's
    // code, and an empty marking leaves the box empty.
    if (j.markedLength() > 1)
        hint = wordEntry(expected_);
    else if (j.markedLength() == 1 && !expected_.isEmpty())
        hint = charCode(expected_.at(0));
    label16_->setText(hint);
    // Listen-and-type reads out each new marking as it comes.
    if (check2_[0]->isChecked() && j.markedLength() > 0)
        readNext();
    // The rule and the radical pictures follow every new marking (another article, a page
    // key), not only a key release.
    showRule();
}

uint32_t ArticleHints::cellTextColour(int k, const CellColours &c) const
{
    // Colours change only in listen-and-type mode; otherwise every cell keeps its normal text
    // colour.
    if (!check2_[0]->isChecked())
        return c.text;
    const ArticleJudge &j = w_.session().judge;
    if (k < w_.session().input().size())
        return kWhite;
    // The marked span is blue; for example, with typedPos 5 and markedLength 2, cells 5 and 6.
    if (k >= j.typedPos() && k < j.typedPos() + j.markedLength())
        return kBlue;
    // With the page hidden, untyped text takes the background colour and so cannot be seen.
    return pageVisible_ ? kWhite : c.background;
}

// ---- keys ----

void ArticleHints::keyDown(QKeyEvent *e)
{
    // Taken before the key changes the input box; beforeInput passes it to the explosion start.
    lenBeforeKey_ = static_cast<int>(w_.session().input().size());
    if (e->key() == Qt::Key_F1)
        showNextCode();
}

void ArticleHints::keyUp(QKeyEvent *e)
{
    // Auto-repeat is ignored so that holding F2 opens the window only once; the rule is refreshed
    // on every key release.
    if (e->key() == Qt::Key_F2 && !e->isAutoRepeat())
        showRadicalsOfCode();
    showRule();
}

void ArticleHints::showNextCode()
{
    ArticleJudge &j = w_.session().judge;
    // The box is cleared and shown first, so a failed lookup leaves it empty rather than stale.
    label16_->clear();
    label16_->show();
    const int pos = j.typedPos();
    // The longest word wins: 4, then 3, then 2 cells from typedPos. A word that would run past the
    // page end is skipped, for example n=4 when pos is kCells-3.
    for (int n = 4; n >= 2; --n) {
        if (pos > ArticleJudge::kCells - n)
            continue;
        QString word;
        for (int k = 0; k < n; ++k)
            word += cellText(pos + k);
        // An empty cell or a cell with more than one character makes the joined text a different
        // length, and then no word is formed.
        if (word.size() != n)
            continue;
        const QString entry = wordEntry(word);
        if (entry.isEmpty())
            continue;
        label16_->setText(entry);
        for (int k = 0; k < n; ++k)
            j.setCellState(pos + k, CellState::Current);
        w_.refresh();
        return;
    }
    // Falls back to the code of the single character at pos, guarding against a position outside
    // the page.
    if (pos >= 0 && pos < ArticleJudge::kCells && !cellText(pos).isEmpty()) {
        const QString code = charCode(cellText(pos).at(0));
        if (!code.isEmpty()) {
            j.setCellState(pos, CellState::Current);
            label16_->setText(code);
        }
    }
    w_.refresh();
}

void ArticleHints::setMarkers(const QString &hintText)
{
    hints::KeyMarkers m;
    addKeyMarkers(m, hintText);
    for (int i = 0; i < hints::kMarkerKeys; ++i) {
        if (!m.timerOn[static_cast<size_t>(i)])
            continue;
        QLabel *l = label1_[static_cast<size_t>(i)];
        // Marks are appended, not replaced, so they build up until clearRadicalHintMarks empties
        // them.
        l->setText(l->text() + m.marks[static_cast<size_t>(i)]);
        RadicalHintWindow::instance(this)->enableMarkTimer(i);
    }
}

void ArticleHints::showRadicalHints()
{
    RadicalHintWindow::instance(this)->showAndActivate();
}

QString ArticleHints::radicalHintText() const
{
    return label16_->text();
}

QString ArticleHints::radicalHintMarks(int i) const
{
    // An index outside the marker keys gives an empty string rather than reading past the array.
    return i >= 0 && i < hints::kMarkerKeys ? label1_[static_cast<size_t>(i)]->text() : QString();
}

void ArticleHints::clearRadicalHintMarks()
{
    for (QLabel *l : label1_)
        l->clear();
}

void ArticleHints::showRadicalsOfCode()
{
    if (w_.inCompetition())
        return;
    // A code shorter than two characters cannot be split into radicals, so the user is asked to
    // press F1 or click a character first.
    if (label16_->text().size() < 2) {
        showMessage(QStringLiteral("Keyloom"), QStringLiteral("请先按 F1 键或点击想查的文字"), MessageIcon::Information, &w_);
        return;
    }
    setMarkers(label16_->text());
    showRadicalHints();
}

void ArticleHints::clickCell(int k)
{
    if (w_.inCompetition())
        return;
    const QString c = cellText(k);
    // Clicking replaces whatever the hint box held with the code of the clicked character.
    label16_->setText(c.isEmpty() ? QString() : charCode(c.at(0)));
    label16_->show();
    if (label16_->text().size() < 2) {
        showMessage(QStringLiteral("提示窗口"), QStringLiteral("该字无编码！"), MessageIcon::Warning, &w_);
        return;
    }
    setMarkers(label16_->text());
    showRadicalHints();
}

void ArticleHints::hoverCell(int k)
{
    if (w_.inCompetition())
        return;
    const QString c = cellText(k);
    const QString code = c.isEmpty() ? QString() : charCode(c.at(0));
    // A character without a code leaves the cell's earlier tooltip unchanged.
    if (!code.isEmpty())
        cells_[static_cast<size_t>(k)]->setToolTip(QStringLiteral("    ") + code + QStringLiteral("    "));
}

void ArticleHints::showRule()
{
    // Pictures are hidden first, so those of an earlier code vanish even when no new ones follow.
    for (QLabel *im : image4_)
        im->hide();
    const hints::RuleDisplay d = hints::codingRule(label16_->text(), tables_.chars(), tables_.edition);
    // A mark without a code (punctuation, a line break) leaves no rule of an earlier hanzi behind.
    label2_->setText(d.rule.value_or(QStringLiteral("编码规则：")));
    if (!d.hint)
        return;
    // Pictures need the hint button ticked and a loaded icon sheet; before the tables load, the
    // sheet is null.
    if (!check1_->isChecked() || iconSheet_.isNull())
        return;
    for (const wubi::PictureSlot &p : wubi::radicalPictures(d.radicalCode, tables_.edition)) {
        if (p.cell < 0)
            continue; // a key without an identification picture
        // p.slot picks one of the four picture labels, and p.cell picks the icon cut from the
        // sheet.
        QLabel *im = image4_[static_cast<size_t>(p.slot)];
        im->setPixmap(iconSheet_.copy(wubi::radicalIconRect(p.cell)));
        im->show();
        im->raise();
    }
}

void ArticleHints::setHintsShown(bool on)
{
    label2_->setVisible(on);
    label16_->setVisible(on);
    // Switching on does not bring the pictures back; the next showRule call shows them.
    if (!on)
        for (QLabel *im : image4_)
            im->hide();
    w_.inputBox()->setFocus();
}

// ---- explosion ----

void ArticleHints::explosionTick(int i)
{
    // The tick is told whether the explosion box is ticked; the slot's timer and sprite are driven
    // by the result.
    const bool on = check2_[2]->isChecked();
    const hints::ExplosionSlots::Tick t = explosion_.tick(i, on);
    hints::ExplosionSprite *s = sprites_[static_cast<size_t>(i)];
    if (t.hide) {
        timer2_[static_cast<size_t>(i)]->stop();
        s->hide();
        return;
    }
    if (t.playSound && bao_[static_cast<size_t>(i)])
        bao_[static_cast<size_t>(i)]->play();
    // A negative frame leaves the sprite's current frame as it is.
    if (t.frame >= 0)
        s->showFrame(t.frame);
}

// ---- listen-and-type and read-out ----

void ArticleHints::newVoice()
{
    // Replacing the voice drops the previous one and any pending repeat; with a null voice, speak
    // does nothing.
    timer6_->stop();
    voice_ = kl::newVoice(nullptr);
    if (voice_)
        connect(voice_.get(), &Voice::endStream, this, &ArticleHints::endOfReadOut);
}

void ArticleHints::speak(const QString &text)
{
    if (voice_)
        voice_->speak(text);
}

void ArticleHints::readNext()
{
    newVoice();
    if (check2_[1]->isChecked()) {
        // Reading continues from the first cell after the marking and the typed text; for example,
        // 2 marked characters and 10 typed start the extension at cell 12.
        const int start = static_cast<int>(expected_.size() + w_.session().input().size());
        expected_ = hints::extendToSentenceEnd(expected_, start, [this](int k) { return cellText(k); });
    }
    const hints::ReadOut r = hints::readOutText(expected_);
    // readOutText may give a hint to show as well as the text to speak, and expected_ becomes the
    // spoken text.
    if (!r.hint.isEmpty())
        label16_->setText(r.hint);
    expected_ = r.spoken;
    speak(expected_);
}

void ArticleHints::endOfReadOut()
{
    if (!check3_->isChecked()) {
        // the marked text again, until it has been typed
        timer6_->start();
        return;
    }
    // Article listening moves on through the article while nothing is being typed; a page the
    // user types along with is read again, so that the typing is not wiped.
    ArticleSession &s = w_.session();
    // The next page starts at (page+1)*kCells; on page 2 that is 3*kCells, and the turn needs the
    // article to be longer than that.
    const qint64 nextStart = static_cast<qint64>(s.judge.pageIndex() + 1) * ArticleJudge::kCells;
    if (s.input().isEmpty() && s.judge.articleText().size() > nextStart && s.judge.pageIndex() < ArticleJudge::kLastPageIndex)
        w_.pageKey(true);
    newVoice();
    expected_ = pageText();
    speak(expected_);
}

void ArticleHints::setListenAndType(bool on)
{
    MusicMenu *music = menuHost() ? &menuHost()->music() : nullptr;
    if (on) {
        // Unticking the explosion box runs its handler, which also sets muteFeedback to false.
        check2_[1]->setEnabled(true);
        check2_[2]->setChecked(false);
        check3_->setChecked(false);
        // pageVisible_ is cleared before the refresh, so the repaint already hides the untyped
        // text.
        pageVisible_ = false; // every cell not typed yet takes its background colour
        w_.refresh();
        if (music)
            music->closeMusic();
        expected_ = w_.session().judge.expectedText();
        readNext();
    } else {
        check2_[1]->setEnabled(false);
        check2_[2]->setChecked(true);
        timer6_->stop();
        // Dropping the voice ends the read-out, so endOfReadOut no longer restarts the repeat.
        voice_.reset();
        w_.refresh();
        if (music)
            music->restartMusic();
    }
    w_.inputBox()->setFocus();
}

void ArticleHints::setListenArticle(bool on)
{
    MusicMenu *music = menuHost() ? &menuHost()->music() : nullptr;
    newVoice(); // also cuts off any read-out under way
    if (on) {
        // Unticking runs setListenAndType(false), which also restarts the music, so the music is
        // closed again below.
        check2_[0]->setChecked(false);
        newVoice(); // unticking listen-and-type let its voice go
        if (music)
            music->closeMusic();
        expected_ = pageText();
        speak(expected_);
    } else {
        voice_.reset();
        if (music)
            music->restartMusic();
    }
    w_.inputBox()->setFocus();
}

void ArticleHints::unload()
{
    // Timers stop and sounds are released; the sprites and the loaded tables stay.
    timer6_->stop();
    voice_.reset();
    for (int i = 0; i < hints::kExplosionSlots; ++i) {
        timer2_[static_cast<size_t>(i)]->stop();
        if (bao_[static_cast<size_t>(i)])
            bao_[static_cast<size_t>(i)]->stop();
        bao_[static_cast<size_t>(i)].reset();
    }
}

} // namespace kl
