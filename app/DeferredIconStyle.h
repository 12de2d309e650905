#pragma once

#include <QProxyStyle>

/**
 * The program's style: the base style's look, with its standard icons
 * read when first drawn. The base style reads each standard icon's
 * picture files when a widget asks for the icon, and the first picture
 * file read makes Qt load every picture-format plug-in: the menu bar's
 * and tool bars' overflow arrows, never shown on a wide enough window,
 * cost that at start.
 */
class DeferredIconStyle : public QProxyStyle
{
    Q_OBJECT

public:
    DeferredIconStyle();

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;

    /** Makes it the application's style unless it is already. */
    static void Install();
};
