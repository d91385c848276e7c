// The rules of the scan-set dialog: what each list shows for a set, the set built from the
// lists (values and flag bits of BitControl), and storing it in the installation's list.
#pragma once

#include "core/config/TScanSetInfo.h"

#include <QList>
#include <QString>

class TSystemConfigHandler;

class TDlgScanSetLogic
{
public:
    // The flag bits of BitControl the lists set.
    static constexpr int kWindingBit = 0x8000;     // "下蛇形"
    static constexpr int kMirrorBit = 0x4000;      // "镜像"
    static constexpr int kSecondaryWindBit = 0x2000; // "二次绕线"
    static constexpr int kDataPolarityBit = 0x1000; // data "负极性"
    static constexpr int kStrBit = 0x0800;         // STR "负极性"
    static constexpr int kJiaoTiBit = 0x0020;      // "正常交替"
    static constexpr int kFormBits = kWindingBit | kMirrorBit | kSecondaryWindBit |
                                     kDataPolarityBit | kStrBit | kJiaoTiBit;

    static const QList<int>& ScanTypes();   // 1, 2, 4, 8, 16
    static const QList<int>& ScanLines();   // 1, 2, 4, 8, 16
    static const QList<int>& Wraps();       // 4, 8, 16

    // What the controls show: the name and the item index of each list (-1: none).
    struct TForm
    {
        QString Name;
        int ScanType = 0;
        int Wrap = 0;
        int Winding = 0;
        int ScanLines = 0;
        int Str = 0;
        int SecondaryWind = 0;
        int Decoding = 0;
        int Mirror = 0;
        int DataPolarity = 0;
        bool JiaoTi = false;
    };

    // `editIndex` is the set's index in the list, -1 for a new set.
    TDlgScanSetLogic(TSystemConfigHandler& handler, int editIndex);

    int EditIndex() const { return mEditIndex; }
    // A built-in set is shown, never changed.
    bool ReadOnly() const;
    // The form of the edited set, or every list at its first item for a new set.
    TForm Load() const;
    // The set the form describes. An edited set keeps the bits of BitControl no list shows.
    TScanSetInfo Build(const TForm& form) const;
    // Stores the set (added, or in place of the edited one). False with an empty `error` when
    // the name is empty (nothing is stored), false with the reason when the store failed.
    bool Save(const TForm& form, QString& error);

private:
    TSystemConfigHandler& mHandler;
    int mEditIndex;
};
