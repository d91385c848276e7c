// The files a screen puts on its control card, one row per kind: the type code of its file
// packets and the names it goes under over a link and on a USB drive. The send and the group send
// walk the rows that go over a link, the USB export those of a drive, and the protocol's file
// command reads the screen configuration's; a kind's code and names are written once, and each
// job says only whether a kind goes and where its bytes come from. It lives in core/ because
// comm/ (which must not read content/) sends the screen configuration by this code too.
#pragma once

#include <QString>

#include <iterator>

struct CardFileKind
{
    // A kind that never travels as a file packet (the display settings go by their own
    // command) has no type code.
    static constexpr int kNoFilePacket = -1;

    int FileTypeCode;
    // The name on the card when the file goes over a link; null for kinds that go under the
    // names of their members (the content) or never go by link.
    const char* LinkName;
    // The names on a USB drive: the card reads the first and keeps the second as its copy.
    const char* UsbName;
    const char* UsbCopyName;

    constexpr quint16 FileType() const { return quint16(FileTypeCode); }
    QString LinkFileName() const { return QString::fromLatin1(LinkName); }
    QString UsbFileName() const { return QString::fromLatin1(UsbName); }
    QString UsbCopyFileName() const { return QString::fromLatin1(UsbCopyName); }
};

namespace CardFileKinds {

// The screen configuration (SCF).
inline constexpr CardFileKind kScreenConfiguration{0, "ALL.SCF", "ALL.scf", "ALL.scx"};
// The card's own screen configuration, read back from it; the request carries no data.
inline constexpr CardFileKind kCardScreenConfiguration{1, "ALL_R.SCF", nullptr, nullptr};
// The content: catalogue, programs, backgrounds and region files, sent under their own names
// over a link; on a USB drive the container holds them, with swapped and unswapped pixel words.
inline constexpr CardFileKind kContent{4, nullptr, "ALL.rcf", "ALL.rcx"};
// The scan extension (SEF) of a scan set of the scan tool.
inline constexpr CardFileKind kScanExtension{10, "ALL.SEF", "ALL.sef", "ALL.sex"};
// The display settings (DCF: clock, brightness, on/off timer); only the USB drive gets a file.
inline constexpr CardFileKind kDisplaySettings{CardFileKind::kNoFilePacket, nullptr, "ALL.dcf",
                                               "ALL.dcx"};

// The kinds a send over a link puts on the card, in the order they go: each single file under its
// link name, then the content, whose download (screen off, clear, its members, save, screen on)
// ends the send.
inline constexpr const CardFileKind* kOverLink[] = {&kScreenConfiguration, &kScanExtension,
                                                    &kContent};
static_assert(kOverLink[std::size(kOverLink) - 1] == &kContent,
              "the content download ends a send over a link");

// The kinds a USB drive gets, in the order they are written: each under its name and its copy's.
inline constexpr const CardFileKind* kOnUsbDrive[] = {&kScreenConfiguration, &kScanExtension,
                                                      &kContent, &kDisplaySettings};

} // namespace CardFileKinds
