// The program `vantiro`: the application over the files given on the command line, one window each, or
// one untitled window without any.
#include "Vantiro/App/FirstFrameExit.hpp"
#include "Vantiro/App/VantiroApp.hpp"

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
    // The document manager ends the program when its last document has closed.
    QApplication::setQuitOnLastWindowClosed(false);

    std::vector<std::string> arguments;
    for (const QString& argument : QApplication::arguments().mid(1))
        arguments.push_back(argument.toStdString());
    vantiro::VantiroApp app(std::move(arguments));
    app.finishLaunching();
    if (vantiro::FirstFrameExit::isRequested())
        for (vantiro::DocumentView* view : app.views())
            vantiro::FirstFrameExit::install(*view->canvas());
    return QApplication::exec();
}
