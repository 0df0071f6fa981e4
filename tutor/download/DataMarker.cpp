#include "DataMarker.h"

namespace kl {

std::optional<QByteArray> DataMarkerScanner::feed(const QByteArray &chunk)
{
    kept_ += chunk;
    const qsizetype at = kept_.indexOf(kMarker);
    if (at < 0) {
        // the tail may hold the start of a marker split across chunks
        if (kept_.size() > kMaxKept)
            kept_ = kept_.right(kMarker.size() - 1);
        return std::nullopt;
    }
    QByteArray rest = kept_.mid(at + kMarker.size());
    kept_.clear();
    return rest;
}

} // namespace kl
