// The window's logic over two computers' books: an edit made elsewhere is
// neither overwritten unseen nor lost, and the user's typing survives.
#include "ClientBook.h"

#include "ClientDatabaseTest.h"
#include "ClientEraser.h"
#include "ClientMessages.h"

using ClientBookTest = ClientDatabaseTest;

TEST_P(ClientBookTest, ALaterSaveIsRefusedAndKeepsBothSidesWork)
{
    ClientStore storeHere, storeThere;
    open(storeHere);
    open(storeThere);
    ClientBook here(storeHere), there(storeThere);
    ClientRecord typed;
    typed.name = QStringLiteral("Lúcia Andrade");
    typed.phone = QStringLiteral("11 1111-1111");
    ASSERT_STORED(here.Save(typed));
    const qint64 id = here.Current().id;
    ASSERT_GT(id, 0);
    ASSERT_STORED(there.Select(id));

    // There: the phone changes. Here, from the older version: the notes.
    ClientRecord thereEdit = there.Current();
    thereEdit.phone = QStringLiteral("11 2222-2222");
    ASSERT_STORED(there.Save(thereEdit));
    ClientRecord hereEdit = here.Current();
    hereEdit.notes = QStringLiteral("prefere atendimento às terças");
    ClientStatus s = here.Save(hereEdit);
    EXPECT_EQ(s.code, ClientStatus::Code::Conflict);
    EXPECT_EQ(s.message, QStringLiteral("Este cliente foi alterado em outro computador"));
    EXPECT_EQ(here.Theirs().phone, QStringLiteral("11 2222-2222"));
    // The form: their phone, my notes.
    EXPECT_EQ(here.Current().phone, QStringLiteral("11 2222-2222"));
    EXPECT_EQ(here.Current().notes, hereEdit.notes);
    ClientRecord stored;
    ASSERT_STORED(storeHere.FindClient(id, stored));
    EXPECT_TRUE(stored.notes.isEmpty());

    // Saving again, knowingly, keeps both.
    ASSERT_STORED(here.Save(here.Current()));
    ASSERT_STORED(storeThere.FindClient(id, stored));
    EXPECT_EQ(stored.phone, QStringLiteral("11 2222-2222"));
    EXPECT_EQ(stored.notes, hereEdit.notes);

    // Both changing the same field: mine as typed wins on the second save,
    // theirs having been shown.
    ASSERT_STORED(there.Select(id));
    thereEdit = there.Current();
    thereEdit.name = QStringLiteral("Lúcia A. (lá)");
    ASSERT_STORED(there.Save(thereEdit));
    hereEdit = here.Current();
    hereEdit.name = QStringLiteral("Lúcia A. (aqui)");
    EXPECT_EQ(here.Save(hereEdit).code, ClientStatus::Code::Conflict);
    EXPECT_EQ(here.Theirs().name, QStringLiteral("Lúcia A. (lá)"));
    EXPECT_EQ(here.Current().name, QStringLiteral("Lúcia A. (aqui)"));
}

TEST_P(ClientBookTest, TheSearchListFollowsSavesAndErasures)
{
    ClientStore store;
    open(store);
    ClientBook book(store);
    for (const char *name : {"Beatriz", "Bárbara", "Carla"}) {
        book.StartNew();
        ClientRecord c;
        c.name = QString::fromUtf8(name);
        ASSERT_STORED(book.Save(c));
    }
    ASSERT_STORED(book.SetSearch(QStringLiteral("ba")));
    ASSERT_EQ(book.Found().size(), 1);
    EXPECT_EQ(book.Found()[0].name, QStringLiteral("Bárbara"));
    ASSERT_STORED(book.SetSearch(QStringLiteral("b")));
    EXPECT_EQ(book.Found().size(), 2);
    ASSERT_STORED(book.Select(book.Found()[0].id));
    ClientEraser eraser(store);
    ASSERT_STORED(book.Erase(eraser));
    EXPECT_FALSE(book.HasClient());
    EXPECT_EQ(book.Found().size(), 1);
    // Nothing selected: the client-only commands say so.
    EXPECT_EQ(book.Export(salon.filePath(QStringLiteral("x.zip"))).message,
              QString::fromUtf8(ClientMessages::kNoClient));
    ConsultationRecord visit;
    EXPECT_EQ(book.StoreConsultation(visit).code, ClientStatus::Code::Invalid);
}

QUENDA_BOTH_DATABASES(ClientBookTest);
