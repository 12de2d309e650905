#!/usr/bin/env bash
# Counts the statements that write a look's state into the composition
# window's widgets and hidden labels anywhere but the function that draws
# the window from the look (HairOverlayView::Draw and DrawState). Each
# such statement is a second bookkeeping of the look beside its model.
#
#   tools/count-view-writes.sh        the total
#   tools/count-view-writes.sh -v     every write, with its file, line and function
set -euo pipefail
cd "$(dirname "$0")/.."

verbose=0
[[ ${1:-} == -v ]] && verbose=1

# Overlay geometry, visibility, soft edges and pixels; the master's pixels;
# the hidden labels and the fields the key table reads.
pattern='Image2->(move|resize|setGeometry|show|hide|setVisible|SetSoftEdges|SetPicture)\(|ImageAux2->SetBitmap\(|(^|[^.>:A-Za-z_])(p\.|c\.|c->|m_self->)?(L|T|lblFilename|lblTipo|Hair|HairNumber|PresetIndex|m_softEdges)[[:space:]]*([-+]?=[^=]|\+\+|--)'

awk -v pat="$pattern" -v verbose="$verbose" '
    # A definition opens at the start of a line: "Type Class::Name(".
    /^[A-Za-z_][^;]*[A-Za-z_0-9]+::[A-Za-z_0-9~]+\(/ {
        fn = $0
        sub(/\(.*/, "", fn)
        sub(/.*[ *&]/, "", fn)
    }
    /^[[:space:]]*\/\// { next }
    $0 ~ pat {
        # The model itself is the look, not a copy of it.
        if (fn == "HairOverlayView::Draw" || fn == "HairOverlayView::DrawState" || fn ~ /^CompositionModel::/)
            next
        count++
        if (verbose)
            printf "%s:%d: %s: %s\n", FILENAME, FNR, fn, $0
    }
    END { print count + 0 }
' composition/*.cpp app/*.cpp
