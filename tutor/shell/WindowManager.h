#pragma once
// Creates the six main windows on first use and switches between them. Windows are only hidden,
// never destroyed, by the menu bar, so each keeps its state. The windows share one menu bar,
// whose hovered entry lives here.
#include "FrameLogic.h"

#include <array>
#include <functional>

namespace kl {

class MainFrame;

class WindowManager {
public:
    using Factory = std::function<MainFrame *()>;
    // The program's one set of main windows (like the application object, one per process);
    // nothing is handed between modules through it.
    static WindowManager &instance();

    void registerWindow(int index, Factory factory);
    // The window, loaded (created) on first use; nullptr for an index without a window.
    MainFrame *window(int index);
    MainFrame *existingWindow(int index) const;
    // Shows the window maximised.
    void showWindow(int index);
    // Menu-bar choice of entry i in window `from`.
    void switchTo(int i, MainFrame *from);
    // Unloads window i without ending the program: its unload steps run, it is hidden and
    // destroyed, and the next window(i) creates it afresh (the competition start uses it).
    void discardWindow(int index);
    // Forgets every window (tests).
    void reset();

    const MenuBarHover &menuBarHover() const { return hover_; }

private:
    std::array<Factory, kWindowCount> factories_{};
    std::array<MainFrame *, kWindowCount> windows_{};
    MenuBarHover hover_;
};

} // namespace kl
