#include "SettingsStore.h"

#include "FileUtil.h"
#include "Paths.h"

#include <QStringList>

namespace kl {

namespace {

// Splits the file into lines, keeping them as they are so that a write changes only its own
// line and never drops hand edits or lines it does not understand.
QStringList fileLines(const QString &path)
{
    auto data = readWholeFile(path);
    if (!data || data->isEmpty())
        return {};
    QString text = QString::fromUtf8(*data);
    QStringList lines = text.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QString &l : lines)
        if (l.endsWith('\r'))
            l.chop(1);
    return lines;
}

bool isSectionLine(const QString &line, QString *name)
{
    const QString t = line.trimmed();
    if (t.size() < 2 || !t.startsWith('[') || !t.endsWith(']'))
        return false;
    if (name)
        *name = t.mid(1, t.size() - 2).trimmed();
    return true;
}

// Key of a "key=value" line, or an empty string for any other line.
QString keyOf(const QString &line, QString *value)
{
    const QString t = line.trimmed();
    if (t.isEmpty() || t.startsWith(';') || t.startsWith('#'))
        return {};
    const qsizetype eq = line.indexOf('=');
    if (eq <= 0)
        return {};
    if (value)
        *value = line.mid(eq + 1);
    return line.left(eq).trimmed();
}

} // namespace

IniSettingsStore::IniSettingsStore(const QString &app)
    : path_(configHome() + '/' + app + '/' + app + QStringLiteral(".ini"))
{
}

IniSettingsStore IniSettingsStore::atPath(const QString &path)
{
    IniSettingsStore s;
    s.path_ = path;
    return s;
}

QString IniSettingsStore::escapeValue(const QString &v)
{
    QString out;
    out.reserve(v.size());
    for (QChar c : v) {
        switch (c.unicode()) {
        case '\\': out += QStringLiteral("\\\\"); break;
        case '\n': out += QStringLiteral("\\n"); break;
        case '\r': out += QStringLiteral("\\r"); break;
        case '\0': out += QStringLiteral("\\0"); break;
        default: out += c;
        }
    }
    return out;
}

QString IniSettingsStore::unescapeValue(const QString &v)
{
    QString out;
    out.reserve(v.size());
    for (qsizetype i = 0; i < v.size(); ++i) {
        if (v[i] != '\\' || i + 1 == v.size()) {
            out += v[i];
            continue;
        }
        const QChar n = v[++i];
        if (n == 'n')
            out += '\n';
        else if (n == 'r')
            out += '\r';
        else if (n == '0')
            out += QChar(0);
        else
            out += n;
    }
    return out;
}

QString IniSettingsStore::readSetting(const QString &section, const QString &key, const QString &def) const
{
    QString current;
    QString found;
    bool have = false;
    for (const QString &line : fileLines(path_)) {
        QString name;
        if (isSectionLine(line, &name)) {
            current = name;
            continue;
        }
        QString value;
        // The last occurrence wins, as it would for a reader that applies lines in order.
        if (current.compare(section, Qt::CaseInsensitive) == 0 && keyOf(line, &value).compare(key, Qt::CaseInsensitive) == 0 &&
            !keyOf(line, nullptr).isEmpty()) {
            found = unescapeValue(value);
            have = true;
        }
    }
    return have ? found : def;
}

void IniSettingsStore::writeSetting(const QString &section, const QString &key, const QString &value)
{
    QStringList lines = fileLines(path_);
    const QString newLine = key + '=' + escapeValue(value);
    QString current;
    qsizetype sectionEnd = -1; // index after the last line of the wanted section
    qsizetype keyLine = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString name;
        if (isSectionLine(lines[i], &name)) {
            current = name;
            if (current.compare(section, Qt::CaseInsensitive) == 0)
                sectionEnd = i + 1;
            continue;
        }
        if (current.compare(section, Qt::CaseInsensitive) == 0) {
            if (!lines[i].trimmed().isEmpty())
                sectionEnd = i + 1;
            if (keyOf(lines[i], nullptr).compare(key, Qt::CaseInsensitive) == 0 && !keyOf(lines[i], nullptr).isEmpty())
                keyLine = i;
        }
    }
    if (keyLine >= 0) {
        lines[keyLine] = newLine;
    } else if (sectionEnd >= 0) {
        lines.insert(sectionEnd, newLine);
    } else {
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
            lines.append(QString());
        lines.append('[' + section + ']');
        lines.append(newLine);
    }
    // A failed write leaves the old file untouched; the choice is simply not kept.
    writeFileAtomically(path_, (lines.join('\n') + '\n').toUtf8());
}

namespace {
SettingsStore *g_zorq = nullptr;
SettingsStore *g_ostrel = nullptr;
} // namespace

SettingsStore &settings()
{
    if (g_zorq)
        return *g_zorq;
    static IniSettingsStore store(QStringLiteral("zorq"));
    return store;
}

SettingsStore &companionSettings()
{
    if (g_ostrel)
        return *g_ostrel;
    static IniSettingsStore store(QStringLiteral("ostrel"));
    return store;
}

void setSettingsForTesting(SettingsStore *zorq, SettingsStore *ostrel)
{
    g_zorq = zorq;
    g_ostrel = ostrel;
}

QString editionSetting()
{
    return settings().readSetting(QStringLiteral("Startup"), QStringLiteral("wboption"), QStringLiteral("0"));
}

bool isEdition98()
{
    return editionSetting() != QStringLiteral("0");
}

} // namespace kl
