#include "MenuHost.h"

#include "FrameLogic.h"
#include "Messages.h"
#include "MusicMenu.h"
#include "Paths.h"
#include "SettingsStore.h"
#include "Shell.h"
#include "SingleInstance.h"
#include "MainFrame.h"
#include "QuitSignals.h"
#include "WindowManager.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QMenu>

namespace kl {

namespace {
MenuHost *g_host = nullptr;
}

MenuHost *menuHost()
{
    return g_host;
}

void setMenuHost(MenuHost *host)
{
    g_host = host;
}

MenuHost::MenuHost()
{
    setObjectName(QStringLiteral("Form3"));
    options_ = new QMenu(QStringLiteral("选项帮助"), this);
    options_->setObjectName(QStringLiteral("Musethelp"));
    wb86_ = options_->addAction(QStringLiteral("○ 五笔86版　"));
    wb86_->setObjectName(QStringLiteral("Musethelpwb86"));
    wb98_ = options_->addAction(QStringLiteral("○ 五笔98版　"));
    wb98_->setObjectName(QStringLiteral("Musethelpwb98"));
    for (QAction *a : {wb86_, wb98_})
        a->setCheckable(true);
    QAction *setup = options_->addAction(QStringLiteral("▲ 安装五笔"));
    setup->setObjectName(QStringLiteral("Musethelpsetup"));
    options_->addSeparator();
    records_ = options_->addAction(QStringLiteral("※ 打字成绩"));
    records_->setObjectName(QStringLiteral("Musethelpfensu"));
    records_->setVisible(false);
    QAction *tutorial = options_->addAction(QStringLiteral("？ 五笔教程"));
    tutorial->setObjectName(QStringLiteral("Musethelptext"));

    connect(wb86_, &QAction::triggered, this, [this] { chooseEdition(0); });
    connect(wb98_, &QAction::triggered, this, [this] { chooseEdition(1); });
    // On this platform the set-up program and the tutorial are pages we ship; a set-up program
    // placed in the program folder by hand still wins.
    connect(setup, &QAction::triggered, this, [] {
        const QString exe = programFile(QStringLiteral("\\wbsetup.exe"));
        if (QFileInfo(exe).isExecutable())
            shell().startProgram(exe);
        else
            shell().openDocument(programFile(QStringLiteral("\\wbsetup.htm")));
    });
    connect(tutorial, &QAction::triggered, this, [] {
        const QString chm = programFile(QStringLiteral("\\wb.chm"));
        shell().openDocument(QFileInfo::exists(chm) ? chm : programFile(QStringLiteral("\\wb.htm")));
    });
    connect(records_, &QAction::triggered, this, [this] {
        if (recordsHandler_)
            recordsHandler_();
    });

    articles_ = new QMenu(QStringLiteral("文章"), this);
    articles_->setObjectName(QStringLiteral("Munetext"));

    music_ = std::make_unique<MusicMenu>(settings(), this);
}

MenuHost::~MenuHost()
{
    music_->shutdown();
}

int MenuHost::startWindowFor(const QString &wbBackup)
{
    // Read as a whole number; anything that is not one of the six windows opens the default
    // window rather than none, so the program never runs without a window.
    bool ok = false;
    const int v = wbBackup.trimmed().toInt(&ok);
    if (!ok || v < 0 || v >= kWindowCount)
        return kMousePractice;
    return v;
}

void MenuHost::load()
{
    auto &store = settings();
    if (store.read(setting::kDownloadUnfinished, QString()) == QStringLiteral("do")) {
        WindowManager::instance().window(kDownload); // loaded hidden: it resumes the transfer
    }
    WindowManager::instance().showWindow(startWindowFor(store.read(setting::kStartWindow, QStringLiteral("0"))));
    const bool is86 = store.read(setting::kEdition, QStringLiteral("0")) == QStringLiteral("0");
    wb86_->setChecked(is86);
    wb98_->setChecked(!is86);
    music_->startUp();
}

void MenuHost::chooseEdition(int edition)
{
    settings().write(setting::kEdition, edition == 0 ? QStringLiteral("0") : QStringLiteral("1"));
    showMessage(QStringLiteral("Keyloom——输入法设置"),
                (edition == 0 ? QStringLiteral("已设置五笔86版为您学习的输入法！") : QStringLiteral("已设置五笔98版为您学习的输入法！")) +
                    QStringLiteral("\n软件会自动关闭，请重新运行软件！"));
    endProgram();
}

void MenuHost::popupOptions(const QPoint &globalPos)
{
    options_->popup(globalPos);
}

void MenuHost::popupMusic(const QPoint &globalPos)
{
    music_->menu()->popup(globalPos);
}

void MenuHost::popupArticles(const QPoint &globalPos)
{
    articles_->popup(globalPos);
}

QPixmap MenuHost::keyboardChart(int edition)
{
    const int e = edition == 0 ? 0 : 1;
    if (charts_[e].isNull())
        charts_[e].load(programFile(e == 0 ? QStringLiteral("keychart86.png") : QStringLiteral("keychart98.png")));
    return charts_[e];
}

int startTutor()
{
    SingleInstance instance(QStringLiteral("keyloom"));
    if (!instance.isFirst()) {
        showMessage(QStringLiteral("Keyloom"), QStringLiteral("程序已运行！"));
        return 0;
    }
    QuitSignals quitSignals;
    MenuHost host;
    setMenuHost(&host);
    host.load();
    const int rc = QApplication::exec();
    WindowManager::instance().reset();
    setMenuHost(nullptr);
    return rc;
}

} // namespace kl
