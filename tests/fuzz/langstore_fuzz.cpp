// The language store: any language file reads, applies to a form of every
// component kind the language files name, and gives numbered texts that go
// through the formatter with the arguments the programs pass.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

#include "common/Unit_funpublic.h"
#include "fuzzsupport.h"
#include "platform/ui/captionpanel.h"
#include "platform/ui/statusbar.h"

namespace {

class TFrame_Fuzz : public platform::TFrame {
  Q_OBJECT
 public:
  TFrame_Fuzz(const QString& name, QWidget* parent) : platform::TFrame(name, parent) {
    auto* label = new QLabel(this);
    label->setObjectName(QStringLiteral("Label1"));
  }
};

class TFormFuzz : public platform::TForm {
  Q_OBJECT
 public:
  TFormFuzz() : platform::TForm(QStringLiteral("Form1"), 100) {
    auto named = [](QObject* o, const char* name) { o->setObjectName(QString::fromLatin1(name)); };
    named(new QPushButton(this), "Button1");
    named(new QLabel(this), "Label1");
    named(new QLineEdit(this), "Edit1");
    auto* combo = new QComboBox(this);
    named(combo, "ComboBox1");
    combo->addItems({"a", "b", "c"});
    combo->setCurrentIndex(1);
    auto* list = new QListWidget(this);
    named(list, "ListBox1");
    list->addItems({"one", "two"});
    auto* memo = new QPlainTextEdit(this);
    named(memo, "Memo1");
    memo->setPlainText(QStringLiteral("l1\nl2\nl3"));
    auto* tree = new QTreeWidget(this);
    named(tree, "TreeView1");
    new QTreeWidgetItem(new QTreeWidgetItem(tree, {"root"}), {"child"});
    auto* tabs = new QTabWidget(this);
    named(tabs, "PageControl1");
    auto* page = new QWidget;
    named(page, "TabSheet1");
    tabs->addTab(page, QStringLiteral("t1"));
    auto* status = new platform::TStatusBar(QStringLiteral("StatusBar1"), this);
    status->AddPanel(100);
    status->AddPanel(0);
    auto* panel = new platform::TCaptionPanel(QStringLiteral("Panel1"), this);
    new TFrame_Fuzz(QStringLiteral("Frame1"), panel->Content());
    named(new QAction(this), "aAction1");
  }
};

TFormFuzz* form = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::EnsureApplication();
  new common::TFunPublic(QStringLiteral("FunPublic"));
  // One form for every input: applying texts changes no item counts, and
  // making the widgets anew would cost most of the time.
  form = new TFormFuzz;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  common::TFunPublic& fp = *common::FunPublic;
  fp.LangStrings->SetText(fuzz::Text(data, size));
  fp.ApplyLanguageToForm(form);
  fp.ApplyLanguageToFrames(form);
  // Numbered texts the file holds, with the argument kinds the programs pass.
  for (int i = 0; i < fp.LangStrings->Count() && i < 32; ++i) {
    const QString line = (*fp.LangStrings)[i];
    const int number = platform::StrToIntDef(line.section(u'=', 0, 0), -1);
    if (number < 0) continue;
    (void)fp.LangText(number);
    (void)fp.LangText(number, QStringLiteral("name"), 3);
    (void)fp.LangText(number, -7, 2.5, QStringLiteral("x"), 4294967295LL);
  }
  return 0;
}

#include "langstore_fuzz.moc"
