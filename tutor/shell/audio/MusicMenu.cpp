/*
 * Builds the "背景音乐" menu and keeps it in step with a MusicController. Each action forwards its
 * click to the controller, and every stateChanged from the controller runs refresh, which copies
 * MusicMenuState into the actions' enabled states, ticks and caption. The menu only shows that
 * state and never decides it. The controller is a child of this object, so it is deleted with it,
 * while the QMenu belongs to menuParent.
 */
#include "MusicMenu.h"

#include "Audio.h"
#include "MusicLogic.h"
#include "Paths.h"
#include "SettingsStore.h"

#include <QFileDialog>
#include <QMenu>

namespace kl {

MusicMenu::MusicMenu(SettingsStore &store, QWidget *menuParent)
    : store_(store), menu_(new QMenu(QStringLiteral("背景音乐"), menuParent))
{
    controller_ = new MusicController(store, createMusicPlayer(), this);
    connect(controller_, &MusicController::stateChanged, this, &MusicMenu::refresh);

    menu_->setObjectName(QStringLiteral("Mubeisong"));
    play_ = menu_->addAction(QStringLiteral("◎播　放"));
    play_->setObjectName(QStringLiteral("Mubeibofan"));
    connect(play_, &QAction::triggered, controller_, &MusicController::playClicked);
    close_ = menu_->addAction(QStringLiteral("Ｘ关　闭"));
    close_->setObjectName(QStringLiteral("Mubeiclose"));
    connect(close_, &QAction::triggered, controller_, &MusicController::closeClicked);
    menu_->addSeparator();
    QMenu *volume = menu_->addMenu(QStringLiteral("№音　量"));
    volume->setObjectName(QStringLiteral("Mubeiyinlian"));
    // Sixteen levels, 0 to 15, which is exactly the range volumeChosen accepts. Its stateChanged
    // makes refresh tick only the level equal to volumeLevel, so choosing one unticks the rest.
    for (int i = 0; i < 16; ++i) {
        QAction *a = volume->addAction(QString::number(i));
        a->setObjectName(QStringLiteral("mubeiyin_%1").arg(i));
        a->setCheckable(true);
        connect(a, &QAction::triggered, controller_, [this, i] { controller_->volumeChosen(i); });
        levels_[i] = a;
    }
    menu_->addSeparator();
    autoPlay_ = menu_->addAction(QStringLiteral("启动播放"));
    autoPlay_->setObjectName(QStringLiteral("Mubeiplay"));
    autoPlay_->setCheckable(true);
    connect(autoPlay_, &QAction::triggered, controller_, &MusicController::autoPlayToggled);
    select_ = menu_->addAction(QStringLiteral("自选文件…"));
    select_->setObjectName(QStringLiteral("Mubeiselect"));
    select_->setCheckable(true);
    connect(select_, &QAction::triggered, this, &MusicMenu::chooseFile);

    // This is the default dialog, and setFileChooser replaces it. If chooser_ is empty, chooseFile
    // passes an empty path, which fileChosen ignores.
    chooser_ = [](QWidget *parent, const QString &folder, const QString &filter) {
        return QFileDialog::getOpenFileName(parent, QString(), folder, filter);
    };
    // Shows the controller's initial state (play enabled, level 8) before startUp reads the
    // setting.
    refresh();
}

MusicMenu::~MusicMenu() = default;

QString MusicMenu::fileFilter()
{
    return QStringLiteral("Midifiles(*.mid);;all files(*.*)");
}

void MusicMenu::refresh()
{
    const MusicMenuState &s = controller_->state();
    play_->setEnabled(s.playEnabled);
    close_->setEnabled(s.closeEnabled);
    for (int i = 0; i < 16; ++i)
        levels_[i]->setChecked(i == s.volumeLevel);
    autoPlay_->setChecked(s.autoStartTicked);
    select_->setChecked(s.selectTicked);
    select_->setText(s.selectCaption);
}

void MusicMenu::chooseFile()
{
    // A checkable action flips its own tick when clicked; the tick follows the choice instead.
    refresh();
    // The dialog opens in the same song folder that startUp lists.
    const QString path = chooser_ ? chooser_(menu_->parentWidget(), programFile(QStringLiteral("song")), fileFilter())
                                  : QString();
    controller_->fileChosen(path);
    refresh();
}

void MusicMenu::startUp()
{
    controller_->startUp(programFile(QStringLiteral("song")));
}

void MusicMenu::closeMusic()
{
    controller_->closeMusic();
}

void MusicMenu::restartMusic()
{
    controller_->restartMusic();
}

void MusicMenu::shutdown()
{
    controller_->shutdown();
}

} // namespace kl
