/*
 * A QLabel that takes its object name and caption when constructed.
 */
#include "TLabel.h"

TLabel::TLabel(const QString &name, const QString &caption, QWidget *parent) : QLabel(caption, parent)
{
    setObjectName(name);
}
