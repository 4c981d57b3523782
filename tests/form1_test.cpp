// The window driven as a person would: real key and mouse events on the
// offscreen platform. Modal boxes are found and closed from the test itself.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolTip>
#include <QtTest>

#include <functional>
#include <memory>

#include "ui/application.h"
#include "ui/form1.h"

namespace {

// What ExpectModal copied from a message box before closing it. The test keeps it on its own stack
// and compares afterwards; a box that never opened leaves the defaults (no icon, 0 buttons, empty
// texts), so the comparisons fail.
struct SeenBox {
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
    QString buttonText;
};

} // namespace

// QtTest runs each private slot as a test, calling init before it and cleanup after it, and once
// per row where a slot of the same name ending in _data supplies rows. Every test therefore starts
// from a new window with the startup values and cannot lean on what an earlier one typed. A new
// test has to be declared among these slots to run.
class Form1Test : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void startup_texts();
    void controls_have_their_names_places_and_sizes();
    void window_is_fixed_with_close_box_only();
    void tab_order_and_focus_policies();
    void accessible_names_come_from_labels();
    void button_images_have_normal_and_disabled_pictures();
    void enter_moves_focus_after_the_key_is_handled();
    void enter_follows_tab_order_and_wraps();
    void enter_never_starts_the_calculation();
    void result_fields_have_no_key_filter();
    void comma_typed_becomes_period();
    void pasted_comma_is_read_as_the_field_holds_it();
    void ok_right_after_start_warns_and_keeps_results();
    void ok_on_typical_section_shows_results();
    void fault_shows_error_box_and_keeps_results_data();
    void fault_shows_error_box_and_keeps_results();
    void close_ends_the_program();
    void application_title_and_version();
    void wide_result_shows_its_first_characters_data();
    void wide_result_shows_its_first_characters();
    void texts_stay_black_under_a_dark_theme();
    void framed_window_is_centred();
    void typing_at_start_replaces_the_startup_value();
    void f9_presses_ok();
    void report_waits_for_a_calculation();
    void ctrl_p_saves_the_sheet_of_the_last_calculation();
    void context_menu_saves_the_sheet();
    void report_name_gets_pdf_and_the_write_is_shown();
    void qt_texts_are_turkish_but_boxes_keep_ok();

  private:
    // Arms a check of the next modal box: it is read, then closed with OK.
    void ExpectModal(SeenBox *seen);
    void TypeSection(const QStringList &fields);
    void ClickOk() { QTest::mouseClick(form->BitBtn1, Qt::LeftButton); }
    QList<QLineEdit *> Inputs() const;

    // Made in init and destroyed in cleanup. Timers that a test parents to it, such as
    // ExpectModal's, go with it.
    std::unique_ptr<TForm1> form;
    // Lives as long as the test object, across many windows, so init has to clear its old
    // connection before making a new one.
    QTimer watchdog;
    // True from ExpectModal until its box has been read. While it is false the watchdog closes
    // whatever modal widget it finds.
    bool expectingModal = false;
    // Title and text of a box the watchdog had to close. It is only recorded there; cleanup turns
    // it into a failure.
    QString unexpectedModal;
};

void Form1Test::init() {
    form = std::make_unique<TForm1>();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    // Key events go to the focus widget in many tests, and activation arrives through the event
    // loop, so init waits here until Edit1 really has the focus.
    form->activateWindow();
    form->Edit1->setFocus();
    QTRY_VERIFY(form->Edit1->hasFocus());

    // A box nobody asked for must fail the test, not block it forever in
    // its nested event loop.
    unexpectedModal.clear();
    expectingModal = false;
    watchdog.setInterval(50);
    // Without this, each test would add one more connection to the same timer, and the check below
    // would run several times per tick.
    QObject::disconnect(&watchdog, nullptr, nullptr, nullptr);
    connect(&watchdog, &QTimer::timeout, this, [this] {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && !expectingModal) {
            if (auto *box = qobject_cast<QMessageBox *>(modal))
                unexpectedModal = box->windowTitle() + QLatin1String(": ") + box->text();
            else
                unexpectedModal = modal->objectName();
            // Closing the box ends its nested loop, so the call that opened it returns and the
            // test can run on to cleanup, where the failure is reported.
            modal->close();
        }
    });
    watchdog.start();
}

// The check comes last because QVERIFY2 returns from the function when it fails; the timer must
// already be stopped and the window gone by then.
void Form1Test::cleanup() {
    watchdog.stop();
    form.reset();
    QVERIFY2(unexpectedModal.isEmpty(), qPrintable("unexpected modal box " + unexpectedModal));
}

// Call this before the action that opens the box. A click on OK does not return until the box is
// closed, so the reading and closing happen inside that call, from a timer served by the box's own
// event loop. `seen` is written later through the pointer and must stay alive until then.
void Form1Test::ExpectModal(SeenBox *seen) {
    expectingModal = true;
    // The box may open later than the next event (F9 animates the click
    // first), so keep looking until it is there.
    auto *poll = new QTimer(form.get()); // gone with the window at cleanup
    poll->setInterval(10);
    connect(poll, &QTimer::timeout, this, [this, seen, poll] {
        // The cast gives null both when no modal widget is open and when the open one is not a
        // message box; either way the next tick looks again. There is no time limit here: if no
        // box comes, the timer goes on until the window is destroyed.
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        // Not a plain delete: this lambda is running from the timer's own signal, so the timer and
        // the captured values must outlast the call.
        poll->deleteLater();
        seen->caption = box->windowTitle();
        seen->text = box->text();
        seen->icon = box->icon();
        seen->buttons = box->buttons().size();
        // value(0) gives null for an empty list, so a box without buttons yields an empty text and
        // not an index out of range.
        seen->buttonText = box->buttons().value(0) ? box->buttons()[0]->text() : QString();
        // Cleared before the click, so that a second box opened as a result of closing this one
        // counts as unexpected. Everything wanted from the box is also read before the click,
        // since the box may not outlive it.
        expectingModal = false;
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    poll->start();
}

// The order matters: it is the expected Tab order, the order of the texts given to TypeSection and
// the order of the accessible names. The read-only result fields Edit12 and Edit13 are left out.
QList<QLineEdit *> Form1Test::Inputs() const {
    return {form->Edit1, form->Edit2, form->Edit3, form->Edit4,  form->Edit5, form->Edit6,
            form->Edit7, form->Edit8, form->Edit9, form->Edit10, form->Edit11};
}

// Types each field's text into the field, as a user would after selecting
// its old text.
void Form1Test::TypeSection(const QStringList &fields) {
    // At most eleven texts, in the order of Inputs(); with fewer, the remaining fields keep what
    // they hold. The focus ends in the last field typed, which is Edit11 for a full section, and
    // f9_presses_ok relies on that.
    const QList<QLineEdit *> inputs = Inputs();
    for (int i = 0; i < fields.size(); ++i) {
        QTest::mouseDClick(inputs[i], Qt::LeftButton);
        // A double click selects just a word, so Ctrl+A takes in the whole text before it is
        // deleted.
        QTest::keyClick(inputs[i], Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(inputs[i], Qt::Key_Delete);
        QTest::keyClicks(inputs[i], fields[i]);
        // Catches a key that was lost or altered on the way. A text with a comma would fail here,
        // since the field turns a typed comma into a period. A failure returns from TypeSection
        // only; the calling test continues.
        QCOMPARE(inputs[i]->text(), fields[i]);
    }
}

void Form1Test::startup_texts() {
    QCOMPARE(form->Edit1->text(), QStringLiteral("130"));
    QCOMPARE(form->Edit2->text(), QStringLiteral("3650"));
    QCOMPARE(form->Edit3->text(), QStringLiteral("3"));
    // The result fields start as a bare "0", while a calculated zero is shown as "   0.00". Other
    // tests use this difference to tell that no calculation has run.
    for (QLineEdit *edit : {form->Edit4, form->Edit5, form->Edit6, form->Edit7, form->Edit8,
                            form->Edit9, form->Edit10, form->Edit11, form->Edit12, form->Edit13})
        QCOMPARE(edit->text(), QStringLiteral("0"));
    QCOMPARE(form->windowTitle(), QStringLiteral("Kesit Donatı Hesabı"));
}

// Pins the layout to the pixel. Each row gives x, y, width and height; Bevel1, for instance,
// starts at x = 58 and ends at 58 + 150 = 208. A null caption marks a control whose text is not
// checked here. Moving or renaming a control means changing its row too.
void Form1Test::controls_have_their_names_places_and_sizes() {
    const struct {
        QWidget *widget;
        const char *name;
        QRect geometry;
        const char *caption;
    } table[] = {
        {form->Bevel1, "Bevel1", {58, 5, 150, 80}, nullptr},
        {form->Label1, "Label1", {62, 10, 85, 20}, " Fcd (kg/cm2)"},
        {form->Label2, "Label2", {62, 35, 85, 20}, " Fyd (kg/cm2)"},
        {form->Label3, "Label3", {62, 60, 85, 20}, " Pas Payı (cm)"},
        {form->Edit1, "Edit1", {152, 10, 50, 20}, nullptr},
        {form->Edit2, "Edit2", {152, 35, 50, 20}, nullptr},
        {form->Edit3, "Edit3", {152, 60, 50, 20}, nullptr},
        {form->Bevel2, "Bevel2", {5, 95, 125, 105}, nullptr},
        {form->Bevel3, "Bevel3", {135, 95, 125, 105}, nullptr},
        {form->Bevel4, "Bevel4", {5, 205, 255, 30}, nullptr},
        {form->Label4, "Label4", {10, 100, 60, 20}, " Bw (cm)"},
        {form->Label5, "Label5", {10, 125, 60, 20}, " D (cm)"},
        {form->Label6, "Label6", {10, 150, 60, 20}, " Bt (cm)"},
        {form->Label7, "Label7", {10, 175, 60, 20}, " Dt (cm)"},
        {form->Label8, "Label8", {140, 100, 60, 20}, " Mg (tcm)"},
        {form->Label9, "Label9", {140, 125, 60, 20}, " Mq (tcm)"},
        {form->Label10, "Label10", {140, 150, 60, 20}, " Me (tcm)"},
        {form->Label11, "Label11", {140, 175, 60, 20}, " Mw (tcm)"},
        {form->Label12, "Label12", {10, 210, 60, 20}, "     Ast"},
        {form->Label13, "Label13", {140, 210, 60, 20}, "     Asb"},
        {form->Edit4, "Edit4", {75, 100, 50, 20}, nullptr},
        {form->Edit5, "Edit5", {75, 125, 50, 20}, nullptr},
        {form->Edit6, "Edit6", {75, 150, 50, 20}, nullptr},
        {form->Edit7, "Edit7", {75, 175, 50, 20}, nullptr},
        {form->Edit8, "Edit8", {205, 100, 50, 20}, nullptr},
        {form->Edit9, "Edit9", {205, 125, 50, 20}, nullptr},
        {form->Edit10, "Edit10", {205, 150, 50, 20}, nullptr},
        {form->Edit11, "Edit11", {205, 175, 50, 20}, nullptr},
        {form->Edit12, "Edit12", {75, 210, 50, 20}, nullptr},
        {form->Edit13, "Edit13", {205, 210, 50, 20}, nullptr},
        {form->BitBtn1, "BitBtn1", {38, 245, 75, 25}, "OK"},
        {form->BitBtn2, "BitBtn2", {152, 245, 75, 25}, "&Close"},
    };
    for (const auto &row : table) {
        QVERIFY2(row.widget, row.name);
        QCOMPARE(row.widget->objectName(), QLatin1String(row.name));
        // Geometry is relative to the parent, so the coordinates are window coordinates only while
        // the window itself is the direct parent.
        QCOMPARE(row.widget->parentWidget(), form.get());
        QCOMPARE(row.widget->geometry(), row.geometry);
        QCOMPARE(form->findChild<QWidget *>(QLatin1String(row.name)), row.widget);
        if (auto *label = qobject_cast<QLabel *>(row.widget)) {
            // Read as UTF-8 because "Pas Payı" has a letter outside Latin-1. The leading spaces
            // belong to the caption and are compared as well.
            QCOMPARE(label->text(), QString::fromUtf8(row.caption));
            QCOMPARE(label->textFormat(), Qt::PlainText);
            QCOMPARE(label->palette().color(QPalette::Window), QColor(0, 128, 128));
            QVERIFY(label->autoFillBackground());
            // Equal minimum and maximum make the size fixed, so a label cannot grow with its text.
            QCOMPARE(label->minimumSize(), label->maximumSize());
        }
        if (auto *button = qobject_cast<QPushButton *>(row.widget))
            QCOMPARE(button->text(), QLatin1String(row.caption));
        // QLabel is a QFrame too, so the cast alone would also let the labels in; the name keeps
        // the check to the bevels.
        if (auto *frame = qobject_cast<QFrame *>(row.widget);
            frame && row.widget->objectName().startsWith(QLatin1String("Bevel"))) {
            QCOMPARE(frame->frameShadow(), QFrame::Sunken);
        }
        QCOMPARE(row.widget->font().family(), QStringLiteral("Arial"));
        // A size in pixels and not in points: a point size would scale with the screen's
        // resolution while the control rectangles stay as they are.
        QCOMPARE(row.widget->font().pixelSize(), 12);
        QVERIFY(row.widget->font().bold());
    }
    for (QLineEdit *edit : Inputs() + QList<QLineEdit *>{form->Edit12, form->Edit13})
        QCOMPARE(edit->palette().color(QPalette::Base), QColor(Qt::white));
}

// The window cannot be resized because minimum, maximum and actual size are the same. The flags
// are checked one by one, so hints not named here may be present or absent.
void Form1Test::window_is_fixed_with_close_box_only() {
    QCOMPARE(form->size(), QSize(265, 280));
    QCOMPARE(form->minimumSize(), QSize(265, 280));
    QCOMPARE(form->maximumSize(), QSize(265, 280));
    const Qt::WindowFlags flags = form->windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(flags & Qt::WindowSystemMenuHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QCOMPARE(form->palette().color(QPalette::Window), QColor(128, 128, 128));
    QVERIFY(!form->windowIcon().isNull());
    // value(0) gives an invalid size when the icon lists none, so that case fails the comparison
    // and does not read past the list.
    QCOMPARE(form->windowIcon().availableSizes().value(0), QSize(32, 32));
}

void Form1Test::tab_order_and_focus_policies() {
    const QList<QLineEdit *> inputs = Inputs();
    for (QLineEdit *input : inputs)
        QCOMPARE(input->focusPolicy(), Qt::StrongFocus);
    // Tab walks Edit1 ... Edit11 and wraps, passing no result field or button.
    for (int i = 1; i <= inputs.size(); ++i) {
        // Starts from Edit1, which init focused. With eleven inputs, step 1 expects index 1
        // (Edit2), step 10 expects Edit11, and step 11 expects 11 % 11 = 0, Edit1 again.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), inputs[i % inputs.size()]);
    }
    // The results are kept out of the Tab walk only; a mouse click may still focus them, which
    // result_fields_have_no_key_filter needs.
    for (QLineEdit *result : {form->Edit12, form->Edit13}) {
        QVERIFY(result->isReadOnly());
        QVERIFY(!(result->focusPolicy() & Qt::TabFocus));
    }
    for (QPushButton *button : {form->BitBtn1, form->BitBtn2})
        QVERIFY(!(button->focusPolicy() & Qt::TabFocus));
}

// A screen reader gets the label's text without its padding, so "     Ast" is announced as "Ast",
// and a button's caption without its access-key mark, so "&Close" becomes "Close".
void Form1Test::accessible_names_come_from_labels() {
    const QStringList names = {"Fcd (kg/cm2)", "Fyd (kg/cm2)", "Pas Payı (cm)", "Bw (cm)",
                               "D (cm)",       "Bt (cm)",      "Dt (cm)",       "Mg (tcm)",
                               "Mq (tcm)",     "Me (tcm)",     "Mw (tcm)"};
    const QList<QLineEdit *> inputs = Inputs();
    for (int i = 0; i < inputs.size(); ++i)
        QCOMPARE(inputs[i]->accessibleName(), names[i]);
    QCOMPARE(form->Edit12->accessibleName(), QStringLiteral("Ast"));
    QCOMPARE(form->Edit13->accessibleName(), QStringLiteral("Asb"));
    QCOMPARE(form->BitBtn1->accessibleName(), QStringLiteral("OK"));
    QCOMPARE(form->BitBtn2->accessibleName(), QStringLiteral("Close"));
}

void Form1Test::button_images_have_normal_and_disabled_pictures() {
    for (QPushButton *button : {form->BitBtn1, form->BitBtn2}) {
        const QIcon icon = button->icon();
        const QImage normal = icon.pixmap(QSize(18, 18), QIcon::Normal).toImage();
        const QImage disabled = icon.pixmap(QSize(18, 18), QIcon::Disabled).toImage();
        QCOMPARE(normal.size(), QSize(18, 18));
        QVERIFY(normal != disabled);
        // The disabled picture is grey throughout.
        for (int y = 0; y < disabled.height(); ++y)
            for (int x = 0; x < disabled.width(); ++x) {
                // Fully transparent pixels are skipped: their colour is not seen and need not be
                // grey.
                const QColor c = disabled.pixelColor(x, y);
                if (c.alpha() > 0)
                    QVERIFY(c.red() == c.green() && c.green() == c.blue());
            }
    }
    // The check mark is green.
    const QImage ok = form->BitBtn1->icon().pixmap(QSize(18, 18)).toImage();
    // One sample point inside the check mark. Redrawing the picture or shifting it may need
    // another point here.
    QCOMPARE(ok.pixelColor(7, 12).red(), 0);
    QVERIFY(ok.pixelColor(7, 12).green() > 90);
}

void Form1Test::enter_moves_focus_after_the_key_is_handled() {
    QTest::keyClick(form->Edit1, Qt::Key_Return);
    // The move is posted: while the key is handled, the focus stays.
    QCOMPARE(QApplication::focusWidget(), form->Edit1);
    // Enter must leave the text as it was, neither deleting nor replacing it.
    QCOMPARE(form->Edit1->text(), QStringLiteral("130"));
    QTRY_COMPARE(QApplication::focusWidget(), form->Edit2);
}

// Checks one step in the middle of the order and the step from the last input back to the first,
// setting the focus directly so that neither depends on the other.
void Form1Test::enter_follows_tab_order_and_wraps() {
    form->Edit3->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), form->Edit3);
    QTest::keyClick(form->Edit3, Qt::Key_Enter); // keypad Enter too
    QTRY_COMPARE(QApplication::focusWidget(), form->Edit4);

    form->Edit11->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), form->Edit11);
    QTest::keyClick(form->Edit11, Qt::Key_Return);
    QTRY_COMPARE(QApplication::focusWidget(), form->Edit1);
}

// A complete section is typed first, because with the startup values even a calculation that did
// start would leave the results at "0". Here it would show "  20.18" instead.
void Form1Test::enter_never_starts_the_calculation() {
    TypeSection({"130", "3650", "3", "30", "60", "0", "0", "1500", "800", "0", "0"});
    form->Edit1->setFocus();
    // Eleven presses go once round the inputs and end at Edit1. The focus move is posted, so
    // events are processed after each press; otherwise the next Enter would go to the same field
    // again.
    for (int i = 0; i < 11; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    QTest::qWait(100); // the watchdog would close any box
    QCOMPARE(form->Edit12->text(), QStringLiteral("0"));
    QCOMPARE(form->Edit13->text(), QStringLiteral("0"));
}

void Form1Test::result_fields_have_no_key_filter() {
    QTest::mouseClick(form->Edit12, Qt::LeftButton);
    QTRY_COMPARE(QApplication::focusWidget(), form->Edit12);
    QTest::keyClick(form->Edit12, Qt::Key_Return);
    // Time for a posted move to arrive. Compared at once, the focus would still be here even if a
    // move were waiting.
    QTest::qWait(50);
    QCOMPARE(QApplication::focusWidget(), form->Edit12);
}

void Form1Test::comma_typed_becomes_period() {
    QTest::mouseDClick(form->Edit4, Qt::LeftButton);
    QTest::keyClick(form->Edit4, Qt::Key_A, Qt::ControlModifier);
    // The first character replaces the selected "0", so the field ends as "2.5" and not "02.5".
    QTest::keyClicks(form->Edit4, QStringLiteral("2,5"));
    QCOMPARE(form->Edit4->text(), QStringLiteral("2.5"));
}

void Form1Test::pasted_comma_is_read_as_the_field_holds_it() {
    // A comma that reaches the field by pasting is no typed key: it stays,
    // and the reader stops at it, so D "60,9" is 60 and the typical answer
    // 20.18 comes back (a typed comma would have made it 60.9).
    TypeSection({"130", "3650", "3", "30", "60", "0", "0", "1500", "800", "0", "0"});
    QGuiApplication::clipboard()->setText(QStringLiteral("60,9"));
    // Puts the focus in Edit5, so that Ctrl+V goes through the field's ordinary paste and not
    // through typed keys.
    QTest::mouseDClick(form->Edit5, Qt::LeftButton);
    QTest::keyClick(form->Edit5, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(form->Edit5, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(form->Edit5->text(), QStringLiteral("60,9"));
    ClickOk();
    QCOMPARE(form->Edit12->text(), QStringLiteral("  20.18"));
    QCOMPARE(form->Edit13->text(), QStringLiteral("   0.00"));
}

// The startup values have zero width and depth, so a press on OK is refused as a data error. The
// copied box can be compared straight after ClickOk because the click returns only when the box
// has closed.
void Form1Test::ok_right_after_start_warns_and_keeps_results() {
    SeenBox seen;
    ExpectModal(&seen);
    ClickOk();
    QCOMPARE(seen.caption, QStringLiteral("Warning"));
    QCOMPARE(seen.text, QStringLiteral("Datada Hata Var"));
    QCOMPARE(seen.icon, QMessageBox::Warning);
    QCOMPARE(seen.buttons, 1);
    QCOMPARE(seen.buttonText, QStringLiteral("OK"));
    QCOMPARE(form->Edit12->text(), QStringLiteral("0"));
    QCOMPARE(form->Edit13->text(), QStringLiteral("0"));
}

void Form1Test::ok_on_typical_section_shows_results() {
    // A hand check of the 20.18: Md = 1.4 x 1500 + 1.6 x 800 = 3380 t·cm and the effective depth
    // is 60 - 3 = 57 cm. A stress block of 0.85 x 130 kg/cm2 over a width of 30 cm must be 22.22
    // cm deep to carry it, and 0.85 x 130 x 30 x 22.22 / 3650 = 20.18 cm2.
    TypeSection({"130", "3650", "3", "30", "60", "0", "0", "1500", "800", "0", "0"});
    ClickOk();
    QCOMPARE(form->Edit12->text(), QStringLiteral("  20.18"));
    QCOMPARE(form->Edit13->text(), QStringLiteral("   0.00"));
}

// Each row gives the eleven field texts and the exact message. The rows differ in where the fault
// arises, so that several kinds of fault are seen to end in the same sort of box.
void Form1Test::fault_shows_error_box_and_keeps_results_data() {
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("message");
    QTest::newRow("all moments zero")
        << QStringList{"130", "3650", "3", "30", "60", "0", "0", "0", "0", "0", "0"}
        << "Invalid floating point operation.";
    // The cover has to be exactly half the depth: 60 - 2 x 30 = 0. A cover of 29 would leave 2 cm
    // and not hit the zero.
    QTest::newRow("cover half the depth")
        << QStringList{"130", "3650", "30", "30", "60", "0", "0", "6000", "4000", "0", "0"}
        << "Floating point division by zero.";
    // The text is well formed, but the value lies beyond the largest double, about 1.8e308. The
    // field reader's own tests expect an overflow for it.
    QTest::newRow("1e400 in a field")
        << QStringList{"130", "3650", "3", "30", "60", "0", "0", "1e400", "800", "0", "0"}
        << "Floating point overflow.";
    QTest::newRow("astronomical moment")
        << QStringList{"130", "3650", "3", "30", "60", "0", "0", "0", "0", "0", "1e20"}
        << "Calculation did not converge.";
}

void Form1Test::fault_shows_error_box_and_keeps_results() {
    QFETCH(QStringList, fields);
    QFETCH(QString, message);
    // Results of an earlier press stay on show.
    TypeSection({"130", "3650", "3", "30", "60", "0", "0", "1500", "800", "0", "0"});
    ClickOk();
    QCOMPARE(form->Edit12->text(), QStringLiteral("  20.18"));

    TypeSection(fields);
    SeenBox seen;
    ExpectModal(&seen);
    ClickOk();
    QCOMPARE(seen.text, message);
    // The title is worked out from the running program's file name, because the test program need
    // not be called what the real one is. A fault differs from a data error in two ways: this
    // title in place of "Warning", and the critical icon.
    QCOMPARE(seen.caption,
             ApplicationTitle(QFileInfo(QCoreApplication::applicationFilePath()).fileName()));
    QCOMPARE(seen.icon, QMessageBox::Critical);
    QCOMPARE(seen.buttons, 1);
    QCOMPARE(seen.buttonText, QStringLiteral("OK"));
    // The numbers of the first press, although the fields above now describe another section.
    QCOMPARE(form->Edit12->text(), QStringLiteral("  20.18"));
    QCOMPARE(form->Edit13->text(), QStringLiteral("   0.00"));
}

// Runs the program's event loop, as main does, with `action` as its first
// event; returns exec()'s result, or -1 if the loop did not end by itself.
static int ExecWith(std::function<void()> action) {
    // Queued, so that it runs once exec() has started; a request to quit made before that would
    // not end the loop.
    QTimer::singleShot(0, qApp, std::move(action));
    QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(-1); });
    return QApplication::exec();
}

void Form1Test::close_ends_the_program() {
    // 0 shows that closing the window ended the loop, since the time limit would give -1. The
    // window object survives, owned by `form`, so it can be shown again for the second way of
    // closing.
    QCOMPARE(ExecWith([this] { QTest::mouseClick(form->BitBtn2, Qt::LeftButton); }), 0);
    QVERIFY(!form->isVisible());

    // Alt+C is Close's access key.
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QCOMPARE(ExecWith([this] { QTest::keyClick(form.get(), Qt::Key_C, Qt::AltModifier); }), 0);
    QVERIFY(!form->isVisible());
}

void Form1Test::application_title_and_version() {
    // These three cases fix the rule: the name is cut at its first period, not its last, its first
    // letter is kept as written and the rest becomes lower case. So "KESIT.EXE" gives "Kesit", but
    // "kesit" stays as it is.
    QCOMPARE(ApplicationTitle(QStringLiteral("KESIT.EXE")), QStringLiteral("Kesit"));
    QCOMPARE(ApplicationTitle(QStringLiteral("kesit")), QStringLiteral("kesit"));
    QCOMPARE(ApplicationTitle(QStringLiteral("Kesit.Program.exe")), QStringLiteral("Kesit"));
    QCOMPARE(QCoreApplication::applicationName(),
             ApplicationTitle(QFileInfo(QCoreApplication::applicationFilePath()).fileName()));
    // The macro comes from the build and must be a string literal, because QStringLiteral needs
    // one at compile time.
    QCOMPARE(QCoreApplication::applicationVersion(), QStringLiteral(KESIT_EXPECTED_VERSION));
}

void Form1Test::wide_result_shows_its_first_characters_data() {
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<int>("length");
    // Md = 2.8e6 t*cm on 30 x 60 needs some 14,000 cm2: eight characters.
    QTest::newRow("eight characters")
        << QStringList{"130", "3650", "3", "30", "60", "0", "0", "2000000", "0", "0", "0"} << 8;
    // From 1e36 on a result is written with an exponent: "7.10E+37".
    QTest::newRow("exponent layout")
        << QStringList{"130", "3650", "3", "30", "60", "0", "0", "1e40", "0", "0", "0"} << 8;
}

void Form1Test::wide_result_shows_its_first_characters() {
    QFETCH(QStringList, fields);
    QFETCH(int, length);
    TypeSection(fields);
    ClickOk();
    const QString text = form->Edit12->text();
    // Results are padded to seven characters, so a length of eight means a number that fills its
    // text without leading spaces.
    QCOMPARE(text.size(), length);
    if (QTest::currentDataTag() == QByteArray("exponent layout"))
        QVERIFY2(text.contains(QLatin1String("E+")), qPrintable(text));
    // Painting sets the field's scroll; the cursor at the start keeps the
    // first digit on show, where the cursor at the end would hide it.
    form->Edit12->grab();
    QCOMPARE(form->Edit12->cursorPosition(), 0);
    const QRect cursor = form->Edit12->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    // A cursor at position 0 that is drawn within the first 8 pixels means the text is not
    // scrolled. Had it scrolled, the start would lie to the left of the visible part, and a large
    // result could be misread as a smaller one.
    QVERIFY2(cursor.left() < 8, qPrintable(QString::number(cursor.left())));
    // The field may be too narrow for the number, so the tooltip carries the whole of it, without
    // the padding.
    QCOMPARE(form->Edit12->toolTip(), text.trimmed());
    QCOMPARE(form->Edit13->toolTip(), form->Edit13->text().trimmed());
}

// Counts the pixels of an image that are nearly black.
static int DarkPixels(const QImage &image) {
    // Each comparison adds 0 or 1. The limit of 60 leaves out the teal of the labels, whose qGray
    // is (16 x 128 + 5 x 128) / 32 = 84, so on a label only the text counts.
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 60;
    return dark;
}

void Form1Test::texts_stay_black_under_a_dark_theme() {
    // The palette belongs to the whole application; it is kept here and put back at the end, so
    // that later tests do not build their windows under the dark one.
    const QPalette light = QApplication::palette();
    QPalette dark;
    for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button})
        dark.setColor(role, QColor(35, 35, 35));
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        dark.setColor(role, QColor(200, 200, 200));
    QApplication::setPalette(dark);
    // A window of its own, made after the palette change: `form` was already built under the light
    // palette and would not show what a start under a dark theme gives.
    TForm1 themed;
    themed.show();
    QVERIFY(QTest::qWaitForWindowExposed(&themed));

    for (QLabel *label : themed.findChildren<QLabel *>())
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::black));
    for (QLineEdit *edit : themed.findChildren<QLineEdit *>()) {
        QCOMPARE(edit->palette().color(QPalette::Text), QColor(Qt::black));
        QCOMPARE(edit->palette().color(QPalette::Base), QColor(Qt::white));
    }
    for (QPushButton *button : themed.findChildren<QPushButton *>()) {
        QCOMPARE(button->palette().color(QPalette::ButtonText), QColor(Qt::black));
        QVERIFY(qGray(button->palette().color(QPalette::Button).rgb()) > 200);
    }
    // As painted: dark text on the white field, the teal label and the button.
    QVERIFY(DarkPixels(themed.Edit2->grab().toImage()) > 10);
    // The dark theme's background, grey 35, would itself count as dark pixels. The count therefore
    // means text only together with the palette checks above, which establish the light
    // backgrounds.
    QVERIFY(DarkPixels(themed.Label1->grab().toImage()) > 10);
    QVERIFY(DarkPixels(themed.BitBtn2->grab().toImage()) > 10);
    QApplication::setPalette(light);
}

void Form1Test::framed_window_is_centred() {
    // A 265 x 280 client area in a frame of 5 px sides and a 20 px title:
    // (1024 - 275) / 2 = 374, (768 - 305) / 2 = 231.
    QCOMPARE(CentredFramePosition(QRect(0, 0, 1024, 768), QSize(275, 305)), QPoint(374, 231));
    // A screen that does not start at the origin: 1920 + (1280 - 275) / 2 = 1920 + 502 = 2422 and
    // 40 + (984 - 305) / 2 = 40 + 339 = 379. Halves are dropped, and the screen's offset must be
    // added.
    QCOMPARE(CentredFramePosition(QRect(1920, 40, 1280, 984), QSize(275, 305)), QPoint(2422, 379));

    TForm1 shown;
    ShowCentred(shown);
    QVERIFY(QTest::qWaitForWindowExposed(&shown));
    const QRect available = shown.screen()->availableGeometry();
    const QRect frame = shown.frameGeometry();
    // One pixel of tolerance, because both centres and the halved margins are whole numbers.
    QVERIFY(qAbs(frame.center().x() - available.center().x()) <= 1);
    QVERIFY(qAbs(frame.center().y() - available.center().y()) <= 1);
}

void Form1Test::typing_at_start_replaces_the_startup_value() {
    // init sets the focus of `form` by hand, so a second window is used to see what the program
    // does by itself: Edit1 has the focus with its text selected. Without the selection the result
    // would mix "130" and "250".
    TForm1 fresh;
    fresh.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fresh));
    fresh.activateWindow();
    QTRY_COMPARE(QApplication::focusWidget(), fresh.Edit1);
    QTest::keyClicks(fresh.Edit1, QStringLiteral("250"));
    QCOMPARE(fresh.Edit1->text(), QStringLiteral("250"));
}

void Form1Test::f9_presses_ok() {
    QCOMPARE(form->BitBtn1->toolTip(), QStringLiteral("Hesapla (F9)"));
    QVERIFY(form->BitBtn1->accessibleDescription().contains(QLatin1String("F9")));
    TypeSection({"130", "3650", "3", "30", "60", "0", "0", "1500", "800", "0", "0"});
    // Sent to the field being edited, not to the button, since F9 has to work from wherever the
    // user is typing.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
    QTRY_COMPARE(form->Edit12->text(), QStringLiteral("  20.18"));
    QCOMPARE(form->Edit13->text(), QStringLiteral("   0.00"));
    // The focus stays in the field being edited.
    QCOMPARE(QApplication::focusWidget(), form->Edit11);

    // A warning from the keyboard too.
    TypeSection({"130", "3650", "3", "0", "0", "0", "0", "0", "0", "0", "0"});
    SeenBox seen;
    ExpectModal(&seen);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
    // Waits, unlike the tests that click: the key press may return before the box is open, and the
    // events that open, read and close it run inside this wait.
    QTRY_COMPARE(seen.text, QStringLiteral("Datada Hata Var"));
    QCOMPARE(form->Edit12->text(), QStringLiteral("  20.18"));
}

// The text of a PDF, by poppler's pdftotext; empty when it cannot be read.
static QString PdfText(const QString &path) {
    QProcess pdftotext;
    // "-" sends the text to standard output, so no second file is needed. The tool must be on the
    // path; if it cannot start, the wait below fails and the caller gets an empty text, on which
    // its checks for contents fail.
    pdftotext.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    if (!pdftotext.waitForFinished(20000))
        return {};
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

// Matches the whole text, including the single "…" character. Gives null when there is no such
// entry, so callers check the pointer before using it.
static QAction *ReportEntry(QMenu *menu) {
    for (QAction *action : menu->actions())
        if (action->text() == QStringLiteral("Hesap raporu (PDF)…"))
            return action;
    return nullptr;
}

void Form1Test::report_waits_for_a_calculation() {
    QVERIFY(!form->ReportAction->isEnabled());
    QCOMPARE(form->ReportAction->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));
    for (QLineEdit *result : {form->Edit12, form->Edit13}) {
        // ResultContextMenu hands over a new menu that the caller must delete; the entry found in
        // it is valid only while the menu lives.
        std::unique_ptr<QMenu> menu(form->ResultContextMenu(result));
        QAction *entry = ReportEntry(menu.get());
        QVERIFY(entry);
        QVERIFY(!entry->isEnabled());
        QVERIFY(menu->actions().size() > 2); // the field's own entries stay
    }
    int asked = 0;
    // Takes the place of the file dialog, which would block the test, and counts how often a name
    // is asked for. The count must stay 0, since Ctrl+P does nothing while the action is disabled.
    form->SetReportFileChooser([&asked] {
        ++asked;
        return QString();
    });
    QTest::keyClick(form->Edit1, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(asked, 0);
}

void Form1Test::ctrl_p_saves_the_sheet_of_the_last_calculation() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("sheet.pdf"));
    // Captured by reference, so the path has to stay alive for as long as a save can be started,
    // here until the test ends.
    form->SetReportFileChooser([&path] { return path; });

    TypeSection({"130", "3650", "3", "30", "60", "0", "0", "1500", "800", "0", "0"});
    ClickOk();
    QVERIFY(form->ReportAction->isEnabled());
    // A data error afterwards: the sheet stays the last successful one's.
    TypeSection({"130", "3650", "3", "0", "0", "0", "0", "0", "0", "0", "0"});
    SeenBox seen;
    ExpectModal(&seen);
    ClickOk();
    QCOMPARE(seen.text, QStringLiteral("Datada Hata Var"));
    QVERIFY(form->ReportAction->isEnabled());

    // Shortcuts need the window active; the offscreen platform does not
    // give it back by itself when the box has gone, as a desktop does.
    form->activateWindow();
    QTRY_VERIFY(form->isActiveWindow());
    QTest::keyClick(form->Edit11, Qt::Key_P, Qt::ControlModifier);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.read(5) == "%PDF-");
    // "20,18" is the field's 20.18, and "3.380,00" is 1.4 x 1500 + 1.6 x 800 = 3380, both from the
    // first section and not the refused one. Three 32 mm bars have 24.13 cm2, enough for 20.18,
    // where two would have 16.08.
    const QString text = PdfText(path);
    // The sheet writes its numbers as Turkish typesetting does.
    QVERIFY2(text.contains(QLatin1String("20,18")) && text.contains(QLatin1String("3.380,00")) &&
                 text.contains(QStringLiteral("3Ø32")) &&
                 text.contains(QLatin1String("Sayfa 2 / 2")),
             qPrintable(text));
}

void Form1Test::context_menu_saves_the_sheet() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("menu.pdf"));
    form->SetReportFileChooser([&path] { return path; });
    // A flanged section this time. By hand: Md = 1.4 x 3000 + 1.6 x 1500 = 6600 t·cm needs a
    // stress block 11.67 cm deep over the width of 100 cm, which stays within the 12 cm flange and
    // gives the 35.34 cm2 looked for below.
    TypeSection({"130", "3650", "3", "30", "60", "100", "12", "3000", "1500", "0", "0"});
    ClickOk();
    std::unique_ptr<QMenu> menu(form->ResultContextMenu(form->Edit13));
    QAction *entry = ReportEntry(menu.get());
    QVERIFY(entry && entry->isEnabled());
    // Triggers the entry directly; opening the menu with exec() would block until somebody chose
    // from it.
    entry->trigger();
    // The size of a missing file is 0, so this covers both a sheet that was not written and one
    // that is nearly empty.
    QVERIFY(QFileInfo(path).size() > 1000);
    QVERIFY(PdfText(path).contains(QLatin1String("35,34")));
}

void Form1Test::report_name_gets_pdf_and_the_write_is_shown() {
    QTemporaryDir dir;
    const QString typed = dir.filePath(QStringLiteral("kiris101"));
    form->SetReportFileChooser([&typed] { return typed; });
    TypeSection({"130", "3650", "3", "30", "60", "0", "0", "1500", "800", "0", "0"});
    ClickOk();
    form->ReportAction->trigger();
    const QString written = typed + QStringLiteral(".pdf");
    QVERIFY2(QFileInfo(written).size() > 1000, qPrintable(written));
    // The ending is added before writing, so nothing may appear under the name as typed.
    QVERIFY(!QFileInfo::exists(typed));
    QTRY_VERIFY(QToolTip::text().contains(QStringLiteral("Hesap raporu yazıldı")));
    QVERIFY2(QToolTip::text().contains(QFileInfo(written).absoluteFilePath()),
             qPrintable(QToolTip::text()));

    // A place that cannot be written: the box says why, with its "OK".
    form->SetReportFileChooser([&dir] { return dir.filePath(QStringLiteral("no/such/x.pdf")); });
    SeenBox seen;
    // Armed before the trigger, which does not return until the box has been closed. The folder in
    // the chosen path does not exist, so the write must fail.
    ExpectModal(&seen);
    form->ReportAction->trigger();
    QVERIFY2(seen.text.startsWith(QStringLiteral("Hesap raporu yazılamadı")),
             qPrintable(seen.text));
    QCOMPARE(seen.buttonText, QStringLiteral("OK"));
}

void Form1Test::qt_texts_are_turkish_but_boxes_keep_ok() {
    // Qt's own texts come in Turkish (Debian's translations, loaded at
    // start unless the system asks for English) ...
    if (QLocale::system().language() == QLocale::English)
        QSKIP("the system asks for English");
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("İptal"));
    // ... a field's own context menu included ...
    std::unique_ptr<QMenu> menu(form->ResultContextMenu(form->Edit12));
    QStringList entries;
    for (QAction *action : menu->actions())
        entries << action->text();
    // Looks for the word inside the joined entries, since an entry's text can also hold an
    // access-key mark and its shortcut.
    QVERIFY2(entries.join(QLatin1Char('|')).contains(QStringLiteral("Kopyala")),
             qPrintable(entries.join(QLatin1Char('|'))));
    // ... while the window's boxes keep "OK" (the tests above read it).
    SeenBox seen;
    // The window still has its startup values, so OK brings up the data warning, the quickest way
    // to a box of the window's own.
    ExpectModal(&seen);
    ClickOk();
    QCOMPARE(seen.buttonText, QStringLiteral("OK"));
}

int main(int argc, char *argv[]) {
    // Offscreen unless the caller chose a platform (a run under Xvfb).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Must come before the first window is made: the application's name, its version and the
    // Turkish texts tested above are expected to be in place by then. The test object also follows
    // the application, since it holds a timer and creates widgets. qExec's result is the exit
    // code, nonzero when a test fails.
    SetUpApplication(app);
    Form1Test test;
    return QTest::qExec(&test, argc, argv);
}

#include "form1_test.moc"
