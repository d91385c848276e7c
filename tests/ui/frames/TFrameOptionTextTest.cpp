// The text region's frame: loading without writing back, edits written into the region and its
// preview, the one-paragraph rule (Enter, paste) and the alignment the region keeps.
#include "ui/frames/TFrameOptionText.h"

#include "render/richtext/TEasyOleRichEdit.h"
#include "tests/support/FakeMessageBoxService.h"
#include "tests/support/RefusedRtf.h"
#include "tests/ui/editors/EditorTestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Whether the rich text is bold where `text` stands: read up to the text, the group it is in
// has the control word \b (or \b1) in force, not \b0 or \plain after it, nor a \b that
// belonged to a group closed before the text. \blue of the colour table is no \b.
bool BoldOver(const QString& rtf, const QString& text)
{
    const qsizetype at = rtf.lastIndexOf(text);
    if (at < 0)
        return false;
    static const QRegularExpression word(QStringLiteral("\\\\([a-z]+)(-?[0-9]+)?"));
    QList<bool> bold{false};
    for (qsizetype i = 0; i < at; ++i) {
        const QChar c = rtf[i];
        if (c == u'{') {
            bold.append(bold.last());
        } else if (c == u'}') {
            if (bold.size() > 1)
                bold.removeLast();
        } else if (c == u'\\') {
            const QRegularExpressionMatch m = word.match(
                rtf, i, QRegularExpression::NormalMatch,
                QRegularExpression::AnchorAtOffsetMatchOption);
            if (!m.hasMatch()) {
                ++i; // an escaped character
                continue;
            }
            if (m.captured(1) == u"b")
                bold.last() = m.captured(2) != u"0";
            else if (m.captured(1) == u"plain")
                bold.last() = false;
            i += m.capturedLength() - 1;
        }
    }
    return bold.last();
}

const QString kRtf = QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs24 Hello}");

class TextFrameTest : public InstallationTest
{
protected:
    RegionProbe<TTextRegionInfo> probe{64, 16};
    TFrameOptionText frame;
};

} // namespace

TEST_F(TextFrameTest, LoadingWritesNothingBackAndShowsTheAlignment)
{
    probe.region->SetRtf(kRtf);
    probe.region->RtfInfo()->SetHorzAlignment(2);
    const int modified = probe.modified;
    QSignalSpy changes(&frame, &TFrameOptionText::OnChange);
    frame.SetRegionInfo(probe.region.get());
    EXPECT_EQ(frame.Editor()->toPlainText(), QStringLiteral("Hello"));
    EXPECT_TRUE(frame.findChild<QToolButton*>(QStringLiteral("ToolButtonCenter"))->isChecked());
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(probe.modified, modified);
    EXPECT_EQ(probe.region->Rtf(), kRtf);
}

TEST_F(TextFrameTest, EditsUpdateTheRegionAndItsPreview)
{
    frame.SetRegionInfo(probe.region.get());
    QSignalSpy changes(&frame, &TFrameOptionText::OnChange);
    probe.preview->content.fill(Qt::black);
    frame.Editor()->insertPlainText(QStringLiteral("Hi"));
    EXPECT_EQ(probe.region->PlainText(), QStringLiteral("Hi"));
    EXPECT_TRUE(probe.region->Rtf().contains(QStringLiteral("Hi")));
    EXPECT_GT(probe.modified, 0);
    ASSERT_GT(changes.count(), 0);
    EXPECT_EQ(changes.last().at(0).value<QObject*>(), frame.Editor());
    EXPECT_TRUE(HasLitPixel(probe.preview->content));

    auto* right = frame.findChild<QToolButton*>(QStringLiteral("ToolButtonRight"));
    right->click();
    EXPECT_EQ(probe.region->RtfInfo()->HorzAlignment(), 1);
    EXPECT_EQ(frame.Editor()->document()->firstBlock().blockFormat().alignment() & Qt::AlignRight,
              Qt::AlignRight);

    // A colour in the text puts \blue into the colour table: no bold yet.
    frame.Editor()->selectAll();
    QTextCharFormat red;
    red.setForeground(Qt::red);
    frame.Editor()->mergeCurrentCharFormat(red);
    ASSERT_TRUE(probe.region->Rtf().contains(QStringLiteral("\\blue")))
        << probe.region->Rtf().toStdString();
    EXPECT_FALSE(BoldOver(probe.region->Rtf(), QStringLiteral("Hi"))) << probe.region->Rtf().toStdString();
    frame.findChild<QToolButton*>(QStringLiteral("ToolButtonBold"))->click();
    EXPECT_TRUE(BoldOver(probe.region->Rtf(), QStringLiteral("Hi"))) << probe.region->Rtf().toStdString();
}

TEST_F(TextFrameTest, EnterIsSwallowed)
{
    frame.SetRegionInfo(probe.region.get());
    frame.show();
    frame.Editor()->setFocus();
    QTest::keyClicks(frame.Editor(), QStringLiteral("ab"));
    QTest::keyClick(frame.Editor(), Qt::Key_Return);
    QTest::keyClick(frame.Editor(), Qt::Key_Enter);
    QTest::keyClicks(frame.Editor(), QStringLiteral("c"));
    EXPECT_EQ(frame.Editor()->document()->blockCount(), 1);
    EXPECT_EQ(probe.region->PlainText(), QStringLiteral("abc"));
    frame.hide();
}

TEST_F(TextFrameTest, PasteDropsTrailingBreaksAndKeepsFormattingOtherwise)
{
    frame.SetRegionInfo(probe.region.get());
    QClipboard* clipboard = QApplication::clipboard();

    clipboard->setText(QStringLiteral("abc\r\n\r\n"));
    frame.Paste();
    EXPECT_EQ(frame.Editor()->toPlainText(), QStringLiteral("abc"));
    EXPECT_EQ(frame.Editor()->textCursor().position(), 3);
    EXPECT_EQ(probe.region->PlainText(), QStringLiteral("abc"));

    frame.Editor()->clear();
    auto* data = new QMimeData;
    data->setData(QStringLiteral("text/rtf"),
                  "{\\rtf1\\ansi{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs24\\b xyz}");
    data->setText(QStringLiteral("xyz"));
    clipboard->setMimeData(data);
    frame.Paste();
    EXPECT_EQ(frame.Editor()->toPlainText(), QStringLiteral("xyz"));
    QTextCursor probeCursor(frame.Editor()->document());
    probeCursor.setPosition(1);
    EXPECT_GE(probeCursor.charFormat().fontWeight(), QFont::DemiBold);
    EXPECT_TRUE(BoldOver(probe.region->Rtf(), QStringLiteral("xyz"))) << probe.region->Rtf().toStdString();
}

// The control reports a paste it refused; the frame tells the user, and the text stays.
TEST_F(TextFrameTest, APastedTextTheReaderRefusesIsSaidAndTheTextStays)
{
    FakeMessageBoxService boxes;
    probe.region->SetRtf(kRtf);
    frame.SetRegionInfo(probe.region.get());
    auto* data = new QMimeData;
    data->setData(QStringLiteral("text/rtf"), RefusedRtf());
    QApplication::clipboard()->setMimeData(data);
    frame.Paste();
    EXPECT_EQ(frame.Editor()->toPlainText(), QStringLiteral("Hello"));
    EXPECT_EQ(probe.region->PlainText(), QStringLiteral("Hello"));
    ASSERT_EQ(boxes.Shown().size(), 1);
    EXPECT_EQ(boxes.Last().icon, MessageBoxService::Icon::Warning);
    EXPECT_TRUE(boxes.Last().text.contains(QStringLiteral("50000")));
}

TEST_F(TextFrameTest, AStoredTextTheReaderRefusesIsShownAsRefusedAndKept)
{
    // A text region whose stored text holds a table larger than a document may (a project
    // written elsewhere): selecting it must neither fail nor, by any edit, replace the text.
    const QString refused = QString::fromLatin1(RefusedRtf());
    // Its preview cannot be laid out: it goes blank, and the region holds the text all the same.
    probe.preview->content.fill(Qt::white);
    ASSERT_NO_THROW(probe.region->SetRtf(refused));
    EXPECT_FALSE(HasLitPixel(probe.preview->content));
    ASSERT_EQ(probe.region->Rtf(), refused);
    const int modified = probe.modified;
    ASSERT_NO_THROW(frame.SetRegionInfo(probe.region.get()));
    EXPECT_TRUE(frame.Editor()->isReadOnly());
    EXPECT_TRUE(frame.Editor()->placeholderText().contains(QStringLiteral("50000")))
        << frame.Editor()->placeholderText().toStdString();

    EXPECT_FALSE(frame.findChild<QToolButton*>(QStringLiteral("ToolButtonBold"))->isEnabled());
    frame.Editor()->insertPlainText(QStringLiteral("typed"));
    EXPECT_EQ(probe.region->Rtf(), refused);
    EXPECT_EQ(probe.modified, modified);

    // The next region is shown and edited as usual.
    RegionProbe<TTextRegionInfo> other{64, 16};
    other.region->SetRtf(kRtf);
    frame.SetRegionInfo(other.region.get());
    EXPECT_FALSE(frame.Editor()->isReadOnly());
    EXPECT_TRUE(frame.Editor()->placeholderText().isEmpty());
    EXPECT_TRUE(frame.findChild<QToolButton*>(QStringLiteral("ToolButtonBold"))->isEnabled());
    frame.Editor()->insertPlainText(QStringLiteral("Hi"));
    EXPECT_TRUE(other.region->Rtf().contains(QStringLiteral("Hi")));
}
