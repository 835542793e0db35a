// A helper program for the single-instance tests: claims the instance named by
// its arguments (folder, program path, optional file) and prints its role. The
// running copy then prints the first file a later copy hands it and ends.
#include "platform/SingleInstance.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

namespace {
// Never outlive a test that forgot us.
constexpr int kLifetimeMs = 20000;

void Say(const QByteArray& line)
{
    std::printf("%s\n", line.constData());
    std::fflush(stdout);
}
}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3)
        return 1;
    SingleInstance instance(args.at(2), args.at(1));
    switch (instance.Claim(args.value(3))) {
    case SingleInstance::Role::GaveWay:
        Say("gave-way");
        return 0;
    case SingleInstance::Role::Blocked:
        Say("blocked");
        return 4;
    case SingleInstance::Role::First:
        break;
    }
    QObject::connect(&instance, &SingleInstance::FileRequested, &app, [&app](const QString& file) {
        Say("file:" + file.toUtf8());
        app.quit();
    });
    QTimer::singleShot(kLifetimeMs, &app, [&app] { app.exit(5); });
    Say("first");
    return app.exec();
}
