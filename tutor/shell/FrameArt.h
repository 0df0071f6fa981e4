#pragma once
// The frame's pictures, drawn once by code and shared by every main window.
#include "FrameLogic.h"

#include <QColor>
#include <QPixmap>

namespace kl::art {

// Palette of the frame: deep jade with gold, on rice paper.
inline const QColor kJadeDark(11, 71, 68);
inline const QColor kJade(20, 96, 90);
inline const QColor kJadeLight(58, 163, 153);
inline const QColor kGold(201, 164, 76);
inline const QColor kPaper(247, 242, 230);
inline const QColor kSealRed(139, 0, 0);

QPixmap titleStrip(QSize size);
QPixmap tab(TabPicture state, QSize size);
QPixmap launcher(LauncherPicture state, QSize size);
QPixmap link(bool hovered, QSize size);
QPixmap hoverHighlight(QSize size);
QPixmap verticalStrip(QSize size);
QPixmap horizontalRule(QSize size, bool gold);
QPixmap corner(QSize size, bool top);

} // namespace kl::art
