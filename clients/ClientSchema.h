#pragma once

#include "DatabaseAddress.h"

#include <QStringList>

/**
 * The tables of the client records, as ordered migrations: migration n
 * takes a database at version n-1 to version n. Both drivers run the same
 * statements; only the column types that have no common spelling differ.
 * A database at a higher version than Latest() was written by a newer
 * program and is not touched.
 */
class ClientSchema
{
public:
    /** The version this program writes. */
    static int Latest();
    /** The statements of migration `version` (1..Latest()) for `driver`. */
    static QStringList Migration(int version, DatabaseAddress::Driver driver);
    /** The table that holds the version, one row. */
    static const char *VersionTable() { return "quenda_schema"; }
};
