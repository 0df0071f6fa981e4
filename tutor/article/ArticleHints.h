#pragma once
// The code hints, the explosion effect and the read-out of the article window: their controls
// in the practice panel and their event steps. ArticleWindow forwards its events here; the rules live in
// the hints logic library.
#include "ArticleJudge.h"
#include "CodeHints.h"
#include "Explosion.h"
#include "RadicalHintSource.h"

#include <QObject>
#include <QPixmap>
#include <QString>
#include <array>
#include <memory>

class QCheckBox;
class QKeyEvent;
class QLabel;
class QPushButton;
class QTimer;

namespace kl {

class ArticleWindow;
class PreloadedSound;
class Voice;
namespace hints {
class ExplosionSprite;
}

// The hint box and the key markers are the radical hint window's hand-over.
class ArticleHints : public QObject, public RadicalHintSource {
    Q_OBJECT
public:
    ArticleHints(ArticleWindow &window, const std::array<QLabel *, ArticleJudge::kCells> &cells);
    ~ArticleHints() override;

    // Window load: the tables, sounds and pictures are read once the window has been painted.
    void afterLoad();
    // Reads the code tables, sounds and pictures now (tests; normally after the first paint).
    void ensureTablesLoaded();
    bool tablesLoaded() const { return loaded_; }
    const hints::HintTables &tables() const { return tables_; }

    // Events of the window.
    void beforeInput(const QString &newText);
    void afterInput();
    void keyDown(QKeyEvent *e);
    void keyUp(QKeyEvent *e);
    // Every repaint of the window: a new marking updates the hint box and the read-out.
    void sync();
    // Text colour of cell k (listen-and-type hides the text it has not reached).
    uint32_t cellTextColour(int k, const CellColours &c) const;
    void unload();

    // Handlers (public so that tests can drive them like the mouse does).
    // F1: the code of the word or character to type next in the hint box.
    void showNextCode();
    // F2: the radicals of the code in the hint box, in the radical hint window.
    void showRadicalsOfCode();
    void clickCell(int k);
    void hoverCell(int k);
    void showRule();
    void setHintsShown(bool on);
    void setListenAndType(bool on);
    void setListenArticle(bool on);
    void readNext();
    void endOfReadOut();
    void explosionTick(int slot);

    QString charCode(QChar ch) const { return hints::charCode(tables_, ch); }
    QString wordEntry(const QString &w) const { return hints::wordEntry(tables_, w); }
    const QString &expectedText() const { return expected_; }
    const hints::ExplosionSlots &explosion() const { return explosion_; }

    QString radicalHintText() const override;
    QString radicalHintMarks(int i) const override;
    void clearRadicalHintMarks() override;

protected:
    bool eventFilter(QObject *obj, QEvent *e) override;

private:
    void build();
    void buildHintArea();
    void buildEffectChoices();
    void buildExplosions();
    void setMarkers(const QString &hintText);
    void showRadicalHints();
    void newVoice();
    void speak(const QString &text);
    QString pageText() const;
    QString cellText(int k) const;

    ArticleWindow &w_;
    std::array<QLabel *, ArticleJudge::kCells> cells_;
    hints::HintTables tables_;
    bool loaded_ = false;
    bool loadScheduled_ = false;

    QPushButton *check1_ = nullptr;
    QLabel *label27_ = nullptr, *label16_ = nullptr, *label2_ = nullptr;
    std::array<QLabel *, 4> image4_{};
    std::array<QLabel *, hints::kMarkerKeys> label1_{};
    std::array<QCheckBox *, 4> check2_{};
    QCheckBox *check3_ = nullptr;
    QPixmap iconSheet_;

    hints::ExplosionSlots explosion_;
    std::array<hints::ExplosionSprite *, hints::kExplosionSlots> sprites_{};
    std::array<QTimer *, hints::kExplosionSlots> timer2_{};
    std::array<std::unique_ptr<PreloadedSound>, hints::kExplosionSlots> bao_{};
    QPixmap strip_;
    int lenBeforeKey_ = 0;

    std::unique_ptr<Voice> voice_;
    QTimer *timer6_ = nullptr;
    QString expected_;
    bool pageVisible_ = true;
    unsigned lastSerial_ = 0;
    int lastPage_ = -1;
    const QChar *lastArticle_ = nullptr;
    qsizetype lastArticleSize_ = -1;
};

} // namespace kl
