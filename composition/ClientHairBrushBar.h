#pragma once

#include <QFrame>

#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;

/**
 * The brush's controls, shown above the photo while the client's hair is
 * being brushed over: the brush size (on an even scale), taking the last
 * stroke back, keeping the hair beside a stroke out of its fill, and
 * ending the brush.
 */
class ClientHairBrushBar : public QFrame
{
    Q_OBJECT

public:
    using Translate = std::function<QString(const QString &)>;

    explicit ClientHairBrushBar(QWidget *parent);

    /** Captions in the user's language (Portuguese without `translate`). */
    void SetTexts(const Translate &translate);
    QSlider *SizeSlider() const { return SL_PINCEL; }
    QPushButton *UndoButton() const { return BT_DESFAZER; }
    QPushButton *DoneButton() const { return BT_CONCLUIR; }
    QCheckBox *KeepHairOutBox() const { return CB_POUPAR; }
    /** The brush radius the slider stands for (screen pixels). */
    int Radius() const;

signals:
    void RadiusChanged(int radius);

private:
    QLabel *LB_PINCEL = nullptr;
    QSlider *SL_PINCEL = nullptr;
    QPushButton *BT_DESFAZER = nullptr;
    QPushButton *BT_CONCLUIR = nullptr;
    QCheckBox *CB_POUPAR = nullptr;
};
