#pragma once

#include "OwnHairLook.h"

#include <QObject>

#include <functional>

/**
 * A search of her own hair (or the making of what hides it) on a thread
 * of the pool, its result handed back on the user interface's thread.
 * One at a time: starting another while one runs is refused. A run whose
 * owner is gone by the time it ends is dropped.
 */
class OwnHairRun : public QObject
{
    Q_OBJECT

public:
    using Job = std::function<OwnHairLook()>;
    using Done = std::function<void(const OwnHairLook &)>;

    explicit OwnHairRun(QObject *parent = nullptr) : QObject(parent) {}

    bool Running() const { return m_running; }
    /** False when one is running already. */
    bool Start(Job job, Done done);

private:
    bool m_running = false;
};
