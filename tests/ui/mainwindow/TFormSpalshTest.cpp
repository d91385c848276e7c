// The splash picture: the program's name fits the picture in both languages.
#include "ui/mainwindow/TFormSpalsh.h"

#include "tests/ui/frames/LanguageScope.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

// The leftmost and rightmost columns of the title band where a white pixel of the name lies.
std::pair<int, int> WhiteColumns(const QImage& picture)
{
    int first = picture.width();
    int last = -1;
    for (int y = 60; y < 140; ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) == qRgb(255, 255, 255)) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    return {first, last};
}

} // namespace

TEST(TFormSpalshTest, TheProgramsNameFitsThePicture)
{
    LanguageScope languages;
    for (const char* code : {"zh-CN", "en"}) {
        SCOPED_TRACE(code);
        languages.Switch(QString::fromLatin1(code));
        const QImage picture = TFormSpalsh::BuiltInPicture();
        ASSERT_EQ(picture.size(), QSize(TFormSpalsh::kWidth, TFormSpalsh::kHeight));
        const auto [first, last] = WhiteColumns(picture);
        ASSERT_LE(first, last) << "no title drawn";
        EXPECT_GE(first, TFormSpalsh::kTitleMargin / 2);
        EXPECT_LE(last, TFormSpalsh::kWidth - 1 - TFormSpalsh::kTitleMargin / 2);
    }
}
