/*
 * Keeps one factory and at most one live window per index below kWindowCount. window() builds a
 * window on its first request and hands it the manager's hover state. showWindow() fills the
 * screen and raises the window, and switchTo() builds on it. discardWindow() and reset() empty the
 * slots.
 */
#include "WindowManager.h"

#include "MainFrame.h"
#include "SettingsStore.h"

#include <QScreen>

namespace kl {

WindowManager &WindowManager::instance()
{
    static WindowManager m;
    return m;
}

void WindowManager::registerWindow(int index, Factory factory)
{
    // Out-of-range indexes are ignored; registering again replaces the factory but keeps a window
    // already built.
    if (index >= 0 && index < kWindowCount)
        factories_[static_cast<size_t>(index)] = std::move(factory);
}

MainFrame *WindowManager::existingWindow(int index) const
{
    if (index < 0 || index >= kWindowCount)
        return nullptr;
    return windows_[static_cast<size_t>(index)];
}

MainFrame *WindowManager::window(int index)
{
    if (index < 0 || index >= kWindowCount)
        return nullptr;
    auto &w = windows_[static_cast<size_t>(index)];
    // A factory returning nullptr leaves the slot empty, so the next call tries again.
    if (!w && factories_[static_cast<size_t>(index)]) {
        w = factories_[static_cast<size_t>(index)]();
        // a new window starts with no entry hovered
        hover_.tab = kNoTab;
        if (w)
            w->shareMenuBarHover(hover_);
    }
    return w;
}

void WindowManager::showWindow(int index)
{
    if (MainFrame *w = window(index)) {
        // Without a window manager (a bare X server) maximising does nothing: take the screen.
        if (QScreen *screen = w->screen())
            w->setGeometry(screen->availableGeometry());
        w->showMaximized();
        w->raise();
        w->activateWindow();
    }
}

void WindowManager::switchTo(int i, MainFrame *from)
{
    // Written even when i is the current window, so the choice is the start window next time.
    settings().write(setting::kStartWindow, QString::number(i));
    if (from && i == from->windowIndex())
        return;
    showWindow(i);
    // The current window is hidden only when the target exists, so a failed creation leaves it on
    // screen.
    if (from && existingWindow(i)) {
        from->hide();
        from->leftBySwitch();
    }
}

void WindowManager::discardWindow(int index)
{
    if (index < 0 || index >= kWindowCount)
        return;
    MainFrame *w = windows_[static_cast<size_t>(index)];
    if (!w)
        return;
    // The slot is cleared before the unload steps run, so existingWindow() already returns nullptr
    // during them.
    windows_[static_cast<size_t>(index)] = nullptr;
    w->hide();
    w->unloadWindow();
    // Later, so that a window may discard itself from one of its own handlers.
    w->deleteLater();
}

void WindowManager::reset()
{
    for (auto &w : windows_) {
        // Deletes at once without unloadWindow(); the factories stay registered.
        delete w;
        w = nullptr;
    }
}

} // namespace kl
