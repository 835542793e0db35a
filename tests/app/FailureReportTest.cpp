/*
 * Hands DescribeFailure one stored exception after another and compares the exit code and message
 * of the report it returns. The program's own errors are expected to keep their text word for
 * word, other standard exceptions get a prefix before their what() text, and bad_alloc and a value
 * of a foreign type get fixed wording.
 */
#include "base/KernelErrors.h"
#include "cli/CliError.h"
#include "cli/FailureReport.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

// Every kind of exception a command may raise ends in a message and an exit
// code; the process is never terminated by one.
TEST(FailureReport, EveryKindOfExceptionGetsAMessageAndAnExitCode)
{
    struct Case {
        const char* name;
        // The pointer hides the type of what it holds, so unrelated classes and even a plain int
        // fit in one table.
        std::exception_ptr failure;
        int code;
        QString message;
    };
    const Case cases[] = {
        {"usage", std::make_exception_ptr(ECliError(ExitCode::Usage, QStringLiteral("no such option"))),
         ExitCode::Usage, QStringLiteral("no such option")},
        {"publishing", std::make_exception_ptr(EPublishError(QStringLiteral("The network library could not be initialised."))),
         ExitCode::File, QStringLiteral("The network library could not be initialised.")},
        {"reading", std::make_exception_ptr(EReadError("Error while reading file.")), ExitCode::File,
         QStringLiteral("Error while reading file.")},
        {"memory", std::make_exception_ptr(std::bad_alloc()), ExitCode::File, QStringLiteral("out of memory")},
        {"standard", std::make_exception_ptr(std::runtime_error("no network library")), ExitCode::File,
         QStringLiteral("unexpected failure: no network library")},
        {"logic", std::make_exception_ptr(std::out_of_range("index 7")), ExitCode::File,
         QStringLiteral("unexpected failure: index 7")},
        {"foreign", std::make_exception_ptr(42), ExitCode::File,
         QStringLiteral("unexpected failure of an unknown kind")},
    };
    for (const Case& c : cases) {
        const TFailureReport report = DescribeFailure(c.failure);
        EXPECT_EQ(report.code, c.code) << c.name;
        EXPECT_EQ(report.message, c.message) << c.name;
    }
    // The table names the constant, so a renumbered File could pass every case; this ties it to
    // the number 2.
    EXPECT_EQ(ExitCode::File, 2);
}
