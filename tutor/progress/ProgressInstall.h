#pragma once
// Starts the learner's history for the program (the recorder on its own thread) and adds the
// progress window to the options menu.
namespace kl {
namespace progress {
class HistoryRecorder;
}
// The program's recorder, for the windows whose sessions it keeps; the application owns it and
// deletes it as the program ends (everything queued written first).
progress::HistoryRecorder *installProgress();
} // namespace kl
