#pragma once

#include "ColourFormula.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QtGlobal>

/**
 * One visit of a client: when, the looks tried (a small JPEG each, in the
 * order of the consultation's compositions), which one was chosen, the
 * colour formulas applied and the consultation file itself. The history
 * lists consultations without their file (`file` empty, `fileSize` set);
 * the file is read on its own when a consultation is opened or exported.
 */
struct ConsultationRecord
{
    qint64 id = 0;
    qint64 clientId = 0;
    QDateTime takenAt;
    QString notes;
    /** Index into `looks` of the look the client chose; -1: none yet. */
    int chosenLook = -1;
    QList<QByteArray> looks;
    QList<ColourFormula> formulas;
    QByteArray file;
    qint64 fileSize = 0;

    bool operator==(const ConsultationRecord &) const = default;
};
