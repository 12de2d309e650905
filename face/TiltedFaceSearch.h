#pragma once

#include "FaceDetector.h"

#include <optional>
#include <string>

/** A face found on a photo, with the roll of the head. */
struct TiltedFace
{
    /** In the photo's own pixels; the face rectangle is the upright face's
     *  size centred where the turned face's centre lies. */
    FaceFound face;
    /** Degrees the line through the eyes turns clockwise on the screen;
     *  0 when the eyes were not both found. */
    double roll = 0;
    bool rollKnown = false;
    /** The roll was read from the face's mirror symmetry, its eyes not
     *  being both found: a rougher measure than the eyes. */
    bool bySymmetry = false;
};

/**
 * The face search for heads that are not upright. The upright search comes
 * first (the same search and cache as everywhere); when it finds no face,
 * or no eye pair (the eye search only accepts nearly level eyes), the photo
 * is searched again turned back by each candidate roll, on a reduced copy,
 * and the most upright finding is kept, mapped back to the photo. Where
 * the eyes stay hidden (glasses) the roll is read from the face's mirror
 * symmetry. Once the roll is known the copy turned back by exactly that is
 * searched once more for the face's place.
 */
class TiltedFaceSearch
{
public:
    /** Rolls the program follows; beyond these a head is not fitted turned. */
    static constexpr double kMaxRoll = 45;
    /** Candidate turns tried when the upright search is not enough. */
    static constexpr double kCandidates[] = {15, -15, 30, -30};
    /** Longest side of the reduced copy the candidates are searched on. */
    static constexpr int kWorkSide = 1024;

    /** Searches, without any cache. */
    static std::optional<TiltedFace> Detect(const Picture24 &photo);
    /** The result for this file and picture, searching when unknown. */
    static std::optional<TiltedFace> Find(const std::string &photoFile, const Picture24 &photo);
    /** Number of real searches done so far. */
    static int SearchCount();
    static void Clear();
};
