// The program `vantiro`: the application over the files given on the command line, one window each, or
// one untitled window without any. While the user's program runs (on this display, with these settings), a
// later launch hands its files over to it and ends.
#include "Vantiro/App/FirstFrameExit.hpp"
#include "Vantiro/App/ProgramInstance.hpp"
#include "Vantiro/App/VantiroApp.hpp"
#include "Vantiro/DocumentManager/DocumentPath.hpp"

#include <QApplication>

#include <chrono>
#include <csignal>
#include <optional>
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

    // Long enough for a program that is busy opening a large document to come to its event loop.
    constexpr std::chrono::milliseconds handOverWait{3000};
    std::unique_ptr<vantiro::ProgramInstanceServer> instance;
    if (const std::optional<vantiro::ProgramInstanceAddress> address =
            vantiro::ProgramInstance::addressOfThisProcess(arguments)) {
        instance = vantiro::ProgramInstanceServer::claim(*address);
        if (!instance) {
            std::vector<std::string> paths;
            for (const std::string& file : vantiro::LaunchArguments::parse(arguments).files)
                paths.push_back(vantiro::canonicalDocumentPath(file));
            if (vantiro::ProgramInstance::handOver(*address, paths, handOverWait) ==
                vantiro::ProgramInstance::HandOver::delivered)
                return 0;
        }
    }

    vantiro::VantiroApp app(std::move(arguments));
    if (instance)
        instance->setReceiver([&app](std::vector<std::string> paths) { app.receiveLaunch(paths); });
    app.finishLaunching();
    if (const std::optional<vantiro::FirstFrameExit::Frame> frame = vantiro::FirstFrameExit::requested())
        for (vantiro::DocumentView* view : app.views())
            vantiro::FirstFrameExit::install(*view->canvas(), [view, frame] {
                return *frame == vantiro::FirstFrameExit::Frame::window || !view->isLoading();
            });
    return QApplication::exec();
}
