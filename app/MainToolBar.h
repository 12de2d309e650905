#pragma once

#include "MainCommands.h"

#include <QString>

class MainFrameHost;
class QLabel;
class QWidget;
class QToolBar;
class TToolItem;

/**
 * The main window's toolbar: its sections, each opened by a small caption,
 * its items with their glyphs and hints, and the exclusive group of the
 * four tools, the move tool down.
 */
class MainToolBar
{
public:
    static void Build(MainFrameHost &host);
    /** The small grey caption that opens a section. */
    static QLabel *SectionCaption(const QString &section, QWidget *parent);

private:
    explicit MainToolBar(MainFrameHost &host) : m_host(host) {}
    void build();
    TToolItem *add(const QString &name, const QString &section, const QString &caption, const QString &hint,
                   MainCommands::Command handler);

    MainFrameHost &m_host;
    QToolBar *m_bar = nullptr;
    QString m_lastSection;
};
