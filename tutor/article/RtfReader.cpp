#include "RtfReader.h"

#include "TextCodec.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace kl {

bool isRtf(const QByteArray &bytes)
{
    return bytes.startsWith("{\\rtf");
}

namespace {

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool skippedDestination(const QByteArray &word)
{
    static const char *const names[] = {"fonttbl", "colortbl", "stylesheet", "info", "pict", "object",
                                        "header", "footer", "headerl", "headerr", "footerl", "footerr",
                                        "footnote", "listtable", "listoverridetable", "rsidtbl",
                                        "generator", "xmlnstbl", "themedata", "colorschememapping",
                                        "latentstyles", "datastore", "fldinst", "bkmkstart", "bkmkend"};
    for (const char *n : names)
        if (word == n)
            return true;
    return false;
}

struct Group {
    bool skip = false;
    int ucSkip = 1;   // characters that stand in for a \uN in readers that cannot read it
};

// Named characters written as control words.
struct NamedChar {
    const char *word;
    char16_t c;
};
constexpr NamedChar kNamedChars[] = {{"emdash", 0x2014}, {"endash", 0x2013},    {"lquote", 0x2018},
                                     {"rquote", 0x2019}, {"ldblquote", 0x201C}, {"rdblquote", 0x201D},
                                     {"bullet", 0x2022}};

class Reader {
public:
    explicit Reader(const QByteArray &in) : in_(in) {}

    QString run()
    {
        stack_.push_back(Group{});
        while (i_ < in_.size()) {
            const char c = in_.at(i_++);
            if (c == '{')
                openGroup();
            else if (c == '}')
                closeGroup();
            else if (c == '\\')
                readControl();
            else if (c != '\r' && c != '\n')
                addTextByte(c);
        }
        flush();
        // A document ends with a paragraph mark of its own; its plain text does not.
        while (out_.endsWith(QStringLiteral("\r\n")))
            out_.chop(2);
        return out_;
    }

private:
    // A group starts with the state of the one around it.
    void openGroup()
    {
        const Group outer = stack_.back();
        stack_.push_back(outer);
    }

    void closeGroup()
    {
        if (stack_.size() > 1)
            stack_.pop_back();
        pendingSkip_ = 0;
    }

    // A byte of text, unless it is one of the fallback characters after a \uN.
    void addTextByte(char c)
    {
        if (pendingSkip_ > 0)
            --pendingSkip_;
        else
            addByte(c);
    }

    // After a backslash: a byte in hex, a control symbol or a control word.
    void readControl()
    {
        if (i_ >= in_.size())
            return;
        const char d = in_.at(i_);
        if (d == '\'') {
            readHexByte();
        } else if (!isLetter(d)) {
            ++i_;
            controlSymbol(d);
        } else {
            readControlWord();
        }
    }

    // \'xx: one byte of the document's code page.
    void readHexByte()
    {
        const qsizetype n = in_.size();
        if (i_ + 2 >= n) {
            i_ = n;
            return;
        }
        bool ok = false;
        const int v = QByteArray(in_.constData() + i_ + 1, 2).toInt(&ok, 16);
        i_ += 3;
        if (ok)
            addTextByte(static_cast<char>(v));
    }

    void controlSymbol(char d)
    {
        if (d == '*')
            stack_.back().skip = true;
        else if (d == '\\' || d == '{' || d == '}')
            addTextByte(d);
        else if (d == '~')
            addChar(QChar(0x00A0));
        else if (d == '_')
            addChar(QChar(0x2011));
        else if (d == '\r' || d == '\n')
            addLineBreak();
    }

    // A control word: letters (at most 32), an optional signed number (its first ten digits
    // count) and the space that ends it.
    void readControlWord()
    {
        const qsizetype n = in_.size();
        const qsizetype start = i_;
        while (i_ < n && isLetter(in_.at(i_)) && i_ - start < 32)
            ++i_;
        const QByteArray word = in_.mid(start, i_ - start);
        bool neg = false;
        if (i_ < n && in_.at(i_) == '-') {
            neg = true;
            ++i_;
        }
        std::optional<long long> param;
        int digits = 0;
        while (i_ < n && isDigit(in_.at(i_))) {
            if (digits < 10)
                param = param.value_or(0) * 10 + (in_.at(i_) - '0');
            ++digits;
            ++i_;
        }
        if (neg && param)
            param = -*param;
        if (i_ < n && in_.at(i_) == ' ')
            ++i_;
        controlWord(word, param);
    }

    void controlWord(const QByteArray &word, std::optional<long long> param)
    {
        if (skippedDestination(word)) {
            stack_.back().skip = true;
        } else if (word == "par" || word == "line" || word == "row") {
            addLineBreak();
        } else if (word == "tab" || word == "cell") {
            addChar(QChar('\t'));
        } else if (word == "uc" && param) {
            stack_.back().ucSkip = static_cast<int>(std::clamp<long long>(*param, 0, 8));
        } else if (word == "u" && param) {
            const long long v = *param < 0 ? *param + 65536 : *param;
            if (v >= 0 && v <= 0xFFFF)
                addChar(QChar(static_cast<char16_t>(v)));
            pendingSkip_ = stack_.back().ucSkip;
        } else {
            for (const NamedChar &nc : kNamedChars)
                if (word == nc.word)
                    addChar(QChar(nc.c));
        }
    }

private:
    bool skipping() const { return stack_.back().skip; }
    void addByte(char b)
    {
        if (!skipping())
            bytes_.append(b);
    }
    void addChar(QChar c)
    {
        if (skipping())
            return;
        flush();
        out_ += c;
    }
    void addLineBreak()
    {
        if (skipping())
            return;
        flush();
        out_ += QStringLiteral("\r\n");
    }
    void flush()
    {
        if (!bytes_.isEmpty()) {
            out_ += fromGbk(bytes_);
            bytes_.clear();
        }
    }

    const QByteArray &in_;
    qsizetype i_ = 0;
    int pendingSkip_ = 0;   // fallback characters still to drop after a \uN
    std::vector<Group> stack_;
    QByteArray bytes_;
    QString out_;
};

} // namespace

QString rtfToPlainText(const QByteArray &rtf)
{
    return Reader(rtf).run();
}

} // namespace kl
