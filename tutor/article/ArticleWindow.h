#pragma once
// The article window ("五笔测试"): the article one page of 144 cells at a time, the input box
// below it judged at every change, the figures, the four test modes and the article sources.
// The rules live in ArticleSession; this widget forwards events and shows what it says.
#include "ArticleLibrary.h"
#include "ArticleHistory.h"
#include "ArticleSession.h"
#include "CompetitionLink.h"
#include "MainFrame.h"

#include <QPlainTextEdit>
#include <QTimer>
#include <array>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QRadioButton;
class QMenu;

namespace kl::progress {
class HistoryRecorder;
}

namespace kl {

class SoundPlayer;
class ArticleHints;

// The input box: no context menu, nothing gets in by pasting or dropping, Enter adds nothing.
class ArticleInputBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit ArticleInputBox(QWidget *parent = nullptr);

signals:
    // Ctrl+V (or Shift+Insert) went down.
    void pasteKeyPressed();
    void keyWentDown(QKeyEvent *e);
    void keyWentUp(QKeyEvent *e);

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;
    bool canInsertFromMimeData(const QMimeData *) const override { return false; }
public:
    // Keeps the lowest lines of text clear of the hint area that lies over the box.
    void reserveBottom(int pixels) { setViewportMargins(0, 0, 0, pixels); }
protected:
    void insertFromMimeData(const QMimeData *) override {}
};

// Designed name "Form2", kept as its objectName.
class ArticleWindow : public MainFrame {
    Q_OBJECT
public:
    // competition: the run this window is opened for, or nullptr for practice. It must outlive
    // the window or be told windowClosed() first. history: where finished pages and tests are
    // recorded (none: nowhere).
    explicit ArticleWindow(CompetitionLink *competition = nullptr, progress::HistoryRecorder *history = nullptr,
                           QWidget *parent = nullptr);
    ~ArticleWindow() override;

    QString captionText() const override;
    void unloadWindow() override;

    ArticleSession &session() { return *session_; }
    ArticleInputBox *inputBox() const { return text3_; }
    // Code hints, explosion effect and read-out.
    ArticleHints &hints() { return *hints_; }
    // A competition run holds the window: no page keys, hints, other texts or test modes.
    bool inCompetition() const { return competition_ != nullptr; }

    // Sources (public so that tests can drive them like the mouse does).
    void chooseBook(int i);
    void chooseLibraryEntry(int n);
    void chooseCustomArticle();
    void pageKey(bool down);
    void chooseMode(int option);

    // The open dialog of "自选文章"; tests install a chooser returning a path (empty = cancelled).
    static void setFileChooserForTesting(std::function<QString(QWidget *)> chooser);


protected:
    void afterLayout() override;
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *obj, QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    // A competition run: its rules at load, and at the end of each test the figures go to it
    // before the next text begins.
    void loadCompetitionRun();
    void endCompetitionTest(bool endedByChange);

    void connectSession();
    void makeTimers();
    // The panel's controls, top to bottom.
    void buildPanel();
    void buildFiguresRow();
    void buildPage();
    void buildInputBox();
    void buildBanner();
    void buildSourceSelectors();
    void buildTestBox();
    void loadWindow();
    void loadArticleByChoice();
    // Says what went wrong with an article (a message box over the window).
    void tellArticleProblem(const QString &text);
    // Shows text at page, or at page 1 (with a word) when page lies past its end.
    void showArticleAt(const QString &text, int page);
    // Falls back to the default article after a source failed; false when none can be read.
    bool showDefaultArticle(int failedBook);
    void onText5Changed();
    void colourSelectors(int chosen);   // 0–3 books, 4 Text5, 5 Label26, -1 none
    void setSelectorColour(QWidget *w, uint32_t rgb);
    // The keystroke path (see ArticleWindow.cpp).
    void onInputKeyDown(QKeyEvent *e);
    void onPasteKey();
    void onInputChanged();
    void onInputKeyUp(QKeyEvent *e);
    // Shows what the session holds: the box, cells, figures, pace bars, and runs the timers.
    void refresh();
    void syncInput();
    void showCells();
    void showFigures();
    void showPaceBars();
    void syncTimers();
    QLabel *label(const QString &name, const QString &text, const QRect &twips, Qt::Alignment align = Qt::AlignCenter);
    QString libraryArticle(int n);

    CompetitionLink *competition_ = nullptr;
    std::unique_ptr<ArticleSession> session_;
    std::unique_ptr<progress::ArticleHistory> history_;
    void recordTest();
    std::unique_ptr<articles::ArticleLibrary> library_;
    std::unique_ptr<SoundPlayer> sounds_;
    std::unique_ptr<ArticleHints> hints_;
    friend class ArticleHints;
    std::array<QLabel *, ArticleJudge::kCells> cells_{};
    std::array<qint64, ArticleJudge::kCells> shownState_{};
    std::array<QString, ArticleJudge::kCells> shownText_{};
    std::array<QWidget *, 6> paceBars_{};
    std::array<QRadioButton *, 4> options_{};
    std::array<QLabel *, 4> books_{};
    QLabel *label26_ = nullptr;
    QLineEdit *text5_ = nullptr;
    QLineEdit *text7_ = nullptr;
    ArticleInputBox *text3_ = nullptr;
    QLabel *label9_ = nullptr, *label10_ = nullptr, *label11_ = nullptr, *label12_ = nullptr, *label13_ = nullptr,
           *label14_ = nullptr, *label17_ = nullptr, *label19_ = nullptr, *label21_ = nullptr;
    QWidget *banner_ = nullptr;
    QLabel *label30_ = nullptr;
    QTimer *timer1_, *timer3_;
    QStringList combo1_;
    QString layoutBeforeTarget_; // the layout to give back when the target box loses the focus
    QString serif_;
    bool loaded_ = false;
    bool syncing_ = false;
    int chosenSelector_ = -1;
};

} // namespace kl
