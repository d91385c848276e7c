// What the two spin edits share: a text field with arrow buttons, the read-only and enabled
// states that keep the arrows in step with the field, and the key filter that passes edit and
// move keys and asks the kind about every typed character.
#pragma once

#include <QWidget>

class QLineEdit;
class TUpDown;

class TEasySpinBase : public QWidget
{
    Q_OBJECT

public:
    bool ReadOnly() const;
    void SetReadOnly(bool value);
    bool Enabled() const;
    void SetEnabled(bool value);

    QLineEdit* Edit() const { return mEdit; }
    TUpDown* UpDown() const { return mUpDown; }

    // As high as the edit alone; the arrows take the edit's height.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void OnChange();
    void OnEnter();
    void OnExit();

protected:
    // The arrows beside the field, or inside its right end.
    enum class ArrowPlace
    {
        Beside,
        Inside
    };
    TEasySpinBase(QWidget* parent, ArrowPlace place);

    // Whether a typed character (no edit or move key) goes into the field.
    virtual bool AcceptsKey(QChar key) const = 0;
    // The field lost the focus.
    virtual void FieldLeft() = 0;
    virtual void UpDownClick(bool up) = 0;

    bool eventFilter(QObject* watched, QEvent* event) override;

    QLineEdit* const mEdit;
    TUpDown* const mUpDown;

private:
    // The width the arrows add beside the edit (0 when they lie inside it).
    int ArrowRoom() const;

    const ArrowPlace mPlace;
};
