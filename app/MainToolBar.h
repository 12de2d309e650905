#pragma once

#include <QString>

class TF_HAIR;
class TToolItem;

/**
 * The main window's toolbar: its sections, each opened by a small caption,
 * its items with their glyphs and hints, and the exclusive group of the
 * four tools, the move tool down.
 */
class MainToolBar
{
public:
    static void Build(TF_HAIR &window);

private:
    explicit MainToolBar(TF_HAIR &window) : m_window(window) {}
    void build();
    TToolItem *add(const QString &name, const QString &section, const QString &caption, const QString &hint,
                   void (TF_HAIR::*handler)());

    TF_HAIR &m_window;
    QString m_lastSection;
};
