#pragma once

class MainWindowHost;

/**
 * "Apagar Cabelo da Cliente": turns the active composition's brush for the
 * client's own hair on, or off when it is on.
 */
class ClientHairCommand
{
public:
    static void Toggle(MainWindowHost &window);
};
