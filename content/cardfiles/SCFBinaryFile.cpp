// The screen configuration file: writing it for a screen and reading the card's back.
#include "content/cardfiles/SCFBinaryFile.h"

#include "content/cardfiles/ScanSetFiles.h"
#include "content/matrices/DataConverts.h"
#include "core/Exception.h"
#include "core/buffers/BufferExceptions.h"
#include "core/config/TSystemConfigHandler.h"
#include "core/settings/TMonitorInfo.h"
#include "core/language/TLanguageHandler.h"
#include "core/language/TextSection.h"

namespace {

// Each address takes six bytes in the body: its four octets, then two zero bytes when written.
// Reading keeps only the first four.
constexpr int kAddressBytes = 6;
// Body offsets 20 .. 67 of a scan-tool set come from its file (file offset 30 on); body
// offsets 24 .. 26 of them are this screen's own.
constexpr int kSetFileCopyFrom = 30;
// Set-file offsets run 10 ahead of body offsets. File bytes 30..33 land at body 20..23. File bytes
// 34..36 (body 24..26) are replaced by this screen's grey/colour byte, dot frequency and line
// blanking. File bytes 37..77 fill body 27..67.
constexpr int kScreenBytesAt = 34;
constexpr int kScreenBytesEnd = 37;

// The name of a screen setting in the range errors, in the user's language.
quint8 ByteField(const TMonitorInfo& monitor, int value, const QString& field)
{
    // Refuses any value outside 0..255 with a message naming the screen, the field and the value.
    // Nothing is clamped, so a dot frequency of 300 raises rather than being written as 44.
    if (value < 0 || value > 0xFF)
        throw Exception(TLanguageHandler::Current().GetMessageFmt(
                            QStringLiteral("Comm.ScreenFieldOutOfByteRange"),
                            QStringLiteral(u"显示屏 %s 的%s为 %s，超出控制卡允许的 0 到 255。"),
                            {monitor.Name(), field, QString::number(value)}),
                        QStringLiteral("screen configuration field out of range"));
    return quint8(value);
}

// Same rule as ByteField for a 16-bit field: 0..65535, or an error naming the screen, the field
// and the value.
quint16 WordField(const TMonitorInfo& monitor, int value, const QString& field)
{
    if (value < 0 || value > 0xFFFF)
        throw Exception(TLanguageHandler::Current().GetMessageFmt(
                            QStringLiteral("Comm.ScreenFieldOutOfWordRange"),
                            QStringLiteral(u"显示屏 %s 的%s为 %s，超出控制卡允许的 0 到 65535。"),
                            {monitor.Name(), field, QString::number(value)}),
                        QStringLiteral("screen configuration field out of range"));
    return quint16(value);
}

// Formats the first four bytes as dotted decimal, each read unsigned so 0xC0 shows as 192. Bytes
// after the fourth are ignored, so a six-byte address field yields one address.
QString AddressText(const QByteArray& bytes)
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(quint8(bytes[0]))
        .arg(quint8(bytes[1]))
        .arg(quint8(bytes[2]))
        .arg(quint8(bytes[3]));
}

// Everything a card's screen configuration holds that the screen keeps.
struct ReadBack
{
    int width = 0;
    int height = 0;
    int interlace = 0;
    int colorCount = 0;
    int greyLevels = 0;
    int dotFrequency = 0;
    int lineBlanking = 0;
    // The 16-bit scan control word. Only its external-set bit is used, and only to shift the set
    // number.
    int scanFlags = 0;
    QString ip, mask, gateway;
    int port = 0;
    // The set number as the card stores it. ReadBody adds the scan tool's first index to it when
    // the external-set flag is set.
    int index = 0;
};

} // namespace

// Fixes the body length at 68 bytes. WriteBody's two paths each write exactly that many: 16 + 4 +
// 4 + 3 + 41 for a scan-tool set, and 16 + 4 + 8 + 2 + 18 + 2 + 16 + 2 for a screen's own set.
SCFBinaryFile::SCFBinaryFile(TMonitorInfo* monitor, bool isColonyCard)
    : BinaryFileBase(QByteArrayLiteral("SCF")), mMonitor(monitor), mIsColonyCard(isColonyCard)
{
    SetContentSize(kBodySize);
}

std::unique_ptr<SCFBinaryFile> SCFBinaryFile::ForScreen(TMonitorInfo* monitor,
                                                        const TSystemConfigHandler& handler)
{
    // The colony flag is decided once, here, from the screen's name. WriteBody ORs 0x400 into the
    // scan control word when it is set, but only on the own-set path.
    auto file = std::make_unique<SCFBinaryFile>(monitor, handler.IsColonyCardName(monitor->Name()));
    file->SetPelvarFirstIndex(handler.PelvarFirstIndex());
    file->SetScanSets(handler.ScanSets());
    // Both indexes being non-negative marks a set from the scan tool, and only then is its .SCF
    // read. A failed read (unreadable file, refused name, length other than 78) propagates out of
    // ForScreen.
    if (monitor->ScanSetIndex() >= 0 && monitor->ScanSet().Index >= 0) {
        QString fileName;
        const QByteArray bytes = ScanSetFiles::ReadScf(handler, monitor->ScanSetIndex(), &fileName);
        file->SetScanSetFile(bytes, fileName);
    }
    return file;
}

// The bytes are stored only after the length check passes, so a refused file leaves any earlier
// file and name in place.
void SCFBinaryFile::SetScanSetFile(const QByteArray& bytes, const QString& fileName)
{
    if (bytes.size() != kSetFileSize)
        throw Exception(
            TLanguageHandler::Current().GetMessageFmt(
                QStringLiteral("Comm.ScanFileWrongLength"),
                QStringLiteral(u"扫描方式文件 %s 的长度不对（%s 字节，应为 %s 字节）。"),
                {fileName, QString::number(bytes.size()), QString::number(kSetFileSize)}),
            QStringLiteral("scan set .SCF file of wrong length"));
    mScanSetFile = bytes;
    mScanSetFileName = fileName;
}

std::array<quint8, 4> SCFBinaryFile::ParseAddress(const QString& text, const QString& field)
{
    const QStringList parts = text.trimmed().split(QLatin1Char('.'));
    std::array<quint8, 4> bytes{};
    bool good = parts.size() == 4;
    // `good` is part of the loop condition, so parsing stops at the first bad part.
    for (int i = 0; good && i < 4; ++i) {
        const QString& part = parts[i];
        good = !part.isEmpty() && part.size() <= 3;
        for (QChar c : part)
            good = good && c >= QLatin1Char('0') && c <= QLatin1Char('9');
        // With at most three digits, toInt cannot overflow; the test below then narrows the value
        // to 0..255.
        const int value = good ? part.toInt() : -1;
        good = good && value <= 255;
        bytes[std::size_t(i)] = quint8(value);
    }
    if (!good)
        throw Exception(
            TLanguageHandler::Current().GetMessageFmt(
                QStringLiteral("Comm.InvalidAddress"),
                QStringLiteral(u"%s“%s”不是有效的地址（四个 0 到 255 的数，以点分隔）。"),
                {field, text}),
            QStringLiteral("malformed address"));
    return bytes;
}

int SCFBinaryFile::PelvarFirstIndex() const
{
    // An unset start (-1), or any other negative start, counts as 0, so the tool's set numbers are
    // then used as they stand.
    return std::max(mPelvarFirstIndex, 0);
}

void SCFBinaryFile::WriteBody(IBuffer& buffer)
{
    const TMonitorInfo& m = *mMonitor;
    // Everything is worked out before the first byte, so a refused value writes nothing.
    const quint16 width = WordField(
        m, m.Width(),
        TextSection::Messages().Text(QStringLiteral("Comm.FieldWidth"), QStringLiteral(u"宽度")));
    const quint16 height = WordField(
        m, m.Height(),
        TextSection::Messages().Text(QStringLiteral("Comm.FieldHeight"), QStringLiteral(u"高度")));
    const int greyCode = ScreenInfo::GreyLevelsToCode(ScreenInfo::GetGreyLevels(m));
    // The grey code goes in bits 3 and up and the colour mode in bits 0..2. For example, colour
    // mode 2 with grey code 5 gives (5 << 3) | 2 = 0x2A.
    const quint8 greyColour = quint8((greyCode << 3) | (ScreenInfo::GetColorMode(m) & 7));
    const quint8 dotFrequency =
        ByteField(m, m.GetDotFrequency(),
                  TextSection::Messages().Text(QStringLiteral("Comm.FieldDotFrequency"),
                                               QStringLiteral(u"点频")));
    const quint8 lineBlanking =
        ByteField(m, m.GetLineBlanking(),
                  TextSection::Messages().Text(QStringLiteral("Comm.FieldLineBlanking"),
                                               QStringLiteral(u"行消隐")));
    // One run of sixteen zero bytes serves every padding: the leading 16, the two after each
    // address and the 16 before the set number.
    const QByteArray zeros(16, '\0');

    if (m.ScanSetIndex() >= 0 && m.ScanSet().Index >= 0) {
        // A set of the scan tool: its file carries the scan values, flags and number.
        if (mScanSetFile.size() != kSetFileSize)
            throw Exception(TLanguageHandler::Current().GetMessageFmt(
                                QStringLiteral("Comm.ScanFileMissing"),
                                QStringLiteral(u"显示屏 %s 的扫描方式“%s”缺少扫描方式文件。"),
                                {m.Name(), m.ScanSet().Name}),
                            QStringLiteral("no .SCF file given for a scan-tool set"));
        // From this screen come only width, height and the three bytes at body 24..26. Every other
        // byte is the file's, including the positions where an own set writes row count, flags,
        // addresses and set number.
        buffer.PutBytes(zeros, 0, 16);
        buffer.PutInt16(width);
        buffer.PutInt16(height);
        buffer.PutBytes(mScanSetFile, kSetFileCopyFrom, kScreenBytesAt - kSetFileCopyFrom);
        buffer.PutByte(greyColour);
        buffer.PutByte(dotFrequency);
        buffer.PutByte(lineBlanking);
        // Copies 41 bytes, file 37..77 to body 27..67, ending exactly at the 68-byte body.
        buffer.PutBytes(mScanSetFile, kScreenBytesEnd, kSetFileSize - kScreenBytesEnd);
        return;
    }

    // A screen whose set index is set but whose set has a negative Index is written below from its
    // own set fields. Only a negative set index is refused.
    if (m.ScanSetIndex() < 0)
        throw Exception(TLanguageHandler::Current().GetMessageFmt(
                            QStringLiteral("Comm.NoScanSet"),
                            QStringLiteral(u"显示屏 %s 没有选择扫描方式。"), {m.Name()}),
                        QStringLiteral("no scan set"));
    const TScanSetInfo& set = m.ScanSet();
    const quint8 rowCount =
        ByteField(m, set.RowCount,
                  TextSection::Messages().Text(QStringLiteral("Comm.FieldScanRows"),
                                               QStringLiteral(u"扫描行数")));
    const quint8 scanType =
        ByteField(m, set.ScanType,
                  TextSection::Messages().Text(QStringLiteral("Comm.FieldScanType"),
                                               QStringLiteral(u"扫描类型")));
    const quint8 windingDigit =
        ByteField(m, set.WindingDigit,
                  TextSection::Messages().Text(QStringLiteral("Comm.FieldWindingDigit"),
                                               QStringLiteral(u"走线位数")));
    const quint8 interlace =
        ByteField(m, m.InterlaceControl(),
                  TextSection::Messages().Text(QStringLiteral("Comm.FieldInterlace"),
                                               QStringLiteral(u"隔行控制")));
    const quint8 decodedMode =
        ByteField(m, set.DecodedMode,
                  TextSection::Messages().Text(QStringLiteral("Comm.FieldDecodedMode"),
                                               QStringLiteral(u"译码方式")));
    // The mask keeps the low 16 bits, so this range check cannot refuse the value. With the colony
    // flag, BitControl 0x0012 becomes 0x0412.
    const quint16 flags =
        WordField(m, (set.BitControl | (mIsColonyCard ? kColonyFlag : 0)) & 0xFFFF,
                  TextSection::Messages().Text(QStringLiteral("Comm.FieldScanControl"),
                                               QStringLiteral(u"扫描控制")));
    const TNetWorkParameterInfo& network = m.CommunicationParameter().NetWork();
    // Each address is parsed with its own field name, so a refusal says which of IP, mask or
    // gateway is malformed.
    const auto ip = ParseAddress(network.Ip(),
                                 TextSection::Messages().Text(QStringLiteral("Comm.FieldIpAddress"),
                                                              QStringLiteral(u"IP 地址")));
    const auto mask = ParseAddress(
        network.SubnetMask(), TextSection::Messages().Text(QStringLiteral("Comm.FieldSubnetMask"),
                                                           QStringLiteral(u"子网掩码")));
    const auto gateway = ParseAddress(
        network.Gateway(),
        TextSection::Messages().Text(QStringLiteral("Comm.FieldGateway"), QStringLiteral(u"网关")));
    const quint16 port = WordField(
        m, network.Port(),
        TextSection::Messages().Text(QStringLiteral("Comm.FieldPort"), QStringLiteral(u"端口")));
    // The set number written is the installation's list index itself, and it must fit 16 bits.
    const quint16 index =
        WordField(m, m.ScanSetIndex(),
                  TextSection::Messages().Text(QStringLiteral("Comm.FieldScanSetIndex"),
                                               QStringLiteral(u"扫描方式序号")));

    // Layout: 0..15 zero, 16..19 width and height, 20..27 the eight single-byte settings, 28..29
    // flags, 30..47 three six-byte addresses, 48..49 port, 50..65 zero, 66..67 set number.
    buffer.PutBytes(zeros, 0, 16);
    buffer.PutInt16(width);
    buffer.PutInt16(height);
    buffer.PutByte(rowCount);
    buffer.PutByte(scanType);
    buffer.PutByte(windingDigit);
    buffer.PutByte(interlace);
    buffer.PutByte(greyColour);
    buffer.PutByte(dotFrequency);
    buffer.PutByte(lineBlanking);
    buffer.PutByte(decodedMode);
    buffer.PutInt16(flags);
    for (const auto& address : {ip, mask, gateway}) {
        buffer.PutRawBytes(address.data(), 4);
        buffer.PutBytes(zeros, 0, kAddressBytes - 4);
    }
    buffer.PutInt16(port);
    buffer.PutBytes(zeros, 0, 16);
    buffer.PutInt16(index);
}

void SCFBinaryFile::ReadBody(IBuffer& buffer)
{
    // Values are gathered in a ReadBack and applied only after the whole body has parsed, so a
    // throw inside the try leaves the screen as it was.
    ReadBack r;
    try {
        // Reads follow the own-set layout WriteBody produces. Skipped fields are still consumed so
        // that later offsets stay aligned.
        buffer.GetBytes(16);
        r.width = buffer.GetInt16();
        r.height = buffer.GetInt16();
        buffer.GetBytes(3); // row count, scan type, winding digit: the card's own
        r.interlace = buffer.GetByte();
        const int greyColour = buffer.GetByte();
        r.colorCount = greyColour & 7;
        const int greyCode = greyColour >> 3;
        // For example, 0x2A gives colour count 2 and grey code 5 and is accepted. 0x04 gives
        // colour count 4 and is refused, with the byte shown as "04".
        if (r.colorCount < 1 || r.colorCount > 3 || (greyCode != 0 && greyCode != 5 && greyCode != 8))
            throw Exception(
                TLanguageHandler::Current().GetMessageFmt(
                    QStringLiteral("Comm.CardConfigurationBadColour"),
                    QStringLiteral(u"控制卡返回的显示屏配置无效（颜色与灰度字节 %s）。"),
                    {QStringLiteral("%1").arg(greyColour, 2, 16, QLatin1Char('0'))}),
                QStringLiteral("screen configuration with a bad colour byte"));
        r.greyLevels = ScreenInfo::CodeToGreyLevels(greyCode);
        r.dotFrequency = buffer.GetByte();
        r.lineBlanking = buffer.GetByte();
        buffer.GetByte(); // decoded mode
        r.scanFlags = buffer.GetInt16();
        r.ip = AddressText(buffer.GetBytes(kAddressBytes));
        r.mask = AddressText(buffer.GetBytes(kAddressBytes));
        r.gateway = AddressText(buffer.GetBytes(kAddressBytes));
        r.port = buffer.GetInt16();
        // Skips the 16 bytes at body 50..65 so the set number is read from 66..67.
        buffer.GetBytes(6 + 2 + 6 + 2);
        r.index = buffer.GetInt16();
    } catch (const BufferException& e) {
        throw Exception(TLanguageHandler::Current().GetMessage(
                            QStringLiteral("Comm.CardConfigurationIncomplete"),
                            QStringLiteral(u"控制卡返回的显示屏配置不完整。")),
                        e.Message());
    }
    // With the external-set flag (0x10), the card's number counts within the scan tool's sets.
    // Number 3 with the tool's sets starting at 12 becomes list index 15.
    if (r.scanFlags & kExternalSetFlag)
        r.index += PelvarFirstIndex();

    TMonitorInfo& m = *mMonitor;
    m.SetWidth(r.width);
    m.SetHeight(r.height);
    m.SetInterlaceControl(r.interlace);
    ScreenInfo::SetColorModeFromCount(m, r.colorCount);
    ScreenInfo::SetGreyLevels(m, r.greyLevels);
    m.SetDotFrequency(r.dotFrequency);
    m.SetLineBlanking(r.lineBlanking);
    TNetWorkParameterInfo& network = m.CommunicationParameter().NetWork();
    network.SetIp(r.ip);
    network.SetSubnetMask(r.mask);
    network.SetGateway(r.gateway);
    network.SetPort(r.port);
    // mScanSets goes along with the index for the lookup; it is an empty list unless SetScanSets
    // was called.
    m.SetScanSetIndex(r.index, mScanSets);
}
