#pragma once
// The pages of our PDFs: one page a picture, sized by the picture's stored
// resolution, holding the picture as compactly as it allows.
#include <QImage>
#include <QString>

#include "orderextractor/pages/pagepicture.h"
#include "orderextractor/pdf/pdfdocument.h"

namespace orderextractor {

// Adds one page holding the picture: a JPEG as stored, a PNG's compressed
// rows as stored, any other picture's pixels Flate-compressed now. False
// with `reason` when it was not added; libharu's errors stay recorded in
// the document for the caller to report. `rgbBuffer` is reused for the
// pixels of decoded pictures from page to page.
bool AddPdfPage(TPdfDocument& doc, const TPagePicture& picture, QString* reason = nullptr,
                QImage* rgbBuffer = nullptr);

}  // namespace orderextractor
