// A program's dynamic background for the card: the card animates the background's shapes
// itself over the whole screen, so the result has no rectangle, no border and no stay; it holds
// the effect's icons as words, its records and the play speed.
#pragma once

#include "content/matrices/DynamicBinaryMatrixInfo.h"
#include "content/matrices/MatrixBase.h"

#include <QRect>
#include <QString>

#include <optional>

// What a program hands to its background matrix.
struct DynamicBackgroundSource
{
    // Names the program in errors and the log.
    QString ProgramName;
    // The screen's rectangle, used when the matrix is given no bounds.
    QRect ScreenRect;
    // The background style (the effect's kind) and its play speed.
    int Style = 0;
    int Speed = 0;
    // The seed of the background's draws; none for a fresh one each build.
    std::optional<quint64> Seed;
};

class TProgramInfo;

class DynamicBackgroundMatrix : public MatrixBase
{
public:
    // The program's name, background style and speed.
    static DynamicBackgroundSource SourceOf(const TProgramInfo& program);

protected:
    // The source is a DynamicBackgroundSource or a TProgramInfo; the rectangle (the screen's
    // bounds) is the area the background effect covers.
    std::unique_ptr<BinaryMatrixInfo> Build(const MatrixSource& source, quint8 colorMode,
                                            const QRect& bounds) override;
};
