// The run over several order files: stop points, the three output formats
// at full size and as previews, unloadable files and impossible settings.
#include "orderextractor/depack_fixture.h"

using namespace depacktest;
using namespace orderextractor;

namespace {

class DepackRun : public DepackTest {
 protected:
  // Three files of two pages each: f1 (a1, a2), f2 (b1, b2), f3 (c1, c2), with
  // pictures of distinct widths so the multi-page PDF's order can be checked.
  QStringList ThreeFiles() {
    QStringList files;
    const char* prefix[] = {"a", "b", "c"};
    for (int f = 0; f < 3; ++f) {
      exportwriter::Order order;
      order.Identifier = QByteArray("order-") + QByteArray::number(f);
      order.Pages = {MakePage(QByteArray(prefix[f]) + "1.jpg", SmallJpeg(40 + f * 10, 30)),
                     MakePage(QByteArray(prefix[f]) + "2.png", SmallPng(41 + f * 10, 30))};
      files << WriteOrder(QStringLiteral("f%1.export").arg(f + 1), order);
    }
    return files;
  }

  QList<int> PdfImageWidths(const QString& name) {
    QList<int> widths;
    for (const PdfPage& p : ReadPdfPages(ReadAll(Dest() + name))) widths << p.ImageWidth;
    return widths;
  }
};

TEST_F(DepackRun, AllFormatsFullAndPreview) {
  const QStringList files = ThreeFiles();
  struct Case {
    int format;
    bool preview;
    QStringList outputs;
  };
  const QStringList pictures = {"a1.jpg", "a2.png", "b1.jpg", "b2.png", "c1.jpg", "c2.png"};
  const QStringList pdfs = {"a1.pdf", "a2.pdf", "b1.pdf", "b2.pdf", "c1.pdf", "c2.pdf"};
  const Case cases[] = {{0, false, pictures}, {0, true, pictures}, {1, false, pdfs},
                        {1, true, pdfs},      {2, false, {"Album.pdf"}}, {2, true, {"Album.pdf"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "format " << c.format << (c.preview ? " preview" : " full"));
    QDir(Dest()).removeRecursively();
    QDir().mkpath(Dest());
    events.clear();
    Run(files, Param(c.format, c.preview));
    EXPECT_FALSE(form->Running);
    EXPECT_TRUE(Of("ERR").isEmpty());
    EXPECT_EQ(DestFiles(), c.outputs);
    EXPECT_EQ(Of("OK").size(), c.format == 2 ? 7 : 6);
    EXPECT_EQ(Of("NEXTFILE").size(), 3);
    if (c.format == 0) {
      // Previews: width + height is 1000 for these small pages.
      const QImage img(Dest() + "b1.jpg");
      EXPECT_EQ(img.size(), c.preview ? QSize(625, 375) : QSize(50, 30));
    }
    if (c.format == 2 && !c.preview) {
      EXPECT_EQ(PdfImageWidths("Album.pdf"), QList<int>({40, 41, 50, 51, 60, 61}));
    }
    if (c.format == 2 && c.preview) {
      EXPECT_EQ(PdfImageWidths("Album.pdf").size(), 6);
    }
  }
}

// Stop, as the progress window's button does, at each point where the run
// looks at it; the event that triggers it is given by a predicate.
TEST_F(DepackRun, StopPoints) {
  const QStringList files = ThreeFiles();
  const QString f1 = files[0];
  struct Case {
    const char* what;
    int format;
    std::function<bool(const QList<Event>&)> stopAfter;
    QStringList outputs;
    int okLines;
  };
  auto okCount = [](const QList<Event>& ev) {
    int n = 0;
    for (const Event& e : ev) n += e.Kind == "OK";
    return n;
  };
  // The picture of a page has been read when its last "PROGRESS" comes after
  // the length field; the second page's is the 3 + 5 + 5th event of a file.
  auto secondPictureRead = [](const QList<Event>& ev) {
    int progress = 0;
    for (const Event& e : ev) progress += e.Kind == "PROGRESS";
    return ev.last().Kind == "PROGRESS" && progress == 3 + 5 + 5;
  };
  const Case cases[] = {
      {"before a file", 0, [](const QList<Event>& ev) { return ev.last().Kind == "NEXTFILE"; },
       {"a1.jpg", "a2.png"}, 2},
      {"before a page", 0, [&](const QList<Event>& ev) { return okCount(ev) == 1; }, {"a1.jpg"}, 1},
      {"between read and write", 0, secondPictureRead, {"a1.jpg"}, 1},
      {"between read and write, one PDF per page", 1, secondPictureRead, {"a1.pdf"}, 1},
      {"between read and write, one PDF", 2, secondPictureRead, {}, 1},
      {"before the PDF save", 2,
       [](const QList<Event>& ev) {
         int n = 0;
         for (const Event& e : ev) n += e.Kind == "NEXTFILE";
         return n == 3;
       },
       {}, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QDir(Dest()).removeRecursively();
    QDir().mkpath(Dest());
    events.clear();
    bool stopped = false;
    onEvent = [&](const Event&) {
      if (!stopped && c.stopAfter(events)) {
        stopped = true;
        form->Running = false;
      }
    };
    Run(files, Param(c.format));
    onEvent = nullptr;
    EXPECT_TRUE(stopped);
    EXPECT_EQ(DestFiles(), c.outputs);
    EXPECT_EQ(Of("OK").size(), c.okLines);
    EXPECT_TRUE(Of("ERR").isEmpty());
    // Nothing of a later file is read once the run has stopped.
    if (c.okLines < 6) {
      for (const Event& e : events) EXPECT_FALSE(e.Text.contains("f2.export"));
    }
  }
}

TEST_F(DepackRun, UnloadableFileIsSkipped) {
  QStringList files = ThreeFiles();
  files[1] = Src() + "gone.export";
  QDir(Src()).mkdir("folder.export");
  files.insert(2, Src() + "folder.export");
  for (int format : {0, 2}) {
    SCOPED_TRACE(format);
    QDir(Dest()).removeRecursively();
    QDir().mkpath(Dest());
    const QList<Event> errors = RunForErrors(files, Param(format));
    // The run's PDF that misses their pages is an error of its own.
    ASSERT_EQ(errors.size(), format == 2 ? 3 : 2);
    EXPECT_TRUE(errors[0].Text.startsWith("Depack error: "));
    EXPECT_TRUE(errors[0].Text.contains("gone.export"));
    EXPECT_TRUE(errors[1].Text.contains("folder.export"));
    if (format == 2) {
      EXPECT_TRUE(errors[2].Text.startsWith("Multi-page PDF incomplete, holds only 4 pages"));
    }
    EXPECT_EQ(Of("NEXTFILE").size(), 4);
    if (format == 0)
      EXPECT_EQ(DestFiles(), QStringList({"a1.jpg", "a2.png", "c1.jpg", "c2.png"}));
    else
      EXPECT_EQ(PdfImageWidths("Album.pdf"), QList<int>({40, 41, 60, 61}));
  }
}

TEST_F(DepackRun, OutputFormatOutOfRange) {
  const QStringList files = ThreeFiles();
  for (int format : {-1, 3}) {
    events.clear();
    Run(files, Param(format));
    ASSERT_EQ(Of("ERR").size(), 1);
    EXPECT_TRUE(Of("ERR")[0].Text.startsWith("Depack error: "));
    EXPECT_TRUE(Of("OK").isEmpty());
    EXPECT_TRUE(DestFiles().isEmpty());
    EXPECT_FALSE(form->Running);
  }
}

// A page count beyond the data gives one line, not one per missing page.
TEST_F(DepackRun, FileEndingBeforeItsLastPage) {
  exportwriter::Order order;
  order.Pages = {MakePage("a1.jpg", SmallJpeg())};
  order.CountField = QByteArray("9999");
  const QString file = WriteOrder("o.export", order);
  Run({file}, Param(0));
  EXPECT_EQ(DestFiles(), QStringList({"a1.jpg"}));
  ASSERT_EQ(Of("ERR").size(), 1);
  EXPECT_EQ(Of("ERR")[0].Text, file + ": the order file ends before page 2 of 9999");
}

// An error thrown by the event receiver ends the run with one line and the
// run's PDF unsaved.
TEST_F(DepackRun, ErrorDuringTheRunEndsIt) {
  const QStringList files = ThreeFiles();
  int oks = 0;
  onEvent = [&](const Event& e) {
    if (e.Kind == "OK" && ++oks == 3) throw platform::Error("out of luck");
  };
  Run(files, Param(2));
  onEvent = nullptr;
  EXPECT_EQ(Of("ERR").size(), 1);
  EXPECT_EQ(Of("ERR")[0].Text, "Depack error: out of luck");
  EXPECT_TRUE(DestFiles().isEmpty());
  EXPECT_FALSE(form->Running);
}

}  // namespace
