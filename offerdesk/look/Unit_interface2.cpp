/*
 * Builds the live preview pages of the look editor and runs the handlers of their elements. The
 * form stacks four pages, and BuildPreview fills a TPreviewParts structure that the free functions
 * reach through P(form). Handlers report back to the editor only through the form's optional
 * callbacks (SelectObject, MergeLookValues, ShowSelectionHandles, GroupPicture), and do nothing of
 * that kind when a callback is unset. Most steps catch std::exception and log it under a tag
 * rather than let it escape. InitPreview fills sample data and pictures from a program folder,
 * ReleasePreview drops the pictures, and the destructor cuts the controls' callbacks before
 * deleting the parts.
 */
#include "offerdesk/look/Unit_interface2.h"

#include <algorithm>
#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QFile>
#include <QKeyEvent>
#include <QFontDatabase>
#include <QPainter>
#include <QRandomGenerator>
#include <QStackedWidget>
#include <QUrl>

#include "common/pictures.h"
#include "offerdesk/resources.h"
#include "offerdesk/look/looklog.h"
#include "offerdesk/look/lookpreview.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "platform/text/folders.h"

namespace offerdesk {

// Points at the live instance: the constructor sets it, and the destructor clears it only while it
// still points at that instance.
TForm_Interface2* Form_Interface2 = nullptr;

namespace {

// Dereferences without a check, so the form must still own its parts; after the destructor parts_
// is null.
TPreviewParts& P(TForm_Interface2* form) { return *form->Parts(); }

// With no SelectObject callback installed, clicks in the preview select nothing.
void Select(TForm_Interface2* form, QObject* o) {
  if (form->SelectObject) form->SelectObject(o);
}

}  // namespace

// Pages are made at the form's design size of 921×613. A failure inside BuildPreview is logged,
// and the form keeps whatever parts were built up to that point.
TForm_Interface2::TForm_Interface2(TProgramResources* res, QWidget* parent)
    : platform::TForm(QStringLiteral("Form_Interface2"), 0, parent), res_(res) {
  Form_Interface2 = this;
  resize(921, 613);
  AdvPageControl1 = new QStackedWidget(this);
  AdvPageControl1->setObjectName(QStringLiteral("AdvPageControl1"));
  AdvPageControl1->setGeometry(0, 0, 921, 613);
  auto page = [&](const char* name) {
    auto* w = new QWidget(AdvPageControl1);
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(0, 0, 921, 613);
    AdvPageControl1->addWidget(w);
    return w;
  };
  tsOknoGlowne = page("tsOknoGlowne");
  tsOknoDialog = page("tsOknoDialog");
  tsKreatory = page("tsKreatory");
  tsOProgramie = page("tsOProgramie");
  // The destructor clears the control callbacks only while pageGuard_ holds a value.
  pageGuard_ = AdvPageControl1;
  // Owned by this form and deleted in the destructor.
  parts_ = new TPreviewParts;
  try {
    BuildPreview(this, *parts_);
    TPreviewParts& p = *parts_;
    AdvSmoothPanel2 = p.AdvSmoothPanel2;
    AdvSmoothPanel6 = p.AdvSmoothPanel6;
    p.AdvPanel10->SetAlignName(QStringLiteral("alBottom"));
    p.pager1Active = 0;
    // Row 12 is the sample grid's group row: it is merged, carries the plus or minus picture, and
    // a click on it toggles rows 13 and below.
    SampleGroupRow = 12;
    p.sg1.mergedRow = SampleGroupRow;
    for (QWidget* w : {tsOknoGlowne, tsOknoDialog, tsKreatory, tsOProgramie}) LayoutPreviewPage(this, w);
    // The wizard page is the one shown first.
    AdvPageControl1->setCurrentWidget(tsKreatory);
  } catch (const std::exception& e) {
    LogLook(QStringLiteral("UI2.FC.69"), QString::fromStdString(e.what()), false);
  }
}

TForm_Interface2::~TForm_Interface2() {
  if (Form_Interface2 == this) Form_Interface2 = nullptr;
  // The widgets outlive this body (Qt deletes them with the form): their
  // handlers must not reach the parts any more.
  if (pageGuard_) {
    // Each preview control loses its paint, mouse, enter/leave and resize callbacks, so events
    // during Qt's later teardown find no handler that would reach parts_.
    for (QObject* o : parts_->components)
      if (auto* c = dynamic_cast<TPvControl*>(o)) {
        c->onPaint = nullptr;
        c->onMouseDown = c->onMouseMove = c->onMouseUp = nullptr;
        c->onClick = c->onEnter = c->onLeave = c->onResized = nullptr;
      }
  }
  delete parts_;
  // Nulled so eventFilter's check stops relayout once the parts are gone.
  parts_ = nullptr;
}

bool TForm_Interface2::eventFilter(QObject* watched, QEvent* event) {
  // Any watched widget that is resized is laid out again as a preview page, as long as parts
  // exist. The event is still passed on to the base filter.
  if (event->type() == QEvent::Resize && parts_) {
    if (auto* w = qobject_cast<QWidget*>(watched)) LayoutPreviewPage(this, w);
  }
  return platform::TForm::eventFilter(watched, event);
}

// Takes the page control back from wherever it was reparented and stretches it over this form's
// whole client rect.
void TForm_Interface2::GiveBackPageControl() {
  AdvPageControl1->setParent(this);
  AdvPageControl1->setGeometry(rect());
}

int TForm_Interface2::CurrentStyleIndex() const { return parts_->AdvAppStyler1->Style; }

const QList<QObject*>& TForm_Interface2::LookComponents() const { return parts_->components; }

// Returns the first component whose object name matches regardless of case, or null when none
// matches.
QObject* TForm_Interface2::FindPreviewComponent(const QString& name) const {
  for (QObject* o : parts_->components)
    if (o->objectName().compare(name, Qt::CaseInsensitive) == 0) return o;
  return nullptr;
}

// --- set-up ------------------------------------------------------------------------------

namespace {

QPixmap PictureIfExists(const QString& path) {
  QImage img;
  // Returns an empty pixmap when the file is missing or cannot be loaded.
  return common::LoadPictureIfExists(&img, path) ? QPixmap::fromImage(img) : QPixmap();
}

// Fills column by column, so the icon index runs down each column. With 3 rows, cell (col 1, row
// 0) gets icon 3 and the text "File04". Pictures are keyed row*1000+col, and value() yields an
// empty entry once n runs past the icons.
void FillFileGrid(TForm_Interface2* form) {
  TPreviewParts& p = P(form);
  int n = 0;
  for (int c = 0; c < p.sg2.cols; ++c)
    for (int r = 0; r < p.sg2.rows; ++r) {
      try {
        p.sg2.pictures[r * 1000 + c] = p.fileIcons.value(n);
        ++n;
        p.sg2.SetCell(c, r, QStringLiteral("File0") + QString::number(n));
      } catch (const std::exception& e) {
        LogLook(QStringLiteral("UI2.PSG2.1000"), QString::fromStdString(e.what()), false);
      }
    }
}

void ClearFileGrid(TForm_Interface2* form) { P(form).sg2.pictures.clear(); }

// When the drop-down picture is missing, the throw is logged before the lists are touched, so both
// item lists keep their old contents.
void SetupSampleDropDown(TForm_Interface2* form) {
  try {
    TPreviewParts& p = P(form);
    const QString path = form->ProgramDir + QStringLiteral("ImgOD/BtnDropDown.bmp");
    QImage img;
    if (!common::LoadPictureIfExists(&img, path)) throw TLookError(QStringLiteral("File not found: ") + path);
    p.sg1.buttonPicture = QPixmap::fromImage(img).scaled(18, 18);
    p.dropItems1.clear();
    p.dropItems2.clear();
    // Builds nine pairs: "Option i" goes with i*i+10, so "Option 3" pairs with 19.
    // SG1GridDropDown_OnChange writes both into neighbouring cells.
    for (int i = 1; i <= 9; ++i) {
      p.dropItems1 << QStringLiteral("Option %1").arg(i);
      p.dropItems2 << QString::number(i * i + 10);
    }
  } catch (const std::exception& e) {
    LogLook(QStringLiteral("UI2.SG1PGDD.1312"), QString::fromStdString(e.what()), false);
  }
}

void LoadAboutPicture(TForm_Interface2* form) {
  try {
    TPreviewParts& p = P(form);
    // Uses the resources' data folder when the form has resources, else the platform data folder.
    const QString dataFolder = form->Resources() ? form->Resources()->DataFolder : platform::DataFolder();
    QImage pic;
    const bool loaded = common::LoadPictureIfExists(&pic, dataFolder + QStringLiteral("Images/InfoAbout.png"));
    // When the about picture is missing, Image10 is sized to 300×200 and shows only the
    // checkerboard.
    const QSize size = loaded ? pic.size() : QSize(300, 200);
    p.Image10->SetBoundsNow(p.Image10->x(), p.Image10->y(), size.width(), size.height());
    // The picture is painted over a checkerboard so its transparent areas show as such; image10
    // keeps the result.
    p.image10 = QImage(size, QImage::Format_ARGB32_Premultiplied);
    QPainter g(&p.image10);
    common::FillCheckerboard(g, size.width(), size.height());
    if (loaded) g.drawImage(QRect(QPoint(0, 0), size), pic);
  } catch (const std::exception& e) {
    LogLook(QStringLiteral("UI2.WGIA.1451"), QString::fromStdString(e.what()), false);
  }
}

}  // namespace

// Steps run in order inside one try. A throw from a step that does not catch its own errors ends
// the remaining steps and is logged.
void InitPreview(TForm_Interface2* form, const QString& programDir) {
  try {
    TPreviewParts& p = P(form);
    form->ProgramDir = programDir;
    p.thumbLabelActive = PictureIfExists(programDir + QStringLiteral("ImgOD/ThumbnailsLabel_activ.png"));
    p.thumbLabelInactive = PictureIfExists(programDir + QStringLiteral("ImgOD/ThumbnailsLabel_noactiv.png"));
    p.treeSelected = 0;
    FillFileGrid(form);
    p.fontNames.clear();
    // Qt's family list with any " [foundry]" suffix cut and duplicates dropped, so "Arial
    // [Monotype]" and "Arial" give one "Arial". A name starting with " [" is kept whole.
    for (QString f : QFontDatabase::families()) {
      const qsizetype at = f.indexOf(QStringLiteral(" ["));  // the foundry Qt adds to repeated names
      if (at > 0) f.truncate(at);
      if (!p.fontNames.contains(f)) p.fontNames << f;
    }
    // Ensures at least one font name, so fontIndex 0 is always valid.
    if (p.fontNames.isEmpty()) p.fontNames << QStringLiteral("Tahoma");
    p.fontIndex = 0;
    CenterDialogPicture(form);
    p.SelectedSamplePanel = nullptr;
    // Sample grid cells get random numbers from 0 to 9999.
    for (int r = 0; r < p.sg1.rows; ++r)
      for (int c = 0; c < p.sg1.cols; ++c)
        p.sg1.SetCell(c, r, QString::number(QRandomGenerator::global()->bounded(10000)));
    SetSampleGroupPicture(form);
    SetupSampleDropDown(form);
    LoadAboutPicture(form);
    QString title = platform::Application().Title();
    // Falls back to Qt's application name when the platform title is empty.
    if (title.isEmpty()) title = QCoreApplication::applicationName();
    p.Label1->SetText(QStringLiteral("Caption"), title);
    p.Label2->SetText(QStringLiteral("Caption"),
                      TProgramResources::FileVersion());
    AutoSizeLabels(form);
  } catch (const std::exception& e) {
    LogLook(QStringLiteral("UI2.St.96"), QString::fromStdString(e.what()), false);
  }
}

// Drops only pictures; text cells, controls and lists stay as they are.
void ReleasePreview(TForm_Interface2* form) {
  try {
    TPreviewParts& p = P(form);
    ClearFileGrid(form);
    p.thumbLabelActive = QPixmap();
    p.thumbLabelInactive = QPixmap();
    p.sg1.buttonPicture = QPixmap();
    p.sg1.pictures.clear();
    p.image10 = QImage();
  } catch (const std::exception& e) {
    LogLook(QStringLiteral("UI2.Sp.115"), QString::fromStdString(e.what()), false);
  }
}

// --- selection -----------------------------------------------------------------------------

void ObiektX_OnClick(TForm_Interface2* form, QObject* sender) {
  // After selecting, repaints the current page's whole control tree.
  Select(form, sender);
  RepaintControlTree(form->AdvPageControl1->currentWidget());
}

// Click handler for background elements: it selects nothing.
void ObiektX_OnClickNULL(TForm_Interface2* form) { ObiektX_OnClick(form, nullptr); }

// A sender that is not a widget, or has no parent widget, selects nothing.
void ObiektX_OnClickParent(TForm_Interface2* form, QObject* sender) {
  try {
    auto* w = qobject_cast<QWidget*>(sender);
    ObiektX_OnClick(form, w ? w->parentWidget() : nullptr);
  } catch (const std::exception& e) {
    LogLook(QStringLiteral("UI2.OXOCP.145"), QString::fromStdString(e.what()), false);
  }
}

// Selects without repainting the page.
void ObiektX_OnMouseDown(TForm_Interface2* form, QObject* sender) { Select(form, sender); }

void AdvOfficeComboBox1CloseUp(TForm_Interface2* form) {
  (void)form;
  // One Tab press moves the focus on from the list.
  if (QWidget* w = QApplication::focusWidget()) {
    // Posts a key press and release (queued, not sent) to the focused widget, so the move happens
    // after the list has finished closing.
    QApplication::postEvent(w, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
    QApplication::postEvent(w, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier));
  }
}

// --- layout and looks ---------------------------------------------------------------------------

void AdvPanel2Resize(TForm_Interface2* form) {
  // A resize of the strip clears the selection before the pages are laid out again.
  ObiektX_OnClick(form, nullptr);
  LayoutThumbPages(form);
}

// Worked example: AdvPanel2 is 100 high with AdvPanel4's top and bottom margins at 5, so h=90 and
// w=157 (90×1.75 truncated). With ThumbSpace 10, d=10*157/100+2=17; with right margins 0, the
// pages land at x=17, 191 and 365.
void LayoutThumbPages(TForm_Interface2* form) {
  try {
    TPreviewParts& p = P(form);
    const TPreviewLookState& st = form->PreviewLookState;
    TPvControl* pages[] = {p.AdvPanel4, p.AdvPanel5, p.AdvPanel6};
    TPvControl* labels[] = {p.AdvSmoothLabel1, p.AdvSmoothLabel2, p.AdvSmoothLabel3};
    // The strip places the pages side by side inside their margins.
    TLookObject* m = p.AdvPanel4->Part(QStringLiteral("Margins"));
    // max(0) keeps the height from going negative when the margins exceed the panel.
    const int h = std::max(0, p.AdvPanel2->height() - m->Int(QStringLiteral("Top")) - m->Int(QStringLiteral("Bottom")));
    const int w = static_cast<int>(h * 1.75);
    const int d = st.ThumbSpace * w / 100 + 2;
    int x = 0;
    for (TPvControl* page : pages) {
      TLookObject* pm = page->Part(QStringLiteral("Margins"));
      // Each page's own left margin is overwritten with the computed gap d.
      pm->SetInt(QStringLiteral("Left"), d);
      x += d;
      page->SetBoundsNow(x, pm->Int(QStringLiteral("Top")), w, h);
      x += w + pm->Int(QStringLiteral("Right"));
    }
    auto* cap1 = static_cast<TLookPart*>(labels[0]->Part(QStringLiteral("Caption")));
    // Label 1's caption font size is used for all three widths.
    const int s = static_cast<TLookFont*>(cap1->Part(QStringLiteral("Font")))->Spec.Size;
    auto labelWidth = [&](TPvControl* l) {
      const qint64 chars = l->Part(QStringLiteral("Caption"))->Text(QStringLiteral("Text")).size();
      // Width is characters × font size + 20, clamped to ±kLookIntLimit: 8 characters at size 9
      // give 92. Labels are centred on their page's width and sit on the bottom edge of Image1.
      return static_cast<int>(std::clamp<qint64>(chars * s + 20, -kLookIntLimit, kLookIntLimit));
    };
    const int w1 = labelWidth(labels[0]);
    const int top = p.Image1->height() - labels[0]->height();
    labels[0]->SetBoundsNow((pages[0]->width() - w1) / 2, top, w1, labels[0]->height());
    const int w2 = labelWidth(labels[1]);
    labels[1]->SetBoundsNow((pages[1]->width() - w2) / 2, top, w2, labels[1]->height());
    // Label 3 copies label 2's geometry.
    labels[2]->SetBoundsNow(labels[1]->x(), labels[1]->y(), labels[1]->width(), labels[1]->height());
    const int sw = st.ThumbSelWidth;
    // Shape1 frames the first page with ThumbSelWidth on every side and is lowered behind its
    // siblings.
    p.Shape1->SetBoundsNow(pages[0]->x() - sw, pages[0]->y() - sw, pages[0]->width() + 2 * sw,
                           pages[0]->height() + 2 * sw);
    p.Shape1->lower();
  } catch (const std::exception& e) {
    LogLook(QStringLiteral("UI2.UMS.1057"), QString::fromStdString(e.what()), false);
  }
}

void SetThumbLabelFont(TForm_Interface2* form, const common::TFontSpec& font) {
  try {
    TPreviewParts& p = P(form);
    TPvControl* labels[] = {p.AdvSmoothLabel1, p.AdvSmoothLabel2, p.AdvSmoothLabel3};
    for (int i = 0; i < 3; ++i) {
      auto* cap = static_cast<TLookPart*>(labels[i]->Part(QStringLiteral("Caption")));
      static_cast<TLookFont*>(cap->Part(QStringLiteral("Font")))->Spec = font;
      // Labels 2 and 3 take their caption start colour from the font; label 1 keeps its own, which
      // mouse-enter copies to the others.
      if (i > 0) cap->SetInt(QStringLiteral("ColorStart"), font.Color);
    }
    // Label 1 fits its height to the font; the others follow it.
    const int h = QFontMetrics(font.ToQFont()).height() + 4;
    for (TPvControl* l : labels) l->SetBoundsNow(l->x(), l->y(), l->width(), h);
  } catch (const std::exception& e) {
    LogLook(QStringLiteral("UI2.UFES.1079"), QString::fromStdString(e.what()), false);
  }
}

void ThumbPage_OnMouseEnter(TForm_Interface2* form, TPvControl* page) {
  try {
    TPreviewParts& p = P(form);
    // Only the second and third pages change their label. On entry the label borrows label 1's
    // caption colour and is marked Active; ThumbPage_OnMouseLeave restores the page's font colour.
    page->SetInt(QStringLiteral("BorderColor"), form->PreviewLookState.ThumbBorderColorHot);
    if (page == p.AdvPanel5 || page == p.AdvPanel6) {
      TPvControl* l = page == p.AdvPanel5 ? p.AdvSmoothLabel2 : p.AdvSmoothLabel3;
      l->Part(QStringLiteral("Caption"))->SetInt(QStringLiteral("ColorStart"),
                                                 p.AdvSmoothLabel1->Part(QStringLiteral("Caption"))->Int(QStringLiteral("ColorStart")));
      l->SetInt(QStringLiteral("Active"), 1);
      l->update();
    }
    page->update();
  } catch (const std::exception& e) {
    LogLook(QStringLiteral("UI2.TPOME.859"), QString::fromStdString(e.what()), false);
  }
}

void ThumbPage_OnMouseLeave(TForm_Interface2* form, TPvControl* page) {
  try {
    TPreviewParts& p = P(form);
    page->SetInt(QStringLiteral("BorderColor"), form->PreviewLookState.ThumbBorderColor);
    if (page == p.AdvPanel5 || page == p.AdvPanel6) {
      TPvControl* l = page == p.AdvPanel5 ? p.AdvSmoothLabel2 : p.AdvSmoothLabel3;
      l->Part(QStringLiteral("Caption"))->SetInt(QStringLiteral("ColorStart"), page->Font().Spec.Color);
      l->SetInt(QStringLiteral("Active"), 0);
      l->update();
    }
    page->update();
  } catch (const std::exception& e) {
    LogLook(QStringLiteral("UI2.TPOML.884"), QString::fromStdString(e.what()), false);
  }
}

void AdvGlassButtonX_OnMouseEnter(TForm_Interface2* form, TPvControl* button) {
  try {
    // Glass buttons switch both border colours to the hot pair from PreviewLookState; leave
    // restores the normal pair.
    button->SetInt(QStringLiteral("InnerBorderColor"), form->PreviewLookState.GlassInnerBorderColorHot);
    button->SetInt(QStringLiteral("OuterBorderColor"), form->PreviewLookState.GlassOuterBorderColorHot);
    button->update();
  } catch (const std::exception& e) {
    LogLook(QStringLiteral("UI2.AGBXOME.900"), QString::fromStdString(e.what()), false);
  }
}

void AdvGlassButtonX_OnMouseLeave(TForm_Interface2* form, TPvControl* button) {
  try {
    button->SetInt(QStringLiteral("InnerBorderColor"), form->PreviewLookState.GlassInnerBorderColor);
    button->SetInt(QStringLiteral("OuterBorderColor"), form->PreviewLookState.GlassOuterBorderColor);
    button->update();
  } catch (const std::exception& e) {
    LogLook(QStringLiteral("UI2.AGBXOML.916"), QString::fromStdString(e.what()), false);
  }
}

void AdvSmoothPanel26_OnMouseEnter(TForm_Interface2* form, TPvControl* panel) {
  TPreviewParts& p = P(form);
  // The selected sample panel keeps its pressed fill; others copy AdvSmoothPanel4's fill on hover.
  if (panel == p.SelectedSamplePanel) return;
  panel->Part(QStringLiteral("Fill"))->CopyValuesFrom(*p.AdvSmoothPanel4->Part(QStringLiteral("Fill")));
  panel->update();
}

void TForm_Interface2::AdvSmoothPanel26_OnMouseLeave(QWidget* sender) {
  TPreviewParts& p = *parts_;
  auto* panel = dynamic_cast<TPvControl*>(sender);
  if (!panel) return;
  // While the cursor is over a visible AdvSmoothPanel2, leaving changes nothing.
  if (p.AdvSmoothPanel2->isVisible() && p.AdvSmoothPanel2->rect().contains(p.AdvSmoothPanel2->mapFromGlobal(QCursor::pos())))
    return;
  // Copies AdvSmoothPanel3's fill back and forgets the selected sample panel, even when the panel
  // left is a different one.
  panel->Part(QStringLiteral("Fill"))->CopyValuesFrom(*p.AdvSmoothPanel3->Part(QStringLiteral("Fill")));
  p.SelectedSamplePanel = nullptr;
  panel->update();
}

void AdvSmoothPanel26_OnMouseDown(TForm_Interface2* form, TPvControl* sender) {
  TPreviewParts& p = P(form);
  TPvControl* panel = nullptr;
  // Labels inside a sample panel act for their parent panel. Senders of any other class are
  // ignored.
  if (sender->ClassName == QLatin1String("TAdvSmoothPanel")) panel = sender;
  else if (sender->ClassName == QLatin1String("TLabel") || sender->ClassName == QLatin1String("THTMLabel"))
    panel = dynamic_cast<TPvControl*>(sender->parentWidget());
  if (!panel) return;
  // The pressed panel takes AdvSmoothPanel5's fill. The editor selection is cleared, then the
  // panel is remembered so hover leaves its fill alone.
  panel->Part(QStringLiteral("Fill"))->CopyValuesFrom(*p.AdvSmoothPanel5->Part(QStringLiteral("Fill")));
  ObiektX_OnClick(form, nullptr);
  p.SelectedSamplePanel = panel;
  panel->update();
}

void AdvSmoothPanel3Resize(TForm_Interface2* form) {
  TPreviewParts& p = P(form);
  const QRect r3 = p.AdvSmoothPanel3->geometry();
  // Panels 4 and 5 follow panel 3 to the right with 8-pixel gaps. Panel 3 at x=10 and 100 wide
  // puts panel 4 at 118 and panel 5 at 226.
  p.AdvSmoothPanel4->SetBoundsNow(r3.right() + 1 + 8, r3.top(), r3.width(), r3.height());
  const QRect r4 = p.AdvSmoothPanel4->geometry();
  p.AdvSmoothPanel5->SetBoundsNow(r4.right() + 1 + 8, r3.top(), r3.width(), r3.height());
  p.AdvSmoothPanel2->SetBoundsNow(r3.left(), r3.bottom() + 1 + 8, r3.width(), r3.height());
  const QRect r2 = p.AdvSmoothPanel2->geometry();
  const int w6 = p.AdvSmoothPanel6->width(), h6 = p.AdvSmoothPanel6->height();
  // Panel 6 ends flush with panel 4's right edge and panel 2's bottom edge, keeping its own size.
  p.AdvSmoothPanel6->SetBoundsNow(r4.right() + 1 - w6, r2.bottom() + 1 - h6, w6, h6);
}

void Panel2Resize(TForm_Interface2* form) {
  TPreviewParts& p = P(form);
  // Centres Image4 in Panel2, then repaints the whole AdvSmoothPanel1 tree.
  p.Image4->SetBoundsNow((p.Panel2->width() - p.Image4->width()) / 2, (p.Panel2->height() - p.Image4->height()) / 2,
                         p.Image4->width(), p.Image4->height());
  RepaintControlTree(p.AdvSmoothPanel1);
}

// Records the press point in Image4's own coordinates as the drag origin.
void Image4_OnMouseDown(TForm_Interface2* form, QPoint pos) { P(form).DragOrigin = pos; }

void Image4_OnMouseMove(TForm_Interface2* form, QPoint pos, Qt::MouseButtons buttons) {
  try {
    TPreviewParts& p = P(form);
    // Drags only while the left or right button is held.
    if (!(buttons & (Qt::LeftButton | Qt::RightButton))) return;
    // Moves the picture by how far the pointer has moved from the press point, in the picture's
    // coordinates.
    p.Image4->move(pos.x() + p.Image4->x() - p.DragOrigin.x(), pos.y() + p.Image4->y() - p.DragOrigin.y());
    p.Panel2->update();
    RepaintControlTree(p.AdvSmoothPanel1);
  } catch (const std::exception& e) {
    LogLook(QStringLiteral("UI2.I4MM.952"), QString::fromStdString(e.what()), false);
  }
}

void CenterDialogPicture(TForm_Interface2* form) {
  try {
    TPreviewParts& p = P(form);
    // Centres Image5 in AdvPanel7; Shape2 frames it two pixels wider on each side.
    const int x = (p.AdvPanel7->width() - p.Image5->width()) / 2, y = (p.AdvPanel7->height() - p.Image5->height()) / 2;
    p.Image5->SetBoundsNow(x, y, p.Image5->width(), p.Image5->height());
    p.Shape2->SetBoundsNow(x - 2, y - 2, p.Image5->width() + 4, p.Image5->height() + 4);
  } catch (const std::exception& e) {
    LogLook(QStringLiteral("UI2.UPO.1152"), QString::fromStdString(e.what()), false);
  }
}

// --- grids -------------------------------------------------------------------------------------------

TPvGridData* GridDataOf(TForm_Interface2* form, TPvControl* grid) {
  // Any other control throws TLookError, which the callers' catch blocks log.
  TPreviewParts& p = P(form);
  if (grid == p.SG2) return &p.sg2;
  if (grid == p.SG1) return &p.sg1;
  throw TLookError(QStringLiteral("Not a grid of the preview"));
}

void SG1_OnClickCell(TForm_Interface2* form, int col, int row) {
  (void)col;
  // A click in any column of the group row toggles the group.
  if (row == form->SampleGroupRow) ToggleSampleGroup(form);
}

void ToggleSampleGroup(TForm_Interface2* form) {
  try {
    TPreviewParts& p = P(form);
    // Row 13 decides the new state: when it is shown, rows 13 and up are all hidden, and otherwise
    // all are shown. An unset entry counts as shown.
    const bool hide = !p.sg1.hidden.value(13);
    for (int r = 13; r < p.sg1.rows; ++r) p.sg1.hidden[r] = hide;
    SetSampleGroupPicture(form);
    p.SG1->update();
  } catch (const std::exception& e) {
    LogLook(QStringLiteral("UI2.SG1ZRG.1230"), QString::fromStdString(e.what()), false);
  }
}

void SetSampleGroupPicture(TForm_Interface2* form) {
  try {
    TPreviewParts& p = P(form);
    const bool collapsed = p.sg1.hidden.value(13);
    // Takes the editor's picture when the GroupPicture callback gives one; otherwise draws an
    // 11×11 box with a minus, plus a vertical bar when collapsed.
    QPixmap pm = form->GroupPicture ? form->GroupPicture(collapsed) : QPixmap();
    if (pm.isNull()) {
      // Without the editor's pictures: a plain plus or minus box.
      pm = QPixmap(11, 11);
      pm.fill(Qt::white);
      QPainter g(&pm);
      g.setPen(QColor(110, 110, 110));
      g.drawRect(0, 0, 10, 10);
      g.drawLine(2, 5, 8, 5);
      if (collapsed) g.drawLine(5, 2, 5, 8);
    }
    // Key row*1000+0, which is column 0 of the group row.
    p.sg1.pictures[form->SampleGroupRow * 1000 + 0] = pm;
  } catch (const std::exception& e) {
    LogLook(QStringLiteral("UI2.SG1DIG.1252"), QString::fromStdString(e.what()), false);
  }
}

void SetSampleGroupFont(TForm_Interface2* form, TPvControl* grid) {
  try {
    TPvGridData* d = GridDataOf(form, grid);
    // Copies the grid's FixedFont into its group font and marks it set.
    d->groupFont = static_cast<TLookFont*>(grid->Part(QStringLiteral("FixedFont")))->Spec;
    d->groupFontSet = true;
    d->belowGroupPlain = true;
  } catch (const std::exception& e) {
    LogLook(QStringLiteral("UI2.SG1FG.1390"), QString::fromStdString(e.what()), false);
  }
}

void SG1_OnButtonClick(TForm_Interface2* form, int col, int row) {
  try {
    TPreviewParts& p = P(form);
    // The cell is remembered even when there are no items, so a later change still targets it.
    p.sg1.curCol = col;
    p.sg1.curRow = row;
    if (p.dropItems1.isEmpty()) return;
    int x = 0, y = 0;
    for (int k = 0; k < col; ++k) x += p.sg1.colWidths.value(k, 64);
    for (int r = 0; r < row; ++r) y += p.sg1.RowHeight(r);
    // Places the list at the cell's top left: x sums column widths (64 when unset), and y sums row
    // heights. Its height is one row plus 1 per item plus 2, capped at 200; 9 items at row height
    // 20 give 191.
    const int h = std::min(200, (p.sg1.defaultRowHeight + 1) * static_cast<int>(p.dropItems1.size()) + 2);
    // The list spans columns 2 and 3, taking 84 for each when unset.
    const int w = p.sg1.colWidths.value(2, 84) + p.sg1.colWidths.value(3, 84);
    const QPoint at = p.SG1->mapTo(p.SampleDropDown->parentWidget(), QPoint(x, y));
    p.SampleDropDown->SetBoundsNow(at.x(), at.y(), w, h);
    p.SampleDropDown->show();
    p.SampleDropDown->raise();
    p.SG1->update();
  } catch (const std::exception& e) {
    LogLook(QStringLiteral("UI2.SG1OBC.1189"), QString::fromStdString(e.what()), false);
  }
}

void SG1GridDropDown_OnChange(TForm_Interface2* form, int item) {
  try {
    TPreviewParts& p = P(form);
    // Out-of-range items are ignored. Otherwise the text goes to the remembered cell and the
    // paired value to the cell on its right.
    if (item < 0 || item >= p.dropItems1.size()) return;
    p.sg1.SetCell(p.sg1.curCol, p.sg1.curRow, p.dropItems1[item]);
    p.sg1.SetCell(p.sg1.curCol + 1, p.sg1.curRow, p.dropItems2.value(item));
    p.SG1->update();
  } catch (const std::exception& e) {
    LogLook(QStringLiteral("UI2.SG1GDDOC.1208"), QString::fromStdString(e.what()), false);
  }
}

// --- About page ---------------------------------------------------------------------------------------

void ShowAboutLabel(TForm_Interface2* form, TPvControl* label) {
  // Shows the label, selects it, and records Visible=true under the key "TLabel" plus its Tag.
  label->setVisible(true);
  ObiektX_OnClick(form, label);
  if (form->MergeLookValues)
    form->MergeLookValues(QStringLiteral("TLabel") + QString::number(label->Tag), {QStringLiteral("Visible=true")});
}

void btnTestLinksClick(TForm_Interface2* form) {
  TPreviewParts& p = P(form);
  // Toggles link-test mode; entering it clears the selection.
  p.testLinksDown = !p.testLinksDown;
  if (p.testLinksDown) ObiektX_OnClick(form, nullptr);
  p.btnTestLinks->update();
}

void LabelMove_OnMouseDown(TForm_Interface2* form, TPvControl* label, Qt::MouseButton button, QPoint pos) {
  TPreviewParts& p = P(form);
  // In link-test mode labels cannot be selected or dragged here.
  if (p.testLinksDown) return;
  ObiektX_OnClick(form, label);
  // Any button selects the label, but only the right button starts a drag. The label is raised and
  // made opaque, and the press point is kept.
  if (button == Qt::RightButton) {
    p.DraggedLabel = label;
    label->raise();
    label->SetInt(QStringLiteral("Transparent"), 0);
    p.DragOrigin = pos;
    label->update();
  }
}

void LabelMove_OnMouseMove(TForm_Interface2* form, TPvControl* label, QPoint pos, Qt::MouseButtons buttons,
                           Qt::KeyboardModifiers mods) {
  TPreviewParts& p = P(form);
  // Acts only on the label being dragged, and only while the right button is down.
  if (!p.DraggedLabel || p.DraggedLabel != label || !(buttons & Qt::RightButton)) return;
  int left = pos.x() + label->x() - p.DragOrigin.x();
  int top = pos.y() + label->y() - p.DragOrigin.y();
  if (mods & Qt::ControlModifier) {
    // With Ctrl held, 21 snaps to 16, and -13 snaps to -8.
    left -= left % 8;  // towards 0: a negative position snaps to the right
    top -= top % 8;
  }
  // Keeps the label inside Image10.
  left = std::max(left, 0);
  top = std::max(top, 0);
  left = std::min(left, p.Image10->width() - label->width());
  top = std::min(top, p.Image10->height() - label->height());
  label->move(left, top);
  // Moves the editor's selection handles along with the label.
  if (form->ShowSelectionHandles) form->ShowSelectionHandles(label);
}

void LabelMove_OnMouseLeave(TForm_Interface2* form, TPvControl* label) {
  if (P(form).DraggedLabel != label) return;
  // Leaving during a drag runs one more move with the current cursor and the right button, so the
  // label follows to the edge.
  LabelMove_OnMouseMove(form, label, label->mapFromGlobal(QCursor::pos()), Qt::RightButton,
                        QApplication::keyboardModifiers());
}

void LabelMove_OnMouseUp(TForm_Interface2* form, TPvControl* label, Qt::MouseButton button) {
  TPreviewParts& p = P(form);
  if (p.DraggedLabel != label || button != Qt::RightButton) return;
  // On right release the final position is stored. Only Label1 and Label2 go back to transparent.
  StoreLabelPosition(form, label);
  label->SetInt(QStringLiteral("Transparent"), label == p.Label1 || label == p.Label2 ? 1 : 0);
  p.DraggedLabel = nullptr;
  label->update();
}

void StoreLabelPosition(TForm_Interface2* form, TPvControl* label) {
  // Merges Left and Top into the look under the key "TLabel" plus the label's Tag.
  if (form->MergeLookValues)
    form->MergeLookValues(QStringLiteral("TLabel") + QString::number(label->Tag),
                          {QStringLiteral("Left=") + QString::number(label->x()),
                           QStringLiteral("Top=") + QString::number(label->y())});
}

void Label34_OnClick(TForm_Interface2* form, TPvControl* label) {
  TPreviewParts& p = P(form);
  // Only Label3 and Label4 act as links; their target is the URL in their Hint.
  const bool link = label == p.Label3 || label == p.Label4;
  if (link && p.testLinksDown) {
    const QUrl url(label->Hint);
    // Only web and mail links leave the program.
    if (platform::IsSafeUrl(url)) platform::Dialogs().OpenUrl(url);
    return;
  }
  // Every case except a link clicked in test mode selects the label.
  if (!p.testLinksDown || !link) ObiektX_OnClick(form, label);
}

}  // namespace offerdesk
