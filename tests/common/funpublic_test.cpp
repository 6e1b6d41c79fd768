/*
 * Checks how TFunPublic loads a language file named after the application title from the Lang
 * folder under the program folder. It applies each "Component.Property=text" line of a form's
 * section to the matching child widget, and keeps every line it did not apply in LangStrings for
 * numbered-text lookups through LangText. Each test writes the file into a temporary program
 * folder and registers a fixture form, holding one widget of each handled kind, with the
 * application. Frames are translated from a section named after their class.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <memory>

#include "common/Unit_funpublic.h"
#include "platform/ui/application.h"
#include "platform/ui/captionpanel.h"
#include "platform/text/folders.h"
#include "platform/ui/statusbar.h"
#include "platform/text/textfile.h"

namespace fixture {

// A frame class as the language file names it, placed twice on the form.
class TFrame_Tabela : public platform::TFrame {
  Q_OBJECT
 public:
  // A frame whose class name matches a section header. Its Label1 has the same object name as the
  // form's label, so tests can tell which label a line reached.
  TFrame_Tabela(const QString& name, QWidget* parent) : platform::TFrame(name, parent) {
    Label1 = new QLabel(QStringLiteral("frame label"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
  }
  QLabel* Label1;
};

// Derived from a frame class, not from TFrame itself: not translated.
class TFrame_Deeper : public TFrame_Tabela {
  Q_OBJECT
 public:
  using TFrame_Tabela::TFrame_Tabela;
};

// The name and Tag default to "Form1" and 100. The Tag picks which numbered text becomes the
// caption.
class TFormFixture : public platform::TForm {
  Q_OBJECT
 public:
  explicit TFormFixture(const QString& name = QStringLiteral("Form1"), int tag = 100)
      : platform::TForm(name, tag) {
    // A built-in caption, so tests can see whether loading replaced or emptied it.
    SetCaption(QStringLiteral("built-in"));
    Button1 = new QPushButton(QStringLiteral("Button"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Label1 = new QLabel(QStringLiteral("Label"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItems({"Red", "Green", "Yellow"});
    // Index 1 is selected so a test can check that replacing item 1's text keeps the selection.
    ComboBox1->setCurrentIndex(1);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->addItems({"one", "two", "three"});
    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    // The root has one child and a second root follows. Item numbers count nodes over the whole
    // tree from 0, so item 1 is the child and item 2 is the second root.
    auto* root = new QTreeWidgetItem(TreeView1, {"root"});
    new QTreeWidgetItem(root, {"child"});
    new QTreeWidgetItem(TreeView1, {"second root"});
    StatusBar1 = new platform::TStatusBar(QStringLiteral("StatusBar1"), this);
    StatusBar1->AddPanel(100);
    // Only two panels exist, so a line for panel 7 falls outside them.
    StatusBar1->AddPanel(0);
    Panel1 = new platform::TCaptionPanel(QStringLiteral("Panel1"), this);
    Panel1->SetCaption(QStringLiteral("panel"));
    // Frame1 sits inside the panel's content rather than directly on the form, yet still receives
    // its class section.
    Frame1 = new TFrame_Tabela(QStringLiteral("Frame1"), Panel1->Content());
    Frame2 = new TFrame_Tabela(QStringLiteral("Frame2"), this);
    // Frame3's class derives from a frame class, not from TFrame, so its own section is not
    // applied.
    Frame3 = new TFrame_Deeper(QStringLiteral("Frame3"), this);
  }
  QPushButton* Button1;
  QLabel* Label1;
  QComboBox* ComboBox1;
  QListWidget* ListBox1;
  QTreeWidget* TreeView1;
  platform::TStatusBar* StatusBar1;
  platform::TCaptionPanel* Panel1;
  TFrame_Tabela* Frame1;
  TFrame_Tabela* Frame2;
  TFrame_Deeper* Frame3;
};

}  // namespace fixture

using fixture::TFormFixture;

class LanguageStore : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("Lang")));
    // The file path is built from the program folder and the title, so both are set before any
    // test loads.
    platform::SetProgramFolderForTests(dir_.path());
    platform::Application().SetTitle(QStringLiteral("Test Desk"));
    fun_ = std::make_unique<common::TFunPublic>(QStringLiteral("Funkcje publiczne"));
    form_ = std::make_unique<TFormFixture>();
    platform::Application().AddForm(form_.get());
  }
  void TearDown() override {
    // TearDown runs before the members are destroyed, so the application never lists form_ after
    // it is gone.
    platform::Application().Clear();
    platform::SetProgramFolderForTests(QString());
  }

  // The title "Test Desk" with its blank removed gives the file name.
  QString LangPath() const { return dir_.path() + QStringLiteral("/Lang/TestDesk.lang"); }
  // Lines are written with CRLF endings, in UTF-8 with a BOM unless a test picks another encoding.
  void WriteLang(const QStringList& lines, platform::TextEncoding enc = platform::TextEncoding::Utf8Bom) {
    ASSERT_TRUE(platform::WriteTextLinesCRLF(LangPath(), lines, enc));
  }

  QTemporaryDir dir_;
  std::unique_ptr<common::TFunPublic> fun_;
  std::unique_ptr<TFormFixture> form_;
};

TEST_F(LanguageStore, FilePathFollowsTheTitleWithoutBlanks) {
  EXPECT_EQ(fun_->LanguageFilePath(), platform::WithTrailingBackslash(dir_.path()) + "Lang/TestDesk.lang");
}

TEST_F(LanguageStore, AppliesFormKeysAndKeepsTheRestInTheStore) {
  // Only lines that reached a widget leave the store. Unknown components or properties, a property
  // name with a trailing blank, three-part names, numbered lines and other sections all stay.
  WriteLang({
      "1=above any header",
      "[Form1]",
      "Button1.Caption=&Zapisz",
      "button1.hint=Saves",            // component and property names ignore case
      "Button1.Caption =blank",        // the blank stays in the property name
      "NoSuch.Caption=unknown",
      "Button1.NoSuchProperty=x",
      "Label1.Caption=first",
      "Label1.Caption=second",         // given twice: the later one wins, both go
      "Panel1.Caption=Nagłówek",
      "Panel1.Font=Arial",             // no text in it, but applied
      "ListBox1.Items=abc",            // a list named with two parts: nothing set, applied
      "ListBox1.Items.x.1=dwa",
      "TreeView1.Items.Item.1=dziecko",  // nodes counted over the whole tree
      "TreeView1.Items.Item.2=drugi",
      "StatusBar1.Panels.p.1=gotowe",
      "StatusBar1.Panels.p.7=outside",
      "100=Okno %% %s",
      "Frame1.Label1.Caption=not reached",
      "",
      "[TFrame_Tabela]",
      "Label1.Caption=ramka",
      "[TFrame_Deeper]",
      "Label1.Caption=deeper",
      "[NoSuchForm]",
      "Button1.Caption=elsewhere",
  });
  fun_->LoadLanguage();

  EXPECT_EQ(form_->Button1->text(), "&Zapisz");
  EXPECT_EQ(form_->Button1->toolTip(), "Saves");
  // Lines are applied in order, so the later of the two wins and both are removed.
  EXPECT_EQ(form_->Label1->text(), "second");
  EXPECT_EQ(form_->Panel1->Caption(), QString::fromUtf8("Nagłówek"));
  // "ListBox1.Items=abc" names no item, so the first item keeps its text. Item indexes in the
  // later lines count from 0.
  EXPECT_EQ(form_->ListBox1->item(0)->text(), "one");
  EXPECT_EQ(form_->ListBox1->item(1)->text(), "dwa");
  EXPECT_EQ(form_->TreeView1->topLevelItem(0)->child(0)->text(0), "dziecko");
  EXPECT_EQ(form_->TreeView1->topLevelItem(1)->text(0), "drugi");
  EXPECT_EQ(form_->StatusBar1->PanelText(1), "gotowe");
  // The caption is the numbered text of the form's Tag; a numbered line in a
  // form's section is found like any other.
  EXPECT_EQ(form_->Caption(), "Okno % %s");
  EXPECT_EQ(form_->Frame1->Label1->text(), "ramka");
  EXPECT_EQ(form_->Frame2->Label1->text(), "ramka");
  // The derived frame class ignores both its own section and its base class's section.
  EXPECT_EQ(form_->Frame3->Label1->text(), "frame label");

  EXPECT_EQ(fun_->LangStrings->Lines(), (QStringList{
                                            "1=above any header",
                                            "[Form1]",
                                            "Button1.Caption =blank",
                                            "NoSuch.Caption=unknown",
                                            "Button1.NoSuchProperty=x",
                                            "100=Okno %% %s",
                                            "Frame1.Label1.Caption=not reached",
                                            "",
                                            "[TFrame_Tabela]",
                                            "Label1.Caption=ramka",
                                            "[TFrame_Deeper]",
                                            "Label1.Caption=deeper",
                                            "[NoSuchForm]",
                                            "Button1.Caption=elsewhere",
                                        }));
  // A numbered line above any header is still found.
  EXPECT_EQ(fun_->LangText(1), "above any header");
}

// Replacing an item's text keeps the count and the current index. An index past the end (9) or one
// that is not a number ("y") is skipped. Row 2 of the list is selected beforehand.
TEST_F(LanguageStore, ComboBoxItemKeepsTheSelection) {
  form_->ListBox1->setCurrentRow(2);
  WriteLang({"[Form1]", "ComboBox1.Items.x.1=Blue", "ComboBox1.Items.x.9=outside", "ComboBox1.Items.x.y=nan",
             "ListBox1.Items.x.2=trzy"});
  fun_->LoadLanguage();
  EXPECT_EQ(form_->ComboBox1->itemText(1), "Blue");
  EXPECT_EQ(form_->ComboBox1->count(), 3);
  EXPECT_EQ(form_->ComboBox1->currentIndex(), 1);
  EXPECT_EQ(form_->ComboBox1->currentText(), "Blue");
  EXPECT_EQ(form_->ListBox1->item(2)->text(), "trzy");
}

// A lower-case header still finds the form, so its numbered caption is set. No key is applied,
// though, so all three lines stay in the store.
TEST_F(LanguageStore, LowerCaseSectionFindsTheFormButAppliesNoKey) {
  WriteLang({"[form1]", "Button1.Caption=never", "100=Tytuł"});
  fun_->LoadLanguage();
  EXPECT_EQ(form_->Caption(), QString::fromUtf8("Tytuł"));
  EXPECT_EQ(form_->Button1->text(), "Button");
  EXPECT_EQ(fun_->LangStrings->Count(), 3);
}

// A form section without the Tag's number empties the caption rather than keeping the built-in
// one.
TEST_F(LanguageStore, MissingCaptionNumberEmptiesTheCaption) {
  WriteLang({"[Form1]", "Button1.Caption=OK"});
  fun_->LoadLanguage();
  EXPECT_EQ(form_->Caption(), "");
}

// With no file, the widgets, the store and every numbered lookup are left as they were.
TEST_F(LanguageStore, NoFileChangesNothing) {
  fun_->LoadLanguage();
  EXPECT_EQ(form_->Caption(), "built-in");
  EXPECT_EQ(fun_->LangStrings->Count(), 0);
  EXPECT_EQ(fun_->LangText(100), "");
}

// A number matches only at the very start of the stored line and right before its "=". A leading
// blank, a blank before "=", or a longer number fails, and the section does not matter. Arguments
// fill the placeholders in order; "-5" gets one string for two "%s", so the second stays.
TEST_F(LanguageStore, NumberedTextsAreMatchedOnTheUntrimmedLine) {
  WriteLang({"12345=  %d items", " 777=never found", "778 =never found", "[S]", "779=in a section",
             "-5=negative %s and %s", "780="});
  fun_->LoadLanguage();
  EXPECT_EQ(fun_->LangText(12345, 3), "  3 items");
  EXPECT_EQ(fun_->LangText(777), "");
  EXPECT_EQ(fun_->LangText(778), "");
  EXPECT_EQ(fun_->LangText(779), "in a section");
  EXPECT_EQ(fun_->LangText(-5, QStringLiteral("one")), "negative one and %s");
  EXPECT_EQ(fun_->LangText(780), "");
  EXPECT_EQ(fun_->LangText(1234), "");  // a prefix of 12345 is not 12345
}

// Reloading replaces the store with the new leftovers. A widget whose line has gone from the file
// keeps its last text.
TEST_F(LanguageStore, ReloadReappliesAndADeletedFileChangesNothing) {
  WriteLang({"[Form1]", "Button1.Caption=pierwszy", "Label1.Caption=etykieta", "100=Okno"});
  fun_->LoadLanguage();
  ASSERT_EQ(form_->Button1->text(), "pierwszy");

  WriteLang({"[Form1]", "Button1.Caption=drugi", "100=Okno 2", "200=nowy"});
  fun_->LoadLanguage();
  EXPECT_EQ(form_->Button1->text(), "drugi");
  EXPECT_EQ(form_->Label1->text(), "etykieta");  // gone from the file: keeps its text
  EXPECT_EQ(form_->Caption(), "Okno 2");
  EXPECT_EQ(fun_->LangStrings->Lines(), (QStringList{"[Form1]", "100=Okno 2", "200=nowy"}));

  // With the file deleted, loading neither reapplies the old texts nor clears the store.
  ASSERT_TRUE(QFile::remove(LangPath()));
  form_->Button1->setText(QStringLiteral("changed meanwhile"));
  fun_->LoadLanguage();
  EXPECT_EQ(form_->Button1->text(), "changed meanwhile");
  EXPECT_EQ(fun_->LangStrings->Lines(), (QStringList{"[Form1]", "100=Okno 2", "200=nowy"}));
}

// UTF-8 with and without a BOM, UTF-16LE with a BOM and Windows-1250 must all decode the same
// Polish letters.
TEST_F(LanguageStore, EveryEncodingOfTheFileReadsTheSame) {
  const QStringList lines = {"[Form1]", QString::fromUtf8("Button1.Caption=Zażółć gęślą jaźń"),
                             QString::fromUtf8("100=Łódź")};
  for (auto enc : {platform::TextEncoding::Utf8, platform::TextEncoding::Utf8Bom,
                   platform::TextEncoding::Utf16LeBom, platform::TextEncoding::Windows1250}) {
    // Clearing the text each round keeps the previous encoding's result from passing the check.
    form_->Button1->setText(QString());
    WriteLang(lines, enc);
    fun_->LoadLanguage();
    EXPECT_EQ(form_->Button1->text(), QString::fromUtf8("Zażółć gęślą jaźń")) << int(enc);
    EXPECT_EQ(form_->Caption(), QString::fromUtf8("Łódź")) << int(enc);
  }
}

// "[FORM_OTHER]" finds Form_Other regardless of case, so its number 200 sets that form's caption.
// The key is applied only from the exact-case block.
TEST_F(LanguageStore, SecondFormIsFoundByNameAmongTheApplicationsForms) {
  TFormFixture other(QStringLiteral("Form_Other"), 200);
  platform::Application().AddForm(&other);
  WriteLang({"[FORM_OTHER]", "200=upper", "[Form_Other]", "Button1.Caption=other", "[Form1]", "100=main"});
  fun_->LoadLanguage();
  EXPECT_EQ(other.Button1->text(), "other");
  EXPECT_EQ(other.Caption(), "upper");
  EXPECT_EQ(form_->Button1->text(), "Button");
  EXPECT_EQ(form_->Caption(), "main");
  // The form is unregistered before the local object goes out of scope.
  platform::Application().RemoveForm(&other);
}

// ApplyText reports whether both a component and a known property were found. Component and
// property names ignore case, and Width counts as a known property. A lone name, an empty name or
// an unknown component or property returns false.
TEST_F(LanguageStore, ApplyTextNeedsAComponentAndAProperty) {
  struct Case { QStringList parts; bool applied; };
  const QList<Case> cases = {
      {{"Button1", "Caption"}, true},
      {{"BUTTON1", "caption"}, true},
      {{"Button1", "Width"}, true},
      {{"Button1"}, false},
      {{""}, false},
      {{"Button1", ""}, false},
      {{"Button1", "Bogus"}, false},
      {{"Nobody", "Caption"}, false},
      {{"Frame1", "Hint"}, true},
      {{"Label1", "Caption"}, true},  // the form's own label, not the frame's
  };
  // The joined parts name the failing case.
  for (const Case& c : cases)
    EXPECT_EQ(fun_->ApplyText(form_.get(), c.parts, "t"), c.applied) << c.parts.join('.').toStdString();
  // Names are looked up from the form, so "Label1" reached the form's own label. Passing the frame
  // as the root reaches the frame's label instead.
  EXPECT_EQ(form_->Label1->text(), "t");
  EXPECT_EQ(form_->Frame1->Label1->text(), "frame label");
  EXPECT_TRUE(fun_->ApplyText(form_->Frame1, {"Label1", "Caption"}, "in frame"));
  EXPECT_EQ(form_->Frame1->Label1->text(), "in frame");
}

#include "funpublic_test.moc"
