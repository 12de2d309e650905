#pragma once

#include "Picture24.h"
#include "StrandFlow.h"

#include <functional>
#include <memory>

/**
 * The strand flow of the hair pictures recoloured last, kept for the
 * process. A hair's strands do not change with its shade, so dragging a
 * slider or choosing another shade with "Mechas" on finds the flow here.
 *
 * A picture is known by its pixel block: the cache keeps a copy of each
 * picture it holds (sharing its pixels), so a holder who changes its
 * picture afterwards first gets pixels of its own and can never be
 * answered with the flow of what it was before.
 */
class StrandFlowCache
{
public:
    /** Pictures held at once: the composition's hair and one more (a
     *  Left/Right step and back). */
    static constexpr int kEntries = 2;

    /** The flow of `master`, made by `make` when not held. */
    static std::shared_ptr<const StrandFlow> For(const Picture24 &master,
                                                 const std::function<StrandFlow()> &make);
    /** Forgets every picture (for tests and benchmarks of a first use). */
    static void Clear();
};
