#pragma once

#include <QString>

/**
 * Database passwords in the desktop's keyring (the Secret Service, KWallet
 * or the platform's own store, through Qt Keychain), never in a file of the
 * program. Each call waits for the keyring's answer; a desktop without a
 * keyring answers with nothing kept and nothing found.
 */
class KeyringPasswords
{
public:
    /** The password kept for `key` (a database address), or empty. */
    static QString Read(const QString &key);
    /** Keeps `password` for `key`; false when no keyring took it. */
    static bool Write(const QString &key, const QString &password);
    /** Forgets the password of `key` (it was refused). */
    static void Forget(const QString &key);
};
