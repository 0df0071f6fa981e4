#include "DownVarlo.h"

namespace kl {

DownVarlo::DownVarlo(QWidget *parent) : MainFrame(kDownVarlo, Body::DownloadPage, QStringLiteral("downvarlo.htm"), QStringLiteral(""), parent)
{
}

} // namespace kl
