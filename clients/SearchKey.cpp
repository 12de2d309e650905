/*
 * Builds the normalised text that clients are searched by, and turns typed searches into words and
 * LIKE patterns. Normalise drops accents through compatibility decomposition, collapses blanks and
 * case-folds. ForClient joins the normalised name, phone and e-mail with the phone's bare digits.
 * Words reduces phone-like words to digits so they match those digits.
 */
#include "SearchKey.h"

#include <QRegularExpression>

QString SearchKey::Normalise(const QString &text)
{
    // Decomposed, every accent is a combining mark of its own, dropped here;
    // the compatibility form also turns ligatures and full-width letters
    // into plain ones.
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString out;
    out.reserve(decomposed.size());
    bool blank = false;
    for (const QChar c : decomposed) {
        // "João" decomposes to "Joa", a combining tilde and "o"; the tilde is dropped, and folding
        // then gives "joao".
        if (c.category() == QChar::Mark_NonSpacing || c.category() == QChar::Mark_Enclosing)
            continue;
        if (c.isSpace()) {
            // Blanks before any character set no flag, and trailing blanks never add a space,
            // because the flag is acted on only before a later character.
            blank = !out.isEmpty();
            continue;
        }
        if (blank) {
            out += QLatin1Char(' ');
            blank = false;
        }
        out += c;
    }
    return out.toCaseFolded();
}

namespace {
QString digitsOf(const QString &text)
{
    QString digits;
    for (const QChar c : text)
        if (c.isDigit())
            digits += c;
    return digits;
}

bool phoneLike(const QString &word)
{
    static const QRegularExpression phone(QStringLiteral("^[0-9()+\\-./]+$"));
    // At least one digit is required, so a word of punctuation alone, such as "-" or "()", stays
    // as typed instead of becoming empty.
    return phone.match(word).hasMatch() && !digitsOf(word).isEmpty();
}
} // namespace

QString SearchKey::ForClient(const QString &name, const QString &phone, const QString &email)
{
    QStringList parts{Normalise(name)};
    const QString digits = digitsOf(phone);
    // Both forms are kept: "(11) 98765-4321" adds its normalised text and "11987654321", so typing
    // either form matches.
    if (!phone.trimmed().isEmpty())
        parts << Normalise(phone);
    if (!digits.isEmpty())
        parts << digits;
    if (!email.trimmed().isEmpty())
        parts << Normalise(email);
    return parts.join(QLatin1Char(' '));
}

QStringList SearchKey::Words(const QString &typed)
{
    QStringList words;
    // Splitting on single spaces is enough because Normalise has already collapsed runs of blanks.
    for (const QString &word : Normalise(typed).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        words << (phoneLike(word) ? digitsOf(word) : word);
    return words;
}

QString SearchKey::ContainsPattern(const QString &word)
{
    QString escaped;
    for (const QChar c : word) {
        // The statement using this pattern must declare '!' as its ESCAPE character; "50%" becomes
        // "%50!%%".
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('!'))
            escaped += QLatin1Char('!');
        escaped += c;
    }
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}
