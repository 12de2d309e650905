/*
 * Exercises the shaped-hair path end to end. HairWarp maps unit hair coordinates into a photo
 * frame, through a 4×4 grid of control-point offsets and a turn about the frame's centre.
 * CompositionModel stores that HairGeometry, compares it and writes it to text. ShapedHairDrawer
 * and CompositionRenderer draw the warped hair over the photo, and TiltFit picks a turn from a
 * head's tilt. The helpers build three things: a gradient photo that never comes near the key
 * green, a hair of four flat quadrants on a key border, and a model already placed and shown. With
 * these, pixel checks can tell hair, photo and leaked key apart.
 */
#include "CompositionRenderer.h"
#include "HairWarp.h"
#include "ShapedHairDrawer.h"
#include "TiltFit.h"

#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <random>

namespace {

constexpr std::uint32_t kKey = 0x00FF00;

Picture24 photoPicture(int w, int h)
{
    Picture24 p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p.setPixel(x, y, std::uint32_t((x * 3) & 0xFF) << 16 | std::uint32_t((y * 5) & 0x7F) << 8 | 0x40);
    return p;
}

// Four flat quadrants on a key border: where each lands after a turn is
// plain to see, and the key green appears nowhere else.
Picture24 quadrantHair(int w, int h)
{
    Picture24 p(w, h);
    p.fill(0, 255, 0);
    // A two-pixel key border surrounds the quadrants. Top-left is 0xC02020, top-right 0x2040A0,
    // bottom-left 0xC0C020 and bottom-right 0x2020C0.
    for (int y = 2; y < h - 2; ++y)
        for (int x = 2; x < w - 2; ++x) {
            const bool right = x >= w / 2, bottom = y >= h / 2;
            p.setPixel(x, y, bottom ? (right ? 0x2020C0u : 0xC0C020u) : (right ? 0x2040A0u : 0xC02020u));
        }
    return p;
}

CompositionModel model(const Picture24 &photo, const Picture24 &hair, PhotoRect at, bool soft = false)
{
    CompositionModel m;
    m.SetPhoto("foto.jpg", CompositionModel::Share(photo));
    m.SetHair({"Quenda5", "0", 1, "1.GIF"}, CompositionModel::Share(hair));
    m.SetPlacement(at);
    m.SetHairVisible(true);
    m.SetSoftEdges(soft);
    return m;
}

HairGeometry turned(double degrees)
{
    HairGeometry g;
    g.angle = degrees;
    return g;
}

// Returns the largest absolute difference over the three 8-bit channels; for example, 0x102030
// against 0x102035 gives 5.
int channelDiff(std::uint32_t a, std::uint32_t b)
{
    int worst = 0;
    for (int s = 0; s < 24; s += 8)
        worst = std::max(worst, std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF)));
    return worst;
}

} // namespace

// ---- the mapping

TEST(HairWarp, DraggedControlPointsCarryTheHairExactlyThere)
{
    HairGeometry g;
    g.offsets[5] = {0.1, -0.05};  // an inner point
    g.offsets[12] = {0.0, 0.2};   // a corner
    g.offsets[7] = {-0.15, 0.08}; // on the right edge
    const HairWarp w(g);
    // The control points sit at thirds of the unit square, indexed row by row as j*4+i. Bend must
    // carry each one to its grid place plus its own offset, to within 1e-12.
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) {
            const HairWarp::Point b = w.Bend({i / 3.0, j / 3.0});
            const HairGeometry::Offset &o = g.offsets[std::size_t(j * 4 + i)];
            EXPECT_NEAR(b.x, i / 3.0 + o.dx, 1e-12) << i << "," << j;
            EXPECT_NEAR(b.y, j / 3.0 + o.dy, 1e-12) << i << "," << j;
        }
}

TEST(HairWarp, UnbendUndoesBendAndTheFrameMappingRoundTrips)
{
    HairGeometry g;
    g.angle = 23;
    // A fixed seed keeps the run repeatable. Every one of the 16 points gets an offset of up to
    // ±0.12, on top of a 23° turn. The frame's negative top shows that a frame may reach beyond
    // the photo.
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> off(-0.12, 0.12), unit(0.0, 1.0);
    for (auto &o : g.offsets)
        o = {off(rng), off(rng)};
    const HairWarp w(g);
    const PhotoRect frame{40, -10, 300, 420};
    for (int k = 0; k < 200; ++k) {
        const HairWarp::Point p{unit(rng), unit(rng)};
        const HairWarp::Point q = w.Unbend(w.Bend(p));
        ASSERT_NEAR(q.x, p.x, 1e-6);
        ASSERT_NEAR(q.y, p.y, 1e-6);
        const HairWarp::Point r = w.FromFrame(w.ToFrame(p, frame), frame);
        ASSERT_NEAR(r.x, p.x, 1e-6);
        ASSERT_NEAR(r.y, p.y, 1e-6);
    }
}

TEST(HairWarp, TurnIsClockwiseAboutTheCentreAndBoundsFollowIt)
{
    const PhotoRect frame{100, 200, 40, 80};
    const HairWarp w(turned(90));
    // Clockwise on a screen whose y grows downwards: the top-left corner
    // goes to the top-right of the turned box.
    const HairWarp::Point tl = w.ToFrame({0, 0}, frame);
    // The frame's centre is (120, 240). The top-left corner sits at (-20, -40) from it, and a
    // clockwise quarter turn on a y-down screen carries that to (+40, -20), giving (160, 220).
    EXPECT_NEAR(tl.x, 120 + 40, 1e-9);
    EXPECT_NEAR(tl.y, 240 - 20, 1e-9);
    const PhotoRect b = w.Bounds(frame);
    // Turned 90°, the 40×80 box becomes 80×40 about the same centre, so left = 120 - 40 and top =
    // 240 - 20.
    EXPECT_NEAR(b.left, 80, 1e-9);
    EXPECT_NEAR(b.top, 220, 1e-9);
    EXPECT_NEAR(b.width, 80, 1e-9);
    EXPECT_NEAR(b.height, 40, 1e-9);
    // A bent edge's bulge is inside the bounds too.
    HairGeometry g;
    // Point 1 is on the top edge (i=1, j=0). Moving it up by 0.25 of 80 is 20 pixels; the bounds
    // must reach at least 16 of them above the frame.
    g.offsets[1] = {0, -0.25};
    const PhotoRect bent = HairWarp(g).Bounds(frame);
    EXPECT_LE(bent.top, 200 - 0.2 * 80);
}

// ---- the model

TEST(HairGeometryModel, AnglesFoldAndOffsetsAreHeldToTheGrid)
{
    CompositionModel m;
    const auto before = m.Revision();
    HairGeometry g;
    // NormalAngle folds angles into (-180, 180]: 190 becomes -170, -180 becomes 180, and 765
    // becomes 45. A dx of 0.9 is clamped to kMaxOffset, and a NaN dy becomes 0. The set counts as
    // a single revision.
    g.angle = 190;
    g.offsets[3] = {0.9, -std::nan("")};
    m.SetGeometry(g);
    EXPECT_EQ(m.Revision(), before + 1);
    EXPECT_DOUBLE_EQ(m.Geometry().angle, -170);
    EXPECT_DOUBLE_EQ(m.Geometry().offsets[3].dx, HairGeometry::kMaxOffset);
    EXPECT_DOUBLE_EQ(m.Geometry().offsets[3].dy, 0);
    m.SetGeometry(m.Geometry());
    EXPECT_EQ(m.Revision(), before + 1) << "the same geometry again is no change";
    EXPECT_DOUBLE_EQ(HairGeometry::NormalAngle(-180), 180);
    EXPECT_DOUBLE_EQ(HairGeometry::NormalAngle(720 + 45), 45);
}

TEST(HairGeometryModel, EqualityAndTextFormCarryTheGeometry)
{
    const CompositionModel plain = model(photoPicture(20, 10), quadrantHair(8, 8), {1, 1, 8, 8});
    CompositionModel m = plain;
    HairGeometry g;
    // The angle and offsets are exact binary fractions, so they can be compared with plain
    // equality after the text round trip.
    g.angle = -12.375;
    g.offsets[6] = {0.125, -0.0625};
    m.SetGeometry(g);
    CompositionModel other = plain;
    // Same angle but no offset: the models must differ, so equality looks at the offsets as well
    // as the angle.
    other.SetGeometry(turned(-12.375));
    EXPECT_FALSE(m == other);

    std::string error;
    const auto back = CompositionModel::FromJson(m.ToJson(), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->Geometry(), g);
    EXPECT_TRUE(*back == m);

    // A plain hair writes no geometry, so its text is as it always was,
    // and such a text reads back plain.
    EXPECT_EQ(plain.ToJson().find("geometria"), std::string::npos);
    const auto old = CompositionModel::FromJson(plain.ToJson(), error);
    ASSERT_TRUE(old) << error;
    EXPECT_TRUE(old->Geometry().isIdentity());
}

TEST(HairGeometryModel, ABrokenGeometryIsRefusedWithItsField)
{
    CompositionModel m = model(photoPicture(6, 4), quadrantHair(8, 8), {0, 0, 8, 8});
    m.SetGeometry(turned(30));
    const std::string good = m.ToJson();
    // Replaces one literal in the good text, checks that reading then fails, and returns the
    // error. EXPECT_NE lets the remaining cases still run if a spelling changes.
    auto broken = [&](const std::string &from, const std::string &to) {
        std::string text = good;
        const auto at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
        std::string error;
        EXPECT_FALSE(CompositionModel::FromJson(text, error)) << to;
        return error;
    };
    // The error names the full path of the field. The cases are a string, a huge number, a first
    // point of 5 (beyond kMaxOffset), and a point list one number short.
    EXPECT_NE(broken("\"angulo\":30", "\"angulo\":\"x\"").find("cabelo.geometria.angulo"), std::string::npos);
    EXPECT_NE(broken("\"angulo\":30", "\"angulo\":1e300").find("cabelo.geometria.angulo"), std::string::npos);
    EXPECT_NE(broken("\"pontos\":[0,", "\"pontos\":[5,").find("cabelo.geometria.pontos"), std::string::npos);
    EXPECT_NE(broken("\"pontos\":[0,", "\"pontos\":[").find("cabelo.geometria.pontos"), std::string::npos);
}

// ---- the drawing

TEST(ShapedHairDrawing, APlainHairDrawsExactlyAsTheUprightPath)
{
    // The turned path must not touch plain hairs: every look and view,
    // byte for byte, as drawn by the upright code alone.
    const Picture24 photo = photoPicture(90, 70);
    const Picture24 hair = quadrantHair(33, 27);
    for (bool soft : {false, true})
        for (bool nearest : {false, true})
            for (double scale : {1.0, 0.37, 2.6}) {
                CompositionModel m = model(photo, hair, {10.25, 7.5, 41.3, 30.7}, soft);
                // Only the 2.6 scale draws flipped, so the mirrored upright path is covered too.
                // The view starts at (3, 2) to exercise an offset origin.
                m.SetFlipped(scale > 2);
                m.SetGeometry(HairGeometry{});
                RenderView view{3, 2, scale, int(80 * scale), int(60 * scale), nearest};
                Picture24 expected(view.width, view.height);
                // The expected picture is built from the upright calls alone, DrawPhoto then
                // DrawHair at HairRect, and Render must match it byte for byte.
                CompositionRenderer::DrawPhoto(expected, photo, view);
                CompositionRenderer::DrawHair(expected, hair,
                                              CompositionRenderer::HairRect(m.Placement(), view),
                                              HairLook{m.Flipped(), soft, nearest});
                EXPECT_TRUE(CompositionRenderer::Render(m, view) == expected) << soft << nearest << scale;
            }
}

TEST(ShapedHairDrawing, AQuarterTurnMovesEachQuadrantClockwiseWithoutTheKey)
{
    const Picture24 photo = photoPicture(120, 120);
    const Picture24 hair = quadrantHair(60, 60);
    CompositionModel m = model(photo, hair, {30, 30, 60, 60});
    m.SetGeometry(turned(90));
    // The frame is centred at (60, 60), and each sample sits 15 pixels diagonally from the centre,
    // inside one turned quadrant.
    const Picture24 out = CompositionRenderer::Render(m, CompositionRenderer::WholePhoto(m));
    // Top-left red goes to the top-right, top-right blue to the bottom-right.
    EXPECT_EQ(out.pixel(75, 45), 0xC02020u);
    EXPECT_EQ(out.pixel(75, 75), 0x2040A0u);
    EXPECT_EQ(out.pixel(45, 75), 0x2020C0u);
    EXPECT_EQ(out.pixel(45, 45), 0xC0C020u);
    // Photo pixels always pass this check, so any failure can only come from key green that was
    // drawn or blended into the hair.
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 120; ++x) {
            const std::uint32_t v = out.pixel(x, y);
            ASSERT_GT(channelDiff(v, kKey), 60) << "key bled in at " << x << "," << y;
        }
}

TEST(ShapedHairDrawing, HalfATurnEqualsTheHairMirroredBothWays)
{
    const Picture24 photo = photoPicture(64, 64);
    Picture24 hair(21, 17);
    hair.fill(0, 255, 0);
    // The interior is a gradient with a one-pixel key border, and the mirrored copy reads each
    // pixel from (20-x, 16-y).
    for (int y = 1; y < 16; ++y)
        for (int x = 1; x < 20; ++x)
            hair.setPixel(x, y, std::uint32_t(x * 11) << 16 | std::uint32_t(y * 13) << 8 | 0x30);
    Picture24 mirrored(21, 17);
    for (int y = 0; y < 17; ++y)
        for (int x = 0; x < 21; ++x)
            mirrored.setPixel(x, y, hair.pixel(20 - x, 16 - y));
    mirrored.setPixel(0, 16, kKey); // the key is read from the bottom-left
    // Hard edges only: the feathering is worked out along the picture's own
    // rows, so it is not mirror-symmetric to the last level.
    for (bool soft : {false}) {
        const PhotoRect frame{9.5, 11.25, 37.8, 30.6};
        Picture24 a = photo, b = photo;
        const PixelRect all{0, 0, 64, 64};
        // The look is {flipped, soft, nearest}. A 180° turn of the hair is compared with the
        // unturned drawing of its point-mirrored copy, both clipped to the whole photo.
        ShapedHairDrawer::Draw(a, CompositionModel::Share(hair), frame, turned(180), {false, soft, false},
                               all);
        ShapedHairDrawer::Draw(b, CompositionModel::Share(mirrored), frame, turned(0), {false, soft, false},
                               all);
        // Rounding may tip a pixel whose centre lies exactly on the
        // outline to either side; anywhere else they agree.
        int off = 0, hairPixels = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                hairPixels += a.pixel(x, y) != photo.pixel(x, y);
                off += channelDiff(a.pixel(x, y), b.pixel(x, y)) > 1;
            }
        // More than 900 hair pixels keeps the check from passing vacuously, and at most 1% may
        // differ by more than one level.
        EXPECT_GT(hairPixels, 900);
        EXPECT_LE(off, hairPixels / 100) << soft;
    }
}

TEST(ShapedHairDrawing, NothingOutsideTheTurnedBoxIsTouched)
{
    const Picture24 photo = photoPicture(200, 160);
    const Picture24 hair = quadrantHair(50, 70);
    CompositionModel m = model(photo, hair, {60, 40, 50, 70}, true);
    HairGeometry g = turned(33);
    g.offsets[0] = {-0.2, -0.1};
    m.SetGeometry(g);
    const Picture24 out = CompositionRenderer::Render(m, CompositionRenderer::WholePhoto(m));
    // Bounds is the pixel box the turned, bent hair can touch. Outside it the photo must be
    // untouched; inside it, more than half of the 50×70 = 1750 hair pixels must change.
    const PixelRect box = ShapedHairDrawer::Bounds(m.Placement(), g);
    int changed = 0;
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 200; ++x) {
            const bool inside =
                x >= box.left && x < box.left + box.width && y >= box.top && y < box.top + box.height;
            if (!inside)
                ASSERT_EQ(out.pixel(x, y), photo.pixel(x, y)) << x << "," << y;
            else if (out.pixel(x, y) != photo.pixel(x, y))
                ++changed;
        }
    EXPECT_GT(changed, 50 * 70 / 2);
}

TEST(ShapedHairDrawing, TheScreenLayerMatchesTheDrawingOnThePhoto)
{
    // The window shows the turned hair as a premultiplied layer over the
    // photo; laid over the photo it must give the renderer's own pixels.
    const Picture24 photo = photoPicture(100, 90);
    const Picture24 hair = quadrantHair(40, 44);
    HairGeometry g = turned(-17);
    g.offsets[9] = {0.1, 0.1};
    for (bool soft : {false, true}) {
        const PhotoRect frame{20.5, 15, 52, 57};
        Picture24 drawn = photo;
        const auto shared = CompositionModel::Share(hair);
        ShapedHairDrawer::Draw(drawn, shared, frame, g, {true, soft, false}, {0, 0, 100, 90});
        const PixelRect area{10, 5, 85, 80};
        // The rows are 90 wide for an 85-wide area, which checks the stride. The buffer is
        // pre-filled so that any pixel the call leaves unwritten spoils the comparison.
        std::vector<std::uint32_t> layer(std::size_t(90) * area.height, 0xDEADBEEF);
        ShapedHairDrawer::DrawPremultiplied(layer.data(), 90, area, shared, frame, g, {true, soft, false});
        int worst = 0;
        for (int y = 0; y < area.height; ++y)
            for (int x = 0; x < area.width; ++x) {
                const std::uint32_t v = layer[std::size_t(y) * 90 + x];
                const std::uint32_t under = photo.pixel(area.left + x, area.top + y);
                // This is the premultiplied "over" rule: colour + under × (255 - a) / 255, rounded
                // and capped at 255. At a = 0 the layer's colour must itself be 0 for the photo to
                // show through unchanged.
                const std::uint32_t a = v >> 24;
                std::uint32_t over = 0;
                for (int s = 0; s < 24; s += 8) {
                    const std::uint32_t c =
                        ((v >> s) & 0xFF) + (((under >> s) & 0xFF) * (255 - a) + 127) / 255;
                    over |= std::min(255u, c) << s;
                }
                worst = std::max(worst, channelDiff(over, drawn.pixel(area.left + x, area.top + y)));
            }
        EXPECT_LE(worst, 1) << soft;
    }
}

TEST(ShapedHairDrawing, FullResolutionEqualsTheScreenDrawingScaled)
{
    // The export (whole photo at its own size) reduced to the screen's
    // scale must look like the screen: mean difference over the hair at
    // most three levels.
    const int pw = 900, ph = 700;
    const Picture24 photo = photoPicture(pw, ph);
    Picture24 hair(300, 400);
    hair.fill(0, 255, 0);
    for (int y = 10; y < 390; ++y)
        for (int x = 10; x < 290; ++x) {
            // The hair is a disc of radius 140 about (150, 180), plus two side strips below row
            // 180, textured with sine and cosine so that resampling errors show up.
            const double d = std::hypot(x - 150.0, y - 180.0);
            if (d < 140 || (y > 180 && (x < 70 || x > 230)))
                hair.setPixel(x, y,
                              std::uint32_t(90 + 60 * std::sin(x * 0.3)) << 16 |
                                  std::uint32_t(60 + 40 * std::cos(y * 0.2)) << 8 | 0x30);
        }
    for (bool soft : {false, true}) {
        CompositionModel m = model(photo, hair, {250, 120, 330, 440}, soft);
        HairGeometry g = turned(21);
        g.offsets[13] = {0.08, 0.05};
        g.offsets[2] = {-0.05, -0.06};
        m.SetGeometry(g);
        const int k = 3; // screen pixels are k x k photo pixels
        const Picture24 full = CompositionRenderer::Render(m, CompositionRenderer::WholePhoto(m));
        // The screen view is a third of the scale (300×233) with nearest sampling. The bare render
        // has no hair, and pixels equal to it are skipped as not hair.
        const Picture24 screen =
            CompositionRenderer::Render(m, RenderView{0, 0, 1.0 / k, pw / k, ph / k, true});
        const Picture24 bare =
            CompositionRenderer::RenderOriginal(m, RenderView{0, 0, 1.0 / k, pw / k, ph / k});
        double sum = 0;
        long count = 0;
        for (int y = 0; y < ph / k; ++y)
            for (int x = 0; x < pw / k; ++x) {
                if (screen.pixel(x, y) == bare.pixel(x, y))
                    continue; // not hair
                for (int s = 0; s < 24; s += 8) {
                    int acc = 0;
                    for (int j = 0; j < k; ++j)
                        for (int i = 0; i < k; ++i)
                            acc += int((full.pixel(x * k + i, y * k + j) >> s) & 0xFF);
                    // Averages each 3×3 block of the full-size render per channel and adds the
                    // distance to the matching screen pixel.
                    sum += std::abs(double(acc) / (k * k) - double((screen.pixel(x, y) >> s) & 0xFF));
                }
                ++count;
            }
        ASSERT_GT(count, 5000);
        // More than 5000 hair pixels must be compared, and the mean difference per channel may be
        // at most 3 levels.
        EXPECT_LE(sum / (3.0 * count), 3.0) << soft;
    }
}

// ---- fitting to a tilted head

TEST(TiltFit, SmallAndUnknownTiltsLeaveTheHairUpright)
{
    // A tilt is followed only when it is known and within range: 12.5 and -30 are kept, while 1.0
    // (too small), -60 (too large), NaN and unknown tilts all give 0.
    EXPECT_EQ(TiltFit::HairAngle(12.5, true), 12.5);
    EXPECT_EQ(TiltFit::HairAngle(-30, true), -30);
    EXPECT_EQ(TiltFit::HairAngle(12.5, false), 0);
    EXPECT_EQ(TiltFit::HairAngle(1.0, true), 0);
    EXPECT_EQ(TiltFit::HairAngle(-60, true), 0);
    EXPECT_EQ(TiltFit::HairAngle(std::nan(""), true), 0);
}

TEST(TiltFit, TheFacePointStaysOnTheFaceOnceTurned)
{
    const PhotoRect placed{100, 50, 300, 400};
    for (double degrees : {-40.0, -7.0, 15.0, 33.0}) {
        const double fx = 260, fy = 310; // the face's centre, off the hair's centre
        // KeepingPoint keeps the size but moves the box, so that the hair point upright over (260,
        // 310) stays there once turned. In unit terms that point is (160/300, 260/400), about
        // (0.533, 0.65).
        const PhotoRect moved = TiltFit::KeepingPoint(placed, fx, fy, degrees);
        EXPECT_EQ(moved.width, placed.width);
        EXPECT_EQ(moved.height, placed.height);
        // Where the hair's own point (the one upright over the face) lands
        // once drawn turned.
        HairGeometry g;
        g.angle = degrees;
        const HairWarp w(g);
        const HairWarp::Point unit{(fx - placed.left) / placed.width, (fy - placed.top) / placed.height};
        const HairWarp::Point p = w.ToFrame(unit, moved);
        EXPECT_NEAR(p.x, fx, 1e-9) << degrees;
        EXPECT_NEAR(p.y, fy, 1e-9) << degrees;
    }
}

TEST(TiltFit, ASymmetryRollIsFollowedOnlyWhenItClearlyShows)
{
    // Read from the face's symmetry, a few degrees are within what a parting
    // or side light gives: the hair stays upright, as with no roll at all.
    EXPECT_EQ(TiltFit::HairAngle(3.0, true, true), 0);
    EXPECT_EQ(TiltFit::HairAngle(-4.9, true, true), 0);
    EXPECT_EQ(TiltFit::HairAngle(std::nan(""), true, true), 0);
    EXPECT_EQ(TiltFit::HairAngle(7.5, true, true), 7.5);
    EXPECT_EQ(TiltFit::HairAngle(-22.5, true, true), -22.5);
    EXPECT_EQ(TiltFit::HairAngle(7.5, false, true), 0);
    EXPECT_EQ(TiltFit::HairAngle(60, true, true), 0);
    // From the eyes the small turn is kept.
    EXPECT_EQ(TiltFit::HairAngle(3.0, true, false), 3.0);
}
