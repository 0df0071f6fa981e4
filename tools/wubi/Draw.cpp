#include "Draw.h"
namespace wubigen {
void drawPictures(const QString &, const QString &, const QList<Radical> &, const QString &, kl::wubi::Edition) {}
} // namespace wubigen
