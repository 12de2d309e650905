#pragma once

#include <QObject>

#include <functional>

class QMainWindow;
class TF_FILHO;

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
    using ActiveComposition = std::function<TF_FILHO *()>;

    /** Starts watching `frame`'s commands and `colourPanel` for the
     *  frame's life; `active` names the composition a step belongs to. */
    static void Watch(QMainWindow &frame, QWidget *colourPanel, ActiveComposition active);
    static void Undo(TF_FILHO *composition);
    static void Redo(TF_FILHO *composition);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    HairHistoryCommands(QMainWindow &frame, ActiveComposition active);
    void stepEnded();

    ActiveComposition m_active;
};
