#pragma once
// The small files of the download page: the server address, the installer description and the
// download records. Everything here arrives from the network or from a file another run left
// behind, so every reader checks what it takes before anyone uses it.
#include <QByteArray>
#include <QString>
#include <QVector>
#include <optional>

namespace kl {

// File names in the download folder.
inline const QString kAddressFile = QStringLiteral("wbvarloipport.txt");
inline const QString kDescriptionFile = QStringLiteral("varlodownwblist.txt");
inline const QString kRecordsFile = QStringLiteral("wbvarlodownold.txt");
inline const QString kPageFile = QStringLiteral("wbvarlo.htm");
inline const QString kInstallerName = QStringLiteral("varlosetup.exe");

// Largest installer we agree to fetch. The size field allows ten digits; anything near that is
// a damaged or hostile description, not an installer.
constexpr qint64 kMaxInstallerSize = qint64(1) << 30;

// Field widths of the description and of a download record.
constexpr int kNameWidth = 30;
constexpr int kSizeWidth = 10;
constexpr int kStampWidth = 20;
constexpr int kPositionWidth = 10;
constexpr int kRecordWidth = kNameWidth + kSizeWidth + kStampWidth + kPositionWidth; // 70

// `text` left-aligned in `width` characters, cut when longer.
QString padField(const QString &text, int width);

struct ServerAddress {
    QString host;
    quint16 port = 0;
};

// "seip:" + host (15 characters) ... "port:" + number (6 characters). The server listens 222
// above the number written in the file. nullopt when either part is missing or unusable.
std::optional<ServerAddress> parseServerAddress(const QByteArray &bytes);

struct InstallerDescription {
    QString name;  // a plain file name, checked by isSafeFileName
    qint64 size = 0;
    QString stamp; // trimmed
};

// "File-Name:" (any case) followed by name (30), size (10) and stamp (20). On refusal `error`
// says why in words for the page.
std::optional<InstallerDescription> parseDescription(const QByteArray &bytes, QString *error = nullptr);

// A name we may create in our own folder: no folder parts, not "." or "..", no "..", no control
// or undecodable characters, not one of the page's own files, at most 30 characters.
bool isSafeFileName(const QString &name);

// A whole number field ("  123  "); nullopt unless it is digits only, after trimming.
std::optional<qint64> parseNumberField(const QString &field);

struct DownloadRecord {
    QString name;     // trimmed
    qint64 size = -1; // -1: unreadable
    QString stamp;    // trimmed
    qint64 position = -1;
};

// The download records: fixed 70-character records, each preceded by CR LF, found by name
// without regard to case. Stored as GBK text.
class DownloadRecords {
public:
    // Reads the file; a missing, short or damaged file gives the records that can be read.
    static DownloadRecords load(const QString &path);
    static DownloadRecords fromText(const QString &text);
    bool save(const QString &path) const;
    QString toText() const;

    int find(const QString &name) const; // -1 when absent
    const DownloadRecord &at(int i) const { return records_[i]; }
    int count() const { return records_.size(); }
    void append(const DownloadRecord &r) { records_.append(r); }
    void replace(int i, const DownloadRecord &r) { records_[i] = r; }
    void setPosition(int i, qint64 position) { records_[i].position = position; }
    // Removes the record of `name`; false when there was none.
    bool remove(const QString &name);

    static QString recordText(const DownloadRecord &r);

private:
    QVector<DownloadRecord> records_;
};

} // namespace kl
