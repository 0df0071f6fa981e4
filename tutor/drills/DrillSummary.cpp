#include "DrillSummary.h"

#include "FrameLogic.h"

#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

namespace kl {

namespace {

SummaryPresenter &presenter()
{
    static SummaryPresenter p;
    return p;
}

// Caption, fixed border, no minimise or maximise box, 4230 × 2655 twips centred on the screen,
// a white panel with one bold label; the user closes it with the close box.
void showSummaryWindow(QWidget *parent, const QString &text)
{
    QDialog dlg(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    dlg.setObjectName(QStringLiteral("Resultsub"));
    dlg.setWindowTitle(QStringLiteral("Keyloom——测试成绩"));
    dlg.setFixedSize(px(4230 - 120), px(2655 - 570));
    auto *panel = new QWidget(&dlg);
    panel->setGeometry(pxRect(120, 120, 3975, 2415).intersected(QRect(QPoint(0, 0), dlg.size()).adjusted(0, 0, -8, -8)));
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, Qt::white);
    panel->setPalette(pal);
    auto *label = new QLabel(panel);
    label->setObjectName(QStringLiteral("Label1"));
    label->setGeometry(pxRect(840 - 120, 480 - 120, 2415, 1815));
    QFont f(QStringLiteral("WenQuanYi Micro Hei"));
    f.setPixelSize(14);
    f.setBold(true);
    label->setFont(f);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    if (QScreen *s = parent ? parent->screen() : QGuiApplication::primaryScreen())
        dlg.move(s->availableGeometry().center() - QPoint(dlg.width() / 2, dlg.height() / 2));
    dlg.exec();
}

} // namespace

void setSummaryPresenter(SummaryPresenter p)
{
    presenter() = std::move(p);
}

void showDrillSummary(QWidget *parent, const QString &text)
{
    if (presenter())
        presenter()(parent, text);
    else
        showSummaryWindow(parent, text);
}

} // namespace kl
