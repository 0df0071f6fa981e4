// Makes the tables of the built-in Wubi input method, wbime86.dat and wbime98.dat, from the
// input-method tables and the word frequencies. The output depends only on the inputs, so two
// runs give the same bytes.
#include "FileUtil.h"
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
    double weight = 0;
    int line = 0; // position in the source table, for stable orders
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

QHash<QString, double> readEssay(const QString &path)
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

uint32_t clampWeight(double w)
{
    if (!(w > 0))
        return 0;
    return w >= double(std::numeric_limits<uint32_t>::max()) ? std::numeric_limits<uint32_t>::max()
                                                             : uint32_t(w);
}

bool write(const QString &path, int edition, const std::vector<Row> &rows)
{
    const QHash<QString, QString> full = fullCodes(rows);
    std::vector<SourceEntry> entries;
    entries.reserve(rows.size());
    for (const Row &r : rows)
        entries.push_back({r.code, full.value(r.text), clampWeight(r.weight), r.text});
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
    QString rime86, table98, essay, out;
    const QStringList args = app.arguments();
    for (qsizetype i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--rime86"))
            rime86 = args[i + 1];
        else if (args[i] == QLatin1String("--table98"))
            table98 = args[i + 1];
        else if (args[i] == QLatin1String("--essay"))
            essay = args[i + 1];
        else if (args[i] == QLatin1String("--out"))
            out = args[i + 1];
    }
    if (rime86.isEmpty() || table98.isEmpty() || essay.isEmpty() || out.isEmpty()) {
        std::fprintf(stderr, "usage: wbimegen --rime86 F --table98 F --essay F --out DIR\n");
        return 2;
    }
    const QHash<QString, double> freq = readEssay(essay);

    // 86: the table's own weights; rows without one fall back on the word frequency. Candidates of
    // one code go heaviest first, ties in table order.
    std::vector<Row> rows86 = unique(readRime(rime86));
    QHash<QString, double> weight86; // heaviest weight of each text, the frequency used for 98
    for (Row &r : rows86) {
        if (r.weight <= 0)
            r.weight = freq.value(r.text);
        weight86[r.text] = std::max(weight86.value(r.text), r.weight);
    }
    std::stable_sort(rows86.begin(), rows86.end(), [](const Row &a, const Row &b) {
        if (a.code != b.code)
            return a.code < b.code;
        return a.weight > b.weight;
    });

    // 98: the table lists the candidates of one code in its own order, which users of that
    // edition know (the first one is what Space gives), so that order stays. Its rows carry no
    // weight: the frequency of the text (86 table, then the word list) orders longer codes.
    std::vector<Row> rows98 = unique(readDump(table98));
    for (Row &r : rows98) {
        const double w = weight86.value(r.text);
        r.weight = w > 0 ? w : freq.value(r.text);
    }

    const bool ok = write(out + QStringLiteral("/wbime86.dat"), 86, rows86)
                    && write(out + QStringLiteral("/wbime98.dat"), 98, rows98);
    return ok ? 0 : 1;
}
