/*
 * Reads the face in the active composition's photo and names its shape from a table of shapes. The
 * table comes from a file in the composition's app directory, or from built-in defaults. ShapeOf
 * and ReadingOf never block: the stylist's stored choice comes first, and they give empty while
 * the landmark model is not Ready or the photo is still decoding. Open waits for the model under a
 * busy cursor and shows a message for each way the reading can fail. It reports unreadable table
 * lines, then runs a modal dialog whose choice is written back to the composition.
 */
#include "VisagismoCommand.h"

#include "BusyCursor.h"
#include "FaceFile.h"
#include "FaceMeasures.h"
#include "FaceShapeTable.h"
#include "HairFaceFitter.h"
#include "LandmarkModel.h"
#include "MainWindowHost.h"
#include "TF_FILHO.h"
#include "TF_VISAGISMO.h"
#include "TImageView.h"

#include <QFile>
#include <QMainWindow>
#include <QPointer>

namespace {

// The defaults are used whenever the text comes back empty, so an empty file counts the same as no
// file. Otherwise Parse takes the text and may report unreadable lines into problems. ShapeOf and
// ReadingOf pass null there, and only Open shows them.
FaceShapeTable salonTable(TF_FILHO *c, std::string *problems)
{
    // The salon's own table when it has one; a missing file is no fault.
    std::string text;
    const QString path = c->AppDirectory() + QString::fromLatin1(FaceShapeTable::kFileName);
    // encodeName turns the path into the local file-name encoding before it goes to the
    // std::string reader.
    FaceFile::Read(QFile::encodeName(path).toStdString(), text);
    return text.empty() ? FaceShapeTable::Defaults() : FaceShapeTable::Parse(text, problems);
}

} // namespace

std::string VisagismoCommand::ShapeOf(TF_FILHO *c)
{
    if (!c)
        return {};
    // The look as it stands, without waiting for a photo still decoded in
    // the background: asked whenever a window comes forward.
    const std::string &chosen = c->Document().Model().FaceShape();
    // A stored choice answers even when the landmark model never loaded.
    if (!chosen.empty())
        return chosen;
    if (LandmarkModel::Shared().CurrentState() != LandmarkModel::State::Ready ||
        c->PhotoView()->PictureDecoding())
        return {};
    const auto face = HairFaceFitter::PhotoLandmarks(c);
    if (!face || face->confidence < FaceLandmarks::kConfident)
        return {};
    // The table is read from disk afresh on each call, so edits to the file show up on the next
    // call.
    return salonTable(c, nullptr).Classify(FaceMeasures::Of(*face)).key;
}

std::string VisagismoCommand::ReadingOf(TF_FILHO *c)
{
    const std::string key = ShapeOf(c);
    if (key.empty())
        return {};
    const FaceShapeTable table = salonTable(c, nullptr);
    const FaceShapeRule *rule = table.Find(key);
    // A stored key that the current table does not hold, such as one chosen under another table,
    // reads as empty.
    if (!rule)
        return {};
    // With name "Oval" and empty advice the result is "Oval"; with advice "x" it is "Oval: x".
    return rule->advice.empty() ? rule->name : rule->name + ": " + rule->advice;
}

void VisagismoCommand::Open(MainWindowHost &w)
{
    TF_FILHO *c = w.ActiveComposition();
    const QString caption = QStringLiteral("QUENDA");
    if (!c) {
        w.ShowMessage(QString::fromUtf8(kNoPhoto), caption);
        return;
    }
    std::optional<FaceLandmarks> face;
    {
        // The busy cursor lasts only for the wait, so it is gone before any message box appears.
        BusyCursor busy;
        if (LandmarkModel::Shared().Wait())
            face = HairFaceFitter::PhotoLandmarks(c);
    }
    // Tested before the face, so a model that failed to load is reported as such and not as a
    // missing face.
    if (LandmarkModel::Shared().CurrentState() != LandmarkModel::State::Ready) {
        w.ShowMessage(QString::fromUtf8(HairFaceFitter::kFineReadingOff), caption);
        return;
    }
    if (!face) {
        w.ShowMessage(QString::fromUtf8(HairFaceFitter::kNoFace), caption);
        return;
    }
    if (face->confidence < FaceLandmarks::kConfident) {
        w.ShowMessage(QString::fromUtf8(HairFaceFitter::kUnsure), caption);
        return;
    }
    std::string problems;
    const FaceShapeTable table = salonTable(c, &problems);
    const QString path = c->AppDirectory() + QString::fromLatin1(FaceShapeTable::kFileName);
    // Problems are only shown; the dialog still opens with the lines that did parse.
    if (!problems.empty())
        w.ShowFileMessage(QString::fromUtf8(kTableProblems) + QLatin1Char('\n') +
                              QString::fromStdString(problems),
                          path, caption);
    // If the composition is closed before a shape is chosen, the callback does nothing.
    QPointer<TF_FILHO> target(c);
    TF_VISAGISMO dialog(
        c->Photo(), *face, table, c->Model().FaceShape(),
        [target](const std::string &key) {
            if (target)
                target->SetFaceShape(key);
        },
        [&w](const QString &t) { return w.TranslateText(t); }, &w.Frame());
    dialog.exec();
}
