#include "FaceFitAnchors.h"

#include "HairWarp.h"

#include <algorithm>
#include <cmath>

FaceRect FaceFitAnchors::PhotoFace(const FaceLandmarks &face)
{
    const FaceRect f = face.UprightFace();
    const double width = f.width / kTemplesPerFace;
    return {f.centerX() - width / 2, f.y, width, f.height};
}

FaceFitAnchors::Result FaceFitAnchors::Fit(const FaceRect &place, int hairWidth, int hairHeight,
                                           const FaceLandmarks &face)
{
    Result r;
    r.face = PhotoFace(face);
    if (place.isEmpty() || r.face.isEmpty() || hairWidth <= 0 || hairHeight <= 0 ||
        !std::isfinite(r.face.width) || !std::isfinite(r.face.height))
        return r;
    const double scale = (r.face.width / place.width + r.face.height / place.height) / 2;
    const double width = hairWidth * scale, height = hairHeight * scale;
    // In the face's upright frame the hair's place lies on the face; the
    // hair's middle is then carried onto the photo with the frame's turn,
    // and the hair turned by as much about that middle.
    const double left = r.face.centerX() - place.centerX() * scale;
    const double top = r.face.centerY() - place.centerY() * scale;
    const FacePoint middle = face.FromUpright({left + width / 2, top + height / 2});
    r.centre = face.FromUpright({r.face.centerX(), r.face.centerY()});
    r.placement = {middle.x - width / 2, middle.y - height / 2, width, height};
    r.angle = std::abs(face.roll) >= kLeastTurn ? face.roll : 0;
    if (r.angle == 0) {
        // Left upright, the hair's place is laid on the face's middle as it
        // lies on the photo.
        r.placement.left = r.centre.x - place.centerX() * scale;
        r.placement.top = r.centre.y - place.centerY() * scale;
    }
    r.ok = std::isfinite(r.placement.left) && std::isfinite(r.placement.top);
    return r;
}

FaceRect FaceFitAnchors::PlaceOnPhoto(const FaceRect &place, int hairWidth, int hairHeight,
                                      const PhotoRect &placement)
{
    if (hairWidth <= 0 || hairHeight <= 0)
        return {};
    const double sx = placement.width / hairWidth, sy = placement.height / hairHeight;
    return {placement.left + place.x * sx, placement.top + place.y * sy, place.width * sx, place.height * sy};
}

FaceRect FaceFitAnchors::Recorded(const PhotoRect &placement, double, int hairWidth, int hairHeight,
                                  const FaceLandmarks &face)
{
    const FaceRect f = PhotoFace(face);
    if (placement.isEmpty() || hairWidth <= 0 || hairHeight <= 0 || f.isEmpty())
        return {};
    // The hair as placed, laid into the face's upright frame: its middle
    // turned back with the face; its size is the size it has.
    const double scale = (placement.width / hairWidth + placement.height / hairHeight) / 2;
    const FacePoint middle =
        face.Upright({placement.left + placement.width / 2, placement.top + placement.height / 2});
    const double left = middle.x - hairWidth * scale / 2, top = middle.y - hairHeight * scale / 2;
    // A place with the face's own proportions gives both ratios the hair's
    // scale, so Fit brings back exactly this size and middle.
    const double w = f.width / scale, h = f.height / scale;
    const double cx = (f.centerX() - left) / scale, cy = (f.centerY() - top) / scale;
    return {cx - w / 2, cy - h / 2, w, h};
}

HairGeometry FaceFitAnchors::TurnedHeadShape(const HairGeometry &shape, const HeadPose &pose,
                                             double faceMiddle)
{
    if (std::abs(pose.yaw) <= HeadPose::kImprecise || !std::isfinite(faceMiddle))
        return shape;
    const double middle = std::clamp(faceMiddle, 0.0, 1.0);
    const double share = pose.FarSideShare();
    // Turned towards the picture's right, the face's right half recedes.
    const bool right = pose.yaw > 0;
    HairGeometry g = shape;
    auto setColumn = [&g](int i, double dx) {
        for (int j = 0; j < HairGeometry::kGrid; ++j)
            g.offsets[std::size_t(j * HairGeometry::kGrid + i)].dx = HairGeometry::ClampOffset(dx);
    };
    int nearest = -1; // the near side's column closest to the middle
    for (int i = 0; i < HairGeometry::kGrid; ++i) {
        const double x = double(i) / (HairGeometry::kGrid - 1);
        const bool far = right ? x > middle : x < middle;
        setColumn(i, far ? (x - middle) * (share - 1) : 0);
        if (!far && (nearest < 0 ||
                     std::abs(x - middle) < std::abs(double(nearest) / (HairGeometry::kGrid - 1) - middle)))
            nearest = i;
    }
    // The grid's curve through its columns would carry the face's middle
    // a little towards the far side: the nearest column on the near side
    // leans the other way just enough to hold it (the curve is linear in
    // each column's offset).
    if (nearest >= 0) {
        const double drift = HairWarp(g).Displacement({middle, 0.5}).x;
        constexpr double kProbe = 0.1;
        setColumn(nearest, kProbe);
        const double weight = (HairWarp(g).Displacement({middle, 0.5}).x - drift) / kProbe;
        setColumn(nearest, std::abs(weight) > 0.05 ? -drift / weight : 0);
    }
    return g;
}

FaceFitAnchors::Scroll FaceFitAnchors::ScrollToShow(const FaceRect &face, double zoom, int clientWidth,
                                                    int clientHeight, Scroll now, int zoomedWidth,
                                                    int zoomedHeight)
{
    const double k = zoom / 100;
    auto axis = [&](double start, double length, int client, int current, int zoomed) {
        const double a = start * k, b = (start + length) * k;
        if (a >= current && b <= current + client)
            return current;
        const int most = std::max(0, zoomed - client);
        return std::clamp(int(std::lround((a + b) / 2 - client / 2.0)), 0, most);
    };
    return {axis(face.x, face.width, clientWidth, now.x, zoomedWidth),
            axis(face.y, face.height, clientHeight, now.y, zoomedHeight)};
}
