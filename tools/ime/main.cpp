// Makes the tables of the built-in Wubi input method, wbime86.dat and wbime98.dat, from the
// input-method tables, the simplified word frequencies and the tutor's character tables
// (wbtxt.dll), so that the code the tutor teaches for a hanzi is the code that types it. The
// output depends only on the inputs, so two runs give the same bytes.
//
//   wbimegen --rime86 F --table98 F --frequency F --hints DIR --out DIR
#include "FileUtil.h"
#include "TextCodec.h"
#include "WubiCodes.h"
#include "WubiTable.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <limits>

using kl::wbime::SourceEntry;

namespace {

struct Row {
    QString code;
    QString text;
    double weight = 0; // the source table's own weight (86 only)
    int line = 0;      // position in the source table, for stable orders
};

QStringList readLines(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "wbimegen: cannot read %s\n", qPrintable(path));
        std::exit(1);
    }
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
}

bool goodCode(const QString &code) { return kl::wbime::packCode(code.toStdString()) != 0; }

// wubi86.dict.yaml: "text<TAB>code<TAB>weight[<TAB>stem]" after the "..." line; '#' comments.
std::vector<Row> readRime(const QString &path)
{
    std::vector<Row> rows;
    bool body = false;
    int n = 0;
    for (const QString &line : readLines(path)) {
        ++n;
        if (!body) {
            body = line.startsWith(QLatin1String("..."));
            continue;
        }
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList f = line.split(QLatin1Char('\t'));
        if (f.size() < 2 || !goodCode(f[1]) || f[0].isEmpty())
            continue;
        rows.push_back({f[1], f[0], f.size() > 2 ? f[2].toDouble() : 0, n});
    }
    return rows;
}

// libime_tabledict -d output: "code text" after "[Data]".
std::vector<Row> readDump(const QString &path)
{
    std::vector<Row> rows;
    bool body = false;
    int n = 0;
    for (const QString &line : readLines(path)) {
        ++n;
        if (!body) {
            body = line.startsWith(QLatin1String("[Data]"));
            continue;
        }
        const qsizetype sp = line.indexOf(QLatin1Char(' '));
        if (sp <= 0)
            continue;
        const QString code = line.left(sp), text = line.mid(sp + 1).trimmed();
        if (goodCode(code) && !text.isEmpty())
            rows.push_back({code, text, 0, n});
    }
    return rows;
}

// tools/frequency output: "word<TAB>count", one line per simplified word.
QHash<QString, double> readWordFrequency(const QString &path)
{
    QHash<QString, double> out;
    for (const QString &line : readLines(path)) {
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        if (tab > 0)
            out.insert(line.left(tab), line.mid(tab + 1).toDouble());
    }
    return out;
}

// Drops repeated (code, text) rows, keeping the first place and the largest weight.
std::vector<Row> unique(const std::vector<Row> &rows)
{
    std::vector<Row> out;
    QHash<QString, size_t> at;
    for (const Row &r : rows) {
        const QString key = r.code + QLatin1Char(' ') + r.text;
        auto it = at.constFind(key);
        if (it == at.constEnd()) {
            at.insert(key, out.size());
            out.push_back(r);
        } else {
            out[*it].weight = std::max(out[*it].weight, r.weight);
        }
    }
    return out;
}

// The full code of each text: its longest code; among equally long ones the heaviest, then the
// first.
QHash<QString, QString> fullCodes(const std::vector<Row> &rows)
{
    QHash<QString, QString> code;
    QHash<QString, double> weight;
    for (const Row &r : rows) {
        auto it = code.find(r.text);
        if (it == code.end()) {
            code.insert(r.text, r.code);
            weight.insert(r.text, r.weight);
        } else if (r.code.size() > it->size() || (r.code.size() == it->size() && r.weight > weight[r.text])) {
            *it = r.code;
            weight[r.text] = r.weight;
        }
    }
    return code;
}

// Hanzi of the GB2312 set (rows 16-87 of the two-byte area); a text is GB2312 when all of its
// characters are.
bool isGb2312Text(const QString &text)
{
    const auto bytes = kl::toGbkStrict(text);
    if (!bytes || bytes->size() != 2 * text.size())
        return false;
    for (qsizetype i = 0; i < bytes->size(); i += 2) {
        const auto hi = uchar(bytes->at(i)), lo = uchar(bytes->at(i + 1));
        if (hi < 0xB0 || hi > 0xF7 || lo < 0xA1 || lo > 0xFE || (hi == 0xD7 && lo > 0xF9))
            return false;
    }
    return true;
}

uint32_t clampWeight(double w)
{
    if (!(w > 0))
        return 0;
    return w >= double(std::numeric_limits<uint32_t>::max()) ? std::numeric_limits<uint32_t>::max()
                                                             : uint32_t(w);
}

// Candidate order on one code, first rank first:
//   0  a GB2312 hanzi the tutor teaches by this code, or whose full code it is
//   1  a GB2312 word whose own code it is
//   2  a GB2312 hanzi for which it is a short code
//   3  any other GB2312 word
//   4  traditional and other hanzi or words outside GB2312
// Within a rank: the simplified frequency, then the source table's weight and order.
struct Ranked {
    Row row;
    QString full;
    int rank = 0;
    bool taught = false;
    double frequency = 0;
    bool outside = false;
};

// The codes the tutor teaches, hanzi and words, each to be typed by it: a row the source table
// lacks is added after its own rows.
class TaughtCodes {
public:
    explicit TaughtCodes(std::vector<Row> &rows) : rows_(rows)
    {
        for (const Row &r : rows_)
            present_.insert(r.code + QLatin1Char(' ') + r.text, true);
    }

    // Every hanzi of the tutor's table, by the code it teaches.
    void addHanzi(const QString &charTable)
    {
        for (qsizetype i = 0; i < charTable.size(); ++i) {
            const QChar h = charTable.at(i);
            if (h.unicode() < 0x2E80 || h.isSurrogate() || taught_.contains(QString(h)))
                continue;
            const QString code = kl::wubi::taughtCode(charTable, h);
            if (goodCode(code))
                add(QString(h), code);
        }
    }

    // Every word of the tutor's word tables, by the four letters its hints show.
    void addWords(int edition, const kl::wubi::CodeTables &tables)
    {
        const auto layout = kl::wubi::wordSectionLayout(edition == 98 ? kl::wubi::Edition::Wubi98
                                                                      : kl::wubi::Edition::Wubi86);
        const QString *sections[3] = {&tables.fourWords, &tables.threeWords, &tables.twoWords};
        for (int s = 0; s < 3; ++s) {
            const QString &text = *sections[s];
            const int n = layout[s].wordLength, stride = layout[s].stride;
            for (qsizetype at = 0; at + stride <= text.size(); at += stride) {
                const QString word = text.mid(at, n), code = text.mid(at + n, 4);
                if (word.trimmed().size() != n || !goodCode(code) || taught_.contains(word))
                    continue;
                add(word, code);
            }
        }
    }

    const QHash<QString, QString> &codes() const { return taught_; }
    int added() const { return added_; }

private:
    void add(const QString &text, const QString &code)
    {
        taught_.insert(text, code);
        if (!present_.contains(code + QLatin1Char(' ') + text)) {
            rows_.push_back({code, text, 0, int(rows_.size()) + 1000000});
            ++added_;
        }
    }

    std::vector<Row> &rows_;
    QHash<QString, bool> present_;
    QHash<QString, QString> taught_;
    int added_ = 0;
};

// The rows in candidate order (see Ranked).
std::vector<Ranked> rankRows(const std::vector<Row> &rows, const QHash<QString, QString> &taught,
                             const QHash<QString, double> &frequency)
{
    const QHash<QString, QString> full = fullCodes(rows);
    std::vector<Ranked> ranked;
    ranked.reserve(rows.size());
    for (const Row &r : rows) {
        Ranked x;
        x.row = r;
        const QString teach = taught.value(r.text);
        x.full = teach.size() >= 2 ? teach : full.value(r.text); // the hints' code is the full one
        x.frequency = frequency.value(r.text);
        x.outside = !isGb2312Text(r.text);
        x.taught = taught.value(r.text) == r.code;
        const bool single = r.text.size() == 1;
        const bool own = x.taught || x.full == r.code;
        if (x.outside)
            x.rank = 4;
        else if (single)
            x.rank = own ? 0 : 2;
        else
            x.rank = own ? 1 : 3;
        ranked.push_back(x);
    }
    std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked &a, const Ranked &b) {
        if (a.row.code != b.row.code)
            return a.row.code < b.row.code;
        if (a.rank != b.rank)
            return a.rank < b.rank;
        if (a.frequency != b.frequency)
            return a.frequency > b.frequency;
        if (a.row.weight != b.row.weight)
            return a.row.weight > b.row.weight;
        return a.row.line < b.row.line;
    });
    return ranked;
}

bool write(const QString &path, int edition, std::vector<Row> rows, const kl::wubi::CodeTables &tables,
           const QHash<QString, double> &frequency)
{
    TaughtCodes taught(rows);
    taught.addHanzi(tables.charCodes);
    taught.addWords(edition, tables);
    if (taught.added())
        std::printf("wbimegen: %d: %d taught codes missing from the source table added\n", edition, taught.added());

    const std::vector<Ranked> ranked = rankRows(rows, taught.codes(), frequency);
    std::vector<SourceEntry> entries;
    entries.reserve(ranked.size());
    for (const Ranked &x : ranked) {
        // Completions are ordered by weight: outside hanzi come last there too.
        const double w = x.outside ? 0 : std::max(x.frequency, x.row.weight > 0 ? 1.0 : 0.0);
        entries.push_back({x.row.code, x.full, clampWeight(w), x.row.text, x.outside});
    }
    const QByteArray data = kl::wbime::encodeTable(edition, entries);
    if (!kl::writeFileAtomically(path, data)) {
        std::fprintf(stderr, "wbimegen: cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("wbimegen: %s: %zu entries, %lld bytes\n", qPrintable(path), entries.size(),
                static_cast<long long>(data.size()));
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QString rime86, table98, frequencyFile, hints, out;
    const QStringList args = app.arguments();
    for (qsizetype i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--rime86"))
            rime86 = args[i + 1];
        else if (args[i] == QLatin1String("--table98"))
            table98 = args[i + 1];
        else if (args[i] == QLatin1String("--frequency"))
            frequencyFile = args[i + 1];
        else if (args[i] == QLatin1String("--hints"))
            hints = args[i + 1];
        else if (args[i] == QLatin1String("--out"))
            out = args[i + 1];
    }
    if (rime86.isEmpty() || table98.isEmpty() || frequencyFile.isEmpty() || hints.isEmpty() || out.isEmpty()) {
        std::fprintf(stderr, "usage: wbimegen --rime86 F --table98 F --frequency F --hints DIR --out DIR\n");
        return 2;
    }
    const QHash<QString, double> frequency = readWordFrequency(frequencyFile);
    const kl::wubi::CodeTables tables86 = kl::wubi::loadCodeTables(kl::wubi::Edition::Wubi86, true, hints);
    const kl::wubi::CodeTables tables98 = kl::wubi::loadCodeTables(kl::wubi::Edition::Wubi98, true, hints);
    if (tables86.charCodes.isEmpty() || tables98.charCodes.isEmpty()) {
        std::fprintf(stderr, "wbimegen: no character tables in %s\n", qPrintable(hints));
        return 1;
    }
    const bool ok = write(out + QStringLiteral("/wbime86.dat"), 86, unique(readRime(rime86)), tables86, frequency)
                    && write(out + QStringLiteral("/wbime98.dat"), 98, unique(readDump(table98)), tables98, frequency);
    return ok ? 0 : 1;
}
