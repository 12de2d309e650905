/*
 * Marks each composition with its model's revision as a window property when kept in a
 * consultation file; Unsaved compares that mark with the current revision, and UnsavedAmong
 * filters a list through it.
 */
#include "SavedLooks.h"

#include "TF_FILHO.h"

#include <QVariant>

namespace {
constexpr const char *kSavedRevision = "quendaRevisaoGravada";
} // namespace

void SavedLooks::Mark(const QList<TF_FILHO *> &compositions)
{
    for (TF_FILHO *c : compositions)
        if (c)
            c->setProperty(kSavedRevision, QVariant::fromValue<qulonglong>(c->Model().Revision()));
}

bool SavedLooks::Unsaved(const TF_FILHO *c)
{
    if (!c || !c->Built() || c->PhotoLost())
        return false;
    const CompositionModel &m = c->Model();
    if (!m.HairPicture() || !m.HairVisible())
        return false;
    const QVariant saved = c->property(kSavedRevision);
    // A window never marked has no valid property and counts as unsaved; one without a visible
    // hair never does.
    return !saved.isValid() || saved.toULongLong() != m.Revision();
}

QList<TF_FILHO *> SavedLooks::UnsavedAmong(const QList<TF_FILHO *> &compositions)
{
    QList<TF_FILHO *> unsaved;
    for (TF_FILHO *c : compositions)
        if (Unsaved(c))
            unsaved << c;
    return unsaved;
}
