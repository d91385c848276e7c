// The font of a text-like region as its settings hold and store it: a face name of up to 80
// UTF-16 characters, a size in points, a colour value and three style flags.
#pragma once

#include <QFont>
#include <QString>
#include <QtGlobal>

#include <array>

struct TLedFont
{
    static constexpr int kNameLength = 80;

    std::array<char16_t, kNameLength> Name{}; // zero-padded
    qint32 Size = 0;                          // points
    quint32 Color = 0;                        // colour value, red in the low byte
    quint8 Bold = 0;                          // 1 or 0
    quint8 Italic = 0;
    quint8 Underline = 0;

    // Takes the face name (at most 80 characters), size and styles of `font` and the colour.
    static TLedFont FromFont(const QFont& font, quint32 color = 0);
    // Puts name, size and the bold, italic and underline styles onto `font`; its other styles
    // (strike-out) stay as they were.
    void ToFont(QFont& font) const;
    void ToFont(QFont& font, quint32& color) const
    {
        ToFont(font);
        color = Color;
    }

    // The face name: the characters of Name up to the first zero.
    QString FaceName() const;
    // Zero-fills Name and copies at most 80 characters of `name` into it (never half of a
    // surrogate pair).
    void SetFaceName(const QString& name);

    bool operator==(const TLedFont&) const = default;
};
