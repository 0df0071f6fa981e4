#pragma once
// Starts the learner's history for the program (the recorder on its own thread) and adds the
// progress window to the options menu.
namespace kl {
void installProgress();
} // namespace kl
