#pragma once

#include <QString>

class MainWindowHost;

/**
 * The name the save dialogs offer for the work on the active composition:
 * the client chosen in "Clientes", else the photo's name, and today's date
 * (see SuggestedName). No folder, no extension.
 */
class WorkName
{
public:
    static QString Suggested(MainWindowHost &window);
};
