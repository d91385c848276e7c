// The splash window shown while the main window is made: the program's picture (the
// installation's config/qdhm.cvz when it holds a readable PNG), borderless and centred.
#pragma once

#include <QFont>
#include <QImage>
#include <QWidget>

class QLabel;

class TFormSpalsh : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWidth = 560;
    static constexpr int kHeight = 280;

    explicit TFormSpalsh(QWidget* parent = nullptr);

    // The picture shown: the built-in one unless the installation's file replaced it.
    const QImage& Picture() const { return mPicture; }
    bool UsesInstalledPicture() const { return mInstalled; }
    QLabel* VersionLabel() const { return mVersion; }

    // The built-in picture: the program's name over a dark blue field.
    static QImage BuiltInPicture();
    // The pixel size at which `title` in `font` fits the picture's width less its margins.
    static int TitlePixelSize(const QString& title, QFont font);
    // The room kept free at each side of the title.
    static constexpr int kTitleMargin = 16;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage mPicture;
    bool mInstalled = false;
    QLabel* mVersion = nullptr;
};
