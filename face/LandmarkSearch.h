#pragma once

#include "FaceLandmarks.h"

#include <optional>
#include <string>
#include <vector>

class Picture24;
class LandmarkModel;

/**
 * Finds the faces of a photo, largest first, and reads their 68 landmarks.
 *
 * Two searches look for the face: the landmark library's own detector
 * (gradient histograms, on a grey copy of at most kDetectSide pixels a
 * side) and the program's older cascade search with its turn-and-search
 * for tilted heads. The detector wins when it is sure of its face; else
 * the cascade's face is used where it saw both eyes, and a weak detection
 * is kept only when nothing better was seen. Every face the detector is
 * sure of on the photo as it is counts (up to kMostFaces); a head it
 * misses upright is looked for again on copies turned by kTurns, and only
 * the best one seen then is kept.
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
    static constexpr std::size_t kMostFaces = 6;

    /** Every face's landmarks, the largest first; empty when no face is
     *  found or the model is missing. Waits for `model` to load. Never
     *  throws. */
    static std::vector<FaceLandmarks> DetectAll(const Picture24 &photo, LandmarkModel &model);
    /** The largest face's landmarks, or nothing. */
    static std::optional<FaceLandmarks> Detect(const Picture24 &photo, LandmarkModel &model);
    /** The same with the shared model. */
    static std::optional<FaceLandmarks> Detect(const Picture24 &photo);

    /** The faces of this file and picture, searching when unknown (the
     *  shared model; a missing model is not remembered as no face). */
    static std::vector<FaceLandmarks> FindAll(const std::string &photoFile, const Picture24 &photo);
    /** Face `index` of FindAll (0 the largest; the largest again when there
     *  are not that many), or nothing. */
    static std::optional<FaceLandmarks> Find(const std::string &photoFile, const Picture24 &photo,
                                             int index = 0);
    /** Number of real searches done by Find so far. */
    static int SearchCount();
    static void Clear();
};
