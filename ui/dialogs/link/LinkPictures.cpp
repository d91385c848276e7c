// The pictures of the link dialogs.
#include "ui/dialogs/link/LinkPictures.h"

#include "core/settings/TCommunicationParameter.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>

namespace LinkPictures {

namespace {

const QColor kFrame(0x3c, 0x4a, 0x5a);
const QColor kScreen(0x86, 0xbc, 0xe8);
const QColor kBoard(0x2e, 0x8b, 0x57);
const QColor kBoardEdge(0x1d, 0x5e, 0x3a);
const QColor kChip(0x22, 0x26, 0x2b);
const QColor kGold(0xd9, 0xb3, 0x4a);
const QColor kCable(0x55, 0x5d, 0x66);
const QColor kMetal(0x9a, 0xa4, 0xae);
const QColor kLed(0x4c, 0xd1, 0x5a);
const QColor kWave(0x2f, 0x7f, 0xd0);

QPixmap Canvas(const QSize& size, qreal ratio)
{
    // The pixel buffer is the logical size times the ratio, and the device pixel ratio set next
    // lets every later drawing call keep using logical coordinates. For example, 100×80 at a ratio
    // of 1.5 becomes 150×120 pixels.
    QPixmap pixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    // A new QPixmap's contents are undefined, so the canvas is cleared to transparent before
    // anything is drawn on it.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

void Prepare(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing);
}

// A computer monitor on its stand, its screen inside the rectangle.
void DrawComputer(QPainter& p, const QRectF& screen)
{
    p.setPen(QPen(kFrame, 1));
    p.setBrush(kFrame);
    // The frame sticks out 3 units on each side of the screen rectangle, with rounded corners.
    p.drawRoundedRect(screen.adjusted(-3, -3, 3, 3), 3, 3);
    p.setBrush(kScreen);
    p.setPen(Qt::NoPen);
    p.drawRect(screen);
    // A lighter band across the screen.
    p.setBrush(QColor(255, 255, 255, 70));
    // The band runs from 45%–70% of the width along the top edge to 10%–35% along the bottom, so
    // it slants down to the left.
    p.drawPolygon(QPolygonF({screen.topLeft() + QPointF(screen.width() * 0.45, 0),
                             screen.topLeft() + QPointF(screen.width() * 0.70, 0),
                             screen.bottomLeft() + QPointF(screen.width() * 0.35, 0),
                             screen.bottomLeft() + QPointF(screen.width() * 0.10, 0)}));
    const qreal middle = screen.center().x();
    const qreal below = screen.bottom() + 3;
    p.setBrush(kFrame);
    // The neck is 8 wide and centred under the screen, and the 24-wide foot sits 6 below the
    // screen's bottom edge.
    p.drawRect(QRectF(middle - 4, below, 8, 6));
    p.drawRoundedRect(QRectF(middle - 12, below + 6, 24, 3.5), 1.5, 1.5);
}

// A control card: a green board with two chips, a row of pins and a plug on its left edge.
void DrawCard(QPainter& p, const QRectF& board)
{
    p.setPen(QPen(kBoardEdge, 1.2));
    p.setBrush(kBoard);
    p.drawRoundedRect(board, 2, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(kChip);
    // Both chips are 28% of the board's width and 80% of that high, placed at 16% and 56% of the
    // width, which leaves an equal gap between them.
    const qreal chip = board.width() * 0.28;
    p.drawRect(QRectF(board.left() + board.width() * 0.16, board.top() + 5, chip, chip * 0.8));
    p.drawRect(QRectF(board.left() + board.width() * 0.56, board.top() + 5, chip, chip * 0.8));
    p.setBrush(kGold);
    const int pins = 6;
    // The 6 pins share the width minus a 5-unit margin on each side. On a 38-wide board, step is
    // 28/6 ≈ 4.67 and each pin is 60% of that, about 2.8 wide.
    const qreal step = (board.width() - 10) / pins;
    for (int i = 0; i < pins; ++i)
        p.drawRect(
            QRectF(board.left() + 5 + i * step + step * 0.2, board.bottom() - 6, step * 0.6, 3));
    p.setBrush(kMetal);
    // The plug reaches 4 units past the left edge; LinkType uses board.left() − 4 as the card's
    // port so cables end on it.
    p.drawRect(QRectF(board.left() - 4, board.center().y() - 5, 5, 10));
}

void DrawCable(QPainter& p, const QPointF& from, const QPointF& to)
{
    QPainterPath path(from);
    // Both control points are pushed half the horizontal span along x, so the cable leaves and
    // arrives horizontally and bends in an S shape between them.
    const qreal bend = (to.x() - from.x()) * 0.5;
    path.cubicTo(from + QPointF(bend, 0), to - QPointF(bend, 0), to);
    p.setPen(QPen(kCable, 2.6, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

// A serial plug seen from its face: a trapezoid shell with five and four pins.
void DrawSerialPlug(QPainter& p, const QPointF& centre)
{
    const qreal w = 30;
    const qreal h = 15;
    const QPolygonF shell({centre + QPointF(-w / 2, -h / 2), centre + QPointF(w / 2, -h / 2),
                           centre + QPointF(w / 2 - 4, h / 2),
                           centre + QPointF(-w / 2 + 4, h / 2)});
    p.setPen(QPen(kFrame, 1.4));
    p.setBrush(kMetal);
    p.drawPolygon(shell);
    p.setPen(Qt::NoPen);
    p.setBrush(kFrame);
    for (int i = 0; i < 5; ++i)
        p.drawEllipse(centre + QPointF(-10 + i * 5, -3.2), 1.5, 1.5);
    for (int i = 0; i < 4; ++i)
        p.drawEllipse(centre + QPointF(-7.5 + i * 5, 3.2), 1.5, 1.5);
    // The two screws.
    p.setBrush(kMetal.darker(130));
    // The screws sit at ±19 from the centre, which is where LinkType ends the serial cables.
    p.drawEllipse(centre + QPointF(-w / 2 - 4, 0), 2.6, 2.6);
    p.drawEllipse(centre + QPointF(w / 2 + 4, 0), 2.6, 2.6);
}

// A network plug pointing right (or left) with its clip.
void DrawNetworkPlug(QPainter& p, const QPointF& tip, bool pointsRight)
{
    const qreal dir = pointsRight ? 1 : -1;
    p.setPen(QPen(kFrame, 1));
    p.setBrush(QColor(0xe8, 0xee, 0xf2));
    // The 11×9 body lies on the side away from the tip, so the tip is the point that touches the
    // port.
    const QRectF body = pointsRight ? QRectF(tip.x() - 11, tip.y() - 4.5, 11, 9)
                                    : QRectF(tip.x(), tip.y() - 4.5, 11, 9);
    p.drawRect(body);
    p.setBrush(kGold);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 3; ++i)
        p.drawRect(QRectF(tip.x() - dir * 3 - 1, tip.y() - 3 + i * 2.2, 2, 1.2));
    p.setPen(QPen(kFrame, 1.2));
    p.drawLine(QPointF(body.center().x() - dir * 2, body.top()),
               QPointF(body.center().x() + dir * 3, body.top() - 2.5));
}

// A network switch: a flat box with its ports and their lights.
void DrawSwitch(QPainter& p, const QRectF& box)
{
    p.setPen(QPen(kFrame.darker(120), 1));
    p.setBrush(kFrame);
    p.drawRoundedRect(box, 2.5, 2.5);
    const int ports = 5;
    // The box width minus a 4-unit margin on each side is split into 5 ports; a 46-wide box gives
    // a step of 7.6.
    const qreal step = (box.width() - 8) / ports;
    for (int i = 0; i < ports; ++i) {
        const qreal x = box.left() + 4 + i * step;
        p.setPen(Qt::NoPen);
        p.setBrush(kLed);
        // Each port has its light centred above it, 3.5 below the box's top.
        p.drawEllipse(QPointF(x + step / 2, box.top() + 3.5), 1.3, 1.3);
        p.setBrush(kChip);
        p.drawRect(QRectF(x + 1.2, box.top() + 6.5, step - 2.4, box.height() - 9));
    }
}

// Radio waves: arcs on both sides of a point.
void DrawWaves(QPainter& p, const QPointF& centre, int count, qreal first, qreal gap)
{
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < count; ++i) {
        const qreal r = first + i * gap;
        p.setPen(QPen(kWave, 1.8, Qt::SolidLine, Qt::RoundCap));
        const QRectF around(centre.x() - r, centre.y() - r, 2 * r, 2 * r);
        // QPainter arc angles are in sixteenths of a degree: the first arc covers −40° to +40° on
        // the right side of the point, the second 140° to 220° on the left.
        p.drawArc(around, -40 * 16, 80 * 16);
        p.drawArc(around, 140 * 16, 80 * 16);
    }
}

// A lattice mast with its antenna on top.
void DrawMast(QPainter& p, const QPointF& top, qreal height)
{
    // The legs spread 11 to each side, so the foot is 22 wide.
    const QPointF leftFoot = top + QPointF(-11, height);
    const QPointF rightFoot = top + QPointF(11, height);
    p.setPen(QPen(kFrame, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(top, leftFoot);
    p.drawLine(top, rightFoot);
    p.setPen(QPen(kFrame, 1.1));
    const int bays = 4;
    for (int i = 1; i <= bays; ++i) {
        // Each bay is a quarter of the mast's height, and t0 and t1 are its top and bottom as
        // fractions along the legs.
        const qreal t0 = qreal(i - 1) / bays;
        const qreal t1 = qreal(i) / bays;
        const QPointF l0 = top + (leftFoot - top) * t0;
        const QPointF r0 = top + (rightFoot - top) * t0;
        const QPointF l1 = top + (leftFoot - top) * t1;
        const QPointF r1 = top + (rightFoot - top) * t1;
        // Each bay gets a crossbar along its bottom and two diagonals crossing inside it.
        p.drawLine(l1, r1);
        p.drawLine(l0, r1);
        p.drawLine(r0, l1);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xd0, 0x40, 0x3a));
    p.drawEllipse(top, 2.6, 2.6);
}

} // namespace

QPixmap LinkType(uint8_t type, qreal devicePixelRatio)
{
    QPixmap pixmap = Canvas(kLinkTypeSize, devicePixelRatio);
    QPainter p(&pixmap);
    Prepare(p);
    // The computer sits on the left and the card on the right; every link type draws between these
    // same two fixed shapes.
    const QRectF screen(9, 16, 36, 24);
    const QRectF board(106, 26, 38, 28);
    const QPointF pcPort(48, 30);
    // The card's port is the outer end of the plug DrawCard puts on its left edge.
    const QPointF cardPort(board.left() - 4, board.center().y());
    DrawComputer(p, screen);
    DrawCard(p, board);
    switch (type) {
    case TCommunicationParameter::kSerialPort: {
        const QPointF plug(76, 40);
        // The two cables stop at ±19 from the plug's centre, on the screws drawn by
        // DrawSerialPlug.
        DrawCable(p, pcPort, plug - QPointF(19, 0));
        DrawCable(p, plug + QPointF(19, 0), cardPort);
        DrawSerialPlug(p, plug);
        break;
    }
    case TCommunicationParameter::kNetWork: {
        const QRectF box(52, 60, 46, 15);
        // Cables run to points 6 in from each end of the switch's top edge; the switch is drawn
        // last so it covers their ends.
        DrawCable(p, pcPort, QPointF(box.left() + 6, box.top()));
        DrawCable(p, QPointF(box.right() - 6, box.top()), cardPort);
        // Two more links to the rest of the network.
        p.setPen(QPen(kCable, 1.6, Qt::DashLine, Qt::RoundCap));
        // The two dashed lines go up from either side of the switch's middle to y = 46.
        p.drawLine(QPointF(box.center().x() - 4, box.top()), QPointF(box.center().x() - 8, 46));
        p.drawLine(QPointF(box.center().x() + 4, box.top()), QPointF(box.center().x() + 8, 46));
        DrawSwitch(p, box);
        break;
    }
    case TCommunicationParameter::kDirectNetWork: {
        // The cable is kept 12 back from each port, which leaves room for the 11-long plug bodies
        // drawn next.
        const QPointF from = pcPort + QPointF(12, 0);
        const QPointF to = cardPort - QPointF(12, 0);
        DrawCable(p, from, to);
        // The computer's plug points left into the computer and the card's plug points right into
        // the card, so both bodies face the cable.
        DrawNetworkPlug(p, pcPort, false);
        DrawNetworkPlug(p, cardPort, true);
        break;
    }
    case TCommunicationParameter::kGprs: {
        const QPointF top(76, 22);
        // Two arcs, of radius 8 and 14, are drawn around the mast's top.
        DrawWaves(p, top, 2, 8, 6);
        DrawMast(p, top, 50);
        // The card's own antenna, sending back.
        const QPointF tip(board.right() - 6, board.top() - 14);
        p.setPen(QPen(kFrame, 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(tip.x(), board.top()), tip);
        p.setPen(Qt::NoPen);
        p.setBrush(kFrame);
        p.drawEllipse(tip, 2, 2);
        DrawWaves(p, tip, 1, 6, 5);
        // The computer's side of the relay.
        DrawWaves(p, QPointF(screen.center().x(), screen.top() - 3), 1, 7, 5);
        break;
    }
    // Any other type leaves just the computer and the card, with no link between them.
    default:
        break;
    }
    return pixmap;
}

QPixmap CardSearch(qreal devicePixelRatio)
{
    QPixmap pixmap = Canvas(kSearchSize, devicePixelRatio);
    QPainter p(&pixmap);
    Prepare(p);
    DrawCard(p, QRectF(10, 22, 58, 40));
    const QPointF lens(56, 50);
    const qreal radius = 19;
    // The handle first, the ring over its end.
    const QPointF handleStart = lens + QPointF(radius * 0.72, radius * 0.72);
    p.setPen(QPen(QColor(0x5b, 0x3b, 0x22), 8, Qt::SolidLine, Qt::RoundCap));
    // The wooden part starts 4 further out and runs to (88, 88); the short dark piece covers the
    // part the ring overlaps.
    p.drawLine(handleStart + QPointF(4, 4), QPointF(88, 88));
    p.setPen(QPen(kFrame, 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(handleStart, handleStart + QPointF(5, 5));
    // The glass fill is translucent (alpha 150), so the card still shows through the lens.
    p.setBrush(QColor(0xcf, 0xe6, 0xfa, 150));
    p.setPen(QPen(kFrame, 4.5));
    p.drawEllipse(lens, radius, radius);
    // A glint on the glass.
    p.setPen(QPen(QColor(255, 255, 255, 200), 2.2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // The glint is an inner arc 5 units inside the ring, covering 100° to 160°, on the upper left
    // of the glass.
    p.drawArc(
        QRectF(lens.x() - radius + 5, lens.y() - radius + 5, 2 * radius - 10, 2 * radius - 10),
        100 * 16, 60 * 16);
    return pixmap;
}

} // namespace LinkPictures
