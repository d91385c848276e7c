// The payloads of colony commands: what is sent, to which terminals, built from which screen;
// and a GPRS group send's file set for one screen, and for all screens of the group.
#pragma once

#include "core/lists/TAutoFreeList.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class TMonitorInfo;

class TColonyCommandInfo
{
public:
    TColonyCommandInfo() = default;
    TColonyCommandInfo(const TColonyCommandInfo&) = delete;
    TColonyCommandInfo& operator=(const TColonyCommandInfo&) = delete;
    virtual ~TColonyCommandInfo() = default;

    // The terminal ids the payload is meant for; the info keeps its own copy.
    QStringList TargetIds;
    // The screen the payload was built from, its GPRS link settings included; not owned.
    TMonitorInfo* Monitor = nullptr;
    // The payload; in a file set, the screen configuration file built for that screen.
    QByteArray Data;
};

// One screen's files for a GPRS group send. The content lists are absent until the info is
// filled, and stay in container order ("ALL.ccf", the program, background and region files).
class TColonyPostBinaryFilesInfo : public TColonyCommandInfo
{
public:
    TColonyPostBinaryFilesInfo() = default;

    // The length of Data in bytes.
    int ScfLength = 0;
    std::unique_ptr<QStringList> ContentNames;
    std::unique_ptr<QList<QByteArray>> ContentBytes;
    std::unique_ptr<QList<int>> ContentSizes;

    bool IsFilled() const { return ContentNames && ContentBytes && ContentSizes; }
    // Data becomes the configuration file; the three lists are made from the content files,
    // each size the length of its bytes.
    void Fill(const QByteArray& scf, const QStringList& names, const QList<QByteArray>& files);
};

// The file sets of all screens of one group send, in send order.
class TColonyPostBinaryFilesByGroupInfo
{
public:
    TColonyPostBinaryFilesByGroupInfo() = default;
    TColonyPostBinaryFilesByGroupInfo(const TColonyPostBinaryFilesByGroupInfo&) = delete;
    TColonyPostBinaryFilesByGroupInfo& operator=(const TColonyPostBinaryFilesByGroupInfo&) = delete;

    TAutoFreeList<TColonyPostBinaryFilesInfo> FilesInfos;
};
