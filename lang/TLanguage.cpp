/*
 * Translates a running Qt program's texts from a language file. Translate reads the file anew on
 * each call and looks up every path in Properties under Translations. It hands each value to
 * applyPath, which splits the path at its dots, finds the object through resolve, and writes into
 * the named property according to the property's type. TranslateText looks up a message text under
 * Messages. Optional handlers run before and after each Translate pass and for each property that
 * is about to receive a value.
 */
#include "TLanguage.h"

#include "EConvertError.h"
#include "ProfileFile.h"

#include <QApplication>
#include <QFile>
#include <QMetaProperty>
#include <QWidget>

#include <limits>

namespace {

const char *const kTranslationsSection = "Translations";
const char *const kMessagesSection = "Messages";

// encodeName gives the local 8-bit form of the file name, which ProfileFile::load hands to open().
std::string fileName(const QString &path)
{
    return QFile::encodeName(path).toStdString();
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Children of the application are searched before top-level widgets, so an application child wins
// over a widget of the same name. Without an application nothing is found.
QObject *topLevelObject(const QString &name)
{
    const QCoreApplication *app = QCoreApplication::instance();
    if (app == nullptr)
        return nullptr;
    // Objects parented to the application keep their creation order; widgets
    // without a parent are only reachable as top-level widgets.
    for (QObject *child : app->children()) {
        if (sameName(child->objectName(), name))
            return child;
    }
    // Top-level widgets exist only under QApplication, so a plain QCoreApplication skips this
    // search.
    if (qobject_cast<const QApplication *>(app) != nullptr) {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (sameName(w->objectName(), name))
                return w;
        }
    }
    return nullptr;
}

QObject *descendant(QObject *owner, const QString &name)
{
    // findChildren walks depth first in creation order, so the first match
    // is the one a designer would expect.
    const QList<QObject *> all = owner->findChildren<QObject *>(QString(), Qt::FindChildrenRecursively);
    // The search covers the whole subtree and not only direct children, so a path may skip
    // intermediate objects.
    for (QObject *child : all) {
        if (sameName(child->objectName(), name))
            return child;
    }
    return nullptr;
}

// Property names compare without regard to case and the lowest index wins, which puts inherited
// properties first. With no match, the invalid QMetaProperty returned makes applyPath skip the
// write.
QMetaProperty findProperty(const QObject *object, const QString &name)
{
    const QMetaObject *meta = object->metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty p = meta->property(i);
        if (sameName(QString::fromLatin1(p.name()), name))
            return p;
    }
    return {};
}

bool isIntegerType(int typeId)
{
    switch (typeId) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

QString currentText(const QObject *object, const QMetaProperty &property, const QString &separator)
{
    if (!property.isValid())
        return {};
    const QVariant v = property.read(object);
    // A string list is joined with the separator, or with a comma when the separator is empty, so
    // the handler sees the list in the same form the file uses.
    if (v.metaType().id() == QMetaType::QStringList)
        return v.toStringList().join(separator.isEmpty() ? QStringLiteral(",") : separator);
    return v.toString();
}

} // namespace

TLanguage::TLanguage(QObject *parent) : QObject(parent)
{
}

TLanguage::~TLanguage() = default;

void TLanguage::setSeparator(const QString &separator)
{
    // A separator of blanks only becomes a comma. Any other separator is kept untrimmed, so " ; "
    // must match with its spaces.
    m_separator = separator.trimmed().isEmpty() ? QStringLiteral(",") : separator;
}

void TLanguage::Translate()
{
    if (m_onBeforeTranslation)
        m_onBeforeTranslation(this);
    // The file is read on every call, so edits take effect on the next pass. A missing file gives
    // empty values, and applyPath ignores those.
    const ProfileFile file = ProfileFile::load(fileName(m_languageFile));
    // Work on a copy: a handler may change Properties while we run.
    const QStringList paths = m_properties;
    for (const QString &path : paths) {
        if (path.trimmed().isEmpty())
            continue;
        const std::string value = file.value(kTranslationsSection, path.toStdString());
        applyPath(path, QString::fromStdString(value));
    }
    if (m_onAfterTranslation)
        m_onAfterTranslation(this);
}

// The message text itself is the key. The original is returned when the entry is missing or empty.
QString TLanguage::TranslateText(const QString &text) const
{
    const ProfileFile file = ProfileFile::load(fileName(m_languageFile));
    const std::string value = file.value(kMessagesSection, text.toStdString());
    // An entry written without a text would show an empty message box.
    if (value.empty())
        return text;
    return QString::fromStdString(value);
}

// Middle empty items are kept but a trailing empty one is dropped: "a, b,,c," with "," gives a, b,
// an empty item and c.
QStringList TLanguage::splitList(const QString &value, const QString &separator)
{
    QStringList items;
    QString rest = value;
    if (!separator.isEmpty()) {
        qsizetype at;
        while ((at = rest.indexOf(separator)) >= 0) {
            items.append(rest.left(at).trimmed());
            rest.remove(0, at + separator.size());
        }
    }
    rest = rest.trimmed();
    if (!rest.isEmpty())
        items.append(rest);
    return items;
}

// "-$1F" is negative, hexadecimal, and has the digits "1F", giving 31 and then -31.
int TLanguage::toInteger(const QString &text)
{
    const QString s = text.trimmed();
    bool ok = false;
    qlonglong number = 0;
    QStringView digits(s);
    bool negative = false;
    if (!digits.isEmpty() && (digits.front() == u'-' || digits.front() == u'+')) {
        negative = digits.front() == u'-';
        digits = digits.mid(1);
    }
    int base = 10;
    if (digits.startsWith(u'$')) {
        digits = digits.mid(1);
        base = 16;
    } else if (digits.startsWith(u"0x", Qt::CaseInsensitive)) {
        digits = digits.mid(2);
        base = 16;
    }
    // toLongLong would accept its own sign and blanks; only plain digits may remain.
    bool plain = !digits.isEmpty();
    for (QChar c : digits) {
        if (!(c.isDigit() && c.unicode() < 128) &&
            !(base == 16 && QStringLiteral("abcdefABCDEF").contains(c)))
            plain = false;
    }
    // Longer digit strings leave ok false and so throw.
    if (plain && digits.size() <= 16)
        number = digits.toLongLong(&ok, base);
    if (negative)
        number = -number;
    // "2147483648" lies above the int range and throws, while "-2147483648" is negated to the int
    // minimum and is accepted.
    if (!ok || number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        throw EConvertError("'" + text.toStdString() + "' is not a valid integer value");
    return static_cast<int>(number);
}

QObject *TLanguage::resolve(const QStringList &names)
{
    // A path with no object part names a property of the application itself.
    if (names.isEmpty())
        return QCoreApplication::instance();
    QObject *current = topLevelObject(names.front().trimmed());
    // Each name is trimmed. The walk stops at the first name not found and returns null.
    for (qsizetype i = 1; i < names.size() && current != nullptr; ++i)
        current = descendant(current, names.at(i).trimmed());
    return current;
}

// "MainForm.OkButton.text" gives names MainForm and OkButton and the property text; "windowTitle"
// alone targets the application.
void TLanguage::applyPath(const QString &path, QString value)
{
    QString rest = path.trimmed();
    if (rest.isEmpty())
        return;
    QStringList names;
    qsizetype dot;
    while ((dot = rest.indexOf(u'.')) >= 0) {
        names.append(rest.left(dot).trimmed());
        rest = rest.mid(dot + 1).trimmed();
    }
    QObject *component = resolve(names);
    // An empty value returns before the handler is called, so missing entries never reach it.
    if (component == nullptr || value.isEmpty())
        return;

    const QString &propertyName = rest;
    const QMetaProperty property = findProperty(component, propertyName);
    if (m_onTranslate)
        m_onTranslate(component, propertyName, currentText(component, property, m_separator), value);
    if (!property.isValid() || !property.isWritable())
        return;

    const int type = property.metaType().id();
    if (type == QMetaType::QString) {
        property.write(component, value);
    } else if (isIntegerType(type)) {
        // An EConvertError from toInteger leaves Translate, skipping the remaining paths and the
        // after-translation handler.
        property.write(component, toInteger(value));
    } else if (type == QMetaType::QStringList) {
        property.write(component, splitList(value, m_separator));
    }
    // Other kinds (colours, booleans, ...) are not translatable texts: left alone.
}
