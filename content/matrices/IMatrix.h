// The abstract matrix: turns a region or a program into a matrix result for one screen.
#pragma once

#include "content/matrices/BinaryMatrixInfo.h"

#include <QRect>

#include <any>
#include <memory>

class TMonitorInfo;

// The object a matrix reads: a pointer to the region or program of the kind's type (see
// MatrixType), held by value. Empty, or a null pointer, stands for no source.
using MatrixSource = std::any;

class IMatrix
{
public:
    virtual ~IMatrix() = default;

    // A new result owned by the caller, or null. The colour mode is 1 single, 2 dual or 3 full
    // colour, the rectangle the screen's bounds.
    virtual std::unique_ptr<BinaryMatrixInfo> Make(const MatrixSource& source, quint8 colorMode,
                                                   const QRect& bounds) = 0;
    // The screen the next Make builds for (not owned).
    virtual void SetDisplayParams(const TMonitorInfo* monitor) = 0;
};

// The source as a pointer to T (given as T* or const T*); null for anything else.
template <typename T> const T* MatrixSourceAs(const MatrixSource& source)
{
    if (const auto* p = std::any_cast<const T*>(&source))
        return *p;
    if (const auto* p = std::any_cast<T*>(&source))
        return *p;
    return nullptr;
}
