/*
 * Sorts a caught exception by type, by rethrowing it into a ladder of handlers, and gives back the
 * exit code and message for it.
 */
#include "cli/FailureReport.h"

#include "base/KernelErrors.h"
#include "cli/CliError.h"

#include <QCoreApplication>

#include <new>

TFailureReport DescribeFailure(std::exception_ptr failure)
{
    try {
        // The handlers are tried from top to bottom, so bad_alloc must stay above its base
        // std::exception. The pointer must hold an exception: rethrowing a null one is undefined.
        std::rethrow_exception(failure);
    } catch (const ECliError& error) {
        return {error.Code(), error.Message()};
    } catch (const EKernelError& error) {
        // Mail, upload, read and write failures carry the text the user is shown.
        return {ExitCode::File, QString::fromStdString(error.what())};
    } catch (const std::bad_alloc&) {
        return {ExitCode::File, QCoreApplication::translate("CliRunner", "out of memory")};
    } catch (const std::exception& error) {
        return {ExitCode::File, QCoreApplication::translate("CliRunner", "unexpected failure: %1").arg(QString::fromStdString(error.what()))};
    } catch (...) {
        return {ExitCode::File, QCoreApplication::translate("CliRunner", "unexpected failure of an unknown kind")};
    }
}
