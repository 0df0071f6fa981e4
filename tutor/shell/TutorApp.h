#pragma once
class QApplication;

namespace kl {

// Whether the window opened at start shows a web page (the browser engine is needed at once).
bool startNeedsBrowser();
// Before the application object exists: attributes the browser engine needs.
void prepareApplication();
// Names, font and look of the tutor.
void styleApplication(QApplication &app);
// With KL_STARTUP_TRACE set, prints "window_ms N" when the first main window is exposed and
// "content_ms N" when its content has been drawn (milliseconds on the monotonic clock), for the
// start-up benchmark.
void installStartupTrace(QApplication &app);

} // namespace kl
