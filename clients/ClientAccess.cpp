/*
 * Converts a signed-in person's role to and from the server's group-role names, and builds the
 * texts the window shows about who they are and what they may do.
 */
#include "ClientAccess.h"

#include "ClientMessages.h"

QString ClientAccess::GroupRole() const
{
    switch (role) {
    case Role::Owner:
        return QStringLiteral("dono");
    case Role::Professional:
        return QStringLiteral("profissional");
    case Role::Reception:
        return QStringLiteral("recepção");
    case Role::Single:
        break;
    }
    return {};
}

// The inverse of GroupRole: any other name, the empty one included, gives Single.
ClientAccess::Role ClientAccess::RoleNamed(const QString &group)
{
    if (group == QLatin1String("dono"))
        return Role::Owner;
    if (group == QLatin1String("profissional"))
        return Role::Professional;
    if (group == QStringLiteral("recepção"))
        return Role::Reception;
    return Role::Single;
}

QString ClientAccess::Describe() const
{
    if (role == Role::Single)
        return person;
    // Owner always gets the every-salon wording, while a Professional or Reception with no salons
    // gets none, e.g. "ana (recepção)".
    QString text = person + QStringLiteral(" (") + GroupRole();
    if (role == Role::Owner)
        text += QStringLiteral(", ") + QString::fromUtf8(ClientMessages::kEverySalon);
    else if (!salons.isEmpty())
        text += QStringLiteral(", ") + salons.join(QStringLiteral(", "));
    return text + QLatin1Char(')');
}

const char *ClientAccess::Summary() const
{
    switch (role) {
    case Role::Owner:
        return ClientMessages::kOwnerMay;
    case Role::Professional:
        return ClientMessages::kProfessionalMay;
    case Role::Reception:
        return ClientMessages::kReceptionMay;
    case Role::Single:
        break;
    }
    // Single leaves the switch and takes the one-salon sentence.
    return ClientMessages::kSingleMay;
}
