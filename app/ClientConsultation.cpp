/*
 * Turns the host's open composition windows into a ConsultationRecord for a client's history.
 * FromWindows drops windows whose photo is lost, copies each remaining model into a
 * ConsultationDocument, and draws each one through Look into a small JPEG. It then encodes the
 * document with ConsultationFile and fills the record's file, time and chosen look.
 */
#include "ClientConsultation.h"

#include "CompositionRenderer.h"
#include "ConsultationFile.h"
#include "MainWindowHost.h"
#include "PictureImage.h"
#include "TF_FILHO.h"

#include <QBuffer>
#include <QImage>

#ifndef QUENDA_VERSION
#define QUENDA_VERSION "0"
#endif

namespace ClientConsultationMessages {
inline constexpr const char *kNothingOpen = "Abra uma composição para guardá-la no histórico do cliente.";
inline constexpr const char *kCannotMake = "Não foi possível preparar a consulta para guardar.";
} // namespace ClientConsultationMessages

QByteArray ClientConsultation::Look(const CompositionModel &model)
{
    // Fitted gives a size inside a kLookSide by kLookSide square, so the longer side of the
    // drawing is at most 240 pixels.
    const Picture24 drawn =
        CompositionRenderer::Render(model, CompositionRenderer::Fitted(model, kLookSide, kLookSide));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The picture is saved as JPEG at quality 85 into the in-memory buffer, so the bytes never
    // touch a file.
    PictureImage::ToQImage(drawn).save(&buffer, "JPG", 85);
    return bytes;
}

ClientStatus ClientConsultation::FromWindows(MainWindowHost &host, ConsultationRecord &consultation)
{
    QList<TF_FILHO *> windows = host.Compositions();
    // Lost-photo windows are removed before the empty check, so a host whose only windows have
    // lost photos gets the nothing-open error.
    windows.removeIf([](TF_FILHO *c) { return c->PhotoLost(); });
    if (windows.isEmpty())
        return ClientStatus::Error(ClientStatus::Code::Invalid, ClientConsultationMessages::kNothingOpen);
    ConsultationDocument document;
    document.programVersion = QUENDA_VERSION;
    // Looks are cleared first so that a reused record does not keep old pictures, and looks[i]
    // always matches compositions[i].
    consultation.looks.clear();
    for (int i = 0; i < windows.size(); ++i) {
        const CompositionModel &model = windows[i]->Model();
        document.compositions.push_back({model, {}});
        // The index counts only the kept windows, so if the active one was dropped, active keeps
        // the document's default.
        if (windows[i] == host.ActiveComposition())
            document.active = i;
        consultation.looks << Look(model);
    }
    std::vector<std::uint8_t> bytes;
    const ConsultationFile::Result written = ConsultationFile::Encode(document, bytes);
    if (!written)
        return ClientStatus::Error(ClientStatus::Code::Failed, ClientConsultationMessages::kCannotMake,
                                   QString::fromStdString(written.error));
    consultation.file = QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));
    consultation.takenAt = QDateTime::currentDateTime();
    // chosenLook uses the same index as document.active, so it picks out the matching entry in
    // looks.
    consultation.chosenLook = document.active;
    return ClientStatus::Success();
}
