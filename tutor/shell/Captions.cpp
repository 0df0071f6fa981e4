#include "Captions.h"

#include "FrameLogic.h"

namespace kl {

QString windowCaption(int index, const QString &wboption, const QString &designed)
{
    if (index == kArticle) {
        if (wboption == QStringLiteral("0"))
            return kTitlePrefix + QStringLiteral("（当前设置:五笔86版）   F1编码  F2键盘  按PageUp前页，按PageDown后页");
        if (wboption == QStringLiteral("1"))
            return kTitlePrefix + QStringLiteral("（当前设置:五笔98版）   F1编码  F2键盘  按PageUp前页，按PageDown后页");
        return designed.isEmpty() ? kTitlePrefix : designed;
    }
    if (wboption == QStringLiteral("0"))
        return kTitlePrefix + QStringLiteral("（当前设置:五笔86版）　★★★★★五星级打字教学软件！");
    return kTitlePrefix + QStringLiteral("（当前设置:五笔98版）　★★★★★五星级打字教学软件！");
}

} // namespace kl
