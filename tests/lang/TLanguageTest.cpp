// Translation of live Qt objects from a language file, and message lookup.

#include "TLanguage.h"

#include "EConvertError.h"
#include "ImageStatus.h"
#include "ProfileFile.h"
#include "TranslationPaths.h"

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

#include <memory>

// Stand-ins for the program's windows and components: they expose the
// property names the translation paths use.
class Part : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)
    Q_PROPERTY(QString Hint READ hint WRITE setHint)
    Q_PROPERTY(QStringList Items READ items WRITE setItems)
    Q_PROPERTY(int Tag READ tag WRITE setTag)
    Q_PROPERTY(QColor Color READ color WRITE setColor)
    Q_PROPERTY(QString ReadOnly READ readOnly)

public:
    // The name goes into objectName, which is what path segments are matched against, and the
    // parent links build the tree the paths descend through.
    explicit Part(const QString &name, QObject *parent) : QObject(parent) { setObjectName(name); }
    QString caption() const { return m_caption; }
    void setCaption(const QString &v) { m_caption = v; }
    QString hint() const { return m_hint; }
    void setHint(const QString &v) { m_hint = v; }
    QStringList items() const { return m_items; }
    void setItems(const QStringList &v) { m_items = v; }
    int tag() const { return m_tag; }
    void setTag(int v) { m_tag = v; }
    QColor color() const { return m_color; }
    void setColor(const QColor &v) { m_color = v; }
    // ReadOnly has no WRITE, so writing to it through the meta-object fails;
    // missingComponentsChangeNothingAndRaiseNothing expects that to change nothing and throw
    // nothing.
    QString readOnly() const { return QStringLiteral("fixed"); }

private:
    QString m_caption;
    QString m_hint;
    QStringList m_items;
    int m_tag = 0;
    // Color starts as red so that a test can see the text "blue" left it unchanged.
    QColor m_color = Qt::red;
};

// Top-level window with no parent; its objectName is the first segment of every path.
class Window : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)
    Q_PROPERTY(int Tag READ tag WRITE setTag)

public:
    explicit Window(const QString &name) { setObjectName(name); }
    QString caption() const { return m_caption; }
    void setCaption(const QString &v) { m_caption = v; }
    int tag() const { return m_tag; }
    void setTag(int v) { m_tag = v; }

private:
    QString m_caption;
    int m_tag = 0;
};

namespace {

// The seven designed items of CB_TIPO; tests compare against this list to show the items were left
// alone, and the list test replaces exactly seven.
const QStringList kCategories{
    QStringLiteral("Curtos e Claros"), QStringLiteral("Curtos e Escuros"),
    QStringLiteral("Médios e Claros"), QStringLiteral("Médios e Escuros"),
    QStringLiteral("Longos e Claros"), QStringLiteral("Longos e Escuros"),
    QStringLiteral("Masculinos"),
};

} // namespace

// init runs before each private slot and cleanup after it, so every test starts from a freshly
// built window tree; m_dir lives as long as the test object, so each file is replaced rather than
// removed between tests.
class TLanguageTest : public QObject
{
    Q_OBJECT

private:
    // One temporary directory for the whole run, deleted when the test object is destroyed.
    QTemporaryDir m_dir;
    // The only owner of the window; the Parts and any TLanguage parented to it are deleted by Qt
    // when cleanup resets this pointer.
    std::unique_ptr<Window> m_hair;
    // Owned by the window tree and valid only between init and cleanup.
    Part *m_arquivo = nullptr;
    Part *m_tipo = nullptr;
    Part *m_nested = nullptr;
    Part *m_scroll = nullptr;

    // Truncate lets a shorter file replace a longer one, and qFatal aborts the run if the file
    // cannot be opened. All calls share the default name, so each call replaces the language file
    // of the calls before it, which messagesReadFileAnewEachCall relies on.
    QString writeFile(const QByteArray &bytes, const QString &name = QStringLiteral("language.lng"))
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qFatal("cannot write %s", qPrintable(path));
        f.write(bytes);
        return path;
    }

    TLanguage *languageFor(const QByteArray &contents, const QStringList &paths)
    {
        // Parented to the window, so cleanup deletes it; the tests that use this helper never
        // delete it themselves.
        auto *l1 = new TLanguage(m_hair.get());
        l1->setObjectName(QStringLiteral("L1"));
        // Sets file, path list and separator "," in that order before returning, so every test
        // starts with all three in place.
        l1->setLanguageFile(writeFile(contents));
        l1->setProperties(paths);
        l1->setSeparator(QStringLiteral(","));
        return l1;
    }

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        // The tree is F_HAIR over MainMenu1 over Arquivo1, F_HAIR over CB_TIPO, F_HAIR over
        // GradientPanel1 over PanelLabel1, and F_HAIR over BT_SCROLL; Arquivo1 and PanelLabel1 sit
        // two levels below the window.
        m_hair = std::make_unique<Window>(QStringLiteral("F_HAIR"));
        m_hair->setCaption(QStringLiteral("QUENDA 5"));
        auto *menuBar = new Part(QStringLiteral("MainMenu1"), m_hair.get());
        m_arquivo = new Part(QStringLiteral("Arquivo1"), menuBar);
        m_arquivo->setCaption(QStringLiteral("&Arquivo"));
        m_tipo = new Part(QStringLiteral("CB_TIPO"), m_hair.get());
        m_tipo->setItems(kCategories);
        auto *panel = new Part(QStringLiteral("GradientPanel1"), m_hair.get());
        m_nested = new Part(QStringLiteral("PanelLabel1"), panel);
        m_nested->setCaption(QStringLiteral("Vermelho"));
        m_scroll = new Part(QStringLiteral("BT_SCROLL"), m_hair.get());
        m_scroll->setHint(QStringLiteral("Mover a foto"));
    }

    void cleanup() { m_hair.reset(); }

    // ---------------------------------------------------------- sections

    void onlyMessagesSectionLeavesCaptionsAndReplacesMessages()
    {
        // The file has no [Translations] section, so Translate finds nothing, even for a key that
        // spells a path under [Messages]; only TranslateText reads [Messages].
        TLanguage *l1 =
            languageFor("[Messages]\n"
                        "Arquivo não encontrado.=File not found.\n"
                        "F_HAIR.Arquivo1.Caption=&File\n",
                        {QStringLiteral("F_HAIR.Arquivo1.Caption"), QStringLiteral("F_HAIR.CB_TIPO.Items")});
        l1->Translate();
        QCOMPARE(m_arquivo->caption(), QStringLiteral("&Arquivo"));
        QCOMPARE(m_tipo->items(), kCategories);
        QCOMPARE(l1->TranslateText(QStringLiteral("Arquivo não encontrado.")),
                 QStringLiteral("File not found."));
    }

    void emptyValueLeavesDesignedCaption()
    {
        // Both values are found, one empty and one blank that trims to empty, yet the designed
        // text stays: an empty value is handled like a missing one.
        TLanguage *l1 =
            languageFor("[Translations]\nF_HAIR.Arquivo1.Caption=\nF_HAIR.BT_SCROLL.Hint=  \n",
                        {QStringLiteral("F_HAIR.Arquivo1.Caption"), QStringLiteral("F_HAIR.BT_SCROLL.Hint")});
        l1->Translate();
        QCOMPARE(m_arquivo->caption(), QStringLiteral("&Arquivo"));
        QCOMPARE(m_scroll->hint(), QStringLiteral("Mover a foto"));
    }

    void translatesCaptionsHintsAndNestedComponents()
    {
        TLanguage *l1 =
            languageFor("[Translations]\n"
                        "F_HAIR.Arquivo1.Caption=&File\n"
                        "F_HAIR.BT_SCROLL.Hint=Move the photo\n"
                        "F_HAIR.GradientPanel1.PanelLabel1.Caption=Red\n"
                        "F_HAIR.PanelLabel1.Hint=Red channel\n",
                        {QStringLiteral("F_HAIR.Arquivo1.Caption"), QStringLiteral("F_HAIR.BT_SCROLL.Hint"),
                         QStringLiteral("F_HAIR.GradientPanel1.PanelLabel1.Caption"),
                         QStringLiteral("F_HAIR.PanelLabel1.Hint")});
        // The full path and the shortened one, which skips GradientPanel1, both reach the same
        // label.
        l1->Translate();
        QCOMPARE(m_arquivo->caption(), QStringLiteral("&File"));
        QCOMPARE(m_scroll->hint(), QStringLiteral("Move the photo"));
        QCOMPARE(m_nested->caption(), QStringLiteral("Red"));
        // A component owned further down is still found directly below the window.
        QCOMPARE(m_nested->hint(), QStringLiteral("Red channel"));
    }

    void windowPropertyItself()
    {
        // A path of two segments, window then property, names a property of the window itself.
        TLanguage *l1 = languageFor("[Translations]\nF_HAIR.Caption=QUENDA 5 (English)\n",
                                    {QStringLiteral("F_HAIR.Caption")});
        l1->Translate();
        QCOMPARE(m_hair->caption(), QStringLiteral("QUENDA 5 (English)"));
    }

    // ---------------------------------------------------------- lists

    void sevenNamesWithTrailingCommaReplaceSevenItems()
    {
        // The value is split at the separator and each piece is trimmed; the final comma adds no
        // eighth, empty item.
        TLanguage *l1 = languageFor("[Translations]\n"
                                    "F_HAIR.CB_TIPO.Items=Short Light, Short Dark,Medium Light ,Medium Dark,"
                                    "Long Light,Long Dark,Men,\n",
                                    {QStringLiteral("F_HAIR.CB_TIPO.Items")});
        l1->Translate();
        const QStringList expected{QStringLiteral("Short Light"),  QStringLiteral("Short Dark"),
                                   QStringLiteral("Medium Light"), QStringLiteral("Medium Dark"),
                                   QStringLiteral("Long Light"),   QStringLiteral("Long Dark"),
                                   QStringLiteral("Men")};
        QCOMPARE(m_tipo->items(), expected);
    }

    void unsetSeparatorKeepsListValueWhole()
    {
        // No setSeparator call is made here, so the separator stays empty and the trimmed value
        // becomes a single item.
        auto *l1 = new TLanguage(m_hair.get());
        l1->setLanguageFile(writeFile("[Translations]\nF_HAIR.CB_TIPO.Items= a,b ,c \n"));
        l1->setProperties({QStringLiteral("F_HAIR.CB_TIPO.Items")});
        QCOMPARE(l1->Separator(), QString());
        l1->Translate();
        QCOMPARE(m_tipo->items(), QStringList{QStringLiteral("a,b ,c")});
    }

    void splitListRules()
    {
        const QString comma = QStringLiteral(",");
        // Covered below: the whole value and each piece are trimmed; a single empty piece at the
        // end is dropped, while empty pieces at the start or in the middle stay; a separator may
        // be several characters long; an empty separator gives one item, or no items when the
        // value is blank.
        QCOMPARE(TLanguage::splitList(QStringLiteral("a,b,"), comma), (QStringList{"a", "b"}));
        QCOMPARE(TLanguage::splitList(QStringLiteral(" a , ,b,,c "), comma),
                 (QStringList{"a", "", "b", "", "c"}));
        QCOMPARE(TLanguage::splitList(QStringLiteral(",a"), comma), (QStringList{"", "a"}));
        QCOMPARE(TLanguage::splitList(QStringLiteral("a,b,  "), comma), (QStringList{"a", "b"}));
        QCOMPARE(TLanguage::splitList(QStringLiteral("one"), comma), (QStringList{"one"}));
        QCOMPARE(TLanguage::splitList(QStringLiteral("x :: y ::z"), QStringLiteral("::")),
                 (QStringList{"x", "y", "z"}));
        QCOMPARE(TLanguage::splitList(QStringLiteral(" a,b "), QString()), (QStringList{"a,b"}));
        QCOMPARE(TLanguage::splitList(QStringLiteral("   "), QString()), QStringList());
    }

    void separatorSetter()
    {
        // A new TLanguage has an empty separator, but setSeparator turns an empty or all-blank
        // argument into ","; " | " has content besides blanks, so it is kept with its blanks.
        TLanguage l1;
        QCOMPARE(l1.Separator(), QString());
        l1.setSeparator(QString());
        QCOMPARE(l1.Separator(), QStringLiteral(","));
        l1.setSeparator(QStringLiteral(";"));
        QCOMPARE(l1.Separator(), QStringLiteral(";"));
        l1.setSeparator(QStringLiteral(" \t "));
        QCOMPARE(l1.Separator(), QStringLiteral(","));
        l1.setSeparator(QStringLiteral(" | "));
        QCOMPARE(l1.Separator(), QStringLiteral(" | "));
        // Through the meta-object system as the designer would set it.
        QVERIFY(l1.setProperty("Separator", QString()));
        QCOMPARE(l1.property("Separator").toString(), QStringLiteral(","));
    }

    void propertiesAreACopy()
    {
        QStringList paths{QStringLiteral("F_HAIR.Arquivo1.Caption")};
        TLanguage *l1 =
            languageFor("[Translations]\nF_HAIR.Arquivo1.Caption=&File\nF_HAIR.BT_SCROLL.Hint=Move\n", paths);
        // Changing the caller's list after setProperties does not reach l1, so the BT_SCROLL hint
        // in the file is never applied.
        paths.append(QStringLiteral("F_HAIR.BT_SCROLL.Hint"));
        l1->Translate();
        QCOMPARE(l1->Properties().size(), 1);
        QCOMPARE(m_scroll->hint(), QStringLiteral("Mover a foto"));
    }

    // ---------------------------------------------------------- paths

    void namesAndPropertiesIgnoreCase()
    {
        // The path is matched against objectName and property name without regard to case.
        TLanguage *l1 = languageFor("[Translations]\nf_hair.ARQUIVO1.caption=&File\n",
                                    {QStringLiteral("f_hair.ARQUIVO1.caption")});
        l1->Translate();
        QCOMPARE(m_arquivo->caption(), QStringLiteral("&File"));
    }

    void blanksAroundFullStopsResolve()
    {
        const QString path = QStringLiteral("  F_HAIR . Arquivo1 .  Caption ");
        // ProfileFile trims only the ends of a key, so the file key keeps the same inner blanks as
        // the path; when the objects are resolved, each segment is trimmed on its own.
        TLanguage *l1 = languageFor("[Translations]\nF_HAIR . Arquivo1 .  Caption=&File\n", {path});
        l1->Translate();
        QCOMPARE(m_arquivo->caption(), QStringLiteral("&File"));
    }

    void missingComponentsChangeNothingAndRaiseNothing()
    {
        // Each path breaks in a different way: unknown component, unknown window, child of an
        // unknown component, unknown property, read-only property, a color property, and a blank
        // path; none of them may stop Translate.
        TLanguage *l1 = languageFor(
            "[Translations]\n"
            "F_HAIR.Tonalidade1.CAPTION=&Tone\n"
            "F_NOWHERE.Arquivo1.Caption=&Lost\n"
            "F_HAIR.Tonalidade1.Arquivo1.Caption=&Deep\n"
            "F_HAIR.Arquivo1.NoSuchProperty=x\n"
            "F_HAIR.Arquivo1.ReadOnly=x\n"
            "F_HAIR.Arquivo1.Color=blue\n"
            "F_HAIR.Arquivo1.Caption=&File\n",
            {QStringLiteral("F_HAIR.Tonalidade1.CAPTION"), QStringLiteral("F_NOWHERE.Arquivo1.Caption"),
             QStringLiteral("F_HAIR.Tonalidade1.Arquivo1.Caption"),
             QStringLiteral("F_HAIR.Arquivo1.NoSuchProperty"), QStringLiteral("F_HAIR.Arquivo1.ReadOnly"),
             QStringLiteral("F_HAIR.Arquivo1.Color"), QStringLiteral("   "),
             QStringLiteral("F_HAIR.Arquivo1.Caption")});
        bool after = false;
        // The after-callback shows that Translate ran to its end in spite of the broken paths.
        l1->setOnAfterTranslation([&](QObject *) { after = true; });
        l1->Translate();
        QVERIFY(after);
        // The path after all the broken ones is still applied.
        QCOMPARE(m_arquivo->caption(), QStringLiteral("&File"));
        QCOMPARE(m_arquivo->color(), QColor(Qt::red));
        // The window caption stays, so "F_HAIR.Tonalidade1.CAPTION" does not fall back to the
        // window's own property.
        QCOMPARE(m_hair->caption(), QStringLiteral("QUENDA 5"));
    }

    void objectParentedToApplicationIsTopLevel()
    {
        // Parented to qApp, not to a window, yet the test expects it to be found as a top-level by
        // its name; it is deleted by hand because qApp outlives the test.
        auto *box = new Part(QStringLiteral("F_SOBRE"), qApp);
        box->setCaption(QStringLiteral("Sobre"));
        TLanguage *l1 =
            languageFor("[Translations]\nF_SOBRE.CAPTION=About\n", {QStringLiteral("F_SOBRE.CAPTION")});
        l1->Translate();
        QCOMPARE(box->caption(), QStringLiteral("About"));
        delete box;
    }

    void firstMatchInCreationOrderWins()
    {
        // The new Part is a direct child of the window, while Arquivo1 lies deeper but was created
        // earlier; the test expects the earlier one to win, so the search does not prefer a
        // shallower match.
        auto *second = new Part(QStringLiteral("arquivo1"), m_hair.get());
        TLanguage *l1 = languageFor("[Translations]\nF_HAIR.Arquivo1.Caption=&File\n",
                                    {QStringLiteral("F_HAIR.Arquivo1.Caption")});
        l1->Translate();
        QCOMPARE(m_arquivo->caption(), QStringLiteral("&File"));
        QCOMPARE(second->caption(), QString());
    }

    void childrenOfOtherWindowsAreNotReached()
    {
        // A second window, not a child of F_HAIR; its F_DRAW entry is in the file but not in the
        // path list, so it is never applied either.
        Window other(QStringLiteral("F_DRAW"));
        auto *file = new Part(QStringLiteral("File1"), &other);
        file->setCaption(QStringLiteral("&Arquivo"));
        TLanguage *l1 =
            languageFor("[Translations]\nF_HAIR.File1.CAPTION=&File\nF_DRAW.File1.CAPTION=&File\n",
                        {QStringLiteral("F_HAIR.File1.CAPTION")});
        l1->Translate();
        QCOMPARE(file->caption(), QStringLiteral("&Arquivo"));
    }

    // ---------------------------------------------------------- integers

    void integerPropertyTakesWholeNumbers()
    {
        // Blanks are trimmed, a sign is accepted, and "$" and "0x" mark hex, across the full int
        // range; a partial number, a decimal, one past the maximum, a double sign, a bare prefix
        // or an inner blank raises EConvertError.
        QCOMPARE(TLanguage::toInteger(QStringLiteral("42")), 42);
        QCOMPARE(TLanguage::toInteger(QStringLiteral(" -7 ")), -7);
        QCOMPARE(TLanguage::toInteger(QStringLiteral("+3")), 3);
        QCOMPARE(TLanguage::toInteger(QStringLiteral("$1F")), 31);
        QCOMPARE(TLanguage::toInteger(QStringLiteral("0x10")), 16);
        QCOMPARE(TLanguage::toInteger(QStringLiteral("-2147483648")), std::numeric_limits<int>::min());
        for (const char *bad : {"abc", "", "12abc", "1.5", "2147483648", "--1", "$", "1 2", "0x"})
            QVERIFY_THROWS_EXCEPTION(EConvertError, TLanguage::toInteger(QString::fromLatin1(bad)));

        // Tag is an int property, so its text goes through toInteger before it is written.
        TLanguage *l1 =
            languageFor("[Translations]\nF_HAIR.Arquivo1.Tag=12\n", {QStringLiteral("F_HAIR.Arquivo1.Tag")});
        l1->Translate();
        QCOMPARE(m_arquivo->tag(), 12);
    }

    void nonNumberAbandonsRestOfWindow()
    {
        // The exception comes from the second path: the first has already been applied, the third
        // is never reached, and Tag keeps 0.
        TLanguage *l1 = languageFor("[Translations]\n"
                                    "F_HAIR.Caption=Before\n"
                                    "F_HAIR.Tag=abc\n"
                                    "F_HAIR.Arquivo1.Caption=&File\n",
                                    {QStringLiteral("F_HAIR.Caption"), QStringLiteral("F_HAIR.Tag"),
                                     QStringLiteral("F_HAIR.Arquivo1.Caption")});
        bool before = false;
        bool after = false;
        // The before-callback receives the TLanguage itself as sender.
        l1->setOnBeforeTranslation([&](QObject *sender) { before = sender == l1; });
        l1->setOnAfterTranslation([&](QObject *) { after = true; });
        QString message;
        try {
            l1->Translate();
        } catch (const EConvertError &e) {
            message = QString::fromUtf8(e.what());
        }
        // The message quotes the text that failed to convert.
        QCOMPARE(message, QStringLiteral("'abc' is not a valid integer value"));
        QVERIFY(before);
        // The exception skips the after-callback.
        QVERIFY(!after);
        QCOMPARE(m_hair->caption(), QStringLiteral("Before"));
        QCOMPARE(m_hair->tag(), 0);
        QCOMPARE(m_arquivo->caption(), QStringLiteral("&Arquivo"));
    }

    // ---------------------------------------------------------- callbacks

    void onTranslateSeesCurrentValueAndMayChangeIt()
    {
        TLanguage *l1 =
            languageFor("[Translations]\nF_HAIR.Arquivo1.Caption=&File\nF_HAIR.CB_TIPO.Items=A,B\n",
                        {QStringLiteral("F_HAIR.Arquivo1.Caption"), QStringLiteral("F_HAIR.CB_TIPO.Items")});
        QStringList seen;
        // The callback receives the component, the property name, the current value and, by
        // reference, the value from the file; whatever it leaves in value is what gets written.
        l1->setOnTranslate(
            [&](QObject *component, const QString &property, const QString &current, QString &value) {
                seen << component->objectName() + QLatin1Char('|') + property + QLatin1Char('|') + current +
                            QLatin1Char('|') + value;
                if (property == QLatin1String("Caption"))
                    value = QStringLiteral("&Files");
            });
        l1->Translate();
        QCOMPARE(seen.size(), 2);
        QCOMPARE(seen.at(0), QStringLiteral("Arquivo1|Caption|&Arquivo|&File"));
        // A list's current value is shown joined with ",", and the new value "A,B" arrives
        // unsplit; the split into two items happens after the callback.
        QCOMPARE(seen.at(1), QStringLiteral("CB_TIPO|Items|") + kCategories.join(QLatin1Char(',')) +
                                 QStringLiteral("|A,B"));
        QCOMPARE(m_arquivo->caption(), QStringLiteral("&Files"));
        QCOMPARE(m_tipo->items(), (QStringList{"A", "B"}));
    }

    void callbacksRunAroundTranslation()
    {
        TLanguage *l1 = languageFor("[Translations]\nF_HAIR.Arquivo1.Caption=&File\n",
                                    {QStringLiteral("F_HAIR.Arquivo1.Caption")});
        QStringList order;
        l1->setOnBeforeTranslation(
            [&](QObject *) { order << QStringLiteral("before:") + m_arquivo->caption(); });
        l1->setOnAfterTranslation(
            [&](QObject *) { order << QStringLiteral("after:") + m_arquivo->caption(); });
        l1->Translate();
        QCOMPARE(order, (QStringList{"before:&Arquivo", "after:&File"}));
    }

    // ---------------------------------------------------------- messages

    void messageLookup()
    {
        // The message keys in the file differ in case from the texts looked up, accented capitals
        // included; an empty path list means only messages are used.
        TLanguage *l1 = languageFor("[Messages]\n"
                                    "é PRECISO ABRIR UMA FOTO PRIMEIRO!=You must open a photo first!\n"
                                    "o clipboard não contém bitmap.=The clipboard holds no bitmap.\n"
                                    "Captura Twain falhou.=\n",
                                    {});
        QCOMPARE(l1->TranslateText(QStringLiteral("É preciso abrir uma foto primeiro!")),
                 QStringLiteral("You must open a photo first!"));
        QCOMPARE(l1->TranslateText(QStringLiteral("O Clipboard não contém Bitmap.")),
                 QStringLiteral("The clipboard holds no bitmap."));
        // A text with no entry comes back unchanged.
        QCOMPARE(l1->TranslateText(QStringLiteral("Abra uma foto e depois escolha um cabelo!")),
                 QStringLiteral("Abra uma foto e depois escolha um cabelo!"));
        // An entry without text must not blank the message box.
        QCOMPARE(l1->TranslateText(QStringLiteral("Captura Twain falhou.")),
                 QStringLiteral("Captura Twain falhou."));
    }

    void messagesReadFileAnewEachCall()
    {
        // No paths are given here; only [Messages] is used.
        TLanguage *l1 = languageFor("[Messages]\nArquivo não encontrado.=File not found.\n", {});
        QCOMPARE(l1->TranslateText(QStringLiteral("Arquivo não encontrado.")),
                 QStringLiteral("File not found."));
        // The same file is rewritten, and the next call sees the new text, so nothing read earlier
        // is kept.
        writeFile("[Messages]\nArquivo não encontrado.=No such file.\n");
        QCOMPARE(l1->TranslateText(QStringLiteral("Arquivo não encontrado.")),
                 QStringLiteral("No such file."));
        // Once the file is gone, the text comes back untranslated.
        QFile::remove(l1->LanguageFile());
        QCOMPARE(l1->TranslateText(QStringLiteral("Arquivo não encontrado.")),
                 QStringLiteral("Arquivo não encontrado."));
    }

    void westernCodePageFile()
    {
        // The bytes are single-byte Western code page; the literal is split after "\xE9" because a
        // hex escape would otherwise swallow the "b" that follows it.
        TLanguage *l1 = languageFor("[Messages]\nArquivo n\xE3o encontrado.=Fichier introuv\xE9"
                                    "ble\n"
                                    "[Translations]\nF_HAIR.Arquivo1.Caption=&Fich\xE9s\n",
                                    {QStringLiteral("F_HAIR.Arquivo1.Caption")});
        l1->Translate();
        // The caption is converted from the file's code page into proper Unicode before it is
        // written.
        QCOMPARE(m_arquivo->caption(), QStringLiteral("&Fichés"));
        QCOMPARE(l1->TranslateText(QStringLiteral("Arquivo não encontrado.")),
                 QStringLiteral("Fichier introuvéble"));
    }

    void missingFileChangesNothing()
    {
        // The file does not exist, but the full path list of the window is set, so every path
        // finds nothing and no property changes.
        auto *l1 = new TLanguage(m_hair.get());
        l1->setLanguageFile(m_dir.filePath(QStringLiteral("absent.lng")));
        l1->setProperties(TranslationPaths::hair());
        l1->setSeparator(QStringLiteral(","));
        l1->Translate();
        QCOMPARE(m_arquivo->caption(), QStringLiteral("&Arquivo"));
        QCOMPARE(m_tipo->items(), kCategories);
        QCOMPARE(l1->TranslateText(QStringLiteral("Captura Twain falhou.")),
                 QStringLiteral("Captura Twain falhou."));
    }

    // ---------------------------------------------------------- path lists

    void windowPathLists()
    {
        const struct
        {
            const char *window;
            qsizetype count;
        } windows[] = {{"F_HAIR", 78},     {"F_THUMBS", 10},  {"F_SOBRE", 2},  {"F_DRAW", 19},
                       {"F_IMPRESSAO", 4}, {"F_PREVIEW2", 3}, {"F_QSTART", 30}};
        for (const auto &w : windows) {
            const QString name = QString::fromLatin1(w.window);
            const QStringList &paths = TranslationPaths::forWindow(name);
            QCOMPARE(paths.size(), w.count);
            QCOMPARE(QSet<QString>(paths.begin(), paths.end()).size(), w.count);
            for (const QString &p : paths)
                QVERIFY2(p.startsWith(name + QLatin1Char('.')), qPrintable(p));
            TLanguage l1;
            // The lowercased name still finds the lists, so assignTo ignores case; it sets the
            // window's list followed by its added list, and separator "," for every window except
            // F_QSTART, which gets an empty one.
            TranslationPaths::assignTo(l1, name.toLower());
            // Captions of added commands come after the window's own list.
            const QStringList &added = TranslationPaths::added(name);
            QCOMPARE(l1.Properties(), paths + added);
            for (const QString &p : added)
                QVERIFY2(p.startsWith(name + QLatin1Char('.')) && !paths.contains(p), qPrintable(p));
            QCOMPARE(l1.Separator(), name == QLatin1String("F_QSTART") ? QString() : QStringLiteral(","));
        }
        // F_PREVIEW has no list of its own, unlike F_PREVIEW2.
        QVERIFY(TranslationPaths::forWindow(QStringLiteral("F_PREVIEW")).isEmpty());
        const QStringList &hair = TranslationPaths::hair();
        QCOMPARE(hair.first(), QStringLiteral("F_HAIR.Arquivo1.Caption"));
        QCOMPARE(hair.last(), QStringLiteral("F_HAIR.BitBtn21.Hint"));
        QVERIFY(hair.contains(QStringLiteral("F_HAIR.CB_TIPO.Items")));
        QVERIFY(hair.contains(QStringLiteral("F_HAIR.OD_ABRIR.Title")));
        // PanelLabel8 sits seven places after PanelLabel1, as it would in a consecutive run of
        // eight labels.
        QCOMPARE(hair.indexOf(QStringLiteral("F_HAIR.PanelLabel8.Caption")),
                 hair.indexOf(QStringLiteral("F_HAIR.PanelLabel1.Caption")) + 7);
    }

    // ---------------------------------------------------------- shipped file

    void exampleFileTranslatesEveryPathAndMessage()
    {
        // The example file is read directly with ProfileFile, so every key can be checked without
        // building a window tree.
        const ProfileFile file = ProfileFile::load(QUENDA_EXAMPLE_LANGUAGE_FILE);
        for (const char *w :
             {"F_HAIR", "F_THUMBS", "F_SOBRE", "F_DRAW", "F_IMPRESSAO", "F_PREVIEW2", "F_QSTART"}) {
            for (const QString &path : TranslationPaths::forWindow(QString::fromLatin1(w)) +
                                           TranslationPaths::added(QString::fromLatin1(w))) {
                const std::string key = path.toStdString();
                if (path == QLatin1String("F_HAIR.CB_TIPO.Items"))
                    continue; // folder names, kept (see exampleFileKeepsTheCategoryFolderNames)
                // empty() fails both for a missing key and for a blank value.
                QVERIFY2(!file.value("Translations", key).empty(), key.c_str());
            }
        }
        const char *const messages[] = {
            "Arquivo não encontrado.",
            "Captura Twain falhou.",
            "É preciso abrir uma foto primeiro!",
            "O Clipboard não contém Bitmap.",
            "Abra uma foto e depois escolha um cabelo!",
            ImageMessages::kCorrupt,
            ImageMessages::kNotFound,
            ImageMessages::kUnreadable,
            ImageMessages::kUnsupported,
            ImageMessages::kTooLarge,
            ImageMessages::kEmpty,
            ImageMessages::kUnknownExtension,
            ImageMessages::kCannotWrite,
            ImageMessages::kNothingToSave,
        };
        // Quotes in the file keep the blank before an inline picture.
        QVERIFY(QString::fromStdString(file.value("Translations", "F_QSTART.Label5.Caption")).endsWith(u' '));
        // Each message must have a non-empty entry that differs from its own key.
        for (const char *m : messages) {
            const std::string english = file.value("Messages", m);
            QVERIFY2(!english.empty(), m);
            // An entry that only repeats its key would count as untranslated.
            QVERIFY2(english != m, m);
        }
    }

    void exampleFileKeepsTheCategoryFolderNames()
    {
        // The category names are the catalogue's folder names: the example
        // file translates the menus but leaves them, so the hairs are found.
        auto *l1 = new TLanguage(m_hair.get());
        l1->setLanguageFile(QStringLiteral(QUENDA_EXAMPLE_LANGUAGE_FILE));
        // The real example file and the full F_HAIR path list are used together, to check them
        // against each other.
        TranslationPaths::assignTo(*l1, QStringLiteral("F_HAIR"));
        l1->Translate();
        // The category items stay as designed because their entry is not applied, while other
        // captions change.
        QCOMPARE(m_tipo->items(), kCategories);
        QCOMPARE(m_arquivo->caption(), QStringLiteral("&File"));
        // The hint must change, but its exact English text is left open.
        QVERIFY(m_scroll->hint() != QStringLiteral("Mover a foto"));
    }
};

// QTEST_MAIN supplies main and creates the application object that qApp refers to in
// objectParentedToApplicationIsTopLevel.
QTEST_MAIN(TLanguageTest)
#include "TLanguageTest.moc"
