// velt: the window program. It takes no arguments but --help and --version and
// keeps no settings; its lists and velt.txt are in the working folder.

#include "app/command_line.h"
#include "os/process.h"
#include "ui/application.h"
#include "ui/main_window.h"
#include "ui/message_reporter.h"

#include <QApplication>

#include <cstdlib>
#include <optional>

namespace {

QString usage()
{
    return QStringLiteral(
        "使い方: velt [オプション]\n"
        "\n"
        "作業フォルダーの五つのリスト（itu.dat、dare1.dat、dare2.dat、doko.dat、nani.dat）から\n"
        "一つずつ言葉を選んで文（言霊）を作るウィンドウを開きます。\n"
        "表示した文は velt.txt に保存できます。\n"
        "\n"
        "オプション:\n"
        "  -h, --help    この説明を表示して終了します\n"
        "  --version     バージョンを表示して終了します\n");
}

struct Answer
{
    int status;
    QString shown; // for a message box: there was no console to print it on
};

// Before the display check and any QApplication: --help answers without a display.
std::optional<Answer> handleCommandLine(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    velt::CommandLine commandLine(QStringLiteral("velt"), usage(), velt::CommandLine::Others::Ignored);
    QString shown;
    if (!velt::standardOutputReachable())
        commandLine.setOutput([&shown](const QString &text) { shown += text; });
    if (const auto status = commandLine.handle(app.arguments()))
        return Answer{*status, shown};
    QString ignored;
    for (const QString &argument : commandLine.positional())
        ignored += QStringLiteral("「%1」").arg(argument);
    velt::printErrorLine(
        QStringLiteral("velt: 引数%1を使わずに起動します（velt はオプションのほかに引数を取りません）。").arg(ignored));
    return std::nullopt;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc > 1) {
        if (const auto answer = handleCommandLine(argc, argv)) {
            if (answer->shown.isEmpty())
                return answer->status;
            // Started from Explorer: the text goes where the user can read it.
            int qtArgc = 1;
            QApplication app(qtArgc, argv);
            velt::setUpApplication();
            velt::MessageBoxReporter().report(answer->shown.trimmed(), nullptr);
            return answer->status;
        }
    }
    if (const QString problem = velt::missingDisplay(); !problem.isEmpty()) {
        velt::printErrorLine(problem);
        return 1;
    }
    if (!velt::codePage932Available(QStringLiteral("velt")))
        return 1;
    velt::keepFreedMemoryForReuse();
    // A named display that cannot be reached is found out only here, and Qt
    // ends the program in English (after its plugin's warnings): say it in Japanese.
    static const QtMessageHandler qtHandler = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext &context, const QString &message) {
            if (type != QtFatalMsg) {
                if (!context.category || qstrncmp(context.category, "qt.qpa.", 7) != 0)
                    qtHandler(type, context, message);
                return;
            }
            velt::printErrorLine(velt::unreachableDisplay());
            std::_Exit(1);
        });
    // Qt's own options (-platform...) are set aside: nothing changes how the window starts.
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    qInstallMessageHandler(qtHandler);
    velt::setUpApplication();
    auto *window = new velt::MainWindow;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->centreWhenShown();
    // Normal, at its fixed size, also where the platform would fill the
    // screen with a program's first window (a browser page).
    window->showNormal();
    return app.exec();
}
