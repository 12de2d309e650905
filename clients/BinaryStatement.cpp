#include "BinaryStatement.h"

#include <QSqlDriver>
#include <QtEndian>

#include <bit>
#include <cstring>
#include <libpq-fe.h>
#include <vector>

namespace {
// The server's numbers for the types a row of ours can hold.
constexpr Oid kBoolType = 16;
constexpr Oid kByteaType = 17;
constexpr Oid kCharType = 18;
constexpr Oid kNameType = 19;
constexpr Oid kInt8Type = 20;
constexpr Oid kInt2Type = 21;
constexpr Oid kInt4Type = 23;
constexpr Oid kTextType = 25;
constexpr Oid kOidType = 26;
constexpr Oid kFloat4Type = 700;
constexpr Oid kFloat8Type = 701;
constexpr Oid kUnknownType = 705;
constexpr Oid kBpcharType = 1042;
constexpr Oid kVarcharType = 1043;
// From this size on, a value costs the server more to copy than one more
// exchange on the connection costs.
constexpr qsizetype kLargeValue = 1 << 20;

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

template <typename T> T bigEndian(const char *bytes)
{
    T value;
    std::memcpy(&value, bytes, sizeof value);
    return qFromBigEndian(value);
}

/** A column value in the server's binary form; invalid when the length
 *  does not fit the type, or for a type no row of ours holds. */
QVariant fromBinary(Oid type, const char *bytes, int length)
{
    switch (type) {
    case kByteaType:
        return QByteArray(bytes, length);
    case kTextType:
    case kVarcharType:
    case kBpcharType:
    case kNameType:
    case kUnknownType:
    case kCharType:
        return QString::fromUtf8(bytes, length);
    case kBoolType:
        return length == 1 ? QVariant(bytes[0] != 0) : QVariant();
    case kInt2Type:
        return length == 2 ? QVariant(int(bigEndian<qint16>(bytes))) : QVariant();
    case kInt4Type:
        return length == 4 ? QVariant(bigEndian<qint32>(bytes)) : QVariant();
    case kOidType:
        return length == 4 ? QVariant(bigEndian<quint32>(bytes)) : QVariant();
    case kInt8Type:
        return length == 8 ? QVariant(bigEndian<qint64>(bytes)) : QVariant();
    case kFloat4Type:
        return length == 4 ? QVariant(double(std::bit_cast<float>(bigEndian<quint32>(bytes)))) : QVariant();
    case kFloat8Type:
        return length == 8 ? QVariant(std::bit_cast<double>(bigEndian<quint64>(bytes))) : QVariant();
    default:
        return {};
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
    // Rows are read once, in order: none is kept for going back.
    m_query->setForwardOnly(true);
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
    bool large = false;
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
            large = large || bytes.size() >= kLargeValue;
        } else {
            texts[size_t(i)] = textOf(v);
            values[size_t(i)] = texts[size_t(i)].constData();
        }
    }
    // The setting came with server version 12; asking an older server
    // would abort the whole transaction.
    if (large && PQtransactionStatus(m_connection) == PQTRANS_INTRANS &&
        PQserverVersion(m_connection) >= 120000) {
        // A plan made for the bound values carries each of them inside it as
        // a constant, copied twice while planning: for a consultation file
        // that was a third of the server's work. The plan for any values
        // keeps them where they arrived. LOCAL ends with the transaction, so
        // the searches still get plans made for their typed text.
        m_result.reset(PQexec(m_connection, "SET LOCAL plan_cache_mode = force_generic_plan"));
        if (!m_result || PQresultStatus(m_result.get()) != PGRES_COMMAND_OK)
            return failed();
    }
    const QByteArray sql = NumberedPlaceholders(m_sql).toUtf8();
    // Rows come back binary: a picture column arrives as its bytes, not
    // as twice as many hexadecimal digits to decode.
    m_result.reset(PQexecParams(m_connection, sql.constData(), int(n), types.data(), values.data(),
                                lengths.data(), formats.data(), 1));
    const ExecStatusType status = m_result ? PQresultStatus(m_result.get()) : PGRES_FATAL_ERROR;
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) {
        m_error = QSqlError();
        return true;
    }
    return failed();
}

bool BinaryStatement::failed()
{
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
    return fromBinary(PQftype(m_result.get(), column), PQgetvalue(m_result.get(), m_row, column),
                      PQgetlength(m_result.get(), m_row, column));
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
