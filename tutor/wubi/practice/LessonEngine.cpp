/*
 * Runs the practice lessons for six groups: key zones, key mnemonics, radicals, special
 * characters, single characters and words. Each builder fills strip_ with items, each following
 * one kSep. stripPos_ holds the index of the current item's first character, so the separator
 * before it sits at stripPos_ - 1. Answers come in three ways: letters through letterKeyDown,
 * clicks on the keyboard picture through highlightClicked, and box text through answerEdited.
 * These feed answerKey or answerChanged, which judge the current item, advance the strip and start
 * a new strip at its end. Settings under section "wblx" keep the check boxes, options, chosen
 * group and lesson position. load() must run first, since it reads them and shows a group.
 * LessonEnvironment plays sounds, paints and switches layouts. An optional HollowMode takes over
 * judging for single characters and words.
 */
#include "LessonEngine.h"

#include "CandidateDigit.h"
#include "Paths.h"
#include "WubiLists.h"

#include <cmath>
#include <cstdint>

namespace kl::lessons {

namespace {

// Every setting read or written by saveSetting lives under this section.
const QString kSection = QStringLiteral("wblx");
const QString kRightSound = QStringLiteral("\\label3.wav");
const QString kWrongSound = QStringLiteral("\\wrong.wav");
// Separator before every item. Comparisons such as kSep + answer_ against strip_.mid(stripPos_ -
// 1, …) rely on it.
const QChar kSep(0x3000);

// Items per strip of the character groups.
constexpr int kZoneItems = 33;
// Together with the item widths these make each strip about a hundred characters. For example, 12
// mnemonics of 7 characters plus separators come to 96, plus the leading separator.
constexpr int kMnemonicItems = 12;
constexpr int kRadicalItems = 49;
constexpr int kCharItems = 49;

// Word counts per strip for 2-, 3- and 4-character words: 32×3, 24×4 and 19×5 characters with
// separators. Any other length gives 0, so no words are listed.
int wordItemsPerStrip(int length)
{
    switch (length) {
    case 2: return 32;
    case 3: return 24;
    case 4: return 19;
    default: return 0;
    }
}

// Adds a fixed increment to the state, then scrambles the result with xor-shifts and
// multiplications. The state passes by reference, so each call moves it on.
uint64_t splitMix(uint64_t &s)
{
    uint64_t z = (s += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Values outside 0..count-1 fall back to the first option. Example: a stored 7 for a bar with 6
// choices reads as 0.
int clampOption(int value, int count)
{
    return value >= 0 && value < count ? value : 0;
}

} // namespace

// The returned function keeps a reference to clock, so the clock must outlive it. The state sits
// in a shared_ptr, so every copy of the function draws from one sequence. The top 53 bits of each
// mixed value, scaled by 2^-53, give a double in [0, 1).
RandomSource clockRandom(const Clock &clock)
{
    // Each draw folds the clock into the state, so that draws within one millisecond still differ.
    auto state = std::make_shared<uint64_t>(0);
    return [&clock, state]() {
        *state ^= static_cast<uint64_t>(clock.nowMs());
        return static_cast<double>(splitMix(*state) >> 11) * 0x1.0p-53;
    };
}

LessonEngine::LessonEngine(SettingsStore &settings, LessonEnvironment &env, RandomSource random,
                           const QString &dataFolder)
    : settings_(settings), env_(env), random_(std::move(random)), dataFolder_(dataFolder)
{
}

LessonEngine::~LessonEngine() = default;

double LessonEngine::random()
{
    // A missing source draws 0. Then every random pick takes the first entry.
    double r = random_ ? random_() : 0.0;
    // !(r >= 0.0) also catches NaN, which fails every comparison.
    if (!(r >= 0.0) || r >= 1.0) // keep every index inside its table whatever the source gives
        r = 0.0;
    return r;
}

// Scales a draw in [0, 1) to an index in 0..n-1. For example, n = 5 and r = 0.99 give floor(4.95)
// = 4. For n <= 0 it returns 0 without drawing.
int LessonEngine::draw(int n)
{
    return n > 0 ? static_cast<int>(std::floor(n * random())) : 0;
}

void LessonEngine::saveSetting(const QString &key, const QString &value)
{
    settings_.writeSetting(kSection, key, value);
}

void LessonEngine::saveLessonPosition()
{
    saveSetting(QStringLiteral("TTJii"), QString::number(lessonPosition_));
}

void LessonEngine::load()
{
    // A flag is on when its trimmed setting parses to a non-zero integer. Text that does not parse
    // reads as 0, so it counts as off.
    auto flag = [&](const char *key, const char *def) {
        return settings_.readSetting(kSection, QString::fromLatin1(key), QString::fromLatin1(def)).trimmed().toInt() != 0;
    };
    teachingHints_ = flag("check1", "1");
    hollowChosen_ = flag("check2", "1");
    randomOrder_ = flag("check3", "0");
    // -1 means no item has been done yet: firstSequential turns it into start index 0.
    lessonPosition_ = settings_.readSetting(kSection, QStringLiteral("TTJii"), QStringLiteral("-1")).trimmed().toInt();
    edition_ = wubi::editionFromSetting(settings_.read(setting::kEdition, QStringLiteral("0")));
    // Both caches are reset because the edition may have changed. charCodeTable and imeTable
    // reload on their next use.
    codeTableLoaded_ = false;
    imeLoaded_ = false;
    codeTable_.clear();
    // Number of choices on option bars 0 to 3: radicals, special characters, single characters and
    // words.
    static const int counts[4] = {6, 4, 5, 4};
    for (int b = 0; b < 4; ++b) {
        const QString v = settings_.readSetting(kSection, QStringLiteral("option%1").arg(b + 1), QStringLiteral("0"));
        options_[static_cast<size_t>(b)] = clampOption(v.trimmed().toInt(), counts[b]);
    }
    const int g = settings_.readSetting(kSection, QStringLiteral("label1"), QStringLiteral("0")).trimmed().toInt();
    // Showing the group also builds the first strip, so load leaves the engine ready for answers.
    showLessonGroup(g >= 0 && g < GroupCount ? g : 0);
}

// --- groups -----------------------------------------------------------------------------------

void LessonEngine::showLessonGroup(int group)
{
    // Any call ends a mistake drill, even one with an invalid group. An invalid group then returns
    // and leaves the current strip as it was.
    drill_ = false;
    if (group < 0 || group >= GroupCount)
        return;
    group_ = group;
    ringX_ = ringLeft(group);

    hint_.splitCaptionVisible = false;
    hint_.ruleLineVisible = false;
    hint_.icons.fill(-1);
    hint_.hintLine.clear();
    answer_.clear(); // emptied without judging: the strip it belonged to is gone
    pictures_.clear();
    env_.clearCanvas();
    hl_ = {};
    // A sentinel means no area is hot yet, so the first pointer move over any zone or key counts
    // as a change.
    hotArea_ = group == KeyZones ? kNoZone : kNoKey;

    // The key groups are answered with letter keys, so English is active for them. The
    // special-character group always types through the input method. Singles and Words choose
    // their layout in their own builders, depending on hollow mode.
    if (group <= Radicals)
        env_.selectEnglishLayout();
    else if (group == Special)
        env_.selectWubiIme();

    // The radical strip is painted as pictures, not shown as text.
    stripVisible_ = group != Radicals;
    hint_.ruleLine = methodLine(group);
    hint_.ruleLineVisible = teachingHints_;
    rebuildStrip();

    saveSetting(QStringLiteral("label1"), QString::number(group));
    env_.focusAnswerBox();
}

void LessonEngine::rebuildStrip()
{
    switch (group_) {
    case KeyZones: buildZoneStrip(); break;
    case Mnemonics: buildMnemonicStrip(); break;
    case Radicals: buildRadicalStrip(); break;
    case Special: buildSpecialStrip(); break;
    case Singles: buildCharStrip(); break;
    case Words: buildWordStrip(); break;
    default: break;
    }
}

void LessonEngine::startStrip()
{
    // Resets the canvas scroll, the answer bracket and the position to the first item. Every
    // builder calls it first.
    canvasLeft_ = -750;
    bracketLeft_ = 46;
    stripPos_ = 1;
}

void LessonEngine::buildZoneStrip()
{
    startStrip();
    caption_ = lessons::bracketCaption(2, false);
    QString s(kSep);
    for (int i = 0; i < kZoneItems; ++i)
        s += zoneName(draw(5)) + kSep;
    strip_ = s;
    if (teachingHints_)
        showAnswerHint();
}

void LessonEngine::buildMnemonicStrip()
{
    startStrip();
    caption_ = lessons::bracketCaption(7, false);
    QString s(kSep);
    for (int i = 0; i < kMnemonicItems; ++i)
        s += wubi::keyMnemonic(edition_, draw(kKeyCount)) + kSep;
    strip_ = s;
    if (teachingHints_)
        showAnswerHint();
}

void LessonEngine::buildRadicalStrip()
{
    startStrip();
    caption_ = lessons::bracketCaption(1, false);
    strip_.clear();
    QList<StripPicture> pics;
    QList<int> answers;
    const int option = options_[0];
    for (int i = 1; i <= kRadicalItems; ++i) {
        int cell = 1;
        // Option 5, or any value outside 0..5, draws from every radical cell of the edition.
        // Options 0..4 limit the draw to the keys of that zone.
        if (option == 5 || option < 0 || option > 5) {
            cell = draw(wubi::radicalStripCellCount(edition_)) + 1;
        } else {
            // Every radical of the zone equally likely: draw over the zone's cells, then find its key.
            const QString keys = zoneKeys(option);
            int total = 0;
            for (QChar c : keys)
                total += wubi::keyRadicalRange(edition_, c.unicode() - 'a').size();
            // Example: two keys with 3 and 5 radicals give total 8. A draw of m = 5 is larger than
            // 3, so m becomes 2 on the second key, and the cell is that key's first cell plus 1.
            int m = draw(total) + 1;
            for (QChar c : keys) {
                const wubi::CellRange r = wubi::keyRadicalRange(edition_, c.unicode() - 'a');
                if (m > r.size()) {
                    m -= r.size();
                    continue;
                }
                cell = r.first + m - 1;
                break;
            }
        }
        const int key = wubi::keyOfRadicalCell(edition_, cell);
        // A cell with no key becomes answer 0 and is not left at -1.
        answers.append(key < 0 ? 0 : key);
        pics.append({194 * i - 97, 4, cell});
    }
    // Position i - 1 in radicalAnswers_ holds the key expected for picture i. answerKey and
    // hintKeys index it with stripPos_ - 1.
    radicalAnswers_ = answers;
    pictures_ = pics;
    env_.paintRadicalStrip(pictures_);
    if (teachingHints_)
        showAnswerHint();
}

int LessonEngine::firstSequential()
{
    // Clamps any corrupt stored position below -1 before it is used as a start.
    if (lessonPosition_ < -1)
        lessonPosition_ = -1;
    return lessonPosition_ + 1;
}

int LessonEngine::nextSequential(int &next, int n)
{
    // Past the end the walk starts the list again, and the position counts on from there.
    if (next >= n) {
        // Example: with n = 25 and next = 25 the walk returns 0 and sets the position to -1.
        // Correct answers then count it up from 0 again. With n = 0 every call returns 0, and
        // mid() on the empty list gives empty items.
        next = 0;
        lessonPosition_ = -1;
    }
    return next++;
}

void LessonEngine::buildSpecialStrip()
{
    startStrip();
    caption_ = lessons::bracketCaption(1, false);
    QString list;
    int n = 0;
    switch (options_[1]) {
    // Option 3 and any other value use the radical-character drill of the edition.
    case 0: list = wubi::firstLevelChars(); n = 25; break;
    case 1: list = wubi::keyNameChars(); n = 25; break;
    case 2: list = wubi::strokeChars(); n = 5; break;
    default: list = wubi::radicalCharDrill(edition_); n = 700; break;
    }
    // n is capped at the list length, so sequential and random indexes stay inside a shorter list.
    n = std::min(n, static_cast<int>(list.size()));
    QString s(kSep);
    int next = randomOrder_ ? 0 : firstSequential();
    for (int i = 0; i < kCharItems; ++i) {
        const int index = randomOrder_ ? draw(n) : nextSequential(next, n);
        s += list.mid(index, 1) + kSep;
    }
    strip_ = s;
    if (teachingHints_)
        showAnswerHint();
}

void LessonEngine::buildCharStrip()
{
    startStrip();
    const bool hollow = hollowActive();
    stripVisible_ = !hollow;
    caption_ = lessons::bracketCaption(1, false);
    const int option = options_[2];
    // The first rebuild after startMistakeDrill keeps the list it was given. That is what
    // drillFresh_ marks. Later strips ask the source again. An empty answer keeps the previous
    // drill list.
    if (drill_ && mistakeSource_ && !drillFresh_) {
        const QString fresh = mistakeSource_(kCharItems);
        if (!fresh.isEmpty())
            drillList_ = fresh;
    }
    drillFresh_ = false;
    // The list comes from one of three places: the drill list, the built-in hard-split characters
    // for option 3, or a lesson file. The file is read from dataFolder_, or from the program
    // folder when dataFolder_ is empty.
    const QString list = drill_ ? drillList_
                         : option == 3
                             ? wubi::hardSplitChars()
                             : readLessonList(dataFolder_.isEmpty() ? programFolder() : dataFolder_,
                                              lessonListFileName(edition_, option));
    // The box is cleared after startStrip. Any re-entry into checkCharAnswer then finds an empty
    // answer at position 1 and judges nothing.
    setAnswerText(QString());
    pictures_.clear();
    env_.clearCanvas();

    const int n = static_cast<int>(list.size());
    int next = randomOrder_ || drill_ ? 0 : firstSequential();
    QString s(kSep);
    QStringList items;
    for (int i = 0; i < kCharItems; ++i) {
        // Random draws may repeat a character within a strip; a drill strip is drawn already.
        const QString item = drill_ ? list.mid(n ? i % n : 0, 1)
                                    : list.mid(randomOrder_ ? draw(n) : nextSequential(next, n), 1);
        items.append(item);
        s += item + kSep;
    }
    strip_ = s;
    if (hollow)
        hollow_->stripBuilt(*this, items); // the glyph images take the place of the text
    if (teachingHints_)
        showAnswerHint();
    if (hollow) {
        // Hollow mode types letter codes, not characters, so English is selected. The normal strip
        // types characters through the input method.
        hollow_->checkAnswer(*this);
        env_.selectEnglishLayout();
    } else {
        env_.selectWubiIme();
    }
}

void LessonEngine::buildWordStrip()
{
    startStrip();
    const bool hollow = hollowActive();
    const int option = options_[3];
    // Options 0..2 give word lengths 2..4. Any other value gives 0, which builds an empty strip
    // and keeps the previous caption.
    wordLength_ = option >= 0 && option <= 2 ? option + 2 : 0;
    const QString list = wordLength_ ? wubi::lessonWords(edition_, wordLength_) : QString();
    if (wordLength_)
        caption_ = lessons::bracketCaption(wordLength_, true);
    if (hollow)
        env_.selectEnglishLayout();
    else
        env_.selectWubiIme();
    stripVisible_ = !hollow;
    bracketLeft_ = 46;
    setAnswerText(QString());
    pictures_.clear();
    env_.clearCanvas();

    // Words always come in list order, random order or not.
    const int L = wordLength_;
    // Number of whole words in the list. Each word sits at L × index and is L characters long.
    const int w = L ? static_cast<int>(list.size()) / L : 0;
    // The walk starts after the saved lesson position. nextSequential wraps it to the first word
    // after the last one.
    int next = firstSequential();
    QString s(kSep);
    QStringList items;
    for (int i = 0; i < wordItemsPerStrip(L); ++i) {
        const QString word = list.mid(L * nextSequential(next, w), L);
        items.append(word);
        s += word + kSep;
    }
    strip_ = s;
    if (hollow)
        hollow_->stripBuilt(*this, items);
    if (teachingHints_)
        showAnswerHint();
    if (hollow)
        hollow_->checkAnswer(*this);
}

// --- answers -------------------------------------------------------------------------------

bool LessonEngine::letterKeyDown(char letter)
{
    // Z has no radicals: it answers nothing.
    if (group_ <= Radicals && letter >= 'A' && letter <= 'Y') {
        // Letters A..Y become key indexes 0..24. In the zone group the key is turned into its zone
        // before judging. The return value tells the caller whether the key was used.
        const int key = letter - 'A';
        answerKey(group_ == KeyZones ? zoneOfKey(key) : key, false);
        if (group_ == Radicals)
            hl_.keyShown = false;
        // The box is emptied after the answer, which counts as a change of the box.
        if (answer_.isEmpty())
            answerChanged();
        else
            setAnswerText(QString());
        return true;
    }
    return false;
}

// Clicks (byClick) are judged silently. They do not report to answerJudged and play no wrong
// sound, but a right click still advances and plays the right sound. In each key group the end
// check comes before judging. Zones: after 32 answers stripPos_ = 1 + 3·32 = 97 ≥ 96, so the next
// answer starts a new strip. Mnemonics and radicals start one once the position passes 84 and 48.
void LessonEngine::answerKey(int value, bool byClick)
{
    // value: a zone in group 0, a key in groups 1 and 2.
    bool right = false;
    switch (group_) {
    case KeyZones:
        if (stripPos_ >= 96) {
            env_.playSound(kRightSound);
            env_.stripFinished();
            buildZoneStrip();
            return;
        }
        // A zone item is two characters, so the separator and the name span three characters from
        // stripPos_ - 1.
        right = kSep + zoneName(value) == strip_.mid(stripPos_ - 1, 3);
        if (!byClick)
            env_.answerJudged(QString(), -1, right);
        if (right) {
            advance(3, 3 * kCellPx);
            if (teachingHints_)
                hint_.hintLine = zoneHintLine(zoneOfName(strip_.mid(stripPos_, 2)));
        }
        break;
    case Mnemonics:
        if (stripPos_ > 84) {
            env_.playSound(kRightSound);
            env_.stripFinished();
            buildMnemonicStrip();
            return;
        }
        right = value >= 0 && kSep + wubi::keyMnemonic(edition_, value) == strip_.mid(stripPos_ - 1, 8);
        if (!byClick) {
            // If several keys share a mnemonic text, the last match is reported.
            int expected = -1;
            for (int k = 0; k < kKeyCount; ++k)
                if (kSep + wubi::keyMnemonic(edition_, k) == strip_.mid(stripPos_ - 1, 8))
                    expected = k;
            env_.answerJudged(QString(), expected, right);
        }
        if (right) {
            advance(8, 8 * kCellPx);
            if (teachingHints_) {
                const QString item = strip_.mid(stripPos_ - 1, 8);
                for (int k = 0; k < kKeyCount; ++k)
                    if (kSep + wubi::keyMnemonic(edition_, k) == item) {
                        hint_.hintLine = mnemonicHintLine(k);
                        break;
                    }
            }
        }
        break;
    case Radicals:
        if (stripPos_ > 48) {
            env_.playSound(kRightSound);
            env_.stripFinished();
            buildRadicalStrip();
            return;
        }
        // The bounds check keeps a position past the answers list from being read. Such a position
        // judges as wrong.
        right = stripPos_ - 1 < radicalAnswers_.size() && radicalAnswers_[stripPos_ - 1] == value;
        if (!byClick)
            env_.answerJudged(QString(), stripPos_ - 1 < radicalAnswers_.size() ? radicalAnswers_[stripPos_ - 1] : -1, right);
        if (right) {
            advance(1, 2 * kCellPx);
            if (teachingHints_ && stripPos_ - 1 < radicalAnswers_.size())
                hint_.hintLine = radicalHintLine(edition_, radicalAnswers_[stripPos_ - 1]);
        }
        break;
    default: return;
    }
    // Turns the pager on, so tickPager keeps the new bracket position in view.
    if (right) {
        env_.playSound(kRightSound);
        pagerOn_ = true;
    } else if (!byClick) {
        env_.playSound(kWrongSound);
    }
}

void LessonEngine::advance(int chars, int pixels)
{
    stripPos_ += chars;
    bracketLeft_ += pixels;
}

void LessonEngine::addLessonPosition()
{
    ++lessonPosition_;
}

void LessonEngine::setAnswerText(const QString &text)
{
    // Ignores text that has not changed. Judging functions call it after they judge, and this
    // check ends their re-entry once the box is empty.
    if (text == answer_)
        return;
    answer_ = text;
    answerChanged();
}

void LessonEngine::answerEdited(const QString &text)
{
    setAnswerText(text);
}

void LessonEngine::answerChanged()
{
    if (!teachingHints_)
        hideHints();
    // Hollow mode judges Singles and Words in place of the plain checks. The lesson position is
    // saved after every change, judged or not.
    if (hollowActive())
        hollow_->checkAnswer(*this);
    else if (group_ == Special || group_ == Singles)
        checkCharAnswer();
    else if (group_ == Words)
        checkWordAnswer();
    saveLessonPosition();
}

void LessonEngine::checkCharAnswer()
{
    // Right answers advance by 2 from 1. After all 49 characters stripPos_ = 99 > 97. The
    // setAnswerText at the end then re-enters here with an empty answer, and that starts the next
    // strip at once.
    if (stripPos_ > 97) {
        env_.playSound(kRightSound);
        env_.stripFinished();
        if (group_ == Special)
            buildSpecialStrip();
        else
            buildCharStrip();
    } else if (kSep + answer_ == strip_.mid(stripPos_ - 1, 2)) {
        env_.answerJudged(currentItem(), -1, true);
        // The position counts correct characters, so after a restart the sequential walk resumes
        // after the last one answered.
        ++lessonPosition_;
        if (group_ == Special)
            saveLessonPosition();
        advance(2, 2 * kCellPx);
        if (teachingHints_)
            showAnswerHint();
        env_.playSound(kRightSound);
        pagerOn_ = true;
    } else if (!answer_.isEmpty()) {
        env_.answerJudged(currentItem(), -1, false);
        env_.playSound(kWrongSound);
    }
    setAnswerText(QString());
}

void LessonEngine::checkWordAnswer()
{
    const int L = wordLength_;
    if (L >= 2 && L <= 4) {
        // The last word leaves stripPos_ above 94 for every length. For example, 2-character words
        // give 1 + 3·32 = 97, and 4-character words give 1 + 5·19 = 96.
        if (stripPos_ > 94) {
            env_.playSound(kRightSound);
            env_.stripFinished();
            buildWordStrip();
        } else if (kSep + answer_ == strip_.mid(stripPos_ - 1, L + 1)) {
            env_.answerJudged(currentItem(), -1, true);
            ++lessonPosition_;
            advance(L + 1, (L + 1) * kCellPx);
            if (teachingHints_)
                showAnswerHint();
            env_.playSound(kRightSound);
            pagerOn_ = true;
            setAnswerText(QString());
        } else if (answer_.size() >= L) {
            // A shorter text waits: the input method may deliver a word in parts.
            env_.answerJudged(currentItem(), -1, false);
            env_.playSound(kWrongSound);
            setAnswerText(QString());
        }
    }
    // A lone space or separator in the box is dropped whatever the word length, so it never builds
    // up in front of the next answer.
    if (answer_ == QStringLiteral(" ") || answer_ == QString(kSep))
        setAnswerText(QString());
}

// --- keyboard picture --------------------------------------------------------------------

void LessonEngine::keyboardPointerMoved(int x, int y)
{
    // In the zone group, a move inside the same zone returns early and keeps the current
    // highlight. Leaving every zone hides both zone pictures and clears the hot area.
    if (group_ == KeyZones) {
        const int zone = zoneAt(x, y);
        if (zone == kNoZone) {
            hl_.zoneShown = hl_.verticalZoneShown = false;
            hotArea_ = kNoZone;
            return;
        }
        if (zone == hotArea_)
            return;
        hotArea_ = zone;
        const ZoneHighlight z = zoneHighlight(zone);
        hl_.verticalZoneShown = z.image == Highlight::VerticalZone;
        hl_.zoneShown = z.image == Highlight::Zone;
        if (hl_.zoneShown)
            hl_.zonePos = z.pos;
    } else if (group_ == Mnemonics || group_ == Radicals) {
        // Over the key groups the key highlight stays shown. When the pointer is off every key, it
        // stays on the last key hit, and that key stays hot for a click.
        hl_.zoneShown = hl_.verticalZoneShown = false;
        hl_.keyShown = true;
        const int key = keyAt(x, y);
        if (key != kNoKey) {
            hotArea_ = key;
            hl_.keyPos = keyHighlightPos(key);
        }
    }
}

Highlight LessonEngine::highlightAt(int x, int y) const
{
    // The key highlight is checked first, then the vertical zone, then the zone. Where pictures
    // overlap, the first one shown wins.
    const QPoint p(x, y);
    if (hl_.keyShown && QRect(hl_.keyPos, kKeyHighlightTwips).contains(p))
        return Highlight::Key;
    if (hl_.verticalZoneShown && kVerticalZoneTwips.contains(p))
        return Highlight::VerticalZone;
    if (hl_.zoneShown && QRect(hl_.zonePos, kZoneHighlightTwips).contains(p))
        return Highlight::Zone;
    return Highlight::None;
}

void LessonEngine::highlightClicked(Highlight image)
{
    // The hot area judges the click; past the last asked item any click starts the new strip.
    if (group_ == KeyZones && (image == Highlight::Zone || image == Highlight::VerticalZone))
        answerKey(hotArea_, true);
    else if ((group_ == Mnemonics || group_ == Radicals) && image == Highlight::Key) {
        answerKey(hotArea_, true);
    }
}

// --- tabs, check boxes, options ----------------------------------------------------------

void LessonEngine::tabHovered(int tab)
{
    // The sound plays only when the pointer moves onto a different valid tab. tabBarHovered clears
    // hoverTab_, so the same tab sounds again after the pointer leaves it.
    if (tab == hoverTab_ || tab < 0 || tab >= GroupCount)
        return;
    ringX_ = ringLeft(tab);
    env_.playSound(QStringLiteral("\\label1.wav"));
    hoverTab_ = tab;
}

void LessonEngine::tabBarHovered()
{
    ringX_ = ringLeft(group_);
    hoverTab_ = kNoHoverTab;
}

void LessonEngine::tabPressed(int)
{
    env_.playSound(QStringLiteral("\\music11.wav"));
}

void LessonEngine::tabClicked(int tab)
{
    showLessonGroup(tab);
}

void LessonEngine::setTeachingHints(bool on)
{
    teachingHints_ = on;
    env_.focusAnswerBox();
    if (on) {
        saveSetting(QStringLiteral("check1"), QStringLiteral("1"));
        showAnswerHint();
    } else {
        hideHints();
        saveSetting(QStringLiteral("check1"), QStringLiteral("0"));
    }
}

void LessonEngine::setHollowChosen(bool on)
{
    hollowChosen_ = on;
    saveSetting(QStringLiteral("check2"), on ? QStringLiteral("1") : QStringLiteral("0"));
    // Hollow mode only affects single characters and words, so only their strips are rebuilt.
    if (group_ == Singles || group_ == Words)
        rebuildStrip();
    env_.focusAnswerBox();
}

void LessonEngine::setRandomOrder(bool on)
{
    randomOrder_ = on;
    saveSetting(QStringLiteral("check3"), on ? QStringLiteral("1") : QStringLiteral("0"));
    // The group is read back from the stored setting, not taken from group_. Showing it again
    // rebuilds the strip in the new order.
    const int g = settings_.readSetting(kSection, QStringLiteral("label1"), QStringLiteral("0")).trimmed().toInt();
    showLessonGroup(g >= 0 && g < GroupCount ? g : 0);
}

void LessonEngine::optionClicked(int bar, int index)
{
    if (bar < 0 || bar > 3)
        return;
    env_.playSound(QStringLiteral("\\option.wav"));
    drill_ = false;
    // The index is stored without clamping. The builders treat values outside their range as
    // described in each one.
    options_[static_cast<size_t>(bar)] = index;
    // Bars 0..3 belong to the groups from Radicals onward: radicals, special, singles and words.
    // Only the bar of the current group rebuilds the strip. The choice is saved for every bar.
    if (group_ == bar + Radicals)
        rebuildStrip();
    saveSetting(QStringLiteral("option%1").arg(bar + 1), QString::number(index));
    env_.focusAnswerBox();
}

void LessonEngine::hintButtonPressed()
{
    env_.playSound(QStringLiteral("\\Command1.wav"));
}

// --- skip and pager ----------------------------------------------------------------------

void LessonEngine::skipItem()
{
    // Skipping an item plays the right sound. A skip that starts a new strip plays it a second
    // time. The end checks run before advancing, so the new strip starts when the skip lands on
    // the strip's last item.
    env_.playSound(kRightSound);
    const bool hollow = hollowActive();
    auto newStrip = [&](bool when) {
        if (when) {
            env_.playSound(kRightSound);
            rebuildStrip();
        }
        return when;
    };
    switch (group_) {
    case KeyZones:
        if (!newStrip(stripPos_ >= 96))
            {
            advance(3, 3 * kCellPx);
            pagerOn_ = true;
        }
        break;
    case Mnemonics:
        if (!newStrip(stripPos_ > 84))
            {
            advance(8, 8 * kCellPx);
            pagerOn_ = true;
        }
        break;
    case Radicals:
        if (!newStrip(stripPos_ > 48))
            {
            advance(1, 2 * kCellPx);
            pagerOn_ = true;
        }
        break;
    case Special:
    case Singles:
    case Words: {
        // Word items are L characters plus a separator, and character items are one plus a
        // separator.
        const int width = group_ == Words ? wordLength_ + 1 : 2;
        bool fresh;
        if (hollow)
            fresh = newStrip(hollow_->skipStartsNewStrip(group_, stripPos_));
        else if (group_ == Words)
            fresh = newStrip(stripPos_ >= 95);
        else
            fresh = newStrip(stripPos_ > 96);
        // Skipped items also move the lesson position, so a sequential restart does not ask them
        // again.
        if (!fresh) {
            advance(width, width * kCellPx);
            ++lessonPosition_;
            pagerOn_ = true;
        }
        // The box is cleared, then judged once more with the empty answer. That can only start a
        // new strip, never mark an answer.
        if (group_ != Special) {
            setAnswerText(QString());
            if (hollowActive())
                hollow_->checkAnswer(*this);
            else if (group_ == Singles)
                checkCharAnswer();
            else
                checkWordAnswer();
        }
        break;
    }
    default: break;
    }
    if (teachingHints_)
        showAnswerHint();
    else
        hideHints();
    saveLessonPosition();
}

void LessonEngine::tickPager()
{
    // Below this scroll value the pager turns itself off.
    if (canvasLeft_ < -140000) {
        pagerOn_ = false;
        return;
    }
    const int width = bracketWidthPx(caption_);
    // When the bracket's right edge, scaled by 15, passes 12000, the canvas jumps so that the
    // bracket sits near its left edge again.
    if (canvasLeft_ + bracketLeft_ * 15 + width * 15 > 12000)
        canvasLeft_ = -(bracketLeft_ * 15) - 60;
}

// --- hints ---------------------------------------------------------------------------------

void LessonEngine::hideHints()
{
    hint_.hintLineVisible = false;
    hint_.splitCaptionVisible = false;
    hint_.ruleLineVisible = false;
    hint_.icons.fill(-1);
}

QString LessonEngine::currentItem() const
{
    // The current item starts at stripPos_: two characters for a zone, seven for a mnemonic, one
    // for a character and wordLength_ for a word. Radicals are pictures, so there is no item text.
    switch (group_) {
    case KeyZones: return strip_.mid(stripPos_, 2);
    case Mnemonics: return strip_.mid(stripPos_, 7);
    case Special:
    case Singles: return strip_.mid(stripPos_, 1);
    case Words: return strip_.mid(stripPos_, wordLength_);
    default: return {};
    }
}

void LessonEngine::showAnswerHint()
{
    hint_.splitCaptionVisible = false;
    hint_.icons.fill(-1);
    hint_.hintLineVisible = true;
    hint_.ruleLineVisible = true;
    // The key groups point at the keyboard picture. The character groups build a code line and
    // give the focus back to the answer box.
    if (group_ <= Radicals) {
        hintKeys();
    } else {
        hintChars();
        env_.focusAnswerBox();
    }
}

void LessonEngine::hintKeys()
{
    switch (group_) {
    case KeyZones: {
        const int zone = zoneOfName(strip_.mid(stripPos_, 2));
        // A name that matches no zone, such as the empty text past the strip's end, leaves the
        // hint as it was.
        if (zone < 0)
            return;
        const ZoneHighlight z = zoneHighlight(zone);
        hl_.verticalZoneShown = z.image == Highlight::VerticalZone;
        hl_.zoneShown = z.image == Highlight::Zone;
        if (hl_.zoneShown)
            hl_.zonePos = z.pos;
        hint_.hintLine = zoneHintLine(zone);
        break;
    }
    case Mnemonics: {
        const QString item = strip_.mid(stripPos_ - 1, 8);
        for (int k = 0; k < kKeyCount; ++k) {
            if (kSep + wubi::keyMnemonic(edition_, k) == item) {
                hl_.keyShown = true;
                hl_.keyPos = keyHighlightPos(k, true);
                hint_.hintLine = mnemonicHintLine(k);
                break;
            }
        }
        break;
    }
    case Radicals: {
        if (stripPos_ < 1 || stripPos_ - 1 >= radicalAnswers_.size())
            return;
        const int k = radicalAnswers_[stripPos_ - 1];
        hl_.keyShown = true;
        hl_.keyPos = keyHighlightPos(k, true);
        hint_.hintLine = radicalHintLine(edition_, k);
        break;
    }
    default: break;
    }
}

const QString &LessonEngine::charCodeTable()
{
    // The table also loads again while the cached one is empty, so a failed load is tried again on
    // the next hint.
    if (!codeTableLoaded_ || codeTable_.isEmpty()) {
        codeTable_ = wubi::loadCharCodeTable(edition_, dataFolder_);
        codeTableLoaded_ = true;
    }
    return codeTable_;
}

void LessonEngine::setCharCodeTable(const QString &table)
{
    codeTable_ = table;
    codeTableLoaded_ = true;
}

const wbime::WubiTable *LessonEngine::imeTable()
{
    // Loaded only once per load(), even when the result is null. setImeTable can supply the table
    // in place of loading.
    if (!imeLoaded_) {
        ime_ = wubi::imeTable(edition_, dataFolder_);
        imeLoaded_ = true;
    }
    return ime_.get();
}

void LessonEngine::setImeTable(std::shared_ptr<const wbime::WubiTable> table)
{
    ime_ = std::move(table);
    imeLoaded_ = true;
}

void LessonEngine::walkCode(const QString &code, bool stopAtIdentification, QString &line, bool *identification)
{
    // The radicals of the code fill up to four icon slots. Once slot 3 is reached the index stays
    // there, so later radicals overwrite the last icon.
    int icon = 0;
    for (const wubi::CodeElement &e : wubi::readCodeElements(code)) {
        line += e.letter;
        if (e.hasDigit()) {
            hint_.icons[static_cast<size_t>(icon)] = wubi::radicalIconCell(e.letter, e.digit);
            icon = std::min(icon + 1, 3);
        } else if (stopAtIdentification) {
            if (identification)
                *identification = true;
            break;
        }
    }
    // The whole line is uppercased, including the letters that came before this call.
    line = line.toUpper();
}

void LessonEngine::hintChars()
{
    const QString &table = charCodeTable();
    const QString item = currentItem();
    const QString heading = QStringLiteral("★五笔编码：");
    // Options 0..2 of the special group have fixed hint lines. The radical-character drill, option
    // 3, uses the general code path below.
    if (group_ == Special && options_[1] <= 2) {
        QString line;
        switch (options_[1]) {
        case 0: line = firstLevelHintLine(wubi::firstLevelChars().indexOf(item)); break;
        case 1: line = keyNameHintLine(wubi::keyNameChars().indexOf(item)); break;
        default: line = strokeHintLine(item.isEmpty() ? QChar() : item[0]); break;
        }
        hint_.hintLine = line.isEmpty() ? heading : line;
        hint_.ruleLine = specialRuleLine(options_[1]);
        return;
    }
    QString line = heading;
    hint_.splitCaptionVisible = true;
    if (group_ == Words) {
        const QString rule = wordRuleLine(wordLength_);
        if (!rule.isEmpty())
            hint_.ruleLine = rule;
        if (wordLength_ >= 2) {
            // A word's code comes from the codes of its characters in the character table. The
            // selection digit is added only for words of two characters or more.
            walkCode(wubi::wordCodeFromCharTable(table, item), false, line, nullptr);
            appendSelectionDigit(wubi::wordLettersFromCharTable(table, item), item, heading.size(), line, hint_.ruleLine);
        }
        hint_.hintLine = line;
        return;
    }
    const QString code = item.isEmpty() ? QString() : wubi::lookupCharCode(table, item[0]);
    bool identification = false;
    walkCode(code, group_ == Singles, line, &identification);
    // The rule line depends on the line's length, heading included, so it changes with the number
    // of code letters shown.
    QString rule = group_ == Special ? radicalCharRuleLine(static_cast<int>(line.size()))
                                     : singleCharRuleLine(static_cast<int>(line.size()), identification);
    if (!item.isEmpty())
        appendSelectionDigit(wubi::taughtCode(table, item[0]), item.left(1), heading.size(), line, rule);
    hint_.hintLine = line;
    if (!rule.isEmpty())
        hint_.ruleLine = rule;
}

void LessonEngine::appendSelectionDigit(const QString &taught, const QString &text, qsizetype letterStart,
                                        QString &line, QString &rule)
{
    // As in the article window's hint: where another candidate comes first on these letters, the
    // digit that selects this one follows them and takes the place of Space.
    if (taught.isEmpty() || taught.compare(QStringView(line).mid(letterStart), Qt::CaseInsensitive) != 0)
        return;
    const int digit = wubi::selectionDigit(imeTable(), taught, text);
    // Digit 0 means no selection is needed, so the line and rule stay as they are.
    if (!digit)
        return;
    line += QString::number(digit);
    const QString space = QStringLiteral("[空格]"), number = QStringLiteral("[数字%1]").arg(digit);
    // Example: digit 2. A rule ending with the Space marker has it replaced by the marker for
    // digit 2. Any other non-empty rule gets " + " and that marker appended.
    if (rule.endsWith(space))
        rule = rule.left(rule.size() - space.size()) + number;
    else if (!rule.isEmpty())
        rule += QStringLiteral(" + ") + number;
}

// --- hollow mode -----------------------------------------------------------------------------

void LessonEngine::setHollowMode(std::unique_ptr<HollowMode> hollow)
{
    // The engine owns the hollow mode. It stays inactive until hollowChosen_ is set and the group
    // is single characters or words.
    hollow_ = std::move(hollow);
}

bool LessonEngine::hollowActive() const
{
    return hollow_ && hollowChosen_ && (group_ == Singles || group_ == Words);
}

} // namespace kl::lessons

namespace kl::lessons {

bool LessonEngine::startMistakeDrill()
{
    // Returns false without changing anything when there is no mistake source or it has nothing to
    // drill.
    const QString first = mistakeSource_ ? mistakeSource_(kCharItems) : QString();
    if (first.isEmpty())
        return false;
    // showLessonGroup clears drill_ and builds a normal strip. The drill flags are set only after
    // it, then the strip is rebuilt as a drill.
    if (group_ != Singles)
        showLessonGroup(Singles);
    drill_ = true;
    drillList_ = first;
    // Stops the rebuild below from asking the source again and replacing the list just taken.
    drillFresh_ = true;
    rebuildStrip();
    env_.focusAnswerBox();
    return true;
}

} // namespace kl::lessons
