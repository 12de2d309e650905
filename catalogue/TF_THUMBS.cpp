/*
 * Builds the catalogue browser window: a tab widget with a photos page at tab 0, one hair grid per
 * category at tab code + 1, each with an import button, and a beard page. Pages are listed lazily.
 * PageControl1Change fills only an empty page when it comes into sight, on a tab change, on show
 * or on window activation, so clearing a grid is how a refill is requested. Picks go to the main
 * window through CatalogueHost, and imports through HairImportHost. m_selectCode and
 * m_selectNumber carry a hair to be marked selected on the next fill of its page. m_lastCategory
 * follows the hair page last in sight, and is -1 on the photos and beard pages.
 */
#include "TF_THUMBS.h"

#include "BusyCursor.h"
#include "CatalogueHost.h"
#include "EConvertError.h"
#include "FaceFile.h"
#include "FacePlaces.h"
#include "FileFormatCheck.h"
#include "HairCatalogue.h"
#include "HairFiles.h"
#include "HairImportHost.h"
#include "HairTags.h"
#include "MessageBoxes.h"
#include "TBitBtn.h"
#include "TLanguage.h"
#include "TTabSheet.h"
#include "TThumbGrid.h"
#include "TThumbNail.h"
#include "TThumbview.h"
#include "TranslationPaths.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLayout>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

TF_THUMBS *F_THUMBS = nullptr;

namespace {
// Zero margins let the page's widget fill the whole tab.
QVBoxLayout *clientLayout(QWidget *page)
{
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}
} // namespace

TF_THUMBS::TF_THUMBS(CatalogueHost &host, QWidget *parent) : QWidget(parent, Qt::Window), m_host(host)
{
    setObjectName(QStringLiteral("F_THUMBS"));
    // Given before the window translates itself, so a translation of the
    // caption takes precedence.
    setWindowTitle(QStringLiteral("Viewer Quenda 5.0"));
    resize(682, 421);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    const char *captions[] = {"Fotos",          "Curtos/Claros",  "Curtos/Escuros",
                              "Médios/Claros",  "Médios/Escuros", "Longos/Claros",
                              "Longos/Escuros", "Masculinos",     "Barbas"};
    // Tab index i holds captions[i]: tab 0 is the photos page, tabs 1 onward are the categories,
    // and kBeardPage is the beards page.
    for (int i = 0; i <= kBeardPage; ++i)
        TabSheet[i] = new TTabSheet(QStringLiteral("TabSheet%1").arg(i + 1), QString::fromUtf8(captions[i]),
                                    PageControl1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PageControl1);

    Thumbview1 = new TThumbview(TabSheet[0]);
    Thumbview1->setObjectName(QStringLiteral("Thumbview1"));
    Thumbview1->SetMaxWidth(200);
    Thumbview1->SetMaxHeight(200);
    Thumbview1->SetSize(50);
    Thumbview1->SetScrollMode(Tscrollmode::SMVertical);
    Thumbview1->SetSorted(true);
    Thumbview1->SetAlignView(Tviewtype::VTNormal);
    Thumbview1->SetAutoScrolling(true);
    Thumbview1->SetThumbGap(4);
    Thumbview1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    clientLayout(TabSheet[0])->addWidget(Thumbview1);
    connect(Thumbview1, &TThumbview::OnClick, this, &TF_THUMBS::Thumbview1Click);
    connect(Thumbview1, &TThumbview::OnStartScanning, this, &TF_THUMBS::Thumbview1StartScanning);
    connect(Thumbview1, &TThumbview::OnStopScanning, this, &TF_THUMBS::Thumbview1StopScanning);

    for (int code = 0; code < kCategoryCount; ++code) {
        // Category code maps to tab code + 1, the same mapping that ShowPage and
        // PageControl1Change use.
        auto *grid = new TThumbGrid(TabSheet[code + 1]);
        grid->setObjectName(QStringLiteral("ThumbGrid%1").arg(code + 1));
        grid->resize(666, 366);
        grid->SetScrollBars(TThumbGrid::sbVertical);
        grid->SetGridWidth(-1);
        grid->SetSelectionWidth(3);
        grid->SetSelectionColor(Qt::red);
        // Only the grid of category 0 gets scroll and select mouse interaction set here; the other
        // grids keep the grid's own setting.
        if (code == 0)
            grid->SetMouseInteract(TThumbGrid::mmiScroll | TThumbGrid::mmiSelect);
        QVBoxLayout *page = clientLayout(TabSheet[code + 1]);
        page->addWidget(grid);
        // The salon's own hairs join the page they are imported from.
        auto *import = new TBitBtn(QStringLiteral("BT_Importar%1").arg(code + 1),
                                   QStringLiteral("&Importar Cabelo..."), TabSheet[code + 1]);
        import->setEnabled(false); // until a main window can import
        auto *row = new QHBoxLayout;
        row->setContentsMargins(4, 2, 4, 4);
        row->addStretch(1);
        row->addWidget(import);
        page->addLayout(row);
        // The code is captured by value, so each button imports into its own category.
        connect(import, &QPushButton::clicked, this, [this, code] { ImportHairClick(code); });
        BT_Importar[code] = import;
        connect(grid, &TThumbGrid::OnImageSelect, this,
                [this, code](int index) { ThumbGridImageSelect(code, index); });
        connect(grid, &TThumbGrid::OnMouseMove, this,
                [this, code](int x, int y) { ThumbGridMouseMove(code, x, y); });
        ThumbGrid[code] = grid;
    }
    // Beards and moustaches, laid beside the hair of the active look.
    BeardGrid = new TThumbGrid(TabSheet[kBeardPage]);
    BeardGrid->setObjectName(QStringLiteral("BeardGrid"));
    BeardGrid->resize(666, 366);
    BeardGrid->SetScrollBars(TThumbGrid::sbVertical);
    BeardGrid->SetGridWidth(-1);
    BeardGrid->SetSelectionWidth(3);
    BeardGrid->SetSelectionColor(Qt::red);
    clientLayout(TabSheet[kBeardPage])->addWidget(BeardGrid);
    connect(BeardGrid, &TThumbGrid::OnImageSelect, this, [this](int index) { BeardGridImageSelect(index); });
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
        // Tab changes made while the window is hidden are ignored. Filling waits until showEvent
        // calls FormActivate.
        if (isVisible())
            PageControl1Change();
    });

    L1 = new TLanguage(this);
    L1->setObjectName(QStringLiteral("L1"));
    L1->setLanguageFile(m_host.AppDir() + QStringLiteral("language.lng"));
    TranslationPaths::assignTo(*L1, QStringLiteral("F_THUMBS"));
    // A bad value ends this window's translation, reported like any
    // unhandled error; the window itself stays usable.
    try {
        // Translate may throw EConvertError. The error is reported and construction goes on.
        L1->Translate();
    } catch (const EConvertError &error) {
        MessageBoxes::ReportException(this, error);
    }
}

void TF_THUMBS::ShowPage(int code)
{
    // Any code outside the category range shows the photos page. For example, code 2 shows tab 3,
    // and -1 shows tab 0.
    const int page = code >= 0 && code < kCategoryCount ? code + 1 : 0;
    PageControl1->setCurrentIndex(page);
}

void TF_THUMBS::SelectHair(int code, int number)
{
    if (code < 0 || code >= kCategoryCount)
        return;
    // The selection is stored even while hidden, and the grid is cleared. For example,
    // SelectHair(2, 15) on a hidden window relists category 2 on its next showing and selects the
    // file numbered 15.
    m_lastCategory = code;
    m_selectCode = code;
    m_selectNumber = number;
    ThumbGrid[code]->Clear();
    if (!isVisible())
        return;
    ShowPage(code);
    // ShowPage may already have filled the page through currentChanged. The count check keeps it
    // from being listed twice.
    if (ThumbGrid[code]->ImageCount() == 0)
        FillCategoryPage(code);
    // The import's dialogs leave the main window on top: the page with the
    // new hair comes forward to be seen.
    raise();
}

void TF_THUMBS::ClearCategoryGrids()
{
    // Another collection: its hair of that number is not the one imported.
    m_selectCode = -1;
    for (TThumbGrid *grid : ThumbGrid)
        grid->Clear();
    // Clearing every grid makes each page relist from the current collection's folders when it is
    // next seen.
    BeardGrid->Clear();
}

void TF_THUMBS::Present()
{
    show();
    raise();
    activateWindow();
}

void TF_THUMBS::ShowCollection(bool mainCollection)
{
    setWindowTitle(mainCollection ? QStringLiteral("Viewer Quenda 5.0")
                                  : QStringLiteral("Viewer Pelvane Collection I"));
    // While visible, the current page is refilled at once from the new collection; otherwise it
    // waits until shown.
    ClearCategoryGrids();
    if (isVisible())
        PageControl1Change();
}

void TF_THUMBS::showEvent(QShowEvent *event)
{
    // Sizing and centring happen only on the first show.
    if (!m_placed) {
        // Wide enough for every page's tab, so no tab hides behind arrows.
        if (layout())
            layout()->activate();
        const int tabs = PageControl1->tabBar()->sizeHint().width();
        // The tab bar's width plus the window's margin around the tab widget plus 4. For example,
        // tabs 700 wide in a 682 window whose tab widget is 682 wide give 704, capped to the
        // screen's available width.
        const int needed = tabs + (width() - PageControl1->width()) + 4;
        if (const QScreen *screen = QGuiApplication::primaryScreen(); width() < needed && screen)
            resize(std::min(needed, screen->availableGeometry().width()), height());
        // Centred on the screen the first time it shows; later where the user left it.
        m_placed = true;
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
    }
    QWidget::showEvent(event);
    // The page in sight is filled once the window shows.
    FormActivate();
}

bool TF_THUMBS::event(QEvent *event)
{
    // Each activation rechecks the current page. A page already listed is left alone because its
    // count is non-zero.
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return QWidget::event(event);
}

void TF_THUMBS::FormActivate()
{
    PageControl1Change();
}

void TF_THUMBS::PageControl1Change()
{
    const int page = PageControl1->currentIndex();
    if (page == 0) {
        m_lastCategory = -1;
        // The photos view loads the program folder once, on the first visit.
        if (Thumbview1->Count() == 0)
            Thumbview1->SetDirectory(m_host.AppDir());
        return;
    }
    if (page == kBeardPage) {
        m_lastCategory = -1;
        if (BeardGrid->ImageCount() == 0)
            FillBeardPage();
        return;
    }
    const int code = page - 1;
    // Only category pages update m_lastCategory and get filled.
    if (code >= 0 && code < kCategoryCount)
        m_lastCategory = code;
    if (code >= 0 && code < kCategoryCount && ThumbGrid[code]->ImageCount() == 0)
        FillCategoryPage(code);
}

namespace {
// Light enough that the white key of a hair picture still reads as ground.
const QColor kSuitsColour(0xC8, 0xEB, 0xC3);

// The face file of a category folder, when there is a shape to suit.
std::string suitedFaces(const QString &folder, const std::string &shape)
{
    std::string faces;
    // An empty shape reads no file, so the faces stay empty and every hair gets a white ground.
    if (!shape.empty())
        FaceFile::Read(
            QFile::encodeName(folder + QLatin1Char('/') + QString::fromLatin1(FacePlaces::kFileName))
                .toStdString(),
            faces);
    return faces;
}

// The hairs that suit the active composition's face get a green ground.
QColor groundFor(const std::string &faces, const std::string &shape, long long number)
{
    // A hair suits only when the face file was read and the tag found for its number suits the
    // shape.
    const bool suits = !faces.empty() && HairTags::Find(faces, int(number)).Suits(shape);
    return suits ? kSuitsColour : QColor(0xFF, 0xFF, 0xFF);
}
} // namespace

void TF_THUMBS::FillCategoryPage(int code)
{
    BusyCursor busy;
    // The hourglass shows before the listing starts.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    TThumbGrid *grid = ThumbGrid[code];
    grid->Clear();
    const QString appDir = m_host.AppDir();
    const QString written = appDir + m_host.CatalogueFolder() + QLatin1Char('/') + m_host.CategoryName(code);
    // Folders copied from elsewhere may differ in case.
    const QString folder = HairFiles::Resolve(appDir, written);
    // An empty resolved folder leaves the page empty.
    if (folder.isEmpty())
        return;
    const QStringList entries = QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::NoSort);
    std::vector<std::string> names;
    for (const QString &e : entries)
        if (e.endsWith(QLatin1String(".gif"), Qt::CaseInsensitive))
            names.push_back(e.toStdString());
    const std::string shape = m_host.SuitedShape();
    const std::string faces = suitedFaces(folder, shape);
    // Numbered hairs come first in number order, then the other names.
    for (const std::string &name : HairCatalogue::Ordered(std::move(names))) {
        const QString full = folder + QLatin1Char('/') + QString::fromStdString(name);
        // Files whose content is not a known image are skipped, so a grid index need not match the
        // position in the listing.
        if (FileFormatCheck::check(QFile::encodeName(full).toStdString(), true) == ImageFormat::Unknown)
            continue;
        const int index = grid->AppendImage();
        grid->SetImageBackground(index, groundFor(faces, shape, HairCatalogue::HairNumber(name)));
        grid->SetImageFileName(index, full);
        // Selects the hair set by SelectHair once its page is relisted. ClearCategoryGrids stops
        // this by setting m_selectCode to -1.
        if (code == m_selectCode && HairCatalogue::HairNumber(name) == m_selectNumber)
            grid->SetSelectedImage(index);
    }
}

void TF_THUMBS::FillBeardPage()
{
    BusyCursor busy;
    BeardGrid->Clear();
    const QString appDir = m_host.AppDir();
    const QString folder = HairFiles::Resolve(appDir, appDir + m_host.CatalogueFolder() + QLatin1Char('/') +
                                                          QString::fromLatin1(kBeardFolder));
    if (folder.isEmpty())
        return;
    const QStringList entries = QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::NoSort);
    std::vector<std::string> names;
    for (const QString &e : entries)
        if (e.endsWith(QLatin1String(".gif"), Qt::CaseInsensitive))
            names.push_back(e.toStdString());
    for (const std::string &name : HairCatalogue::Ordered(std::move(names))) {
        const QString full = folder + QLatin1Char('/') + QString::fromStdString(name);
        if (FileFormatCheck::check(QFile::encodeName(full).toStdString(), true) == ImageFormat::Unknown)
            continue;
        // Beards get no suited-face ground.
        BeardGrid->SetImageFileName(BeardGrid->AppendImage(), full);
    }
}

void TF_THUMBS::BeardGridImageSelect(int index)
{
    PickedFile = BeardGrid->ImageFileName(index);
    // A name that is not a hair number gives -1, which is passed on as it is.
    const long long number = HairCatalogue::HairNumber(QFileInfo(PickedFile).fileName().toStdString());
    m_host.LayBeard(PickedFile, int(number));
}

void TF_THUMBS::MarkSuitedHairs()
{
    // When no page has been filled there is nothing to mark, and the host is not asked for a
    // shape.
    if (std::all_of(std::begin(ThumbGrid), std::end(ThumbGrid),
                    [](const TThumbGrid *grid) { return grid->ImageCount() == 0; }))
        return;
    const std::string shape = m_host.SuitedShape();
    for (TThumbGrid *grid : ThumbGrid) {
        if (grid->ImageCount() == 0)
            continue;
        // One folder per page: its face file read once.
        const QString folder = QFileInfo(grid->ImageFileName(0)).path();
        const std::string faces = suitedFaces(folder, shape);
        // Grounds are recoloured in place, without relisting or reading image files.
        for (int i = 0; i < grid->ImageCount(); ++i) {
            const std::string name = QFileInfo(grid->ImageFileName(i)).fileName().toStdString();
            grid->SetImageBackground(i, groundFor(faces, shape, HairCatalogue::HairNumber(name)));
        }
    }
}

void TF_THUMBS::ChooseHair()
{
    BusyCursor busy;
    // Without a composition the user is told, and the pick stays in PickedFile but nothing is
    // inserted.
    if (!m_host.HasComposition()) {
        m_host.ShowMessage(QStringLiteral("Abra uma foto e depois escolha um cabelo!"),
                           QStringLiteral("QUENDA"));
        return;
    }
    // For example, ".../12.GIF" gives "12" and ".../7.GIF" gives "7".
    PickedHairId = QString::fromStdString(HairCatalogue::PickedHairId(PickedFile.toStdString()));
    m_host.InsertHair(PickedHairId);
}

void TF_THUMBS::ThumbGridImageSelect(int code, int index)
{
    PickedFile = ThumbGrid[code]->ImageFileName(index);
    // The host's hair type is set to this page's code before the hair is inserted.
    m_host.SetHairType(QString::number(code));
    ChooseHair();
}

void TF_THUMBS::ThumbGridMouseMove(int code, int x, int y)
{
    const int index = ThumbGrid[code]->ImageAtPos(x, y);
    if (index >= 0)
        setWindowTitle(QStringLiteral("Viewer - ") + ThumbGrid[code]->ImageFileName(index));
}

void TF_THUMBS::Thumbview1Click()
{
    const int selected = Thumbview1->Selected();
    if (selected < 0)
        return;
    PickedFile = Thumbview1->Thumb(selected)->Filename();
    // Type "7" is turned back to "0" before a photo opens.
    if (m_host.HairType() == QLatin1String("7"))
        m_host.SetHairType(QStringLiteral("0"));
    m_host.OpenPhotoFromCatalogue(PickedFile);
    m_host.ClickMoveTool();
}

void TF_THUMBS::Thumbview1StartScanning()
{
    // The flag keeps exactly one override cursor pushed. Repeated start signals do not stack
    // cursors that one restore could not undo.
    if (!m_scanCursor)
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    m_scanCursor = true;
}

void TF_THUMBS::Thumbview1StopScanning()
{
    // The cursor is restored only if a start pushed one.
    if (m_scanCursor)
        QApplication::restoreOverrideCursor();
    m_scanCursor = false;
}

void TF_THUMBS::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TF_THUMBS::ImportHairClick(int code)
{
    // With no import host or an out-of-range code, the click does nothing.
    if (!m_importHost || code < 0 || code >= kCategoryCount)
        return;
    // The callback ignores the new number and relists the category page so the imported hair
    // appears.
    m_importHost->ImportHair(m_host.CatalogueFolder(), code, [this, code](int) { FillCategoryPage(code); });
}

void TF_THUMBS::SetImportHost(HairImportHost *host)
{
    m_importHost = host;
    // The buttons follow the host: enabled with one, disabled when it is cleared with null.
    for (TBitBtn *button : BT_Importar)
        button->setEnabled(host != nullptr);
}
