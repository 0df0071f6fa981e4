#include "ProgramDataCheck.h"

#include "ArticleLibrary.h"
#include "FileUtil.h"
#include "Paths.h"
#include "WubiCodes.h"

#include <QDir>

namespace kl {

QStringList damagedProgramFiles(const QString &folder)
{
    const QString dir = folder.isEmpty() ? programFolder() : folder;
    QStringList damaged;
    if (!wubi::wbtxtIntact(dir))
        damaged << QStringLiteral("wbtxt.dll");
    const auto textstr = readWholeFile(QDir(dir).filePath(QStringLiteral("textstr.dll")));
    if (!textstr || !articles::textstrIntact(*textstr))
        damaged << QStringLiteral("textstr.dll");
    return damaged;
}

QString damagedFilesMessage(const QStringList &files, const QString &folder)
{
    QString list;
    for (const QString &f : files) {
        QString role;
        if (f == QLatin1String("wbtxt.dll"))
            role = QStringLiteral("五笔编码表：五笔课程和编码提示将是空的");
        else if (f == QLatin1String("textstr.dll"))
            role = QStringLiteral("文章库：五十篇文章和打字测试将没有文字");
        list += QStringLiteral("　　") + f + (role.isEmpty() ? QString() : QStringLiteral("（") + role + QStringLiteral("）")) +
                QLatin1Char('\n');
    }
    return QStringLiteral("程序的数据文件缺失或已损坏：\n\n") + list + QStringLiteral("\n所在文件夹：") +
           QDir::toNativeSeparators(folder) + QStringLiteral("\n\n请重新构建或重新安装本程序。");
}

} // namespace kl
