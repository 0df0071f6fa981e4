#include "CompetitionSettingsWindow.h"

#include "ArticleLibrary.h"
#include "Competition.h"
#include "Fonts.h"
#include "FrameLogic.h"
#include "KeyboardLayouts.h"
#include "CompetitionSettings.h"
#include "MainFrame.h"
#include "Messages.h"
#include "Paths.h"
#include "RecordsWindow.h"
#include "SettingsStore.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QRegularExpressionValidator>
#include <QScreen>

namespace kl
{

using namespace competition;

namespace
{
QPointer<CompetitionSettingsWindow> g_open;

std::function<double()> &randomSource()
{
    static std::function<double()> source;
    return source;
}

double nextRandom()
{
    if (randomSource())
        return randomSource()();
    // Seeded from the clock by the generator itself.
    return QRandomGenerator::global()->generateDouble();
}

// Designed window: 4665 wide with its border; the client is made tall enough for the start
// button (its bottom edge lies at 2775) with the same margin below it as the designed border.
constexpr int kClientWidthTwips = 4665 - 120;
// The name row sits between the separator and the code row; what lies below moves down by it.
constexpr int kNameRowTwips = 420;
constexpr int kClientHeightTwips = 2775 + kNameRowTwips + 180;
} // namespace

void CompetitionSettingsWindow::setRandomForTesting(std::function<double()> random)
{
    randomSource() = std::move(random);
}

CompetitionSettingsWindow *CompetitionSettingsWindow::current()
{
    return g_open.data();
}

CompetitionSettingsWindow *CompetitionSettingsWindow::open(Competition &competition)
{
    if (CompetitionSettingsWindow *w = g_open.data(); w && w->isVisible()) {
        w->raise();
        w->activateWindow();
        return w;
    }
    auto *w = new CompetitionSettingsWindow(competition);
    w->setAttribute(Qt::WA_DeleteOnClose);
    g_open = w;
    if (QScreen *s = QGuiApplication::primaryScreen())
        w->move(s->availableGeometry().center() - w->rect().center());
    w->show();
    w->raise();
    w->activateWindow();
    return w;
}

CompetitionSettingsWindow::CompetitionSettingsWindow(Competition &competition, QWidget *parent)
    : QWidget(parent, Qt::Window), competition_(competition)
{
    setObjectName(QStringLiteral("Loadin"));
    setWindowTitle(QStringLiteral("打字竞赛设置"));
    // Fixed single border, close box only.
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::CustomizeWindowHint);
    setFixedSize(px(kClientWidthTwips), px(kClientHeightTwips));

    const QFont optionFont = songFont(10.5, true);
    const QString optionStyle = QStringLiteral("color: #C04000;"); // &H000040C0&
    const QStringList optionTexts = {QStringLiteral("定时测试：　　　　　分钟"), QStringLiteral("定量测试：　　　　　个字")};
    auto *group = new QButtonGroup(this);
    for (int i = 0; i < 2; ++i) {
        auto *o = new QRadioButton(optionTexts[i], this);
        o->setObjectName(QStringLiteral("Option1_%1").arg(i));
        o->setFont(optionFont);
        o->setStyleSheet(optionStyle);
        o->setGeometry(pxRect(840, i == 0 ? 375 : 795, 3255, 255));
        group->addButton(o, i);
        option1_[static_cast<size_t>(i)] = o;
    }
    // Chosen in the designer; the load steps choose again from the store.
    option1_[0]->setChecked(true);
    connect(group, &QButtonGroup::idClicked, this, &CompetitionSettingsWindow::chooseOption);

    text3_ = numberBox(QStringLiteral("Text3"), QStringLiteral("10"), {2220, 360, 1035, 270});
    text4_ = numberBox(QStringLiteral("Text4"), QStringLiteral("100"), {2220, 765, 1035, 270});

    check1_ = new QCheckBox(QStringLiteral("小键盘测试（只有数字及小数点）"), this);
    check1_->setObjectName(QStringLiteral("Check1"));
    check1_->setStyleSheet(QStringLiteral("color: #000040;")); // &H00400000&
    check1_->setGeometry(pxRect(870, 1200, 3255, 180).adjusted(0, -2, 0, 4));
    connect(check1_, &QCheckBox::clicked, this, [this] {
        settings().write(setting::kCompetitionKeypad, check1_->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    });

    auto *line1 = new QFrame(this);
    line1->setObjectName(QStringLiteral("Line1"));
    line1->setFrameShape(QFrame::HLine);
    line1->setFrameShadow(QFrame::Sunken);
    line1->setGeometry(px(480), px(1560) - 1, px(4200 - 480), 3);

    // The competitor's name, shown in the records ("loadinT1").
    auto *labelName = new QLabel(QStringLiteral("参赛者姓名："), this);
    labelName->setObjectName(QStringLiteral("LabelName"));
    labelName->setGeometry(pxRect(840, 1800, 1500, 255));
    nameBox_ = new QLineEdit(this);
    nameBox_->setObjectName(QStringLiteral("TextName"));
    nameBox_->setGeometry(pxRect(2220, 1755, 1635, 270));
    nameBox_->setMaxLength(kNameLength);
    connect(nameBox_, &QLineEdit::textEdited, this, [this](const QString &t) { storeText(setting::kCompetitionPlayer, t); });

    auto *label1 = new QLabel(QStringLiteral("文本代号（输入６位数）："), this);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setGeometry(pxRect(840, 1800 + kNameRowTwips, 2775, 255));

    text1_ = numberBox(QStringLiteral("Text1"), QStringLiteral("123456"), {3000, 1755 + kNameRowTwips, 855, 270});

    command1_ = new QPushButton(QStringLiteral("开始测试"), this);
    command1_->setObjectName(QStringLiteral("Command1"));
    command1_->setFont(heiFont(14.25, true));
    command1_->setGeometry(pxRect(1200, 2280 + kNameRowTwips, 2295, 495));
    connect(command1_, &QPushButton::clicked, this, &CompetitionSettingsWindow::startTest);

    // Every change is stored at once, under the box's key.
    connect(text1_, &QLineEdit::textChanged, this, [this](const QString &t) { storeText(setting::kCompetitionCode, t); });
    connect(text3_, &QLineEdit::textChanged, this, [this](const QString &t) { storeText(setting::kCompetitionMinutes, t); });
    connect(text4_, &QLineEdit::textChanged, this, [this](const QString &t) { storeText(setting::kCompetitionCharacters, t); });

    load();
}

QLineEdit *CompetitionSettingsWindow::numberBox(const QString &name, const QString &text, const QRect &twips)
{
    auto *box = new QLineEdit(text, this);
    box->setObjectName(name);
    box->setGeometry(pxRect(twips));
    // Typed keys go through the filter below; pasted, dropped or input-method text must be
    // digits as a whole or it is refused.
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), box));
    box->setContextMenuPolicy(Qt::DefaultContextMenu);
    box->installEventFilter(this);
    return box;
}

void CompetitionSettingsWindow::load()
{
    auto &store = settings();
    const CompetitionChoices c = readCompetitionChoices(store);
    const int option = c.timed ? 0 : 1;
    option1_[static_cast<size_t>(option)]->setChecked(true);
    chooseOption(option);
    check1_->setChecked(c.keypad);
    text3_->setText(c.minutes);
    text4_->setText(c.characters);
    nameBox_->setText(store.read(setting::kCompetitionPlayer, QStringLiteral("Tavi")));
    const qint64 code = textCodeFor(nextRandom());
    text1_->setText(QString::number(code));
    storeText(setting::kCompetitionCode, text1_->text()); // stored once more even when the box showed it already
    combo1_ = buildLayoutList();
    selectEnglishLayout(combo1_);
}

void CompetitionSettingsWindow::chooseOption(int index)
{
    settings().write(setting::kCompetitionKind, QString::number(index));
}

void CompetitionSettingsWindow::storeText(const SettingKey &key, const QString &text)
{
    settings().write(key, text);
}

bool CompetitionSettingsWindow::eventFilter(QObject *obj, QEvent *e)
{
    if (e->type() == QEvent::KeyPress && (obj == text1_ || obj == text3_ || obj == text4_)) {
        auto *ke = static_cast<QKeyEvent *>(e);
        // A character outside 0–9 is discarded; arrows, Delete, Home and the shortcuts (select
        // all, undo, copy) work as usual.
        const bool command = ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        if (discardsKeyPress(ke->text(), command))
            return true;
    }
    return QWidget::eventFilter(obj, e);
}

void CompetitionSettingsWindow::startTest()
{
    if (const auto msg = startCheck(text3_->text(), text4_->text())) {
        showMessage(kSettingsTitle, *msg, MessageIcon::Information, this);
        return;
    }
    {
        articles::ArticleLibrary library(programFile(QStringLiteral("\\textstr.dll")));
        const qint64 capacity = articles::competitionCapacity(library, check1_->isChecked());
        if (const auto msg = capacityCheck(option1_[1]->isChecked(), text4_->text(), capacity)) {
            showMessage(kSettingsTitle, *msg, MessageIcon::Information, this);
            return;
        }
    }
    // The article window needs a whole number for the code: an empty box (or one left with a
    // number too long to read) gets a fresh code, shown and stored like a drawn one.
    if (!usableTextCode(text1_->text()))
        text1_->setText(QString::number(textCodeFor(nextRandom())));
    competition_.startRun();
}

} // namespace kl
