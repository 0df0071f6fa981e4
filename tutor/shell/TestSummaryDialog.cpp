#include "TestSummaryDialog.h"

#include "FrameLogic.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

namespace kl {

namespace {
std::function<void(const QString &)> &showHook()
{
    static std::function<void(const QString &)> hook;
    return hook;
}

QString serifFamily()
{
    const QStringList families = QFontDatabase::families();
    for (const QString &f : {QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("AR PL UMing CN"),
                             QStringLiteral("WenQuanYi Micro Hei")})
        if (families.contains(f))
            return f;
    return QString();
}
} // namespace

TestSummaryDialog::TestSummaryDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Resultsub"));
    setWindowTitle(QStringLiteral("Keyloom——测试成绩"));
    // fixed single border, close box only
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::CustomizeWindowHint);
    setModal(true);
    // The designed 4230 × 2655 twips are the outer size; this is the client area inside the frame.
    setFixedSize(px(4230) - 8, px(2655) - 30);

    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Picture1"));
    panel->setGeometry(pxRect(120, 120, 3975, 2415));
    panel->setAutoFillBackground(true);
    QPalette pp = panel->palette();
    pp.setColor(QPalette::Window, Qt::white);
    panel->setPalette(pp);

    label1_ = new QLabel(QStringLiteral("Label1"), panel);
    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->setGeometry(pxRect(840, 480, 2415, 1815));
    label1_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont f(serifFamily());
    f.setPointSizeF(10.5);
    f.setBold(true);
    label1_->setFont(f);
    label1_->setAttribute(Qt::WA_TranslucentBackground);

    // A button as well as the close box: without a window manager's title bar (a kiosk, a bare X
    // session) the close box is not there, and Enter or Esc should close the summary too.
    ok_ = new QPushButton(QStringLiteral("确定"), panel);
    ok_->setObjectName(QStringLiteral("OkButton"));
    ok_->setDefault(true);
    ok_->setAutoDefault(true);
    ok_->adjustSize();
    ok_->resize(std::max(ok_->width(), 72), std::max(ok_->height(), 26));
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    placeButton();
}

void TestSummaryDialog::placeButton()
{
    // The label keeps its designed place and grows to its text; the button sits centred under
    // the last line, and the panel and window end a margin below it.
    constexpr int gap = 12, margin = 10;
    QWidget *panel = label1_->parentWidget();
    const QSize need = label1_->sizeHint();
    label1_->resize(std::max(label1_->width(), need.width()), need.height());
    const int right = std::max(panel->width(), label1_->geometry().right() + 1 + label1_->x());
    const int top = label1_->geometry().bottom() + 1 + gap;
    ok_->move((right - ok_->width()) / 2, top);
    panel->resize(right, top + ok_->height() + margin);
    setFixedSize(panel->x() * 2 + panel->width(), panel->y() * 2 + panel->height());
}

void TestSummaryDialog::setSummary(const QString &text)
{
    text_ = text;
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    label1_->setText(shown);
    placeButton();
}

QString TestSummaryDialog::summary() const
{
    return text_;
}

void TestSummaryDialog::setShowHook(std::function<void(const QString &)> hook)
{
    showHook() = std::move(hook);
}

void TestSummaryDialog::showSummary(const QString &text, QWidget *parent)
{
    if (showHook()) {
        showHook()(text);
        return;
    }
    TestSummaryDialog dlg(parent);
    dlg.setSummary(text);
    // centred on the screen
    if (QScreen *s = parent ? parent->screen() : QGuiApplication::primaryScreen())
        dlg.move(s->availableGeometry().center() - dlg.rect().center());
    dlg.exec();
}

} // namespace kl
