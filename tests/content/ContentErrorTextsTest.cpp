// The errors the content build raises are language texts: with the shipped English file the
// user reads them in English, with the Chinese file (and with none) as the built-in texts.
#include "content/cardfiles/SCFBinaryFile.h"
#include "content/cardfiles/ScanSetFiles.h"
#include "content/matrices/FrameConverter.h"
#include "core/Exception.h"
#include "core/settings/TCommunicationParameter.h"
#include "core/settings/TMonitorInfo.h"
#include "tests/support/ShippedLanguage.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Runs the action and returns the Message of the Exception it throws. If nothing is thrown, it
// returns a marker text that matches neither expected text, so a case that stops raising fails
// instead of passing. Exceptions of other types are not caught here and escape the test.
QString MessageOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const Exception& e) {
        return e.Message();
    }
    return QStringLiteral("(nothing raised)");
}

TEST(ContentErrorTextsTest, ErrorsFollowTheLanguageFile)
{
    // The message callable rebuilds its text on every call, so the text comes out in whichever
    // language is active at that moment. That lets one case be checked three times in the loop
    // below.
    struct Case
    {
        const char* what;
        std::function<QString()> message;
        const char* chinese;
        const char* english;
    };
    const Case cases[] = {
        {"colour mode",
         [] {
             return MessageOf([] {
                 FrameFormat format;
                 // 7 is a colour mode the converter refuses, so just constructing it throws. Both
                 // expected texts carry the number 7 back.
                 format.ColorMode = 7;
                 FrameConverter converter(format);
             });
         },
         "不支持的颜色模式 7。", "The colour mode 7 is not supported."},
        {"32 grey levels on a card that cannot show them",
         [] {
             return MessageOf([] {
                 FrameFormat format;
                 // 32 grey levels together with the MB1 card order and model name is the refused
                 // combination. The model name set on the next lines is what the expected texts
                 // quote.
                 format.GreyLevels = 32;
                 format.Mb1Order = true;
                 format.CardModel = QStringLiteral("MB1");
                 FrameConverter converter(format);
             });
         },
         "控制卡型号 MB1 不支持 32 级灰度，请选择 256 级灰度或不用灰度。",
         "The control card model MB1 does not support 32 grey levels; choose 256 grey levels or "
         "none."},
        {"scan mode name",
         [] { return MessageOf([] { ScanSetFiles::CheckSetName(QStringLiteral("../P10")); }); },
         "扫描方式名称“../P10”无效，不能用作文件名。",
         "The scan mode name \"../P10\" cannot be used as a file name."},
        // The name of the field inside a range error is a language text too.
        {"a screen field out of range",
         [] {
             return MessageOf([] {
                 TMonitorInfo screen;
                 screen.SetName(QStringLiteral("Hall"));
                 // 70000 is past the 65535 bound quoted in both texts. The range is checked when
                 // MakeBytes builds the card bytes, not when SetWidth is called.
                 screen.SetWidth(70000);
                 SCFBinaryFile(&screen, false).MakeBytes();
             });
         },
         "显示屏 Hall 的宽度为 70000，超出控制卡允许的 0 到 65535。",
         "Screen Hall: the width is 70000, outside the 0 to 65535 the control card allows."},
        {"frame length", [] { return TCommunicationParameter::FrameLengthErrorText(300); },
         "帧长度 300 字节无效，只能是 256、512 或 1024 字节。",
         "A frame length of 300 bytes is not valid; it must be 256, 512 or 1024 bytes."},
    };
    // Each case is checked with no language file, then with the Chinese file, then with the
    // English file. The inner block ends the Chinese ShippedLanguage before the English one is
    // created.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.message(), QString::fromUtf8(c.chinese)) << "without a language file";
        {
            ShippedLanguage chinese(2052);
            // An ASSERT inside the loop returns from the whole test, so a language file that
            // cannot be loaded skips the remaining cases.
            ASSERT_TRUE(chinese.IsActive());
            EXPECT_EQ(c.message(), QString::fromUtf8(c.chinese));
        }
        // The English ShippedLanguage lives until the end of the iteration, so it is destroyed
        // before the next case's check without a file.
        ShippedLanguage english(1033);
        ASSERT_TRUE(english.IsActive());
        EXPECT_EQ(c.message(), QString::fromUtf8(c.english));
    }
}

} // namespace
