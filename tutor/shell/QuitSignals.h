#pragma once
// Ends the program cleanly on SIGTERM and SIGINT (logout, kill, Ctrl+C in a terminal): the
// signal only wakes the event loop, which then closes the windows as if the user had, so that
// settings and records are written as on any other ending.
#include <QObject>

namespace kl {

class QuitSignals : public QObject {
    Q_OBJECT
public:
    // Installs the handlers; one instance per process.
    explicit QuitSignals(QObject *parent = nullptr);
    ~QuitSignals() override;

signals:
    // Emitted on the window thread for each signal received, before the application is asked to quit.
    void received(int signal);
};

} // namespace kl
