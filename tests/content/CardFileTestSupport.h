// Small results of every kind for the card-file tests, built by hand so each file's bytes can
// be worked out from the tables.
#pragma once

#include "content/matrices/ClockBinaryMatrixInfo.h"
#include "content/matrices/DialBinaryMatrixInfo.h"
#include "content/matrices/DynamicBinaryMatrixInfo.h"
#include "content/matrices/HyperTextMatrixInfo.h"
#include "content/matrices/TempretureBinaryMatrixInfo.h"
#include "content/matrices/TimingBinaryMatrixInfo.h"
#include "core/cardfiles/BinaryFileBase.h"

#include <initializer_list>
#include <memory>

namespace CardFileTestSupport {

inline QByteArray Bytes(BinaryFileBase& file)
{
    // Builds the binary form of the file and returns its bytes.
    return file.MakeBinary()->ToByteArray();
}

inline std::unique_ptr<WordList> Words(std::initializer_list<quint16> words)
{
    // The words are kept in the order listed.
    return std::make_unique<WordList>(words);
}

inline std::unique_ptr<WordLists> Lists(std::initializer_list<std::initializer_list<quint16>> lists)
{
    // Adds one WordList per inner list, in order.
    auto result = std::make_unique<WordLists>();
    for (auto words : lists)
        result->Add(Words(words));
    return result;
}

inline void Fill(WordLists& lists, int count, quint16 first)
{
    // Each list holds two words: `first + i`, then `0xA500 + i`. For example, a count of 10 from
    // 0x3000 gives {0x3000, 0xA500} through {0x3009, 0xA509}.
    for (int i = 0; i < count; ++i)
        lists.Add(Words({quint16(first + i), quint16(0xA500 + i)}));
}

template <typename Info> std::unique_ptr<Info> Sized(std::unique_ptr<Info> info)
{
    // This runs after every part is set, so the size counts all of them. Each builder below ends
    // here.
    info->UpdateSize();
    return info;
}

inline void SetBorder(BinaryMatrixInfo& info)
{
    // Gives four one-word border lists, 0x0102 through 0x0708.
    info.SetBorder(BORDERPARADCB::Create(4, 1, 5, 1, true));
    info.SetBorderWords(Lists({{0x0102}, {0x0304}, {0x0506}, {0x0708}}));
}

// The one-page text of acf_text_one_page.hex.
inline std::unique_ptr<HyperTextMatrixInfo> OnePageText()
{
    auto info = std::make_unique<HyperTextMatrixInfo>();
    info->SetRect(RECTANGULARPARADCB::Create(0, 0, 16, 2));
    // A single page with four words.
    info->AddPage(SHOWPARADCB::Create(1, 0, 2, 10), Words({0x1234, 0xABCD, 0x0001, 0x8000}),
                  SHOWPARAEXDCB::Create(16, 2));
    return Sized(std::move(info));
}

inline std::unique_ptr<HyperTextMatrixInfo> Pages(int pages, bool border)
{
    auto info = std::make_unique<HyperTextMatrixInfo>();
    info->SetRect(RECTANGULARPARADCB::Create(8, 4, 32, 16));
    for (int p = 0; p < pages; ++p)
        info->AddPage(SHOWPARADCB::Create(quint8(p + 1), 0, 3, 5), Words({quint16(p), 0x1234, 0xFF00}),
                      SHOWPARAEXDCB::Create(32, 16));
    if (border)
        SetBorder(*info);
    return Sized(std::move(info));
}

inline std::unique_ptr<ClockBinaryMatrixInfo> Clock(bool border)
{
    auto info = std::make_unique<ClockBinaryMatrixInfo>();
    info->SetRect(RECTANGULARPARADCB::Create(0, 0, 64, 16));
    info->SetTimeOffset({1, 8, 0, 0});
    info->SetFlags(0x0123);
    info->SetFaceWords(Words({0xF0F0, 0x0F0F}));
    // The date and time glyph sets get the same 6 x 8 cell, written again as the second cell pair,
    // with ten glyphs each from 0x3000.
    for (DateTimeCharactersInfo* glyphs : {&info->DateGlyphs(), &info->TimeGlyphs()}) {
        glyphs->SetCellWidth(6);
        glyphs->SetCellHeight(8);
        glyphs->SetCellWidth2(6);
        glyphs->SetCellHeight2(8);
        Fill(*glyphs->Glyphs(), 10, 0x3000);
    }
    info->WeekGlyphs().SetCellWidth(16);
    info->WeekGlyphs().SetCellHeight(8);
    // Seven week glyphs starting at 0x7000.
    Fill(*info->WeekGlyphs().Glyphs(), 7, 0x7000);
    info->DatePositions() = {MatrixPoint{0, 0}, MatrixPoint{12, 0}, MatrixPoint{30, 0},
                             MatrixPoint{48, 0}};
    info->WeekPosition() = {2, 8};
    // The third time pair is left all zero, as for a time without seconds.
    info->TimePositions() = {MatrixPoint{20, 8}, MatrixPoint{38, 8}, MatrixPoint{}};
    if (border)
        SetBorder(*info);
    return Sized(std::move(info));
}

inline std::unique_ptr<DialBinaryMatrixInfo> Dial(bool border)
{
    auto info = std::make_unique<DialBinaryMatrixInfo>();
    info->SetRect(RECTANGULARPARADCB::Create(0, 0, 32, 32));
    info->SetTimeOffset({0, 1, 30, 0});
    info->SetFaceWords(Words({0x1111, 0x2222, 0x3333}));
    // Sixty frames per hand. Each hand's rectangles and words are appended in step, so index f of
    // one matches index f of the other.
    for (int f = 0; f < 60; ++f) {
        info->HourRects().append(RECTANGULARPARADCB::Create(qint16(f % 8), 2, 3, 4));
        info->MinuteRects().append(RECTANGULARPARADCB::Create(1, qint16(f % 8), 5, 6));
        info->SecondRects().append(RECTANGULARPARADCB::Create(2, 2, 1, 1));
        info->HourWords()->Add(Words({quint16(0x1000 + f)}));
        info->MinuteWords()->Add(Words({quint16(0x2000 + f), 0x0202}));
        info->SecondWords()->Add(Words({quint16(0x3000 + f)}));
    }
    if (border)
        SetBorder(*info);
    return Sized(std::move(info));
}

inline std::unique_ptr<TimingBinaryMatrixInfo> Timing(bool border)
{
    auto info = std::make_unique<TimingBinaryMatrixInfo>();
    info->SetRect(RECTANGULARPARADCB::Create(0, 16, 64, 16));
    info->SetLabelWidths({12, 12, 12, 12});
    info->SetFlags(0x000F);
    info->SetTarget(DATETIMEPARADCB::CreateFull(2027, 1, 1, 5, 0, 0, 0));
    info->Digits().SetCellWidth(6);
    info->Digits().SetCellHeight(12);
    info->Digits().SetX(2);
    info->Digits().SetY(3);
    // Ten digit glyphs from 0x4000.
    Fill(info->Digits().EnsureGlyphs(), 10, 0x4000);
    info->SetFaceWords(Words({0xAAAA}));
    info->SetStripWidth(48);
    info->SetStripHeight(12);
    info->SetStripWords(Words({0xBBBB, 0xCCCC}));
    if (border)
        SetBorder(*info);
    return Sized(std::move(info));
}

inline std::unique_ptr<DynamicBinaryMatrixInfo> Dynamic(bool background, bool border)
{
    auto info = std::make_unique<DynamicBinaryMatrixInfo>(background);
    // A background dynamic gets no rectangle, a stay of 0 and never a border.
    if (!background)
        info->SetRect(RECTANGULARPARADCB::Create(0, 0, 32, 8));
    info->SetFrameCount(3);
    info->SetSpeed(4);
    info->SetStay(background ? 0 : 15);
    ELEMENTPARADCB element = ELEMENTPARADCB::Create();
    element.LocusCount = 2;
    element.X = -2;
    element.Y = 1;
    // This element has two loci, matching the two-entry loci list appended below.
    element.IconIndex = 0xFFFF;
    info->Elements().append(element);
    LOCUSPARADCB first = LOCUSPARADCB::Create(0);
    first.DeltaX = 1;
    first.SetIcon = 1;
    LOCUSPARADCB second = LOCUSPARADCB::Create(0xFFFF);
    second.DeltaX = -1;
    second.DeltaY = 2;
    second.Repeat = 5;
    info->Loci().append({first, second});
    // A 2 x 1 icon whose two words follow.
    info->Icons().append(ICOPARADCB::Create(2, 1));
    info->IconWords()->Add(Words({0xF800, 0x07E0}));
    if (!background && border)
        SetBorder(*info);
    return Sized(std::move(info));
}

// A second element and icon, for tables of more than one entry.
inline void AddElement(DynamicBinaryMatrixInfo& info)
{
    ELEMENTPARADCB element = ELEMENTPARADCB::Create();
    element.LocusCount = 1;
    // The icon index 1 points at the icon this function appends.
    element.IconIndex = 1;
    info.Elements().append(element);
    info.Loci().append({LOCUSPARADCB::Create(1)});
    info.Icons().append(ICOPARADCB::Create(1, 1));
    info.IconWords()->Add(Words({0x0001}));
    // The size is updated here because this runs after Sized has already done so.
    info.UpdateSize();
}

inline std::unique_ptr<TempretureBinaryMatrixInfo> Tempreture(bool border)
{
    auto info = std::make_unique<TempretureBinaryMatrixInfo>();
    info->SetRect(RECTANGULARPARADCB::Create(0, 0, 48, 16));
    info->SetDelt(-15);
    info->SetFlags(TempretureBinaryMatrixInfo::kFahrenheitFlag);
    info->Digits().SetCellWidth(8);
    info->Digits().SetCellHeight(16);
    info->Digits().SetX(4);
    // Twelve digit glyphs from 0x5000.
    Fill(info->Digits().EnsureGlyphs(), 12, 0x5000);
    info->SetFaceWords(Words({0x0F00}));
    info->SetUnitWidth(8);
    info->SetUnitHeight(16);
    info->SetUnitWords(Words({0x00FF, 0xFF00}));
    if (border)
        SetBorder(*info);
    return Sized(std::move(info));
}

} // namespace CardFileTestSupport
