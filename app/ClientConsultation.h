#pragma once

#include "ClientStatus.h"
#include "ConsultationRecord.h"

#include <QByteArray>
#include <QList>

class CompositionModel;
class MainWindowHost;

/**
 * A consultation as the client history keeps it, made from the open
 * compositions: the consultation file's bytes and a small JPEG of each
 * composition as drawn (its look), in the order of the Janela menu.
 */
class ClientConsultation
{
public:
    /** Longest side of a look's picture, in pixels. */
    static constexpr int kLookSide = 240;

    /** The open compositions of `host` as a consultation; Invalid when
     *  none is open, Failed when the file could not be made. */
    static ClientStatus FromWindows(MainWindowHost &host, ConsultationRecord &consultation);
    /** One composition drawn whole, fitted into kLookSide, as JPEG bytes. */
    static QByteArray Look(const CompositionModel &model);
};
