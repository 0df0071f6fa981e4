// Turns our melody note lists into standard MIDI files for the background music.
// Usage: make_music <melody folder> <output folder>
//
// A note list is a UTF-8 text file:
//   # comment (from a '#' that begins a word to the end of the line)
//   title <text>          shown nowhere, stored as the track name
//   file <name.mid>       output file name
//   tempo <quarter notes per minute>
//   unit <n>              a duration of 1 is a 1/n note (8: eighths, 16: sixteenths)
//   bar <units>           length of a bar; every bar of every voice is checked against it
//   repeat <count>        the whole piece is played this many times
//   voice <name> program <p1> [<p2> ...] velocity <v>
//   ... then the notes of that voice until the next "voice" line:
//   E5:2  a note and its duration in units (the duration carries over when left out: "E5")
//   r:4   a rest;  C3+E3+G3:8  a chord;  |  a bar line (checked)
// With several programs the voice changes instrument on each repeat, so the repeats differ.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kTicksPerQuarter = 480;

struct Event {
    int ticks; // start, in units
    int length;
    std::vector<int> notes; // empty: rest
};

struct VoiceList {
    std::string name;
    std::vector<int> programs;
    int velocity = 80;
    std::vector<Event> events;
    int totalUnits = 0;
};

struct Piece {
    std::string title, file;
    int tempo = 90, unit = 8, bar = 8, repeat = 1;
    std::vector<VoiceList> voices;
};

[[noreturn]] void fail(const std::string &where, const std::string &what)
{
    std::fprintf(stderr, "make_music: %s: %s\n", where.c_str(), what.c_str());
    std::exit(1);
}

int parsePitch(const std::string &tok, const std::string &where)
{
    static const std::map<char, int> base = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5}, {'G', 7}, {'A', 9}, {'B', 11}};
    if (tok.empty() || !base.count(tok[0]))
        fail(where, "bad note '" + tok + "'");
    int semis = base.at(tok[0]);
    size_t i = 1;
    while (i < tok.size() && (tok[i] == '#' || tok[i] == 'b')) {
        semis += tok[i] == '#' ? 1 : -1;
        ++i;
    }
    if (i >= tok.size())
        fail(where, "note without octave '" + tok + "'");
    int octave = 0;
    try {
        size_t used = 0;
        octave = std::stoi(tok.substr(i), &used);
        if (used != tok.size() - i)
            fail(where, "bad octave in '" + tok + "'");
    } catch (...) {
        fail(where, "bad octave in '" + tok + "'");
    }
    const int midi = (octave + 1) * 12 + semis;
    if (midi < 0 || midi > 127)
        fail(where, "note out of range '" + tok + "'");
    return midi;
}

// A comment starts at a '#' that begins a word ("D#5" is a note); a title keeps its '#'.
void stripComment(std::string &line)
{
    if (line.rfind("title", 0) == 0)
        return;
    for (size_t i = 0; i < line.size(); ++i)
        if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) {
            line.erase(i);
            return;
        }
}

// The rest of a "voice" line: its name, programs and velocity.
VoiceList readVoiceHeader(std::istringstream &ls, const std::string &where)
{
    VoiceList v;
    ls >> v.name;
    std::string key;
    while (ls >> key) {
        if (key == "program") {
            int prog;
            while (ls >> prog)
                v.programs.push_back(prog);
            ls.clear();
        } else if (key == "velocity") {
            ls >> v.velocity;
        } else {
            fail(where, "unknown voice key '" + key + "'");
        }
    }
    if (v.programs.empty())
        v.programs.push_back(0);
    return v;
}

// Reads the note lines of one voice, carrying the last duration and the start of the open bar
// from line to line.
class NoteReader {
public:
    explicit NoteReader(VoiceList &voice) : v_(voice) {}

    void readLine(std::istringstream &ls, int barUnits, const std::string &where)
    {
        std::string tok;
        while (ls >> tok) {
            if (tok == "|")
                closeBar(barUnits, where);
            else
                addEvent(tok, where);
        }
    }

private:
    void closeBar(int barUnits, const std::string &where)
    {
        if (v_.totalUnits - barStart_ != barUnits)
            fail(where, "bar " + std::to_string(v_.totalUnits / barUnits + 1) + " of voice " + v_.name + " has "
                            + std::to_string(v_.totalUnits - barStart_) + " units");
        barStart_ = v_.totalUnits;
    }

    // "E5:2", "E5" (the duration carries over), "r:4" (a rest), "C3+E3+G3:8" (a chord).
    void addEvent(const std::string &tok, const std::string &where)
    {
        std::string notes = tok;
        if (auto colon = tok.find(':'); colon != std::string::npos) {
            notes = tok.substr(0, colon);
            try {
                lastDur_ = std::stoi(tok.substr(colon + 1));
            } catch (...) {
                fail(where, "bad duration in '" + tok + "'");
            }
        }
        if (lastDur_ <= 0)
            fail(where, "no duration for '" + tok + "'");
        Event e{v_.totalUnits, lastDur_, {}};
        if (notes != "r") {
            std::istringstream ns(notes);
            std::string one;
            while (std::getline(ns, one, '+'))
                e.notes.push_back(parsePitch(one, where));
        }
        v_.events.push_back(e);
        v_.totalUnits += lastDur_;
    }

    VoiceList &v_;
    int lastDur_ = 0;
    int barStart_ = 0;
};

// Every voice as long as the first, and ending on a bar line.
void checkVoicesAgree(const Piece &p, const fs::path &path)
{
    if (p.file.empty() || p.voices.empty())
        fail(path.string(), "needs a file name and at least one voice");
    for (const VoiceList &v : p.voices) {
        if (v.totalUnits != p.voices[0].totalUnits)
            fail(path.string(), "voice " + v.name + " is " + std::to_string(v.totalUnits) + " units long, voice "
                                    + p.voices[0].name + " " + std::to_string(p.voices[0].totalUnits));
        if (v.totalUnits % p.bar != 0)
            fail(path.string(), "voice " + v.name + " ends inside a bar");
    }
}

Piece readPiece(const fs::path &path)
{
    std::ifstream in(path);
    if (!in)
        fail(path.string(), "cannot read");
    Piece p;
    std::optional<NoteReader> notes; // of the voice being read
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        const std::string where = path.filename().string() + ":" + std::to_string(lineNo);
        stripComment(line);
        std::istringstream ls(line);
        std::string word;
        if (!(ls >> word))
            continue;
        if (word == "title") {
            std::getline(ls, p.title);
            p.title.erase(0, p.title.find_first_not_of(' '));
        } else if (word == "file") {
            ls >> p.file;
        } else if (word == "tempo") {
            ls >> p.tempo;
        } else if (word == "unit") {
            ls >> p.unit;
        } else if (word == "bar") {
            ls >> p.bar;
        } else if (word == "repeat") {
            ls >> p.repeat;
        } else if (word == "voice") {
            notes.reset();
            p.voices.push_back(readVoiceHeader(ls, where));
        } else {
            if (p.voices.empty())
                fail(where, "notes before the first voice");
            if (!notes)
                notes.emplace(p.voices.back());
            ls.clear();
            ls.seekg(0);
            notes->readLine(ls, p.bar, where);
        }
    }
    checkVoicesAgree(p, path);
    return p;
}

class TrackWriter {
public:
    void delta(uint32_t d)
    {
        uint8_t buf[5];
        int n = 0;
        buf[n++] = d & 0x7f;
        while (d >>= 7)
            buf[n++] = 0x80 | (d & 0x7f);
        while (n)
            bytes.push_back(buf[--n]);
    }
    void event(uint32_t at, std::initializer_list<uint8_t> data)
    {
        delta(at - now);
        now = at;
        bytes.insert(bytes.end(), data);
    }
    void meta(uint32_t at, uint8_t type, const std::string &text)
    {
        delta(at - now);
        now = at;
        bytes.push_back(0xff);
        bytes.push_back(type);
        delta(uint32_t(text.size()));
        bytes.insert(bytes.end(), text.begin(), text.end());
    }
    std::vector<uint8_t> bytes;
    uint32_t now = 0;
};

void put32(std::vector<uint8_t> &out, uint32_t v)
{
    for (int i = 3; i >= 0; --i)
        out.push_back(uint8_t(v >> (8 * i)));
}

void put16(std::vector<uint8_t> &out, uint16_t v)
{
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
}

void appendTrack(std::vector<uint8_t> &out, TrackWriter &t, uint32_t endTicks)
{
    t.delta(endTicks > t.now ? endTicks - t.now : 0);
    t.bytes.insert(t.bytes.end(), {0xff, 0x2f, 0x00});
    out.insert(out.end(), {'M', 'T', 'r', 'k'});
    put32(out, uint32_t(t.bytes.size()));
    out.insert(out.end(), t.bytes.begin(), t.bytes.end());
}

// Returns the length in seconds.
double writeMidi(const Piece &p, const fs::path &out)
{
    const int ticksPerUnit = kTicksPerQuarter * 4 / p.unit;
    const uint32_t pieceTicks = uint32_t(p.voices[0].totalUnits * ticksPerUnit);
    std::vector<uint8_t> file = {'M', 'T', 'h', 'd'};
    put32(file, 6);
    put16(file, 1);
    put16(file, uint16_t(p.voices.size() + 1));
    put16(file, kTicksPerQuarter);

    TrackWriter conductor;
    conductor.meta(0, 0x03, p.title);
    const uint32_t usPerQuarter = uint32_t(60000000 / p.tempo);
    conductor.event(0, {0xff, 0x51, 0x03, uint8_t(usPerQuarter >> 16), uint8_t(usPerQuarter >> 8), uint8_t(usPerQuarter)});
    // A short breath of silence closes the piece before the next one starts.
    const uint32_t endTicks = pieceTicks * uint32_t(p.repeat) + kTicksPerQuarter * 2;
    appendTrack(file, conductor, endTicks);

    for (size_t vi = 0; vi < p.voices.size(); ++vi) {
        const VoiceList &v = p.voices[vi];
        // Channel 9 is the percussion channel in General MIDI: skip it.
        const uint8_t ch = uint8_t(vi >= 9 ? vi + 1 : vi);
        TrackWriter t;
        t.meta(0, 0x03, v.name);
        t.event(0, {uint8_t(0xb0 | ch), 7, 100});  // channel volume
        t.event(0, {uint8_t(0xb0 | ch), 91, 40});  // a little reverb
        t.event(0, {uint8_t(0xb0 | ch), 10, uint8_t(vi == 0 ? 64 : (vi % 2 ? 52 : 76))});
        for (int r = 0; r < p.repeat; ++r) {
            const uint32_t base = pieceTicks * uint32_t(r);
            const int program = v.programs[size_t(r) % v.programs.size()];
            t.event(base, {uint8_t(0xc0 | ch), uint8_t(program)});
            for (const Event &e : v.events) {
                if (e.notes.empty())
                    continue;
                const uint32_t on = base + uint32_t(e.ticks * ticksPerUnit);
                // Slightly detached, so that repeated notes are heard as repeated.
                const uint32_t len = uint32_t(e.length * ticksPerUnit);
                const uint32_t off = on + std::max<uint32_t>(len - std::min<uint32_t>(len / 10, 40), 1);
                // Downbeats a little stronger than the rest.
                const int accent = (e.ticks % p.bar == 0) ? 8 : 0;
                const uint8_t vel = uint8_t(std::clamp(v.velocity + accent, 1, 127));
                for (int n : e.notes)
                    t.event(on, {uint8_t(0x90 | ch), uint8_t(n), vel});
                for (int n : e.notes)
                    t.event(off, {uint8_t(0x80 | ch), uint8_t(n), 0});
            }
        }
        appendTrack(file, t, endTicks);
    }

    std::ofstream os(out, std::ios::binary | std::ios::trunc);
    os.write(reinterpret_cast<const char *>(file.data()), std::streamsize(file.size()));
    if (!os)
        fail(out.string(), "cannot write");
    return double(endTicks) / kTicksPerQuarter * 60.0 / p.tempo;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_music <melody folder> <output folder>\n");
        return 2;
    }
    std::vector<fs::path> inputs;
    for (const auto &entry : fs::directory_iterator(argv[1]))
        if (entry.path().extension() == ".txt")
            inputs.push_back(entry.path());
    std::sort(inputs.begin(), inputs.end());
    fs::create_directories(argv[2]);
    for (const fs::path &in : inputs) {
        const Piece p = readPiece(in);
        const double seconds = writeMidi(p, fs::path(argv[2]) / p.file);
        // Background music that ends after a few bars is not worth switching on.
        if (seconds < 60.0)
            fail(in.string(), "only " + std::to_string(seconds) + " s long; give it more repeats");
    }
    return 0;
}
