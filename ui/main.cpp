#include <QApplication>

#include "application.h"
#include "form1.h"

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    SetUpApplication(app);

    TForm1 Form1;
    ShowCentred(Form1);
    return app.exec();
}
