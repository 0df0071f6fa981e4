#include "ProgressStats.h"

#include "WubiCodes.h"

#include <QMap>
#include <algorithm>

namespace kl::progress {

QList<TrendPoint> trend(const QList<SessionRecord> &sessions, const QString &speedUnit, int maxPoints)
{
    QList<const SessionRecord *> picked;
    for (const SessionRecord &s : sessions)
        if (s.speedUnit == speedUnit && s.ended.isValid() && s.right + s.wrong > 0)
            picked.append(&s);
    std::stable_sort(picked.begin(), picked.end(),
                     [](const SessionRecord *a, const SessionRecord *b) { return a->ended < b->ended; });
    QList<TrendPoint> out;
    if (picked.size() <= maxPoints) {
        for (const SessionRecord *s : picked)
            out.append({s->ended, s->speed, s->accuracy(), 1});
        return out;
    }
    struct Day {
        double speedTime = 0;
        double time = 0;
        double speedSum = 0;
        qint64 right = 0, judged = 0;
        int count = 0;
    };
    QMap<QDate, Day> days;
    for (const SessionRecord *s : picked) {
        Day &d = days[s->ended.date()];
        const double t = static_cast<double>(std::max<qint64>(s->durationMs, 0));
        d.speedTime += s->speed * t;
        d.time += t;
        d.speedSum += s->speed;
        d.right += s->right;
        d.judged += s->right + s->wrong;
        ++d.count;
    }
    for (auto it = days.cbegin(); it != days.cend(); ++it) {
        const Day &d = it.value();
        const double speed = d.time > 0 ? d.speedTime / d.time : d.speedSum / d.count;
        out.append({QDateTime(it.key(), QTime(12, 0)), speed, 100.0 * static_cast<double>(d.right) / static_cast<double>(d.judged), d.count});
    }
    return out;
}

double errorRate(const UnitTally &t)
{
    return t.tries > 0 ? static_cast<double>(t.errors) / t.tries : 0.0;
}

QList<UnitTally> mostMissed(const QList<UnitTally> &units, int n)
{
    QList<UnitTally> out;
    for (const UnitTally &t : units)
        if (t.errors > 0)
            out.append(t);
    std::sort(out.begin(), out.end(), [](const UnitTally &a, const UnitTally &b) {
        if (a.errors != b.errors)
            return a.errors > b.errors;
        const double ra = errorRate(a), rb = errorRate(b);
        if (ra != rb)
            return ra > rb;
        return a.unit < b.unit;
    });
    if (out.size() > n)
        out.resize(n);
    return out;
}

QHash<QChar, double> keyErrorRates(const QList<UnitTally> &keys)
{
    QHash<QChar, double> out;
    for (const UnitTally &t : keys)
        if (t.unit.size() == 1 && t.tries > 0)
            out.insert(t.unit.at(0), errorRate(t));
    return out;
}

namespace {
QString csvField(const QString &s)
{
    if (!s.contains(QLatin1Char(',')) && !s.contains(QLatin1Char('"')) && !s.contains(QLatin1Char('\n'))
        && !s.contains(QLatin1Char('\r')))
        return s;
    QString q = s;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}
QString number(double v, int decimals)
{
    return QString::number(v, 'f', decimals);
}
} // namespace

QByteArray sessionsCsv(const QList<SessionRecord> &sessions)
{
    QString text = QStringLiteral("日期,窗口,课程,用时(秒),字数,正确,错误,正确率(%),速度,速度单位,码长,击键(键/秒),回改\r\n");
    for (const SessionRecord &s : sessions) {
        const QStringList fields{
            s.ended.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
            csvField(s.window),
            csvField(s.lesson),
            number(static_cast<double>(s.durationMs) / 1000.0, 1),
            QString::number(s.chars),
            QString::number(s.right),
            QString::number(s.wrong),
            number(s.accuracy(), 1),
            number(s.speed, 1),
            csvField(s.speedUnit),
            number(s.codeLength, 2),
            number(s.keysPerSecond, 2),
            QString::number(s.corrections),
        };
        text += fields.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

QString drillPicks(const QList<UnitTally> &hanzi, const QList<UnitTally> &radicals,
                   const std::function<QString(const QString &)> &radicalExamples, int count,
                   const std::function<double()> &random)
{
    struct Candidate {
        QChar hanzi;
        double weight;
    };
    QList<Candidate> pool;
    QHash<QChar, int> index;
    auto add = [&](QChar h, double w) {
        auto it = index.constFind(h);
        if (it != index.cend()) {
            pool[it.value()].weight += w;
            return;
        }
        index.insert(h, static_cast<int>(pool.size()));
        pool.append({h, w});
    };
    QHash<QChar, int> run;
    for (const UnitTally &t : hanzi)
        if (t.unit.size() == 1)
            run.insert(t.unit.at(0), t.rightRun);
    for (const UnitTally &t : hanzi)
        if (t.unit.size() == 1 && t.errors > 0 && t.rightRun < kDropAfter)
            add(t.unit.at(0), (t.errors + 1.0) / (t.tries + 1.0));
    // A missed radical brings in hanzi built with it, at half the weight of a missed hanzi.
    if (radicalExamples)
        for (const UnitTally &r : mostMissed(radicals, 10)) {
            if (r.rightRun >= kDropAfter)
                continue;
            for (QChar h : radicalExamples(r.unit))
                if (run.value(h, 0) < kDropAfter)
                    add(h, 0.5 * (r.errors + 1.0) / (r.tries + 1.0));
        }
    QString out;
    if (pool.isEmpty())
        return out;
    double total = 0;
    for (const Candidate &c : pool)
        total += c.weight;
    for (int i = 0; i < count; ++i) {
        double x = random() * total;
        qsizetype k = 0;
        while (k + 1 < pool.size() && x >= pool[k].weight) {
            x -= pool[k].weight;
            ++k;
        }
        out += pool[k].hanzi;
    }
    return out;
}

void SessionTally::answer(UnitKind kind, const QString &unit, bool right, qint64 ms)
{
    const QPair<int, QString> key{static_cast<int>(kind), unit};
    auto it = units_.find(key);
    if (it == units_.end()) {
        it = units_.insert(key, UnitTally{kind, unit, 0, 0, 0, 0});
        order_.append(key);
    }
    ++it->tries;
    it->ms += ms;
    if (right) {
        ++it->rightRun;
    } else {
        ++it->errors;
        it->rightRun = 0;
    }
}

void SessionTally::judged(bool right)
{
    ++(right ? right_ : wrong_);
}

QList<UnitTally> SessionTally::units() const
{
    QList<UnitTally> out;
    out.reserve(order_.size());
    for (const auto &key : order_)
        out.append(units_.value(key));
    return out;
}

void SessionTally::clear()
{
    units_.clear();
    order_.clear();
    right_ = wrong_ = 0;
}

void addCodeUnits(SessionRecord &session, const std::function<QString(QChar)> &codeOf)
{
    QList<UnitTally> derived;
    QHash<QPair<int, QString>, qsizetype> at;
    auto merge = [&](UnitKind kind, const QString &unit, const UnitTally &h) {
        const QPair<int, QString> key{static_cast<int>(kind), unit};
        auto it = at.constFind(key);
        if (it == at.cend()) {
            at.insert(key, derived.size());
            derived.append(UnitTally{kind, unit, h.tries, h.errors, h.ms, h.rightRun});
            return;
        }
        UnitTally &t = derived[it.value()];
        t.tries += h.tries;
        t.errors += h.errors;
        t.ms += h.ms;
        t.rightRun = h.errors > 0 || t.errors > 0 ? std::min(t.rightRun, h.rightRun) : t.rightRun + h.rightRun;
    };
    for (const UnitTally &h : std::as_const(session.units)) {
        if (h.kind != UnitKind::Hanzi || h.unit.size() != 1)
            continue;
        const QList<wubi::CodeElement> elements = wubi::readCodeElements(codeOf(h.unit.at(0)));
        for (const wubi::CodeElement &e : elements) {
            if (e.hasDigit())
                merge(UnitKind::Radical, QString(e.letter) + QString::number(e.digit), h);
            merge(UnitKind::Key, QString(e.letter), h);
        }
    }
    session.units += derived;
}

} // namespace kl::progress
