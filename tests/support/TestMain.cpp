#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <memory>

#ifdef KL_TEST_WIDGETS
#include <QApplication>
using App = QApplication;
#else
#include <QGuiApplication>
using App = QGuiApplication;
#endif

namespace {
QTemporaryDir *g_runDir = nullptr;
}

#ifdef KL_LSAN_SUPPRESSIONS
// The sanitizer build: what the tests report is read from the file, not from the environment,
// so that a test run by hand reports exactly what ctest sees.
extern "C" const char *__lsan_default_options()
{
    return "suppressions=" KL_LSAN_SUPPRESSIONS ":print_suppressions=0";
}
extern "C" const char *__ubsan_default_options()
{
    return "print_stacktrace=1:halt_on_error=1";
}
#endif

namespace kltest {

QString runFolder()
{
    return g_runDir ? g_runDir->path() : QDir::tempPath();
}

void resetUserFolders()
{
    for (const char *sub : {"config", "data"}) {
        QDir d(runFolder() + '/' + sub);
        d.removeRecursively();
        QDir().mkpath(d.path());
    }
}

} // namespace kltest

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER"))
        qputenv("SDL_AUDIODRIVER", "dummy");
    // the program folder of the build tree holds the generated data the tests read
    if (qEnvironmentVariableIsEmpty("KL_PROGRAM_DIR"))
        qputenv("KL_PROGRAM_DIR", KL_TEST_PROGRAM_DIR);
    if (qEnvironmentVariableIsEmpty("KL_SOURCE_DIR"))
        qputenv("KL_SOURCE_DIR", KL_TEST_SOURCE_DIR);
    // the browser engine cannot use its sandbox as root (CI runs as root)
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QTemporaryDir runDir;
    g_runDir = &runDir;
    qputenv("XDG_CONFIG_HOME", (runDir.path() + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (runDir.path() + "/data").toUtf8());
    qputenv("XDG_RUNTIME_DIR", (runDir.path() + "/run").toUtf8());
    QDir().mkpath(runDir.path() + "/run");
    QFile::setPermissions(runDir.path() + "/run", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    kltest::resetUserFolders();

    ::testing::InitGoogleTest(&argc, argv);
    App app(argc, argv);
    const int rc = RUN_ALL_TESTS();
    g_runDir = nullptr;
    return rc;
}
