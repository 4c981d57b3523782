#pragma once

#include <QWidget>

#include <array>
#include <functional>
#include <string>

#include "run/section_result.h"

class QAction;
class QFrame;
class QMenu;
class QLabel;
class QLineEdit;
class QPushButton;

// The program's one window: eleven input fields, two result fields, OK and
// Close. It reads the field texts, calls the calculation and shows texts; it
// holds no arithmetic of its own.
class TForm1 : public QWidget {
    Q_OBJECT

  public:
    explicit TForm1(QWidget *parent = nullptr);

    // Controls, named as in the window's design (also their objectName).
    QFrame *Bevel1, *Bevel2, *Bevel3, *Bevel4;
    QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7, *Label8, *Label9,
        *Label10, *Label11, *Label12, *Label13;
    QLineEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5, *Edit6, *Edit7, *Edit8, *Edit9, *Edit10,
        *Edit11, *Edit12, *Edit13;
    QPushButton *BitBtn1, *BitBtn2;
    // "Hesap raporu (PDF)…" (Ctrl+P): the calculation sheet of the last
    // successful calculation; disabled until there is one.
    QAction *ReportAction;

    // Where the sheet is saved: by default the user picks a file in a
    // dialog; returns an empty name when the user cancels.
    void SetReportFileChooser(std::function<QString()> chooser);

    // The context menu of a result field: the field's own entries, then
    // the calculation sheet.
    QMenu *ResultContextMenu(QLineEdit *field);

  public slots:
    void BitBtn1Click(); // OK: read the fields, run the design, show Ast and Asb
    void BitBtn2Click(); // Close
    void SaveReport();   // asks for a file and writes the sheet

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void FormCreate();
    // Key filter of Edit1 ... Edit11 and of the window. Returns true when
    // the key was swallowed.
    bool Edit1KeyPress(QObject *target, class QKeyEvent *event);
    void BuildControls();
    void MoveFocusToNextField();
    // Writes a result text so that its first characters are on show.
    void ShowResult(QLineEdit *field, const std::string &text);
    // Edit1 ... Edit11, in the order the run takes their values.
    std::array<QLineEdit *, 11> InputFields() const;

    kesit::SectionResult lastResult_; // of the last successful calculation
    std::function<QString()> chooseReportFile_;
};
