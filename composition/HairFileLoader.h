#pragma once

#include "ImageStatus.h"
#include "Picture24.h"

#include <QString>

struct CompositionParts;
class HairColouring;
class HairOverlayView;

/**
 * A composition's hair from the catalogue: the file for its folder,
 * category and number, read into the hair master and the overlay, and the
 * steps to another hair of the category. Each hair put on is one operation
 * on the look, which keeps the file's pixels.
 */
class HairFileLoader
{
public:
    HairFileLoader(CompositionParts &parts, HairOverlayView &view, HairColouring &colouring)
        : p(parts), m_view(view), m_colouring(colouring)
    {
    }

    /** The hair file for the window's catalogue folder, category and number. */
    QString HairFilePathFor(int number) const;
    /** Same, resolved on disk without regard to case (empty when missing). */
    QString ExistingHairFile(int number) const;
    /** The hair file of another folder and category ("0".."6"). */
    QString HairFilePathIn(const QString &collection, const QString &category, int number) const;
    /** Same, resolved on disk without regard to case (empty when missing). */
    QString ExistingHairFileIn(const QString &collection, const QString &category, int number) const;
    /** Decodes `fileName` through the host's scratch view, found on disk
     *  without regard to case; `resolved` is the file read. */
    ImageStatus ReadHairFile(const QString &fileName, Picture24 &hair, QString &resolved) const;
    /** Decodes a hair file into master and overlay (natural size). */
    ImageStatus LoadHair(const QString &fileName);
    /** Reloads the overlay only (file colours, natural size); the master stays. */
    ImageStatus ReloadOverlayFromFile();
    /** Steps to another hair of the category (Left and Right keys): the
     *  remembered place and the colouring kept. */
    void ChangeHair(int newNumber);
    /** The resize tool: the overlay shown, reloaded from its file at the
     *  size it has, framed by the resize handle. */
    void StartResizing();

private:
    QString categoryName() const;
    QString categoryName(const QString &category) const;
    /** Tells the user a hair file could not be read. */
    void tell(const ImageStatus &status) const;

    CompositionParts &p;
    HairOverlayView &m_view;
    HairColouring &m_colouring;
};
