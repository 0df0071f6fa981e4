#pragma once
// The server's text before the file data, read up to the data marker ("ddddddd~-~"): what arrives
// is split into chunks anywhere, the marker included, and a server that never sends the marker
// must not make us keep what it sends.
#include <QByteArray>
#include <optional>

namespace kl {

class DataMarkerScanner {
public:
    static inline const QByteArray kMarker = QByteArrayLiteral("ddddddd~-~");
    // Text kept while waiting for the marker; anything beyond is noise and only its tail is kept.
    static constexpr qsizetype kMaxKept = 64 * 1024;

    // The bytes after the marker once it has arrived in this chunk (possibly none), nullopt while
    // it has not.
    std::optional<QByteArray> feed(const QByteArray &chunk);
    void reset() { kept_.clear(); }
    qsizetype keptBytes() const { return kept_.size(); }

private:
    QByteArray kept_;
};

} // namespace kl
