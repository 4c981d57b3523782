#include <QApplication>
#include <QStringList>

#include <cstdio>

#include "ui/application.h"
#include "ui/form1.h"

int main(int argc, char *argv[]) {
    // --help and --version answer before any window system is opened, so
    // they work without a display too.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (const auto answer = CommandLineAnswer(arguments)) {
        std::fputs(answer->toUtf8().constData(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }

    QApplication app(argc, argv);
    SetUpApplication(app);

    TForm1 Form1;
    ShowCentred(Form1);
    return app.exec();
}
