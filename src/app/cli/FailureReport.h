// What the tool says about a failure that stops a command. Every exception a
// command can raise becomes a message and an exit code; none ends the process.
#pragma once

#include <QString>

#include <exception>

struct TFailureReport {
    int code;
    QString message;
};

// The report for an exception other than a usage error.
TFailureReport DescribeFailure(std::exception_ptr failure);
