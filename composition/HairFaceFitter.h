#pragma once

#include "FaceDetector.h"
#include "FaceLandmarks.h"

#include <QString>

#include <optional>

class TF_FILHO;

/**
 * Fitting a composition's hair to the face on its photo, and recording an
 * operator's placement as the hair's face place. Works on the composition's
 * own state: the photo in Image1, the overlay Image2, the natural-size master
 * ImageAux2 and the category folder's face file.
 */
class HairFaceFitter
{
public:
    /** Empty on success, else the message for the user (untranslated); the
     *  hair is then where it was. `notice`, when given, receives a remark on
     *  a fit that was made (a turned head, the finer reading off), else is
     *  left empty. */
    static QString FitToFace(TF_FILHO *composition, QString *notice = nullptr);
    /** The fit on the photo's next face, smaller than the one the look is
     *  on (after the smallest, the largest again): for a photo of several
     *  people. Empty on success, else the message (untranslated), the look
     *  then as it was. */
    static QString FitToNextFace(TF_FILHO *composition, QString *notice = nullptr);
    /** Empty on success, else the message (untranslated); `file` then names
     *  the face file that could not be written, if that was the trouble. */
    static QString RecordPlacement(TF_FILHO *composition, QString *file = nullptr);

    /** The face on the composition's photo (searched once per picture). */
    static std::optional<FaceFound> PhotoFace(TF_FILHO *composition);
    /** The face place of the composition's hair: its file entry, or the
     *  estimate from the hair's shape; in the master's natural pixels. */
    static FaceRect HairFace(TF_FILHO *composition, bool *fromFile = nullptr);
    /** Face file of the composition's category folder (may not exist yet). */
    static QString FacesFilePath(TF_FILHO *composition);

    /** The landmarks of the face the look is on, when the model is there
     *  and a face is found (searched once per picture). */
    static std::optional<FaceLandmarks> PhotoLandmarks(TF_FILHO *composition);

    static constexpr const char *kNoFace = "Nenhum rosto encontrado na foto.";
    static constexpr const char *kUnsure =
        "O rosto da foto não foi reconhecido com segurança. O cabelo ficou onde estava.";
    static constexpr const char *kTurnedHead =
        "A cabeça está virada para o lado ou para cima/baixo: o ajuste pode ficar impreciso.";
    static constexpr const char *kFineReadingOff =
        "A leitura fina do rosto está desligada (o arquivo do modelo de pontos do rosto não foi "
        "encontrado). O ajuste usa a busca simples.";
    static constexpr const char *kOneFace = "Só um rosto foi encontrado na foto.";
    static constexpr const char *kNextFaceNeedsReading =
        "Outro rosto só pode ser escolhido com a leitura fina do rosto, que está desligada (o arquivo do "
        "modelo de pontos do rosto não foi encontrado).";
    static constexpr const char *kCannotWrite = "Não foi possível gravar o ajuste do rosto.";
};
