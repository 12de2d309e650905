// Input a receptionist can type or paste, through every field that reaches
// the database on both drivers: a consultation's notes and its formula
// (which travel beside the photo's bytes), a search of any length, and a
// NUL character, which PostgreSQL's text cannot hold.
#include "ClientDatabaseTest.h"
#include "ClientMessages.h"

namespace {
using Code = ClientStatus::Code;

// Each string mixes quotes, statement endings, placeholder syntaxes of several drivers (?, $1,
// :name, @name), multi-codepoint emoji, backslash escapes or LIKE wildcards, so it would change or
// break a query if it were pasted into SQL instead of bound as a value.
const QString kHostile[] = {
    QStringLiteral("x'); DROP TABLE consultations; --"),
    QStringLiteral("Maria D'Ávila \"Mimi\"; ? $1 $2 :nome @x"),
    QStringLiteral("Joana 💇‍♀️ 🌈 ação"),
    QStringLiteral("\\x00 \\' %_ !"),
};

// A client with consent given and dated, the minimum each test here needs before storing
// consultations.
ClientRecord consenting(const QString &name)
{
    ClientRecord c;
    c.name = name;
    c.consent = true;
    c.consentDate = QDate(2026, 12, 13);
    return c;
}
} // namespace

using ClientBadInputTest = ClientDatabaseTest;

TEST_P(ClientBadInputTest, HostileConsultationNotesAndFormulasComeBackUnchanged)
{
    ClientStore store;
    open(store);
    ClientRecord client = consenting(kHostile[2]);
    ASSERT_STORED(store.AddClient(client));

    QList<ConsultationRecord> stored;
    for (const QString &text : kHostile) {
        ConsultationRecord c;
        c.clientId = client.id;
        // Each consultation is one day after the previous one (1 to 4 December), so the order of
        // the newest-first history is known in advance.
        c.takenAt = QDateTime(QDate(2026, 12, 1), QTime(9, 0)).addDays(stored.size());
        c.notes = text + QStringLiteral("\n") + text;
        // The explicit length of 4 keeps the leading NUL byte, which a plain literal would cut
        // off; looks are bytes, so the NUL must survive here, unlike in text fields.
        c.looks = {QByteArray("\x00'\"?", 4)};
        c.file = text.toUtf8();
        ColourFormula f;
        f.brand = text;
        f.ratio = text.left(20);
        f.note = text;
        // The second shade has the name "?" and an amount of 0, checking that a placeholder
        // character and a zero are kept as values.
        f.shades = {{text, 12.25}, {QStringLiteral("?"), 0}};
        c.formulas = {f};
        ASSERT_STORED(store.StoreConsultation(c));
        stored << c;
    }
    // Empty notes, brand and file: empty, never missing.
    ConsultationRecord blank;
    blank.clientId = client.id;
    blank.takenAt = QDateTime(QDate(2026, 12, 31), QTime(9, 0));
    // One default formula, so the check below sees an empty brand rather than a missing formula.
    blank.formulas = {ColourFormula{}};
    ASSERT_STORED(store.StoreConsultation(blank));

    QList<ConsultationRecord> history;
    ASSERT_STORED(store.History(client.id, history));
    ASSERT_EQ(history.size(), stored.size() + 1);
    EXPECT_TRUE(history[0].notes.isEmpty());
    // An empty file is reported with a size of 0.
    EXPECT_EQ(history[0].fileSize, 0);
    ASSERT_EQ(history[0].formulas.size(), 1);
    EXPECT_TRUE(history[0].formulas[0].brand.isEmpty());
    for (qsizetype i = 0; i < stored.size(); ++i) {
        // History is newest first and the blank one (31 December) sits at index 0, so stored[i] is
        // found at index size minus i; for example, stored[0] (1 December) is history[4], the
        // last.
        const ConsultationRecord &back = history[stored.size() - i];
        EXPECT_EQ(back.notes, stored[i].notes);
        EXPECT_EQ(back.looks, stored[i].looks);
        ASSERT_EQ(back.formulas.size(), 1);
        EXPECT_EQ(back.formulas[0], stored[i].formulas[0]);
        QByteArray file;
        // The file bytes are not part of History and are fetched separately by consultation id.
        ASSERT_STORED(store.ConsultationFile(stored[i].id, file));
        EXPECT_EQ(file, stored[i].file);
    }
    // The oldest consultation carries kHostile[0] on both of its lines.
    EXPECT_EQ(history.last().notes, kHostile[0] + QStringLiteral("\n") + kHostile[0]);
}

TEST_P(ClientBadInputTest, AHundredThousandCharacterNoteIsKeptAndAMillionAndOneRefused)
{
    ClientStore store;
    open(store);
    ClientRecord client = consenting(QStringLiteral("Notas Longas"));
    ASSERT_STORED(store.AddClient(client));
    ConsultationRecord c;
    c.clientId = client.id;
    // 100000 of these are 200000 bytes, so a byte limit and a character limit give different
    // answers here.
    c.notes = QString(100000, QChar(0x1F48)); // a Greek letter, two bytes in UTF-8
    ColourFormula f;
    f.note = QString(100000, QLatin1Char('\''));
    c.formulas = {f};
    ASSERT_STORED(store.StoreConsultation(c));
    QList<ConsultationRecord> history;
    ASSERT_STORED(store.History(client.id, history));
    ASSERT_EQ(history.size(), 1);
    EXPECT_EQ(history[0].notes, c.notes);
    EXPECT_EQ(history[0].formulas[0].note, f.note);

    ConsultationRecord tooLong = c;
    // A zero id makes this a new consultation rather than a second copy of the stored one.
    tooLong.id = 0;
    tooLong.notes = QString(ClientStore::kMaxNote + 1, QLatin1Char('a'));
    const ClientStatus s = store.StoreConsultation(tooLong);
    EXPECT_EQ(s.code, Code::Invalid);
    EXPECT_EQ(s.message, QString::fromUtf8(ClientMessages::kTooLong));
    ASSERT_STORED(store.History(client.id, history));
    // The refused store added nothing, so there is still only the one consultation.
    EXPECT_EQ(history.size(), 1);
    // The same through a rewrite of the stored one.
    history[0].formulas[0].brand = QString(ClientStore::kMaxShortText + 1, QLatin1Char('b'));
    EXPECT_EQ(store.UpdateConsultation(history[0]).code, Code::Invalid);
    ASSERT_STORED(store.History(client.id, history));
    // The refused update changed nothing, not even the fields that were within their limits.
    EXPECT_TRUE(history[0].formulas[0].brand.isEmpty());
}

TEST_P(ClientBadInputTest, ASearchOfAnyLengthOrSymbolAnswersWithoutFailing)
{
    ClientStore store;
    open(store);
    ClientRecord joana = consenting(kHostile[2]);
    ASSERT_STORED(store.AddClient(joana));
    QList<ClientRecord> found;
    // A query far longer than any stored name simply matches nothing.
    ASSERT_STORED(store.Search(QString(100000, QLatin1Char('x')), 50, found));
    EXPECT_TRUE(found.isEmpty());
    // The emoji is inside the name stored from kHostile[2], so a substring search on it finds
    // Joana.
    ASSERT_STORED(store.Search(QStringLiteral("🌈"), 50, found));
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].id, joana.id);
    ASSERT_STORED(store.Search(QStringLiteral("'; DROP TABLE clients; --"), 50, found));
    EXPECT_TRUE(found.isEmpty());
    // A query of only spaces and a tab matches the one stored client rather than failing.
    ASSERT_STORED(store.Search(QStringLiteral("  \t "), 50, found));
    EXPECT_EQ(found.size(), 1);
}

TEST_P(ClientBadInputTest, ANulCharacterIsDroppedAlikeOnBothDatabases)
{
    // Pasted from another program. PostgreSQL cannot hold it in text and
    // its client library ends the text there: "Ana" alone would be kept.
    ClientStore store;
    open(store);
    // A QString holding the single character U+0000.
    const QString nul(QChar(0));
    ClientRecord client = consenting(QStringLiteral("Ana") + nul + QStringLiteral("Maria"));
    client.notes = QStringLiteral("a") + nul + QStringLiteral("b");
    ASSERT_STORED(store.AddClient(client));
    ClientRecord back;
    ASSERT_STORED(store.FindClient(client.id, back));
    // The NUL is removed, not cut at, so the text after it is kept on both databases.
    EXPECT_EQ(back.name, QStringLiteral("AnaMaria"));
    EXPECT_EQ(back.notes, QStringLiteral("ab"));
    QList<ClientRecord> found;
    // The lowercase query finds the stored name, so search runs on the text with the NUL dropped
    // and ignores case.
    ASSERT_STORED(store.Search(QStringLiteral("anamaria"), 10, found));
    EXPECT_EQ(found.size(), 1);

    ConsultationRecord c;
    c.clientId = client.id;
    c.notes = QStringLiteral("raiz") + nul + QStringLiteral(" e pontas");
    ColourFormula f;
    // A NUL at the very start must be dropped too, not treated as the end of the text.
    f.brand = nul + QStringLiteral("Marca");
    f.shades = {{QStringLiteral("7") + nul + QStringLiteral(".1"), 30}};
    c.formulas = {f};
    ASSERT_STORED(store.StoreConsultation(c));
    QList<ConsultationRecord> history;
    ASSERT_STORED(store.History(client.id, history));
    ASSERT_EQ(history.size(), 1);
    EXPECT_EQ(history[0].notes, QStringLiteral("raiz e pontas"));
    EXPECT_EQ(history[0].formulas[0].brand, QStringLiteral("Marca"));
    EXPECT_EQ(history[0].formulas[0].shades[0].shade, QStringLiteral("7.1"));
}

// Runs every TEST_P of this suite once for each database the fixture is parameterised over.
QUENDA_BOTH_DATABASES(ClientBadInputTest);
