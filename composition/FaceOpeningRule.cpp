#include "FaceOpeningRule.h"

#include "Picture24.h"

HairOpening FaceOpeningRule::MeasureFromPicture(const Picture24 &hair)
{
    if (hair.isNull())
        return {};
    const std::uint32_t key = hair.pixel(0, hair.height() - 1);
    return Measure(hair.width(), hair.height(), [&](int x, int y) { return hair.pixel(x, y) != key; });
}

FaceRect FaceOpeningRule::PlaceFor(const HairOpening &o, double faceWidth)
{
    if (!o.found)
        return {};
    // Closed sides and the hair's whole width are two measures of one
    // face; a curl narrows the first, a full volume widens the second, so a
    // closed opening takes the mean of both.
    const double open = kOpenShare * o.hairWidth;
    double w = faceWidth > 0 ? faceWidth : o.closed() ? (o.width / kTemples + open) / 2 : open;
    const double h = kFaceAspect * w;
    return {o.centreX - w / 2, o.top + kForehead * h, w, h};
}

double FaceOpeningRule::TopError(const HairOpening &o, const FaceRect &place)
{
    if (place.isEmpty())
        return 0;
    // In units of the photo face's width, from the face's centre: the
    // fitted opening's top lies (top − place centre) / place width away,
    // the hairline (1/2 + kForehead) face heights above.
    const double landing = (o.top - place.centerY()) / place.width;
    const double hairline = -(0.5 + kForehead) * kFaceAspect;
    return (landing - hairline) / kFaceAspect;
}
