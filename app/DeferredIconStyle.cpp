#include "DeferredIconStyle.h"

#include "DeferredIconEngine.h"

#include <QApplication>
#include <QPointer>
#include <QStyleOption>

#include <optional>

DeferredIconStyle::DeferredIconStyle()
{
    setObjectName(QStringLiteral("DeferredIconStyle"));
}

QIcon DeferredIconStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption *option,
                                      const QWidget *widget) const
{
    // The option and widget may be gone when the icon is drawn: what the
    // base style reads of them (direction, palette, state) is kept now.
    std::optional<QStyleOption> kept;
    if (option != nullptr)
        kept = *option;
    QPointer<const QWidget> from(widget);
    QPointer<QStyle> base(baseStyle());
    return QIcon(new DeferredIconEngine([base, standardIcon, kept, from]() -> QIcon {
        if (!base)
            return {};
        return base->standardIcon(standardIcon, kept ? &*kept : nullptr, from.data());
    }));
}

void DeferredIconStyle::Install()
{
    if (qobject_cast<DeferredIconStyle *>(QApplication::style()) == nullptr)
        QApplication::setStyle(new DeferredIconStyle);
}
