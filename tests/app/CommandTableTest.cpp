// The command table against what is built from it and what must agree with
// it by hand: the language file, the help, and the enabling rule's positions.

#include "CommandTable.h"

#include "CommandState.h"
#include "TranslationPaths.h"

#include <QFile>
#include <QKeySequence>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace {

using Row = CommandTable::MenuRow;

// Reads a file under QUENDA_SOURCE_DIR. If it cannot be opened, it records a non-fatal failure and
// returns empty text, which callers then assert against.
QString fileText(const char *relative)
{
    QFile f(QStringLiteral(QUENDA_SOURCE_DIR "/") + QLatin1String(relative));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << relative;
    return QString::fromUtf8(f.readAll());
}

// Trimming and lowercasing make comparisons ignore case and surrounding spaces, so two entries
// differing only in these collapse into one set member.
QSet<QString> lowered(const QStringList &list)
{
    QSet<QString> set;
    for (const QString &s : list)
        set.insert(s.trimmed().toLower());
    return set;
}

/** Every path the program's windows hand to their translation. */
QStringList translatedPaths()
{
    // These seven windows each add their designed paths plus their added ones; the command table's
    // own added captions are appended once at the end.
    QStringList paths;
    for (const char *w : {"F_HAIR", "F_THUMBS", "F_SOBRE", "F_DRAW", "F_IMPRESSAO", "F_PREVIEW2", "F_QSTART"})
        paths << TranslationPaths::forWindow(QLatin1String(w)) + TranslationPaths::added(QLatin1String(w));
    return paths + CommandTable::AddedTranslationPaths();
}

/** The keys of the example language file's [Translations] section. */
QStringList languageFileKeys()
{
    // The file is read as Latin-1. A "[...]" line switches the section, matched
    // case-insensitively.
    QFile f(QStringLiteral(QUENDA_SOURCE_DIR "/docs/language.lng"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    QStringList keys;
    bool inTranslations = false;
    // Inside [Translations], lines starting with ';' are skipped. The key is the text before the
    // first '=', so "F_HAIR.CAPTION = Hair" gives "F_HAIR.CAPTION".
    for (const QByteArray &raw : f.readAll().split('\n')) {
        const QString line = QString::fromLatin1(raw).trimmed();
        if (line.startsWith(QLatin1Char('[')))
            inTranslations = line.compare(QLatin1String("[Translations]"), Qt::CaseInsensitive) == 0;
        else if (inTranslations && !line.startsWith(QLatin1Char(';')) && line.contains(QLatin1Char('=')))
            keys << line.left(line.indexOf(QLatin1Char('='))).trimmed();
    }
    return keys;
}

// Round-trips a key through QKeySequence so differently written forms of one key compare equal; a
// string QKeySequence cannot read comes back empty.
QString portable(const char *key)
{
    return QKeySequence::fromString(QLatin1String(key), QKeySequence::PortableText)
        .toString(QKeySequence::PortableText);
}

// The comparison runs both ways and ignores case.
TEST(CommandTable, TheLanguageFileAndTheTranslatedPathsAgreeBothWays)
{
    const QSet<QString> program = lowered(translatedPaths());
    const QSet<QString> file = lowered(languageFileKeys());
    // The floor of 150 keys guards against a parse that found no section, which would make both
    // loops pass vacuously.
    ASSERT_GT(file.size(), 150);
    for (const QString &key : file)
        EXPECT_TRUE(program.contains(key)) << "never translated: " << key.toStdString();
    for (const QString &path : program)
        EXPECT_TRUE(file.contains(path)) << "no English text: " << path.toStdString();
    // Added captions are not translated twice.
    const QStringList added = CommandTable::AddedTranslationPaths();
    // Equal sizes before and after lowering mean no two added paths differ only in case or
    // spacing.
    EXPECT_EQ(lowered(added).size(), added.size());
    // Each of these captions must be among the added paths.
    for (const char *name : {"DesfazerCabelo1", "RefazerCabelo1", "Coloracao1", "SalvarConsulta1",
                             "AbrirConsulta1", "FolhaConsulta1", "ApagarCabeloCliente1", "Consulta1"})
        EXPECT_TRUE(added.contains(QStringLiteral("F_HAIR.%1.CAPTION").arg(QLatin1String(name)))) << name;
}

// Names must be unique across menu rows and tool rows together.
TEST(CommandTable, NamesAndKeysAreEachTakenOnce)
{
    QSet<QString> names;
    QSet<QString> keys;
    for (const Row &row : CommandTable::Menus()) {
        EXPECT_FALSE(names.contains(QLatin1String(row.name))) << row.name;
        names.insert(QLatin1String(row.name));
        // Keys are only checked for entries that have one and are not KeyShownOnly, since a
        // shown-only key is allowed to repeat another entry's.
        if (row.kind != Row::Kind::Entry || !*row.key || (row.flags & CommandTable::KeyShownOnly))
            continue;
        const QString key = portable(row.key);
        // An empty result means the key text could not be read by QKeySequence.
        EXPECT_FALSE(key.isEmpty()) << row.key;
        EXPECT_FALSE(keys.contains(key)) << row.key << " twice, again at " << row.name;
        keys.insert(key);
    }
    for (const CommandTable::ToolRow &tool : CommandTable::Tools()) {
        EXPECT_FALSE(names.contains(QLatin1String(tool.name))) << tool.name;
        names.insert(QLatin1String(tool.name));
    }
    // The shown-only key is one an earlier entry owns.
    const Row *original = CommandTable::Find(QStringLiteral("tamanhoOriginal1"));
    ASSERT_TRUE(original);
    // The shown-only key must match one already collected from an owning entry.
    EXPECT_TRUE(keys.contains(portable(original->key)));
}

TEST(CommandTable, TheRuleSwitchesWhatTheTableSaysAtThePositionsTheRuleNames)
{
    // Menu and entry positions as the rule counts them: designed entries
    // only, added ones (Uncounted) left out.
    QSet<QString> counted, atPositions;
    // The menu index starts at -1, so the first Menu row becomes 0; the entry index restarts at 0
    // under each menu.
    int menu = -1, entry = 0;
    for (const Row &row : CommandTable::Menus()) {
        if (row.kind == Row::Kind::Menu) {
            ++menu;
            entry = 0;
            if (row.enabling == CommandTable::Enabling::Counted)
                counted.insert(QLatin1String(row.name));
            // Any menu position the rule lists at this index must name this menu row.
            for (const CommandState::Position &p : CommandState::kMenus) {
                if (p.menu == menu) {
                    EXPECT_STREQ(p.name, row.name);
                }
            }
            continue;
        }
        // Uncounted rows do not advance the entry index, so added entries leave the positions of
        // later designed ones unchanged.
        if (row.flags & CommandTable::Uncounted)
            continue;
        // Any entry position the rule lists at this menu and entry must name this row.
        for (const CommandState::Position &p : CommandState::kEntries) {
            if (p.menu == menu && p.entry == entry) {
                EXPECT_STREQ(p.name, row.name) << "menu " << menu << " entry " << entry;
            }
        }
        if (row.enabling == CommandTable::Enabling::Counted)
            counted.insert(QLatin1String(row.name));
        ++entry;
    }
    for (const CommandState::Position &p : CommandState::kEntries)
        atPositions.insert(QLatin1String(p.name));
    for (const CommandState::Position &p : CommandState::kMenus)
        atPositions.insert(QLatin1String(p.name));
    // Every Counted row is named at some position, and every name at a position is Counted.
    EXPECT_EQ(counted, atPositions);

    QSet<QString> tools, ruledTools;
    // Tools follow the same two-way agreement with the rule's tool list.
    for (const CommandTable::ToolRow &tool : CommandTable::Tools())
        if (tool.enabling == CommandTable::Enabling::Counted)
            tools.insert(QLatin1String(tool.name));
    for (const char *name : CommandState::kTools)
        ruledTools.insert(QLatin1String(name));
    EXPECT_EQ(tools, ruledTools);
}

TEST(CommandTable, TheConsultationHasAMenuOfItsOwnBeforeJanela)
{
    QStringList bar;
    QStringList consultation;
    QString current;
    // Collects the menu bar in order and the entries listed under Consulta1.
    for (const Row &row : CommandTable::Menus()) {
        if (row.kind == Row::Kind::Menu) {
            bar << QLatin1String(row.name);
            current = QLatin1String(row.name);
        } else if (row.kind == Row::Kind::Entry && current == QLatin1String("Consulta1")) {
            consultation << QLatin1String(row.name);
        }
    }
    EXPECT_EQ(bar, (QStringList{"Arquivo1", "Editar1", "Imagem1", "AjustedeImagem1", "Desenho1",
                                "VirtualColor1", "Consulta1", "Janela1", "Ajuda1"}));
    EXPECT_EQ(consultation,
              (QStringList{"SalvarConsulta1", "AbrirConsulta1", "FolhaConsulta1", "Clientes1",
                           "RegistroAcessos1", "ConfigurarBanco1", "CopiaSeguranca1", "RestaurarCopia1"}));
    // Sair is the last entry of Arquivo again.
    const auto rows = CommandTable::Menus();
    // A Menu row right after Sair1 means Sair1 closes its menu.
    for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
        if (QLatin1String(rows[i].name) == QLatin1String("Sair1")) {
            EXPECT_EQ(rows[i + 1].kind, Row::Kind::Menu);
        }
    }
}

// ---- the help

TEST(CommandTable, TheHelpListsEveryKeyAndHasTheSectionsTheRowsName)
{
    const QString help = fileText("salon/QUENDA.HLP");
    ASSERT_FALSE(help.isEmpty());
    // The key table is the text from the "teclas" anchor up to the retouching editor's heading.
    const int table = help.indexOf(QStringLiteral("id=\"teclas\""));
    const int end = help.indexOf(QStringLiteral("No editor de retoque"), table);
    ASSERT_GT(table, 0);
    ASSERT_GT(end, table);
    // Keys are the first cell of each row, several split by " / " or ", ".
    QSet<QString> listed;
    // Only the first cell of each row is taken. "Ctrl+Z / Ctrl+Y" splits into two keys; Insert and
    // Delete become Ins and Del before normalising, so they match the table's spelling.
    static const QRegularExpression cell(QStringLiteral("<tr><td>([^<]*)</td>"));
    for (auto m = cell.globalMatch(help.mid(table, end - table)); m.hasNext();) {
        for (QString key : m.next().captured(1).split(QRegularExpression(QStringLiteral(" / |, ")))) {
            key = key.trimmed();
            if (key == QLatin1String("Insert"))
                key = QStringLiteral("Ins");
            else if (key == QLatin1String("Delete"))
                key = QStringLiteral("Del");
            listed.insert(QKeySequence::fromString(key, QKeySequence::PortableText)
                              .toString(QKeySequence::PortableText));
        }
    }
    // Unlike the uniqueness test, shown-only keys must also appear in the help. Each row's help
    // section id must exist as an anchor.
    for (const Row &row : CommandTable::Menus()) {
        if (row.kind == Row::Kind::Entry && *row.key)
            EXPECT_TRUE(listed.contains(portable(row.key)))
                << row.key << " (" << row.name << ") not in the help";
        if (row.help)
            EXPECT_TRUE(help.contains(QStringLiteral("id=\"%1\"").arg(QLatin1String(row.help)))) << row.help;
    }
}

TEST(CommandTable, TheHelpsContentsNameEverySection)
{
    const QString help = fileText("salon/QUENDA.HLP");
    static const QRegularExpression section(QStringLiteral("<h2 id=\"([^\"]+)\">"));
    int sections = 0;
    // Each section header's id needs a link from the contents. The count grows in the loop step,
    // once per header found.
    for (auto m = section.globalMatch(help); m.hasNext(); ++sections) {
        const QString id = m.next().captured(1);
        EXPECT_TRUE(help.contains(QStringLiteral("<a href=\"#%1\">").arg(id))) << id.toStdString();
    }
    // At least ten sections keeps a help file whose headers no longer match the pattern from
    // passing vacuously.
    EXPECT_GE(sections, 10);
}

} // namespace
