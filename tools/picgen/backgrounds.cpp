// The five window backgrounds and the splash picture.
#include "picgen.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace picgen {

namespace {

// Paints each picture by calculation and returns it as a Canvas. The first four backgrounds work
// out a colour for each pixel from layered noise and sine waves, while the triangle quilt and the
// splash are drawn with QPainter on a QImage and then converted by fromImage(). Each one finishes
// with addNoise(), which lays a light grain over the result. The noise seeds are constants in the
// code, so changing one, or the order in which random numbers are drawn, alters the picture.
constexpr double kPi = 3.14159265358979323846;

// Subtracting 0.5 centres the noise, so the average brightness stays put: with rand01() between 0
// and 1, an amount of 5 moves a pixel by at most 2.5 either way. The three channels get the same
// shift, which keeps the grain free of colour specks.
void addNoise(Canvas& c, float amount, uint32_t seed)
{
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            const float n = float(rand01(x, y, seed) - 0.5) * amount;
            c.at(x, y) = c.at(x, y) + Rgb{n, n, n};
        }
}

// Splats a soft dot of `delta` into a float buffer.
void splat(std::vector<float>& buf, int w, int h, double x, double y, float delta)
{
    // floor() rather than a plain cast, because positions can be negative: -0.5 must give cell -1
    // with fraction 0.5, where a cast would give cell 0 and a negative weight.
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    const float fx = float(x - x0), fy = float(y - y0);
    // Bilinear weights, which add up to 1. At x = 10.25, y = 20.5 the left pixels get 0.375 each
    // and the right ones 0.125 each. Parts that fall outside the buffer are dropped one by one, so
    // a dot on the border still leaves its inner share.
    const float wts[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
    const int xs[4] = {x0, x0 + 1, x0, x0 + 1}, ys[4] = {y0, y0, y0 + 1, y0 + 1};
    for (int i = 0; i < 4; ++i)
        if (xs[i] >= 0 && xs[i] < w && ys[i] >= 0 && ys[i] < h)
            buf[size_t(ys[i]) * size_t(w) + size_t(xs[i])] += delta * wts[i];
}

} // namespace

// Warm hand-made paper: soft mottling, fine grain and scattered fibres.
Canvas background1()
{
    const int W = 640, H = 480;
    Canvas c(W, H);
    const Rgb base = rgb(242, 234, 214);
    // Fibres are gathered in a buffer of their own, so that their sum can be limited before it
    // touches the paper colour.
    std::vector<float> fibre(size_t(W) * H, 0.f);
    Rng rng(11);
    for (int i = 0; i < 1500; ++i) {
        // Starting points reach 20 pixels beyond the sheet, so fibres also run in across its
        // edges.
        const double x = rng.uniform(-20, W + 20), y = rng.uniform(-20, H + 20);
        const double len = rng.uniform(6, 28), angle = rng.uniform(0, 2 * kPi);
        const double bend = rng.uniform(-0.035, 0.035);
        // About seven fibres in ten are darker than the paper and the rest lighter.
        const float tone = rng.uniform(0, 1) < 0.7 ? -float(rng.uniform(5, 11)) : float(rng.uniform(3, 6));
        double a = angle, px = x, py = y;
        for (double s = 0; s < len; s += 0.5) {
            // The walk advances half a pixel at a time, so half the tone per step adds up to about
            // one full tone per pixel of length. A change of step size must change this factor
            // too.
            splat(fibre, W, H, px, py, tone * 0.5f);
            px += 0.5 * std::cos(a);
            py += 0.5 * std::sin(a);
            // The bend is an angle per pixel of length: the strongest, 0.035, turns a 28 pixel
            // fibre by about 0.98 radians, or 56 degrees.
            a += bend * 0.5;
        }
    }
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const double m = fbm(x / 110.0, y / 110.0, 5, 3) - 0.5;
            const double cloud = fbm(x / 28.0, y / 28.0, 3, 5) - 0.5;
            const double dx = (x - W / 2.0) / W, dy = (y - H / 2.0) / H;
            // The corners darken most: there dx and dy are both 0.5 in size, giving 1 - 0.10 * 0.5
            // * 2.2 = 0.89.
            const float vignette = float(1.0 - 0.10 * (dx * dx + dy * dy) * 2.2);
            // The clamp keeps places where several fibres cross from piling up into dark or bright
            // spots.
            const float d = float(m * 16 + cloud * 6) + std::clamp(fibre[size_t(y) * W + x], -9.f, 6.f);
            Rgb p = base + Rgb{d, d * 0.97f, d * 0.9f};
            c.at(x, y) = p * vignette;
        }
    addNoise(c, 5, 7);
    return c;
}

// Calm sea waves in bands of aqua and teal with soft foam crests.
Canvas background2()
{
    const int W = 640, H = 480;
    Canvas c(W, H);
    const Rgb top = rgb(222, 240, 242), bottom = rgb(112, 168, 188);
    const int K = 9;
    // Height of crest k at column x; y grows downwards, and the base lines run from 40 to 456.
    // Lower waves are taller, with amp going from 7 to 18.2. The (k * 5) % 7 term scatters the
    // wavelengths between 260 and 482, so neighbouring crests do not run in step.
    auto crest = [&](int k, double x) {
        const double base = 40 + k * 52.0;
        const double amp = 7 + 1.4 * k;
        const double lambda = 260 + 37.0 * ((k * 5) % 7);
        return base + amp * std::sin(2 * kPi * x / lambda + k * 1.7)
             + 0.45 * amp * std::sin(2 * kPi * x / (lambda * 0.47) + k * 2.9)
             + 3.0 * (fbm(x / 90.0, k * 3.0, 3, 21) - 0.5);
    };
    for (int x = 0; x < W; ++x) {
        double crests[K];
        for (int k = 0; k < K; ++k)
            crests[k] = crest(k, x);
        for (int y = 0; y < H; ++y) {
            // Which band we are in and how far below its crest.
            int band = 0;
            // No early exit: the last crest at or above the pixel decides, which still gives one
            // definite band if two crests cross.
            for (int k = 0; k < K; ++k)
                if (y >= crests[k])
                    band = k + 1;
            // The first and last bands have a crest on one side only, so made-up limits just
            // outside the picture stand in for the other.
            const double above = band == 0 ? -40.0 : crests[band - 1];
            const double below = band == K ? H + 30.0 : crests[band];
            // 0 at the crest above and 1 at the one below. The minimum of 8 stops the shading from
            // racing through its whole range where two crests nearly touch.
            const double depth = (y - above) / std::max(8.0, below - above);
            // Depth counts for 0.55 of a band, so the colour jumps at each crest: band 2 ends at
            // 2.55 and band 3 starts at 3. That jump is what makes the wave edges visible.
            const float t = float(std::clamp((band + 0.55 * depth) / (K + 0.6), 0.0, 1.0));
            Rgb p = mix(top, bottom, t);
            // Lighter just under a crest, shading into the trough.
            const float lift = float(1.0 - smoothstep(0.0, 0.85, depth));
            p = mix(p, rgb(245, 252, 252), 0.22f * lift * (band > 0 ? 1.f : 0.f));
            // Foam line on the crest, soft on both sides.
            for (int k = 0; k < K; ++k) {
                const double d = y - crests[k];
                // At 4 pixels the foam has faded to exp(-10), so the cut-off leaves no visible
                // edge and saves work.
                if (std::abs(d) < 4) {
                    const float foam = float(std::exp(-d * d / 1.6) * (0.28 + 0.12 * fbm(x / 40.0, k, 2, 23)));
                    p = mix(p, rgb(255, 255, 255), foam);
                }
            }
            c.at(x, y) = p;
        }
    }
    addNoise(c, 3, 29);
    return c;
}

// Light wooden planks with flowing grain.
Canvas background3()
{
    const int W = 400, H = 300, plankH = 60;
    Canvas c(W, H);
    const Rgb light = rgb(228, 194, 148), dark = rgb(186, 136, 88), gap = rgb(120, 82, 48);
    for (int y = 0; y < H; ++y) {
        const int plank = y / plankH;
        const int v = y - plank * plankH;
        // Seeds lie 7 apart per plank, and the offsets used below reach at most 5 (3 past the
        // joint plus 2), so no two planks pass the same seed to the noise.
        const uint32_t seed = 40u + uint32_t(plank) * 7u;
        // One butt joint in every other plank.
        const int joint = (plank % 2 == 1) ? 90 + plank * 53 : -100;
        for (int x = 0; x < W; ++x) {
            // Another seed to the right of the joint gives that board a grain of its own, so the
            // pattern breaks there as between two pieces of wood.
            const uint32_t s = seed + (x > joint ? 3u : 0u);
            const double warp = 22 * fbm(x / 150.0, v / 35.0, 4, s) + 6 * std::sin(x / 63.0 + plank);
            const double ring = (v + warp + plank * 13) * 0.28;
            const double rv = 0.5 + 0.5 * std::sin(ring);
            // The fifth power narrows the peaks of the sine, leaving thin dark rings with wide
            // light wood between them.
            const double lines = std::pow(rv, 5);
            // Fine late-wood lines between the broad rings.
            const double fine = std::pow(0.5 + 0.5 * std::sin(ring * 4.0 + 2 * warp * 0.1), 12);
            const double streak = valueNoise(x / 18.0, y * 1.3, s + 1);
            float t = float(0.10 + 0.42 * lines + 0.16 * fine + 0.20 * (streak - 0.5)
                            + 0.25 * (fbm(x / 60.0, v / 12.0, 3, s + 2) - 0.5));
            t = std::clamp(t, 0.f, 1.f);
            // One brightness factor per board, so that neighbouring boards differ slightly.
            const float tint = float(0.97 + 0.06 * rand01(plank, x > joint ? 1 : 0, 44));
            Rgb p = mix(light, dark, t) * tint;
            // Bevelled plank edges and the dark gap between planks.
            if (v == 0 || std::abs(x - joint) == 0)
                p = gap;
            else if (v == 1 || std::abs(x - joint) == 1)
                p = mix(p, gap, 0.45f);
            else if (v == plankH - 1)
                p = mix(p, gap, 0.25f);
            else if (v == 2)
                p = mix(p, rgb(250, 230, 200), 0.25f);
            c.at(x, y) = p;
        }
    }
    addNoise(c, 3, 45);
    return c;
}

// Morning sky over layers of misty hills.
Canvas background4()
{
    const int W = 640, H = 480;
    Canvas c(W, H);
    const double horizon = 330;
    const Rgb zenith = rgb(118, 166, 220), low = rgb(214, 228, 238), hazeWarm = rgb(246, 232, 214);
    const double sunX = 455, sunY = 245;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const double t = std::clamp(y / horizon, 0.0, 1.0);
            Rgb p = mix(zenith, low, float(std::pow(t, 0.8)));
            p = mix(p, hazeWarm, float(smoothstep(0.55, 1.0, t) * 0.8));
            const double dx = x - sunX, dy = (y - sunY) * 1.4;
            // The factor 1.4 on dy squeezes the glow into a flat ellipse. Sideways it falls to
            // about 0.61 of its strength at 95 pixels from the sun.
            const double glow = std::exp(-(dx * dx + dy * dy) / (2 * 95.0 * 95.0));
            p = mix(p, rgb(255, 240, 214), float(0.55 * glow));
            // Soft drifting clouds, thinning towards the horizon.
            const double n = fbm(x / 230.0 + 3.0, y / 62.0, 5, 61);
            const double cloud = smoothstep(0.50, 0.78, n) * (1.0 - smoothstep(120, 300, y));
            p = mix(p, rgb(252, 252, 252), float(0.65 * cloud));
            c.at(x, y) = p;
        }

    struct Layer {
        double base, amp, scale;
        int octaves;
        Rgb colour;
        double mist;
        uint32_t seed;
    };
    // Far to near: the farther, the bluer, smoother and mistier.
    const Layer layers[] = {
        {285, 70, 240, 4, rgb(178, 186, 214), 0.55, 71},
        {325, 55, 190, 4, rgb(150, 172, 192), 0.50, 72},
        {372, 50, 170, 5, rgb(126, 160, 148), 0.40, 73},
        {420, 40, 150, 5, rgb(112, 150, 108), 0.18, 74},
    };
    const Rgb haze = rgb(226, 230, 232);
    // The order of the table matters: each layer is blended over what is already on the canvas, so
    // a nearer hill must come after those it hides.
    for (const Layer& l : layers) {
        for (int x = 0; x < W; ++x) {
            // Higher noise raises the ridge, as y grows downwards. In the first layer a noise
            // value of 0.5 gives 285 - 70 * 0.15 * 1.6 = 268.2.
            const double ridge = l.base - l.amp * (fbm(x / l.scale, 0.5, l.octaves, l.seed) - 0.35) * 1.6;
            for (int y = std::max(0, int(std::floor(ridge))); y < H; ++y) {
                // Share of the pixel row that lies below the ridge, which smooths the outline.
                // With the ridge at 268.2, row 268 is covered by 0.8 and row 269 fully.
                const double cover = std::clamp(y + 1 - ridge, 0.0, 1.0);
                const double below = y - ridge;
                // Full colour on the ridge, mist gathering in the valley below.
                Rgb p = mix(l.colour, haze, float(smoothstep(0, 70, below) * l.mist));
                const double tex = fbm(x / 14.0, y / 9.0, 3, l.seed + 9) - 0.5;
                p = p + Rgb{float(tex * 6), float(tex * 7), float(tex * 5)};
                c.at(x, y) = mix(c.at(x, y), p, float(cover));
            }
        }
    }
    addNoise(c, 2, 79);
    return c;
}

// A quilt of soft triangles shading from lavender to peach.
Canvas background5()
{
    const int W = 640, H = 480;
    QImage img(W, H, QImage::Format_RGB32);
    img.fill(QColor(220, 205, 220));
    QPainter p(&img);
    // Fills without antialiasing so neighbouring triangles meet without gaps.
    const double side = 80, rowH = side * std::sqrt(3.0) / 2;
    const QColor from(184, 180, 222), to(246, 214, 188);
    auto colourAt = [&](QPointF c, int i, int j, bool up) {
        // Position along the colour run from one corner of the picture to the other, with x
        // weighing 60 percent and y 40.
        const double t = std::clamp((c.x() / W * 0.6 + c.y() / H * 0.4), 0.0, 1.0);
        const double shade = 1.0 + 0.07 * (rand01(i, j, 91) - 0.5) * 2 + (up ? 0.025 : -0.025);
        // Clamped because the shade factor can push a channel past 255, which QColor does not
        // accept.
        auto ch = [&](int a, int b) { return std::clamp(int((a + (b - a) * t) * shade), 0, 255); };
        return QColor(ch(from.red(), to.red()), ch(from.green(), to.green()), ch(from.blue(), to.blue()));
    };
    // Rows and columns start at -1 and run past the far edges, so the triangles cut off by the
    // border are filled too.
    for (int j = -1; j * rowH < H + rowH; ++j) {
        const double y0 = j * rowH, y1 = y0 + rowH;
        // Odd rows shift by half a side so that their corners meet those of the row above. Testing
        // for != 0 matters, since -1 % 2 is -1 in C++.
        const double offset = (j % 2 != 0) ? side / 2 : 0;
        for (int i = -1; i * side < W + side; ++i) {
            const double x = i * side + offset;
            for (bool up : {true, false}) {
                QPolygonF tri;
                if (up)
                    tri << QPointF(x, y0) << QPointF(x + side / 2, y1) << QPointF(x - side / 2, y1);
                else
                    tri << QPointF(x, y0) << QPointF(x + side, y0) << QPointF(x + side / 2, y1);
                const QPointF centre = (tri[0] + tri[1] + tri[2]) / 3;
                // Doubling i and adding 1 for the downward triangle gives each triangle in a row
                // its own number, and with it its own random shade.
                const QColor col = colourAt(centre, 2 * i + (up ? 0 : 1), j, up);
                QLinearGradient g(QPointF(x - side / 2, y0), QPointF(x + side / 2, y1));
                g.setColorAt(0, col.lighter(104));
                g.setColorAt(1, col.darker(104));
                p.setPen(Qt::NoPen);
                p.setBrush(g);
                p.drawPolygon(tri);
            }
        }
    }
    // Fine light seams between the triangles.
    p.setRenderHint(QPainter::Antialiasing);
    QPen seam(QColor(255, 255, 255, 70), 1.0);
    p.setPen(seam);
    for (int j = 0; j * rowH < H + rowH; ++j)
        p.drawLine(QPointF(0, j * rowH), QPointF(W, j * rowH));
    // The slanted seams shift by H / sqrt(3) over the full height, the same 60 degree slope as the
    // triangle sides, and start at the corners of row 0. The wide range of k brings in lines that
    // enter from the left or right.
    for (int k = -20; k < 30; ++k) {
        const double x = k * side;
        p.drawLine(QPointF(x, 0), QPointF(x + H / std::sqrt(3.0), H));
        p.drawLine(QPointF(x, 0), QPointF(x - H / std::sqrt(3.0), H));
    }
    // A broad soft light in the middle.
    QRadialGradient light(QPointF(W * 0.45, H * 0.42), W * 0.6);
    light.setColorAt(0, QColor(255, 255, 255, 60));
    light.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(light);
    p.drawRect(0, 0, W, H);
    p.end();
    Canvas c = fromImage(img);
    addNoise(c, 3, 97);
    return c;
}

// Blue gradient with the bottom right corner curling up like a turned page.
Canvas splash()
{
    const int W = 640, H = 480;
    QImage img(W, H, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient bg(QPointF(0, 0), QPointF(W, H));
    bg.setColorAt(0.0, QColor(184, 212, 250));
    bg.setColorAt(0.45, QColor(84, 130, 212));
    bg.setColorAt(1.0, QColor(14, 38, 112));
    // The gradient is opaque and covers the whole image, which matters because a QImage created by
    // size starts with undefined pixels.
    p.fillRect(0, 0, W, H, bg);

    // The fold runs from A (on the bottom edge) to B (on the right edge);
    // the corner C is lifted and lands, mirrored over the fold, at T.
    const QPointF A(W - 200, H), B(W, H - 150), C(W, H);
    const QPointF d = B - A;
    const double len2 = d.x() * d.x() + d.y() * d.y();
    const QPointF ac = C - A;
    // Projects C onto the fold to find the foot of the perpendicular. With d = (200, -150) and ac
    // = (200, 0), k is 40000 / 62500 = 0.64, so foot is (568, 384) and the mirrored corner T is
    // (496, 288).
    const double k = (ac.x() * d.x() + ac.y() * d.y()) / len2;
    const QPointF foot = A + d * k;
    const QPointF T = foot * 2 - C;
    // Pull the tip back a little so the flap reads as a curl, not a crease.
    const QPointF tip = foot + (T - foot) * 0.86;
    QPainterPath flap;
    flap.moveTo(A);
    // The control point is the middle of the side, moved towards the foot, so the side bows
    // inwards. The second curve does the same from B, and closing the path adds the straight edge
    // along the fold.
    flap.quadTo(A + (tip - A) * 0.5 + (foot - A) * 0.18, tip);
    flap.quadTo(B + (tip - B) * 0.5 + (foot - B) * 0.18, B);
    flap.closeSubpath();

    // What lies under the lifted corner.
    QPainterPath corner;
    corner.moveTo(A);
    corner.lineTo(C);
    corner.lineTo(B);
    corner.closeSubpath();
    QLinearGradient under(foot, C);
    under.setColorAt(0, QColor(206, 210, 220));
    under.setColorAt(1, QColor(244, 245, 248));
    p.fillPath(corner, under);

    // Soft shadow of the flap on the page.
    QImage shadow(W, H, QImage::Format_ARGB32_Premultiplied);
    shadow.fill(Qt::transparent);
    {
        // The inner scope ends this painter before the shadow's pixels are read below.
        QPainter s(&shadow);
        s.setRenderHint(QPainter::Antialiasing);
        s.translate((tip - foot) * 0.08);
        s.fillPath(flap, QColor(0, 0, 20, 230));
    }
    // Three box blurs of the shadow's alpha make it nearly Gaussian.
    std::vector<int> a(size_t(W) * H), tmp(size_t(W) * H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            a[size_t(y) * W + x] = qAlpha(shadow.pixel(x, y));
    const int r = 6;
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                int s = 0;
                // Clamping repeats the border pixel for samples outside the image, so the divisor
                // can stay at 13. The horizontal pass writes to tmp and the vertical one back to
                // a, as blurring in place would feed blurred values into later sums.
                for (int i = -r; i <= r; ++i)
                    s += a[size_t(y) * W + size_t(std::clamp(x + i, 0, W - 1))];
                tmp[size_t(y) * W + x] = s / (2 * r + 1);
            }
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                int s = 0;
                for (int i = -r; i <= r; ++i)
                    s += tmp[size_t(std::clamp(y + i, 0, H - 1)) * W + x];
                a[size_t(y) * W + x] = s / (2 * r + 1);
            }
    }
    p.save();
    QPainterPath page;
    page.addRect(0, 0, W, H);
    // The shadow may fall on the page but not on the area exposed by the lifted corner. restore()
    // lifts the clip again before the flap is drawn.
    p.setClipPath(page.subtracted(corner));
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            shadow.setPixel(x, y, qPremultiply(qRgba(0, 0, 30, a[size_t(y) * W + x])));
    p.drawImage(0, 0, shadow);
    p.restore();

    // The back of the page: lit across the curl, darker in the crease.
    QLinearGradient back(foot, tip);
    back.setColorAt(0.0, QColor(150, 170, 205));
    back.setColorAt(0.18, QColor(214, 226, 244));
    back.setColorAt(0.55, QColor(246, 249, 255));
    back.setColorAt(1.0, QColor(196, 210, 234));
    // Drawn after the shadow, so that the flap covers the part of the shadow that lies beneath it.
    p.fillPath(flap, back);
    p.setPen(QPen(QColor(255, 255, 255, 140), 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(flap);
    p.end();

    Canvas c = fromImage(img);
    addNoise(c, 2, 131);
    return c;
}

} // namespace picgen
