#include "BinaryStatement.h"

#include <QSqlDriver>

#include <libpq-fe.h>
#include <vector>

namespace {
// The server's number for its byte array type.
constexpr Oid kByteaType = 17;

QByteArray textOf(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QByteArrayLiteral("true") : QByteArrayLiteral("false");
    case QMetaType::Double:
    case QMetaType::Float:
        // Every digit, so a value comes back exactly as it was bound.
        return QByteArray::number(value.toDouble(), 'g', 17);
    default:
        return value.toString().toUtf8();
    }
}
} // namespace

void BinaryStatement::ResultDeleter::operator()(pg_result *result) const
{
    PQclear(result);
}

BinaryStatement::BinaryStatement(const QSqlDatabase &database, const QString &sql) : m_sql(sql)
{
    const QVariant handle = database.driver() ? database.driver()->handle() : QVariant();
    if (database.driverName() == QLatin1String("QPSQL")) {
        // The driver names the type after libpq's struct or its typedef.
        if (handle.isValid() &&
            (qstrcmp(handle.typeName(), "PGconn*") == 0 || qstrcmp(handle.typeName(), "pg_conn*") == 0))
            m_connection = *static_cast<PGconn *const *>(handle.constData());
        return;
    }
    m_query = std::make_unique<QSqlQuery>(database);
    m_query->prepare(sql);
}

BinaryStatement::~BinaryStatement() = default;

void BinaryStatement::AddBindValue(const QVariant &value)
{
    if (m_query)
        m_query->addBindValue(value);
    else
        m_values << value;
}

bool BinaryStatement::Exec()
{
    m_row = -1;
    if (m_query) {
        const bool ok = m_query->exec();
        m_error = m_query->lastError();
        return ok;
    }
    return execPostgres();
}

bool BinaryStatement::execPostgres()
{
    m_result.reset();
    if (!m_connection || PQstatus(m_connection) != CONNECTION_OK) {
        m_error = QSqlError(QStringLiteral("Sem conexão"),
                            m_connection ? QString::fromUtf8(PQerrorMessage(m_connection)) : QString(),
                            QSqlError::ConnectionError);
        return false;
    }
    const qsizetype n = m_values.size();
    std::vector<QByteArray> texts(static_cast<size_t>(n));
    std::vector<const char *> values(size_t(n), nullptr);
    std::vector<int> lengths(size_t(n), 0);
    std::vector<int> formats(size_t(n), 0);
    std::vector<Oid> types(size_t(n), 0);
    for (qsizetype i = 0; i < n; ++i) {
        const QVariant &v = m_values[i];
        if (v.isNull())
            continue;
        if (v.typeId() == QMetaType::QByteArray) {
            // Points into the bound array itself: nothing is copied.
            const QByteArray &bytes = *static_cast<const QByteArray *>(v.constData());
            values[size_t(i)] = bytes.constData();
            lengths[size_t(i)] = int(bytes.size());
            formats[size_t(i)] = 1;
            types[size_t(i)] = kByteaType;
        } else {
            texts[size_t(i)] = textOf(v);
            values[size_t(i)] = texts[size_t(i)].constData();
        }
    }
    const QByteArray sql = NumberedPlaceholders(m_sql).toUtf8();
    m_result.reset(PQexecParams(m_connection, sql.constData(), int(n), types.data(), values.data(),
                                lengths.data(), formats.data(), 0));
    const ExecStatusType status = m_result ? PQresultStatus(m_result.get()) : PGRES_FATAL_ERROR;
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) {
        m_error = QSqlError();
        return true;
    }
    const char *state = m_result ? PQresultErrorField(m_result.get(), PG_DIAG_SQLSTATE) : nullptr;
    const QString message =
        QString::fromUtf8(m_result ? PQresultErrorMessage(m_result.get()) : PQerrorMessage(m_connection));
    // libpq may still call the connection good after the server said it is
    // shutting down (57P) or lost it (08), or when no answer came at all.
    const QByteArray code(state ? state : "");
    const bool lost = PQstatus(m_connection) != CONNECTION_OK || code.isEmpty() || code.startsWith("08") ||
                      code.startsWith("57P");
    m_error =
        QSqlError(QStringLiteral("Falha do comando"), message,
                  lost ? QSqlError::ConnectionError : QSqlError::StatementError, QString::fromLatin1(code));
    m_result.reset();
    return false;
}

bool BinaryStatement::Next()
{
    if (m_query)
        return m_query->next();
    if (!m_result || m_row + 1 >= PQntuples(m_result.get()))
        return false;
    ++m_row;
    return true;
}

QVariant BinaryStatement::Value(int column) const
{
    if (m_query)
        return m_query->value(column);
    if (!m_result || m_row < 0 || column < 0 || column >= PQnfields(m_result.get()) ||
        PQgetisnull(m_result.get(), m_row, column))
        return {};
    const char *text = PQgetvalue(m_result.get(), m_row, column);
    if (PQftype(m_result.get(), column) != kByteaType)
        return QString::fromUtf8(text, PQgetlength(m_result.get(), m_row, column));
    size_t length = 0;
    unsigned char *bytes = PQunescapeBytea(reinterpret_cast<const unsigned char *>(text), &length);
    if (!bytes)
        return {};
    QByteArray decoded(reinterpret_cast<const char *>(bytes), qsizetype(length));
    PQfreemem(bytes);
    return decoded;
}

int BinaryStatement::NumRowsAffected() const
{
    if (m_query)
        return m_query->numRowsAffected();
    return m_result ? QByteArray(PQcmdTuples(m_result.get())).toInt() : -1;
}

QString BinaryStatement::NumberedPlaceholders(const QString &sql)
{
    QString out;
    out.reserve(sql.size() + 16);
    int next = 1;
    QChar quote;
    for (const QChar c : sql) {
        if (!quote.isNull()) {
            // A doubled quote inside a literal closes and reopens it: same result.
            if (c == quote)
                quote = QChar();
            out += c;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
            out += c;
        } else if (c == QLatin1Char('?')) {
            out += QLatin1Char('$') + QString::number(next++);
        } else {
            out += c;
        }
    }
    return out;
}
