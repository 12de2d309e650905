#include "RememberedOptions.h"

#include "TF_HAIR.h"
#include "TMenuItem.h"

#include <QSettings>

#include <memory>

namespace {
// Checkable entries kept under their own names, with their state before
// the user ever chose: on for the two that only improve what is shown.
constexpr struct
{
    const char *entry;
    bool firstStart;
} kToggles[] = {{"AjusteAutomatico1", false}, {"BordasSuaves1", true}, {"AbrirFotoInteira1", true}};
constexpr const char *kCollectionKey = "Colecao";

std::unique_ptr<QSettings> settings()
{
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       QString::fromLatin1(RememberedOptions::kOrganisation),
                                       QString::fromLatin1(RememberedOptions::kApplication));
}

QString toggleKey(const char *entry)
{
    return QStringLiteral("Opcoes/") + QString::fromLatin1(entry);
}
} // namespace

RememberedOptions::RememberedOptions(TF_HAIR &frame) : QObject(&frame), m_frame(frame)
{
    setObjectName(QStringLiteral("RememberedOptions"));
}

void RememberedOptions::Attach(TF_HAIR &frame)
{
    auto *options = new RememberedOptions(frame);
    options->restore();
    options->watch();
}

QString RememberedOptions::SettingsFile()
{
    return settings()->fileName();
}

void RememberedOptions::restore()
{
    const std::unique_ptr<QSettings> s = settings();
    for (const auto &toggle : kToggles) {
        TMenuItem *item = m_frame.MenuItem(QString::fromLatin1(toggle.entry));
        if (!item)
            continue;
        const QString value = s->value(toggleKey(toggle.entry)).toString();
        // Only what this program writes: a value edited by hand counts as
        // nothing stored.
        bool on = toggle.firstStart;
        if (value == QLatin1String("true") || value == QLatin1String("false"))
            on = value == QLatin1String("true");
        if (item->isChecked() == on)
            continue;
        // As if chosen, so whatever choosing it does (soft edges on the open
        // windows) is done as well, even while the entry waits disabled for
        // a composition.
        item->setChecked(on);
        emit item->triggered(on);
    }
    const QString collection = s->value(QString::fromLatin1(kCollectionKey)).toString();
    // Only the collections there are: a value edited by hand is ignored.
    if (collection == QLatin1String("Quenda5") || collection == QLatin1String("Quenda42"))
        m_frame.SwitchCollection(collection, false);
}

void RememberedOptions::watch()
{
    for (const auto &toggle : kToggles) {
        TMenuItem *item = m_frame.MenuItem(QString::fromLatin1(toggle.entry));
        if (!item)
            continue;
        const QString key = toggleKey(toggle.entry);
        connect(item, &QAction::toggled, this, [key](bool on) { settings()->setValue(key, on); });
    }
    if (TMenuItem *main = m_frame.MenuItem(QStringLiteral("Visualizador50"))) {
        connect(main, &QAction::toggled, this, [](bool on) {
            settings()->setValue(QString::fromLatin1(kCollectionKey),
                                 on ? QStringLiteral("Quenda5") : QStringLiteral("Quenda42"));
        });
    }
}
