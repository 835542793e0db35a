// tarvo passwd FILE [--clear]: protects the database with a new password, read
// twice from standard input, or removes the protection. Passwords follow the
// rules of the windows' password boxes (lower case, at most 15 characters), so
// that a database protected here can still be opened there.
#include "cli/CliError.h"
#include "cli/Commands.h"
#include "cli/Session.h"

#include <QCoreApplication>

namespace {

constexpr int kMaxPasswordLength = 15;

QString NewPassword(TInvocation& invocation)
{
    const std::optional<QString> first =
        invocation.ReadSecretLine(QCoreApplication::translate("CmdPasswd", "New password: "));
    const std::optional<QString> second =
        first ? invocation.ReadSecretLine(QCoreApplication::translate("CmdPasswd", "Retype the new password: ")) : std::nullopt;
    if (!first || !second)
        throw InputError(QCoreApplication::translate("CmdPasswd", "Invalid Password: give the new password twice on standard input, one line each."));
    const QString password = first->toLower();
    if (password.isEmpty())
        throw InputError(QCoreApplication::translate("CmdPasswd", "Invalid Password: the new password is empty."));
    if (password != second->toLower())
        throw InputError(QCoreApplication::translate("CmdPasswd", "Invalid Password: the two entries differ."));
    if (password.size() > kMaxPasswordLength)
        throw InputError(QCoreApplication::translate("CmdPasswd", "Invalid Password: at most %1 characters.").arg(kMaxPasswordLength));
    return password;
}

int RunPasswd(TInvocation& invocation)
{
    const bool clear = invocation.Args().Has(QStringLiteral("clear"));
    // With --password-stdin the current password is the first line, whether or
    // not the file turns out to need it, so the new one always follows it.
    invocation.Password();
    const QString password = clear ? QString() : NewPassword(invocation);
    TSession session(invocation, TSession::Access::Write);
    TTMFacade& kernel = session.Kernel();
    if (clear && !kernel.PasswordProtected())
        throw InputError(QCoreApplication::translate("CmdPasswd", "%1 has no password; nothing was changed.").arg(session.Path()));
    kernel.SetPasswordProtected(!clear);
    kernel.SetDatabasePassword(password);
    session.Save();
    invocation.Confirm(clear ? QCoreApplication::translate("CmdPasswd", "Removed the password of %1.").arg(session.Path())
                             : QCoreApplication::translate("CmdPasswd", "Set a new password for %1.").arg(session.Path()));
    return 0;
}

}  // namespace

TCommandInfo PasswdCommand()
{
    return {QStringLiteral("passwd"), QStringLiteral("FILE [--clear]"),
            QStringLiteral("Set a new password (typed twice without echo on a terminal; else two lines of standard "
                           "input, after the current one when --password-stdin gives it) or --clear the protection."),
            WithPasswordOptions({FlagOption(QStringLiteral("clear"), QStringLiteral("remove the password protection"))}),
            1, 1, &RunPasswd};
}
