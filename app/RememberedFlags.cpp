#include "RememberedFlags.h"

#include <QSettings>

namespace {
QString key(const char *name)
{
    return QStringLiteral("Opcoes/") + QString::fromLatin1(name);
}

QSettings settings()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope,
                     QString::fromLatin1(RememberedFlags::kOrganisation),
                     QString::fromLatin1(RememberedFlags::kApplication));
}
} // namespace

bool RememberedFlags::Flag(const char *name)
{
    // Only what this program writes: a value edited by hand reads as off.
    return settings().value(key(name)).toString() == QLatin1String("true");
}

void RememberedFlags::SetFlag(const char *name, bool on)
{
    settings().setValue(key(name), on);
}
