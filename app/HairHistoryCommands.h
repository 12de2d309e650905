#pragma once

#include <QObject>

class TF_FILHO;
class TF_HAIR;

/**
 * "Desfazer no Cabelo" and "Refazer no Cabelo", and what makes the hair's
 * history see the changes the main window makes: every command chosen and
 * every release of the mouse on the colour panel ends a step of the active
 * composition's hair. The compositions record their own drags, resizes,
 * presets, flips and hair changes; a step that changes nothing is not kept.
 */
class HairHistoryCommands : public QObject
{
public:
    /** Starts watching `frame`'s commands and colour panel for its life. */
    static void Watch(TF_HAIR &frame);
    static void Undo(TF_FILHO *composition);
    static void Redo(TF_FILHO *composition);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit HairHistoryCommands(TF_HAIR &frame);
    void stepEnded();

    TF_HAIR &m_frame;
};
