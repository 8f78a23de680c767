/*
 * Exercises the UI layer with Qt Test: radio groups, guarded calls that turn exceptions into error
 * messages, scripted dialogs, entry-field cleaning, label slots, menu items, window showing and
 * closing, font colours, and the recorded cause of a show. Each data-driven test pairs a `_data`
 * slot that adds rows with a same-named slot that reads one row through QFETCH. Tests that expect
 * errors or questions first create a Ui::ScriptedDialogs on the stack. While it lives, it is what
 * Ui::dialogs() returns, so errors, questions and file names go through it and no real boxes open.
 * Tests that do open real boxes or modal windows close them from timers, because the call that
 * shows them blocks until they end.
 */
#include "platform/table/TableError.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/Window.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>
#include <memory>
#include <optional>
#include <stdexcept>
#include <tuple>

namespace {

// Counts how often Ui::Window calls its FormActivate, FormClose and FormShow hooks, so tests can
// check which window operations run which hooks.
class CountingWindow : public Ui::Window {
public:
    CountingWindow() : Ui::Window(QStringLiteral("FTest"), QStringLiteral("Test")) {}
    void FormActivate() override { ++activations; }
    void FormClose() override { ++closes; }
    void FormShow() override { ++shows; }
    int activations = 0;
    int closes = 0;
    int shows = 0;
};

} // namespace

class TestUiSeams : public QObject {
    Q_OBJECT
private slots:
    // The group has three items, so only 0 to 2 can be selected. Setting -1, or 3 as in the last
    // row, leaves no item selected.
    void radioGroupByItemIndex_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::addColumn<int>("expected");
        QTest::newRow("an item") << 0 << 2 << 2;
        QTest::newRow("again the same") << 1 << 1 << 1;
        QTest::newRow("none") << 1 << -1 << -1;
        QTest::newRow("past the last item") << 0 << 3 << -1;
    }
    void radioGroupByItemIndex()
    {
        QFETCH(int, first);
        QFETCH(int, second);
        QFETCH(int, expected);
        Ui::RadioGroupBox group(QStringLiteral("RadioGroup1"), QStringLiteral("Close"),
                                {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
        // A new group starts with nothing selected.
        QCOMPARE(group.itemIndex(), -1);
        group.setItemIndex(first);
        QCOMPARE(group.itemIndex(), first);
        group.setItemIndex(second);
        QCOMPARE(group.itemIndex(), expected);
        // Counts checked radio buttons so the visible state is checked against itemIndex: exactly
        // one when an index holds, none when it is -1.
        int checked = 0;
        for (const QRadioButton *b : group.findChildren<QRadioButton *>())
            checked += b->isChecked() ? 1 : 0;
        QCOMPARE(checked, expected < 0 ? 0 : 1);
    }

    // kind picks a branch in the thrown lambda. Kind 2 matches no `if` and reaches `throw 42`, a
    // non-exception type, which must show as "Unknown error".
    void guardShowsErrorsAndGoesOn_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("expected");
        QTest::newRow("table error") << 0 << "Table file not found: /x/Tarnel.db";
        QTest::newRow("std exception") << 1 << "disk full";
        QTest::newRow("anything else") << 2 << "Unknown error";
        QTest::newRow("out of memory") << 3 << "Not enough memory: the work was stopped";
    }
    void guardShowsErrorsAndGoesOn()
    {
        QFETCH(int, kind);
        QFETCH(QString, expected);
        Ui::ScriptedDialogs dialogs;
        // runGuarded returns false when the callable throws, and sends the message to the current
        // dialogs as one error.
        const bool ok = Ui::runGuarded([kind] {
            if (kind == 0)
                throw Db::TableError(QStringLiteral("Table file not found: /x/Tarnel.db"));
            if (kind == 1)
                throw std::runtime_error("disk full");
            if (kind == 3)
                throw std::bad_alloc();
            throw 42;
        });
        QVERIFY(!ok);
        QCOMPARE(dialogs.errors(), QStringList{expected});
        // A callable that returns normally gives true and adds nothing, so exactly one message has
        // been shown.
        QVERIFY(Ui::runGuarded([] {}));
        QCOMPARE(dialogs.shown.size(), 1);
    }

    // The wrapped slot throws on "bad", yet the next textChanged still reaches it: runs becomes 2
    // and only the first text's error is reported.
    void guardedConnectionKeepsSignalDispatchAlive()
    {
        Ui::ScriptedDialogs dialogs;
        QLineEdit edit;
        int runs = 0;
        Ui::connectGuarded(&edit, &QLineEdit::textChanged, &edit, [&runs](const QString &text) {
            ++runs;
            if (text == QLatin1String("bad"))
                throw std::runtime_error("bad text");
        });
        edit.setText(QStringLiteral("bad"));
        edit.setText(QStringLiteral("good"));
        QCOMPARE(runs, 2);
        QCOMPARE(dialogs.errors(), QStringList{QStringLiteral("bad text")});
    }

    void scriptedAnswersInOrder()
    {
        Ui::ScriptedDialogs dialogs;
        // Scripted answers are used in order, one per question.
        dialogs.answers = {Ui::Answer::Yes, Ui::Answer::No};
        QCOMPARE(Ui::askYesNoCancel(QStringLiteral("Clear LOG ?")), Ui::Answer::Yes);
        QCOMPARE(Ui::askYesNo(QStringLiteral("Second ?")), Ui::Answer::No);
        // Unscripted: the safe answer, never Yes.
        QCOMPARE(Ui::askYesNoCancel(QStringLiteral("Third ?")), Ui::Answer::Cancel);
        QCOMPARE(Ui::askYesNo(QStringLiteral("Fourth ?")), Ui::Answer::No);
        // questions() records every question, including the two asked after the script ran out.
        QCOMPARE(dialogs.questions().size(), 4);
        // One scripted name is given. saveFileName uses it and appends defaultExtension:
        // "/tmp/contest" plus "tst" gives "/tmp/contest.tst".
        dialogs.fileNames = {QStringLiteral("/tmp/contest")};
        Ui::FileDialogOptions save;
        save.defaultExtension = QStringLiteral("tst");
        QCOMPARE(Ui::saveFileName(save), QStringLiteral("/tmp/contest.tst"));
        // No scripted name is left, so openFileName returns an empty string.
        QCOMPARE(Ui::openFileName({}), QString());
    }

    // Qt's own boxes show a text from a file or a table as it is, markup and
    // all (an ADIF record's call in the date-error box), and their caption
    // whole however short the text.
    void boxesShowTextAsItIs_data()
    {
        // kind selects warning (0), information (1), question (2) or error (3 and any other
        // value). The markup rows fail if the `<b>` tag were rendered instead of shown.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        const QString markup = QStringLiteral("Invalid Date in ADIF file ! <b>x</b>");
        QTest::newRow("warning") << 0 << markup;
        QTest::newRow("warning, short") << 0 << QStringLiteral("Not Callsign");
        QTest::newRow("information") << 1 << markup;
        QTest::newRow("question") << 2 << markup;
        QTest::newRow("error") << 3 << markup;
    }
    void boxesShowTextAsItIs()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        Qt::TextFormat format = Qt::AutoText;
        QString shown;
        int width = 0;
        // format starts as AutoText and shown as empty, so the test fails if the timer never finds
        // a visible box.
        int needed = -1;
        // Read and closed once the box runs.
        QTimer watch;
        // Each qt.* call blocks in the box's own event loop. The timer fires inside that loop
        // every 10 ms to inspect and end the box.
        watch.setInterval(10);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *box = qobject_cast<QMessageBox *>(w);
                if (!box || !box->isVisible())
                    continue;
                format = box->textFormat();
                width = box->width();
                // captionWidth gives the width the box needs for its whole title. The box's actual
                // width must be at least that, even for a short text such as "Not Callsign".
                needed = Ui::captionWidth(box);
                if (auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label")))
                    shown = label->textFormat() == Qt::PlainText ? label->text() : QString();
                // Ending the box with done lets the blocked qt.* call below return. Stopping the
                // timer prevents further polling.
                box->done(QMessageBox::Ok);
                watch.stop();
            }
        });
        watch.start();
        Ui::QtDialogs qt;
        switch (kind) {
        case 0: qt.warning(text); break;
        case 1: qt.information(text); break;
        case 2: qt.question(text, true); break;
        default: qt.error(text); break;
        }
        QCOMPARE(format, Qt::PlainText);
        QCOMPARE(shown, text);
        QVERIFY2(width >= needed, qPrintable(QStringLiteral("%1 px, the caption needs %2").arg(width).arg(needed)));
    }

    // What is typed or pasted into an entry field is one line.
    void entryFieldsTakeOneLine_data()
    {
        // Each control character becomes one space, so the length is kept. "\r\n" gives two
        // spaces, as in "K1ABC  END-OF-LOG:". upper also turns letters to capitals.
        QTest::addColumn<bool>("upper");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("expected");
        QTest::newRow("line break") << true << "k1abc\r\nEND-OF-LOG:" << "K1ABC  END-OF-LOG:";
        QTest::newRow("tab") << false << "Lviv\tUkraine" << "Lviv Ukraine";
        QTest::newRow("lone CR") << false << "Ru\rzu" << "Ru zu";
        QTest::newRow("clean") << true << "ur5aaa" << "UR5AAA";
    }
    void entryFieldsTakeOneLine()
    {
        QFETCH(bool, upper);
        QFETCH(QString, pasted);
        QFETCH(QString, expected);
        Ui::MaskEdit edit(QStringLiteral("MaskEditCall"));
        edit.setUpperCase(upper);
        edit.insert(pasted); // what a paste does
        QCOMPARE(edit.text(), expected);
        // The second pass flips the case mode and replaces the whole selection. The length must
        // equal the pasted length, since each CR, LF or tab becomes exactly one character.
        edit.setUpperCase(!upper);
        edit.selectAll();
        edit.insert(pasted);
        QCOMPARE(edit.text().size(), pasted.size());
        QVERIFY(!edit.text().contains(QRegularExpression("[\\r\\n\\t]")));
    }

    // A field shown again with its own text keeps its cursor; new text, or a
    // field with typing to undo, is set as ever (the cursor goes to the end).
    void lineTextSetOnlyWhenItChanges_data()
    {
        // typed makes the text come from insert, which leaves undo history, rather than from the
        // constructor, which leaves none.
        QTest::addColumn<bool>("typed");
        QTest::addColumn<QString>("text");
        QTest::newRow("same text") << false << "UR5AAA";
        QTest::newRow("other text") << false << "UR5AAB";
        QTest::newRow("same text, typing to undo") << true << "UR5AAA";
    }
    void lineTextSetOnlyWhenItChanges()
    {
        QFETCH(bool, typed);
        QFETCH(QString, text);
        QLineEdit edit(typed ? QString() : QStringLiteral("UR5AAA"));
        if (typed)
            edit.insert(QStringLiteral("UR5AAA"));
        // Cursor position 2 tells a kept cursor apart from one moved to the end, which is 6 for
        // the six-character "UR5AAA".
        edit.setCursorPosition(2);
        Ui::setLineText(&edit, text);
        QCOMPARE(edit.text(), text);
        QCOMPARE(edit.cursorPosition(), typed || text != QLatin1String("UR5AAA") ? 6 : 2);
    }
    // A label in a steady slot lays its window out only for a text longer
    // than any before, and always shows its whole text.
    void steadySlotLaysOutOnlyToGrow()
    {
        // Counts LayoutRequest events reaching the window. Returning false lets every event
        // through unchanged.
        struct LayoutRequests : QObject {
            int count = 0;
            bool eventFilter(QObject *, QEvent *event) override
            {
                count += event->type() == QEvent::LayoutRequest;
                return false;
            }
        } requests;
        QWidget window;
        auto *label = Ui::label(QStringLiteral("00"), &window);
        auto *row = new QHBoxLayout(&window);
        row->addWidget(Ui::steadySlot(label));
        row->addStretch();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The filter is installed after the window is exposed, so the first layout is not counted.
        window.installEventFilter(&requests);
        const struct {
            const char *text;
            bool laysOut;
        } steps[] = {{"12", false}, {"European Russia", true}, {"EU", false}, {"Asiatic Russia", false},
                     {"Democratic Republic of the Congo", true}};
        for (const auto &step : steps) {
            requests.count = 0;
            label->setText(QString::fromLatin1(step.text));
            // Events are processed twice so that layout requests posted during the first pass are
            // delivered before counting.
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            QCOMPARE(requests.count > 0, step.laysOut);
            // Even without a new layout, the label must be wide enough for its whole text.
            QVERIFY2(label->width() >= label->sizeHint().width(), step.text);
        }
        // A doubled font must still fit in both directions. QTRY_VERIFY retries because the resize
        // arrives through later events.
        QFont larger = label->font();
        larger.setPointSize(larger.pointSize() * 2);
        label->setFont(larger);
        QTRY_VERIFY(label->width() >= label->sizeHint().width() && label->height() >= label->sizeHint().height());
    }

    // Scripted dialogs nest like a stack. Each one is Ui::dialogs() while it lives and gives back
    // the previous one when destroyed.
    void scriptedDialogsRestorePrevious()
    {
        Ui::Dialogs *before = &Ui::dialogs();
        {
            Ui::ScriptedDialogs outer;
            {
                Ui::ScriptedDialogs inner;
                QCOMPARE(&Ui::dialogs(), static_cast<Ui::Dialogs *>(&inner));
            }
            QCOMPARE(&Ui::dialogs(), static_cast<Ui::Dialogs *>(&outer));
        }
        QCOMPARE(&Ui::dialogs(), before);
    }

    // A handler that toggles its own mark toggles it once, whether the operator
    // clicked (Qt's trigger) or code clicked.
    void menuHandlerSeesMarkBeforeClick_data()
    {
        // fromCode chooses click() from code or QAction::trigger, as a menu choice by the operator
        // would.
        QTest::addColumn<bool>("fromCode");
        QTest::newRow("operator") << false;
        QTest::newRow("code") << true;
    }
    void menuHandlerSeesMarkBeforeClick()
    {
        QFETCH(bool, fromCode);
        QObject owner;
        Ui::MenuItem item(QStringLiteral("OptionRep"), QStringLiteral("Repetition"), &owner);
        QList<bool> seen;
        // The handler records the mark and then inverts it. Seeing false then true shows that it
        // saw the mark before the click and that the item did not also toggle itself.
        item.setHandler([&] {
            seen << item.isChecked();
            item.setChecked(!item.isChecked());
        });
        for (int i = 0; i < 2; ++i) {
            if (fromCode)
                item.click();
            else
                item.trigger();
        }
        QCOMPARE(seen, (QList<bool>{false, true}));
        QVERIFY(!item.isChecked());
        // MenuItem's own isChecked must agree with the underlying QAction state.
        QCOMPARE(item.QAction::isChecked(), item.isChecked());
    }

    // Checking one item in the group unchecks the others, and unchecking the only checked item is
    // refused.
    void radioGroupKeepsOneChecked()
    {
        QObject owner;
        Ui::RadioGroup group;
        Ui::MenuItem a(QStringLiteral("LogLog1"), QStringLiteral("Log 1"), &owner);
        Ui::MenuItem b(QStringLiteral("LogLog2"), QStringLiteral("Log 2"), &owner);
        Ui::MenuItem c(QStringLiteral("LogLog3"), QStringLiteral("Log 3"), &owner);
        for (Ui::MenuItem *m : {&a, &b, &c})
            m->setGroup(&group);
        a.setChecked(true);
        b.setChecked(true);
        QVERIFY(!a.isChecked() && b.isChecked() && !c.isChecked());
        b.setChecked(false); // the only checked one stays checked
        QVERIFY(b.isChecked());
        c.trigger(); // no handler: the operator's click alone changes nothing
        QVERIFY(b.isChecked() && !c.isChecked());
    }

    // An exception from a menu handler does not leave trigger(). It is reported as one error
    // through the current dialogs.
    void menuHandlerErrorIsShown()
    {
        Ui::ScriptedDialogs dialogs;
        QObject owner;
        Ui::MenuItem item(QStringLiteral("X"), QStringLiteral("X"), &owner);
        item.setHandler([] { throw std::runtime_error("failed"); });
        item.trigger();
        QCOMPARE(dialogs.errors(), QStringList{QStringLiteral("failed")});
    }

    // showWindow runs FormShow and FormActivate once each. closeWindow runs FormClose and hides.
    // makeInvisible hides without running FormClose, so closes stays 1.
    void closeRunsHandlerThenHides()
    {
        CountingWindow w;
        w.showWindow();
        QVERIFY(w.isVisible());
        QCOMPARE(w.shows, 1);
        QCOMPARE(w.activations, 1);
        w.closeWindow();
        QVERIFY(!w.isVisible());
        QCOMPARE(w.closes, 1);
        w.showWindow();
        w.makeInvisible();
        QVERIFY(!w.isVisible());
        QCOMPARE(w.closes, 1);
        QCOMPARE(w.activations, 2);
        QCOMPARE(w.shows, 2);
    }

    // The window minimises itself inside its modal run. The check 20 ms later requires that it is
    // still visible and application-modal, then closes it so showModal can return.
    void minimisingDoesNotEndAModalRun()
    {
        CountingWindow w;
        bool openAfterMinimising = false;
        QTimer::singleShot(0, &w, [&] {
            w.showMinimized();
            QTimer::singleShot(20, &w, [&] {
                openAfterMinimising = w.isVisible() && w.windowModality() == Qt::ApplicationModal;
                w.closeWindow();
            });
        });
        w.showModal();
        QVERIFY(openAfterMinimising);
        QVERIFY(!w.isVisible());
    }

    // The colour shows on screen only in the role the control paints its
    // text with; it is read back from there.
    void fontColourIsTheRoleTheControlPaints_data()
    {
        QTest::addColumn<QString>("kind");
        // bgr holds the colour with blue in the high byte, as the rows show: 0x0000FF is red (255,
        // 0, 0) and 65280 (0x00FF00) is green.
        QTest::addColumn<int>("bgr");
        QTest::addColumn<int>("role");
        QTest::addColumn<QColor>("shown");
        const std::tuple<const char *, int> kinds[] = {{"button", QPalette::ButtonText},
                                                      {"label", QPalette::WindowText},
                                                      {"check box", QPalette::WindowText},
                                                      {"edit", QPalette::Text}};
        const std::tuple<const char *, int, QColor> colours[] = {{"red", 0x0000FF, QColor(255, 0, 0)},
                                                                {"maroon", 0x000080, QColor(128, 0, 0)},
                                                                {"grey", 8421504, QColor(128, 128, 128)},
                                                                {"green", 65280, QColor(0, 255, 0)}};
        // Four controls by four colours gives sixteen rows, each pairing a colour with the role
        // that control paints its text in.
        for (const auto &[kind, role] : kinds)
            for (const auto &[name, bgr, shown] : colours)
                QTest::addRow("%s %s", kind, name) << QString::fromLatin1(kind) << bgr << role << shown;
    }
    void fontColourIsTheRoleTheControlPaints()
    {
        QFETCH(QString, kind);
        QFETCH(int, bgr);
        QFETCH(int, role);
        QFETCH(QColor, shown);
        QWidget parent;
        std::unique_ptr<QWidget> control;
        if (kind == QLatin1String("button"))
            control = std::make_unique<QPushButton>(QStringLiteral("TX"));
        else if (kind == QLatin1String("label"))
            control = std::make_unique<QLabel>(QStringLiteral("Rec"));
        else if (kind == QLatin1String("check box"))
            control = std::make_unique<QCheckBox>(QStringLiteral("Real"));
        else
            control = std::make_unique<QLineEdit>(QStringLiteral("599"));
        // A parent that paints the colour already: the control still takes
        // it as its own (and again, unchanged), so it keeps it when the
        // parent's changes.
        QPalette inherited = parent.palette();
        // The parent already paints the same colour in that role before the control is given it.
        inherited.setColor(QPalette::ColorRole(role), shown);
        parent.setPalette(inherited);
        control->setParent(&parent);
        Ui::setFontColor(control.get(), bgr);
        Ui::setFontColor(control.get(), bgr);
        // Changing the parent's colour afterwards must not reach the control, in either the Active
        // or Inactive group. fontColor must still return the same bgr value.
        inherited.setColor(QPalette::ColorRole(role), QColor(1, 2, 3));
        parent.setPalette(inherited);
        QCOMPARE(control->palette().color(QPalette::Active, QPalette::ColorRole(role)), shown);
        QCOMPARE(control->palette().color(QPalette::Inactive, QPalette::ColorRole(role)), shown);
        QCOMPARE(Ui::fontColor(control.get()), bgr);
    }

    // A window shown while the operator's own command runs takes the
    // keyboard; one shown by anything else the program does leaves it.
    void causeOfAShow_data()
    {
        QTest::addColumn<QString>("how");
        // byOperator is the expected result of testing whether the recorded cause equals
        // Ui::Cause::Operator.
        QTest::addColumn<bool>("byOperator");
        QTest::newRow("menu item chosen") << "menu" << true;
        QTest::newRow("button clicked") << "button" << true;
        QTest::newRow("button clicked by a handler") << "nested button" << false;
        QTest::newRow("menu item clicked by a handler") << "nested menu" << false;
        QTest::newRow("a state change") << "change" << false;
        QTest::newRow("button in a modal window") << "modal" << true;
    }
    void causeOfAShow()
    {
        QFETCH(QString, how);
        std::optional<Ui::Cause> seen;
        // record stores the current cause at the moment a handler actually runs.
        const auto record = [&seen] { seen = Ui::currentCause(); };
        QPushButton button;
        Ui::connectGuarded(&button, &QPushButton::clicked, &button, record);
        QCheckBox change;
        Ui::connectGuarded(&change, &QCheckBox::toggled, &change, record);
        Ui::MenuItem item(QStringLiteral("Item"), QStringLiteral("Item"), &button);
        item.setHandler(record);
        Ui::MenuItem outer(QStringLiteral("Outer"), QStringLiteral("Outer"), &button);
        CountingWindow modal;
        // The outer handler triggers the other handlers from code, so they run nested inside
        // outer's handler. For "modal" it opens a window instead.
        outer.setHandler([&] {
            if (how == QLatin1String("nested button"))
                button.click();
            else if (how == QLatin1String("nested menu"))
                item.click();
            else if (how == QLatin1String("change"))
                change.setChecked(true);
            else {
                // In the modal case the button is clicked from a timer inside the modal window's
                // event loop. That click is expected to count as the operator's.
                QTimer::singleShot(0, &modal, [&] {
                    button.click();
                    modal.closeWindow();
                });
                modal.showModal();
            }
        });
        if (how == QLatin1String("menu"))
            item.trigger();
        else if (how == QLatin1String("button"))
            button.click();
        else
            outer.trigger();
        QVERIFY(seen.has_value());
        // QTEST compares the value with the row's byOperator column.
        QTEST(*seen == Ui::Cause::Operator, "byOperator");
    }

    // showModal blocks until closeWindow runs from the timer. Afterwards FormClose has run once
    // and the window is no longer modal.
    void showModalReturnsWhenClosed()
    {
        CountingWindow w;
        QTimer::singleShot(0, &w, [&w] { w.closeWindow(); });
        w.showModal();
        QVERIFY(!w.isVisible());
        QCOMPARE(w.closes, 1);
        QCOMPARE(w.windowModality(), Qt::NonModal);
    }
};

// QTEST_MAIN creates the application object and runs every private slot. The moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestUiSeams)
#include "TestUiSeams.moc"
