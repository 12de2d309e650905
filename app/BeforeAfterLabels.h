#pragma once

#include "Picture24.h"

class QString;

/**
 * The words under the two halves of "Salvar Antes e Depois", so the
 * picture says which side is which when it is sent to the client: each
 * centred at the foot of its half on a dark band, in white, sized to the
 * picture's height. Drawn here, at the edge, because it needs the fonts.
 */
class BeforeAfterLabels
{
public:
    /** Width of the left picture inside HairSoftEdge::SideBySide's result
     *  for a left picture `left` and the same `maxHeight`. */
    static int LeftWidth(const Picture24 &left, int maxHeight);
    static void Draw(Picture24 &picture, int leftWidth, const QString &before, const QString &after);
};
