// The result of flash-text regions and dynamic backgrounds: the effect's moving elements, its
// icons with their words, the path of every element, and the play speed and stay. The result
// holds its own copies of the effect's records, so it lives on after the effect.
#pragma once

#include "content/matrices/BinaryMatrixInfo.h"

#include <QList>

class DynamicBinaryMatrixInfo : public BinaryMatrixInfo
{
public:
    // A dynamic background's file has no rectangle and no border (18 fixed bytes); a flash
    // text's has both (34).
    explicit DynamicBinaryMatrixInfo(bool background = false)
        : mBackground(background), mIconWords(std::make_unique<WordLists>())
    {}

    bool IsBackground() const { return mBackground; }

    quint16 FrameCount() const { return mFrameCount; }
    void SetFrameCount(quint16 count) { mFrameCount = count; }
    QList<ELEMENTPARADCB>& Elements() { return mElements; }
    const QList<ELEMENTPARADCB>& Elements() const { return mElements; }
    QList<ICOPARADCB>& Icons() { return mIcons; }
    const QList<ICOPARADCB>& Icons() const { return mIcons; }
    // One list of locus records per element.
    QList<QList<LOCUSPARADCB>>& Loci() { return mLoci; }
    const QList<QList<LOCUSPARADCB>>& Loci() const { return mLoci; }
    // One word list per icon image.
    WordLists* IconWords() const { return mIconWords.get(); }
    quint8 Speed() const { return mSpeed; }
    void SetSpeed(quint8 speed) { mSpeed = speed; }
    // The stay time x 5.
    quint8 Stay() const { return mStay; }
    void SetStay(quint8 stay) { mStay = stay; }

    qint64 LocusCount() const
    {
        qint64 count = 0;
        for (const auto& locus : mLoci)
            count += locus.size();
        return count;
    }

    // W(icons) + 12 an element + 8 an icon + 8 a locus record, then border + 34 for a flash
    // text, 18 for a background.
    qint64 ComputeSize() const override
    {
        const qint64 records = MatrixWords::Size(mIconWords.get()) + 12 * qint64(mElements.size()) +
                               8 * qint64(mIcons.size()) + 8 * LocusCount();
        return mBackground ? records + 18 : records + BorderSize() + 34;
    }

private:
    bool mBackground;
    quint16 mFrameCount = 0;
    QList<ELEMENTPARADCB> mElements;
    QList<ICOPARADCB> mIcons;
    QList<QList<LOCUSPARADCB>> mLoci;
    std::unique_ptr<WordLists> mIconWords;
    quint8 mSpeed = 0;
    quint8 mStay = 0;
};
