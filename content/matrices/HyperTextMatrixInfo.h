// The result of text and picture regions: one show record, one word list and one extent per
// page, the three lists always of the same length.
#pragma once

#include "content/matrices/BinaryMatrixInfo.h"

#include <QList>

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

    // W(pages) + 12 a page + 8 a page + border + 34.
    qint64 ComputeSize() const override
    {
        return MatrixWords::Size(mPageWords.get()) + 20 * qint64(PageCount()) + BorderSize() + 34;
    }

private:
    QList<SHOWPARADCB> mShowParas;
    std::unique_ptr<WordLists> mPageWords;
    QList<SHOWPARAEXDCB> mShowParaExs;
};
