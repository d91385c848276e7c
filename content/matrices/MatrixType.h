// The kinds of matrix, in the order of their codes; the name of a type less its "mt" prefix,
// followed by "Matrix", is the class name its kind is registered under.
#pragma once

#include <QString>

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

// "mtProgram" .. "mtTempreture"; empty for a value outside the enumeration.
QString MatrixTypeName(MatrixType type);
// The class name of a type's kind: "ProgramMatrix", "ClockMatrix" ...
QString MatrixClassName(MatrixType type);
