// The result of text and picture regions: one show record, one word list and one extent per
// page, the three lists always of the same length.
#pragma once

#include "content/matrices/BinaryMatrixInfo.h"

#include <QList>
#include <QStringList>

class HyperTextMatrixInfo : public BinaryMatrixInfo
{
public:
    HyperTextMatrixInfo() : mPageWords(std::make_unique<WordLists>()) {}

    const QList<SHOWPARADCB>& ShowParas() const { return mShowParas; }
    WordLists* PageWords() const { return mPageWords.get(); }
    const QList<SHOWPARAEXDCB>& ShowParaExs() const { return mShowParaExs; }
    int PageCount() const { return int(mShowParas.size()); }

    // Appends one page to the three lists together.
    void AddPage(const SHOWPARADCB& show, std::unique_ptr<WordList> words,
                 const SHOWPARAEXDCB& extent)
    {
        mShowParas.append(show);
        mPageWords->Add(std::move(words));
        mShowParaExs.append(extent);
    }

    // The files a picture region's entries name that were not there (or, for a stock picture,
    // the stored name that could not be loaded), in entry order: their entries added no page.
    // Each is also logged when it is found missing; the caller tells the user.
    const QStringList& MissingFiles() const { return mMissingFiles; }
    void AddMissingFile(const QString& fileName) { mMissingFiles.append(fileName); }

    // W(pages) + 12 a page + 8 a page + border + 34.
    qint64 ComputeSize() const override
    {
        return MatrixWords::Size(mPageWords.get()) + 20 * qint64(PageCount()) + BorderSize() + 34;
    }

private:
    QList<SHOWPARADCB> mShowParas;
    std::unique_ptr<WordLists> mPageWords;
    QList<SHOWPARAEXDCB> mShowParaExs;
    QStringList mMissingFiles;
};
