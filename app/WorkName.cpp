#include "WorkName.h"

#include "MainWindowHost.h"
#include "SuggestedName.h"
#include "TF_CLIENTES.h"
#include "TF_FILHO.h"

#include <QDate>
#include <QFileInfo>
#include <QMainWindow>

QString WorkName::Suggested(MainWindowHost &w)
{
    // The records' window, if it was ever opened: its chosen client is
    // the one being attended.
    QString client;
    if (auto *records = w.Frame().findChild<TF_CLIENTES *>(QStringLiteral("F_CLIENTES")))
        client = records->Book().Current().name;
    QString photo;
    if (TF_FILHO *c = w.ActiveComposition())
        photo = QFileInfo(c->PhotoName()).completeBaseName();
    const QDate today = QDate::currentDate();
    return QString::fromStdString(SuggestedName::Make(client.toStdString(), photo.toStdString(), today.year(),
                                                      today.month(), today.day()));
}
