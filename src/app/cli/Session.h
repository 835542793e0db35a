// An open database for one command: the kernel, the file held through the
// same DatabaseFile as the windows hold it (a writer locks it, saves replace it
// safely), the password asked through the kernel's callback, and every failure
// turned into the tool's exit codes.
#pragma once

#include "document/TMFacade.h"
#include "kernel/Prompt.h"

#include <QString>

#include <memory>

class TInvocation;

// The kernel's questions are answered yes (each command is the user's explicit
// request); its messages are kept for standard error.
class TCliPrompt : public IPrompt {
public:
    QStringList Messages;

    bool Confirm(const QString&) override { return true; }
    void Inform(const QString& message) override { Messages.append(message); }
};

class TSession {
public:
    enum class Access {
        Read,   // no lock, never written: others may write meanwhile
        Write,  // locked against other writers for the whole command
        Create,  // a new database, which takes its name at its first save and only while the name is free
    };

    // Opens and loads the invocation's database; raises ECliError with exit
    // code 2 when it cannot be opened or read and 3 for a wrong or missing password.
    TSession(TInvocation& invocation, Access access);
    ~TSession();
    TSession(const TSession&) = delete;
    TSession& operator=(const TSession&) = delete;

    TTMFacade& Kernel() { return *m_kernel; }
    TCliPrompt& Prompt() { return m_prompt; }
    const QString& Path() const { return m_path; }
    // The format version the file had when opened; -1 for an empty file.
    qint32 LoadedVersion() const { return m_kernel->LoadedVersion(); }

    // Writes the whole database; raises ECliError (exit code 2) when that fails,
    // and the file then keeps its previous contents.
    void Save();

    // The process ends right after the command (main leaves through _Exit):
    // the sessions then leave their databases to the operating system instead
    // of freeing every task one by one, which takes a noticeable part of a
    // command on a large database. The file and its lock go with the process.
    static void EndWithProcess(bool on);

private:
    void Open(Access access);
    void Load();

    TInvocation& m_invocation;
    QString m_path;
    TCliPrompt m_prompt;
    std::unique_ptr<TTMFacade> m_kernel;
    bool m_passwordMissing = false;
};
