// Toolbar images, the card file drawing, the window icons and the tip icon.
#include "picgen.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTransform>

#include <cmath>

namespace picgen {

namespace {

constexpr double kPi = 3.14159265358979323846;

const QColor kOutline(38, 40, 52);
const QColor kCover(46, 92, 168), kCoverDark(28, 58, 118);
const QColor kPage(253, 251, 242), kPageShade(214, 206, 186);

// A new QImage has uninitialised pixels, so the fill must come before any painting.
QImage blank(int w, int h)
{
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

// Render hints belong to the painter, so every new one needs this call. With antialiasing, a
// one-pixel line centred on 2.5 fills exactly the pixel from 2 to 3, while one centred on 2 would
// blur over two. That is the reason for the many .5 coordinates below.
void begin(QPainter& p) { p.setRenderHint(QPainter::Antialiasing); }

// An arrow from `from` to `to` as one outline.
QPainterPath arrowPath(QPointF from, QPointF to, double shaft, double headLen, double headWidth)
{
    // The outline is built along the x axis with its tail at the origin, then turned and moved
    // into place.
    const QPointF d = to - from;
    const double len = std::hypot(d.x(), d.y());
    QPainterPath path;
    // body is where the shaft ends and the head begins, so the arrow must be longer than headLen.
    // From (28, 22) to (47, 22) with a head of 8, len is 19 and body 11.
    const double s = shaft / 2, hw = headWidth / 2, body = len - headLen;
    path.moveTo(0, -s);
    path.lineTo(body, -s);
    path.lineTo(body, -hw);
    path.lineTo(len, 0);
    path.lineTo(body, hw);
    path.lineTo(body, s);
    path.lineTo(0, s);
    path.closeSubpath();
    QTransform t;
    // Qt applies the later call to the points first: they are rotated about the tail and then
    // moved to it. Swapping the calls would swing the tail away from `from`.
    t.translate(from.x(), from.y());
    // With y growing downwards a positive angle turns clockwise on screen, which agrees with atan2
    // here: an arrow pointing straight down has d = (0, 10) and gets 90 degrees.
    t.rotate(std::atan2(d.y(), d.x()) * 180 / kPi);
    return t.map(path);
}

void drawArrow(QPainter& p, QPointF from, QPointF to, QColor colour, double shaft = 5, double headLen = 8,
               double headWidth = 12)
{
    const QPainterPath path = arrowPath(from, to, shaft, headLen, headWidth);
    // The gradient spans the box of the finished, rotated path, so the light falls from the top
    // left whichever way the arrow points.
    QLinearGradient g(path.boundingRect().topLeft(), path.boundingRect().bottomRight());
    g.setColorAt(0, colour.lighter(135));
    g.setColorAt(1, colour);
    p.setPen(QPen(colour.darker(200), 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(g);
    p.drawPath(path);
}

// An open book lying on a table, seen from the front and a little above.
void drawOpenBook(QPainter& p, QRectF r)
{
    // The cover reaches one pixel beyond r at the left, right and bottom, so callers must leave
    // that margin. The toolbar's rectangle from 2.5 to 36.5 gives a cover from 1.5 to 37.5.
    const double l = r.left(), rt = r.right(), t = r.top(), b = r.bottom(), cx = r.center().x();
    p.setPen(QPen(kOutline, 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));

    QPainterPath cover;
    cover.moveTo(l - 1, t + 3);
    cover.lineTo(l - 1, b - 2);
    // The two bottom curves meet at (cx, b + 1), the lowest point, which makes the cover sag at
    // the spine.
    cover.quadTo(cx - 7, b - 4, cx, b + 1);
    cover.quadTo(cx + 7, b - 4, rt + 1, b - 2);
    cover.lineTo(rt + 1, t + 3);
    cover.closeSubpath();
    p.setBrush(kCover);
    p.drawPath(cover);

    // Builds one page, moved down by dy. Both pages share the inner edge at cx; the control point
    // lies above both ends of the curve, so the paper bulges upwards.
    auto page = [&](double dy, bool left) {
        const double side = left ? l + 1 : rt - 1;
        const double ctl = left ? cx - 6 : cx + 6;
        QPainterPath path;
        path.moveTo(cx, t + 4 + dy);
        path.quadTo(ctl, t - 1 + dy, side, t + 1 + dy);
        path.lineTo(side, b - 4 + dy);
        path.quadTo(ctl, b - 6 + dy, cx, b - 1 + dy);
        path.closeSubpath();
        return path;
    };
    // The shaded page goes first and 1.5 pixels lower, so that a strip of it stays visible below
    // the bright page as the thickness of the stack.
    for (bool left : {true, false}) {
        p.setBrush(kPageShade);
        p.drawPath(page(1.5, left));
        // Runs from the outer edge to the spine for either page, so the last quarter darkens into
        // the fold on both sides.
        QLinearGradient g(QPointF(left ? l : rt, t), QPointF(cx, t));
        g.setColorAt(0, kPage);
        g.setColorAt(0.75, kPage);
        g.setColorAt(1, QColor(222, 216, 198));
        p.setBrush(g);
        p.drawPath(page(0, left));
    }
    // Lines of writing.
    p.setPen(QPen(QColor(150, 150, 160), 1.0));
    const double half = (rt - l) / 2;
    for (int i = 0; i < 4; ++i) {
        // Rounding plus one half keeps the lines crisp. For the toolbar book, t = 12.5 and b =
        // 35.5 give 18.5, 21.5, 25.5 and 29.5. The extra 0.5 at the inner ends tilts each line
        // slightly down towards the spine.
        const double y = std::round(t + 5 + i * (b - t - 10) / 3.5) + 0.5;
        p.drawLine(QPointF(l + 3.5, y), QPointF(l + half - 3.5, y + 0.5));
        p.drawLine(QPointF(cx + 3.5, y + 0.5), QPointF(rt - 3.5, y));
    }
}

// A closed book standing upright, cover towards the viewer.
void drawClosedBook(QPainter& p, QRectF r)
{
    p.setPen(QPen(kOutline, 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The page block shows on the right and at the bottom.
    QPainterPath pages;
    // The slanted edge between the first two points lies under the front cover, which is painted
    // later; only the strips at the right and bottom remain visible.
    pages.moveTo(r.left() + 3, r.bottom() - 3);
    pages.lineTo(r.right() - 3, r.top() + 3);
    pages.lineTo(r.right(), r.top() + 3);
    pages.lineTo(r.right(), r.bottom());
    pages.lineTo(r.left() + 3, r.bottom());
    pages.closeSubpath();
    p.setBrush(kPage);
    p.drawPath(pages);
    p.setPen(QPen(kPageShade, 1.0));
    p.drawLine(QPointF(r.right() - 1.5, r.top() + 5), QPointF(r.right() - 1.5, r.bottom() - 1.5));
    p.drawLine(QPointF(r.left() + 5, r.bottom() - 1.5), QPointF(r.right() - 1.5, r.bottom() - 1.5));

    // Three pixels smaller each way than r, which leaves the page block showing. For the 28 by 33
    // toolbar book the cover measures 25 by 30.
    const QRectF front(r.left(), r.top(), r.width() - 3, r.height() - 3);
    QLinearGradient g(front.topLeft(), front.bottomRight());
    g.setColorAt(0, kCover.lighter(130));
    g.setColorAt(1, kCoverDark);
    p.setPen(QPen(kOutline, 1.0));
    p.setBrush(g);
    p.drawRoundedRect(front, 1.5, 1.5);
    // Spine band and a label.
    p.setPen(Qt::NoPen);
    // Partly transparent, so the cover's gradient still shows through the band.
    p.setBrush(QColor(20, 40, 86, 170));
    p.drawRect(QRectF(front.left() + 1, front.top() + 1, 4, front.height() - 2));
    p.setPen(QPen(QColor(255, 255, 255, 90), 1.0));
    p.drawLine(QPointF(front.left() + 5.5, front.top() + 1.5), QPointF(front.left() + 5.5, front.bottom() - 1.5));
    const QRectF label(front.left() + 9.5, front.top() + 6.5, front.width() - 14, 7);
    p.setPen(QPen(QColor(196, 170, 90), 1.0));
    p.setBrush(QColor(248, 238, 200));
    p.drawRect(label);
    p.setPen(QPen(QColor(150, 140, 120), 1.0));
    p.drawLine(QPointF(label.left() + 2.5, label.center().y()), QPointF(label.right() - 2.5, label.center().y()));
}

// Head and shoulders of a person.
void drawPerson(QPainter& p, double cx)
{
    // Only the horizontal position is free. Heights are fixed for a 38-pixel canvas, where the
    // body ends at 37.5, and the shoulders need 15 pixels on each side of cx.
    p.setPen(QPen(kOutline, 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath body;
    body.moveTo(cx - 15, 37.5);
    body.lineTo(cx - 15, 34);
    body.quadTo(cx - 14, 26, cx - 6, 25);
    body.lineTo(cx + 6, 25);
    body.quadTo(cx + 14, 26, cx + 15, 34);
    body.lineTo(cx + 15, 37.5);
    body.closeSubpath();
    QLinearGradient shirt(QPointF(cx - 15, 25), QPointF(cx + 15, 38));
    shirt.setColorAt(0, QColor(92, 146, 214));
    shirt.setColorAt(1, QColor(40, 84, 156));
    p.setBrush(shirt);
    p.drawPath(body);
    // Collar opening.
    QPainterPath neck;
    neck.moveTo(cx - 4.5, 25);
    neck.lineTo(cx, 30);
    neck.lineTo(cx + 4.5, 25);
    neck.closeSubpath();
    p.setBrush(QColor(236, 192, 152));
    p.drawPath(neck);

    const QColor hair(112, 72, 38);
    // The hair is a full ellipse under the face. It is wider (8.4 against 7) and starts higher, so
    // a rim remains after the face is painted, while the chin reaches below it.
    p.setBrush(hair);
    p.drawEllipse(QPointF(cx, 12.5), 8.4, 8.6);
    QRadialGradient skin(QPointF(cx - 2, 12), 9);
    skin.setColorAt(0, QColor(252, 222, 190));
    skin.setColorAt(1, QColor(230, 180, 140));
    p.setBrush(skin);
    const QRectF faceRect(cx - 7, 7, 14, 15.5);
    p.drawEllipse(faceRect);
    // Fringe over the forehead.
    QPainterPath face;
    face.addEllipse(faceRect);
    QPainterPath top;
    // A block with a wavy lower edge, far larger than needed; intersecting it with the face
    // outline trims it to the forehead.
    top.moveTo(cx - 10, 0);
    top.lineTo(cx + 10, 0);
    top.lineTo(cx + 10, 12);
    top.quadTo(cx + 4, 8.5, cx - 1, 11.5);
    top.quadTo(cx - 5, 9.5, cx - 10, 13);
    top.closeSubpath();
    // Without a pen the fringe merges with the hair behind it instead of getting an outline of its
    // own.
    p.setPen(Qt::NoPen);
    p.setBrush(hair);
    p.drawPath(face.intersected(top));
    p.setBrush(kOutline);
    p.drawEllipse(QPointF(cx - 3, 15), 0.9, 1.0);
    p.drawEllipse(QPointF(cx + 3, 15), 0.9, 1.0);
    p.setPen(QPen(QColor(150, 80, 60), 1.0, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // drawArc counts in sixteenths of a degree, counter-clockwise from three o'clock. From 200
    // over 140 degrees it passes the bottom at 270, which makes a smile.
    p.drawArc(QRectF(cx - 2.5, 16, 5, 3), 200 * 16, 140 * 16);
}

// Coordinates are fixed for the 48 by 38 toolbar canvas. The parts are painted from back to front,
// each hiding the foot of the one before.
void drawPrinter(QPainter& p)
{
    p.setPen(QPen(kOutline, 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Paper waiting at the back.
    p.setBrush(kPage);
    // Extends down to 16.5, below the lid's upper edge at 12.5, so no gap can show between paper
    // and printer.
    p.drawRect(QRectF(14.5, 2.5, 19, 14));
    p.setPen(QPen(QColor(170, 170, 180), 1.0));
    for (int i = 0; i < 3; ++i)
        p.drawLine(QPointF(17.5, 5.5 + 3 * i), QPointF(30.5, 5.5 + 3 * i));

    // The ruled lines changed the pen, so the outline pen has to be set again.
    p.setPen(QPen(kOutline, 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath top;
    top.moveTo(8.5, 12.5);
    top.lineTo(39.5, 12.5);
    top.lineTo(43.5, 18.5);
    top.lineTo(4.5, 18.5);
    top.closeSubpath();
    // Both points share the same x, so the shading varies only from top to bottom.
    QLinearGradient tg(QPointF(0, 12), QPointF(0, 19));
    tg.setColorAt(0, QColor(236, 238, 242));
    tg.setColorAt(1, QColor(200, 204, 212));
    p.setBrush(tg);
    p.drawPath(top);
    QLinearGradient bg(QPointF(0, 18), QPointF(0, 32));
    bg.setColorAt(0, QColor(190, 194, 204));
    bg.setColorAt(1, QColor(128, 134, 148));
    p.setBrush(bg);
    p.drawRoundedRect(QRectF(4.5, 18.5, 39, 13), 2, 2);
    // The slot, the light and the printed sheet.
    p.setBrush(QColor(60, 62, 72));
    p.drawRect(QRectF(10.5, 24.5, 27, 2));
    p.setPen(QPen(QColor(20, 90, 30), 1.0));
    p.setBrush(QColor(70, 220, 80));
    p.drawEllipse(QPointF(39, 21.5), 1.6, 1.6);
    p.setPen(QPen(kOutline, 1.0));
    p.setBrush(kPage);
    QPainterPath sheet;
    // The sheet starts inside the slot and widens from 23 to 27 pixels, so it seems to come out
    // towards the viewer.
    sheet.moveTo(12.5, 25.5);
    sheet.lineTo(35.5, 25.5);
    sheet.lineTo(37.5, 36.5);
    sheet.lineTo(10.5, 36.5);
    sheet.closeSubpath();
    p.drawPath(sheet);
    p.setPen(QPen(QColor(120, 120, 135), 1.0));
    p.drawLine(QPointF(14.5, 30.5), QPointF(29.5, 30.5));
    p.drawLine(QPointF(14, 33.5), QPointF(33.5, 33.5));
}

void drawSpanner(QPainter& p, QPointF head, double angle)
{
    // Modelled with the jaw at the origin and the handle along positive x, so angle is the
    // direction of the handle. At 135 degrees from (40, 8) the handle runs down and to the left,
    // ending near (24, 24).
    QPainterPath jaw;
    jaw.addEllipse(QPointF(0, 0), 6.2, 6.2);
    QPainterPath handle;
    handle.addRoundedRect(QRectF(2, -2.3, 20, 4.6), 2.3, 2.3);
    QPainterPath slot;
    // Reaches to -8, past the jaw's radius of 6.2, so the cut opens the rim instead of leaving a
    // closed hole.
    slot.addRect(QRectF(-8, -2.4, 7.6, 4.8));
    QPainterPath hole;
    hole.addEllipse(QPointF(19.5, 0), 1.1, 1.1);
    // Joining before cutting gives a single outline, with no pen line where handle and jaw meet.
    QPainterPath shape = jaw.united(handle).subtracted(slot).subtracted(hole);
    QTransform t;
    t.translate(head.x(), head.y());
    t.rotate(angle);
    shape = t.map(shape);
    QLinearGradient g(shape.boundingRect().topLeft(), shape.boundingRect().bottomRight());
    g.setColorAt(0, QColor(236, 238, 244));
    g.setColorAt(1, QColor(132, 138, 152));
    p.setPen(QPen(kOutline, 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(g);
    p.drawPath(shape);
}

// A question mark drawn as strokes: the hook and the dot.
void drawQuestionMark(QPainter& p, QPointF at, double size, QColor colour)
{
    // The shape is designed 20 units high; at size 24 every measure grows by 1.2.
    const double s = size / 20.0;
    QPainterPath hook;
    hook.moveTo(at + QPointF(-5 * s, -4 * s));
    hook.cubicTo(at + QPointF(-5 * s, -10.5 * s), at + QPointF(6 * s, -10.5 * s), at + QPointF(5.5 * s, -4.5 * s));
    hook.cubicTo(at + QPointF(5 * s, -0.5 * s), at + QPointF(0, -0.5 * s), at + QPointF(0, 3.5 * s));
    const QPointF dot = at + QPointF(0, 8.5 * s);
    p.setBrush(Qt::NoBrush);
    // The white pass is wider by 1.4 units on each side, for the hook (6.4 against 3.6) and the
    // dot (3.4 against 2.0) alike. It must come first, so that it remains as a halo separating the
    // mark from the book.
    p.setPen(QPen(Qt::white, 6.4 * s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(hook);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(dot, 3.4 * s, 3.4 * s);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(colour, 3.6 * s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(hook);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(dot, 2.0 * s, 2.0 * s);
}

// A curved arrow that turns back on itself.
void drawTurnBackArrow(QPainter& p, QPointF centre, double radius, QColor colour)
{
    const double a0 = -10, sweep = 215; // degrees, counter-clockwise on screen
    QPainterPath arc;
    const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    arc.arcMoveTo(box, a0);
    arc.arcTo(box, a0, sweep);
    // The arc ends at 205 degrees, left of the centre and a little below it.
    const double end = (a0 + sweep) * kPi / 180;
    // The sine is subtracted because y grows downwards. With centre (37, 11.5) and radius 8 the
    // arrowhead starts near (29.7, 14.9).
    const QPointF tipBase(centre.x() + radius * std::cos(end), centre.y() - radius * std::sin(end));
    // Tangent of a counter-clockwise arc on screen.
    const QPointF tangent(-std::sin(end), -std::cos(end));
    const QPointF normal(-tangent.y(), tangent.x());
    QPolygonF head;
    head << tipBase + tangent * 7 << tipBase + normal * 5.5 << tipBase - normal * 5.5;
    p.setBrush(Qt::NoBrush);
    // A 3-pixel stroke over a 5-pixel dark one leaves a one-pixel outline on each side. Flat caps
    // stop the arc at the base of the head, which is painted last over the joint.
    p.setPen(QPen(colour.darker(190), 5.0, Qt::SolidLine, Qt::FlatCap));
    p.drawPath(arc);
    p.setPen(QPen(colour, 3.0, Qt::SolidLine, Qt::FlatCap));
    p.drawPath(arc);
    p.setPen(QPen(colour.darker(190), 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(colour);
    p.drawPolygon(head);
}

// Measurements of one card box in canvas pixels, with y growing downwards. cardFile and windowIcon
// fill it by position, so reordering or inserting a field changes the meaning of their numbers.
struct CardBox {
    double left, right, frontTop, bottom; // the front wall
    // backInset is how far the far rim is drawn in on each side, which gives the perspective.
    double backTop, backInset;            // the far rim
    int cards;
    // Top edge of the rearmost card, and how much lower each following card starts.
    double firstCardTop, cardStep;
    // A tabW of zero gives dividers without tabs.
    double tabW, tabH;
    double pen;
    double wall; // thickness of the rim
    bool label;
};

// A box of index cards, open at the top, seen from the front and above.
void drawCardBox(QPainter& p, const CardBox& b)
{
    const QColor woodLight(232, 184, 120), wood(206, 150, 86), woodDark(150, 98, 50);
    const QColor line(84, 52, 26);
    p.setPen(QPen(line, b.pen, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));

    // Rim and dark inside.
    const double wall = b.wall;
    QPolygonF rim;
    rim << QPointF(b.left, b.frontTop) << QPointF(b.left + b.backInset, b.backTop)
        << QPointF(b.right - b.backInset, b.backTop) << QPointF(b.right, b.frontTop);
    p.setBrush(woodLight);
    p.drawPolygon(rim);
    QPolygonF inside;
    inside << QPointF(b.left + wall, b.frontTop) << QPointF(b.left + b.backInset + wall * 0.8, b.backTop + wall * 0.6)
           << QPointF(b.right - b.backInset - wall * 0.8, b.backTop + wall * 0.6)
           << QPointF(b.right - wall, b.frontTop);
    p.setBrush(QColor(104, 66, 34));
    p.drawPolygon(inside);

    // Cards from the back to the front; some are coloured dividers with tabs.
    const QColor dividers[]
        = {QColor(150, 196, 240), QColor(246, 170, 170), QColor(170, 220, 150), QColor(250, 220, 120)};
    for (int k = 0; k < b.cards; ++k) {
        // Depth from 0 at the back to 1 at the front. A single card counts as the front one, which
        // avoids dividing by zero.
        const double f = b.cards > 1 ? double(k) / (b.cards - 1) : 1.0;
        // Cards widen towards the viewer. In the large drawing the inset shrinks from 10 + 3.6 +
        // 2.7 = 16.3 at the back to 6.3 at the front.
        const double inset = b.backInset * (1 - f) + wall * 1.2 + (b.right - b.left) * 0.03;
        // Snapped outwards to pixel centres: for the rearmost large card 21.8 becomes 21.5 and
        // 79.2 becomes 79.5.
        const double xl = std::floor(b.left + inset) + 0.5, xr = std::ceil(b.right - inset) - 0.5;
        const double top = b.firstCardTop + k * b.cardStep;
        const bool divider = (k % 2) == 1;
        QColor fill = divider ? dividers[(k / 2) % 4] : QColor(252, 249, 236);
        // Cards further back are darker: the factor falls from 112 to 100, which leaves the front
        // card's colour unchanged.
        fill = fill.darker(int(112 - 12 * f));
        QPainterPath card;
        // The foot sits one pixel below the wall's upper edge, where the front wall covers it
        // later.
        card.moveTo(xl, b.frontTop + 1);
        card.lineTo(xl, top + 1);
        card.quadTo(xl, top, xl + 1, top);
        if (divider && b.tabW > 0) {
            const double span = xr - xl - b.tabW - 4;
            // The fraction steps through 0.15, 0.52, 0.89 and 0.26, so tabs of successive dividers
            // are staggered and do not hide one another in a column. span leaves about two pixels
            // free at either end.
            const double tx = std::round(xl + 2 + span * std::fmod(0.15 + 0.37 * (k / 2), 1.0)) + 0.5;
            // Low tabs stay square: the large drawing's height of 5 gets slanted sides, the icons'
            // 3 and 2 do not.
            const double slant = b.tabH >= 4 ? 1.0 : 0.0;
            card.lineTo(tx, top);
            card.lineTo(tx + slant, top - b.tabH);
            card.lineTo(tx + b.tabW - slant, top - b.tabH);
            card.lineTo(tx + b.tabW, top);
        }
        card.lineTo(xr - 1, top);
        card.quadTo(xr, top, xr, top + 1);
        card.lineTo(xr, b.frontTop + 1);
        card.closeSubpath();
        p.setPen(QPen(divider ? fill.darker(160) : QColor(150, 136, 112), b.pen, Qt::SolidLine, Qt::RoundCap,
                      Qt::RoundJoin));
        p.setBrush(fill);
        p.drawPath(card);
        // A ruled line on the plain cards where there is room.
        if (!divider && b.cardStep >= 4) {
            p.setPen(QPen(QColor(226, 140, 140), b.pen));
            const double y = std::round(top + 2.5) + 0.5;
            p.drawLine(QPointF(xl + 2, y), QPointF(xr - 2, y));
        }
    }

    // Front wall last, over the foot of the cards.
    QLinearGradient fg(QPointF(0, b.frontTop), QPointF(0, b.bottom));
    fg.setColorAt(0, wood);
    fg.setColorAt(1, woodDark);
    p.setPen(QPen(line, b.pen, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fg);
    QPainterPath front;
    // A tenth of the wall's height but at least one pixel: 3.4 for the large box and 1 for the
    // smallest icon, whose wall is only 7 high.
    const double r = std::max(1.0, (b.bottom - b.frontTop) / 10);
    front.moveTo(b.left, b.frontTop);
    front.lineTo(b.right, b.frontTop);
    front.lineTo(b.right, b.bottom - r);
    front.quadTo(b.right, b.bottom, b.right - r, b.bottom);
    front.lineTo(b.left + r, b.bottom);
    front.quadTo(b.left, b.bottom, b.left, b.bottom - r);
    front.closeSubpath();
    p.drawPath(front);
    // Light on the top edge of the wall.
    p.setPen(QPen(QColor(255, 226, 180), b.pen));
    p.drawLine(QPointF(b.left + b.pen, b.frontTop + b.pen), QPointF(b.right - b.pen, b.frontTop + b.pen));

    if (b.label) {
        const double cx = (b.left + b.right) / 2, h = b.bottom - b.frontTop;
        // Only a wall at least 20 high has room for a knob. The large box has 34; the 32-pixel
        // icon has 13 and gets just the label, placed relatively lower.
        const bool pull = h >= 20;
        const QRectF frame(std::round(cx - h * 0.42) + 0.5, std::round(b.frontTop + h * (pull ? 0.2 : 0.3)) + 0.5,
                           std::round(h * 0.84), std::round(h * (pull ? 0.32 : 0.38)));
        p.setPen(QPen(QColor(120, 96, 30), b.pen));
        p.setBrush(QColor(214, 186, 92));
        p.drawRect(frame);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(252, 250, 240));
        const double m = pull ? 2 : 1.5;
        p.drawRect(frame.adjusted(m, m, -m, -m));
        if (pull) {
            // The gradient's centre is slightly up and left of the ellipse's, which reads as a
            // highlight.
            QRadialGradient knob(QPointF(cx - 1, b.frontTop + h * 0.7), h * 0.16);
            knob.setColorAt(0, QColor(250, 230, 150));
            knob.setColorAt(1, QColor(170, 130, 40));
            p.setPen(QPen(QColor(110, 80, 20), b.pen));
            p.setBrush(knob);
            p.drawEllipse(QPointF(cx, b.frontTop + h * 0.73), h * 0.13, h * 0.11);
        }
    }
}

} // namespace

// Numbers 1 to 9 have a picture; any other number returns a fully transparent image, not an error.
QImage toolbarImage(int number)
{
    QImage img = blank(48, 38);
    QPainter p(&img);
    begin(p);
    // Leaves the upper right free for the sign painted over the book, so the book has to be drawn
    // first.
    const QRectF book(2.5, 12.5, 34, 23);
    switch (number) {
    case 1:
        drawOpenBook(p, book);
        drawSpanner(p, QPointF(40, 8), 135);
        break;
    case 2: drawPerson(p, 24); break;
    case 3: drawPrinter(p); break;
    case 4:
        drawOpenBook(p, book);
        // The arrow points into the book here; case 7 runs the other way, out of it.
        drawArrow(p, QPointF(45, 1.5), QPointF(22, 21), QColor(52, 168, 64));
        break;
    case 5:
        drawOpenBook(p, book);
        drawQuestionMark(p, QPointF(38, 13), 24, QColor(30, 96, 210));
        break;
    case 6:
        drawOpenBook(p, book);
        drawTurnBackArrow(p, QPointF(37, 11.5), 8, QColor(236, 144, 28));
        break;
    case 7:
        drawOpenBook(p, book);
        drawArrow(p, QPointF(22, 20), QPointF(46.5, 3), QColor(214, 38, 38));
        break;
    case 8:
        drawPerson(p, 17);
        drawArrow(p, QPointF(28, 22), QPointF(47, 22), QColor(52, 168, 64), 5, 8, 13);
        break;
    case 9: drawClosedBook(p, QRectF(10.5, 2.5, 28, 33)); break;
    default: break;
    }
    // Painting must end before the image is returned, as the painter still refers to it.
    p.end();
    return img;
}

QImage cardFile()
{
    QImage img = blank(101, 89);
    QPainter p(&img);
    begin(p);
    // Soft shadow on the table.
    QRadialGradient shade(QPointF(50.5, 86), 50);
    shade.setColorAt(0, QColor(0, 0, 0, 70));
    shade.setColorAt(1, QColor(0, 0, 0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(shade);
    // save and restore confine the shift and the squash to this ellipse; the box is placed in
    // unscaled pixels.
    p.save();
    p.translate(50.5, 86);
    p.scale(1.0, 0.12);
    p.drawEllipse(QPointF(0, 0), 50, 20);
    p.restore();
    drawCardBox(p, CardBox{5.5, 95.5, 50.5, 84.5, 33.5, 10, 8, 9.5, 5, 16, 5, 1.0, 3.0, true});
    p.end();
    return img;
}

// The coordinates do not scale with size: 32 and above use one layout, smaller sizes the other.
// They fill canvases of 32 and 16 exactly; another size would only change the area around the box.
QImage windowIcon(int size)
{
    QImage img = blank(size, size);
    QPainter p(&img);
    begin(p);
    if (size >= 32)
        drawCardBox(p, CardBox{1.5, 30.5, 17.5, 30.5, 12.5, 2, 4, 4.5, 3, 9, 3, 1.0, 1.5, true});
    else
        drawCardBox(p, CardBox{0.5, 15.5, 8.5, 15.5, 6.5, 0.5, 3, 2.5, 2, 6, 2, 1.0, 1.0, false});
    p.end();
    return img;
}

QImage tipIcon()
{
    QImage img = blank(32, 32);
    QPainter p(&img);
    begin(p);
    const QPointF c(16, 12.5);
    // Rays.
    p.setPen(QPen(QColor(246, 190, 30), 1.6, Qt::SolidLine, Qt::RoundCap));
    // Seven rays from 180 to 360 degrees in steps of 30. With y downwards this is the upper half,
    // and i = 3 points straight up. They start at 10.5, clear of the glass with its radius of 7.8.
    for (int i = 0; i < 7; ++i) {
        const double a = (180 + 30 * i) * kPi / 180;
        const QPointF d(std::cos(a), std::sin(a));
        p.drawLine(c + d * 10.5, c + d * 13.6);
    }
    // Glass.
    QPainterPath glass;
    glass.addEllipse(c, 7.8, 7.8);
    QPainterPath neck;
    // The neck's upper corners lie inside the circle, so the union has one smooth outline without
    // a seam.
    neck.moveTo(10.6, 16.5);
    neck.lineTo(21.4, 16.5);
    neck.lineTo(19.5, 22.5);
    neck.lineTo(12.5, 22.5);
    neck.closeSubpath();
    glass = glass.united(neck);
    QRadialGradient g(QPointF(13.5, 9.5), 11);
    g.setColorAt(0, QColor(255, 255, 236));
    g.setColorAt(0.45, QColor(255, 236, 120));
    g.setColorAt(1, QColor(238, 178, 30));
    p.setPen(QPen(QColor(150, 104, 16), 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(g);
    p.drawPath(glass);
    // Filament.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(204, 110, 20), 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath fil;
    fil.moveTo(14, 21);
    fil.lineTo(14, 15.5);
    fil.lineTo(15, 13.5);
    fil.lineTo(16, 15.5);
    fil.lineTo(17, 13.5);
    fil.lineTo(18, 15.5);
    fil.lineTo(18, 21);
    p.drawPath(fil);
    // Screw base.
    QLinearGradient m(QPointF(12, 0), QPointF(20, 0));
    m.setColorAt(0, QColor(120, 124, 134));
    m.setColorAt(0.4, QColor(228, 230, 236));
    m.setColorAt(1, QColor(104, 108, 118));
    p.setPen(QPen(QColor(60, 62, 72), 1.0));
    p.setBrush(m);
    // As wide as the lower end of the neck, from 12.5 to 19.5, and starting where it ends at 22.5.
    p.drawRoundedRect(QRectF(12.5, 22.5, 7, 6), 1, 1);
    p.drawLine(QPointF(12.5, 24.5), QPointF(19.5, 25));
    p.drawLine(QPointF(12.5, 26.5), QPointF(19.5, 27));
    p.setBrush(QColor(70, 72, 80));
    p.drawRoundedRect(QRectF(14.5, 28.5, 3, 2), 1, 1);
    p.end();
    return img;
}

} // namespace picgen
