/*
 * Fits a window laid out for a design screen and DPI to the current ones. The client area scales
 * per axis by screen over design size, the contents by the width ratio, and the outer size, frame
 * included, by the DPI ratio.
 */
#include "FormScale.h"

FormScaleResult FormScale::Compute(int clientWidth, int clientHeight, int outerWidth, int outerHeight,
                                   int screenWidth, int screenHeight, int dpi)
{
    FormScaleResult r;
    r.clientWidth = clientWidth;
    r.clientHeight = clientHeight;
    // The frame's size is set aside so that only the client area follows the screen; it is added
    // back afterwards.
    const int frameW = outerWidth - clientWidth;
    const int frameH = outerHeight - clientHeight;
    if (screenWidth > 0 && screenHeight > 0 &&
        (screenWidth != kDesignWidth || screenHeight != kDesignHeight)) {
        // Multiplying before dividing keeps integer precision, and the result truncates.
        r.clientHeight = clientHeight * screenHeight / kDesignHeight;
        r.clientWidth = clientWidth * screenWidth / kDesignWidth;
        r.scaleContents = true;
        r.contentsNumerator = screenWidth;
        r.contentsDenominator = kDesignWidth;
    }
    r.outerWidth = r.clientWidth + frameW;
    r.outerHeight = r.clientHeight + frameH;
    // The DPI step scales the frame too, and it applies even when the screen matches the design
    // size.
    if (dpi > 0 && dpi != kDesignDpi) {
        r.outerHeight = r.outerHeight * dpi / kDesignDpi;
        r.outerWidth = r.outerWidth * dpi / kDesignDpi;
    }
    return r;
}
