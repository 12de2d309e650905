// The "Clientes" window driven as a person would: typing in the search,
// filling the form, consent, a formula, the history and the erasure.
#include "ClientDatabaseTest.h"
#include "ClientEraser.h"
#include "ClientMessages.h"
#include "TF_CLIENTES.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyleOptionViewItem>
#include <QTableWidget>
#include <QTest>
#include <QValidator>

namespace {
QByteArray jpeg(QColor colour)
{
    QImage image(64, 80, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}
} // namespace

class ClientWindowTest : public ClientDatabaseTest
{
protected:
    void SetUp() override
    {
        ClientDatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        open(store);
        eraser = std::make_unique<ClientEraser>(store);
        window = std::make_unique<TF_CLIENTES>(store, *eraser, nullptr,
                                               [this](const QString &text) { told << text; });
        window->Reload();
    }
    void TearDown() override
    {
        TF_CLIENTES::SetQuestionSink({});
        TF_CLIENTES::SetExportFileSink({});
    }

    void addClient(const QString &name, const QString &phone, bool consent)
    {
        QTest::mouseClick(window->BT_NOVO, Qt::LeftButton);
        window->ED_NOME->setText(name);
        window->ED_TELEFONE->setText(phone);
        window->CB_CONSENTIMENTO->setChecked(consent);
        window->DT_CONSENTIMENTO->setDate(QDate(2026, 12, 2));
        QTest::mouseClick(window->BT_SALVAR, Qt::LeftButton);
    }

    QStringList listed() const
    {
        QStringList names;
        for (int i = 0; i < window->LB_CLIENTES->count(); ++i)
            names << window->LB_CLIENTES->item(i)->text().section(QStringLiteral("  ·  "), 0, 0);
        return names;
    }

    ClientStore store;
    std::unique_ptr<ClientEraser> eraser;
    std::unique_ptr<TF_CLIENTES> window;
    QStringList told;
};

TEST_P(ClientWindowTest, TypingNarrowsTheListIgnoringAccentsAndCase)
{
    addClient(QStringLiteral("João Batista"), QStringLiteral("(11) 4444-5555"), false);
    addClient(QStringLiteral("Joana Prado"), QString(), false);
    addClient(QStringLiteral("Renata Lima"), QStringLiteral("21 90000-1111"), false);
    ASSERT_TRUE(told.isEmpty()) << told.join(QLatin1Char('|')).toStdString();
    window->ED_BUSCA->clear();
    QTest::keyClicks(window->ED_BUSCA, QStringLiteral("jo"));
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("Joana Prado"), QStringLiteral("João Batista")}));
    QTest::keyClicks(window->ED_BUSCA, QStringLiteral("ao"));
    EXPECT_EQ(listed(), QStringList{QStringLiteral("João Batista")});
    window->ED_BUSCA->clear();
    QTest::keyClicks(window->ED_BUSCA, QStringLiteral("90000"));
    EXPECT_EQ(listed(), QStringList{QStringLiteral("Renata Lima")});
    // Choosing from the list fills the form.
    window->LB_CLIENTES->setCurrentRow(0);
    EXPECT_EQ(window->ED_NOME->text(), QStringLiteral("Renata Lima"));
    EXPECT_TRUE(window->BT_EXCLUIR->isEnabled());
}

TEST_P(ClientWindowTest, AFormulaTypedIntoTheHistoryIsStoredAndShownAgain)
{
    addClient(QStringLiteral("Cliente Fórmula"), QString(), true);
    ASSERT_TRUE(told.isEmpty()) << told.join(QLatin1Char('|')).toStdString();
    ConsultationRecord visit;
    visit.looks = {jpeg(Qt::red), jpeg(Qt::darkYellow), jpeg(Qt::black)};
    visit.chosenLook = 1;
    visit.file = QByteArray("consulta");
    ASSERT_STORED(window->Book().StoreConsultation(visit));
    window->Reload();
    ASSERT_EQ(window->ShownConsultation(), 0);
    EXPECT_EQ(window->LV_VISUAIS->count(), 3);
    EXPECT_TRUE(window->LV_VISUAIS->item(1)->text().contains(QStringLiteral("escolhido")));

    window->ED_MARCA->setText(QStringLiteral("Marca / Linha"));
    QTest::mouseClick(window->BT_TONALIDADE, Qt::LeftButton);
    window->TB_TONALIDADES->item(0, 0)->setText(QStringLiteral("7.43"));
    window->TB_TONALIDADES->item(0, 1)->setText(QStringLiteral("45"));
    window->SE_VOLUME->setValue(20);
    window->SE_OXIDANTE->setValue(67.5);
    window->ED_PROPORCAO->setText(QStringLiteral("1:1,5"));
    window->SE_TEMPO->setValue(35);
    window->SE_INICIAL->setValue(6);
    window->SE_DESEJADA->setValue(7);
    window->ED_NOTAS->setPlainText(QStringLiteral("cobre dourado"));
    window->LV_VISUAIS->setCurrentRow(2);
    QTest::mouseClick(window->BT_SALVAR_CONSULTA, Qt::LeftButton);
    ASSERT_TRUE(told.isEmpty()) << told.join(QLatin1Char('|')).toStdString();

    QList<ConsultationRecord> history;
    ASSERT_STORED(store.History(window->Book().Current().id, history));
    ASSERT_EQ(history.size(), 1);
    EXPECT_EQ(history[0].chosenLook, 2);
    EXPECT_EQ(history[0].notes, QStringLiteral("cobre dourado"));
    ASSERT_EQ(history[0].formulas.size(), 1);
    const ColourFormula &f = history[0].formulas[0];
    EXPECT_EQ(f.brand, QStringLiteral("Marca / Linha"));
    ASSERT_EQ(f.shades.size(), 1);
    EXPECT_EQ(f.shades[0], (FormulaShade{QStringLiteral("7.43"), 45}));
    EXPECT_EQ(f.developerVolume, 20);
    EXPECT_DOUBLE_EQ(f.developerGrams, 67.5);
    EXPECT_EQ(f.processingMinutes, 35);
    EXPECT_EQ(f.targetLevel, 7);
    // Shown again after a reload, as stored.
    window->Reload();
    EXPECT_EQ(window->ED_MARCA->text(), QStringLiteral("Marca / Linha"));
    EXPECT_EQ(window->TB_TONALIDADES->rowCount(), 1);
    EXPECT_EQ(window->LV_VISUAIS->currentRow(), 2);
}

TEST_P(ClientWindowTest, NoConsentNoConsultationAndErasureAsksFirst)
{
    addClient(QStringLiteral("Sem Termo"), QString(), false);
    ConsultationRecord visit;
    visit.file = QByteArray("x");
    EXPECT_EQ(window->Book().StoreConsultation(visit).code, ClientStatus::Code::NoConsent);

    TF_CLIENTES::SetQuestionSink([](const QString &) { return false; });
    QTest::mouseClick(window->BT_EXCLUIR, Qt::LeftButton);
    QList<ClientRecord> found;
    ASSERT_STORED(store.Search(QString(), 10, found));
    EXPECT_EQ(found.size(), 1);
    TF_CLIENTES::SetQuestionSink([](const QString &) { return true; });
    QTest::mouseClick(window->BT_EXCLUIR, Qt::LeftButton);
    ASSERT_STORED(store.Search(QString(), 10, found));
    EXPECT_TRUE(found.isEmpty());
    EXPECT_TRUE(window->ED_NOME->text().isEmpty());
    EXPECT_FALSE(window->BT_EXCLUIR->isEnabled());
}

TEST_P(ClientWindowTest, ARefusedSaveTellsWhyAndKeepsWhatWasTyped)
{
    QTest::mouseClick(window->BT_NOVO, Qt::LeftButton);
    window->ED_OBS->setPlainText(QStringLiteral("anotação importante"));
    QTest::mouseClick(window->BT_SALVAR, Qt::LeftButton);
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told[0], QString::fromUtf8(ClientMessages::kNoName));
    EXPECT_EQ(window->ED_OBS->toPlainText(), QStringLiteral("anotação importante"));

    // Changed on another computer meanwhile.
    window->ED_NOME->setText(QStringLiteral("Dupla"));
    QTest::mouseClick(window->BT_SALVAR, Qt::LeftButton);
    ClientRecord elsewhere;
    ASSERT_STORED(store.FindClient(window->Book().Current().id, elsewhere));
    elsewhere.email = QStringLiteral("dupla@lá.com");
    ASSERT_STORED(store.UpdateClient(elsewhere));
    window->ED_TELEFONE->setText(QStringLiteral("31 3333-0000"));
    told.clear();
    QTest::mouseClick(window->BT_SALVAR, Qt::LeftButton);
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].startsWith(QStringLiteral("Este cliente foi alterado em outro computador")));
    EXPECT_EQ(window->ED_TELEFONE->text(), QStringLiteral("31 3333-0000"));
    EXPECT_EQ(window->ED_EMAIL->text(), QStringLiteral("dupla@lá.com"));
}

TEST_P(ClientWindowTest, AStoredFormulaIsReadableWithTheWindowAtItsSmallest)
{
    addClient(QStringLiteral("Cliente Pequena"), QString(), true);
    ConsultationRecord visit;
    visit.looks = {jpeg(Qt::red)};
    visit.file = QByteArray("consulta");
    visit.notes =
        QStringLiteral("quer clarear dois tons sem perder o brilho, manter o comprimento e a franja");
    ColourFormula f;
    f.brand = QStringLiteral("Marca de Nome Comprido / Linha Profissional de Coloração Permanente");
    f.shades = {{QStringLiteral("7.1"), 45}, {QStringLiteral("8.0"), 15}};
    f.note = QStringLiteral("raiz primeiro; pontas nos últimos dez minutos, depois enxaguar bem");
    visit.formulas = {f};
    ASSERT_STORED(window->Book().StoreConsultation(visit));
    window->Reload();
    window->show();
    window->resize(window->minimumSize());
    QCoreApplication::processEvents();
    ASSERT_EQ(window->ShownConsultation(), 0);

    // Both shades in sight, and the table clear of the row below it.
    QTableWidget *table = window->TB_TONALIDADES;
    ASSERT_EQ(table->rowCount(), 2);
    EXPECT_LE(table->visualItemRect(table->item(1, 0)).bottom(), table->viewport()->height());
    const int tableBottom = table->mapTo(window.get(), QPoint(0, table->height())).y();
    EXPECT_LE(tableBottom, window->SE_VOLUME->mapTo(window.get(), QPoint(0, 0)).y());
    // Long texts show how they begin.
    EXPECT_EQ(window->ED_MARCA->cursorPosition(), 0);
    EXPECT_EQ(window->ED_NOTA_FORMULA->cursorPosition(), 0);
    // The history line wraps rather than running under a scroll bar.
    EXPECT_EQ(window->LB_HISTORICO->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(window->LB_HISTORICO->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

TEST_P(ClientWindowTest, GramsTakeACommaOrAPointInAnyLanguageAndAnythingElseIsTold)
{
    // A desktop in English: its own decimals are a point.
    const QLocale before;
    QLocale::setDefault(QLocale::c());
    addClient(QStringLiteral("Cliente Gramas"), QString(), true);
    ConsultationRecord visit;
    visit.file = QByteArray("consulta");
    ASSERT_STORED(window->Book().StoreConsultation(visit));
    window->Reload();
    ASSERT_EQ(window->ShownConsultation(), 0);
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(window->BT_TONALIDADE, Qt::LeftButton);
    QTableWidget *table = window->TB_TONALIDADES;
    table->item(0, 0)->setText(QStringLiteral("7.1"));
    table->item(0, 1)->setText(QStringLiteral("15,5"));
    table->item(1, 0)->setText(QStringLiteral("8.0"));
    table->item(1, 1)->setText(QStringLiteral("20.25"));
    table->item(2, 0)->setText(QStringLiteral("6.66"));
    table->item(2, 1)->setText(QStringLiteral("dez"));
    QTest::mouseClick(window->BT_SALVAR_CONSULTA, Qt::LeftButton);
    // Refused, said, and the cell chosen for correcting; nothing stored.
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].contains(QStringLiteral("15,5 ou 15.5"))) << told[0].toStdString();
    EXPECT_TRUE(told[0].contains(QStringLiteral("\"dez\""))) << told[0].toStdString();
    EXPECT_EQ(table->currentRow(), 2);
    EXPECT_EQ(table->currentColumn(), 1);
    QList<ConsultationRecord> history;
    ASSERT_STORED(store.History(window->Book().Current().id, history));
    ASSERT_EQ(history.size(), 1);
    EXPECT_TRUE(history[0].formulas.isEmpty());

    told.clear();
    table->item(2, 1)->setText(QStringLiteral(" 5 g"));
    // The developer's grams take a comma too.
    window->SE_OXIDANTE->findChild<QLineEdit *>()->setText(QStringLiteral("67,5"));
    window->SE_OXIDANTE->interpretText();
    EXPECT_EQ(window->SE_OXIDANTE->text(), QStringLiteral("67,5 g"));
    EXPECT_DOUBLE_EQ(window->SE_OXIDANTE->value(), 67.5);
    QTest::mouseClick(window->BT_SALVAR_CONSULTA, Qt::LeftButton);
    ASSERT_TRUE(told.isEmpty()) << told.join(QLatin1Char('|')).toStdString();
    ASSERT_STORED(store.History(window->Book().Current().id, history));
    ASSERT_EQ(history[0].formulas.size(), 1);
    const QList<FormulaShade> &shades = history[0].formulas[0].shades;
    ASSERT_EQ(shades.size(), 3);
    EXPECT_EQ(shades[0], (FormulaShade{QStringLiteral("7.1"), 15.5}));
    EXPECT_EQ(shades[1], (FormulaShade{QStringLiteral("8.0"), 20.25}));
    EXPECT_EQ(shades[2], (FormulaShade{QStringLiteral("6.66"), 5}));
    EXPECT_DOUBLE_EQ(history[0].formulas[0].developerGrams, 67.5);
    // Shown back in Brazilian decimals, and read back the same.
    window->Reload();
    EXPECT_EQ(table->item(0, 1)->text(), QStringLiteral("15,5"));
    QLocale::setDefault(before);
}

TEST_P(ClientWindowTest, TheShadeCellOffersTheChartAndTheGramsCellOnlyNumbers)
{
    window->SetShades(
        {QStringLiteral("7.1 Louro Médio Acinzentado"), QStringLiteral("9.3 Louro Claríssimo Dourado")});
    QTableWidget *table = window->TB_TONALIDADES;
    table->setRowCount(1);
    table->setItem(0, 0, new QTableWidgetItem(QStringLiteral("9.3")));
    table->setItem(0, 1, new QTableWidgetItem(QStringLiteral("0")));
    QAbstractItemDelegate *editors = table->itemDelegate();
    QStyleOptionViewItem option;
    std::unique_ptr<QWidget> shadeEditor(
        editors->createEditor(table->viewport(), option, table->model()->index(0, 0)));
    auto *combo = qobject_cast<QComboBox *>(shadeEditor.get());
    ASSERT_TRUE(combo);
    EXPECT_EQ(combo->count(), 2);
    editors->setEditorData(combo, table->model()->index(0, 0));
    EXPECT_EQ(combo->currentIndex(), 1);
    combo->setCurrentIndex(0);
    editors->setModelData(combo, table->model(), table->model()->index(0, 0));
    EXPECT_EQ(table->item(0, 0)->text(), QStringLiteral("7.1")); // the code, as the sheet prints it
    combo->setEditText(QStringLiteral("5.35 da marca"));
    editors->setModelData(combo, table->model(), table->model()->index(0, 0));
    EXPECT_EQ(table->item(0, 0)->text(), QStringLiteral("5.35 da marca"));

    std::unique_ptr<QWidget> gramsEditor(
        editors->createEditor(table->viewport(), option, table->model()->index(0, 1)));
    auto *grams = qobject_cast<QLineEdit *>(gramsEditor.get());
    ASSERT_TRUE(grams && grams->validator());
    auto check = [grams](QString text) {
        int at = int(text.size());
        return grams->validator()->validate(text, at);
    };
    EXPECT_EQ(check(QStringLiteral("15,5")), QValidator::Acceptable);
    EXPECT_EQ(check(QStringLiteral("15.5 g")), QValidator::Acceptable);
    EXPECT_EQ(check(QStringLiteral(",")), QValidator::Intermediate); // typing ",5"
    EXPECT_EQ(check(QStringLiteral("1x")), QValidator::Invalid);
    EXPECT_EQ(check(QStringLiteral("15,5,")), QValidator::Invalid);
}

TEST_P(ClientWindowTest, EditsAreNotDroppedUnaskedAndASaveIsSaid)
{
    addClient(QStringLiteral("Ana Edição"), QString(), false);
    EXPECT_TRUE(window->LB_SALVO->text().contains(QStringLiteral("Ana Edição")))
        << window->LB_SALVO->text().toStdString();
    addClient(QStringLiteral("Bia Outra"), QString(), false);
    ASSERT_TRUE(told.isEmpty()) << told.join(QLatin1Char('|')).toStdString();
    QStringList asked;
    bool answer = false;
    TF_CLIENTES::SetQuestionSink([&](const QString &text) {
        asked << text;
        return answer;
    });
    window->ED_TELEFONE->setText(QStringLiteral("11 5555-0000"));
    EXPECT_TRUE(window->FormEdited());
    // Choosing another client: asked, "Não" keeps the typing.
    const int other = listed().indexOf(QStringLiteral("Ana Edição"));
    ASSERT_GE(other, 0);
    window->LB_CLIENTES->setCurrentRow(other);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(window->ED_NOME->text(), QStringLiteral("Bia Outra"));
    EXPECT_EQ(window->ED_TELEFONE->text(), QStringLiteral("11 5555-0000"));
    // "Novo Cliente" and closing ask too.
    QTest::mouseClick(window->BT_NOVO, Qt::LeftButton);
    EXPECT_EQ(asked.size(), 2);
    EXPECT_EQ(window->ED_NOME->text(), QStringLiteral("Bia Outra"));
    window->show();
    EXPECT_FALSE(window->close());
    EXPECT_EQ(asked.size(), 3);
    // "Sim" goes on, and the typing is gone.
    answer = true;
    window->LB_CLIENTES->setCurrentRow(listed().indexOf(QStringLiteral("Ana Edição")));
    EXPECT_EQ(asked.size(), 4);
    EXPECT_EQ(window->ED_NOME->text(), QStringLiteral("Ana Edição"));
    EXPECT_FALSE(window->FormEdited());
    // Nothing typed: nothing asked.
    window->LB_CLIENTES->setCurrentRow(listed().indexOf(QStringLiteral("Bia Outra")));
    EXPECT_EQ(asked.size(), 4);
    EXPECT_TRUE(window->ED_TELEFONE->text().isEmpty());
}

QUENDA_BOTH_DATABASES(ClientWindowTest);
