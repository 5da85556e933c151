// Conversions through the window: the real dialogs are answered, the real boxes
// read and closed, and the files checked byte for byte.

#include <QApplication>
#include <QFileDialog>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>

#include "application_setup.hpp"
#include "conversion_model.hpp"
#include "form1.hpp"
#include "modal_driver.hpp"
#include "sample_builder.hpp"
#include "temp_dir.hpp"

namespace orvatel::window {
namespace {

using orvatel::test_support::Bytes;
using orvatel::test_support::Chunk;
using orvatel::test_support::FormatRecord;
using orvatel::test_support::ReadFile;
using orvatel::test_support::SampleContainer;
using orvatel::test_support::WriteFile;
using test_support::CancelDialog;
using test_support::ChooseFile;
using test_support::FileDialogSeen;
using test_support::MessageBoxSeen;
using test_support::ModalDriver;
using test_support::PressOk;
using test_support::Step;

// What a data row expects of one message box. The progress is the bar's value while the box is
// still up, which may differ from its value after the click.
struct ExpectedBox {
  QString text;
  QString title;
  QMessageBox::Icon icon;
  int progress;
};

}  // namespace
}  // namespace orvatel::window

// The macro specialises a Qt template, so it has to stand outside the project's namespaces, which
// are closed and reopened around it. It must also come before the type is used in a test data
// column.
Q_DECLARE_METATYPE(orvatel::window::ExpectedBox)

namespace orvatel::window {
namespace {

// Passes the length explicitly, so zero bytes inside a file do not end the array early.
QByteArray AsQt(const Bytes& bytes) {
  return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

// A small sample file with six sample bytes. Tag 1 is PCM and gets converted; the tests pass 3 for
// a file that must be refused.
Bytes PcmSample(std::uint16_t format_tag) {
  const Bytes samples = orvatel::test_support::ToBytes("\x01\x02\x03\x04\x05\x06");
  return orvatel::test_support::PcmSampleFile(FormatRecord{.format_tag = format_tag}, samples);
}

// Records whether Qt blocked the window's input while a modal window was up.
class BlockWatch : public QObject {
 public:
  // The watch must not outlive its use of the window: as a local of the test it is gone before
  // cleanup() destroys the form.
  explicit BlockWatch(QWidget& window) { window.installEventFilter(this); }
  int blocked = 0;
  int unblocked = 0;

 protected:
  // Returning false passes the event on, so the window behaves as if nobody were watching.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::WindowBlocked) ++blocked;
    if (event->type() == QEvent::WindowUnblocked) ++unblocked;
    return false;
  }
};

}  // namespace

// QTest runs the private slots as tests, with init() and cleanup() around each one and around each
// row of a _data slot. Tests drive the form through ClickConvert() and then compare what the steps
// recorded.
class ConversionTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<orvatel::test_support::TempDir> folder_;
  std::unique_ptr<TForm1> form_;

  QString PathOf(const char* name) const { return QString::fromStdString(*folder_ / name); }

  // Null until the form has a native window, which show() in init() creates.
  QWindow* Window() const { return form_->windowHandle(); }

  // A click as the desktop delivers it: refused while a modal window blocks the form.
  void ClickConvertThroughTheWindow() const {
    // The click goes to the window, not to the button, because an event sent straight to a widget
    // would bypass the modal block. geometry() is relative to the button's parent, so the point is
    // right as long as the button sits directly on the form.
    QTest::mouseClick(Window(), Qt::LeftButton, {}, form_->WavBtn->geometry().center());
  }

  // Takes one step for each modal window, in the order they should appear. A failed check here
  // returns from this helper only: the test is marked as failed, but its caller goes on to its own
  // checks.
  void ClickConvert(std::vector<Step> steps) {
    ModalDriver driver(std::move(steps));
    driver.Run([this] { ClickConvertThroughTheWindow(); });
    QVERIFY2(driver.Problems().isEmpty(), qPrintable(driver.Problems()));
  }

 private Q_SLOTS:
  void initTestCase() { SetApplicationTitle(); }

  // Gives each test and each data row a new folder and a new form, so neither files nor the bar's
  // value carry over.
  void init() {
    folder_ = std::make_unique<orvatel::test_support::TempDir>();
    form_ = std::make_unique<TForm1>();
    form_->show();
    form_->activateWindow();
    // show() returns before the window system has activated the window, so a click sent at once
    // could come too early.
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
  }

  // The form goes first, while the folder its dialogs were pointed at still exists.
  void cleanup() {
    form_.reset();
    folder_.reset();
  }

  // The steps write what they see through pointers to these locals, which therefore have to
  // outlive ClickConvert().
  void convertsThroughTheDialogs() {
    const Bytes sample = orvatel::test_support::SmallExample();
    WriteFile(*folder_ / "bloop.iff", sample);
    FileDialogSeen open;
    FileDialogSeen save;
    MessageBoxSeen done;
    ClickConvert({ChooseFile(PathOf("bloop.iff"), &open), ChooseFile(PathOf("bloop.wav"), &save),
                  PressOk(&done, form_->Progress)});

    QCOMPARE(open.title, QString("Select the IFF file ..."));
    QCOMPARE(save.title, QString("Save as..."));
    // The name found in the dialog before the step enters "bloop.wav".
    QCOMPARE(save.typed_name, QString("out.wav"));
    QCOMPARE(done.text, QString("Done !"));
    QCOMPARE(done.informative_text, QString());
    QCOMPARE(done.title, QString(""));
    QCOMPARE(done.icon, QMessageBox::NoIcon);
    QCOMPARE(done.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(done.owner, form_.get());
    // The bar is still full while the box is up and back at 0 after the click, so the reset must
    // wait until the box is closed.
    QCOMPARE(done.progress, 100);
    QCOMPARE(form_->Progress->value(), 0);
    // The expected bytes come from the model. Dereferencing its output requires a sample that the
    // model converts.
    QCOMPARE(AsQt(ReadFile(*folder_ / "bloop.wav")), AsQt(*orvatel::test_support::ModelConversion(sample).output));
    QCOMPARE(AsQt(ReadFile(*folder_ / "bloop.iff")), AsQt(sample));
  }

  void replacesAnExistingOutputWithoutAsking() {
    const Bytes sample = PcmSample(1);
    WriteFile(*folder_ / "tone.iff", sample);
    // Far longer than the new output of 50 bytes (a 44-byte header and 6 sample bytes), so an old
    // tail left in place would show up in the comparison.
    WriteFile(*folder_ / "tone.wav", Bytes(5000, std::byte{0x55}));
    MessageBoxSeen done;
    // No step is there to answer a question about overwriting.
    ClickConvert({ChooseFile(PathOf("tone.iff")), ChooseFile(PathOf("tone.wav")), PressOk(&done, form_->Progress)});
    QCOMPARE(done.text, QString("Done !"));
    QCOMPARE(AsQt(ReadFile(*folder_ / "tone.wav")), AsQt(*orvatel::test_support::ModelConversion(sample).output));
  }

  // A name typed without its extension gets the dialog's default one.
  void dialogsAddTheirDefaultExtensions() {
    const Bytes sample = PcmSample(1);
    WriteFile(*folder_ / "tone.iff", sample);
    MessageBoxSeen done;
    // "tone" has to become "tone.iff", the one file in the folder, and "result" has to become
    // "result.wav".
    ClickConvert({ChooseFile(PathOf("tone")), ChooseFile(PathOf("result")), PressOk(&done, form_->Progress)});
    QCOMPARE(done.text, QString("Done !"));
    QCOMPARE(AsQt(ReadFile(*folder_ / "result.wav")), AsQt(*orvatel::test_support::ModelConversion(sample).output));
  }

  void cancelStopsTheClick_data() {
    QTest::addColumn<bool>("at_save");
    QTest::newRow("open dialog cancelled") << false;
    QTest::newRow("save dialog cancelled") << true;
  }

  // Nothing is opened or reported, and the bar keeps its value.
  void cancelStopsTheClick() {
    QFETCH(bool, at_save);
    WriteFile(*folder_ / "tone.iff", PcmSample(1));
    // A value other than 0, so that a reset of the bar would be noticed.
    form_->Progress->setValue(1);
    if (at_save) {
      ClickConvert({ChooseFile(PathOf("tone.iff")), CancelDialog()});
    } else {
      ClickConvert({CancelDialog()});
    }
    QCOMPARE(form_->Progress->value(), 1);
    QVERIFY(!std::filesystem::exists(*folder_ / "out.wav"));
    // The proposed "out.wav" has no folder, so a stray file could also land in the working
    // directory. That directory must hold no such file before the test.
    QVERIFY(!std::filesystem::exists(std::filesystem::current_path() / "out.wav"));
  }

  // The boxes are listed in the order they must appear; an empty file brings up two.
  void samplesThatAreNotConverted_data() {
    QTest::addColumn<QByteArray>("sample");
    QTest::addColumn<QList<ExpectedBox>>("boxes");
    QTest::addColumn<int>("progress_after");
    const QString not_valid = "This is not a valid WAVE file";
    QTest::newRow("empty file") << QByteArray()
                                << QList<ExpectedBox>{{"Empty file", "Error", QMessageBox::Warning, 0},
                                                      {not_valid, "Error", QMessageBox::Warning, 0}}
                                << 0;
    // Offset 8 follows "FORM" and its four length bytes, so this overwrites "SAMP" with a text of
    // the same length and shifts nothing.
    QByteArray riff = AsQt(PcmSample(1));
    riff.replace(8, 4, "WAVE");
    QTest::newRow("no SAMP signature") << riff << QList<ExpectedBox>{{not_valid, "Error", QMessageBox::Warning, 0}}
                                       << 0;
    // Here the bar has already moved to 1 when the box appears, and it stays there afterwards.
    QTest::newRow("not PCM") << AsQt(PcmSample(3))
                             << QList<ExpectedBox>{{"This is not an uncompressed WAVE file.  Use microsoft PCM encoding.",
                                                    "Error", QMessageBox::Critical, 1}}
                             << 1;
  }

  void samplesThatAreNotConverted() {
    QFETCH(QByteArray, sample);
    QFETCH(QList<ExpectedBox>, boxes);
    QFETCH(int, progress_after);
    WriteFile(*folder_ / "sample.iff", std::as_bytes(std::span(sample.constData(), std::size_t(sample.size()))));
    // Sized in full before the steps take the addresses of its elements; growing it later would
    // leave those pointers dangling.
    std::vector<MessageBoxSeen> seen(std::size_t(boxes.size()));
    std::vector<Step> steps{ChooseFile(PathOf("sample.iff")), ChooseFile(PathOf("sample.wav"))};
    for (MessageBoxSeen& box : seen) steps.push_back(PressOk(&box, form_->Progress));
    ClickConvert(std::move(steps));

    for (qsizetype i = 0; i < boxes.size(); ++i) {
      const MessageBoxSeen& box = seen[std::size_t(i)];
      QCOMPARE(box.text, boxes[i].text);
      QCOMPARE(box.informative_text, QString());
      QCOMPARE(box.title, boxes[i].title);
      QCOMPARE(box.icon, boxes[i].icon);
      QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
      QCOMPARE(box.owner, form_.get());
      // Either kind of modality will do here, while the failure box further down has to be
      // application modal.
      QVERIFY(box.modality != Qt::NonModal);
      QCOMPARE(box.progress, boxes[i].progress);
    }
    QCOMPARE(form_->Progress->value(), progress_after);
    QVERIFY(!std::filesystem::exists(*folder_ / "sample.wav"));
  }

  // The box says what the console says: the error's words, and under them what
  // was being done to which file and why it failed. "%1" stands for the folder.
  void failuresShowTheErrorAndTheWindowCarriesOn_data() {
    QTest::addColumn<QString>("output");
    QTest::addColumn<QByteArray>("sample");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("explanation");
    QTest::addColumn<int>("progress");
    const QByteArray pcm = AsQt(PcmSample(1));
    QTest::newRow("sample file chosen as output")
        << "sample.iff" << pcm << "I/O error 32." << "cannot create '%1/sample.iff': it is the sample file itself" << 1;
    QTest::newRow("sample file through a link")
        << "link.wav" << pcm << "I/O error 32." << "cannot create '%1/link.wav': it is the sample file itself" << 1;
    // The reason is asked of the C library at run time, since its wording is not the same on every
    // system.
    QTest::newRow("output folder missing") << "missing/out.wav" << pcm << "Invalid filename."
                                           << "cannot create '%1/missing/out.wav': " + QString(std::strerror(ENOENT))
                                           << 1;
    // This row fails while the sample is read, not while the output is created as in the rows
    // above, so the bar has got to 5 instead of 1.
    const QByteArray no_data = AsQt(SampleContainer({Chunk("FRMT", FormatRecord{}.ToBytes())}));
    QTest::newRow("no DATA chunk") << "out.wav" << no_data << "Read beyond end of file."
                                   << "cannot read '%1/sample.iff': no \"DATA\" marker in the file" << 5;
  }

  void failuresShowTheErrorAndTheWindowCarriesOn() {
    QFETCH(QString, output);
    QFETCH(QByteArray, sample);
    QFETCH(QString, text);
    QFETCH(QString, explanation);
    QFETCH(int, progress);
    const Bytes sample_bytes(std::as_bytes(std::span(sample.constData(), std::size_t(sample.size()))).begin(),
                             std::as_bytes(std::span(sample.constData(), std::size_t(sample.size()))).end());
    WriteFile(*folder_ / "sample.iff", sample_bytes);
    // Made for every row, though only the link row chooses it as its output.
    std::filesystem::create_symlink(*folder_ / "sample.iff", *folder_ / "link.wav");

    BlockWatch watch(*form_);
    QSignalSpy convert_clicks(form_->WavBtn, &QPushButton::clicked);
    MessageBoxSeen failure;
    const Step press_ok = PressOk(&failure, form_->Progress);
    // Clicks the form while the failure box is up, then closes the box. The click must come first,
    // since after OK nothing would block it.
    const Step try_the_window_then_press_ok = [&](QWidget* box) {
      ClickConvertThroughTheWindow();
      return press_ok(box);
    };
    ClickConvert({ChooseFile(PathOf("sample.iff")), ChooseFile(PathOf(qPrintable(output))),
                  try_the_window_then_press_ok});

    QCOMPARE(failure.text, text);
    QCOMPARE(failure.informative_text, explanation.arg(QString::fromStdString(folder_->path())));
    QCOMPARE(failure.title, QString("Orvatel"));
    QCOMPARE(failure.icon, QMessageBox::Critical);
    QCOMPARE(failure.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    // With no owner, the box can block the form only by being application modal.
    QCOMPARE(failure.owner, nullptr);
    QCOMPARE(failure.modality, Qt::ApplicationModal);
    QCOMPARE(failure.progress, progress);
    QCOMPARE(form_->Progress->value(), progress);
    // Matters most in the rows where the output is the sample file itself, by name or through the
    // link: creating it would have emptied the sample.
    QCOMPARE(AsQt(ReadFile(*folder_ / "sample.iff")), sample);
    // The window took no click while the box was up, and takes them again now.
    QCOMPARE(convert_clicks.count(), 1);
    // The file dialogs block the window too, so no exact number is expected. The click count above
    // is what ties the block to the failure box.
    QVERIFY(watch.blocked > 0);
    QVERIFY(watch.unblocked > 0);
    FileDialogSeen open_again;
    ClickConvert({CancelDialog(&open_again)});
    QCOMPARE(convert_clicks.count(), 2);
    QCOMPARE(open_again.selected, QStringList{PathOf("sample.iff")});
  }

  // The open dialog comes back with the file chosen last, whatever became of
  // that click; the save dialog always proposes "out.wav".
  void dialogsRememberAndPropose() {
    // Tag 3 makes the first file one that is refused, so the test can tell whether a failed
    // conversion is still remembered.
    WriteFile(*folder_ / "first.iff", PcmSample(3));
    WriteFile(*folder_ / "second.iff", PcmSample(1));
    FileDialogSeen open;
    FileDialogSeen save;
    MessageBoxSeen box;

    ClickConvert({ChooseFile(PathOf("first.iff")), ChooseFile(PathOf("mine.wav")), PressOk(&box, form_->Progress)});
    QCOMPARE(box.icon, QMessageBox::Critical);

    // Cancelling at the save dialog comes after the choice of second.iff, which must be remembered
    // even though nothing was converted.
    ClickConvert({ChooseFile(PathOf("second.iff"), &open), CancelDialog(&save)});
    QCOMPARE(open.selected, QStringList{PathOf("first.iff")});
    QCOMPARE(save.typed_name, QString("out.wav"));

    ClickConvert({CancelDialog(&open)});
    QCOMPARE(open.selected, QStringList{PathOf("second.iff")});

    // The cancelled open dialog just before must not have cleared or changed the remembered file.
    ClickConvert({ChooseFile(PathOf("second.iff"), &open), ChooseFile(PathOf("mine.wav"), &save),
                  PressOk(&box, form_->Progress)});
    QCOMPARE(open.selected, QStringList{PathOf("second.iff")});
    // Still the fixed proposal, although "mine.wav" was chosen in the first click.
    QCOMPARE(save.typed_name, QString("out.wav"));
    QCOMPARE(box.text, QString("Done !"));

    // A second conversion starts from 0 again and ends the same way.
    ClickConvert({ChooseFile(PathOf("second.iff")), ChooseFile(PathOf("mine.wav"), &save),
                  PressOk(&box, form_->Progress)});
    QCOMPARE(save.typed_name, QString("out.wav"));
    QCOMPARE(box.progress, 100);
    QCOMPARE(form_->Progress->value(), 0);
  }
};

}  // namespace orvatel::window

// Supplies main() with a QApplication, which widgets need. The generated moc code is included
// after it because the Q_OBJECT class is defined in this source file and must be complete by then.
QTEST_MAIN(orvatel::window::ConversionTest)
#include "conversion_test.moc"
