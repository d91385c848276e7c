// Plain helper functions used all over the system: memory, numbers and texts, dates, pictures,
// fonts, numeric edits, files and drives. None keeps state.
#pragma once

#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <cstddef>

class QPaintDevice;

// Memory.
void FillBytes(void* dest, quint8 value, std::size_t count);
void MoveBytes(void* dest, const void* source, std::size_t count); // blocks may overlap

// The value truncated toward zero (not rounded); values beyond the 64-bit range give the
// nearest limit and NaN gives 0.
qint64 TruncToInt64(double value);

// Splits at every occurrence of `separator`; see the .cpp for the exact rule on empty parts.
QStringList SplitToList(const QString& text, const QString& separator, bool skipEmpty);
QStringList SplitToArray(const QString& text, const QString& separator, bool skipEmpty);
// Splits at any of the characters of `separators`: each cut is made at the first occurrence of
// the first separator (in the order given) that still occurs in the rest of the text.
QStringList SplitByChars(const QString& text, const QString& separators, bool skipEmpty);

// `text` followed by as many `ch` as make it at least `length` characters long.
QString PadRight(const QString& text, int length, QChar ch);

// A date and time written "yyyy-mm-dd hh:mm:ss" or "mm/dd/yyyy hh:mm:ss" (the time is
// optional, fields may have one digit, two-digit years fall in the 100 years from 50 years
// before the current year); an invalid QDateTime for anything else. Never raises.
QDateTime StrToDateTimeAuto(const QString& text);

// "0M"; below 1 GiB the size in MiB as "%.2fM"; from 1 GiB on in GiB as "%.2fG", in the
// user's locale without group separators.
QString FormatByteSize(quint64 size);

// Decodes a picture file into `bitmap` (32-bit ARGB), whatever its extension says. Pictures
// of more than `maxPixels` are refused before decoding (JPEG photos are decoded scaled down
// instead), so a file with a hostile header cannot exhaust memory. A file nothing can read
// gives a picture of the text "无效图片" in `canvasFont`. Never raises; true when the file was
// decoded.
constexpr qint64 kMaxPicturePixels = 48'000'000; // 8000 x 6000, about 183 MiB as ARGB
bool LoadPictureFile(const QString& fileName, QImage& bitmap, const QFont& canvasFont = QFont(),
                     qint64 maxPixels = kMaxPicturePixels);

// The pixels by which the last character of `text`, drawn in the italic `font`, reaches
// beyond its cell; 0 for a font that is not italic, an empty text or a last character above
// code 255. `device` gives the resolution (the screen's when null).
int GetItalicOverhang(const QString& text, const QFont& font, QPaintDevice* device = nullptr);

// Clears `list` and, for a non-empty folder, fills it with the full paths of the plain files
// (no folders, no symbolic links) matching `mask` in it, sorted by name; returns the count.
int ListFiles(const QString& folder, const QString& mask, QStringList& list);

// The file's last-write time in local time, in the two-second steps of FAT file times; an
// invalid QDateTime when the file does not exist.
QDateTime GetFileModifyTime(const QString& fileName);

// Total and free bytes of the drive or mount point holding `path`; false, with the outputs
// untouched, when it cannot be asked (no medium, no such path).
bool GetDiskSpace(const QString& path, quint64& total, quint64& free);
