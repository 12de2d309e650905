#pragma once

#include <QString>
#include <QStringList>

/**
 * The text a client is found by: lower case, accents removed, so that
 * "joao" finds "João" whatever the database's own collation does. The
 * stored key joins the name, the phone as written and as bare digits, and
 * the e-mail address; a search looks for each typed word inside it.
 */
class SearchKey
{
public:
    /** Lower case without accents, runs of blanks made one space. */
    static QString Normalise(const QString &text);
    /** The stored key of a client. */
    static QString ForClient(const QString &name, const QString &phone, const QString &email);
    /** The words of a search, each normalised; a word of phone punctuation
     *  and digits only ("(11) 98") is reduced to its digits. */
    static QStringList Words(const QString &typed);
    /** `word` as a LIKE pattern finding it anywhere, with '!' escaping
     *  the pattern characters the user may have typed. */
    static QString ContainsPattern(const QString &word);
};
