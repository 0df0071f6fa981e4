#pragma once
// A shell for tests that opens and starts nothing, only notes what the windows asked for.
#include "Shell.h"

namespace kltest {

class RecordingShell : public kl::Shell {
public:
    void openDocument(const QString &p) override { opened << p; }
    void openAddress(const QString &u) override { opened << u; }
    void startProgram(const QString &p) override { started << p; }
    QStringList opened, started;
};

} // namespace kltest
