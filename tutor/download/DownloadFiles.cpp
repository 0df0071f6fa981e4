/*
 * Parses and writes the download page's fixed-width text files, each decoded from GBK first. Every
 * field is cut at a fixed offset, trimmed and checked with parseNumberField or isSafeFileName. A
 * failing field makes the whole address or description nullopt, while in the records a bad number
 * only becomes -1. Records are written by toText and read back by fromText.
 */
#include "DownloadFiles.h"

#include "FileUtil.h"
#include "TextCodec.h"

#include <QStringList>

namespace kl {

// Cuts first, then pads, so the result is exactly width characters: padField("abc", 5) gives "abc
// " and padField("abcdef", 3) gives "abc".
QString padField(const QString &text, int width)
{
    return text.left(width).leftJustified(width, QLatin1Char(' '));
}

std::optional<qint64> parseNumberField(const QString &field)
{
    const QString t = field.trimmed();
    // 18 digits always fit in 64 bits
    if (t.isEmpty() || t.size() > 18)
        return std::nullopt;
    qint64 v = 0;
    for (const QChar c : t) {
        // Only ASCII digits pass, so signs, inner spaces and digits of other scripts give nullopt;
        // eighteen nines stay below the qint64 maximum of about 9.2e18, so the sum cannot
        // overflow.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        v = v * 10 + (c.unicode() - '0');
    }
    return v;
}

std::optional<ServerAddress> parseServerAddress(const QByteArray &bytes)
{
    const QString text = fromGbk(bytes);
    const int ip = text.indexOf(QStringLiteral("seip:"), 0, Qt::CaseInsensitive);
    const int pt = text.indexOf(QStringLiteral("port:"), 0, Qt::CaseInsensitive);
    if (ip < 0 || pt < 0)
        return std::nullopt;
    // a file written without padding must not lend the host the start of "port:"
    const int hostWidth = pt > ip ? qMin(15, pt - (ip + 5)) : 15;
    const QString host = text.mid(ip + 5, hostWidth).trimmed();
    const std::optional<qint64> number = parseNumberField(text.mid(pt + 5, 6));
    if (host.isEmpty() || !number)
        return std::nullopt;
    // a host name or address: letters, digits, dots, dashes, colons (IPv6)
    for (const QChar c : host) {
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('.') && c != QLatin1Char('-') && c != QLatin1Char(':'))
            return std::nullopt;
    }
    // The six-digit field can push the sum past 65535, which is refused; the example's 7778 gives
    // port 8000.
    const qint64 port = *number + 222;
    if (port < 1 || port > 65535)
        return std::nullopt;
    return ServerAddress{host, static_cast<quint16>(port)};
}

bool isSafeFileName(const QString &name)
{
    if (name.isEmpty() || name.size() > kNameWidth || name != name.trimmed())
        return false;
    if (name == QStringLiteral(".") || name.contains(QStringLiteral("..")) || name.startsWith(QLatin1Char('.')))
        return false;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        // C0 and C1 controls, DEL and U+FFFD are refused, and surrogates are refused below, so
        // only Basic Multilingual Plane characters pass.
        if (u < 0x20 || u == 0x7f || (u >= 0x80 && u < 0xa0) || u == 0xfffd)
            return false;
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.isSurrogate())
            return false;
    }
    // the page's own files must never be overwritten by a download
    for (const QString &own : {kAddressFile, kDescriptionFile, kRecordsFile, kPageFile})
        if (name.compare(own, Qt::CaseInsensitive) == 0)
            return false;
    if (name.endsWith(QStringLiteral(".tmp"), Qt::CaseInsensitive))
        return false;
    return true;
}

std::optional<InstallerDescription> parseDescription(const QByteArray &bytes, QString *error)
{
    auto refuse = [error](const QString &why) -> std::optional<InstallerDescription> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    const QString text = fromGbk(bytes);
    const int at = text.indexOf(QStringLiteral("File-Name:"), 0, Qt::CaseInsensitive);
    if (at < 0)
        return refuse(QStringLiteral("安装文件说明中没有文件名"));
    // 10 is the length of "File-Name:"; name, size and stamp follow back to back at offsets 0, 30
    // and 40 from here.
    const int from = at + 10;
    InstallerDescription d;
    d.name = text.mid(from, kNameWidth).trimmed();
    const std::optional<qint64> size = parseNumberField(text.mid(from + kNameWidth, kSizeWidth));
    d.stamp = text.mid(from + kNameWidth + kSizeWidth, kStampWidth).trimmed();
    if (!isSafeFileName(d.name))
        return refuse(QStringLiteral("安装文件名不可用"));
    if (!size || *size < 1 || *size > kMaxInstallerSize)
        return refuse(QStringLiteral("安装文件的大小不可用"));
    d.size = *size;
    for (const QChar c : d.stamp)
        if (c.unicode() < 0x20 || c.unicode() == 0xfffd)
            return refuse(QStringLiteral("安装文件的版本标记不可用"));
    return d;
}

DownloadRecords DownloadRecords::fromText(const QString &text)
{
    DownloadRecords out;
    QString t = text;
    // Both CR LF and lone CR become LF, and empty lines are skipped, so the CR LF that toText puts
    // before the first record yields no record.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList lines = t.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        // Short lines are padded to 70 characters so that missing trailing fields read as blank,
        // giving a size and position of -1; longer lines are cut at 70.
        const QString l = padField(line, kRecordWidth);
        DownloadRecord r;
        r.name = l.mid(0, kNameWidth).trimmed();
        if (r.name.isEmpty())
            continue;
        r.size = parseNumberField(l.mid(kNameWidth, kSizeWidth)).value_or(-1);
        r.stamp = l.mid(kNameWidth + kSizeWidth, kStampWidth).trimmed();
        r.position = parseNumberField(l.mid(kNameWidth + kSizeWidth + kStampWidth, kPositionWidth)).value_or(-1);
        out.records_.append(r);
    }
    return out;
}

DownloadRecords DownloadRecords::load(const QString &path)
{
    // A missing or unreadable file, or one larger than 1 MiB (1 << 20 bytes), yields no records
    // rather than an error.
    const std::optional<QByteArray> bytes = readWholeFile(path);
    // records are tiny; a huge file is not ours
    if (!bytes || bytes->size() > 1 << 20)
        return {};
    return fromText(fromGbk(*bytes));
}

QString DownloadRecords::recordText(const DownloadRecord &r)
{
    // A negative size or position is written as blanks, which fromText reads back as -1, so
    // unknown values survive a save and a load.
    return padField(r.name, kNameWidth) + padField(r.size < 0 ? QString() : QString::number(r.size), kSizeWidth)
           + padField(r.stamp, kStampWidth) + padField(r.position < 0 ? QString() : QString::number(r.position), kPositionWidth);
}

QString DownloadRecords::toText() const
{
    QString out;
    // Each record is preceded, not followed, by CR LF, so the text starts with CR LF and an empty
    // list gives an empty string.
    for (const DownloadRecord &r : records_)
        out += QStringLiteral("\r\n") + recordText(r);
    return out;
}

bool DownloadRecords::save(const QString &path) const
{
    return writeFileAtomically(path, toGbkLossy(toText()));
}

int DownloadRecords::find(const QString &name) const
{
    const QString n = name.trimmed();
    for (int i = 0; i < records_.size(); ++i)
        if (records_[i].name.compare(n, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool DownloadRecords::remove(const QString &name)
{
    const int i = find(name);
    if (i < 0)
        return false;
    records_.remove(i);
    return true;
}

} // namespace kl
