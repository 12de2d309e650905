#pragma once

#include <QString>
#include <QWidget>

class CatalogueHost;
class QTabWidget;
class TLanguage;
class TTabSheet;
class TThumbGrid;
class TThumbview;

/**
 * The catalogue browser: a page of photographs of the program folder and
 * one page per hair category of the current collection. Choosing a hair asks
 * the main window for a new composition with it; choosing a photo opens it.
 */
class HairImportHost;
class TBitBtn;

class TF_THUMBS : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ windowTitle WRITE setWindowTitle)

public:
    static constexpr int kCategoryCount = 7;

    explicit TF_THUMBS(CatalogueHost &host, QWidget *parent = nullptr);

    QTabWidget *PageControl1 = nullptr;
    /** The page of the beards' folder, after the hair categories. */
    static constexpr int kBeardPage = kCategoryCount + 1;
    static constexpr const char *kBeardFolder = "Barbas";

    TTabSheet *TabSheet[kBeardPage + 1] = {};   ///< TabSheet1 .. TabSheet9 (Barbas)
    TThumbGrid *ThumbGrid[kCategoryCount] = {}; ///< ThumbGrid1 .. ThumbGrid7
    TBitBtn *BT_Importar[kCategoryCount] = {};  ///< BT_Importar1 .. BT_Importar7, one per hair page
    TThumbGrid *BeardGrid = nullptr;            ///< the beards of the collection shown

    /** Who imports a picture as a new hair of a page (the main window). */
    void SetImportHost(HairImportHost *host);
    /** A hair page's import button: imports into that category of the
     *  collection shown, then reads the page again. */
    void ImportHairClick(int code);
    TThumbview *Thumbview1 = nullptr;
    TLanguage *L1 = nullptr;

    /** Full name of the thumbnail last chosen, and the hair number taken from it. */
    QString PickedFile;
    QString PickedHairId;

    /** Makes the page of a category code ("0".."6", "7" photos) the active one. */
    void ShowPage(int code);
    /** The hair category (0 ... 6) of the page shown, or -1: the window is
     *  hidden or shows the photos. */
    int ShownCategory() const { return isVisible() ? LastCategory() : -1; }
    /** The hair category of the page shown or imported into last, shown or
     *  not; -1 when there is none or the photos came last. */
    int LastCategory() const { return m_lastCategory; }
    /** Selects the hair with `number` on category `code`'s page, read again,
     *  without choosing it (nothing is inserted). A hidden window reads the
     *  page when it next shows it. */
    void SelectHair(int code, int number);
    /** Empties the seven category pages and the beards' page; each is
     *  listed again when next shown. */
    void ClearCategoryGrids();
    /** Marks again, on the pages already listed, the hairs that suit the
     *  active composition's face (another composition came forward, or its
     *  shape was chosen); the pictures stay as they are. */
    void MarkSuitedHairs();
    /** Shows the browser in front of the other windows. */
    void Present();
    /** The browser lists the main collection ("Viewer Quenda 5.0") or the
     *  other one; its category pages are listed again, at once when shown. */
    void ShowCollection(bool mainCollection);

    void FormActivate();
    void PageControl1Change();
    /** Lists category `code` of the current collection into its grid. */
    void FillCategoryPage(int code);
    /** Lists the current collection's beards into their grid. */
    void FillBeardPage();
    /** A beard chosen: laid on the active composition. */
    void BeardGridImageSelect(int index);
    void ChooseHair();
    void ThumbGridImageSelect(int code, int index);
    void ThumbGridMouseMove(int code, int x, int y);
    void Thumbview1Click();
    void Thumbview1StartScanning();
    void Thumbview1StopScanning();

protected:
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    CatalogueHost &m_host;
    HairImportHost *m_importHost = nullptr;
    bool m_scanCursor = false;
    bool m_placed = false;
    int m_lastCategory = -1;
    /** The hair imported last, selected whenever its page is read (a page
     *  may be read again while it is being read: the events let through
     *  for the hourglass can show it). */
    int m_selectCode = -1;
    int m_selectNumber = 0;
};

extern TF_THUMBS *F_THUMBS;
