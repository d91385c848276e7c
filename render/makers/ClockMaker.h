// Texts of clock, timing and temperature screens and of dial numbers drawn as small LED frames,
// glyph by glyph without smoothing (an LED is on or off), and the row or column layout of the
// pieces of a clock screen. Class operations only; safe on any thread (each call draws on its
// own images).
#pragma once

#include "core/color/TColorFilter.h"
#include "core/types/TLedBitmap.h"
#include "core/types/TLedColor.h"

#include <QDateTime>
#include <QFont>
#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>

#include <array>
#include <memory>

class QPainter;

// How a screen's pieces are laid out: stacked (each centred in the region's width) or in one
// row, with `Gap` pixels between neighbours.
struct PieceLayout
{
    bool MultiLine = true;
    int Gap = 0;
    int RegionWidth = 0;
};

// What a clock screen shows and in which formats.
struct ClockTextSettings
{
    bool ShowDate = true;
    QString DateFormat = QStringLiteral("YYYY/MM/DD");
    bool ShowWeek = true;
    int WeekFormat = 0;
    bool ShowTime = true;
    QString TimeFormat = QStringLiteral("HH:MM:SS");
};

class ClockMaker
{
public:
    ClockMaker() = delete;

    // Font style flags of MeasureText.
    enum FontStyle { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

    // The font as LED frames draw it: its point size turned into pixels at 96 DPI
    // (MulDiv(pt, 96, 72), halves away from zero) unless a pixel size is set already, and
    // glyphs without antialiasing.
    static QFont LedFont(const QFont& font);
    // A font of that face, point size and style flags, ready for LED frames.
    static QFont MakeFont(const QString& fontName, int fontSize, int fontStyle);

    // The pixel size of the text in the font built from the three values.
    static QSize MeasureText(const QString& text, const QString& fontName, int fontSize,
                             int fontStyle);
    // The text's advance and the font's height; an italic font adds the overhang of the last
    // character (nothing for characters above code 255).
    static QSize MeasureTextWithFont(const QString& text, const QFont& font);

    // Null for an empty text; otherwise a new ARGB frame of the measured size on the background
    // with the text centred in `color`, every pixel either the colour or the background. A text
    // that measures 0 pixels wide gets a frame half as wide as high (rounded up), drawn smoothed
    // on the filter's background and then mapped to LED colours by `filter`, the filter of the
    // screen the text is made for.
    static std::unique_ptr<TLedBitmap> RenderText(const QFont& font, TLedColor color,
                                                  const QString& text,
                                                  const TColorFilter& filter);
    // Null when the text is empty after trimming; otherwise a new ARGB frame of exactly `size`
    // with the text on one line centred both ways (the common cell of a screen's digits).
    static std::unique_ptr<TLedBitmap> RenderTextInBox(QSize size, const QFont& font,
                                                       const QString& text, TLedColor color);

    // [0] the date, [1] the week-day name, [2] the time at `now`; a piece that is not shown
    // is empty.
    static std::array<QString, 3> GetClockTexts(const ClockTextSettings& settings,
                                                const QDateTime& now);

    // Draws a piece at its place and moves `pos` on: stacked at ((RegionWidth - w) / 2,
    // y0 + pos), pos += h + Gap; in a row at (x0 + pos, y0), pos += w + Gap. Returns the place;
    // a null piece draws nothing and gives (0, 0).
    static QPoint PlaceClockPiece(const QImage* piece, int& pos, int x0, int y0,
                                  QPainter& graphics, const PieceLayout& layout);
    // Moves the counters on by one piece without drawing: stacked y += h (+ Gap unless last);
    // in a row x += w (+ Gap unless last) and y = h. A null piece changes nothing.
    static void AdvanceClockPiece(const QImage* piece, int& x, int& y, const PieceLayout& layout,
                                  bool isLast);
    // A non-null piece is drawn at (x, 0) and x grows by its width.
    static void DrawPieceInRow(const QImage* piece, int& x, QPainter& graphics);

    // The preview text of clock, timing and temperature screens, drawn on `bitmap` without
    // smoothing. Lines are split at line feeds (a carriage return ends its line), pieces of a
    // line at TABs (empty pieces are skipped). Piece k of line j takes entry k of colour list j
    // when it exists; otherwise the colour used last stays (the font colour at first).
    // Stacked (`multiLine`): the non-empty lines form a block `gap` pixels apart, centred
    // vertically; a line without TABs is centred, a line with TABs runs from the left of its
    // centred width. Empty lines take no room but keep their colour list. One line: a text
    // without line feeds is centred both ways; otherwise the lines stand side by side, `gap`
    // apart, the row centred, each line centred vertically.
    static void DrawText(QImage& bitmap, const QString& text,
                         const QList<QList<TLedColor>>& colourLists, bool multiLine, int gap,
                         const QFont& font, TLedColor fontColor);

    // Where a piece of that size goes, as PlaceClockPiece places it, without drawing.
    static QPoint PlaceSize(QSize size, int& pos, int x0, int y0, const PieceLayout& layout);
    static void AdvanceBySize(QSize size, int& x, int& y, const PieceLayout& layout, bool isLast);
};
