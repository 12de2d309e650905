#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QtGlobal>

/**
 * One row of the access log: when, who, which client and what. The log
 * keeps the client's number only, never their name or anything else of
 * theirs, so it can outlive an erasure without keeping personal data; the
 * name is looked up while the client is still there.
 */
struct AccessEntry
{
    enum class Action { History, Consultation, Export, Print, Erasure };

    /** What a listing asks for: a client's name (any part, ignoring case
     *  and accents) or number, and a range of days (either end open). */
    struct Filter
    {
        QString client;
        QDate from;
        QDate to;
        int limit = 2000;
    };

    qint64 id = 0;
    QDateTime at;
    QString who;
    qint64 clientId = 0;
    /** Empty once the client was erased. */
    QString clientName;
    Action action = Action::History;

    /** The word stored in the log. */
    static const char *Code(Action action);
    /** The action a stored word stands for; false when unknown. */
    static bool FromCode(const QString &code, Action &action);
    /** The action in Portuguese, as the log window shows it. */
    static const char *Caption(Action action);
};
