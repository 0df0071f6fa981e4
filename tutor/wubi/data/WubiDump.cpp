// wubi-dump 86|98   one line per GB2312 hanzi: hanzi, code, radical elements with their strokes
// wubi-dump --summary   counts per edition
// wubi-dump --glyph-chars 86|98, --hollow-chars 86|98   the character lists of hollow mode, one line
#include "FileUtil.h"
#include "Paths.h"
#include "TextCodec.h"
#include "WubiCodes.h"
#include "WubiElements.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <cstdio>

using namespace kl;
using namespace kl::wubi;

namespace {

QString gb2312Hanzi()
{
    QByteArray bytes;
    for (int hi = 0xB0; hi <= 0xF7; ++hi)
        for (int lo = 0xA1; lo <= 0xFE; ++lo) {
            if (hi == 0xD7 && lo > 0xF9)
                continue; // the gap at the end of level 1
            bytes.append(char(hi));
            bytes.append(char(lo));
        }
    return fromGbk(bytes);
}

QString lettersOf(const QString &code)
{
    QString s;
    for (const auto &e : readCodeElements(code))
        s += e.letter;
    return s;
}

bool agrees(const QString &code, const CharElements &ce)
{
    const auto els = readCodeElements(code);
    if (els.size() != ce.elements.size() || ce.code != lettersOf(code))
        return false;
    for (int i = 0; i < els.size(); ++i)
        if (!(els[i] == ce.elements[i].element))
            return false;
    return true;
}

// A header line "# <name> <value>" of the element file.
QString headerOf(Edition e, const QByteArray &name)
{
    const auto data = readWholeFile(programFile(elementFileName(e)));
    if (!data)
        return {};
    const QByteArray prefix = "# " + name + ' ';
    for (const QByteArray &line : data->split('\n')) {
        if (!line.startsWith('#'))
            break;
        if (line.startsWith(prefix))
            return QString::fromUtf8(line.mid(prefix.size())).trimmed();
    }
    return {};
}

int correctionsOf(Edition e)
{
    bool ok = false;
    const int n = headerOf(e, "corrections").toInt(&ok);
    return ok ? n : -1;
}

int listSize(const QString &name)
{
    const auto data = readWholeFile(programFile(name));
    return data ? fromGbk(*data).trimmed().size() : -1;
}

// Every hanzi of `hanzi` with its code letters and elements: those of the code table, with the
// strokes of the element file when it describes the same code.
void dumpEdition(QTextStream &out, Edition e, const QString &hanzi)
{
    const QString table = loadCharCodeTable(e);
    const ElementTable parts = loadElementStrokes(e);
    for (QChar h : hanzi) {
        const QString code = lookupCharCode(table, h);
        out << h << '\t' << lettersOf(code) << '\t';
        const CharElements ce = parts.value(h);
        if (agrees(code, ce)) {
            out << formatElements(ce.elements);
        } else {
            QList<ElementStrokes> els;
            for (const auto &el : readCodeElements(code))
                els.append({el, {}});
            out << formatElements(els);
        }
        out << '\n';
    }
}

// A split is complete when every radical element names its strokes (the repeated letters of a
// key-name character excepted). A radical hanzi whose later letters name all its strokes leaves
// its key letter none.
bool splitComplete(const CharElements &ce)
{
    bool complete = false;
    for (const auto &el : ce.elements)
        complete = complete || !el.strokes.isEmpty();
    const bool keyName = ce.code.size() == 4 && ce.code.count(ce.code[0]) == 4;
    for (int i = 1; i < ce.elements.size() && !keyName; ++i)
        complete = complete && (!ce.elements[i].element.hasDigit() || !ce.elements[i].strokes.isEmpty());
    return complete;
}

// Word entries of a word section: records of `stride` characters that begin with a hanzi.
int wordEntries(const QString &s, int stride)
{
    int n = 0;
    for (int p = 0; p + stride <= s.size(); p += stride)
        n += s.at(p).unicode() >= 0x80 ? 1 : 0;
    return n;
}

void printSummary(QTextStream &out, Edition e, const QString &hanzi)
{
    const CodeTables t = loadCodeTables(e, true);
    const ElementTable parts = loadElementStrokes(e);
    const QString frequent = headerOf(e, "frequent");
    int withCode = 0, agreeing = 0, split = 0, frequentSplit = 0;
    for (QChar h : hanzi) {
        const QString code = lookupCharCode(t.charCodes, h);
        if (!readCodeElements(code).isEmpty())
            ++withCode;
        if (parts.contains(h) && agrees(code, parts.value(h)))
            ++agreeing;
        if (splitComplete(parts.value(h))) {
            ++split;
            if (frequent.contains(h))
                ++frequentSplit;
        }
    }
    const QString ed = editionName(e);
    out << "edition " << ed << '\n';
    out << "  characters with a code: " << withCode << " of " << hanzi.size() << '\n';
    out << "  elements agreeing with the code: " << agreeing << '\n';
    out << "  elements with their radical strokes (split found): " << split << '\n';
    out << "  split found among the " << frequent.size() << " most frequent: " << frequentSplit << '\n';
    out << "  word entries (4/3/2 hanzi): " << wordEntries(t.fourWords, 8) << " / "
        << wordEntries(t.threeWords, 7) << " / " << wordEntries(t.twoWords, 6) << '\n';
    out << "  lesson lists (2j/3j/4j/bu): " << listSize(ed + "2j.txt") << " / " << listSize(ed + "3j.txt")
        << " / " << listSize(ed + "4j.txt") << " / " << listSize(ed + "bu.txt") << '\n';
    out << "  hand corrections: " << correctionsOf(e) << '\n';
}

// The lists that ship beside the hollow-mode files: line 1 the glyph images, line 2 the fill
// records.
int printHollowList(QTextStream &out, bool glyphs, const char *edition)
{
    const QString ed = QString::fromLocal8Bit(edition);
    const auto data = readWholeFile(programFile(QStringLiteral("hollowchars%1.txt").arg(ed)));
    if ((ed != QLatin1String("86") && ed != QLatin1String("98")) || !data) {
        std::fprintf(stderr, "wubi-dump: no hollow-mode lists for edition %s\n", edition);
        return 1;
    }
    const QStringList lines = QString::fromUtf8(*data).split(QLatin1Char('\n'));
    const int line = glyphs ? 0 : 1;
    out << (line < lines.size() ? lines[line].trimmed() : QString()) << '\n';
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QString arg = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const QString hanzi = gb2312Hanzi();
    if (arg == QLatin1String("86") || arg == QLatin1String("98")) {
        dumpEdition(out, arg == QLatin1String("86") ? Edition::Wubi86 : Edition::Wubi98, hanzi);
        return 0;
    }
    if (arg == QLatin1String("--summary")) {
        for (Edition e : {Edition::Wubi86, Edition::Wubi98})
            printSummary(out, e, hanzi);
        return 0;
    }
    if ((arg == QLatin1String("--glyph-chars") || arg == QLatin1String("--hollow-chars")) && argc > 2)
        return printHollowList(out, arg == QLatin1String("--glyph-chars"), argv[2]);
    std::fprintf(stderr, "usage: wubi-dump 86 | 98 | --summary | --glyph-chars 86|98 | --hollow-chars 86|98\n");
    return 2;
}
