#pragma once

#include <dlib/image_processing/frontal_face_detector.h>
#include <iterator>
#include <vector>

/** The face detector that goes with the landmark model, built once on the
 *  model's loading thread (its tables take most of a second to build). Kept
 *  apart so only the files that detect see dlib's headers.
 *
 *  Of the library's five filters (frontal, looking left, looking right,
 *  frontal rolled either way) the two that look for profiles are left out:
 *  a client faces the camera, and they took two fifths of the search. */
struct LandmarkDetector
{
    dlib::frontal_face_detector detector = frontalOnly();
    /** Whether `detector` is the three filters kept, so a detection's
     *  filter tells which way the head leans. */
    bool leanKnown = detector.num_detectors() == 3;

    /** Degrees (clockwise on the screen) a head seen by filter `index`
     *  leans, about: the rolled filters answer heads leaning 10 to 45
     *  degrees their way on the sample portraits, the frontal one within
     *  about 15 of level. 0 when unknown. */
    double Lean(unsigned long index) const
    {
        constexpr double kLeans[] = {0, -25, 25};
        return leanKnown && index < std::size(kLeans) ? kLeans[index] : 0;
    }

    static dlib::frontal_face_detector frontalOnly()
    {
        const dlib::frontal_face_detector all = dlib::get_frontal_face_detector();
        if (all.num_detectors() != 5)
            return all;
        std::vector<dlib::frontal_face_detector> kept;
        for (unsigned long i : {0ul, 3ul, 4ul})
            kept.emplace_back(all.get_scanner(), all.get_overlap_tester(), all.get_w(i));
        return dlib::frontal_face_detector(kept);
    }
};
