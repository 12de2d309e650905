#pragma once

#include "CompositionModel.h"

#include <string>
#include <vector>

/** Where a composition's window stood in the main window's work area and
 *  what its view showed. Geometry is the window's normal frame (also kept
 *  while maximised or minimised), in work-area pixels. */
struct WindowArrangement
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool maximised = false;
    bool minimised = false;
    /** Stacking place: 0 is the bottom window, higher ones lie above it. */
    int stacking = 0;
    /** The photo view: zoom in percent and the photo pixel at the view's top
     *  left corner. */
    int zoom = 100;
    int originX = 0;
    int originY = 0;

    bool operator==(const WindowArrangement &) const = default;
};

/** One composition of a consultation: what it is and where its window was. */
struct ConsultationComposition
{
    CompositionModel model;
    WindowArrangement window;
};

/**
 * An hour of work with one client: every open composition, in the order the
 * Janela menu lists them, and which one was active. Plain data; see
 * ConsultationFile for the file it is kept in.
 */
struct ConsultationDocument
{
    /** The version of the file layout this program writes; files of a later
     *  one are refused, earlier ones read. */
    static constexpr int kFormatVersion = 1;

    std::vector<ConsultationComposition> compositions;
    /** Index into compositions; -1 when none was active. */
    int active = -1;
    /** The program that wrote the file, e.g. "5.05"; informative only. */
    std::string programVersion;
    /** As read from a file; always kFormatVersion when written. */
    int formatVersion = kFormatVersion;
    /** A small picture of the consultation for file browsers and lists;
     *  optional. */
    CompositionModel::PicturePtr thumbnail;
};
