#pragma once
// State shared by all windows of the tutor while it runs.
#include <QString>
#include <array>

namespace kl {

// A competition test is running (set by the competition settings, cleared when the article
// window closes).
extern bool competitionMode;
// Figures of the competition test just ended, filled by the article window, read by the records
// window.
extern std::array<QString, 7> testFigures;

} // namespace kl
