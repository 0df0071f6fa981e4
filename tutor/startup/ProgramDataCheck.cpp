#include "ProgramDataCheck.h"

#include "ArticleLibrary.h"
#include "FileUtil.h"
#include "Paths.h"
#include "WubiCodes.h"

#include <QDir>
#include <QFileInfo>

namespace kl {

namespace {

// The other files the windows read. Their readers take whatever they find, so here a file counts
// as damaged when it is missing, empty or (for the pictures) not a PNG at all.
struct DataFile {
    const char *name;
    const char *role;
};
constexpr DataFile kOtherDataFiles[] = {
    {"wbime86.dat", "五笔86版输入法码表：内置输入法不能打字"},
    {"wbime98.dat", "五笔98版输入法码表：内置输入法不能打字"},
    {"bbb.dll", "五笔86版词组表：词组课程和词组提示将是空的"},
    {"bbb2.dll", "五笔98版词组表：词组课程和词组提示将是空的"},
    {"wbparts86.txt", "五笔86版字根拆分表：编码提示不显示字根"},
    {"wbparts98.txt", "五笔98版字根拆分表：编码提示不显示字根"},
    {"radicalicons86.png", "五笔86版字根图：提示中的字根图片不显示"},
    {"radicalicons98.png", "五笔98版字根图：提示中的字根图片不显示"},
    {"radicalstrip86.png", "五笔86版字根图：键盘字根图不显示"},
    {"radicalstrip98.png", "五笔98版字根图：键盘字根图不显示"},
    {"pic.dll", "五笔86版空心字表：空心字练习将是空的"},
    {"pic2.dll", "五笔98版空心字表：空心字练习将是空的"},
    {"linoo.dll", "五笔86版空心字图片索引：空心字不显示"},
    {"linoo2.dll", "五笔98版空心字图片索引：空心字不显示"},
    {"pppic.dll", "五笔86版空心字图片：空心字不显示"},
    {"pppic2.dll", "五笔98版空心字图片：空心字不显示"},
};

bool looksSound(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() == 0)
        return false;
    if (!path.endsWith(QLatin1String(".png")))
        return true;
    QFile f(path);
    return f.open(QIODevice::ReadOnly) && f.read(8) == QByteArray("\x89PNG\r\n\x1a\n", 8);
}

} // namespace

QStringList damagedProgramFiles(const QString &folder)
{
    const QString dir = folder.isEmpty() ? programFolder() : folder;
    QStringList damaged;
    if (!wubi::wbtxtIntact(dir))
        damaged << QStringLiteral("wbtxt.dll");
    const auto textstr = readWholeFile(QDir(dir).filePath(QStringLiteral("textstr.dll")));
    if (!textstr || !articles::textstrIntact(*textstr))
        damaged << QStringLiteral("textstr.dll");
    for (const DataFile &f : kOtherDataFiles) {
        const QString name = QString::fromLatin1(f.name);
        if (!looksSound(QDir(dir).filePath(name)))
            damaged << name;
    }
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
        for (const DataFile &d : kOtherDataFiles)
            if (f == QLatin1String(d.name))
                role = QString::fromUtf8(d.role);
        list += QStringLiteral("　　") + f + (role.isEmpty() ? QString() : QStringLiteral("（") + role + QStringLiteral("）")) +
                QLatin1Char('\n');
    }
    return QStringLiteral("程序的数据文件缺失或已损坏：\n\n") + list + QStringLiteral("\n所在文件夹：") +
           QDir::toNativeSeparators(folder) + QStringLiteral("\n\n请重新构建或重新安装本程序。");
}

} // namespace kl
