/*
 * Creates the program's windows in a fixed sequence and records each one's object name as it is
 * made, so that CreationOrder reports that sequence. Destroy deletes them in the reverse sequence.
 * Create first sets the application name, icon and style, and clears the record, so a second
 * Create starts a fresh list. TF_HAIR comes first because every later window takes F_HAIR or its
 * AppDir.
 */
#include "ProgramWindows.h"

#include "DeferredIconStyle.h"
#include "FileIconEngine.h"
#include "TF_DRAW.h"
#include "TF_HAIR.h"
#include "TF_IMPRESSAO.h"
#include "TF_PREVIEW.h"
#include "TF_PREVIEW2.h"
#include "TF_QSTART.h"
#include "TF_SOBRE.h"
#include "TF_THUMBS.h"

#include <QApplication>

namespace {
QStringList &order()
{
    // Function-local static, built on first use and shared by Create and CreationOrder.
    static QStringList list;
    return list;
}

template <typename T> T *made(T *window)
{
    order() << window->objectName();
    return window;
}
} // namespace

void ProgramWindows::Create(const QString &appDir)
{
    QApplication::setApplicationName(QStringLiteral("QUENDA 5"));
    QApplication::setWindowIcon(Icon());
    DeferredIconStyle::Install();
    order().clear();
    // Not assigned here, yet the next line reads F_HAIR, so the window must already be in it once
    // this returns.
    made(new TF_HAIR(appDir));
    made(F_THUMBS = new TF_THUMBS(*F_HAIR));
    F_THUMBS->SetImportHost(F_HAIR);
    made(F_SOBRE = new TF_SOBRE(F_HAIR->AppDir()));
    made(F_DRAW = new TF_DRAW(F_HAIR->AppDir()));
    made(F_PREVIEW = new TF_PREVIEW());
    made(F_IMPRESSAO = new TF_IMPRESSAO(F_HAIR->AppDir()));
    made(F_PREVIEW2 = new TF_PREVIEW2(F_HAIR->AppDir()));
    made(F_QSTART = new TF_QSTART(F_HAIR->AppDir()));
}

QIcon ProgramWindows::Icon()
{
    QList<FileIconEngine::Entry> entries;
    // One resource per pixel size, e.g. 32 gives ":/icons/quenda-32.png".
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        entries.append({size, QStringLiteral(":/icons/quenda-%1.png").arg(size)});
    return QIcon(new FileIconEngine(std::move(entries)));
}

void ProgramWindows::Destroy()
{
    delete F_QSTART;
    F_QSTART = nullptr;
    delete F_PREVIEW2;
    F_PREVIEW2 = nullptr;
    delete F_IMPRESSAO;
    F_IMPRESSAO = nullptr;
    delete F_PREVIEW;
    F_PREVIEW = nullptr;
    delete F_DRAW;
    F_DRAW = nullptr;
    delete F_SOBRE;
    F_SOBRE = nullptr;
    delete F_THUMBS;
    F_THUMBS = nullptr;
    delete F_HAIR; // clears F_HAIR itself
}

const QStringList &ProgramWindows::CreationOrder()
{
    return order();
}
