#pragma once
// Hands a piece of work from the audio threads back to the window thread.
#include <QCoreApplication>
#include <QMetaObject>

namespace kl::audio {

template <class F>
void onWindowThread(F &&f)
{
    // Without an application (its end, or a tool) there is nobody left to tell.
    if (QCoreApplication *app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, std::forward<F>(f), Qt::QueuedConnection);
}

} // namespace kl::audio
