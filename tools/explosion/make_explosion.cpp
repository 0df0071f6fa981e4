// Draws the sixteen frames of the explosion that bursts over a character typed right: a white
// flash, a fireball that swells and cools from yellow through orange to red, sparks flung
// outwards on curved paths, and a ring of smoke that drifts up and fades. Frames are 60 × 62
// pixels (twice the sprite size) on a transparent ground, side by side in one PNG.
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int kFrames = 16;
constexpr int kW = 60;
constexpr int kH = 62;

struct Spark {
    double angle;
    double speed;   // pixels per frame at the start
    double curl;    // bend of the path
    double life;    // frames it glows
    double size;
};

struct Puff {
    double angle;
    double dist;
    double size;
    double rise;
};

double clamp01(double v)
{
    return v < 0 ? 0 : v > 1 ? 1 : v;
}

// Fire colour for a heat from 1 (white-hot) down to 0 (dark red).
QColor fire(double heat, double alpha)
{
    heat = clamp01(heat);
    int r, g, b;
    if (heat > 0.75) {
        const double t = (heat - 0.75) / 0.25;
        r = 255, g = static_cast<int>(230 + 25 * t), b = static_cast<int>(120 + 135 * t);
    } else if (heat > 0.45) {
        const double t = (heat - 0.45) / 0.3;
        r = 255, g = static_cast<int>(140 + 90 * t), b = static_cast<int>(20 + 100 * t);
    } else {
        const double t = heat / 0.45;
        r = static_cast<int>(150 + 105 * t), g = static_cast<int>(25 + 115 * t), b = static_cast<int>(10 + 10 * t);
    }
    return QColor(r, g, b, static_cast<int>(255 * clamp01(alpha)));
}

constexpr QPointF kCentre(kW / 2.0, kH / 2.0 + 2);

// Smoke: grey puffs that appear once the fire cools, rise and thin out.
void drawSmoke(QPainter &p, int f, const std::vector<Puff> &puffs)
{
    const QPointF c = kCentre;
    if (f < 4)
        return;
    const double s = (f - 4) / double(kFrames - 5);
    for (const Puff &pf : puffs) {
        const double d = pf.dist * (0.6 + 0.7 * s);
        const QPointF at(c.x() + d * std::cos(pf.angle), c.y() + d * std::sin(pf.angle) - pf.rise * s * 10);
        const double r = pf.size * (0.7 + 0.9 * s);
        const int a = static_cast<int>(190 * (1 - s) * (1 - s) * std::min(1.0, s * 4 + 0.3));
        QRadialGradient g(at, r);
        g.setColorAt(0, QColor(120, 110, 105, a));
        g.setColorAt(0.6, QColor(90, 85, 85, a * 2 / 3));
        g.setColorAt(1, QColor(70, 70, 70, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(at, r, r);
    }
}

// Fireball: a cluster of blobs that swell fast, drift apart, cool and thin out.
void drawFireball(QPainter &p, int f, const std::vector<Puff> &blobs)
{
    const QPointF c = kCentre;
    double heat;
    double alpha;
    double grow;
    if (f < 4) {
        grow = 0.35 + f * 0.2;
        heat = 1.0 - f * 0.04;
        alpha = 1.0;
    } else {
        const double s = (f - 4) / double(kFrames - 5);
        grow = 0.95 + 0.35 * s;
        heat = 0.85 - 0.85 * s;
        alpha = 1.0 - s * s * s;
    }
    if (alpha <= 0.02)
        return;
    for (size_t i = 0; i < blobs.size(); ++i) {
        const Puff &b = blobs[i];
        const double spread = f < 4 ? 0.3 + 0.2 * f : 1.0 + 0.08 * (f - 4);
        const QPointF at(c.x() + b.dist * spread * std::cos(b.angle), c.y() + b.dist * spread * std::sin(b.angle) - b.rise * std::max(0, f - 4));
        const double r = b.size * grow * (f < 4 ? 1.0 : 1.0 - 0.35 * (f - 4) / double(kFrames - 5));
        const double h = heat - 0.12 * (b.dist / 12.0);
        QRadialGradient g(at, r);
        g.setColorAt(0, fire(h + 0.2, alpha));
        g.setColorAt(0.55, fire(h, alpha * 0.95));
        g.setColorAt(0.85, fire(h - 0.35, alpha * 0.6));
        g.setColorAt(1, fire(h - 0.5, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(at, r, r);
    }
}

// Ring of the shock wave in the first frames.
void drawShockRing(QPainter &p, int f)
{
    if (f < 1 || f > 6)
        return;
    const double s = (f - 1) / 5.0;
    const double r = 10 + 22 * s;
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 240, 200, static_cast<int>(200 * (1 - s))), 3 * (1 - s) + 0.5));
    p.drawEllipse(kCentre, r, r * 0.95);
}

// Sparks: streaks along curved paths, cooling and fading.
void drawSparks(QPainter &p, int f, const std::vector<Spark> &sparks)
{
    const QPointF c = kCentre;
    for (const Spark &sp : sparks) {
        if (f > sp.life)
            continue;
        const double life = f / sp.life;
        auto pos = [&](double fr) {
            const double d = sp.speed * fr * (1.6 - 0.6 * fr / sp.life);
            const double a = sp.angle + sp.curl * fr / sp.life;
            return QPointF(c.x() + d * std::cos(a), c.y() + d * std::sin(a) + 0.25 * fr * fr / 3);
        };
        const QPointF head = pos(f + 1);
        const QPointF tail = pos(std::max(0.0, f - 0.8));
        const QColor col = fire(1.0 - life * 0.8, 1.0 - life * life);
        p.setPen(QPen(col, sp.size * (1.0 - 0.5 * life), Qt::SolidLine, Qt::RoundCap));
        p.drawLine(tail, head);
        p.setPen(Qt::NoPen);
        p.setBrush(fire(1.0, 0.9 * (1.0 - life)));
        p.drawEllipse(head, sp.size * 0.5, sp.size * 0.5);
    }
}

// White flash at the very start.
void drawFlash(QPainter &p, int f)
{
    if (f >= 3)
        return;
    const double r = 8 + f * 9;
    QRadialGradient g(kCentre, r);
    g.setColorAt(0, QColor(255, 255, 255, 255 - f * 60));
    g.setColorAt(1, QColor(255, 255, 220, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(kCentre, r, r);
}

// One frame, back to front: the smoke behind the fire, the sparks and the flash over it.
void drawFrame(QPainter &p, int f, const std::vector<Spark> &sparks, const std::vector<Puff> &puffs,
               const std::vector<Puff> &blobs)
{
    drawSmoke(p, f, puffs);
    drawFireball(p, f, blobs);
    drawShockRing(p, f);
    drawSparks(p, f, sparks);
    drawFlash(p, f);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_explosion OUT.png\n");
        return 2;
    }
    // A fixed seed: the same strip on every build.
    QRandomGenerator rng(20240611);
    std::vector<Spark> sparks;
    for (int i = 0; i < 22; ++i) {
        Spark s;
        s.angle = (i + rng.generateDouble() * 0.8) * 2 * M_PI / 22;
        s.speed = 2.2 + rng.generateDouble() * 2.2;
        s.curl = (rng.generateDouble() - 0.5) * 1.2;
        s.life = 7 + rng.generateDouble() * 8;
        s.size = 1.4 + rng.generateDouble() * 1.8;
        sparks.push_back(s);
    }
    std::vector<Puff> puffs;
    for (int i = 0; i < 9; ++i) {
        Puff pf;
        pf.angle = (i + rng.generateDouble()) * 2 * M_PI / 9;
        pf.dist = 9 + rng.generateDouble() * 9;
        pf.size = 7 + rng.generateDouble() * 5;
        pf.rise = 0.6 + rng.generateDouble() * 0.8;
        puffs.push_back(pf);
    }

    std::vector<Puff> blobs;
    blobs.push_back({0, 0, 17, 0.3});
    for (int i = 0; i < 8; ++i) {
        Puff b;
        b.angle = (i + rng.generateDouble() * 0.7) * 2 * M_PI / 8;
        b.dist = 8 + rng.generateDouble() * 6;
        b.size = 9 + rng.generateDouble() * 5;
        b.rise = 0.3 + rng.generateDouble() * 0.5;
        blobs.push_back(b);
    }

    QImage strip(kW * kFrames, kH, QImage::Format_ARGB32_Premultiplied);
    strip.fill(Qt::transparent);
    QPainter p(&strip);
    p.setRenderHint(QPainter::Antialiasing);
    for (int f = 0; f < kFrames; ++f) {
        p.save();
        p.setClipRect(f * kW, 0, kW, kH);
        p.translate(f * kW, 0);
        drawFrame(p, f, sparks, puffs, blobs);
        p.restore();
    }
    p.end();
    if (!strip.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "make_explosion: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
