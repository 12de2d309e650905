#pragma once

#include "FaceLandmarks.h"

#include <optional>
#include <string>

class Picture24;
class LandmarkModel;

/**
 * Finds the largest face of a photo and reads its 68 landmarks.
 *
 * Two searches look for the face: the landmark library's own detector
 * (gradient histograms, on a grey copy of at most kDetectSide pixels a
 * side) and the program's older cascade search with its turn-and-search
 * for tilted heads. The detector wins when it is sure of its face; else
 * the cascade's face is used where it saw both eyes, and a weak detection
 * is kept only when nothing better was seen. A head the detector misses
 * upright is looked for again on copies turned by kTurns.
 *
 * The points are read on a small upright copy of the face (about
 * kChipFace pixels across), turned back by the head's roll, so their cost
 * hardly grows with the photo's size and a rolled head is read as a level
 * one; the roll is read from the points' eyes and the copy turned again
 * until it settles.
 */
class LandmarkSearch
{
public:
    static constexpr int kDetectSide = 640;
    static constexpr int kChipFace = 160;
    static constexpr double kTurns[] = {25, -25, 45, -45};

    /** The face's landmarks, or nothing when no face is found or the model
     *  is missing. Waits for `model` to load. Never throws. */
    static std::optional<FaceLandmarks> Detect(const Picture24 &photo, LandmarkModel &model);
    /** The same with the shared model. */
    static std::optional<FaceLandmarks> Detect(const Picture24 &photo);

    /** The result for this file and picture, searching when unknown (the
     *  shared model; a missing model is not remembered as no face). */
    static std::optional<FaceLandmarks> Find(const std::string &photoFile, const Picture24 &photo);
    /** Number of real searches done by Find so far. */
    static int SearchCount();
    static void Clear();
};
