#pragma once

#include <QByteArray>
#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <memory>

struct pg_conn;
struct pg_result;

/**
 * A statement whose bound values include large byte arrays (a
 * consultation's file, the pictures of its looks), with the same `?`
 * placeholders and bound values on both drivers.
 *
 * Qt's PostgreSQL driver sends every bound value as quoted SQL text: 8 MB
 * of bytes travel as 16 MB of hexadecimal that the server has to scan and
 * decode again before it stores anything. Here PostgreSQL gets the byte
 * arrays as binary parameters of the statement on the same connection (so
 * inside the same transaction); SQLite binds them natively, and the
 * statement simply runs through QSqlQuery. Rows come back in the
 * server's binary form too and are read by column type: byte arrays,
 * text, integers, floating point and booleans. A column of any other type
 * reads as an invalid value: cast it to text in the statement.
 *
 * No forward-only QSqlQuery on the connection may still be reading rows
 * while this runs: the server answers one statement at a time.
 */
class BinaryStatement
{
public:
    BinaryStatement(const QSqlDatabase &database, const QString &sql);
    ~BinaryStatement();
    BinaryStatement(const BinaryStatement &) = delete;
    BinaryStatement &operator=(const BinaryStatement &) = delete;

    void AddBindValue(const QVariant &value);
    bool Exec();
    bool Next();
    QVariant Value(int column) const;
    int NumRowsAffected() const;
    QSqlError LastError() const { return m_error; }

    /** `sql` with its `?` placeholders numbered `$1`, `$2`... (those inside
     *  quoted literals and names left alone). */
    static QString NumberedPlaceholders(const QString &sql);

private:
    struct ResultDeleter
    {
        void operator()(pg_result *result) const;
    };

    bool execPostgres();
    /** Takes the error of the last exchange, or of the connection. */
    bool failed();

    QString m_sql;
    pg_conn *m_connection = nullptr;
    std::unique_ptr<QSqlQuery> m_query;
    std::unique_ptr<pg_result, ResultDeleter> m_result;
    QList<QVariant> m_values;
    int m_row = -1;
    QSqlError m_error;
};
