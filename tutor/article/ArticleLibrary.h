#pragma once
// Where the article of the article window comes from: the four books, the fifty-article file
// "textstr.dll", and text or rich-text files the user picks; and the stored choice
// ("form2"/"bookname") that reopens the window on the same article.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace kl::articles {

inline constexpr int kLibrarySize = 50;

// The fifty entries of the article menu, "01 …" to "50 …", in the order of textstr.dll.
const QStringList &menuCaptions();

// Digits and decimal points of the numeric-keypad competition text (string resource 236).
const QString &digitText();

// One record of textstr.dll.
struct LibraryRecord {
    QByteArray title;
    QByteArray article;   // a document: rich text or plain GBK text
};

// Reads textstr.dll. Always gives kLibrarySize records; records that are missing or damaged
// (a bad dimension count, a length running past the end) are empty, as is everything after the
// first damage.
std::vector<LibraryRecord> parseTextstr(const QByteArray &data);
// Whether textstr.dll's bytes hold all fifty records, each with a title and an article.
bool textstrIntact(const QByteArray &data);
// Writes records in the same format (at most kLibrarySize of them).
QByteArray writeTextstr(const std::vector<LibraryRecord> &records);

// Plain text of a document's bytes: rich text when it starts like one; otherwise UTF-8 when the
// bytes are valid UTF-8, UTF-16 with a byte-order mark, GBK in all other cases. Every line break
// (CR LF, CR or LF) becomes one "\n": one cell, typed with Enter.
QString documentText(const QByteArray &bytes);

// The largest article file read; anything larger is refused rather than filling the memory.
inline constexpr qint64 kMaxArticleFileBytes = 64LL * 1024 * 1024;

// Why an article file gave no text.
enum class ArticleFileProblem { None, Missing, NotRegularFile, TooLarge, Unreadable, Empty };
struct ArticleFile {
    QString text;
    ArticleFileProblem problem = ArticleFileProblem::None;
};
// A text or rich-text file as plain text. Only regular files are read (a FIFO would block, a
// device never ends), and none above kMaxArticleFileBytes; a file whose text is empty or only
// white space is reported as empty.
ArticleFile loadArticleFile(const QString &path);
// The same, the text alone (empty on any problem).
QString loadPlainText(const QString &path);
// What to tell the user about a problem with the file at path.
QString articleFileMessage(ArticleFileProblem problem, const QString &path);

// The fifty articles, read from textstr.dll on first use and kept.
class ArticleLibrary {
public:
    explicit ArticleLibrary(QString path) : path_(std::move(path)) {}
    // Plain text of article n (0–49); empty when n is out of range or the file is missing.
    QString article(int n);
    bool loaded() const { return !records_.empty() && !records_.front().title.isEmpty(); }

private:
    QString path_;
    std::vector<LibraryRecord> records_;
};

// The stored "bookname".
struct BookChoice {
    enum Kind { Book, Library, File } kind = Book;
    int book = 0;        // Book: 0 围城, 1 窗外, 2 爱尔莎, 3 我们是
    int menuIndex = 0;   // Library: entry of the article menu
    QString path;        // File: full path of the user's file
};
BookChoice parseBookName(const QString &bookname);
// Folder the file dialog for a text of one's own opens in: the folder of the last such text when
// "bookname" names one and that folder still exists, otherwise `fallback`.
QString customArticleFolder(const QString &bookname, const QString &fallback);

inline constexpr int kBookCount = 4;
// "bookname" value of book i ("围城", "窗外", "爱尔莎", "我们是").
QString bookValue(int i);
// Its file in the program folder ("\围城.txt" …).
QString bookFile(int i);
// Caption of its selector: the title of the book in the file ("槐树巷" …); the file names stay
// so that stored "bookname" values keep working.
QString bookCaption(int i);
// "bookname" of library article n: "***" followed by n.
QString libraryValue(int n);

// The menu index a caption stands for ("12 …" → 11), or -1.
int menuIndexOfCaption(const QString &caption);

} // namespace kl::articles

namespace kl::articles {

// The text of a competition run and the page it starts on. The numeric-keypad text is the digit
// text twice; otherwise library article (code mod 50) followed by the articles after it, round
// the library once, so that a long test goes on into the next article instead of running into
// empty cells. The start page depends on the code alone and lies in the first half of the first
// article (or of the digit text): two competitors with the same code type the same text.
struct CompetitionText {
    QString text;
    int startPage = 0;
};
CompetitionText competitionText(ArticleLibrary &library, qint64 code, bool digits);
// The most characters a fixed-length competition can ask for, whatever the code: the shortest
// stretch from a start page to the end of the text.
qint64 competitionCapacity(ArticleLibrary &library, bool digits);

} // namespace kl::articles
