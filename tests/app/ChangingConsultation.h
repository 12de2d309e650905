#pragma once

#include "ConsultationDocument.h"

#include <optional>

/**
 * A consultation that is different at each step `k`, rebuilt the same in
 * any process: the autosave fault tests' child saves step after step, and
 * the test tells from a recovery file which step it holds and what its
 * compositions must look like.
 */
class ChangingConsultation
{
public:
    static ConsultationDocument At(int k);
    /** The step a document read back says it is; none for a stranger. */
    static std::optional<int> StepOf(const ConsultationDocument &document);
    /** Every composition drawn as the renderer draws it equals step k's. */
    static bool LooksLike(const ConsultationDocument &document, int k);
};
