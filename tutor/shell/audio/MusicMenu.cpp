#include "MusicMenu.h"

#include "SettingsStore.h"

#include <QActionGroup>
#include <QMenu>

namespace kl {

// The entries are in place; playing them comes with the music player.
MusicMenu::MusicMenu(SettingsStore &store, QWidget *menuParent)
    : store_(store), menu_(new QMenu(QStringLiteral("背景音乐"), menuParent))
{
    menu_->setObjectName(QStringLiteral("Mubeisong"));
    menu_->addAction(QStringLiteral("◎播　放"))->setObjectName(QStringLiteral("Mubeibofan"));
    menu_->addAction(QStringLiteral("Ｘ关　闭"))->setObjectName(QStringLiteral("Mubeiclose"));
    menu_->addSeparator();
    QMenu *volume = menu_->addMenu(QStringLiteral("№音　量"));
    volume->setObjectName(QStringLiteral("Mubeiyinlian"));
    for (int i = 0; i < 16; ++i) {
        QAction *a = volume->addAction(QString::number(i));
        a->setObjectName(QStringLiteral("mubeiyin_%1").arg(i));
        a->setCheckable(true);
    }
    menu_->addSeparator();
    QAction *autoPlay = menu_->addAction(QStringLiteral("启动播放"));
    autoPlay->setObjectName(QStringLiteral("Mubeiplay"));
    autoPlay->setCheckable(true);
    QAction *select = menu_->addAction(QStringLiteral("自选文件…"));
    select->setObjectName(QStringLiteral("Mubeiselect"));
    select->setCheckable(true);
}

MusicMenu::~MusicMenu() = default;

void MusicMenu::startUp() {}
void MusicMenu::closeMusic() {}
void MusicMenu::restartMusic() {}
void MusicMenu::shutdown() {}

} // namespace kl
