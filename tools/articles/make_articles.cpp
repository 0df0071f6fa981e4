// make-articles <resources/articles> <program folder>
// Writes the four book files and the sample of the "text" folder in GBK, and textstr.dll with the
// fifty library articles in the order of the article menu. Each input is UTF-8 with one paragraph
// per line; the library files start with their title line, which must match the menu caption.
#include "ArticleLibrary.h"
#include "FileUtil.h"
#include "TextCodec.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>
#include <cstdio>

using namespace kl;

namespace {

int fail(const QString &msg)
{
    std::fprintf(stderr, "make-articles: %s\n", qPrintable(msg));
    return 1;
}

std::optional<QStringList> readLines(const QString &path)
{
    const auto bytes = readWholeFile(path);
    if (!bytes || !isValidUtf8(*bytes))
        return std::nullopt;
    QStringList lines;
    for (const QString &l : QString::fromUtf8(*bytes).split(QLatin1Char('\n'))) {
        const QString t = l.trimmed();
        if (!t.isEmpty())
            lines << t;
    }
    return lines;
}

// Paragraphs run on without line breaks: a line break would take cells that cannot be typed.
std::optional<QByteArray> gbkText(const QStringList &paragraphs)
{
    return toGbkStrict(paragraphs.join(QString()));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return fail(QStringLiteral("usage: make-articles <resources/articles> <program folder>"));
    const QString src = QString::fromLocal8Bit(argv[1]);
    const QString out = QString::fromLocal8Bit(argv[2]);

    for (int i = 0; i < articles::kBookCount; ++i) {
        const QString name = articles::bookFile(i).mid(1);
        const auto lines = readLines(src + QStringLiteral("/books/") + name);
        if (!lines || lines->isEmpty())
            return fail(QStringLiteral("cannot read book %1").arg(name));
        const auto bytes = gbkText(*lines);
        if (!bytes)
            return fail(QStringLiteral("%1 holds characters without a GBK form").arg(name));
        if (QString(lines->join(QString())).size() < 50000)
            return fail(QStringLiteral("%1 is shorter than 50000 characters").arg(name));
        if (!writeFileAtomically(out + QLatin1Char('/') + name, *bytes))
            return fail(QStringLiteral("cannot write %1").arg(name));
    }

    std::vector<articles::LibraryRecord> records;
    const QStringList &captions = articles::menuCaptions();
    QStringList sample;
    for (int n = 0; n < articles::kLibrarySize; ++n) {
        const QString file = QStringLiteral("%1/library/%2.txt").arg(src).arg(n + 1, 2, 10, QLatin1Char('0'));
        const auto lines = readLines(file);
        if (!lines || lines->size() < 2)
            return fail(QStringLiteral("cannot read %1").arg(file));
        const QString title = lines->first();
        if (captions[n].mid(3) != title)
            return fail(QStringLiteral("%1: title %2 does not match the menu caption %3").arg(file, title, captions[n]));
        const QStringList body = lines->mid(1);
        const auto titleBytes = toGbkStrict(title);
        const auto bodyBytes = gbkText(body);
        if (!titleBytes || !bodyBytes)
            return fail(QStringLiteral("%1 holds characters without a GBK form").arg(file));
        records.push_back({*titleBytes, *bodyBytes});
        if (captions[n].endsWith(QStringLiteral("打字的乐趣")))
            sample = body;
    }
    if (!writeFileAtomically(out + QStringLiteral("/textstr.dll"), articles::writeTextstr(records)))
        return fail(QStringLiteral("cannot write textstr.dll"));

    // The custom-article dialog starts in "text": one sample, kept with its paragraphs.
    QDir().mkpath(out + QStringLiteral("/text"));
    const auto sampleBytes = toGbkStrict(sample.join(QStringLiteral("\r\n")));
    if (!sampleBytes || !writeFileAtomically(out + QStringLiteral("/text/打字的乐趣.txt"), *sampleBytes))
        return fail(QStringLiteral("cannot write the sample text"));
    return 0;
}
