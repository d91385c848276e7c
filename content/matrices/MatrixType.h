// The kinds of matrix, in the order of their codes, one row each (MatrixType.cpp): the type,
// its name and the factory of its kind. The name of a type less its "mt" prefix, followed by
// "Matrix", is the class name its kind is registered under. A region kind names its matrix by
// type in its row of the program's table of kinds.
#pragma once

#include <QString>

#include <memory>

class IMatrix;

enum MatrixType {
    mtProgram = 0,
    mtText = 1,
    mtTeleText = 2,
    mtClock = 3,
    mtDial = 4,
    mtDynamicText = 5,
    mtDynamicBackground = 6,
    mtTiming = 7,
    mtLunar = 8,
    mtTempreture = 9,
};

struct TMatrixKind
{
    MatrixType Type;
    const char* Name;
    // Makes the kind's matrix; null for a type without a kind.
    std::unique_ptr<IMatrix> (*Make)();
};

// The row of a type, null for a value outside the enumeration.
const TMatrixKind* FindMatrixKind(MatrixType type);
// Every row in type order.
const TMatrixKind* MatrixKindsBegin();
const TMatrixKind* MatrixKindsEnd();

// "mtProgram" .. "mtTempreture"; empty for a value outside the enumeration.
QString MatrixTypeName(MatrixType type);
// The class name of a type's kind: "ProgramMatrix", "ClockMatrix" ...
QString MatrixClassName(MatrixType type);
