#include "offerdesk/resources.h"

#include <QApplication>

#include "common/Unit_funpublic.h"
#include "offerdesk/icons.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/imagelist.h"

namespace offerdesk {

namespace {
QString Text(int number) { return common::FunPublic ? common::FunPublic->LangText(number) : QString(); }
}  // namespace

TProgramResources::TProgramResources() {
  db_ = std::make_unique<platform::Database>();
  tr_ = std::make_unique<platform::Transaction>(db_.get());
  tr_->SetParams({QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait")});
  IBDatabase1 = db_.get();
  IBTransaction1 = tr_.get();

  lists_[0] = std::make_unique<platform::TImageList>(QStringLiteral("ImageList16"), 16, 16);
  lists_[1] = std::make_unique<platform::TImageList>(QStringLiteral("ImageList16NA"), 16, 16);
  lists_[2] = std::make_unique<platform::TImageList>(QStringLiteral("ImageList32"), 32, 32);
  lists_[3] = std::make_unique<platform::TImageList>(QStringLiteral("ImageList32NA"), 32, 32);
  ImageList16 = lists_[0].get();
  ImageList16NA = lists_[1].get();
  ImageList32 = lists_[2].get();
  ImageList32NA = lists_[3].get();
  for (int i = 0; i < icoCount16; ++i) {
    const QPixmap p = DrawIcon16(i);
    ImageList16->Add(p);
    ImageList16NA->Add(platform::TImageList::Disabled(p));
  }
  for (int i = 0; i < icoCount32; ++i) {
    const QPixmap p = DrawIcon32(i);
    ImageList32->Add(p);
    ImageList32NA->Add(platform::TImageList::Disabled(p));
  }
}

TProgramResources::~TProgramResources() {
  tr_.reset();
  db_.reset();
  IBDatabase1 = nullptr;
  IBTransaction1 = nullptr;
}

QString TProgramResources::FileVersion() { return QStringLiteral(VANTOR_VERSION); }

void TProgramResources::LogError(const QString& tag, const QString& message, bool show) {
  LogStream.Write(tag, message);
  if (show) platform::ShowMessage(tag + u'\n' + message);
  // Every handler logs what it caught: the place to notice that the
  // catalogue's connection itself is gone.
  ConnectionLost();
}

bool TProgramResources::CommitWork() {
  try {
    IBTransaction1->CommitRetaining();
    return true;
  } catch (...) {
    const QString message = platform::CurrentExceptionMessage();
    // With the connection gone the server has dropped the work already: the
    // message about the lost connection says so, nothing is left to undo.
    if (ConnectionLost()) {
      LogError(QStringLiteral("U1.ZT.497"), message);
      return false;
    }
    platform::ShowMessage(Text(1007));
    RollbackWork();
    LogError(QStringLiteral("U1.ZT.497"), message);
    return false;
  }
}

void TProgramResources::RollbackWork() {
  try {
    IBTransaction1->RollbackRetaining();
  } catch (...) {
    const QString message = platform::CurrentExceptionMessage();
    if (!ConnectionLost()) platform::ShowMessage(Text(1008));
    LogError(QStringLiteral("U1.WT.512"), message);
  }
}

void TProgramResources::RunTranslator() {
  if (!TranslatorLib.HasGenerate() || !common::FunPublic) return;
  TranslatorLib.Generate(qApp, common::FunPublic->LangStrings->Text(), [](const QString& text) {
    if (text == QStringLiteral("RELOAD") && common::FunPublic) common::FunPublic->LoadLanguage();
  });
}

}  // namespace offerdesk
