#include "Resultsub.h"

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

Resultsub::Resultsub(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Resultsub"));
    setWindowTitle(QStringLiteral("Keyloom——测试成绩"));
    // fixed single border, close box only
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::CustomizeWindowHint);
    setModal(true);
    setFixedSize(px(4230) - 8, px(2655) - 30);

    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Picture1"));
    panel->setGeometry(pxRect(120, 120, 3975, 2415).adjusted(-6, -6, -6, -30));
    panel->setAutoFillBackground(true);
    QPalette pp = panel->palette();
    pp.setColor(QPalette::Window, Qt::white);
    panel->setPalette(pp);

    label1_ = new QLabel(QStringLiteral("Label1"), panel);
    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->setGeometry(pxRect(840, 480, 2415, 1815).translated(-6, -20));
    label1_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont f(serifFamily());
    f.setPointSizeF(10.5);
    f.setBold(true);
    label1_->setFont(f);
    label1_->setAttribute(Qt::WA_TranslucentBackground);

    // A button as well as the close box: without a window manager's title bar (a kiosk, a bare X
    // session) the close box is not there, and Enter or Esc should close the summary too.
    auto *ok = new QPushButton(QStringLiteral("确定"), panel);
    ok->setObjectName(QStringLiteral("OkButton"));
    ok->setDefault(true);
    ok->setAutoDefault(true);
    ok->adjustSize();
    const QSize b(std::max(ok->width(), 72), std::max(ok->height(), 26));
    ok->setGeometry(panel->width() - b.width() - 12, panel->height() - b.height() - 10, b.width(), b.height());
    ok->raise();
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

void Resultsub::setSummary(const QString &text)
{
    text_ = text;
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    label1_->setText(shown);
    // A summary with more lines than the designed label holds makes the window taller (and
    // wider) rather than cutting off its last figures.
    const QSize need = label1_->sizeHint();
    const int dh = std::max(0, need.height() - label1_->height());
    const int dw = std::max(0, need.width() - label1_->width());
    if (dh > 0 || dw > 0) {
        label1_->resize(label1_->width() + dw, label1_->height() + dh);
        QWidget *panel = label1_->parentWidget();
        panel->resize(panel->width() + dw, panel->height() + dh);
        setFixedSize(width() + dw, height() + dh);
    }
}

QString Resultsub::summary() const
{
    return text_;
}

void Resultsub::setShowHook(std::function<void(const QString &)> hook)
{
    showHook() = std::move(hook);
}

void Resultsub::showSummary(const QString &text, QWidget *parent)
{
    if (showHook()) {
        showHook()(text);
        return;
    }
    Resultsub dlg(parent);
    dlg.setSummary(text);
    // centred on the screen
    if (QScreen *s = parent ? parent->screen() : QGuiApplication::primaryScreen())
        dlg.move(s->availableGeometry().center() - dlg.rect().center());
    dlg.exec();
}

} // namespace kl
