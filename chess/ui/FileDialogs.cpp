#include "FileDialogs.h"

#include "Preferences.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace bw {

namespace {

QString startFolder()
{
    const QString f = Preferences::load().lastFolder;
    return !f.isEmpty() && QFileInfo(f).isDir() ? f : QDir::homePath();
}

void rememberFolder(const QString &file)
{
    Preferences p = Preferences::load();
    p.lastFolder = QFileInfo(file).absolutePath();
    p.save();
}

} // namespace

QString chooseFileToOpen(QWidget *parent, const QString &title, const QString &filters)
{
    QFileDialog d(parent, title, startFolder(), filters);
    d.setOption(QFileDialog::DontUseNativeDialog);
    d.setAcceptMode(QFileDialog::AcceptOpen);
    d.setFileMode(QFileDialog::ExistingFile);
    d.resize(720, 460); // room for the names, sizes and dates
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
        return {};
    const QString path = d.selectedFiles().first();
    rememberFolder(path);
    return path;
}

QString chooseFileToSave(QWidget *parent, const QString &title, const QString &name, const QString &filters,
                         const QStringList &suffixes)
{
    QFileDialog d(parent, title, startFolder() + QLatin1Char('/') + name, filters);
    d.setOption(QFileDialog::DontUseNativeDialog);
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setFileMode(QFileDialog::AnyFile);
    d.resize(720, 460);
    // Asks before overwriting (the dialog's default).
    if (!suffixes.isEmpty())
        d.setDefaultSuffix(suffixes.first());
    QObject::connect(&d, &QFileDialog::filterSelected, &d, [&d, filters, suffixes](const QString &f) {
        const int i = filters.split(QStringLiteral(";;")).indexOf(f);
        if (i >= 0 && i < suffixes.size())
            d.setDefaultSuffix(suffixes[i]);
    });
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
        return {};
    const QString path = d.selectedFiles().first();
    rememberFolder(path);
    return path;
}

} // namespace bw
