// The About box: the program's picture, name and version, and the legal notice.
#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class TDlgAbout : public QDialog
{
    Q_OBJECT

public:
    explicit TDlgAbout(QWidget* parent = nullptr);

    QLabel* VersionLabel() const { return LabelAppVersion; }

private:
    void Translate();

    QLabel* Image1 = nullptr;
    QLabel* LabelAppName = nullptr;
    QLabel* LabelAppVersion = nullptr;
    QPlainTextEdit* MemoAppNote = nullptr;
    QPushButton* btnOK = nullptr;
};
