// Canvas conversion, noise, palette quantising and file writers.
#include "picgen.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace picgen {

namespace {

// Rounds before clamping, so 254.6 gives 255 and -3.2 gives 0.
uint8_t clampByte(float v) { return uint8_t(std::clamp(int(std::lround(v)), 0, 255)); }

// Every step can be undone, so different inputs give different outputs. Zero maps to zero; the
// constant added in hash2 keeps x = y = seed = 0 from hashing to zero.
uint32_t mixBits(uint32_t h)
{
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return h;
}

// Left squared, since nearest only compares distances.
float dist2(const Rgb& a, const Rgb& b)
{
    const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
    // Weighted a little towards green, as the eye is.
    return 0.30f * dr * dr + 0.59f * dg * dg + 0.11f * db * db;
}

// A half-open range of the pixel vector in quantise. Splitting reorders pixels only inside the
// range, so the other boxes stay valid.
struct Box {
    size_t begin, end;
    // Squared error summed over the three channels, without the green weighting of dist2.
    double sse;
    int axis;
};

float channel(const Rgb& c, int axis) { return axis == 0 ? c.r : axis == 1 ? c.g : c.b; }

Box measure(const std::vector<Rgb>& pixels, size_t begin, size_t end)
{
    double sum[3] = {0, 0, 0}, sq[3] = {0, 0, 0};
    for (size_t i = begin; i < end; ++i) {
        for (int a = 0; a < 3; ++a) {
            const double v = channel(pixels[i], a);
            sum[a] += v;
            sq[a] += v * v;
        }
    }
    const double n = double(end - begin);
    Box box{begin, end, 0.0, 0};
    double best = -1;
    for (int a = 0; a < 3; ++a) {
        // Sum of squares minus squared sum over n: for 10 and 20 that is 500 - 900 / 2 = 50, the
        // same as 25 + 25 around the mean.
        const double var = sq[a] - sum[a] * sum[a] / n;
        box.sse += var;
        if (var > best) {
            best = var;
            box.axis = a;
        }
    }
    // An empty range has divided by zero and left NaN in sse. Zero marks ranges of fewer than two
    // pixels as not worth splitting.
    if (end - begin < 2)
        box.sse = 0;
    return box;
}

} // namespace

Canvas fromImage(const QImage& image)
{
    // After this conversion each scan line can be read as an array of QRgb.
    const QImage src = image.convertToFormat(QImage::Format_RGB32);
    Canvas c(src.width(), src.height());
    for (int y = 0; y < c.h; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        for (int x = 0; x < c.w; ++x)
            c.at(x, y) = rgb(qRed(line[x]), qGreen(line[x]), qBlue(line[x]));
    }
    return c;
}

QImage toImage(const Canvas& canvas)
{
    QImage img(canvas.w, canvas.h, QImage::Format_RGB32);
    for (int y = 0; y < canvas.h; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < canvas.w; ++x) {
            const Rgb& p = canvas.at(x, y);
            line[x] = qRgb(clampByte(p.r), clampByte(p.g), clampByte(p.b));
        }
    }
    return img;
}

uint32_t hash2(int x, int y, uint32_t seed)
{
    // y and seed are mixed before x joins in, so swapping x and y gives another hash. Negative
    // coordinates wrap modulo 2^32.
    return mixBits(uint32_t(x) * 0x9E3779B1u ^ mixBits(uint32_t(y) + seed * 0x85EBCA77u + 0x27d4eb2fu));
}

// Dividing by 2^32 keeps the result below 1 even for the largest hash.
double rand01(int x, int y, uint32_t seed) { return double(hash2(x, y, seed)) / 4294967296.0; }

double valueNoise(double x, double y, uint32_t seed)
{
    // Floor, not truncation, keeps cells even across zero: x = -0.25 lies in cell -1 at fraction
    // 0.75.
    const double fx0 = std::floor(x), fy0 = std::floor(y);
    const int xi = int(fx0), yi = int(fy0);
    const double fx = x - fx0, fy = y - fy0;
    // These weights have zero slope at 0 and 1, so neighbouring cells join without a crease.
    const double u = fx * fx * (3 - 2 * fx), v = fy * fy * (3 - 2 * fy);
    const double a = rand01(xi, yi, seed), b = rand01(xi + 1, yi, seed);
    const double c = rand01(xi, yi + 1, seed), d = rand01(xi + 1, yi + 1, seed);
    return (a + (b - a) * u) * (1 - v) + (c + (d - c) * u) * v;
}

// Needs at least one octave, as the sum is divided by the total amplitude. Three octaves give 1 +
// 0.5 + 0.25 = 1.75, which brings the result back to the range of one valueNoise call.
double fbm(double x, double y, int octaves, uint32_t seed)
{
    double sum = 0, amp = 1, norm = 0, f = 1;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * valueNoise(x * f + 17.3 * i, y * f - 9.1 * i, seed + uint32_t(i) * 101u);
        norm += amp;
        amp *= 0.5;
        f *= 2.03;
    }
    return sum / norm;
}

// The edges must differ, but e0 may be the larger, which gives a falling ramp: for (10, 0, 2), t
// is 0.8 and the result 0.896.
double smoothstep(double e0, double e1, double x)
{
    const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

uint32_t Rng::next()
{
    m_state = m_state * 1664525u + 1013904223u;
    // Only the returned value is mixed; the raw state feeds the next step.
    return mixBits(m_state);
}

double Rng::uniform(double lo, double hi) { return lo + (hi - lo) * (double(next()) / 4294967296.0); }

// Median cut supplies starting centres, k-means refines them, and dithering maps every pixel to
// the sorted table. colours must be 1 to 256, because an index is stored in one byte.
Indexed quantise(const Canvas& canvas, int colours)
{
    std::vector<Rgb> pixels = canvas.px;

    // Median cut: keep splitting the box with the largest squared error
    // across its widest channel.
    std::vector<Box> boxes{measure(pixels, 0, pixels.size())};
    while (int(boxes.size()) < colours) {
        size_t pick = 0;
        for (size_t i = 1; i < boxes.size(); ++i)
            if (boxes[i].sse > boxes[pick].sse)
                pick = i;
        // A copy, because the slot is overwritten and push_back may move the vector while the old
        // bounds are still needed.
        const Box box = boxes[pick];
        if (box.sse <= 0)
            break;
        // A positive sse implies at least two pixels, so neither half is empty: 10 to 15 splits at
        // 12 into two and three pixels. A full sort is not needed, only the partition around mid.
        const size_t mid = box.begin + (box.end - box.begin) / 2;
        std::nth_element(pixels.begin() + long(box.begin), pixels.begin() + long(mid), pixels.begin() + long(box.end),
                         [&](const Rgb& a, const Rgb& b) { return channel(a, box.axis) < channel(b, box.axis); });
        boxes[pick] = measure(pixels, box.begin, mid);
        boxes.push_back(measure(pixels, mid, box.end));
    }

    std::vector<Rgb> centre;
    for (const Box& box : boxes) {
        Rgb s;
        for (size_t i = box.begin; i < box.end; ++i)
            s = s + pixels[i];
        centre.push_back(s * (1.0f / float(box.end - box.begin)));
    }
    // A picture with too few distinct colours still gets the full table.
    while (int(centre.size()) < colours)
        centre.push_back(centre.back());

    // On a tie the lower index wins. centre is captured by reference, so the lambda follows the
    // k-means updates and later the sorted table.
    auto nearest = [&](const Rgb& c) {
        int best = 0;
        float bestD = dist2(c, centre[0]);
        for (int i = 1; i < colours; ++i) {
            const float d = dist2(c, centre[size_t(i)]);
            if (d < bestD) {
                bestD = d;
                best = i;
            }
        }
        return best;
    };

    // A few k-means rounds over every third pixel of the picture.
    for (int round = 0; round < 4; ++round) {
        std::vector<double> sr(static_cast<size_t>(colours)), sg(sr), sb(sr);
        std::vector<size_t> count(static_cast<size_t>(colours));
        for (size_t i = 0; i < canvas.px.size(); i += 3) {
            const Rgb& p = canvas.px[i];
            const size_t k = size_t(nearest(p));
            sr[k] += p.r;
            sg[k] += p.g;
            sb[k] += p.b;
            ++count[k];
        }
        // A centre that attracted no samples keeps its place, which avoids dividing by zero.
        for (size_t k = 0; k < size_t(colours); ++k)
            if (count[k])
                centre[k] = {float(sr[k] / double(count[k])), float(sg[k] / double(count[k])),
                             float(sb[k] / double(count[k]))};
    }

    // The table in bytes, sorted dark to light.
    for (Rgb& c : centre)
        c = rgb(clampByte(c.r), clampByte(c.g), clampByte(c.b));
    std::vector<int> order(static_cast<size_t>(colours));
    std::iota(order.begin(), order.end(), 0);
    // Weighted brightness puts pure blue (28) before red (76.5) before green (150). The stable
    // sort keeps equal entries in a fixed order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const Rgb &p = centre[size_t(a)], &q = centre[size_t(b)];
        return 0.30f * p.r + 0.59f * p.g + 0.11f * p.b < 0.30f * q.r + 0.59f * q.g + 0.11f * q.b;
    });
    std::vector<Rgb> sorted;
    for (int i : order)
        sorted.push_back(centre[size_t(i)]);
    centre = sorted;

    Indexed out;
    out.w = canvas.w;
    out.h = canvas.h;
    for (const Rgb& c : centre)
        out.palette.push_back(qRgb(int(c.r), int(c.g), int(c.b)));
    out.index.resize(canvas.px.size());

    // Serpentine Floyd-Steinberg.
    std::vector<Rgb> cur(size_t(canvas.w) + 2), nxt(size_t(canvas.w) + 2);
    // Pixel x uses cell x + 1 of the error rows. The spare cell at each end takes what spills over
    // the edge, so no bounds test is needed.
    for (int y = 0; y < canvas.h; ++y) {
        // After the swap nxt still holds the errors of the row just finished.
        std::fill(nxt.begin(), nxt.end(), Rgb{});
        const bool ltr = (y % 2) == 0;
        for (int i = 0; i < canvas.w; ++i) {
            const int x = ltr ? i : canvas.w - 1 - i;
            const int dir = ltr ? 1 : -1;
            Rgb want = canvas.at(x, y) + cur[size_t(x + 1)];
            want = {std::clamp(want.r, 0.f, 255.f), std::clamp(want.g, 0.f, 255.f), std::clamp(want.b, 0.f, 255.f)};
            const int k = nearest(want);
            out.index[size_t(y) * size_t(canvas.w) + size_t(x)] = uint8_t(k);
            // A tenth of the error is dropped to damp its spread. An error of 16 becomes 14.4 and
            // splits into 6.3 ahead, 2.7 below behind, 4.5 below and 0.9 below ahead.
            const Rgb err = (want - centre[size_t(k)]) * 0.9f;
            cur[size_t(x + 1 + dir)] = cur[size_t(x + 1 + dir)] + err * (7.f / 16);
            nxt[size_t(x + 1 - dir)] = nxt[size_t(x + 1 - dir)] + err * (3.f / 16);
            nxt[size_t(x + 1)] = nxt[size_t(x + 1)] + err * (5.f / 16);
            nxt[size_t(x + 1 + dir)] = nxt[size_t(x + 1 + dir)] + err * (1.f / 16);
        }
        std::swap(cur, nxt);
    }
    return out;
}

namespace {

// Qt's BMP writer gives the formats the program's pictures have: an
// uncompressed bitmap with a 40-byte information header, 8 bits with exactly
// as many colour-table entries as the palette holds, or 24 bits without one.
bool saveBmp(const QString& path, QImage image)
{
    image.setDotsPerMeterX(2835); // 72 dpi
    image.setDotsPerMeterY(2835);
    return image.save(path, "BMP");
}

} // namespace

bool writeBmp8(const QString& path, const Indexed& picture)
{
    QImage image(picture.w, picture.h, QImage::Format_Indexed8);
    image.setColorTable(QList<QRgb>(picture.palette.begin(), picture.palette.end()));
    // Copied row by row because QImage pads scan lines to four bytes: a width of 101 occupies 104.
    for (int y = 0; y < picture.h; ++y)
        std::copy_n(&picture.index[size_t(y) * size_t(picture.w)], picture.w, image.scanLine(y));
    return saveBmp(path, image);
}

bool writeBmp24(const QString& path, const Canvas& canvas) { return saveBmp(path, toImage(canvas)); }

bool writePng(const QString& path, const QImage& image)
{
    // The drawn images are premultiplied, while PNG stores plain colour beside alpha.
    return image.convertToFormat(QImage::Format_ARGB32).save(path, "PNG");
}

} // namespace picgen
