/*
 * Exercises the parameters dialog through its widgets. The fixture writes a function list and a
 * language section into the program folder, builds the forms and binds the dialog to a test
 * transaction. Each test then seeds rows with Insert, opens the dialog with Show and checks the
 * rows it left behind with Stored. Show queues the test's actions to run once the modal loop is
 * running, and cancels the dialog if they left it open, so a test cannot hang. Message boxes go to
 * the fixture's dialog stub: its queued answers steer the close question, and its recorded texts
 * are compared with the expected ones.
 */
#include <QLabel>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTimer>
#include <QValidator>
#include <QToolButton>
#include <QTreeWidget>

#include "common/Unit_funpublic.h"
#include "common/minihtml.h"
#include "offerdesk/od_fixture.h"
#include "offerdesk/settings/Unit_parameters.h"
#include "platform/ui/captionpanel.h"
#include "platform/text/textfile.h"
#include "support/testdb.h"

using offerdesk::Form_Parameters;

namespace {

// Each test gets a fresh program folder, freshly created forms and its own database connection.
// Insert, Stored and the dialog all share one transaction, conn.tr, so each sees the others' rows.
class ParametersDialog : public odtest::OfferDeskTest {
 protected:
  void SetUp() override {
    OfferDeskTest::SetUp();
    // 30 functions, written by a Windows editor without a byte-order mark.
    QStringList lines;
    // The letter ł has a single byte in windows-1250 and two in UTF-8. A reader that took the file
    // as UTF-8 would therefore spoil every item text, and the item texts checked in the first test
    // would fail.
    for (int i = 0; i < 30; ++i) lines << QString::fromUtf8("Funkcja ł %1").arg(i);
    odtest::WriteAll(programDir.path() + "/Lang/FunctionsOnOff.txt",
                     platform::ToWindows1250(lines.join("\r\n") + "\r\n"));
    // Text 6001 is the close question. Texts 6018 and 6019 take one %s, which the dialog fills
    // with "page >> label", for example "Too long: FTP Parameters >> Host:".
    WriteLanguage("[Form_Parameters]\r\n6000=Parameters\r\n6001=Save?\r\n6017=Edit\r\n"
                  "6018=Too long: %s\r\n6019=Bad characters: %s\r\n");
    // The dialog must exist and hold the transaction before a test opens it, because Show reads
    // PARAMETRY through conn.tr.
    offerdesk::CreateForms();
    common::FunPublic->LoadLanguage();
    Form_Parameters->SetTransaction(&conn.tr);
  }

  // The values are pasted into the SQL text, so only plain test literals are passed here.
  // CommitRetaining commits the row while keeping the transaction open for the dialog and for
  // Stored.
  void Insert(const char* section, const char* name, const char* value) {
    conn.tr.ExecuteImmediate(QStringLiteral("insert into PARAMETRY (SEKCJA, NAZWA, WARTOSC) values ('%1', '%2', '%3')")
                                 .arg(section, name, value));
    conn.tr.CommitRetaining();
  }
  // What a fresh look at the table finds for a pair (committed rows only
  // matter after the dialog closed).
  QString Stored(const QString& section, const QString& name) {
    platform::Query q(&conn.tr);
    q.SetSQL("select WARTOSC from PARAMETRY where SEKCJA = :S and NAZWA = :N");
    q.ParamByName("S").SetString(section);
    q.ParamByName("N").SetString(name);
    q.Open();
    return q.Eof() ? QStringLiteral("<none>") : q.FieldByName("WARTOSC").AsString();
  }
  // Shows the dialog modally and runs `act` inside it.
  int Show(std::function<void()> act) {
    QTimer::singleShot(0, [act] {
      act();
      if (Form_Parameters->IsShownModal()) Form_Parameters->btnAnuluj->click();
    });
    return Form_Parameters->ShowModal();
  }
  // Looks a child up by object name. The result is null when no child of that type has the name,
  // and the tests use it without checking.
  template <typename T>
  T* Find(const char* name) {
    return Form_Parameters->findChild<T*>(QString::fromLatin1(name));
  }

  testsupport::TestConnection conn;
};

TEST_F(ParametersDialog, FunctionListHeadingsAndSwitchKeys) {
  QListWidget* list = Form_Parameters->ParamCheckList1;
  ASSERT_EQ(list->count(), 30);
  EXPECT_EQ(list->item(14)->text(),
            QString::fromUtf8("<p bgcolor=\"clLime\" bgcolorto=\"clWhite\"><IMG src=\"idx:17\"><b>Funkcja ł 14</b></p>"));
  EXPECT_EQ(list->item(15)->text(), QString::fromUtf8("Funkcja ł 15"));
  QList<int> want;
  for (int i = 1; i < 30; ++i)
    if (i != 14 && i != 20 && i != 24) want << i;
  EXPECT_EQ(Form_Parameters->SwitchLines(), want);

  Insert("FunkcjeOnOff", "F003", "0");
  Show([&] {
    EXPECT_EQ(list->item(1)->checkState(), Qt::Checked);  // empty table: on
    EXPECT_EQ(list->item(3)->checkState(), Qt::Unchecked);
    Find<QAction>("btnFooInvertSel")->trigger();
    Form_Parameters->btnOK->click();
  });
  EXPECT_EQ(Stored("FunkcjeOnOff", "F001"), "0");
  EXPECT_EQ(Stored("FunkcjeOnOff", "F003"), "1");
  EXPECT_EQ(Stored("FunkcjeOnOff", "F014"), "<none>");
  EXPECT_EQ(Stored("FunkcjeOnOff", "F029"), "0");
}

// Each case answers the one "Save?" question differently. Cancel keeps the dialog open and saves
// nothing. No closes it without saving. Yes closes it and stores the edited name under
// firma/nazwa1.
TEST_F(ParametersDialog, CloseQuestion) {
  const struct {
    int answer;
    bool staysOpen;
    QString stored;
  } cases[] = {
      {platform::mrCancel, true, "<none>"},
      {platform::mrNo, false, "<none>"},
      {platform::mrYes, false, "Nowa nazwa"},
  };
  for (const auto& c : cases) {
    // Clearing the recorded calls makes MessageTexts report this case alone. messageAnswers queues
    // the button the stub returns to the close question.
    dialogs->calls.clear();
    dialogs->messageAnswers = {c.answer};
    bool stayed = false;
    Show([&] {
      Find<QLineEdit>("AdvEdit2")->setText("Nowa nazwa");
      // Close returns false when the dialog stays open. Only in that case does Show's own Cancel
      // click still find the dialog shown.
      stayed = !Form_Parameters->Close();
    });
    EXPECT_EQ(stayed, c.staysOpen) << c.answer;
    EXPECT_EQ(MessageTexts(), QStringList{"Save?"}) << c.answer;
    EXPECT_EQ(Stored("firma", "nazwa1"), c.stored) << c.answer;
  }
  // Without a change nothing is asked.
  dialogs->calls.clear();
  // Nothing was edited, so Close must return without asking anything.
  Show([&] { Form_Parameters->Close(); });
  EXPECT_TRUE(MessageTexts().isEmpty());
}

// Stored values that match none of the dialog's choices must leave those choices blank. "grid"
// selects neither radio button, and method 7 leaves the list at index -1. When saved, such values
// are written back unchanged, and only the step caption actually moved is changed.
TEST_F(ParametersDialog, UnchosenValuesAreKeptAndStepPositionSaved) {
  Insert("klient", "dane_typ", "grid");
  Insert("email", "sslmethod", "7");
  Insert("album", "export_format", "PNG");
  Show([&] {
    EXPECT_FALSE(Form_Parameters->RadioButton1->isChecked());
    EXPECT_FALSE(Form_Parameters->RadioButton2->isChecked());
    EXPECT_EQ(Form_Parameters->ComboBox1->currentIndex(), -1);
    EXPECT_FALSE(Form_Parameters->AdvSpinEdit1->isEnabled());  // PNG: no quality
    // The address field stays disabled while no radio button is chosen. Clicking RadioButton2
    // enables it, as PagesAndEnabling shows.
    EXPECT_FALSE(Form_Parameters->AdvEdit11->isEnabled());
    EXPECT_FALSE(Form_Parameters->Modified);
    // Step index 1 is saved under krok2tekstpoz with the value "1". Step index 0 is written too,
    // as krok1tekstpoz with "0", even though the test never touched it.
    Form_Parameters->SetStepPosition(1, true);
    EXPECT_EQ(Form_Parameters->StepPositionButtons[1]->text(), "Text at bottom of page");
    EXPECT_TRUE(Form_Parameters->Modified);
    Form_Parameters->btnOK->click();
  });
  EXPECT_EQ(Stored("klient", "dane_typ"), "grid");
  EXPECT_EQ(Stored("email", "sslmethod"), "7");
  EXPECT_EQ(Stored("album", "export_format"), "PNG");
  EXPECT_EQ(Stored("zamowienie", "krok2tekstpoz"), "1");
  EXPECT_EQ(Stored("zamowienie", "krok1tekstpoz"), "0");
}

// A 192-character value is the longest that fits once base64-encoded (see
// TooLongValueFailsAtPost), so 193 characters are refused. The dialog stays open on page 5, the
// FTP page, and keeps the text for the user to shorten. firma/kident staying absent shows that
// none of the other fields were saved either.
TEST_F(ParametersDialog, ValueThatDoesNotFitKeepsTheDialogOpen) {
  bool stayed = false;
  Show([&] {
    // CheckBox1 turns the FTP group on, which makes its host field take part in the checks at OK.
    Find<QCheckBox>("CheckBox1")->click();
    Find<QLineEdit>("AdvEdit12")->setText(QString(193, u'h'));
    Form_Parameters->btnOK->click();
    stayed = Form_Parameters->IsShownModal();
    EXPECT_EQ(Form_Parameters->AdvPageControl1->currentIndex(), 5);
    EXPECT_EQ(Find<QLineEdit>("AdvEdit12")->text().size(), 193);
    Form_Parameters->btnAnuluj->click();
  });
  EXPECT_TRUE(stayed);
  EXPECT_EQ(MessageTexts(), QStringList{"Too long: FTP Parameters >> Host:"});
  EXPECT_EQ(Stored("firma", "kident"), "<none>");
}

TEST_F(ParametersDialog, LineBreaksInAOneLineFieldAreRefusedAtOk) {
  bool stayed = false;
  Show([&] {
    Find<QCheckBox>("CheckBox1")->click();
    // A CR LF pair pasted into the one-line host field is refused with text 6019 instead of being
    // saved. The dialog moves to the FTP page, and ftp/host stays unwritten.
    Find<QLineEdit>("AdvEdit12")->setText("ftp.lab.pl\r\nDELE x");  // pasted
    Form_Parameters->btnOK->click();
    stayed = Form_Parameters->IsShownModal();
    EXPECT_EQ(Form_Parameters->AdvPageControl1->currentIndex(), 5);
    Form_Parameters->btnAnuluj->click();
  });
  EXPECT_TRUE(stayed);
  EXPECT_EQ(MessageTexts(), QStringList{"Bad characters: FTP Parameters >> Host:"});
  EXPECT_EQ(Stored("ftp", "host"), "<none>");
}

// A refused value is named by its page and its row's label, also when the
// field shares its row with other controls.
TEST_F(ParametersDialog, RefusalNamesPageAndLabelAlsoInSharedRows) {
  const QString bad = QString::fromUtf8("x\xC4\x80y");  // U+0100 has no 8-bit form
  struct Case {
    const char* field;
    QString text;
    QString message;
  };
  const Case cases[] = {
      {"AdvEdit12", bad, "Bad characters: FTP Parameters >> Host:"},     // a row of its own
      {"AdvMaskEdit1", bad, "Bad characters: FTP Parameters >> Pass:"},  // with "Show" beside it
      {"AdvMaskEdit2", bad, "Bad characters: E-Mail Notifications >> Pass:"},
  };
  // The stub's calls are cleared per case, so each message list holds a single refusal. CheckBox1
  // and CheckBox4 switch on the FTP and e-mail groups so that both password fields are checked at
  // OK.
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.field);
    dialogs->calls.clear();
    Show([&] {
      Find<QCheckBox>("CheckBox1")->click();
      Find<QCheckBox>("CheckBox4")->click();
      Find<QLineEdit>(tc.field)->setText(tc.text);
      Form_Parameters->btnOK->click();
      Form_Parameters->btnAnuluj->click();
    });
    EXPECT_EQ(MessageTexts(), QStringList{tc.message});
  }
}

// The five "Open" buttons of the Links page follow their texts from the
// first show on, also when a text is empty and so never changed.
TEST_F(ParametersDialog, LinkButtonsFollowTheirTextsOnTheFirstShow) {
  // Before any text is typed, all five buttons, AdvGlowButton2 to AdvGlowButton6, are disabled.
  // Text made only of blanks keeps its button disabled, and a real address enables it.
  Show([&] {
    for (int i = 2; i <= 6; ++i)
      EXPECT_FALSE(Find<QToolButton>(QString("AdvGlowButton%1").arg(i).toUtf8().constData())->isEnabled()) << i;
    Find<QLineEdit>("AdvEdit20")->setText("  ");
    EXPECT_FALSE(Find<QToolButton>("AdvGlowButton2")->isEnabled());
    Find<QLineEdit>("AdvEdit20")->setText("http://lab.example/themes");
    EXPECT_TRUE(Find<QToolButton>("AdvGlowButton2")->isEnabled());
    Form_Parameters->btnAnuluj->click();
  });
}

// The dialog's fixed size holds all its pages: the step captions are whole.
TEST_F(ParametersDialog, StepCaptionsAreNotClipped) {
  // A language file's caption can be longer than the default one.
  Find<QLabel>("Label8")->setText("Step 3 (Generating the album and sending it to the lab)");
  // Tree item 7 is the page with the step captions. processEvents lets the layout settle before
  // the label widths are measured. A width at least the size hint means the caption is not
  // clipped.
  Show([&] {
    Form_Parameters->TreeView1->setCurrentItem(Form_Parameters->TreeView1->topLevelItem(7));
    QApplication::processEvents();
    for (const char* name : {"Label6", "Label7", "Label8"}) {
      auto* label = Find<QLabel>(name);
      EXPECT_GE(label->width(), label->sizeHint().width()) << name;
    }
    // Equal minimum and maximum sizes mean the window cannot be resized, so the captions must fit
    // its fixed size.
    EXPECT_EQ(Form_Parameters->minimumSize(), Form_Parameters->maximumSize());
    Form_Parameters->btnAnuluj->click();
  });
}

// Tree item 6 selects the e-mail page, and the caption panel and page control follow that choice.
// The host field AdvEdit16 stays disabled while e-mail sending is off.
TEST_F(ParametersDialog, PagesAndEnabling) {
  Show([&] {
    Form_Parameters->TreeView1->setCurrentItem(Form_Parameters->TreeView1->topLevelItem(6));
    EXPECT_EQ(Form_Parameters->AdvPanel2->Caption(), "E-Mail Notifications");
    EXPECT_EQ(Form_Parameters->AdvPageControl1->currentWidget()->objectName(), "tsEMail");
    EXPECT_FALSE(Find<QLineEdit>("AdvEdit16")->isEnabled());
    Form_Parameters->RadioButton2->click();
    EXPECT_TRUE(Form_Parameters->AdvEdit11->isEnabled());
    EXPECT_FALSE(Form_Parameters->AdvGlowButton1->isEnabled());  // empty address
    Form_Parameters->AdvEdit11->setText("http://lab.example/?a=");
    EXPECT_TRUE(Form_Parameters->AdvGlowButton1->isEnabled());
    Form_Parameters->AdvEdit11->setCursorPosition(22);
    Form_Parameters->AdvGlowButton789_OnClick(Form_Parameters->AdvGlowButton9);
    EXPECT_EQ(Form_Parameters->AdvEdit11->text(), "http://lab.example/?a=<price>");
    QString typed = "ab1";
    int pos = 0;
    // The validator of AdvEdit1 changes typed text to upper case in place, so "ab1" becomes "AB1".
    Find<QLineEdit>("AdvEdit1")->validator()->validate(typed, pos);
    EXPECT_EQ(typed, "AB1");
  });
}

// The FTP and e-mail passwords and the encryption list turn light grey while
// they cannot be edited and take the window colour back when they can; the
// list follows the box clicked last (both boxes for "Send e-mail", its own
// alone for "SSL/TLS").
TEST_F(ParametersDialog, UneditableLoginFieldsAreGrey) {
  // The steps start with all three boxes checked. Step 9 is an example: clicking CheckBox4 on
  // clears the e-mail password, but the list stays grey because CheckBox5 was turned off at step
  // 7.
  const QColor grey(238, 238, 238);
  struct Step {
    const char* click;
    bool ftpPassGrey, mailPassGrey, listGrey;
  };
  const Step steps[] = {
      {"CheckBox1", true, false, false},  {"CheckBox5", true, false, true},  {"CheckBox5", true, false, false},
      {"CheckBox4", true, true, true},    {"CheckBox1", false, true, true},  {"CheckBox4", false, false, false},
      {"CheckBox5", false, false, true},  {"CheckBox4", false, true, true},  {"CheckBox4", false, false, true},
  };
  Show([&] {
    // Each box is ticked only if it is not already, so the steps start from a known state whatever
    // the defaults were.
    for (const char* box : {"CheckBox1", "CheckBox4", "CheckBox5"})
      if (!Find<QCheckBox>(box)->isChecked()) Find<QCheckBox>(box)->click();
    QWidget* fields[] = {Form_Parameters->AdvMaskEdit1, Form_Parameters->AdvMaskEdit2, Form_Parameters->ComboBox1};
    for (QWidget* w : fields) EXPECT_NE(w->palette().color(QPalette::Base), grey) << w->objectName().toStdString();
    int n = 0;
    for (const Step& s : steps) {
      SCOPED_TRACE(testing::Message() << "step " << ++n << " clicks " << s.click);
      Find<QCheckBox>(s.click)->click();
      const bool grey3[] = {s.ftpPassGrey, s.mailPassGrey, s.listGrey};
      for (int i = 0; i < 3; ++i) {
        const QPalette pal = fields[i]->palette();
        // The Disabled and Active colour groups are both checked, so the grey holds whether or not
        // the widget is enabled at that moment.
        EXPECT_EQ(pal.color(QPalette::Disabled, QPalette::Base) == grey, grey3[i]) << fields[i]->objectName().toStdString();
        EXPECT_EQ(pal.color(QPalette::Active, QPalette::Base) == grey, grey3[i]) << fields[i]->objectName().toStdString();
      }
      // The list is also checked in the Button role, which combo boxes use for part of their
      // painting.
      EXPECT_EQ(Form_Parameters->ComboBox1->palette().color(QPalette::Button) == grey, s.listGrey);
    }
    // What is painted: the disabled FTP password's inside is the grey.
    Find<QCheckBox>("CheckBox1")->click();
    // Tree item 5 selects the FTP page. processEvents shows and lays out the page before grab
    // renders the field.
    Form_Parameters->TreeView1->setCurrentItem(Form_Parameters->TreeView1->topLevelItem(5));
    QCoreApplication::processEvents();
    ASSERT_EQ(Form_Parameters->AdvPageControl1->currentWidget()->objectName(), "tsFTP");
    const QImage shot = Form_Parameters->AdvMaskEdit1->grab().toImage();
    // The pixel is taken 4 pixels above the bottom edge at mid-width, inside the frame, where the
    // field's base colour is painted.
    EXPECT_EQ(QColor(shot.pixel(shot.width() / 2, shot.height() - 4)), grey);
  });
}

}  // namespace
