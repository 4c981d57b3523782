#include <QApplication>
#include <QScreen>

#include "application.h"
#include "form1.h"

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    SetUpApplication(app);

    TForm1 Form1;
    if (const QScreen *screen = Form1.screen())
        Form1.move(screen->availableGeometry().center() - Form1.rect().center());
    Form1.show();
    return app.exec();
}
