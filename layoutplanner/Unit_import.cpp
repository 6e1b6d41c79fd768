/*
 * Builds a fixed-size dialog whose only control is a Cancel button pushed to the bottom right by a
 * stretch; clicking it closes the dialog with the cancel result, and construction stores this
 * instance in the global Form_Import.
 */
#include "layoutplanner/Unit_import.h"

#include <QHBoxLayout>
#include <QPushButton>

#include "platform/dialogs.h"

namespace layoutplanner {

TForm_Import* Form_Import = nullptr;

TForm_Import::TForm_Import(QWidget* parent) : platform::TForm(QStringLiteral("Form_Import"), 3000, parent) {
  Form_Import = this;
  SetCaption(QStringLiteral("Import"));
  setFixedSize(420, 120);
  auto* h = new QHBoxLayout(this);
  h->addStretch(1);
  btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  h->addWidget(btnCancel, 0, Qt::AlignBottom);
  connect(btnCancel, &QPushButton::clicked, this, [this] { SetModalResult(platform::mrCancel); });
}

}  // namespace layoutplanner
