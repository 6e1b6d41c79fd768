/*
 * Implements the import dialog, which is shown centred on the screen. The user picks an album
 * file, either by browsing or by typing its path, and chooses which kinds of content to bring over
 * using six check boxes that start checked. Import is enabled only while the path names an
 * existing file. When clicked, it asks for confirmation if the target scenario already has
 * layouts. It then converts the album with ImportAlbumFile, using options from the check boxes and
 * the settings file, drives a progress bar from the conversion's callback, and hands the result to
 * the target through TakeImport. The album folder is shared with the program's resources so that
 * the browse dialog reopens where the last pick was made.
 */
#include "layoutplanner/albumimport/Unit_import.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

#include "common/Unit_funpublic.h"
#include "layoutplanner/resources.h"
#include "platform/ui/dialogs.h"
#include "platform/text/inifile.h"

namespace layoutplanner {

TForm_Import* Form_Import = nullptr;

namespace {

// Shorthand for the program's numbered, language-dependent texts; any extra arguments are passed
// on to LangText.
template <typename... A>
QString LT(int number, const A&... args) {
  return common::LangText(number, args...);
}

// Restores the cursor on every way out, errors included.
struct WaitCursor {
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

TForm_Import::TForm_Import(TProgramResources& res, TImportTarget& target, QWidget* parent)
    : platform::TForm(QStringLiteral("Form_Import"), 3000, parent), res_(res), target_(target) {
  Form_Import = this;
  SetCaption(QStringLiteral("Import"));
  SetPosition(platform::TPosition::ScreenCenter);

  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(12, 12, 12, 12);
  v->setSpacing(8);
  Label1 = new QLabel(QStringLiteral("Source album:"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  v->addWidget(Label1);
  auto* row = new QHBoxLayout;
  row->setSpacing(2);
  edSourceAlbum = new QLineEdit(this);
  edSourceAlbum->setObjectName(QStringLiteral("edSourceAlbum"));
  edSourceAlbumButton = new QToolButton(this);
  edSourceAlbumButton->setText(QStringLiteral("..."));
  row->addWidget(edSourceAlbum, 1);
  row->addWidget(edSourceAlbumButton);
  v->addLayout(row);

  // Every option box starts checked, so an untouched dialog imports every kind of content.
  auto box = [this](const char* name, const char* text) {
    auto* c = new QCheckBox(QString::fromUtf8(text), this);
    c->setObjectName(QLatin1String(name));
    c->setChecked(true);
    return c;
  };
  CheckBox1 = box("CheckBox1", "Text objects");
  CheckBox2 = box("CheckBox2", "Cliparts");
  CheckBox3 = box("CheckBox3", "Calendars");
  CheckBox4 = box("CheckBox4", "Frames, masks, photo effects");
  CheckBox5 = box("CheckBox5", "Shadows of objects");
  CheckBox6 = box("CheckBox6", "Background pages");
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(16);
  grid->addWidget(CheckBox1, 0, 0);
  grid->addWidget(CheckBox2, 1, 0);
  grid->addWidget(CheckBox3, 2, 0);
  grid->addWidget(CheckBox4, 0, 1);
  grid->addWidget(CheckBox5, 1, 1);
  grid->addWidget(CheckBox6, 2, 1);
  v->addLayout(grid);
  v->addStretch(1);

  AdvSmoothProgressBar1 = new QProgressBar(this);
  AdvSmoothProgressBar1->setObjectName(QStringLiteral("AdvSmoothProgressBar1"));
  AdvSmoothProgressBar1->setTextVisible(false);
  AdvSmoothProgressBar1->setFixedHeight(16);
  // Kept in the layout while hidden, so the dialog does not jump.
  QSizePolicy keep = AdvSmoothProgressBar1->sizePolicy();
  keep.setRetainSizeWhenHidden(true);
  AdvSmoothProgressBar1->setSizePolicy(keep);
  // The bar stays hidden until the conversion's first progress call, the one with done 0.
  AdvSmoothProgressBar1->hide();
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(AdvSmoothProgressBar1, 1);
  btnImport = new QPushButton(QStringLiteral("Import"), this);
  btnImport->setObjectName(QStringLiteral("btnImport"));
  btnImport->setMinimumWidth(100);
  bottom->addSpacing(12);
  bottom->addWidget(btnImport);
  v->addLayout(bottom);
  setFixedSize(460, 205);

  connect(edSourceAlbumButton, &QToolButton::clicked, this, [this] { edSourceAlbumClickBtn(); });
  connect(edSourceAlbum, &QLineEdit::textChanged, this, [this] { edSourceAlbumChange(); });
  connect(btnImport, &QPushButton::clicked, this, [this] { btnImportClick(); });
  // The edit starts empty, so the Import button starts disabled.
  UpdateImportButton();
}

void TForm_Import::FormShow() {
  // Each time the dialog is shown, browsing starts in the resources' album folder, which a
  // successful pick here updates.
  OpenDialog1InitialDir = res_.AlbumDir;
  UpdateImportButton();
}

void TForm_Import::edSourceAlbumClickBtn() {
  platform::FileDialogRequest req;
  req.initialDir = OpenDialog1InitialDir;
  req.filter = platform::VclFilterToQt(QStringLiteral("Albumy|*.fol2|Wszystkie pliki|*.*"));
  req.defaultExt = QStringLiteral("fol2");
  const QStringList files = platform::Dialogs().OpenFiles(this, req);
  // If the dialog is cancelled or the first chosen path is not an existing file, the folders and
  // the edit are left unchanged. Only the first returned file is used.
  if (files.isEmpty() || !QFileInfo(files.first()).isFile()) return;
  const QFileInfo info(files.first());
  // The folder is stored with a trailing slash both in the shared resources and in the dialog's
  // own setting.
  res_.AlbumDir = info.absolutePath() + u'/';
  OpenDialog1InitialDir = info.absolutePath() + u'/';
  // Setting the text fires textChanged, which re-evaluates whether Import is enabled.
  edSourceAlbum->setText(info.absoluteFilePath());
}

void TForm_Import::edSourceAlbumChange() { UpdateImportButton(); }

void TForm_Import::UpdateImportButton() {
  const QString name = edSourceAlbum->text();
  // A folder, or a typed path that does not exist, keeps the button disabled.
  btnImport->setEnabled(!name.isEmpty() && QFileInfo(name).isFile());
}

void TForm_Import::btnImportClick() {
  const bool hasLayouts = target_.HasLayouts();
  // Any answer other than Yes returns with the dialog still open and the scenario unchanged.
  if (hasLayouts &&
      platform::Dialogs().MessageBox(this, LT(3001) + u'\n' + LT(3002), LT(3003), platform::MsgType::Confirmation,
                                     platform::mbYes | platform::mbNo, 0) != platform::mrYes)
    return;
  // The old layouts go only when the new ones are complete (ImportAlbum).
  ImportAlbum(edSourceAlbum->text());
  // The dialog closes with OK once the attempt ends, whether it succeeded or its error was shown.
  SetModalResult(platform::mrOk);
}

TImportOptions TForm_Import::Options() const {
  TImportOptions o;
  o.Texts = CheckBox1->isChecked();
  o.Cliparts = CheckBox2->isChecked();
  o.Calendars = CheckBox3->isChecked();
  o.PhotoExtras = CheckBox4->isChecked();
  o.Shadows = CheckBox5->isChecked();
  o.Backgrounds = CheckBox6->isChecked();
  // The customer data folder keeps its TImportOptions default when the Katalogi key is absent. The
  // folder and the database login are read from the settings file on every call.
  const QString ini = res_.SettingsPath();
  o.CustomerDataDir =
      platform::TIniFile(ini).ReadString(QStringLiteral("Katalogi"), QStringLiteral("CustomerDataDir"), o.CustomerDataDir);
  o.Login = platform::ReadDatabaseLogin(ini);
  return o;
}

bool TForm_Import::ImportAlbum(const QString& fileName) {
  bool ok = false;
  // The results are carried out of the block so that the notice below appears only after the wait
  // cursor has been restored.
  bool skipped = false;
  {
    WaitCursor cursor;
    try {
      const TImportOptions options = Options();
      TImportResult result = ImportAlbumFile(fileName, options, [this](int done, int total) {
        if (done == 0) {
          // A run starts at done 0. The range is at least 1 so that an empty album still gets a
          // valid range, for example total 0 gives 0..1. Later calls move the bar to done.
          AdvSmoothProgressBar1->setRange(0, std::max(total, 1));
          AdvSmoothProgressBar1->setValue(0);
          AdvSmoothProgressBar1->show();
        } else {
          AdvSmoothProgressBar1->setValue(done);
        }
        // repaint paints the bar at once instead of waiting for the event loop.
        AdvSmoothProgressBar1->repaint();
      });
      // TakeImport is reached only when the conversion returned without throwing.
      target_.TakeImport(result);
      skipped = result.SkippedFiles;
      ok = true;
    } catch (const std::exception& e) {
      AdvSmoothProgressBar1->hide();
      // A platform::Error supplies its own message; any other exception falls back to what(),
      // decoded with the local 8-bit encoding.
      const QString reason =
          dynamic_cast<const platform::Error*>(&e) ? static_cast<const platform::Error&>(e).Message()
                                                    : QString::fromLocal8Bit(e.what());
      platform::ShowMessage(LT(3004) + u'\n' + reason);
    }
  }
  // The skipped-files notice is shown only after a successful import.
  if (ok && skipped)
    platform::ShowMessage(LT(3005) + u'\n' + LT(3006));
  // The bar is hidden on every path, so a dialog shown again starts without it.
  AdvSmoothProgressBar1->hide();
  return ok;
}

}  // namespace layoutplanner
