// The kinds of card-played animation: the display style of a flash-text region and the
// dynamic background of a program, with the labels the user interface offers.
#pragma once

#include <QString>
#include <QtGlobal>

// A flash-text region's display style (one byte in the project file).
enum DynamicTextEffectType : quint8
{
    HeartBeat = 0,
    Waltz = 1,
    Excursion = 2,
    RadioWave = 3,
    FlashBulb = 4,
    Spring = 5,
    RollOver = 6,
    Domino = 7,
    Shiver = 8,
    Feature = 9,
    Flash = 10,
    Magnet = 11,
};

// A program's dynamic background style (one byte in the project file).
enum DynamicBackgroundEffectType : quint8
{
    Cirque = 0,
    FivePointedStar = 1,
    Babysbreath = 2,
    Snow = 3,
    Arrow = 4,
    SideswaySlipLine = 5,
    FaceToFaceSlipLine = 6,
    Diamond = 7,
    Block = 8,
    Circle = 9,
    CrewelScan = 10,
    SingleScan = 11,
};

constexpr int kDynamicTextEffectTypeCount = 12;
constexpr int kDynamicBackgroundEffectTypeCount = 12;

namespace DynamicEffectTypes {

// The member's name ("HeartBeat" ...); a value outside the enumeration raises an Exception
// naming the value (a damaged project file).
QString TextName(int ordinal);
QString BackgroundName(int ordinal);
// The label the style lists show; empty for the text members without a class (8..11).
QString TextLabel(int ordinal);
QString BackgroundLabel(int ordinal);

} // namespace DynamicEffectTypes
