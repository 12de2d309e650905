/*
 * Builds and transforms filter text made of description and pattern parts joined by '|': Open()
 * splices extra patterns into Standard()'s first pattern list and appends two pairs, InPortuguese
 * rewrites only the descriptions, ToEntries turns each pair into a Qt name filter, and Extensions
 * reads the patterns of one pair. Every function splits on '|', so no description or pattern may
 * contain one.
 */
#include "ImageDialogFilter.h"

QString ImageDialogFilter::Standard()
{
    return QStringLiteral(
        "All graphics|*.jpg;*.jpeg;*.gif;*.tif;*.tiff;*.pcx;*.png;*.bmp;*.wmf;*.emf;*.ico;*.cur;*.avi|"
        "JPEG files (*.jpg;*.jpeg)|*.jpg;*.jpeg|GIF files (*.gif)|*.gif|"
        "TIFF files (*.tif;*.tiff)|*.tif;*.tiff|PCX files (*.pcx)|*.pcx|PNG files (*.png)|*.png|"
        "BMP files (*.bmp)|*.bmp|WMF files (*.wmf)|*.wmf|EMF files (*.emf)|*.emf|"
        "ICO files (*.ico)|*.ico|CUR files (*.cur)|*.cur|AVI files (*.avi)|*.avi");
}

QString ImageDialogFilter::Open()
{
    QString filter = Standard();
    const QString allEnd = QStringLiteral("*.avi|");
    // The first "*.avi|" ends the all-graphics patterns; one less than its end lands before the
    // '|', so ";*.heic;*.heif;*.webp" joins that list and not the next description.
    filter.insert(filter.indexOf(allEnd) + allEnd.size() - 1, QStringLiteral(";*.heic;*.heif;*.webp"));
    return filter + QStringLiteral("|HEIF files (*.heic;*.heif)|*.heic;*.heif|WebP files (*.webp)|*.webp");
}

QString ImageDialogFilter::InPortuguese(const QString &designed)
{
    QStringList parts = designed.split(QLatin1Char('|'));
    static const QString files = QStringLiteral(" files");
    // Steps by two: even parts are descriptions, odd parts are patterns, which stay as they are.
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        QString &description = parts[i];
        if (description == QLatin1String("All graphics")) {
            description = QStringLiteral("Todas as imagens");
            continue;
        }
        // "JPEG files (*.jpg;*.jpeg)": the format's name, then " files".
        const qsizetype at = description.indexOf(files);
        // "JPEG files (*.jpg;*.jpeg)" has " files" at 4, giving "Arquivos JPEG (*.jpg;*.jpeg)"; a
        // description without it stays unchanged.
        if (at > 0)
            description =
                QStringLiteral("Arquivos ") + description.left(at) + description.mid(at + files.size());
    }
    return parts.join(QLatin1Char('|'));
}

QStringList ImageDialogFilter::ToEntries(const QString &designed)
{
    const QStringList parts = designed.split(QLatin1Char('|'));
    QStringList entries;
    // A trailing description with no patterns after it makes no entry. "JPEG files (*.jpg;*.jpeg)"
    // with "*.jpg;*.jpeg" becomes "JPEG files (*.jpg *.jpeg)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i];
        // The description may already show its patterns in the designed
        // form "(*.jpg;*.jpeg)"; the dialog shows them once, its own way.
        const qsizetype paren = description.indexOf(QLatin1Char('('));
        if (paren > 0)
            description = description.left(paren).trimmed();
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        entries << QStringLiteral("%1 (%2)").arg(description, patterns);
    }
    return entries;
}

QStringList ImageDialogFilter::Extensions(const QString &designed, int index)
{
    const QStringList parts = designed.split(QLatin1Char('|'));
    // Entry index maps to part 2 x index + 1: entry 1, the JPEG pair, reads part 3; a negative or
    // too large index gives an empty list.
    const qsizetype at = 2 * qsizetype(index) + 1;
    QStringList extensions;
    if (index < 0 || at >= parts.size())
        return extensions;
    for (const QString &pattern : parts[at].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        QString p = pattern.trimmed();
        if (p.startsWith(QLatin1String("*.")))
            extensions << p.mid(2);
    }
    return extensions;
}
