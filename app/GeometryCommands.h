#pragma once

class MainWindowHost;

/**
 * Turning and shaping the active composition's hair: the Imagem menu's
 * turn entries (a degree, or ten with Shift), "Moldar" and "Restaurar
 * Forma". A hidden hair is left alone.
 */
class GeometryCommands
{
public:
    static constexpr double kSmallStep = 1;
    static constexpr double kLargeStep = 10;

    /** Turns by `degrees`, clockwise on the screen when positive. */
    static void Turn(MainWindowHost &window, double degrees);
    /** Shows the shaping grid over the hair, or hides it. */
    static void ToggleShaping(MainWindowHost &window);
    /** The hair upright and unbent again. */
    static void ResetShape(MainWindowHost &window);
};
