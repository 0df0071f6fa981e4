#pragma once
// The game's file dialogs: Qt's own dialog (so that it speaks the interface's language), opened
// in the folder used last, which is remembered.
#include <QString>

class QWidget;

namespace bw {

QString chooseFileToOpen(QWidget *parent, const QString &title, const QString &filters);
// `suffixes` of the filters in their order ("ccr", "xqg"); a name without a suffix gets the one
// of the chosen filter.
QString chooseFileToSave(QWidget *parent, const QString &title, const QString &name, const QString &filters,
                         const QStringList &suffixes);

} // namespace bw
