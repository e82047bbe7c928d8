// Shared pieces of the picture generator: a floating-point canvas, a small
// deterministic noise toolkit, palette quantising and the BMP/PNG writers.
#pragma once

#include <QColor>
#include <QImage>
#include <QString>

#include <cstdint>
#include <vector>

namespace picgen {

struct Rgb {
    float r = 0, g = 0, b = 0;
};

inline Rgb operator+(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
inline Rgb operator-(Rgb a, Rgb b) { return {a.r - b.r, a.g - b.g, a.b - b.b}; }
inline Rgb operator*(Rgb a, float k) { return {a.r * k, a.g * k, a.b * k}; }
inline Rgb mix(Rgb a, Rgb b, float t) { return a + (b - a) * t; }
inline Rgb rgb(int r, int g, int b) { return {float(r), float(g), float(b)}; }

// A picture in floating point, values 0..255; row 0 is the top row.
struct Canvas {
    int w = 0, h = 0;
    std::vector<Rgb> px;
    Canvas(int width, int height) : w(width), h(height), px(size_t(width) * size_t(height)) {}
    Rgb& at(int x, int y) { return px[size_t(y) * size_t(w) + size_t(x)]; }
    const Rgb& at(int x, int y) const { return px[size_t(y) * size_t(w) + size_t(x)]; }
};

Canvas fromImage(const QImage& image);
QImage toImage(const Canvas& canvas);

// Deterministic noise; the same arguments give the same value on every run.
uint32_t hash2(int x, int y, uint32_t seed);
double rand01(int x, int y, uint32_t seed);
double valueNoise(double x, double y, uint32_t seed);
double fbm(double x, double y, int octaves, uint32_t seed);
double smoothstep(double e0, double e1, double x);

// Small sequential generator for placing things (fibres, joints ...).
class Rng {
public:
    explicit Rng(uint32_t seed) : m_state(seed * 2654435761u + 1u) {}
    uint32_t next();
    double uniform(double lo, double hi);

private:
    uint32_t m_state;
};

// An 8-bit picture: one palette index per pixel, row 0 on top.
struct Indexed {
    int w = 0, h = 0;
    std::vector<QRgb> palette;
    std::vector<uint8_t> index;
};

// Reduces the canvas to exactly `colours` palette entries (median cut refined
// by a few k-means rounds) and maps it with Floyd-Steinberg dithering.
Indexed quantise(const Canvas& canvas, int colours);

bool writeBmp8(const QString& path, const Indexed& picture);
bool writeBmp24(const QString& path, const Canvas& canvas);
bool writePng(const QString& path, const QImage& image);

// The pictures.
Canvas background1();
Canvas background2();
Canvas background3();
Canvas background4();
Canvas background5();
Canvas splash();

QImage toolbarImage(int number); // 1..9
QImage cardFile();
QImage windowIcon(int size); // 32 or 16
QImage tipIcon();

} // namespace picgen
