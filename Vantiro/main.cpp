// The program `vantiro`: the application over the files given on the command line. The document window
// arrives with the canvas; until then the program reads its launch arguments and drawing defaults and ends.

#include "Vantiro/Application/LaunchArguments.hpp"
#include "Vantiro/Defaults/SharedDrawingDefaultsStore.hpp"

#include <QApplication>

#include <csignal>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    // A save that grows a file past the process's file-size limit must fail with EFBIG and be reported,
    // not end the program with the document unsaved.
    std::signal(SIGXFSZ, SIG_IGN);

    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Vantiro"));
    QApplication::setApplicationName(QStringLiteral("Vantiro"));

    std::vector<std::string> arguments;
    for (const QString& argument : QApplication::arguments().mid(1))
        arguments.push_back(argument.toStdString());
    const vantiro::LaunchArguments launch = vantiro::LaunchArguments::parse(arguments);
    const auto drawingDefaults =
        vantiro::SharedDrawingDefaultsStore::makeFromLaunchArguments(launch.arguments);
    return 0;
}
