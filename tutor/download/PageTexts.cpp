/*
 * Builds the HTML pieces of the download page: the buttons, status lines, progress bar and
 * percentage, and the whole page, whose three anchors bb1, ttb and tex anchorScript later
 * rewrites. Progress is a width between 0 and kFullWidth, from which both the bar image and the
 * percentage are derived. Texts from outside are HTML-escaped before they go into markup.
 */
#include "PageTexts.h"

#include <QLocale>
#include <QUrl>

namespace kl::page {

QString startButton()
{
    // Each button sets window.status to "sorvandown" and clears it again; the window sees the
    // status change and passes it to pageButton, and clearing makes the next press a change too.
    return QStringLiteral(R"(<input type="button" value="开始下载!" onmouseup=window.status="sorvandown";window.status="">)");
}

QString installButton()
{
    return QStringLiteral(R"(<input type="button" value="执行安装!" onmouseup=window.status="sorvandown";window.status="">)");
}

QString retryButton()
{
    return QStringLiteral(R"(<input type="button" value="重试" onmouseup=window.status="sorvandown";window.status="">)");
}

QString checking()
{
    return QStringLiteral(R"(<font color="#0000FF" size="2">正在检查文件……</font>)");
}

QString installing()
{
    return QStringLiteral(R"(<font color="#0000FF" size="2">正在安装……</font>)");
}

QString done(const QString &installerPath)
{
    // The path appears twice: percent-encoded as a file URL in the link, and HTML-escaped as its
    // visible text.
    return QStringLiteral(R"(<font color="#000000" size="2">已下载并且已安装，安装程序文件：<a href=")")
           + QUrl::fromLocalFile(installerPath).toString(QUrl::FullyEncoded) + QStringLiteral(R"(">)")
           + installerPath.toHtmlEscaped() + QStringLiteral("</a></font>");
}

QString connectionError(const QString &description, int number)
{
    return QStringLiteral(R"(<font color="#FF0000" size="2">■连接错误：)") + description.toHtmlEscaped()
           + QStringLiteral("(%1)。</font>").arg(number);
}

QString failure(const QString &text)
{
    return QStringLiteral(R"(<font color="#FF0000" size="2">■)") + text.toHtmlEscaped() + QStringLiteral("</font>");
}

int progressWidth(qint64 bytes, qint64 size)
{
    // An unknown size or nothing yet received gives an empty bar, and a transfer at or past the
    // size gives a full one.
    if (size <= 0 || bytes <= 0)
        return 0;
    // Only a complete file reaches kFullWidth, since the division below rounds down.
    if (bytes >= size)
        return kFullWidth;
    // bytes < size <= 2^30, so the product stays far inside 64 bits
    return static_cast<int>(bytes * kFullWidth / size);
}

QString percentage(int width)
{
    const int w = qBound(0, width, kFullWidth);
    // Example: a width of one third of kFullWidth gives tenths 333 and "33.3"; a half gives 500
    // and "50", without ".0".
    const int tenths = w * 1000 / kFullWidth;
    if (tenths % 10 == 0)
        return QString::number(tenths / 10);
    return QStringLiteral("%1.%2").arg(tenths / 10).arg(tenths % 10);
}

QString progressImage(int width)
{
    // The src is relative and resolves through the base element that buildPage writes.
    return QStringLiteral(R"(<img border="0" src="img_004[1].jpg" width=")") + QString::number(qBound(0, width, kFullWidth))
           + QStringLiteral(R"(" height="15">)");
}

QString percentText(int width)
{
    return QStringLiteral("&nbsp;") + percentage(width) + QStringLiteral("%");
}

QString thousands(qint64 n)
{
    QLocale c = QLocale::c();
    // The C locale omits group separators by default; restoring the default options turns them on,
    // so 1234567 becomes "1,234,567".
    c.setNumberOptions(QLocale::DefaultNumberOptions);
    return c.toString(n);
}

QString speedLine(qint64 size, qint64 done, qint64 bytesLastSecond)
{
    // Rounds the last second's bytes to the nearest KB (1536 bytes give 2), while the totals are
    // cut down to whole KB.
    const qint64 speed = (bytesLastSecond + 512) / 1024;
    return QStringLiteral(R"(<font color="#0000FF" size="2">正在下载（总共:)") + thousands(size / 1024) + QStringLiteral(" KB　已下载:")
           + thousands(done / 1024) + QStringLiteral(" KB　速度:") + QString::number(speed) + QStringLiteral(" Kb/秒）……</font>");
}

QString captionSuffix(int width)
{
    return QStringLiteral("　　英语Varlo下载（已完成:") + percentage(width) + QStringLiteral("%）");
}

QString buildPage(const QString &action, int width, const QString &baseFolder)
{
    // The base ends in a slash so that downvarlo.css and the bar image resolve inside baseFolder
    // rather than in its parent.
    QString base = QUrl::fromLocalFile(baseFolder).toString(QUrl::FullyEncoded);
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    QString p;
    p += QStringLiteral("<!DOCTYPE html>\r\n<html lang=\"zh-CN\">\r\n<head>\r\n<meta charset=\"gbk\">\r\n");
    p += QStringLiteral("<base href=\"") + base + QStringLiteral("\">\r\n");
    p += QStringLiteral("<title>英语Varlo</title>\r\n<link rel=\"stylesheet\" href=\"downvarlo.css\">\r\n</head>\r\n<body>\r\n");
    p += QStringLiteral("<div class=\"sheet\">\r\n<div class=\"hero\">\r\n<div class=\"logo\">V</div>\r\n<div>\r\n"
                        "<h1>英语Varlo</h1>\r\n<p class=\"lead\">同一作者的英语学习软件：背单词、练听力、学句型，与五笔打字一样边练边记。</p>\r\n"
                        "</div>\r\n</div>\r\n");
    p += QStringLiteral("<div class=\"cards\">\r\n"
                        "<div class=\"card\"><h2>词汇记忆</h2><p>按词频分级的常用单词，配例句和中文释义，错了的词自动回到复习列表。</p></div>\r\n"
                        "<div class=\"card\"><h2>听写训练</h2><p>听一句，打一句；逐词核对拼写，标出漏词和错词。</p></div>\r\n"
                        "<div class=\"card\"><h2>句型练习</h2><p>从简单句到复合句，看中文写英文，每天十分钟也能坚持。</p></div>\r\n"
                        "</div>\r\n");
    p += QStringLiteral("<ul class=\"features\">\r\n"
                        "<li>界面与本软件一致，学完五笔接着学英语，不用重新适应。</li>\r\n"
                        "<li>安装程序约几兆大小，下载中断后可以接着下载，不必从头再来。</li>\r\n"
                        "<li>学习记录保存在本机，不需要注册，也不需要联网使用。</li>\r\n"
                        "</ul>\r\n");
    // These three ids are the ones anchorScript uses for indexes 0, 1 and 2.
    p += QStringLiteral("<div class=\"panel\">\r\n<div class=\"action\"><a ID=\"bb1\">") + action + QStringLiteral("</a></div>\r\n");
    p += QStringLiteral("<div class=\"progress\"><span class=\"track\"><a ID=\"ttb\">") + progressImage(width)
         + QStringLiteral("</a></span><span class=\"pct\"><a ID=\"tex\">") + percentText(width)
         + QStringLiteral("</a></span></div>\r\n</div>\r\n");
    p += QStringLiteral("<p class=\"note\">下载的文件保存在本机用户目录中；中断后再次打开本页会从中断处接着下载。</p>\r\n"
                        "</div>\r\n</body>\r\n</html>\r\n");
    return p;
}

namespace {
QString jsString(const QString &s)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : s) {
        const char16_t u = c.unicode();
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\') + c;
        else if (u < 0x20 || u == 0x2028 || u == 0x2029 || c == QLatin1Char('<') || c == QLatin1Char('>'))
            out += QStringLiteral("\\u%1").arg(static_cast<int>(u), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out + QLatin1Char('"');
}
} // namespace

QString anchorScript(int index, const QString &html)
{
    static const char *const ids[] = {"bb1", "ttb", "tex"};
    // Outside 0 to 2 the id is empty, so the lookup by id finds nothing and only the index-th a
    // element is tried; if(a) skips a missing one.
    const QString id = index >= 0 && index < 3 ? QString::fromLatin1(ids[index]) : QString();
    // by id first: a link inside the action text would otherwise shift the document order
    return QStringLiteral("(function(){var a=document.getElementById(%1)||document.getElementsByTagName('a')[%2];"
                          "if(a)a.innerHTML=%3;})();")
        .arg(jsString(id))
        .arg(index)
        .arg(jsString(html));
}

} // namespace kl::page
