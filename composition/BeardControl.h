#pragma once

#include "BeardLayer.h"
#include "CompositionOperation.h"
#include "CompositionRenderer.h"
#include "FaceDetector.h"
#include "FaceLandmarks.h"

#include <QString>

#include <functional>
#include <optional>
#include <string>

class BeardView;
class QWidget;

/**
 * A look's beard: laid from a catalogue picture by the mouth and the jaw,
 * fitted again, coloured with the hair's shade, taken off. Every change is
 * an operation on the look's document; the screen shows the beard through
 * its BeardView.
 */
class BeardControl
{
public:
    struct Access
    {
        std::function<const CompositionModel &()> model;
        std::function<bool(const CompositionOperation &)> apply;
        std::function<RenderView()> view;
        /** The face the look is on, read point by point, when there is one. */
        std::function<std::optional<FaceLandmarks>()> landmarks;
    };

    static constexpr const char *kCannotRead = "Não foi possível ler o arquivo da barba.";
    static constexpr const char *kNoFace =
        "Nenhum rosto encontrado na foto: a barba não pôde ser colocada pelo rosto. Arraste-a até o lugar.";
    static constexpr const char *kUnsure =
        "O rosto da foto não foi reconhecido com segurança: a barba não pôde ser colocada pelo rosto. "
        "Arraste-a até o lugar.";
    static constexpr const char *kFitNoFace = "Nenhum rosto encontrado na foto. A barba ficou onde estava.";
    static constexpr const char *kFitUnsure =
        "O rosto da foto não foi reconhecido com segurança. A barba ficou onde estava.";
    static constexpr const char *kNoBeard = "Este look não tem barba.";

    BeardControl(QWidget *clientArea, Access access);

    BeardView *View() const { return m_view; }

    /** The beard of `file` (number `number` of `collection`'s beard folder)
     *  laid on the look, coloured like the hair. `status` receives a remark
     *  when no face placed it (untranslated). False, with the message in
     *  `status`, when the file cannot be read: the look is then as it was. */
    bool Lay(const QString &file, const std::string &collection, int number, QString &status);
    /** The beard fitted on the face again; empty on success, else the
     *  message (untranslated), the beard then where it was. */
    QString Fit();
    /** Takes the beard off; false when there is none. */
    bool Remove();
    /** The beard's place in its picture: its folder's "Rostos.ini" entry,
     *  or an estimate from the picture. */
    static FaceRect PlaceOf(const std::string &file, int number, int width, int height);

    void Refresh();

private:
    PhotoRect fitted(const BeardLayer &beard, QString &status) const;

    Access m_access;
    BeardView *m_view = nullptr;
};
