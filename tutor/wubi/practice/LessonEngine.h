#pragma once
// The lesson engine of the Wubi practice window: six lesson groups sharing one practice strip that
// scrolls under a red bracket. It owns the strip, the answer box text, the hint areas and the
// keyboard highlights as plain values; the window draws them and forwards events. Everything the
// engine does to the outside (sounds, keyboard layouts, focus) goes through LessonEnvironment.
#include "Clock.h"
#include "LessonTables.h"
#include "SettingsStore.h"
#include "WubiTable.h"

#include <QList>
#include <QPoint>
#include <QString>
#include <array>
#include <functional>
#include <memory>

namespace kl::lessons {

// A picture on the strip canvas: cell `cell` (1-based) of the radical strip sheet at canvas pixels.
struct StripPicture {
    int x;
    int y;
    int cell;
    friend bool operator==(const StripPicture &, const StripPicture &) = default;
};

// What the engine asks of its window.
class LessonEnvironment {
public:
    virtual ~LessonEnvironment() = default;
    // A sound file of the program folder, written as designed ("\\label3.wav").
    virtual void playSound(const QString &file) = 0;
    virtual void selectEnglishLayout() = 0;
    virtual void selectWubiIme() = 0;
    virtual void focusAnswerBox() = 0;
    // The strip canvas's stored image: cleared, or replaced by the radical pictures of a strip.
    // Hollow mode paints its glyph images after the clear, in HollowMode::stripBuilt.
    virtual void clearCanvas() {}
    virtual void paintRadicalStrip(const QList<StripPicture> &) {}
    // The answer to the item under the bracket was judged (the learner's history counts it):
    // the hanzi or word of the character lessons (empty in the key lessons) and the key
    // expected (0–24, -1 when the answer is not a key).
    virtual void answerJudged(const QString &, int, bool) {}
    // The strip was typed to its end; a new one follows.
    virtual void stripFinished() {}
};

// Uniform numbers in [0, 1); the real one reseeds from the clock at every draw.
using RandomSource = std::function<double()>;
RandomSource clockRandom(const Clock &clock);

// Hint areas of the tool bar and the line above the strip.
struct HintView {
    QString hintLine = QStringLiteral("⊙练习方法："); // Label5
    bool hintLineVisible = true;
    bool splitCaptionVisible = false;                   // Label6 "▲字根拆分："
    QString ruleLine;                                   // Label7: method or coding-rule line
    bool ruleLineVisible = false;
    std::array<int, 4> icons{-1, -1, -1, -1};           // RadicalIconSheet cells of Image7(0..3), -1 hidden
};

// The highlight images of the keyboard picture (twips in the picture).
struct KeyboardHighlights {
    bool zoneShown = false;         // Image3: a zone row
    QPoint zonePos;
    bool keyShown = false;          // Image4: a key
    QPoint keyPos;
    bool verticalZoneShown = false; // Image5: the "竖区" shape
};

class LessonEngine;

// Hollow mode plugs in here. While it is installed, `Check2` is on and the group is 4 or 5, the
// engine hands it the strip (to draw the glyph images of its items in place of the text) and every
// change of the answer box (to check the code letters one by one).
class HollowMode {
public:
    virtual ~HollowMode() = default;
    // A new strip of group 4 or 5 was built from these items (characters or words).
    virtual void stripBuilt(LessonEngine &engine, const QStringList &items) = 0;
    // The answer box changed; check the letters typed for the current item.
    virtual void checkAnswer(LessonEngine &engine) = 0;
    // New-strip threshold of a skip: single characters and words.
    virtual bool skipStartsNewStrip(int group, int stripPos) const = 0;
};

class LessonEngine {
public:
    LessonEngine(SettingsStore &settings, LessonEnvironment &env, RandomSource random,
                 const QString &dataFolder = QString());
    ~LessonEngine();

    // Opening the window: read the saved choices and show the saved group.
    void load();

    // --- events -------------------------------------------------------------------------------
    void showLessonGroup(int group);
    // A letter key ('A' … 'Z') pressed in the answer box; true when the key was used and must not
    // reach the box. (F1 there shows the answer hint: showAnswerHint.)
    bool letterKeyDown(char letter);
    // The user (or the input method) changed the answer box.
    void answerEdited(const QString &text);
    // Pointer over the keyboard picture, twips.
    void keyboardPointerMoved(int x, int y);
    // Which visible highlight lies under a point of the keyboard picture (clicks and moves over an
    // image belong to the image, not to the picture).
    Highlight highlightAt(int x, int y) const;
    // A click on a highlight image.
    void highlightClicked(Highlight image);
    void tabHovered(int tab);
    void tabBarHovered();
    void tabPressed(int tab);
    void tabClicked(int tab);
    // The choices of the tool bar: teaching hints (Check1), hollow glyphs (Check2), random order
    // (Check3).
    void setTeachingHints(bool on);
    void setHollowChosen(bool on);
    void setRandomOrder(bool on);
    // A sub-option button of bar 0 … 3 (groups 2 … 5).
    void optionClicked(int bar, int index);
    void hintButtonPressed();
    void skipItem();
    void showAnswerHint();
    // One tick of the strip pager (Timer1).
    void tickPager();

    // --- state for the window ---------------------------------------------------------------
    Edition edition() const { return edition_; }
    int group() const { return group_; }
    int stripPos() const { return stripPos_; }
    int lessonPosition() const { return lessonPosition_; }
    const QString &stripText() const { return strip_; }
    bool stripTextVisible() const { return stripVisible_; }
    const QString &bracketCaption() const { return caption_; }
    int bracketLeftPx() const { return bracketLeft_; }
    int canvasLeftTwips() const { return canvasLeft_; }
    bool pagerEnabled() const { return pagerOn_; }
    const QList<StripPicture> &stripPictures() const { return pictures_; }
    const QList<int> &radicalAnswers() const { return radicalAnswers_; }
    const HintView &hint() const { return hint_; }
    const KeyboardHighlights &highlights() const { return hl_; }
    int hotArea() const { return hotArea_; }
    int hoverTab() const { return hoverTab_; }
    int ringLeftTwips() const { return ringX_; }
    const QString &answerText() const { return answer_; }
    bool teachingHints() const { return teachingHints_; }
    bool hollowChosen() const { return hollowChosen_; }
    bool randomOrder() const { return randomOrder_; }
    int option(int bar) const { return options_[static_cast<size_t>(bar)]; }
    // Word length of the current word strip (2 to 4; 0 for "多字词").
    int wordLength() const { return wordLength_; }
    // Sub-option bar shown (0 … 3), -1 for groups 0 and 1.
    int visibleBar() const { return group_ >= Radicals ? group_ - Radicals : -1; }
    bool hollowChoiceVisible() const { return group_ == Singles || group_ == Words; }
    // The current item's text (characters after the separator at stripPos).
    QString currentItem() const;

    // --- drill my mistakes -------------------------------------------------------------------
    // Where the hanzi of a mistake drill come from (count wanted; fewer or none is allowed).
    void setMistakeSource(std::function<QString(int count)> source) { mistakeSource_ = std::move(source); }
    // Shows the single-character lesson with strips drawn from the mistake source, until
    // another lesson or option is chosen. False (nothing changes) when the source has nothing.
    bool startMistakeDrill();
    bool mistakeDrill() const { return drill_; }

    // --- hollow mode ------------------------------------------------------------------------
    void setHollowMode(std::unique_ptr<HollowMode> hollow);
    bool hollowActive() const;
    // Steps hollow mode shares with text mode.
    void setAnswerText(const QString &text);
    // stripPos by `chars` characters and the bracket by `pixels`, as a right answer does.
    void advance(int chars, int pixels);
    void addLessonPosition();
    void enablePager() { pagerOn_ = true; }
    void playSound(const QString &file) { env_.playSound(file); }
    void rebuildStrip();

    // The character code table, loaded on first need (tests may set their own).
    const QString &charCodeTable();
    void setCharCodeTable(const QString &table);
    // The input method's table of the edition, loaded on first need (tests may set their own): a
    // hint names the digit that selects a hanzi which shares its code.
    const wbime::WubiTable *imeTable();
    void setImeTable(std::shared_ptr<const wbime::WubiTable> table);

private:
    double random();
    int draw(int n); // ⌊n × r⌋
    void startStrip();
    void buildZoneStrip();
    void buildMnemonicStrip();
    void buildRadicalStrip();
    void buildSpecialStrip();
    void buildCharStrip();
    void buildWordStrip();
    // Sequential order: the first entry of a new strip, then each next entry of a list of n.
    int firstSequential();
    int nextSequential(int &next, int n);
    void answerKey(int key, bool byClick);
    void answerChanged();
    void checkCharAnswer();
    void checkWordAnswer();
    void hideHints();
    void hintKeys();
    void hintChars();
    void walkCode(const QString &code, bool stopAtIdentification, QString &line, bool *identification);
    void appendSelectionDigit(const QString &taught, const QString &text, qsizetype letterStart, QString &line,
                              QString &rule);
    void saveLessonPosition();
    void saveSetting(const QString &key, const QString &value);

    SettingsStore &settings_;
    LessonEnvironment &env_;
    RandomSource random_;
    QString dataFolder_;
    std::unique_ptr<HollowMode> hollow_;

    Edition edition_ = Edition::Wubi86;
    int group_ = 0;
    int stripPos_ = 1;
    int lessonPosition_ = -1;
    QString strip_;
    bool stripVisible_ = true;
    QString caption_ = QStringLiteral("[　]");
    int bracketLeft_ = 46;
    int canvasLeft_ = -750;
    bool pagerOn_ = true;
    QList<StripPicture> pictures_;
    QList<int> radicalAnswers_;
    HintView hint_;
    KeyboardHighlights hl_;
    int hotArea_ = kNoZone;
    int hoverTab_ = kNoHoverTab;
    int ringX_ = ringLeft(0);
    QString answer_;
    bool teachingHints_ = true, hollowChosen_ = true, randomOrder_ = false;
    std::array<int, 4> options_{0, 0, 0, 0};
    int wordLength_ = 2;
    QString codeTable_;
    bool codeTableLoaded_ = false;
    std::shared_ptr<const wbime::WubiTable> ime_;
    bool imeLoaded_ = false;
    std::function<QString(int)> mistakeSource_;
    bool drill_ = false;
    QString drillList_;
    bool drillFresh_ = false; // drillList_ was drawn for the strip about to be built
};

} // namespace kl::lessons
