// Tool-bar pictures: 16 x 16, dark strokes on a transparent ground.
#include "ui/editors/ToolIcons.h"

#include <QFont>
#include <QPainter>
#include <QPixmap>
#include <QPolygon>
#include <QToolButton>

namespace ToolIcons {

namespace {

// The side of every picture in pixels. Lines, Letter and Icon align or centre against it.
constexpr int kSize = 16;

// Draws four horizontal strokes 3 pixels apart, starting at y 3, with lengths 12, 8, 12 and 6; the
// alignment only decides each stroke's left x. Left puts x at 2. Centre gives (16 − w) / 2, so the
// 8-pixel stroke starts at 4. Right gives 16 − 2 − w, so the 6-pixel stroke spans 8 to 13 and
// leaves two pixels free, like the left margin.
void Lines(QPainter& p, Qt::Alignment align)
{
    const int widths[] = {12, 8, 12, 6};
    for (int i = 0; i < 4; ++i) {
        const int w = widths[i];
        int x = 2;
        if (align & Qt::AlignHCenter)
            x = (kSize - w) / 2;
        else if (align & Qt::AlignRight)
            x = kSize - 2 - w;
        // drawLine includes both end points, so ending at x + w − 1 makes a stroke of exactly w
        // pixels.
        p.drawLine(x, 3 + 3 * i, x + w - 1, 3 + 3 * i);
    }
}

// Draws one letter centred in the whole 16 x 16 square, in a 13-pixel serif font with only the
// requested styles turned on.
void Letter(QPainter& p, const QString& text, bool bold, bool italic, bool underline)
{
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setPixelSize(13);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    p.setFont(font);
    p.drawText(QRect(0, 0, kSize, kSize), Qt::AlignCenter, text);
}

// Draws an outlined box with a filled bar 3 pixels high at barY, in the pen's colour. Icon passes
// 3, 6 and 10 for top, middle and bottom; with 10 the bar covers rows 10 to 12, inside the box's
// bottom edge at 14.
void Box(QPainter& p, int barY)
{
    p.drawRect(2, 1, 11, 13);
    p.fillRect(4, barY, 8, 3, p.pen().color());
}

// The pen colour is changed only after the outline is drawn, so the page keeps the dark ink and
// only the bold letter takes the colour.
void Document(QPainter& p, const QString& mark, const QColor& color)
{
    p.drawRect(2, 1, 11, 13);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(8);
    font.setBold(true);
    p.setFont(font);
    p.setPen(color);
    p.drawText(QRect(2, 1, 12, 14), Qt::AlignCenter, mark);
}

} // namespace

// Each call paints a fresh transparent 16 x 16 pixmap in 1-pixel dark ink, unless a case changes
// the pen or brush for itself.
QIcon Icon(Kind kind)
{
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    const QColor ink(40, 40, 40);
    p.setPen(QPen(ink, 1));
    switch (kind) {
    case Kind::AlignLeft:
        Lines(p, Qt::AlignLeft);
        break;
    case Kind::AlignCenter:
        Lines(p, Qt::AlignHCenter);
        break;
    case Kind::AlignRight:
        Lines(p, Qt::AlignRight);
        break;
    case Kind::Bold:
        Letter(p, QStringLiteral("B"), true, false, false);
        break;
    case Kind::Italic:
        Letter(p, QStringLiteral("I"), false, true, false);
        break;
    case Kind::Underline:
        Letter(p, QStringLiteral("U"), false, false, true);
        break;
    case Kind::Top:
        Box(p, 3);
        break;
    case Kind::VCenter:
        Box(p, 6);
        break;
    case Kind::Bottom:
        Box(p, 10);
        break;
    case Kind::NewFile:
        p.drawRect(2, 1, 11, 13);
        p.drawLine(5, 8, 10, 8);
        p.drawLine(7, 5, 7, 11);
        break;
    case Kind::Picture:
        p.drawRect(1, 2, 13, 11);
        // This brush fills only the polygon; the frame above was drawn before any brush was set.
        p.setBrush(QColor(60, 140, 60));
        p.drawPolygon(QPolygon({QPoint(2, 12), QPoint(6, 6), QPoint(9, 10), QPoint(11, 8),
                                QPoint(14, 12)}));
        break;
    case Kind::Grid:
        p.drawRect(1, 2, 13, 11);
        p.drawLine(1, 6, 14, 6);
        p.drawLine(1, 9, 14, 9);
        p.drawLine(6, 2, 6, 13);
        p.drawLine(10, 2, 10, 13);
        break;
    case Kind::Word:
        Document(p, QStringLiteral("W"), QColor(30, 80, 180));
        break;
    case Kind::Excel:
        Document(p, QStringLiteral("X"), QColor(30, 130, 60));
        break;
    case Kind::Delete:
        // This case alone is drawn 2 pixels wide and red, instead of in the shared ink.
        p.setPen(QPen(QColor(190, 30, 30), 2));
        p.drawLine(3, 3, 12, 12);
        p.drawLine(12, 3, 3, 12);
        break;
    case Kind::Up:
        p.setBrush(ink);
        p.drawPolygon(QPolygon({QPoint(8, 3), QPoint(13, 10), QPoint(3, 10)}));
        break;
    case Kind::Down:
        p.setBrush(ink);
        p.drawPolygon(QPolygon({QPoint(8, 12), QPoint(13, 5), QPoint(3, 5)}));
        break;
    }
    // The painter is ended before the pixmap is turned into the icon.
    p.end();
    return QIcon(pixmap);
}

QToolButton* Button(QWidget* parent, const char* name, Kind kind, bool checkable)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(Icon(kind));
    button->setCheckable(checkable);
    button->setAutoRaise(true);
    return button;
}

} // namespace ToolIcons
