#pragma once
// Opening files and addresses and starting programs, as the windows ask for them. Results are
// not examined by the callers: a missing file or program simply does nothing.
#include <QString>
#include <QStringList>

namespace kl {

class Shell {
public:
    virtual ~Shell() = default;
    // Opens a document: our own pages (.htm, .html) in the tutor's help viewer, anything else
    // with the desktop's default application.
    virtual void openDocument(const QString &path) = 0;
    virtual void openAddress(const QString &url) = 0;
    // Starts a program without arguments; nothing happens when it is missing.
    virtual void startProgram(const QString &path) = 0;
};

Shell &shell();
void setShellForTesting(Shell *s);

// A designed program name ("\boardwise.exe") as a file in the program folder: the name as
// written when it exists, otherwise without its ".exe" ending (our programs have none).
QString programPath(const QString &designedName);

// The maker's web site, opened by the frame's link picture.
inline const QString kWebSite = QStringLiteral("https://www.debian.org/doc/manuals/debian-reference/ch08.en.html");

} // namespace kl
