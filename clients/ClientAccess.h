#pragma once

#include <QString>
#include <QStringList>

/**
 * Who is signed in to the client records and what they may do. On SQLite,
 * and on a PostgreSQL database that is not set up for a chain, one salon
 * keeps everything and whoever opens it may do everything. On a chain's
 * database (set up with quenda-rede.sql) each person is a login role in one
 * of three group roles, and the server itself keeps each to their salons
 * and columns; the program asks the same of itself here so it never offers
 * what the server would refuse, and says why in Portuguese.
 */
struct ClientAccess
{
    enum class Role {
        Single,       ///< one salon: everything
        Owner,        ///< "dono": every salon, erasure, export, the access log
        Professional, ///< "profissional": their salons' clients with photos and formulas
        Reception,    ///< "recepção": names, phones and dates of visits only
    };

    Role role = Role::Single;
    /** The login (PostgreSQL) or the computer's user (SQLite). */
    QString person;
    /** The person's salons; empty for Single and Owner (every salon). */
    QStringList salons;

    bool SeesContact() const { return role != Role::Reception; }
    bool SeesPhotos() const { return role != Role::Reception; }
    bool SeesFormulas() const { return role != Role::Reception; }
    bool MayEdit() const { return role != Role::Reception; }
    bool MayErase() const { return role == Role::Single || role == Role::Owner; }
    bool MayExport() const { return role == Role::Single || role == Role::Owner; }
    bool MayReadLog() const { return role == Role::Single || role == Role::Owner; }

    /** The group role's name as the server knows it; empty for Single. */
    QString GroupRole() const;
    /** "maria (profissional, Salão Centro)": for the window's title line. */
    QString Describe() const;
    /** One Portuguese sentence of what the person may and may not do. */
    const char *Summary() const;
    /** The role a group name stands for; Single for an unknown name. */
    static Role RoleNamed(const QString &group);
};
