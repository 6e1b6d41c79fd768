// Depack runs started from the main window: outputs, the log, the summary,
// the progress window's Stop and the multi-page PDF name question.
#include <QAction>
#include <QApplication>
#include <QScrollBar>
#include <QTextLayout>
#include <QImage>
#include <QProgressBar>
#include <QPushButton>
#include <functional>

#include "orderextractor/depack/Unit_depack.h"
#include "orderextractor/depack/Unit_progress.h"
#include "support/exportwriter.h"
#include "window_fixture.h"

using namespace oetest;
using orderextractor::Form_Progress;
using orderextractor::TForm1;

namespace {

exportwriter::Page MakePage(const QByteArray& name, int variant, int seed = 0) {
  exportwriter::Page p;
  p.Name = name;
  const QImage img = exportwriter::PatternImage(60 + variant, 40, false, variant);
  p.Picture = exportwriter::EncodePicture(img, name.endsWith(".jpg") ? "JPEG" : "PNG");
  p.Seed = seed;
  return p;
}

exportwriter::Page BadPage(const QByteArray& name) {
  exportwriter::Page p;
  p.Name = name;
  p.Picture = "this is no picture at all";
  return p;
}

int PdfPageCount(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return -1;
  const QByteArray b = f.readAll();
  return static_cast<int>(b.count("/Type /Page\n") + b.count("/Type /Page\r") + b.count("/Type /Page ") +
                          b.count("/Type /Page/") + b.count("/Type /Page>"));
}

class Run : public WindowFixture {
 protected:
  // Three orders: a (two pages), b (one page), c (two pages).
  void WriteOrders() {
    WriteOrder("a.export", {MakePage("a1.jpg", 1, 3), MakePage("a2.png", 2)}, "ORDER-A");
    WriteOrder("b.export", {MakePage("b1.png", 3, 1)}, "ORDER-B");
    WriteOrder("c.export", {MakePage("c1.png", 4), MakePage("c2.jpg", 5, 7)}, "ORDER-C");
  }
  void WriteOrder(const QString& name, const QList<exportwriter::Page>& pages, const QByteArray& id = "ORDER") {
    exportwriter::Order o;
    o.Identifier = id;
    o.Pages = pages;
    QString error;
    ASSERT_TRUE(exportwriter::WriteFile(src + name, o, &error)) << error.toStdString();
  }

  void Start(int format, bool askName = false) {
    ShowWith(src, dst);
    form()->Resources().OutputFormat = format;
    form()->Resources().AskPdfName = askName;
  }

  QList<LogEntry> Lines(const QColor& c) const {
    QList<LogEntry> r;
    for (const LogEntry& e : LogLines(form()->RichEdit1))
      if (e.color == c) r << e;
    return r;
  }
  QString LastLine() const {
    const auto l = LogLines(form()->RichEdit1);
    return l.isEmpty() ? QString() : l.last().text;
  }
  QStringList Outputs() const {
    return QDir(dst).entryList(QDir::Files, QDir::Name);
  }
  // The summary box is the last message shown.
  QString ShownSummary() const {
    const auto m = dialogs->Of("message");
    return m.isEmpty() ? QString() : m.last().text;
  }

  void ExpectIdle() {
    EXPECT_FALSE(form()->Busy);
    EXPECT_FALSE(form()->RunInProgress());
    EXPECT_FALSE(orderextractor::Form_Depack->Running);
    EXPECT_FALSE(Form_Progress->isVisible());
    EXPECT_TRUE(form()->ListView1->isEnabled());
    EXPECT_TRUE(form()->aDepackThumb->isEnabled());
  }
};

TEST_F(Run, EveryFormatWritesAllPagesOfAllSelectedFiles) {
  struct Case {
    int format;
    bool preview;
    QStringList outputs;
    int okLines;
  } cases[] = {
      {0, false, {"a1.jpg", "a2.png", "b1.png", "c1.png", "c2.jpg"}, 5},
      {0, true, {"a1.jpg", "a2.png", "b1.png", "c1.png", "c2.jpg"}, 5},
      {1, false, {"a1.pdf", "a2.pdf", "b1.pdf", "c1.pdf", "c2.pdf"}, 5},
      {2, false, {"Album.pdf"}, 6},
      {2, true, {"Album.pdf"}, 6},
  };
  WriteOrders();
  Start(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format * 10 + c.preview);
    for (const QString& f : Outputs()) QFile::remove(dst + f);
    dialogs->calls.clear();
    form()->Resources().OutputFormat = c.format;
    form()->ListFolder(1);
    (c.preview ? form()->aDepackThumb : form()->aDepackFull)->trigger();
    EXPECT_EQ(Outputs(), c.outputs);
    EXPECT_EQ(Lines(TForm1::clWritten).size(), c.okLines);
    EXPECT_TRUE(Lines(TForm1::clError).isEmpty());
    EXPECT_EQ(form()->ErrorCount, 0);
    EXPECT_EQ(LastLine(), Text(1003));
    EXPECT_EQ(Lines(TForm1::clSummary).size(), 1);
    EXPECT_EQ(ShownSummary(), Text(1003));
    EXPECT_EQ(dialogs->Count("beep"), 1);
    // The destination pane shows what was written.
    for (const QString& o : c.outputs) EXPECT_TRUE(Names(form()->ListView2).contains(o)) << o.toStdString();
    ExpectIdle();
    if (c.format == 2) {
      EXPECT_EQ(PdfPageCount(dst + "Album.pdf"), 5);
    }
    if (c.format == 0) {
      const QImage page(dst + "a2.png");
      EXPECT_EQ(page.width() + page.height(), c.preview ? 1000 : 62 + 40);
    }
  }
}

TEST_F(Run, OnlyExactlyNamedSelectedOrderFilesAreRead) {
  WriteOrders();
  WriteOrder("d.EXPORT", {MakePage("d1.png", 6)});
  Start(0);
  Select(form()->ListView1, {"a.export", "c.export", "d.EXPORT"});
  form()->aDepackFull->trigger();
  EXPECT_EQ(Outputs(), (QStringList{"a1.jpg", "a2.png", "c1.png", "c2.jpg"}));
  EXPECT_EQ(Form_Progress->AdvProgressBar2->maximum(), 2);
}

TEST_F(Run, ErrorsAreCountedAndFollowTheSummary) {
  WriteOrder("a.export", {MakePage("a1.png", 1), BadPage("a2.png"), MakePage("a3.png", 3)});
  WriteOrder("b.export", {BadPage("b1.png"), MakePage("b2.png", 4)});
  Start(0);
  form()->aDepackFull->trigger();
  EXPECT_EQ(Outputs(), (QStringList{"a1.png", "a3.png", "b2.png"}));
  EXPECT_EQ(form()->ErrorCount, 2);
  EXPECT_EQ(Lines(TForm1::clError).size(), 2);
  const QString summary = Text(1003) + "\n" + Text(1005, 2);
  EXPECT_EQ(ShownSummary(), summary);
  // The summary's two lines are both blue.
  const auto blue = Lines(TForm1::clSummary);
  ASSERT_EQ(blue.size(), 2);
  EXPECT_EQ(blue[0].text + "\n" + blue[1].text, summary);
  // A new run starts with a clean log and count.
  QFile::remove(src + "b.export");
  form()->ListFolder(1);
  form()->aDepackFull->trigger();
  EXPECT_EQ(form()->ErrorCount, 1);
  EXPECT_EQ(Lines(TForm1::clError).size(), 1);
}

TEST_F(Run, AnUnloadableFileIsReportedAndTheOthersAreDone) {
  WriteOrders();
  for (int format : {0, 2}) {
    SCOPED_TRACE(format);
    Start(format);
    // The file disappears after it was listed and selected.
    QFile::rename(src + "b.export", root + "b.export");
    form()->aDepackFull->trigger();
    QFile::rename(root + "b.export", src + "b.export");
    const auto errors = Lines(TForm1::clError);
    // The run's PDF misses that file's pages: its line is an error too.
    ASSERT_EQ(errors.size(), format == 2 ? 2 : 1);
    EXPECT_TRUE(errors[0].text.startsWith("Depack error: ")) << errors[0].text.toStdString();
    if (format == 2) {
      EXPECT_EQ(errors[1].text, Text(5010, 4, dst + "Album.pdf"));
    }
    EXPECT_EQ(ShownSummary(), Text(1003) + "\n" + Text(1005, format == 2 ? 2 : 1));
    if (format == 0) {
      EXPECT_EQ(Outputs(), (QStringList{"a1.jpg", "a2.png", "c1.png", "c2.jpg"}));
    } else {
      EXPECT_TRUE(Outputs().contains("Album.pdf"));
      EXPECT_EQ(PdfPageCount(dst + "Album.pdf"), 4);
    }
    ExpectIdle();
    orderextractor::DestroyForms();
    orderextractor::CreateForms();
    for (const QString& f : Outputs()) QFile::remove(dst + f);
  }
}

TEST_F(Run, AnOutputFormatOutOfRangeWritesNothingAndIsAnError) {
  WriteOrders();
  Start(5);
  form()->aDepackFull->trigger();
  EXPECT_TRUE(Outputs().isEmpty());
  EXPECT_EQ(form()->ErrorCount, 1);
  EXPECT_EQ(Lines(TForm1::clError).size(), 1);
  EXPECT_EQ(ShownSummary(), Text(1003) + "\n" + Text(1005, 1));
  ExpectIdle();
}

TEST_F(Run, TheMultiPagePdfNameQuestion) {
  WriteOrders();
  struct Case {
    bool answered;
    QString answer;
    QStringList outputs;
  } cases[] = {
      {false, "ignored.pdf", {}},
      {true, "", {}},
      {true, "Given name.pdf", {"Given name.pdf"}},
  };
  Start(2, true);
  form()->Resources().MultiPdfName = "Setting.pdf";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer.toStdString());
    dialogs->calls.clear();
    dialogs->inputAnswers << std::make_pair(c.answered, c.answer);
    form()->aDepackFull->trigger();
    const auto asked = dialogs->Of("input");
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].caption, QString("Order Extractor"));
    EXPECT_EQ(asked[0].text, Text(1011));
    EXPECT_EQ(asked[0].args, (QStringList{"Setting.pdf"}));
    EXPECT_EQ(Outputs(), c.outputs);
    // Nothing read is still a run that ended.
    EXPECT_EQ(ShownSummary(), Text(1003));
    EXPECT_EQ(form()->Resources().MultiPdfName, QString("Setting.pdf"));
    ExpectIdle();
  }
  // Without the question, the setting names the file.
  form()->Resources().AskPdfName = false;
  dialogs->calls.clear();
  form()->aDepackFull->trigger();
  EXPECT_EQ(dialogs->Count("input"), 0);
  EXPECT_TRUE(Outputs().contains("Setting.pdf"));
}

// The run's PDF stays in the destination folder: a name that is not a plain
// file name is asked for again, also when it comes from the settings, and
// the question says why, once for every name refused.
TEST_F(Run, TheMultiPagePdfNameMustBeAPlainFileName) {
  WriteOrders();
  Start(2, true);
  form()->Resources().MultiPdfName = "Setting.pdf";
  dialogs->inputAnswers << std::make_pair(true, QString("../x.pdf")) << std::make_pair(true, QString("sub/y.pdf"))
                        << std::make_pair(true, QString("z.pdf"));
  form()->aDepackFull->trigger();
  const auto asked = dialogs->Of("input");
  ASSERT_EQ(asked.size(), 3);
  EXPECT_EQ(asked[0].text, Text(1011));
  EXPECT_EQ(asked[1].args, (QStringList{"../x.pdf"}));
  EXPECT_EQ(asked[1].text, Text(1017, QString("../x.pdf")) + "\n" + Text(1011));
  EXPECT_EQ(asked[2].text, Text(1017, QString("sub/y.pdf")) + "\n" + Text(1011));
  EXPECT_TRUE(asked[1].text.startsWith("Only a plain file name, without a folder: \"../x.pdf\""));
  EXPECT_EQ(dialogs->Count("message"), 1);  // the summary alone
  EXPECT_EQ(Outputs(), (QStringList{"z.pdf"}));
  EXPECT_FALSE(QFile::exists(root + "x.pdf"));
  EXPECT_EQ(form()->ErrorCount, 0);

  form()->Resources().AskPdfName = false;
  form()->Resources().MultiPdfName = "../x.pdf";
  dialogs->calls.clear();
  dialogs->inputAnswers << std::make_pair(false, QString());
  form()->aDepackFull->trigger();
  ASSERT_EQ(dialogs->Count("input"), 1);
  EXPECT_EQ(dialogs->Of("input")[0].text, Text(1017, QString("../x.pdf")) + "\n" + Text(1011));
  EXPECT_FALSE(QFile::exists(root + "x.pdf"));
  EXPECT_EQ(Outputs(), (QStringList{"z.pdf"}));
}

// Numbered texts the language file lacks follow one rule everywhere: the
// program's own wording, for the summary as for the depack lines.
TEST_F(Run, MissingNumberedTextsFollowOneRule) {
  WriteOrder("a.export", {MakePage("a1.jpg", 1, 3), exportwriter::Page{"bad.png", "not a picture", 1, {}, {}, {}}});
  Start(0);
  for (const char* n : {"1003", "1005", "5002", "5005"})
    for (int i = common::FunPublic->LangStrings->Count() - 1; i >= 0; --i)
      if (common::FunPublic->LangStrings->Lines()[i].startsWith(QString::fromLatin1(n) + "="))
        common::FunPublic->LangStrings->Lines().removeAt(i);
  ASSERT_TRUE(common::FunPublic->LangPattern(1003).isEmpty());
  form()->aDepackFull->trigger();
  const auto lines = LogLines(form()->RichEdit1);
  ASSERT_EQ(lines.size(), 4);
  EXPECT_EQ(lines[0].text, src + "a.export  ->  " + dst + "a1.jpg");
  EXPECT_EQ(lines[1].text, "Cannot read " + src + "a.export  ->  " + dst + "bad.png: Unknown picture format");
  EXPECT_EQ(lines[2].text, "Depacking finished.");
  EXPECT_EQ(lines[3].text, "Errors: 1");
  EXPECT_EQ(ShownSummary(), "Depacking finished.\nErrors: 1");
}

// Long lines wrap: the pane never scrolls sideways, so the start of every
// line stays in view.
TEST_F(Run, LongLogLinesWrap) {
  Start(0);
  form()->resize(700, 500);
  QApplication::processEvents();
  const QString longLine = "/" + QString("very-long-folder-name/").repeated(30) + "page.jpg";
  form()->LogLine(longLine, TForm1::clWritten, false);
  form()->LogLine("short", TForm1::clSummary, false);
  QApplication::processEvents();
  EXPECT_EQ(form()->RichEdit1->horizontalScrollBar()->maximum(), 0);
  EXPECT_EQ(form()->RichEdit1->horizontalScrollBar()->value(), 0);
  EXPECT_FALSE(form()->RichEdit1->horizontalScrollBar()->isVisible());
  // The long line takes several lines of the pane.
  EXPECT_GT(form()->RichEdit1->document()->firstBlock().layout()->lineCount(), 1);
}

TEST_F(Run, FullPagesAskFirstWhenConfirmationIsOn) {
  WriteOrders();
  Start(0);
  form()->Resources().ConfirmFullUnpack = true;
  dialogs->messageAnswers << platform::mrNo;
  form()->aDepackFull->trigger();
  ASSERT_EQ(dialogs->Count("message"), 1);
  EXPECT_EQ(dialogs->Of("message")[0].text, Text(1016));
  EXPECT_EQ(dialogs->Of("message")[0].caption, form()->aDepackFull->text());
  EXPECT_TRUE(Outputs().isEmpty());
  EXPECT_EQ(dialogs->Count("beep"), 0);
  // Thumbnails never ask.
  form()->aDepackThumb->trigger();
  EXPECT_EQ(Outputs().size(), 5);
  dialogs->messageAnswers << platform::mrYes;
  form()->aDepackFull->trigger();
  EXPECT_EQ(dialogs->Of("message")[2].text, Text(1016));
  EXPECT_EQ(ShownSummary(), Text(1003));
}

// Stop pressed in the progress window at every point a run reports: what was
// written stays and is logged, nothing is logged that was not written, and
// a stopped multi-page run leaves no PDF.
class RunStop : public Run {
 protected:
  // Runs once, pressing Stop at the `at`-th change of the file bar (0: never);
  // returns the number of changes seen.
  int RunStoppingAt(int at, bool atNextFile = false) {
    int seen = 0;
    QProgressBar* bar = atNextFile ? Form_Progress->AdvProgressBar2 : Form_Progress->AdvProgressBar1;
    auto conn = QObject::connect(bar, &QProgressBar::valueChanged, [&](int) {
      // Only what the run reports counts (not the bars being reset at its start).
      if (!orderextractor::Form_Depack->Running) return;
      if (++seen == at) {
        atStop = Outputs();
        Form_Progress->btnStop->click();
      }
    });
    form()->aDepackFull->trigger();
    QObject::disconnect(conn);
    return seen;
  }
  // The destination's files when Stop was pressed.
  QStringList atStop;
};

TEST_F(RunStop, AtEveryProgressPointOfAPictureRun) {
  WriteOrders();
  Start(0);
  const QStringList all{"a1.jpg", "a2.png", "b1.png", "c1.png", "c2.jpg"};
  const int points = RunStoppingAt(0);
  ASSERT_EQ(Outputs(), all);
  ASSERT_GT(points, 10);
  int sawPartial = 0;
  for (int at = 1; at <= points; ++at) {
    SCOPED_TRACE(at);
    for (const QString& f : Outputs()) QFile::remove(dst + f);
    dialogs->calls.clear();
    form()->ListFolder(1);
    RunStoppingAt(at);
    const QStringList out = Outputs();
    // Nothing is written once Stop is pressed, not even the page in hand.
    EXPECT_EQ(out, atStop);
    // What was written is the run's pages in order, up to the stop.
    EXPECT_EQ(out, all.mid(0, out.size()));
    QStringList logged;
    for (const LogEntry& e : Lines(TForm1::clWritten)) logged << e.text;
    EXPECT_EQ(logged.size(), out.size());
    for (const QString& o : out)
      EXPECT_TRUE(std::any_of(logged.begin(), logged.end(), [&](const QString& l) { return l.endsWith(dst + o); }))
          << o.toStdString();
    EXPECT_EQ(ShownSummary(), Text(1004));
    EXPECT_FALSE(Form_Progress->btnStop->isEnabled());
    ExpectIdle();
    if (!out.isEmpty() && out.size() < all.size()) ++sawPartial;
  }
  EXPECT_GT(sawPartial, 0);
}

TEST_F(RunStop, BeforeTheNextFile) {
  WriteOrders();
  Start(0);
  RunStoppingAt(1, true);
  EXPECT_EQ(Outputs(), (QStringList{"a1.jpg", "a2.png"}));
  EXPECT_EQ(ShownSummary(), Text(1004));
}

TEST_F(RunStop, AStoppedMultiPagePdfRunWritesNoPdf) {
  WriteOrders();
  Start(2);
  const int points = RunStoppingAt(0);
  ASSERT_EQ(Outputs(), (QStringList{"Album.pdf"}));
  for (int at : {1, points / 2, points}) {
    SCOPED_TRACE(at);
    QFile::remove(dst + "Album.pdf");
    RunStoppingAt(at);
    EXPECT_TRUE(Outputs().isEmpty());
    EXPECT_EQ(ShownSummary(), Text(1004));
    for (const LogEntry& e : Lines(TForm1::clWritten)) EXPECT_FALSE(e.text.contains("Album.pdf"));
  }
}

TEST_F(RunStop, StoppedWithErrorsShowsBoth) {
  WriteOrders();
  WriteOrder("a.export", {BadPage("a1.png"), MakePage("a2.png", 2)});
  Start(0);
  RunStoppingAt(1, true);
  EXPECT_EQ(form()->ErrorCount, 1);
  EXPECT_EQ(ShownSummary(), Text(1004) + "\n" + Text(1005, 1));
}

// Closing the window during a run stops it; the window closes, and the
// temporary folder goes, only once the run has unwound.
TEST_F(RunStop, ClosingTheWindowDuringARun) {
  WriteOrders();
  Start(2);
  const QString temp = form()->TempDir;
  bool closedAtOnce = true;
  bool tempKeptDuringRun = false;
  int seen = 0;
  auto conn = QObject::connect(Form_Progress->AdvProgressBar1, &QProgressBar::valueChanged, [&](int) {
    if (++seen != 3) return;
    closedAtOnce = form()->close();
    tempKeptDuringRun = QFileInfo(temp).isDir();
  });
  form()->aDepackFull->trigger();
  QObject::disconnect(conn);
  EXPECT_FALSE(closedAtOnce);
  EXPECT_TRUE(tempKeptDuringRun);
  EXPECT_FALSE(form()->isVisible());
  EXPECT_FALSE(QFileInfo::exists(temp));
  EXPECT_TRUE(Outputs().isEmpty());
  EXPECT_EQ(LastLine(), Text(1004));
  // The summary is logged but no box holds up the closing.
  EXPECT_EQ(dialogs->Count("message"), 0);
  EXPECT_FALSE(form()->RunInProgress());
}

}  // namespace
