#include "RetouchBridge.h"

#include "AppPrinter.h"
#include "BusyCursor.h"
#include "MainWindowHost.h"
#include "PrintCommands.h"
#include "PrintPictures.h"
#include "TF_DRAW.h"
#include "TF_FILHO.h"
#include "TImageView.h"

#include <QApplication>
#include <QPointer>
#include <QPrinter>

#include <utility>

void RetouchBridge::Edit(MainWindowHost &main, const QString &target)
{
    QPointer<TF_FILHO> c = main.ActiveComposition();
    if (!c || !F_DRAW)
        return;
    main.PressMoveTool();
    // The photo is edited without the hair over it; a hair the user had
    // taken away stays away afterwards. The hair is edited from its master:
    // natural size and the file's colours, whatever the overlay shows now.
    const bool photo = target == QLatin1String("Foto");
    const bool overlayShown = c->HairShown();
    if (photo)
        c->ShowHair(false);
    main.SetRetouchTarget(target);
    // Moved, not copied: nothing reads the scratch image until the editor
    // returns into it, and a 24-megapixel copy would delay the opening.
    F_DRAW->SetPicture(photo ? c->Photo() : c->HairMaster());
    main.ScratchView()->SetBitmap(Picture24());
    main.ScratchView()->Refresh();
    RetouchBridge bridge(main);
    F_DRAW->SetHost(&bridge);
    F_DRAW->ShowModal();
    F_DRAW->SetHost(nullptr);
    if (photo && c)
        c->ShowHair(overlayShown);
}

bool RetouchBridge::ReturnRetouch(Picture24 &picture)
{
    TF_FILHO *c = m_main.ActiveComposition();
    if (!c)
        return false;
    if (m_main.RetouchTargetName() == QLatin1String("Cabelo")) {
        c->TakeRetouchedHair(picture);
        return true;
    }
    if (m_main.RetouchTargetName() != QLatin1String("Foto"))
        return false;
    // The photo is stored through the scratch image, as every saved
    // picture is; its pixels move there and back rather than being copied.
    TImageView *scratch = m_main.ScratchView();
    scratch->SetBitmap(std::exchange(picture, Picture24()));
    const bool taken = c->TakeRetouchedPhoto(scratch->Bitmap());
    if (!taken)
        picture = std::exchange(scratch->Bitmap(), Picture24());
    scratch->Refresh();
    return taken;
}

void RetouchBridge::ShowMessage(const QString &text, const QString &caption)
{
    m_main.ShowMessage(text, caption);
}

void RetouchBridge::PrintPicture(const Picture24 &picture)
{
    if (picture.isNull())
        return;
    if (!AppPrinter::ChooseTarget(QApplication::activeWindow(),
                                  m_main.TranslateText(QStringLiteral("Salvar como PDF"))))
        return;
    QPrinter &printer = AppPrinter::Current();
    bool printed;
    {
        BusyCursor busy;
        printed = PrintPictures::PrintFitted(printer, picture);
    }
    if (!printed)
        PrintCommands::ReportFailure(m_main.Printing(), printer);
}
