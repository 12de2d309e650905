#include "OwnHairControl.h"

#include "OwnHairMessages.h"
#include "OwnHairRun.h"
#include "OwnHairSearch.h"
#include "OwnHairView.h"

#include <QLabel>
#include <QPointer>
#include <QTimer>

OwnHairControl::OwnHairControl(QWidget *clientArea, Access access, QObject *parent)
    : QObject(parent), m_access(std::move(access))
{
    m_view = new OwnHairView(clientArea, m_access.view);
    m_run = new OwnHairRun(this);
    m_status = new QLabel(clientArea);
    m_status->setObjectName(QStringLiteral("OwnHairStatus"));
    m_status->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    m_status->setStyleSheet(
        QStringLiteral("background: rgba(255, 255, 225, 230); color: black; padding: 2px 6px;"));
    m_status->hide();
}

void OwnHairControl::status(const QString &text)
{
    if (text.isEmpty()) {
        m_status->hide();
        return;
    }
    m_status->setText(m_access.translate ? m_access.translate(text) : text);
    m_status->adjustSize();
    // Only a search long enough to be waited for is told: a quick one
    // leaves the photo as it is.
    QPointer<OwnHairRun> run(m_run);
    QPointer<QLabel> label(m_status);
    QTimer::singleShot(kShowAfterMs, m_status, [run, label] {
        if (!run || !label || !run->Running())
            return;
        label->move(4, 4);
        label->show();
        label->raise();
    });
}

bool OwnHairControl::Busy() const
{
    return m_run->Running();
}

void OwnHairControl::Want()
{
    m_wanted = true;
    Refresh();
}

void OwnHairControl::SetMarking(OwnHairMarking::Mode mode)
{
    if (mode == m_marking)
        return;
    m_marking = mode;
    if (mode != OwnHairMarking::Mode::Off)
        m_wanted = true;
    Refresh();
}

bool OwnHairControl::Stroke(const BrushStroke &stroke)
{
    const auto op = OwnHairMarking::Stroke(m_access.model(), m_marking, stroke);
    return op && m_access.apply(*op);
}

bool OwnHairControl::TakeBack()
{
    const auto op = OwnHairMarking::TakeBack(m_access.model());
    return op && m_access.apply(*op);
}

void OwnHairControl::Refresh()
{
    const CompositionModel &m = m_access.model();
    const CompositionModel::PicturePtr photo = m.CurrentPhoto();
    const OwnHairLook &own = m.OwnHair();
    const bool marking = m_marking != OwnHairMarking::Mode::Off;
    m_view->SetMatte(marking && photo && own.Searched() ? own.Matte() : nullptr);
    if (marking && photo && own.Searched()) {
        m_view->SetPatches(nullptr, nullptr);
        return;
    }
    if (!photo || photo->isNull() || !own.Searched()) {
        m_view->SetPatches(nullptr, nullptr);
        // Searched when the look needs it: a photo alone costs nothing.
        const bool needed =
            m_wanted || m.OwnShade().IsActive() ||
            (m.HideOwnHair() && m.HairVisible() && m.HairPicture() && !m.Placement().isEmpty());
        if (!photo || photo->isNull() || m_run->Running() || !needed)
            return;
        // Searched on the photo as it is now; a look of another photo (or
        // none by then) does not take it.
        const std::string file = m.PhotoFile();
        status(QString::fromUtf8(OwnHairMessages::kSearching));
        m_run->Start([file, photo] { return OwnHairSearch::Find(file, photo); },
                     [this, photo](const OwnHairLook &found) {
                         status({});
                         const CompositionModel &now = m_access.model();
                         // An unsure search is told when the stylist asks for
                         // her hair (hiding or colouring it), not over the photo.
                         if (now.CurrentPhoto() == photo && !now.OwnHair().Searched())
                             m_access.apply(CompositionOperation::OwnHair(found));
                         Refresh();
                     });
        return;
    }
    // The recolour follows each step of a shade chosen, at once.
    std::shared_ptr<const HidePatch> recoloured;
    if (m.OwnShade().IsActive() && own.HasHair())
        recoloured = own.Recoloured(photo, m.OwnShade());
    if (!m.HidesOwnHair()) {
        m_view->SetPatches(recoloured, nullptr);
        return;
    }
    if (own.HidingMade(photo)) {
        m_view->SetPatches(recoloured, own.HidingReady(photo));
        return;
    }
    // Made on a copy of the look, which shares what follows from it.
    m_view->SetPatches(recoloured, nullptr);
    if (m_run->Running())
        return;
    status(QString::fromUtf8(OwnHairMessages::kHiding));
    m_run->Start(
        [own, photo] {
            own.Hiding(photo);
            return own;
        },
        [this](const OwnHairLook &) {
            status({});
            Refresh();
        });
}
