#include "SettingsStore.h"

#include "FileUtil.h"
#include "Paths.h"

#include <QFile>

#include <algorithm>
#include <ctime>
#include <cstring>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <utility>

namespace kl {

namespace {

// What identifies one version of the file without reading it.
struct FileStamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;
    bool operator==(const FileStamp &) const = default;
};

qint64 nanoseconds(const timespec &t)
{
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

FileStamp stampOf(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return {true, st.st_dev, st.st_ino, st.st_size, nanoseconds(st.st_mtim), nanoseconds(st.st_ctim)};
}

// File times advance in clock ticks, not nanoseconds: a second change within the tick of the
// first, keeping size and inode, would leave the stamp as it was. A stamp this recent is not
// trusted alone; the contents are compared too.
bool isRecent(const FileStamp &stamp)
{
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    constexpr qint64 kTimestampSlackNs = 50'000'000;
    return stamp.exists && std::max(stamp.modifiedNs, stamp.changedNs) + kTimestampSlackNs >= nanoseconds(now);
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

bool isCommentOrBlank(const QString &line)
{
    const QString t = line.trimmed();
    return t.isEmpty() || t.startsWith(';') || t.startsWith('#');
}

QString folded(const QString &name)
{
    return name.toCaseFolded();
}

} // namespace

// The file's bytes as read, and where in them each key's value and each section's end lie.
struct IniSettingsStore::Cache {
    struct Value {
        qsizetype begin = 0; // byte range of the value text in raw
        qsizetype end = 0;
        QString text; // unescaped
    };
    struct Section {
        qsizetype insertAt = 0; // just after the last non-blank line of its last occurrence
        bool lineEnded = true;  // that line has its line break
        bool crlf = false;      // and it is "\r\n"
    };
    using Key = std::pair<QString, QString>; // folded section and key

    std::mutex mutex;
    bool loaded = false;
    bool racy = false;
    FileStamp stamp;
    QByteArray raw;
    std::map<Key, Value> values;
    std::map<QString, Section> sections;

    void parse(const QByteArray &bytes);
    void refresh(const QString &path);
    void shiftAfter(qsizetype pos, qsizetype delta);
};

void IniSettingsStore::Cache::parse(const QByteArray &bytes)
{
    raw = bytes;
    values.clear();
    sections.clear();
    const char *d = raw.constData();
    const qsizetype n = raw.size();
    QString current; // lines before the first header belong to the section with no name
    for (qsizetype pos = 0; pos < n;) {
        const qsizetype nl = raw.indexOf('\n', pos);
        const qsizetype lineEnd = nl < 0 ? n : nl;
        const qsizetype next = nl < 0 ? n : nl + 1;
        // the line break is "\n" with any carriage returns before it (files edited elsewhere)
        qsizetype contentEnd = lineEnd;
        while (contentEnd > pos && d[contentEnd - 1] == '\r')
            --contentEnd;
        const QString line = QString::fromUtf8(d + pos, contentEnd - pos);
        QString name;
        if (isSectionLine(line, &name)) {
            current = folded(name);
            sections[current] = {next, nl >= 0, contentEnd < lineEnd};
        } else {
            if (!line.trimmed().isEmpty())
                sections[current] = {next, nl >= 0, contentEnd < lineEnd};
            const char *eq = static_cast<const char *>(memchr(d + pos, '=', size_t(contentEnd - pos)));
            if (eq && !isCommentOrBlank(line)) {
                const qsizetype valueBegin = eq - d + 1;
                const QString key = QString::fromUtf8(d + pos, valueBegin - 1 - pos).trimmed();
                // the last occurrence wins, as for a reader that applies lines in order
                if (!key.isEmpty())
                    values[{current, folded(key)}] = {valueBegin, contentEnd,
                        unescapeValue(QString::fromUtf8(d + valueBegin, contentEnd - valueBegin))};
            }
        }
        pos = next;
    }
    loaded = true;
}

void IniSettingsStore::Cache::refresh(const QString &path)
{
    const FileStamp now = stampOf(path);
    if (loaded && now == stamp && !racy)
        return;
    const QByteArray bytes = now.exists ? readWholeFile(path).value_or(QByteArray()) : QByteArray();
    if (!loaded || bytes != raw)
        parse(bytes);
    stamp = now;
    racy = isRecent(now);
}

// Moves every offset behind pos by delta, after bytes were inserted or removed there.
void IniSettingsStore::Cache::shiftAfter(qsizetype pos, qsizetype delta)
{
    if (delta == 0)
        return;
    for (auto &[key, v] : values) {
        if (v.begin > pos) {
            v.begin += delta;
            v.end += delta;
        }
    }
    for (auto &[name, s] : sections)
        if (s.insertAt > pos)
            s.insertAt += delta;
}

IniSettingsStore::IniSettingsStore()
    : cache_(std::make_unique<Cache>())
{
}

IniSettingsStore::IniSettingsStore(const QString &app)
    : path_(configHome() + '/' + app + '/' + app + QStringLiteral(".ini"))
    , cache_(std::make_unique<Cache>())
{
}

IniSettingsStore::IniSettingsStore(IniSettingsStore &&) noexcept = default;
IniSettingsStore::~IniSettingsStore() = default;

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
    std::lock_guard lock(cache_->mutex);
    cache_->refresh(path_);
    const auto it = cache_->values.find({folded(section), folded(key)});
    return it == cache_->values.end() ? def : it->second.text;
}

void IniSettingsStore::writeSetting(const QString &section, const QString &key, const QString &value)
{
    std::lock_guard lock(cache_->mutex);
    Cache &c = *cache_;
    c.refresh(path_);
    const Cache::Key id {folded(section), folded(key)};
    const QByteArray text = escapeValue(value).toUtf8();
    QByteArray raw = c.raw;
    const auto found = c.values.find(id);
    if (found != c.values.end()) {
        if (found->second.text == value)
            return; // already so: the file is left alone
        // only the value's bytes change: the key as spelt in the file and the line break stay
        raw.replace(found->second.begin, found->second.end - found->second.begin, text);
    } else if (const auto s = c.sections.find(id.first); s != c.sections.end()) {
        const QByteArray eol = s->second.crlf ? "\r\n" : "\n";
        raw.insert(s->second.insertAt, (s->second.lineEnded ? QByteArray() : eol) + key.toUtf8() + '=' + text + eol);
    } else {
        if (!raw.isEmpty() && !raw.endsWith('\n'))
            raw += '\n';
        // a blank line between sections, unless the file already ends with one
        if (!raw.isEmpty() && !raw.endsWith("\n\n") && !raw.endsWith("\n\r\n"))
            raw += '\n';
        raw += '[' + section.toUtf8() + "]\n" + key.toUtf8() + '=' + text + '\n';
    }
    // A failed write leaves the old file untouched; the choice is simply not kept.
    if (!writeFileAtomically(path_, raw))
        return;
    if (found != c.values.end()) {
        Cache::Value &v = found->second;
        const qsizetype delta = text.size() - (v.end - v.begin);
        v.end += delta;
        v.text = value;
        c.shiftAfter(v.begin, delta);
        c.raw = std::move(raw);
    } else {
        // new lines: parsing again is simplest, and a key is added only once
        c.parse(raw);
    }
    c.stamp = stampOf(path_);
    c.racy = isRecent(c.stamp);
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
    return settings().read(setting::kEdition, QStringLiteral("0"));
}

bool isEdition98()
{
    return editionSetting() != QStringLiteral("0");
}

} // namespace kl
