/*
 * Wraps each keyring request in a Qt Keychain job under one service name and blocks in a local
 * event loop until the job finishes; a failure reads as empty or false.
 */
#include "KeyringPasswords.h"

#include <QEventLoop>
#include <qt6keychain/keychain.h>

namespace {
const QString kService = QStringLiteral("Quenda - banco de dados de clientes");

/** Runs `job` to its end; true when it succeeded. */
bool finish(QKeychain::Job &job)
{
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    // The job lives on the caller's stack, so it must not delete itself when it finishes.
    job.setAutoDelete(false);
    job.start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return job.error() == QKeychain::NoError;
}
} // namespace

QString KeyringPasswords::Read(const QString &key)
{
    QKeychain::ReadPasswordJob job(kService);
    job.setKey(key);
    return finish(job) ? job.textData() : QString();
}

bool KeyringPasswords::Write(const QString &key, const QString &password)
{
    QKeychain::WritePasswordJob job(kService);
    job.setKey(key);
    job.setTextData(password);
    return finish(job);
}

void KeyringPasswords::Forget(const QString &key)
{
    QKeychain::DeletePasswordJob job(kService);
    job.setKey(key);
    finish(job);
}
