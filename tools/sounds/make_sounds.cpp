// Synthesises the tutor's short feedback sounds as 16-bit mono WAV files.
// Usage: make_sounds <output folder>
// Everything is computed from fixed formulas and a fixed-seed noise source, so the output is the
// same byte for byte on every run.
#include "Wav.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

using Samples = std::vector<double>;

// Deterministic white noise in [-1, 1].
struct Noise {
    uint32_t state;
    explicit Noise(uint32_t seed) : state(seed) {}
    double next()
    {
        state = state * 1664525u + 1013904223u;
        return double(state >> 8) / double(1u << 23) - 1.0;
    }
};

int samplesFor(double seconds) { return int(seconds * kRate + 0.5); }

// Attack-decay envelope: linear rise over attack seconds, exponential fall with time constant decay.
double envelope(double t, double attack, double decay)
{
    if (t < attack)
        return t / attack;
    return std::exp(-(t - attack) / decay);
}

// Adds a tone whose frequency glides from f0 to f1, with a few harmonics.
void addTone(Samples &s, double start, double length, double f0, double f1, double amp, double attack,
             double decay, std::vector<double> harmonics = {1.0})
{
    const int first = samplesFor(start);
    const int n = samplesFor(length);
    if (int(s.size()) < first + n)
        s.resize(first + n, 0.0);
    double phase = 0.0;
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / kRate;
        const double f = f0 + (f1 - f0) * (t / length);
        phase += 2 * kPi * f / kRate;
        double v = 0.0;
        for (size_t h = 0; h < harmonics.size(); ++h)
            v += harmonics[h] * std::sin(phase * double(h + 1));
        // A short fade at the very end avoids a click when the envelope has not yet reached zero.
        const double tail = std::min(1.0, double(n - i) / (0.004 * kRate));
        s[first + i] += amp * envelope(t, attack, decay) * v * tail;
    }
}

// Adds low-passed noise; the cutoff glides from c0 to c1 (Hz), giving the body of a burst.
void addNoise(Samples &s, double start, double length, double c0, double c1, double amp, double attack,
              double decay, uint32_t seed)
{
    const int first = samplesFor(start);
    const int n = samplesFor(length);
    if (int(s.size()) < first + n)
        s.resize(first + n, 0.0);
    Noise noise(seed);
    double y1 = 0.0, y2 = 0.0;
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / kRate;
        const double cutoff = c0 + (c1 - c0) * (t / length);
        const double a = 1.0 - std::exp(-2 * kPi * cutoff / kRate);
        // Two one-pole stages: a gentler, rounder rumble than a single stage.
        y1 += a * (noise.next() - y1);
        y2 += a * (y1 - y2);
        const double tail = std::min(1.0, double(n - i) / (0.01 * kRate));
        s[first + i] += amp * envelope(t, attack, decay) * y2 * tail * 2.5;
    }
}

bool writeWav(const std::string &path, const Samples &s)
{
    double peak = 0.0;
    for (double v : s)
        peak = std::max(peak, std::fabs(v));
    // Normalise to a comfortable level, below full scale.
    const double scale = peak > 0 ? 0.7 / peak : 0.0;
    std::vector<int16_t> pcm;
    pcm.reserve(s.size());
    for (double v : s) {
        long q = std::lround(v * scale * 32767.0);
        q = std::max(-32768L, std::min(32767L, q));
        pcm.push_back(int16_t(q));
    }
    const std::vector<uint8_t> out = kl::monoWav16(pcm, kRate);
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    return std::fclose(f) == 0 && ok;
}

double midiHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

struct Sound {
    const char *name;
    std::function<void(Samples &)> make;
};

// The article window's judging of each character.
std::vector<Sound> articleSounds()
{
    return {
        // Character typed right: a light, bright tick.
        {"wbcsright.WAV",
         [](Samples &s) {
             addTone(s, 0, 0.09, midiHz(88), midiHz(88), 1.0, 0.002, 0.025, {1.0, 0.3, 0.1});
             addNoise(s, 0, 0.02, 6000, 3000, 0.25, 0.001, 0.004, 11);
         }},
        // Character typed wrong: a low, dull thud with a falling pitch.
        {"wbcswrong.WAV",
         [](Samples &s) { addTone(s, 0, 0.2, midiHz(50), midiHz(45), 1.0, 0.004, 0.06, {1.0, 0.5, 0.35, 0.2}); }},
    };
}

// Tabs, buttons and answers of the practice window.
std::vector<Sound> practiceSounds()
{
    return {
        // Pointer over a lesson tab: a soft short blip.
        {"label1.wav",
         [](Samples &s) { addTone(s, 0, 0.07, midiHz(81), midiHz(84), 1.0, 0.004, 0.02, {1.0, 0.15}); }},
        // Right answer / new strip in the practice window: a rising two-note chime.
        {"label3.wav",
         [](Samples &s) {
             addTone(s, 0, 0.25, midiHz(84), midiHz(84), 0.8, 0.003, 0.07, {1.0, 0.2, 0.08});
             addTone(s, 0.07, 0.3, midiHz(88), midiHz(88), 0.8, 0.003, 0.09, {1.0, 0.2, 0.08});
         }},
        // Wrong answer in the practice window: two falling buzzy notes.
        {"wrong.wav",
         [](Samples &s) {
             addTone(s, 0, 0.14, midiHz(58), midiHz(57), 0.8, 0.005, 0.08, {1.0, 0.5, 0.33, 0.25, 0.2});
             addTone(s, 0.13, 0.2, midiHz(54), midiHz(52), 0.8, 0.005, 0.09, {1.0, 0.5, 0.33, 0.25, 0.2});
         }},
        // Mouse button on a tab: a quick rising three-note arpeggio.
        {"music11.wav",
         [](Samples &s) {
             const double notes[] = {72, 76, 79};
             for (int i = 0; i < 3; ++i)
                 addTone(s, 0.05 * i, 0.2, midiHz(notes[i]), midiHz(notes[i]), 0.7, 0.003, 0.06, {1.0, 0.25});
         }},
        // Sub-option button: a round pop.
        {"option.wav",
         [](Samples &s) { addTone(s, 0, 0.08, midiHz(70), midiHz(82), 1.0, 0.002, 0.02, {1.0, 0.1}); }},
        // Hint button pressed: a woody knock.
        {"Command1.wav",
         [](Samples &s) {
             addTone(s, 0, 0.12, midiHz(67), midiHz(64), 1.0, 0.001, 0.025, {1.0, 0.0, 0.4, 0.0, 0.2});
             addNoise(s, 0, 0.03, 3000, 1500, 0.3, 0.001, 0.006, 23);
         }},
    };
}

// The four explosions of the article window, each of its own size and colour.
std::vector<Sound> explosionSounds()
{
    return {
        {"bao1.wav",
         [](Samples &s) {
             addNoise(s, 0, 0.45, 2500, 300, 1.0, 0.002, 0.12, 101);
             addTone(s, 0, 0.3, 90, 45, 0.5, 0.002, 0.1);
         }},
        {"bao2.wav",
         [](Samples &s) {
             addNoise(s, 0, 0.7, 1200, 150, 1.0, 0.004, 0.2, 202);
             addTone(s, 0, 0.5, 70, 35, 0.6, 0.003, 0.18);
         }},
        {"bao3.wav",
         [](Samples &s) {
             addNoise(s, 0, 0.3, 5000, 1500, 1.0, 0.001, 0.06, 303);
             addNoise(s, 0.08, 0.3, 3000, 800, 0.6, 0.001, 0.06, 304);
         }},
        {"bao4.wav",
         [](Samples &s) {
             addNoise(s, 0, 0.9, 800, 100, 1.0, 0.01, 0.3, 404);
             addTone(s, 0, 0.8, 55, 30, 0.7, 0.01, 0.3);
             addNoise(s, 0.15, 0.4, 2500, 600, 0.4, 0.002, 0.08, 405);
         }},
    };
}

// The fingering window and the English test.
std::vector<Sound> drillSounds()
{
    return {
        // Fingering window, key right: a clear bell.
        {"zflxright.WAV",
         [](Samples &s) {
             addTone(s, 0, 0.45, midiHz(83), midiHz(83), 1.0, 0.002, 0.14, {1.0, 0.0, 0.25, 0.0, 0.1});
         }},
        // English test, letter right: a tick a little lower and softer than the article window's.
        {"zfcsright.WAV",
         [](Samples &s) {
             addTone(s, 0, 0.08, midiHz(83), midiHz(83), 1.0, 0.002, 0.02, {1.0, 0.2});
             addNoise(s, 0, 0.015, 4000, 2500, 0.2, 0.001, 0.004, 37);
         }},
        // English test, letter wrong: a short nasal buzz.
        {"zfcswrong.WAV",
         [](Samples &s) { addTone(s, 0, 0.18, midiHz(47), midiHz(46), 1.0, 0.003, 0.07, {1.0, 0.7, 0.5, 0.4, 0.3, 0.2}); }},
    };
}

const std::vector<Sound> &sounds()
{
    static const std::vector<Sound> list = [] {
        std::vector<Sound> all;
        for (auto group : {articleSounds, practiceSounds, explosionSounds, drillSounds}) {
            const std::vector<Sound> part = group();
            all.insert(all.end(), part.begin(), part.end());
        }
        return all;
    }();
    return list;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sounds <output folder>\n");
        return 2;
    }
    const std::string dir = argv[1];
    for (const Sound &sound : sounds()) {
        Samples s;
        sound.make(s);
        // A few milliseconds of silence after the sound keep the end soft on every output.
        s.resize(s.size() + samplesFor(0.01), 0.0);
        if (!writeWav(dir + "/" + sound.name, s)) {
            std::fprintf(stderr, "make_sounds: cannot write %s/%s\n", dir.c_str(), sound.name);
            return 1;
        }
    }
    return 0;
}
