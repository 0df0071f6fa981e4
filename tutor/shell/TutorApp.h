#pragma once
class QApplication;

namespace kl {

// Before the application object exists: attributes the browser engine needs.
void prepareApplication();
// Names, font and look of the tutor.
void styleApplication(QApplication &app);

} // namespace kl
