#pragma once

#include <QString>

class QApplication;
class QWidget;

// The application's title: the executable's file name up to its first
// period, every letter after the first in lower case ("KESIT.EXE" gives
// "Kesit", "kesit" stays "kesit").
QString ApplicationTitle(const QString &executableFileName);

// Names the application after its executable, gives it the project's
// version and the skyline icon.
void SetUpApplication(QApplication &app);

// Shows the window centred on its screen.
void ShowCentred(QWidget &window);
