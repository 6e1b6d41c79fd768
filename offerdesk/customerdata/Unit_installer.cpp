/*
 * Edits the defines of an installer script and starts its compiler. DefineEdit maps indexes 0 to
 * 13 to line-edit fields in the order of kInstallerDefines; LoadScript fills those fields from
 * TScriptLines, and SaveScript checks them and writes them back. User edits and browse choices set
 * Modified, which puts a "*" before the path in Label2, makes closing, New and Open ask to save,
 * and makes Generate refuse until the script is saved. A successful save stores the compiler path
 * and script path in the program resources, and FormShow reopens that script next time. Generate
 * checks the named files and folders, then starts the compiler on the saved script.
 */
#include "offerdesk/customerdata/Unit_installer.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QStandardPaths>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "common/Unit_funpublic.h"
#include "offerdesk/resources.h"
#include "platform/ui/dialogs.h"
#include "platform/text/folders.h"
#include "platform/ui/application.h"
#include "platform/ui/propbridge.h"

namespace offerdesk {

// Global pointer to the open installer dialog; the destructor clears it only while it still points
// to that instance.
TForm_Installer* Form_Installer = nullptr;

namespace {

// Registers LabelCaption and Text of TLabeledEdit with the property bridge; the static flag makes
// it run once per process even when several dialogs are built.
void RegisterLabeledEditProperties() {
  static bool done = false;
  if (done) return;
  done = true;
  // accepts limits both entries to TLabeledEdit objects, which the unchecked casts in get and set
  // rely on.
  auto isField = [](const QObject* o) { return qobject_cast<const TLabeledEdit*>(o) != nullptr; };
  platform::PropertyEntry label;
  label.accepts = isField;
  label.name = QStringLiteral("LabelCaption");
  label.kind = platform::PropKind::String;
  label.get = [](const QObject* o) { return qobject_cast<const TLabeledEdit*>(o)->Label()->text(); };
  label.set = [](QObject* o, const QString& t) { qobject_cast<TLabeledEdit*>(o)->Label()->setText(t); };
  platform::AddPropertyEntry(label);
  platform::PropertyEntry text;
  text.accepts = isField;
  text.name = QStringLiteral("Text");
  text.kind = platform::PropKind::String;
  text.get = [](const QObject* o) { return qobject_cast<const TLabeledEdit*>(o)->Text(); };
  text.set = [](QObject* o, const QString& t) { qobject_cast<TLabeledEdit*>(o)->SetText(t); };
  platform::AddPropertyEntry(text);
}

// An empty path or a folder gives false, so a field naming a directory fails a file check.
bool FileExists(const QString& path) {
  const QFileInfo fi(path);
  return !path.isEmpty() && fi.exists() && !fi.isDir();
}

bool FolderExists(const QString& path) { return !path.isEmpty() && QFileInfo(path).isDir(); }

}  // namespace

// ---------------------------------------------------------------------------

TLabeledEdit::TLabeledEdit(const QString& name, const QString& labelCaption, bool browse, bool labelAbove,
                           QWidget* parent)
    : QWidget(parent) {
  setObjectName(name);
  // With the label above, a vertical layout with a 2 px gap is used; beside it, a horizontal one
  // with a 6 px gap and a 130 px label, so stacked fields line their edit boxes up in one column.
  QBoxLayout* v = labelAbove ? static_cast<QBoxLayout*>(new QVBoxLayout(this)) : new QHBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(labelAbove ? 2 : 6);
  label_ = new QLabel(labelCaption, this);
  if (!labelAbove) label_->setFixedWidth(130);
  v->addWidget(label_);
  auto* h = new QHBoxLayout;
  h->setSpacing(2);
  edit_ = new QLineEdit(this);
  h->addWidget(edit_, 1);
  if (browse) {
    button_ = new QToolButton(this);
    button_->setText(QStringLiteral("..."));
    // The "..." button takes no focus, so Tab moves only between edit boxes; a click only emits
    // browse, and the dialog decides what to pick.
    button_->setFocusPolicy(Qt::NoFocus);
    connect(button_, &QToolButton::clicked, this, &TLabeledEdit::browse);
    h->addWidget(button_);
  }
  v->addLayout(h);
  // The buddy lets the label's mnemonic reach the edit box, and the focus proxy sends focus given
  // to the whole field to the edit box as well.
  label_->setBuddy(edit_);
  setFocusProxy(edit_);
}

QString TLabeledEdit::LabelCaption() const { return label_->text(); }

// ---------------------------------------------------------------------------

// The dialog's fixed outer height.
constexpr int kOuterHeight = 635;

TForm_Installer::TForm_Installer(TProgramResources* res, QWidget* parent)
    : platform::TForm(QStringLiteral("Form_Installer"), 11000, parent), res_(res) {
  Form_Installer = this;
  RegisterLabeledEditProperties();
  SetCaption(QStringLiteral("Application installer"));
  SetPosition(platform::TPosition::ScreenCenter);
  setWindowFlags(Qt::Dialog);
  SetFormBorder(platform::TFormBorder::SizeableSystemMenu);
  setMinimumWidth(455);
  resize(560, kOuterHeight);
  // Fixed at the full outer height until KeepOuterHeight, run on show and activation, subtracts
  // the window frame; only the width can be resized.
  setFixedHeight(kOuterHeight);

  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(6, 0, 6, 6);

  auto* toolbar = new QToolBar(this);
  toolbar->setObjectName(QStringLiteral("ToolBar1"));
  toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  auto newAction = [this](const char* name, const char* caption) {
    auto* a = new QAction(QString::fromUtf8(caption), this);
    a->setObjectName(QString::fromUtf8(name));
    return a;
  };
  aNew = newAction("aNew", "New");
  aOpen = newAction("aOpen", "Open");
  aSave = newAction("aSave", "Save");
  aSaveAs = newAction("aSaveAs", "Save as...");
  aGenerate = newAction("aGenerate", "Generate");
  toolbar->addAction(aNew);
  toolbar->addAction(aOpen);
  auto* saveMenu = new QMenu(this);
  saveMenu->setObjectName(QStringLiteral("PopupMenu1"));
  saveMenu->addAction(aSaveAs);
  toolbar->addAction(aSave);
  // MenuButtonPopup makes the button's main part trigger Save and its arrow open the menu with
  // Save as; the cast is checked in case the toolbar gives no tool button.
  if (auto* b = qobject_cast<QToolButton*>(toolbar->widgetForAction(aSave))) {
    b->setMenu(saveMenu);
    b->setPopupMode(QToolButton::MenuButtonPopup);
  }
  toolbar->addAction(aGenerate);
  root->addWidget(toolbar);
  connect(aNew, &QAction::triggered, this, [this] { aNewExecute(); });
  connect(aOpen, &QAction::triggered, this, [this] { aOpenExecute(); });
  connect(aSave, &QAction::triggered, this, [this] { aSaveExecute(); });
  connect(aSaveAs, &QAction::triggered, this, [this] { aSaveAsExecute(); });
  connect(aGenerate, &QAction::triggered, this, [this] { aGenerateExecute(); });

  Label2 = new QLabel(this);
  Label2->setObjectName(QStringLiteral("Label2"));
  QFont bold = Label2->font();
  bold.setBold(true);
  Label2->setFont(bold);
  // Plain text keeps a script path from being read as markup.
  Label2->setTextFormat(Qt::PlainText);
  root->addWidget(Label2);

  auto group = [this, root](const char* name, const char* caption) {
    auto* g = new QGroupBox(QString::fromUtf8(caption), this);
    g->setObjectName(QString::fromUtf8(name));
    root->addWidget(g);
    return g;
  };
  auto field = [](QWidget* parent, const char* name, const char* caption, bool browse) {
    return new TLabeledEdit(QString::fromUtf8(name), QString::fromUtf8(caption), browse, false, parent);
  };
  auto preview = [](QWidget* parent, const char* name) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromUtf8(name));
    l->setFixedSize(48, 48);
    l->setAlignment(Qt::AlignCenter);
    return l;
  };

  QGroupBox* g1 = group("GroupBox1", "Inno Setup Installer");
  auto* l1 = new QVBoxLayout(g1);
  AdvEditBtn1 = new TLabeledEdit(QStringLiteral("AdvEditBtn1"), QStringLiteral("Inno Setup Command Compiler  (ISCC.exe):"),
                                 true, true, g1);
  l1->addWidget(AdvEditBtn1);
  Label1 = new QLabel(QStringLiteral("Inno Setup web site"), g1);
  Label1->setObjectName(QStringLiteral("Label1"));
  // The site address is kept in the tooltip, which eventFilter reads when the label is clicked.
  Label1->setToolTip(QString::fromUtf8(kInstallerCompilerSite));
  Label1->setCursor(Qt::PointingHandCursor);
  Label1->setStyleSheet(QStringLiteral("color: navy;"));
  // The dialog filters the label's events to give it a hover style and open the address on click.
  Label1->installEventFilter(this);
  l1->addWidget(Label1);

  QGroupBox* g2 = group("GroupBox2", "Source directory");
  auto* l2 = new QGridLayout(g2);
  AdvEditBtn2 = field(g2, "AdvEditBtn2", "Application directory:", true);
  AdvEditBtn3 = field(g2, "AdvEditBtn3", "Data directory:", true);
  Image1 = preview(g2, "Image1");
  l2->addWidget(AdvEditBtn2, 0, 0);
  l2->addWidget(AdvEditBtn3, 1, 0);
  l2->addWidget(Image1, 0, 1, 2, 1, Qt::AlignCenter);
  l2->setColumnStretch(0, 1);

  QGroupBox* g3 = group("GroupBox3", "Output");
  auto* l3 = new QGridLayout(g3);
  AdvEdit1 = field(g3, "AdvEdit1", "Application Name:", false);
  AdvEdit2 = field(g3, "AdvEdit2", "Version:", false);
  Edit1 = new QLineEdit(g3);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Edit2 = new QLineEdit(g3);
  Edit2->setObjectName(QStringLiteral("Edit2"));
  auto* versionLine = new QHBoxLayout;
  versionLine->addWidget(AdvEdit2, 3);
  versionLine->addWidget(Edit1, 1);
  versionLine->addWidget(Edit2, 1);
  AdvEditBtn4 = field(g3, "AdvEditBtn4", "Output Directory:", true);
  AdvEdit3 = field(g3, "AdvEdit3", "Output Filename:", false);
  AdvEditBtn5 = field(g3, "AdvEditBtn5", "Setup Icon File:", true);
  Image2 = preview(g3, "Image2");
  l3->addWidget(AdvEdit1, 0, 0);
  l3->addLayout(versionLine, 1, 0);
  l3->addWidget(AdvEditBtn4, 2, 0);
  l3->addWidget(AdvEdit3, 3, 0);
  l3->addWidget(AdvEditBtn5, 4, 0);
  l3->addWidget(Image2, 2, 1, 3, 1, Qt::AlignCenter);
  l3->setColumnStretch(0, 1);

  QGroupBox* g4 = group("GroupBox4", "Installer Options");
  auto* l4 = new QVBoxLayout(g4);
  AdvEditBtn6 = field(g4, "AdvEditBtn6", "Wizard Image:", true);
  AdvEditBtn7 = field(g4, "AdvEditBtn7", "Wizard Small Image:", true);
  AdvEditBtn8 = field(g4, "AdvEditBtn8", "License:", true);
  AdvEditBtn9 = field(g4, "AdvEditBtn9", "Info Before:", true);
  AdvEditBtn10 = field(g4, "AdvEditBtn10", "Info After:", true);
  for (auto* f : {AdvEditBtn6, AdvEditBtn7, AdvEditBtn8, AdvEditBtn9, AdvEditBtn10}) l4->addWidget(f);
  // The stretch keeps the groups packed at the top inside the fixed height.
  root->addStretch(1);

  // Every field marks the script changed: an edit is never lost without the
  // close question, and Generate never compiles an older script.
  for (int i = 0; i < int(kInstallerDefines.size()); ++i)
    connect(DefineEdit(i), &QLineEdit::textEdited, this, [this] { ZmianyNaTRUE(); });
  // textEdited fires for typing but not for setText, so loading or filling fields does not mark
  // the script changed; the compiler path is no define, yet editing it marks the script changed
  // too.
  connect(AdvEditBtn1->Edit(), &QLineEdit::textEdited, this, [this] { ZmianyNaTRUE(); });
  // textChanged also fires on setText; the focus test limits this to typing, and code that sets
  // the field calls ShowProgramIcon itself.
  connect(AdvEditBtn2->Edit(), &QLineEdit::textChanged, this, [this] {
    if (AdvEditBtn2->Edit()->hasFocus()) ShowProgramIcon();
  });
  connect(AdvEditBtn5->Edit(), &QLineEdit::textChanged, this, [this] {
    if (AdvEditBtn5->Edit()->hasFocus()) LoadPreviewPicture(Image2, AdvEditBtn5->Text());
  });

  connect(AdvEditBtn1, &TLabeledEdit::browse, this, [this] { BrowseFile(AdvEditBtn1, "exe", Text(11006)); });
  for (auto* f : {AdvEditBtn2, AdvEditBtn3, AdvEditBtn4})
    connect(f, &TLabeledEdit::browse, this, [this, f] { BrowseFolder(f); });
  // The preview is reloaded here as well, because the textChanged handler acts only while the edit
  // box has focus.
  connect(AdvEditBtn5, &TLabeledEdit::browse, this, [this] {
    BrowseFile(AdvEditBtn5, "ico", Text(11007));
    LoadPreviewPicture(Image2, AdvEditBtn5->Text());
  });
  for (auto* f : {AdvEditBtn6, AdvEditBtn7})
    connect(f, &TLabeledEdit::browse, this, [this, f] { BrowseFile(f, "bmp", Text(11008)); });
  for (auto* f : {AdvEditBtn8, AdvEditBtn9, AdvEditBtn10})
    connect(f, &TLabeledEdit::browse, this, [this, f] { BrowseFile(f, "txt", Text(11013)); });
}

TForm_Installer::~TForm_Installer() {
  if (Form_Installer == this) Form_Installer = nullptr;
}

QString TForm_Installer::Text(int number) const {
  return common::LangText(number);
}

// The index order must follow kInstallerDefines, which LoadScript, SaveScript and aNewExecute all
// walk by index; 4 and 5 are the two bare boxes on the version line, and any index outside 0 to 13
// gives null.
QLineEdit* TForm_Installer::DefineEdit(int index) const {
  switch (index) {
    case 0: return AdvEditBtn2->Edit();
    case 1: return AdvEditBtn3->Edit();
    case 2: return AdvEdit1->Edit();
    case 3: return AdvEdit2->Edit();
    case 4: return Edit1;
    case 5: return Edit2;
    case 6: return AdvEditBtn4->Edit();
    case 7: return AdvEdit3->Edit();
    case 8: return AdvEditBtn5->Edit();
    case 9: return AdvEditBtn6->Edit();
    case 10: return AdvEditBtn7->Edit();
    case 11: return AdvEditBtn8->Edit();
    case 12: return AdvEditBtn9->Edit();
    case 13: return AdvEditBtn10->Edit();
  }
  return nullptr;
}

QString TForm_Installer::FieldCaption(int index) const {
  // Indexes 4 and 5 are bare line edits without a TLabeledEdit parent, so their define names serve
  // as captions; the others take the label of the field that owns the edit box.
  if (index == 4 || index == 5) return QString::fromUtf8(kInstallerDefines[index]);
  auto* field = qobject_cast<TLabeledEdit*>(DefineEdit(index)->parentWidget());
  return field ? field->LabelCaption() : QString();
}

void TForm_Installer::KeepOuterHeight() {
  // Frame height is the outer height minus the client height.
  int frame = frameGeometry().height() - geometry().height();
  // Before the window manager has framed the window, the main window's
  // frame stands for it.
  platform::TForm* main = platform::Application().MainForm();
  if (frame <= 0 && main && main->isVisible()) frame = main->frameGeometry().height() - main->geometry().height();
  // Example: a 30 px frame gives a client height of 605, so the outer window stays 635; a zero or
  // unknown frame leaves 635. setFixedHeight runs only when the height changes.
  const int client = kOuterHeight - std::max(0, frame);
  if (height() != client) setFixedHeight(client);
}

void TForm_Installer::FormActivate() { KeepOuterHeight(); }

void TForm_Installer::FormShow() {
  KeepOuterHeight();
  // Each showing gets a fresh line store, which FormClose drops again.
  ScriptLines = std::make_unique<TScriptLines>();
  AdvEditBtn1->SetText(res_ ? res_->InnoSetupPath : QString());
  // Cleared before aNewExecute so that its save question does not fire for a previous showing.
  Modified = false;
  const QString last = res_ ? res_->InstallScriptPath : QString();
  // The last saved script is reopened if its file still exists; otherwise a new script is started
  // from the template.
  if (!last.isEmpty() && FileExists(last)) {
    ScriptPath = last;
    LoadScript();
  } else {
    aNewExecute();
  }
  ShowScriptStatus();
  AdvEditBtn1->Edit()->setFocus();
}

void TForm_Installer::FormCloseQuery(bool& canClose) { canClose = AskSaveScript(); }

void TForm_Installer::FormClose() { ScriptLines.reset(); }

void TForm_Installer::LoadScript() {
  // A missing file and an unreadable one show the same message, and the fields keep their
  // contents.
  if (!FileExists(ScriptPath)) {
    platform::ShowMessage(common::LangText(11011, ScriptPath));
    return;
  }
  QString error;
  if (!ScriptLines->LoadFromFile(ScriptPath, &error)) {
    platform::ShowMessage(common::LangText(11011, ScriptPath));
    return;
  }
  // Each define field takes the script's value by name.
  for (int i = 0; i < int(kInstallerDefines.size()); ++i)
    DefineEdit(i)->setText(ScriptLines->GetDefine(QString::fromUtf8(kInstallerDefines[i])));
  ShowProgramIcon();
  LoadPreviewPicture(Image2, AdvEditBtn5->Text());
  // Cleared last, after the fields and previews reflect the loaded file.
  Modified = false;
}

bool TForm_Installer::SaveScript() {
  // Every value is checked before any is written, so one bad value leaves both the line store and
  // the file untouched; focus goes to the first failing field.
  for (int i = 0; i < int(kInstallerDefines.size()); ++i) {
    if (!IsSafeDefineValue(DefineEdit(i)->text())) {
      platform::ShowMessage(common::LangText(11014, FieldCaption(i)));
      DefineEdit(i)->setFocus();
      return false;
    }
  }
  for (int i = 0; i < int(kInstallerDefines.size()); ++i)
    ScriptLines->SetDefine(QString::fromUtf8(kInstallerDefines[i]), DefineEdit(i)->text());
  QString error;
  // On failure Modified stays set; the message adds the error text, and without FunPublic only the
  // error is shown.
  if (!ScriptLines->SaveToFile(ScriptPath, &error)) {
    platform::ShowMessage(common::FunPublic ? common::FunPublic->LangText(11015, ScriptPath) + u'\n' + error
                                            : error);
    return false;
  }
  Modified = false;
  return true;
}

void TForm_Installer::ShowScriptStatus() {
  Label2->setText((Modified ? QStringLiteral("*") : QString()) + (ScriptPath.isEmpty() ? Text(11009) : ScriptPath));
}

bool TForm_Installer::AskSaveScript() {
  if (!Modified) return true;
  // No is the default button; Cancel returns false so the caller stops what it was doing.
  const int answer = platform::Dialogs().MessageBox(this, Text(11010), windowTitle(), platform::MsgType::Confirmation,
                                                    platform::mbYes | platform::mbNo | platform::mbCancel,
                                                    platform::mbNo);
  if (answer == platform::mrCancel) return false;
  // A save that was cancelled or failed keeps the edits on screen.
  if (answer == platform::mrYes) return aSaveExecute();
  return true;
}

void TForm_Installer::ZmianyNaTRUE() {
  Modified = true;
  ShowScriptStatus();
}

void TForm_Installer::aNewExecute() {
  if (AskSaveScript()) {
    // The template InstallScript.new from the program folder is loaded as the base; clearing the
    // path afterwards sends a later Save to Save as, so the template file is not overwritten.
    const QString programDir = res_ ? res_->ProgramDir : platform::ProgramFolder();
    if (!ScriptLines) ScriptLines = std::make_unique<TScriptLines>();
    ScriptPath = programDir + QStringLiteral("InstallScript.new");
    LoadScript();
    ScriptPath.clear();
    // Default values in DefineEdit order; the last three (license, info before, info after) are
    // empty, which CheckInstallerFields accepts.
    const QString values[14] = {
        programDir,
        res_ ? res_->DataFolder : platform::DataFolder(),
        QStringLiteral("Folivo 2"),
        QStringLiteral("2.0"),
        QStringLiteral(VANTOR_VERSION),
        res_ ? res_->CompanyIdent : QString(),
        QStringLiteral("."),
        QStringLiteral("Folivo20_Setup"),
        programDir + QStringLiteral("ImgOD/install.ico"),
        programDir + QStringLiteral("ImgOD/WizModernImage-IS.bmp"),
        programDir + QStringLiteral("ImgOD/WizModernSmallImage-IS.bmp"),
        QString(),
        QString(),
        QString()};
    for (int i = 0; i < 14; ++i) DefineEdit(i)->setText(values[i]);
    // A new script counts as changed, so closing asks and Generate refuses until it is saved.
    Modified = true;
  }
  // When the save question is cancelled nothing is replaced, but the status line and previews are
  // still refreshed.
  ShowScriptStatus();
  ShowProgramIcon();
  LoadPreviewPicture(Image2, AdvEditBtn5->Text());
}

void TForm_Installer::aOpenExecute() {
  platform::FileDialogRequest req;
  req.defaultExt = QStringLiteral("iss");
  req.filter = platform::VclFilterToQt(Text(11001));
  if (AskSaveScript()) {
    const QStringList files = platform::Dialogs().OpenFiles(this, req);
    if (!files.isEmpty()) {
      ScriptPath = files.first();
      // The opened path goes into the settings before the script is loaded.
      if (res_) res_->InstallScriptPath = ScriptPath;
      LoadScript();
    }
  }
  ShowScriptStatus();
}

bool TForm_Installer::aSaveExecute() {
  // A script with no path yet, or whose file has gone, is saved through Save as.
  if (!FileExists(ScriptPath)) return aSaveAsExecute();
  const bool saved = SaveScript();
  // The settings remember only a script that was written.
  if (saved && res_) {
    res_->InnoSetupPath = AdvEditBtn1->Text();
    res_->InstallScriptPath = ScriptPath;
  }
  ShowScriptStatus();
  return saved;
}

bool TForm_Installer::aSaveAsExecute() {
  platform::FileDialogRequest req;
  req.defaultExt = QStringLiteral("iss");
  req.filter = platform::VclFilterToQt(Text(11001));
  // The save dialog starts at the current script path.
  req.fileName = ScriptPath;
  const QString file = platform::Dialogs().SaveFile(this, req);
  bool saved = false;
  if (!file.isEmpty()) {
    const QString before = ScriptPath;
    ScriptPath = file;
    saved = SaveScript();
    // On failure the earlier path is restored, and the settings keep their old values.
    if (!saved) {
      // Nothing was written there: the script is still the one it was.
      ScriptPath = before;
    } else if (res_) {
      res_->InnoSetupPath = AdvEditBtn1->Text();
      res_->InstallScriptPath = ScriptPath;
    }
  }
  ShowScriptStatus();
  return saved;
}

bool TForm_Installer::CheckInstallerFields() {
  struct Check {
    TLabeledEdit* field;
    enum { File, FileOrEmpty, Folder } kind;
  };
  // Example: an empty License passes (FileOrEmpty) while an empty Setup Icon fails (File); an
  // empty compiler passes because StartCompiler then opens the script with the desktop opener.
  const Check checks[] = {{AdvEditBtn1, Check::FileOrEmpty}, {AdvEditBtn2, Check::Folder},
                          {AdvEditBtn3, Check::Folder},      {AdvEditBtn4, Check::Folder},
                          {AdvEditBtn5, Check::File},        {AdvEditBtn6, Check::File},
                          {AdvEditBtn7, Check::File},        {AdvEditBtn8, Check::FileOrEmpty},
                          {AdvEditBtn9, Check::FileOrEmpty}, {AdvEditBtn10, Check::FileOrEmpty}};
  for (const Check& c : checks) {
    const QString t = c.field->Text();
    const bool ok = c.kind == Check::Folder ? FolderExists(t)
                    : c.kind == Check::File ? FileExists(t)
                                            : (t.isEmpty() || FileExists(t));
    // The first failing field in table order gets the message and focus, and later fields are not
    // checked.
    if (!ok) {
      platform::ShowMessage(common::FunPublic ? common::FunPublic->LangText(11012, c.field->LabelCaption())
                                              : QString());
      c.field->Edit()->setFocus();
      return false;
    }
  }
  return true;
}

void TForm_Installer::aGenerateExecute() {
  // Unsaved edits are refused first, then the script file must exist, then the fields are checked;
  // only after all three does the compiler start.
  if (Modified) {
    platform::ShowMessage(Text(11002));
    return;
  }
  if (!FileExists(ScriptPath)) {
    platform::ShowMessage(common::LangText(11003, ScriptPath));
    return;
  }
  if (!CheckInstallerFields()) return;
  StartCompiler();
}

// The compiler gets the script path as one argument, never through a shell
// line, so blanks, "&" and quotes in the path stay part of it.
bool TForm_Installer::StartCompiler() {
  auto fail = [](int number, const QString& arg) {
    platform::ShowMessage(common::FunPublic ? common::FunPublic->LangText(number, arg) : arg);
    return false;
  };
  const QString compiler = AdvEditBtn1->Text();
  const QString workDir = QFileInfo(ScriptPath).absolutePath();
  if (!compiler.isEmpty()) {
    const QFileInfo fi(compiler);
    QString program = compiler;
    // Example: compiler "/opt/is/ISCC.exe" and script "/data/setup.iss" start the launcher found
    // on the path with the arguments "/opt/is/ISCC.exe" and "/data/setup.iss", working in "/data".
    QStringList args{ScriptPath};
    // The suffix test ignores case, so "ISCC.EXE" also runs through the launcher.
    if (fi.suffix().compare(QStringLiteral("exe"), Qt::CaseInsensitive) == 0) {
      // A Windows program runs through the launcher the settings name.
      const QString launcherName = res_ ? res_->CompilerLauncher : QStringLiteral("wine");
      const QString launcher = QStandardPaths::findExecutable(launcherName);
      if (launcher.isEmpty()) return fail(11016, launcherName);
      program = launcher;
      args.prepend(fi.absoluteFilePath());
    } else if (!fi.isExecutable()) {
      return fail(11017, compiler);
    }
    // A failed start names the program actually run, which for an .exe is the launcher.
    if (!platform::Dialogs().StartProcess(program, args, workDir)) return fail(11017, program);
    return true;
  }
  // With no compiler given, only an .iss script is handed to the desktop opener; any other
  // extension gives a message with it dotted, e.g. ".txt", or an empty text when there is none.
  const QString ext = QFileInfo(ScriptPath).suffix();
  if (ext == QStringLiteral("iss")) {
    // The desktop's opener plays the part of the file type's association.
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    // A missing opener and a failed start show the same message.
    if (opener.isEmpty() || !platform::Dialogs().StartProcess(opener, {ScriptPath}, workDir)) {
      platform::ShowMessage(Text(11004));
      return false;
    }
    return true;
  }
  return fail(11005, ext.isEmpty() ? QString() : QStringLiteral(".") + ext);
}

void TForm_Installer::BrowseFile(TLabeledEdit* field, const QString& ext, const QString& filter) {
  platform::FileDialogRequest req;
  req.defaultExt = ext;
  req.filter = platform::VclFilterToQt(filter);
  // The file dialog starts at the field's current text; only the first chosen file is used.
  req.fileName = field->Text();
  const QStringList files = platform::Dialogs().OpenFiles(this, req);
  if (files.isEmpty()) return;
  field->SetText(files.first());
  // A browse choice marks the script changed explicitly, since only typing is connected to
  // ZmianyNaTRUE.
  ZmianyNaTRUE();
}

void TForm_Installer::BrowseFolder(TLabeledEdit* field) {
  const QString folder = platform::Dialogs().SelectFolder(this, field->LabelCaption(), field->Text());
  if (folder.isEmpty()) return;
  field->SetText(folder);
  ZmianyNaTRUE();
  ShowScriptStatus();
  // The icon preview is refreshed because the changed folder may be the application directory it
  // is looked up in.
  ShowProgramIcon();
}

void TForm_Installer::ShowProgramIcon() {
  // The tooltip shows the exact path being looked for, even when the preview falls back to the
  // placeholder.
  const QString path = platform::WithTrailingBackslash(AdvEditBtn2->Text()) + QStringLiteral("Folivo2.ico");
  Image1->setToolTip(path);
  LoadPreviewPicture(Image1, path);
}

void TForm_Installer::LoadPreviewPicture(QLabel* image, const QString& path) {
  image->clear();
  const QString programDir = res_ ? res_->ProgramDir : platform::ProgramFolder();
  // A missing file falls back to a placeholder icon in the program folder; if that cannot be read
  // either, the label stays cleared.
  QImageReader reader(FileExists(path) ? path : programDir + QStringLiteral("NoIconFile.ico"));
  const QImage picture = reader.read();
  if (picture.isNull()) return;
  // The picture is always scaled to the 48x48 label with its aspect kept, so a 256x256 picture
  // becomes 48x48 and a 32x16 one is enlarged to 48x24.
  image->setPixmap(QPixmap::fromImage(
      picture.scaled(image->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

// Hovering swaps the label's style, and a release opens the tooltip address only for http or
// https; each event is still passed on to the base form.
bool TForm_Installer::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Label1) {
    switch (event->type()) {
      case QEvent::Enter:
        Label1->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
        break;
      case QEvent::Leave:
        Label1->setStyleSheet(QStringLiteral("color: navy;"));
        break;
      case QEvent::MouseButtonRelease: {
        const QUrl url(Label1->toolTip());
        if (url.scheme() == QStringLiteral("http") || url.scheme() == QStringLiteral("https"))
          platform::Dialogs().OpenUrl(url);
        break;
      }
      default:
        break;
    }
  }
  return platform::TForm::eventFilter(watched, event);
}

}  // namespace offerdesk
