#pragma once

#include <QDate>
#include <QString>
#include <QtGlobal>

/**
 * One client as the salon keeps it. `id` is 0 until the client is stored;
 * `version` is the stored row's version, compared on every update so two
 * computers editing the same client cannot overwrite each other unseen.
 */
struct ClientRecord
{
    qint64 id = 0;
    QString name;
    QString phone;
    QString email;
    QString notes;
    /** Photos and consultations may be kept only while this is true. */
    bool consent = false;
    /** The day the client gave consent; null while there is none. */
    QDate consentDate;
    qint64 version = 0;

    bool operator==(const ClientRecord &) const = default;
};
