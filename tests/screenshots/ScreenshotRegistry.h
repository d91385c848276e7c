// Pictures of the program's windows for people to look at: each window registers one or more
// shots (a function that builds the window in a given state) in a file of its own here, and the
// screenshots program renders every shot in each shipped language into a PNG file.
//
//     DORVESSA_SCREENSHOT("dialogs/TDlgSend-idle")
//     {
//         auto* screen = context.Keep(std::make_unique<TLedFactory>(...));
//         return new TDlgSend(screen);   // deleted by the program after the picture
//     }
//
// The function receives `context` (a ShotContext&) and returns the widget to photograph; it is
// shown offscreen, given time to lay itself out, grabbed and deleted; then what the context
// keeps is freed. The name is the picture's path below the language folder, without ".png".
#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QWidget;

class ShotContext
{
public:
    ShotContext();
    ~ShotContext();
    ShotContext(const ShotContext&) = delete;
    ShotContext& operator=(const ShotContext&) = delete;

    // Keeps an object alive until the picture has been taken (models, services, fakes).
    template <class T>
    T* Keep(std::unique_ptr<T> object)
    {
        T* raw = object.get();
        mKept.push_back(std::shared_ptr<void>(std::move(object)));
        return raw;
    }

    // A folder of the shot's own for files it needs (projects, pictures), removed afterwards.
    QString Folder() const;
    // The installation folder the program runs from (config/, Languages/, Project/ ...).
    QString AppFolder() const;
    // The language of this pass: "zh-CN" or "en".
    QString Language() const;

    // The size to give the widget; without one it takes its own size hint.
    void SetSize(QSize size) { mSize = size; }
    QSize Size() const { return mSize; }
    // Texts the shot puts in as the user's own content (a screen's or region's name, a text),
    // which may be in either language.
    void AddUserTexts(const QStringList& texts) { mUserTexts << texts; }
    const QStringList& UserTexts() const { return mUserTexts; }
    // How long the shown widget runs its events before the picture (animations, players).
    void SetSettleMs(int ms) { mSettleMs = ms; }
    int SettleMs() const { return mSettleMs; }

private:
    friend class ScreenshotRunner;
    std::vector<std::shared_ptr<void>> mKept;
    struct Private;
    std::unique_ptr<Private> d;
    QSize mSize;
    QStringList mUserTexts;
    int mSettleMs = 150;
};

using ShotFactory = std::function<QWidget*(ShotContext& context)>;

class ScreenshotRegistry
{
public:
    struct Shot
    {
        QString name;
        ShotFactory make;
    };

    static bool Add(const char* name, ShotFactory make);
    static const std::vector<Shot>& All();
};

#define DORVESSA_SHOT_JOIN2(a, b) a##b
#define DORVESSA_SHOT_JOIN(a, b) DORVESSA_SHOT_JOIN2(a, b)
#define DORVESSA_SCREENSHOT(name)                                                                 \
    static QWidget* DORVESSA_SHOT_JOIN(dorvessaShot_, __LINE__)(ShotContext & context);           \
    static const bool DORVESSA_SHOT_JOIN(dorvessaShotAdded_, __LINE__) =                          \
        ScreenshotRegistry::Add(name, &DORVESSA_SHOT_JOIN(dorvessaShot_, __LINE__));              \
    static QWidget* DORVESSA_SHOT_JOIN(dorvessaShot_, __LINE__)([[maybe_unused]] ShotContext &   \
                                                                context)
