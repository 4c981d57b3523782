#pragma once

#include <QString>

class QApplication;

// The application's title: the executable's file name up to its first
// period, every letter after the first in lower case ("KESIT.EXE" gives
// "Kesit", "kesit" stays "kesit").
QString ApplicationTitle(const QString &executableFileName);

// Names the application after its executable and gives it the skyline icon.
void SetUpApplication(QApplication &app);
