// article-judge-bench: how long the article window's logic takes to judge one change of the input
// box (clock steps, judging, counts, figures, end check and marking the next character), for
// single characters, a four-character word, a Backspace and the change that turns the page.
#include "ArticleSession.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace kl;
using Ns = std::chrono::nanoseconds;

int main()
{
    QString text;
    const QString base = QStringLiteral("我们的生活越来越好了每个人都在努力工作学习和生活春天来了花开了草绿了");
    while (text.size() < 144 * 400)
        text += base;
    ManualClock clock(1000);
    ArticleSession s(clock);
    s.showArticle(text, 0);
    s.chooseMode(3);
    s.targetChanged(QStringLiteral("999999999"));

    std::vector<double> single, word, back, turn;
    const int pages = 300;
    for (int p = 0; p < pages; ++p) {
        QString typed;
        while (true) {
            const int pos = s.judge.typedPos();
            const bool asWord = pos % 20 == 4 && pos + 4 < 144;
            const int n = asWord ? 4 : 1;
            QString next = typed;
            for (int k = 0; k < n; ++k)
                next += s.judge.cellText(pos + k);
            const bool turns = next.size() >= 144;
            auto t0 = std::chrono::steady_clock::now();
            s.inputChanged(next);
            auto t1 = std::chrono::steady_clock::now();
            const double ns = static_cast<double>(std::chrono::duration_cast<Ns>(t1 - t0).count());
            (turns ? turn : asWord ? word : single).push_back(ns);
            clock.advance(150);
            if (turns)
                break;
            typed = next;
            if (pos % 37 == 10) {   // a wrong key and its Backspace
                s.inputChanged(typed + QStringLiteral("x"));
                auto b0 = std::chrono::steady_clock::now();
                s.inputChanged(typed);
                auto b1 = std::chrono::steady_clock::now();
                back.push_back(static_cast<double>(std::chrono::duration_cast<Ns>(b1 - b0).count()));
            }
        }
    }
    auto report = [](const char *what, std::vector<double> v) {
        std::sort(v.begin(), v.end());
        double sum = 0;
        for (double x : v)
            sum += x;
        std::printf("%-28s n=%6zu  mean %7.2f us  median %7.2f us  p99 %7.2f us  max %7.2f us\n", what, v.size(),
                    sum / v.size() / 1000, v[v.size() / 2] / 1000, v[v.size() * 99 / 100] / 1000, v.back() / 1000);
    };
    report("one character", single);
    report("four-character word", word);
    report("Backspace", back);
    report("page turn (144th character)", turn);
    std::printf("total now %d, right %d\n", s.clock.figures.total, s.clock.figures.right);
    return 0;
}
