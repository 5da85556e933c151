// The window as it stands: components, geometry, texts, dialogs and keyboard.

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QTest>
#include <QWindow>

#include <memory>

#include "application_setup.hpp"
#include "form1.hpp"
#include "message_boxes.hpp"
#include "modal_driver.hpp"

namespace orvatel::window {
namespace {

// Limit for one run of the event loop in closingEndsTheApplication: a form that does not end the
// loop fails the test after 10 seconds instead of hanging it.
constexpr int kLoopWatchdogMilliseconds = 10000;
// Must differ from 0, the exit code a normal close gives, so that the comparison after exec()
// fails when the watchdog ended the loop.
constexpr int kStillRunning = 99;

using test_support::CancelDialog;
using test_support::FileDialogSeen;
using test_support::ModalDriver;

// The form shown and active, as the program shows it.
std::unique_ptr<TForm1> ShowForm() {
  // The caller owns the form. show() and activateWindow() only ask the desktop, so a test has to
  // wait until the window is exposed before it reads the geometry, and until it is active before
  // it reads the focus or sends keys.
  auto form = std::make_unique<TForm1>();
  form->show();
  form->activateWindow();
  return form;
}

}  // namespace

class FormTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Qt Test runs this slot once, before all the others; the check of the application name depends
  // on it.
  void initTestCase() { SetApplicationTitle(); }

  void applicationTitleIsOrvatel() { QCOMPARE(QCoreApplication::applicationName(), QString("Orvatel")); }

  // The size is fixed because the minimum and the maximum both equal it.
  void formIsAFixedDialogFrame() {
    TForm1 form;
    QCOMPARE(form.windowTitle(), QString("Orvatel v0.2 by Quellmor"));
    QCOMPARE(form.size(), QSize(372, 104));
    QCOMPARE(form.minimumSize(), QSize(372, 104));
    QCOMPARE(form.maximumSize(), QSize(372, 104));
    const Qt::WindowFlags flags = form.windowFlags();
    // Qt::Dialog contains the bit of Qt::Window, so testing that bit alone would accept a dialog
    // too. Masking the type and comparing for equality accepts a plain window only.
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Window);
    QVERIFY(flags & Qt::WindowTitleHint);
    QVERIFY(flags & Qt::WindowSystemMenuHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QCOMPARE(form.font().family(), QString("MS Sans Serif"));
    // pixelSize() gives -1 for a font set in points, so this also checks that the size was set in
    // pixels.
    QCOMPARE(form.font().pixelSize(), 11);
  }

  void componentsInTheirPlaces() {
    TForm1 form;
    QCOMPARE(form.Progress->geometry(), QRect(16, 16, 337, 25));
    QCOMPARE(form.BoutonQuitter->geometry(), QRect(216, 56, 137, 33));
    QCOMPARE(form.WavBtn->geometry(), QRect(16, 56, 137, 33));
    QCOMPARE(form.BoutonQuitter->text(), QString("Quit"));
    QCOMPARE(form.WavBtn->text(), QString("Select and convert"));
    // Created in this order, all owned by the form.
    const QObjectList children = form.children();
    // children() lists objects in the order they were added to the parent, and raising or lowering
    // a widget changes that order. Only the relative order is checked, so other children may stand
    // in between.
    const QObjectList components{form.Progress, form.BoutonQuitter, form.WavBtn, form.OpenDialog, form.SaveDialog};
    qsizetype previous = -1;
    for (QObject* component : components) {
      // indexOf() gives -1 for an object that is not a direct child. As previous starts at -1 and
      // only grows, such a component fails the next check wherever it stands in the list.
      const qsizetype index = children.indexOf(component);
      QVERIFY2(index > previous, qPrintable(component->metaObject()->className()));
      previous = index;
    }
  }

  void progressBarRunsFrom0To100AndTakesNoFocus() {
    TForm1 form;
    QCOMPARE(form.Progress->minimum(), 0);
    QCOMPARE(form.Progress->maximum(), 100);
    QCOMPARE(form.Progress->value(), 0);
    QCOMPARE(form.Progress->focusPolicy(), Qt::NoFocus);
  }

  // The frame is centred, title bar and borders included, not just the 372 by 104 client area. On
  // a screen 800 wide, a frame 372 wide starts at (800 - 372) / 2 = 214.
  void centredOnTheScreen() {
    const std::unique_ptr<TForm1> form = ShowForm();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    const QRect screen = form->screen()->geometry();
    QCOMPARE(form->frameGeometry().left(), (screen.width() - form->frameGeometry().width()) / 2);
    QCOMPARE(form->frameGeometry().top(), (screen.height() - form->frameGeometry().height()) / 2);
  }

  // Centred the first time only: a window moved afterwards keeps its place when
  // it shows again.
  void laterShowsKeepThePosition() {
    const std::unique_ptr<TForm1> form = ShowForm();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    // For a window, move() places the corner of the frame, which is why frameGeometry() and not
    // geometry() is compared below.
    form->move(10, 20);
    form->hide();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QCOMPARE(form->frameGeometry().topLeft(), QPoint(10, 20));
  }

  void openDialogSettings() {
    TForm1 form;
    QFileDialog& dialog = *form.OpenDialog;
    QCOMPARE(dialog.windowTitle(), QString("Select the IFF file ..."));
    QCOMPARE(dialog.nameFilters(), QStringList{"Interchange File Format (audio) (*.iff)"});
    QCOMPARE(dialog.defaultSuffix(), QString("iff"));
    QCOMPARE(dialog.acceptMode(), QFileDialog::AcceptOpen);
    QCOMPARE(dialog.fileMode(), QFileDialog::ExistingFile);
    // Qt's own dialog is a widget of this process, which a step taking a QWidget can reach; a
    // native dialog would not be.
    QVERIFY(dialog.testOption(QFileDialog::DontUseNativeDialog));
    QCOMPARE(dialog.parentWidget(), &form);
  }

  void saveDialogSettings() {
    TForm1 form;
    QFileDialog& dialog = *form.SaveDialog;
    QCOMPARE(dialog.windowTitle(), QString("Save as..."));
    QCOMPARE(dialog.nameFilters(), QStringList{"WAV audio (*.wav)"});
    // The suffix is added to a name typed without one: "bloop" becomes "bloop.wav".
    QCOMPARE(dialog.defaultSuffix(), QString("wav"));
    QCOMPARE(dialog.acceptMode(), QFileDialog::AcceptSave);
    QCOMPARE(dialog.fileMode(), QFileDialog::AnyFile);
    // The dialog itself accepts the name of an existing file without a question.
    QVERIFY(dialog.testOption(QFileDialog::DontConfirmOverwrite));
    QVERIFY(dialog.testOption(QFileDialog::DontUseNativeDialog));
    QCOMPARE(dialog.parentWidget(), &form);
  }

  // The window must be active, not just exposed, for the application to have a focus widget.
  void focusStartsOnQuit() {
    const std::unique_ptr<TForm1> form = ShowForm();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QCOMPARE(QApplication::focusWidget(), form->BoutonQuitter);
  }

  void tabAndShiftTabMoveBetweenTheButtons() {
    const std::unique_ptr<TForm1> form = ShowForm();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    // Keys go to the window rather than to a button, so Qt hands them to whichever widget has the
    // focus, as with a real keyboard.
    QWindow* window = form->windowHandle();
    const struct {
      Qt::Key key;
      Qt::KeyboardModifiers modifiers;
      QPushButton* focused;
    } presses[] = {
        {Qt::Key_Tab, Qt::NoModifier, form->WavBtn},
        {Qt::Key_Tab, Qt::NoModifier, form->BoutonQuitter},
        {Qt::Key_Backtab, Qt::ShiftModifier, form->WavBtn},
        {Qt::Key_Backtab, Qt::ShiftModifier, form->BoutonQuitter},
    };
    // Each press starts from the focus the last one left, so the order of the rows matters. From
    // Quit the focus goes to Convert and back with Tab, then the same way with Shift+Tab, which Qt
    // reports as Key_Backtab; it wraps at both ends.
    for (const auto& press : presses) {
      QTest::keyClick(window, press.key, press.modifiers);
      QCOMPARE(QApplication::focusWidget(), press.focused);
    }
  }

  // The words in this column are compared literally in the test. A new row needs a matching branch
  // there, or nothing closes the form and the watchdog ends the loop.
  void closingEndsTheApplication_data() {
    QTest::addColumn<QString>("way");
    QTest::newRow("Quit clicked") << "click";
    QTest::newRow("Enter right after start") << "enter";
    QTest::newRow("Return right after start") << "return";
    QTest::newRow("Space right after start") << "space";
    QTest::newRow("window closed by the desktop") << "close";
  }

  void closingEndsTheApplication() {
    QFETCH(QString, way);
    const std::unique_ptr<TForm1> form = ShowForm();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QWindow* window = form->windowHandle();
    // Queued with a zero delay so that it runs inside exec(); a quit asked for before the loop
    // starts would have no loop to end. The keys reach Quit because it has the focus at the start.
    QTimer::singleShot(0, form.get(), [&] {
      // The button is a direct child of the form, so its geometry is already in window
      // coordinates: the click lands at (284, 72), the middle of (216, 56, 137, 33).
      if (way == "click") QTest::mouseClick(window, Qt::LeftButton, {}, form->BoutonQuitter->geometry().center());
      if (way == "enter") QTest::keyClick(window, Qt::Key_Enter);
      if (way == "return") QTest::keyClick(window, Qt::Key_Return);
      if (way == "space") QTest::keyClick(window, Qt::Key_Space);
      if (way == "close") window->close();
    });
    QTimer::singleShot(kLoopWatchdogMilliseconds, [] { QCoreApplication::exit(kStillRunning); });
    // The program's own loop, which ends with the process's exit code.
    QCOMPARE(QApplication::exec(), 0);
    // The form is still owned here, so closing may hide it but must not delete it.
    QVERIFY(!form->isVisible());
  }

  // Key_Enter is the key on the numeric pad and Key_Return the main one; Qt tells them apart, so
  // both are tried. The column type has to match the one given to QFETCH.
  void enterAndSpaceOnConvertOpenTheDialog_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << int(Qt::Key_Enter);
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Space") << int(Qt::Key_Space);
  }

  void enterAndSpaceOnConvertOpenTheDialog() {
    QFETCH(int, key);
    const std::unique_ptr<TForm1> form = ShowForm();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QWindow* window = form->windowHandle();
    // Without this Tab the key would press Quit, which has the focus at the start.
    QTest::keyClick(window, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form->WavBtn);
    FileDialogSeen open;
    // The step that cancels the dialog is handed over before the key is pressed, and it fills in
    // open while Run() is at work. Cancelling must leave the form on the screen.
    ModalDriver driver({CancelDialog(&open)});
    driver.Run([&] { QTest::keyClick(window, static_cast<Qt::Key>(key)); });
    QVERIFY2(driver.Problems().isEmpty(), qPrintable(driver.Problems()));
    QCOMPARE(open.title, QString("Select the IFF file ..."));
    QVERIFY(form->isVisible());
  }

  void escapeDoesNothing() {
    const std::unique_ptr<TForm1> form = ShowForm();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QWindow* window = form->windowHandle();
    // The driver gets no steps, since no dialog is expected. Escape is tried once with the focus
    // on Quit and once on Convert; a QDialog would have closed at the first press.
    ModalDriver nothing_asks({});
    nothing_asks.Run([&] {
      QTest::keyClick(window, Qt::Key_Escape);
      QTest::keyClick(window, Qt::Key_Tab);
      QTest::keyClick(window, Qt::Key_Escape);
    });
    QVERIFY2(nothing_asks.Problems().isEmpty(), qPrintable(nothing_asks.Problems()));
    QVERIFY(form->isVisible());
    QCOMPARE(QApplication::focusWidget(), form->WavBtn);
  }

  void failureBoxFitsItsExplanation_data() {
    QTest::addColumn<QString>("explanation");
    QTest::addColumn<bool>("on_one_line");
    // The first text has to fit into half the screen at the font in use and the second must not,
    // so a change of wording can upset either row.
    QTest::newRow("short: one line") << "cannot create '/home/me/bloop.iff': it is the sample file itself" << true;
    QTest::newRow("long: wrapped at half the screen")
        << "cannot read '/home/me/samples/bloop.iff': the file holds 4 bytes; bytes 4 to 7 were asked for" << false;
  }

  // The explanation under a short main text is not squeezed to the width of
  // that text, nor widened past half the screen.
  void failureBoxFitsItsExplanation() {
    QFETCH(QString, explanation);
    QFETCH(bool, on_one_line);
    QRect shown;
    int line_height = 0;
    // The label is measured before accept(), while the box is still laid out on the screen.
    // Accepting it lets ShowFailureBox return.
    ModalDriver driver({[&](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      if (box == nullptr) return false;
      for (QLabel* label : box->findChildren<QLabel*>()) {
        if (label->text() != explanation) continue;
        shown = label->contentsRect();
        line_height = label->fontMetrics().lineSpacing();
      }
      box->accept();
      return true;
    }});
    // A string_view does not own its characters, so the UTF-8 bytes need a named variable that
    // lives through the call.
    const QByteArray bytes = explanation.toUtf8();
    driver.Run([&] { ShowFailureBox("I/O error 32", std::string_view(bytes.constData(), std::size_t(bytes.size()))); });
    QVERIFY2(driver.Problems().isEmpty(), qPrintable(driver.Problems()));
    // Without this check the long row would pass with no label found: an empty rectangle has
    // height 0, 0 < 2 * 0 is false, and false is what that row expects.
    QVERIFY2(line_height > 0, "no label shows the explanation");
    // With a line spacing of 13, one line stays below 26, while two lines reach it and count as
    // wrapped.
    QCOMPARE(shown.height() < 2 * line_height, on_one_line);
    QVERIFY(shown.width() <= QApplication::primaryScreen()->availableGeometry().width() / 2);
  }

  // File names are shown as the characters they are: a name that looks like a
  // link or like formatting is neither.
  void failureBoxShowsMarkupAsText() {
    const QString words = QStringLiteral("I/O error 5 <b>bold</b>");
    const QString explanation = QStringLiteral("cannot open '<a href=\"https://example.invalid/\">x</a>.iff'");
    QStringList not_plain;
    int labels_with_markup = 0;
    ModalDriver driver({[&](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      if (box == nullptr) return false;
      for (QLabel* label : box->findChildren<QLabel*>()) {
        // text() returns the characters as they were set, markup included, so both texts can be
        // recognised by their '<'.
        if (!label->text().contains(u'<')) continue;
        ++labels_with_markup;
        // A QLabel starts with Qt::AutoText, which guesses from the text whether it is rich text;
        // only an explicit PlainText rules that out.
        if (label->textFormat() != Qt::PlainText) not_plain << label->text();
      }
      box->accept();
      return true;
    }});
    const QByteArray word_bytes = words.toUtf8();
    const QByteArray explanation_bytes = explanation.toUtf8();
    driver.Run([&] {
      ShowFailureBox(std::string_view(word_bytes.constData(), std::size_t(word_bytes.size())),
                     std::string_view(explanation_bytes.constData(), std::size_t(explanation_bytes.size())));
    });
    QVERIFY2(driver.Problems().isEmpty(), qPrintable(driver.Problems()));
    // Both the main text and the explanation must have been seen, or an empty not_plain would
    // prove nothing.
    QCOMPARE(labels_with_markup, 2);
    QVERIFY2(not_plain.isEmpty(), qPrintable(not_plain.join(u'\n')));
  }
};

}  // namespace orvatel::window

// Creates the QApplication that the forms need and runs the slots. The .moc include below is
// required because a class with Q_OBJECT is defined in this source file.
QTEST_MAIN(orvatel::window::FormTest)
#include "form_test.moc"
