#pragma once
// The HTML the download page shows: action texts, the progress block, the speed line, and the
// page wbvarlo.htm itself. The page is changed only through its first three anchors.
#include <QString>

namespace kl::page {

constexpr int kFullWidth = 788; // width of the progress image at 100 %

QString startButton();
QString installButton();
// Offered with an error that left nothing to download: fetches the two small files again.
QString retryButton();
QString checking();
QString installing();
// "done": the companion program is installed; `installerPath` is the installer in our folder.
QString done(const QString &installerPath);
QString connectionError(const QString &description, int number);
// Our own red notice for a failure that is not a connection error.
QString failure(const QString &text);

// Progress width for `bytes` of `size` (0 … 788).
int progressWidth(qint64 bytes, qint64 size);
// Integer part of width ÷ 788 × 1000, divided by 10, in its shortest form ("0.3", "45.1", "100").
QString percentage(int width);
// Anchor 1 and anchor 2.
QString progressImage(int width);
QString percentText(int width);
// Whole number with thousands separators ("1,234,567"; "0" for zero).
QString thousands(qint64 n);
// The speed line of anchor 0.
QString speedLine(qint64 size, qint64 done, qint64 bytesLastSecond);
// What the caption gets while a transfer runs.
QString captionSuffix(int width);

// The page: head, presentation, then anchor 0 with the action, the progress block with anchors
// 1 and 2, and the closing part. `baseFolder` is where the page's pictures and style sheet lie
// (the program folder); the page itself is written elsewhere.
QString buildPage(const QString &action, int width, const QString &baseFolder);

// Script that puts `html` into anchor `index` (document order) of the page shown.
QString anchorScript(int index, const QString &html);

} // namespace kl::page
