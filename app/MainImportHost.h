#pragma once

#include "HairImportCommand.h"

#include <QStringList>

class MainWindowHost;

/**
 * What "Importar Cabelo..." needs of the main window, for one import: the
 * open dialog under the command's own title, the category names, and the
 * status bar and catalogue page that show where the new hair went.
 */
class MainImportHost : public HairImportCommand::Host
{
public:
    MainImportHost(MainWindowHost &window, QStringList categories)
        : m_window(window), m_categories(std::move(categories))
    {
    }

    QString AppDir() const override;
    QString ChooseImportFile() override;
    QStringList CategoryNames() const override { return m_categories; }
    QString TranslateText(const QString &text) const override;
    void ShowMessage(const QString &text, const QString &caption) override;
    void ShowFileMessage(const QString &text, const QString &fileName, const QString &caption) override;
    QWidget *DialogParent() override;
    void HairImported(const QString &folder, int category, const QString &categoryName, int number) override;

private:
    MainWindowHost &m_window;
    QStringList m_categories;
};
