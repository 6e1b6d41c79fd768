/*
 * Builds the mini-HTML texts that the editors' tag buttons put around a selection, draws the
 * buttons' 16 x 16 icons, and turns stored mini-HTML lines into Qt rich text. MiniHtmlToRichText
 * joins the lines and reads them one character at a time. Plain text is copied, with a stray "&"
 * or ">" escaped. Only B, I, U, BR, P, A and FONT tags are rewritten in Qt's form, and FONT
 * attributes become a span style only after each value passes its check. THtmlLabel keeps the
 * lines as given and translates them again on every change; RegisterHtmlLabelProperties lets the
 * property bridge read and write those lines by index.
 */
#include "common/minihtml.h"

#include <QFont>
#include <QPainter>
#include <QRegularExpression>
#include <QTextCursor>
#include <QUrl>

#include "platform/ui/dialogs.h"
#include "platform/ui/propbridge.h"

namespace common {

namespace {

QString Quoted(const QString& s) { return u'"' + s + u'"'; }

QString Paragraph(const char* align, const QString& selection) {
  return QStringLiteral("<P align=") + Quoted(QString::fromLatin1(align)) + u'>' + selection + QStringLiteral("</P>");
}

QString Font(const char* attribute, TArgb colour, const QString& selection) {
  return QStringLiteral("<FONT ") + QString::fromLatin1(attribute) + u'=' +
         Quoted(u'#' + ArgbToText(colour, false)) + u'>' + selection + QStringLiteral("</FONT>");
}

// Attribute values of one tag: name="value", name='value' or name=value.
QList<std::pair<QString, QString>> Attributes(const QString& text) {
  // Group 1 is the name, 2 a double-quoted value, 3 a single-quoted one, 4 a bare one; only the
  // group that matched is non-null, so align='center' takes group 3 and href=x.html group 4, while
  // color="" keeps its empty group 2. Names are lower-cased, and repeated attributes are all
  // returned in order.
  static const QRegularExpression re(
      QStringLiteral(R"(([A-Za-z]+)\s*=\s*(?:"([^"]*)\"|'([^']*)'|([^\s"'>]+)))"));
  QList<std::pair<QString, QString>> out;
  for (auto it = re.globalMatch(text); it.hasNext();) {
    const auto m = it.next();
    QString v = m.captured(2);
    if (v.isNull()) v = m.captured(3);
    if (v.isNull()) v = m.captured(4);
    out.append({m.captured(1).toLower(), v});
  }
  return out;
}

QString AttrEscaped(const QString& s) { return s.toHtmlEscaped(); }

// A colour as the labels take it: "#RRGGBB" or a colour name (letters only).
bool IsColourValue(const QString& v) {
  // Either # with exactly six hex digits or up to 40 letters: "#FF0000" and "red" pass, while
  // "#F00" and "rgb(1,2,3)" fail.
  static const QRegularExpression colour(QStringLiteral(R"(^(#[0-9A-Fa-f]{6}|[A-Za-z]{1,40})$)"));
  return colour.match(v).hasMatch();
}

// A plain font family name: letters, digits, blanks, "-", "_" and ".".
bool IsFontName(const QString& v) {
  // A name made only of blanks is refused. The quote character is not in the allowed set, so the
  // name cannot leave the single quotes it is later placed in.
  if (v.isEmpty() || v.size() > 64 || v.trimmed().isEmpty()) return false;
  for (const QChar c : v)
    if (!c.isLetterOrNumber() && c != u' ' && c != u'-' && c != u'_' && c != u'.') return false;
  return true;
}

}  // namespace

QString WrapInTag(THtmlTag tag, const QString& selection, const QString& argument, TArgb colour) {
  switch (tag) {
    case THtmlTag::Bold: return QStringLiteral("<B>") + selection + QStringLiteral("</B>");
    case THtmlTag::Italic: return QStringLiteral("<I>") + selection + QStringLiteral("</I>");
    case THtmlTag::Underline: return QStringLiteral("<U>") + selection + QStringLiteral("</U>");
    case THtmlTag::Left: return Paragraph("left", selection);
    case THtmlTag::Center: return Paragraph("center", selection);
    case THtmlTag::Right: return Paragraph("right", selection);
    case THtmlTag::Link:
      return QStringLiteral("<A href=") + Quoted(argument) + u'>' + selection + QStringLiteral("</A>");
    case THtmlTag::FontColor: return Font("color", colour, selection);
    case THtmlTag::FontBg: return Font("bgcolor", colour, selection);
    // LineBreak returns "<BR>" alone, so any selection is not part of the result.
    case THtmlTag::LineBreak: return QStringLiteral("<BR>");
  }
  return selection;
}

// With no selection the empty tag pair is inserted at the cursor, for example "<B></B>" for Bold.
void ApplyTag(QTextCursor& cursor, THtmlTag tag, const QString& argument, TArgb colour) {
  // QTextCursor marks line breaks inside a selection with U+2029.
  QString selection = cursor.selectedText();
  selection.replace(QChar(0x2029), u'\n');
  cursor.insertText(WrapInTag(tag, selection, argument, colour));
}

QPixmap HtmlToolIcon(THtmlTag tag) {
  QPixmap pm(16, 16);
  // A new QPixmap's contents are undefined, so it is cleared before anything is painted.
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor ink(40, 40, 40);
  auto letter = [&](const QString& t, bool bold, bool italic, bool underline, const QColor& c) {
    QFont f(QStringLiteral("Liberation Serif"));
    f.setPixelSize(13);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    p.setFont(f);
    p.setPen(c);
    p.drawText(QRect(0, 0, 16, 15), Qt::AlignCenter, t);
  };
  auto lines = [&](int align) {
    p.setPen(QPen(ink, 1.5));
    const int widths[] = {12, 8, 12, 8};
    for (int k = 0; k < 4; ++k) {
      const int w = widths[k];
      // The line widths alternate 12 and 8. For an 8-wide line, x is 2 when left-aligned, (16-8)/2
      // = 4 when centred and 14-8 = 6 when right-aligned, so every right-aligned line ends at 14.
      // The lines lie at y 3.5, 6.5, 9.5 and 12.5.
      const int x = align == 0 ? 2 : align == 1 ? (16 - w) / 2 : 14 - w;
      p.drawLine(QPointF(x, 3.5 + 3 * k), QPointF(x + w, 3.5 + 3 * k));
    }
  };
  switch (tag) {
    case THtmlTag::Bold: letter(QStringLiteral("B"), true, false, false, ink); break;
    case THtmlTag::Italic: letter(QStringLiteral("I"), false, true, false, ink); break;
    case THtmlTag::Underline: letter(QStringLiteral("U"), false, false, true, ink); break;
    case THtmlTag::Left: lines(0); break;
    case THtmlTag::Center: lines(1); break;
    case THtmlTag::Right: lines(2); break;
    case THtmlTag::Link:
      p.setPen(QPen(QColor(0, 70, 170), 1.6));
      p.drawRoundedRect(QRectF(1.5, 5.5, 7, 5), 2.5, 2.5);
      p.drawRoundedRect(QRectF(7.5, 5.5, 7, 5), 2.5, 2.5);
      break;
    case THtmlTag::FontColor:
      letter(QStringLiteral("A"), true, false, false, ink);
      p.fillRect(QRect(2, 13, 12, 3), QColor(220, 0, 0));
      break;
    case THtmlTag::FontBg:
      // The yellow background is filled before the letter so that the letter is painted on top.
      p.fillRect(QRect(1, 1, 14, 14), QColor(255, 230, 0));
      letter(QStringLiteral("A"), true, false, false, ink);
      break;
    case THtmlTag::LineBreak:
      p.setPen(QPen(ink, 1.5));
      p.drawLine(QPointF(13, 3), QPointF(13, 10));
      p.drawLine(QPointF(13, 10), QPointF(3, 10));
      p.drawLine(QPointF(3, 10), QPointF(6, 7));
      p.drawLine(QPointF(3, 10), QPointF(6, 13));
      break;
  }
  return pm;
}

QString CenteredParagraph(const QString& line) { return Paragraph("center", line); }

QString MiniHtmlToRichText(const QStringList& lines) {
  // Lines are joined with a blank, so a line end reads as white space.
  const QString text = lines.join(u' ');
  QString out;
  qsizetype i = 0;
  const qsizetype n = text.size();
  while (i < n) {
    const QChar c = text[i];
    if (c != u'<') {
      // Entities pass through as written; a lone "&" or ">" is shown as itself.
      if (c == u'&') {
        // The pattern is anchored at the current "&": "&amp;" and "&#38;" are copied as written,
        // while "& b" gives "&amp; b".
        static const QRegularExpression entity(QStringLiteral(R"(^&(#[0-9]+|#x[0-9A-Fa-f]+|[A-Za-z]+);)"));
        const auto m = entity.match(QStringView(text).mid(i));
        if (m.hasMatch()) {
          out += m.captured(0);
          i += m.capturedLength(0);
          continue;
        }
        out += QStringLiteral("&amp;");
      } else if (c == u'>') {
        out += QStringLiteral("&gt;");
      } else {
        out += c;
      }
      ++i;
      continue;
    }
    const qsizetype close = text.indexOf(u'>', i + 1);
    // A "<" with no later ">" is shown as "&lt;", and reading goes on at the next character.
    if (close < 0) {
      out += QStringLiteral("&lt;");
      ++i;
      continue;
    }
    const QString inner = text.mid(i + 1, close - i - 1);
    i = close + 1;
    const bool end = inner.startsWith(u'/');
    const QString body = end ? inner.mid(1) : inner;
    const qsizetype nameEnd = body.indexOf(QRegularExpression(QStringLiteral(R"(\s)")));
    // The name is upper-cased, so "/b" and "/B" both give an end tag named B; for "FONT color=red"
    // the rest is " color=red".
    const QString name = (nameEnd < 0 ? body : body.left(nameEnd)).toUpper();
    const QString rest = nameEnd < 0 ? QString() : body.mid(nameEnd);
    if (name == QStringLiteral("B") || name == QStringLiteral("I") || name == QStringLiteral("U")) {
      out += u'<' + (end ? QStringLiteral("/") : QString()) + name.toLower() + u'>';
    } else if (name == QStringLiteral("BR")) {
      // An end tag </BR> produces nothing.
      if (!end) out += QStringLiteral("<br>");
    } else if (name == QStringLiteral("P")) {
      if (end) {
        out += QStringLiteral("</p>");
        continue;
      }
      QString align;
      for (const auto& [k, v] : Attributes(rest))
        if (k == QStringLiteral("align")) align = v.toLower();
      // Any align value other than left, center or right gives a plain <p>.
      out += align == QStringLiteral("left") || align == QStringLiteral("center") || align == QStringLiteral("right")
                 ? QStringLiteral("<p align=\"") + align + QStringLiteral("\">")
                 : QStringLiteral("<p>");
    } else if (name == QStringLiteral("A")) {
      if (end) {
        out += QStringLiteral("</a>");
        continue;
      }
      QString href;
      for (const auto& [k, v] : Attributes(rest))
        if (k == QStringLiteral("href")) href = v;
      // The address is HTML-escaped before it goes inside the double quotes.
      out += QStringLiteral("<a href=\"") + AttrEscaped(href) + QStringLiteral("\">");
    } else if (name == QStringLiteral("FONT")) {
      if (end) {
        // FONT is written as a span, so its end tag closes a span.
        out += QStringLiteral("</span>");
        continue;
      }
      QStringList style;
      for (const auto& [k, v] : Attributes(rest)) {
        // The values go into a style attribute: only a colour or a font name
        // may pass, never another declaration (nor a size past the limit).
        if (k == QStringLiteral("color")) {
          if (IsColourValue(v)) style << QStringLiteral("color:") + v;
        } else if (k == QStringLiteral("bgcolor")) {
          if (IsColourValue(v)) style << QStringLiteral("background-color:") + v;
        } else if (k == QStringLiteral("face")) {
          if (IsFontName(v)) style << QStringLiteral("font-family:'") + v + u'\'';
        } else if (k == QStringLiteral("size")) {
          bool ok = false;
          const int size = v.toInt(&ok);
          // Whole points from 1 to 199: "12" gives font-size:12pt, while "0", "200" or "12px" are
          // dropped.
          if (ok && size > 0 && size < 200) style << QStringLiteral("font-size:") + QString::number(size) + QStringLiteral("pt");
        }
      }
      // The span is written even with an empty style, so the </span> written for the matching
      // </FONT> has a span to close.
      out += QStringLiteral("<span style=\"") + style.join(u';') + QStringLiteral("\">");
    }
    // Any other tag is dropped: the label shows only what it knows.
  }
  return QStringLiteral("<qt>") + out + QStringLiteral("</qt>");
}

// ---------------------------------------------------------------------------

THtmlLabel::THtmlLabel(const QString& name, QWidget* parent) : QLabel(parent) {
  setObjectName(name);
  setTextFormat(Qt::RichText);
  setWordWrap(true);
  // Links are not opened by QLabel itself, so every click reaches linkActivated and goes through
  // the scheme check below.
  setOpenExternalLinks(false);
  setTextInteractionFlags(Qt::LinksAccessibleByMouse);
  connect(this, &QLabel::linkActivated, this, [this](const QString& link) {
    // The signal is emitted for every link, before the scheme is checked, so links that are not
    // opened are still reported.
    Q_EMIT anchorClick(link);
    const QUrl url(link);
    const QString scheme = url.scheme().toLower();
    if (scheme == QStringLiteral("http") || scheme == QStringLiteral("https") || scheme == QStringLiteral("mailto"))
      platform::Dialogs().OpenUrl(url);
  });
  RegisterHtmlLabelProperties();
}

void THtmlLabel::SetHtmlText(const QStringList& lines) {
  // The lines are kept untranslated, so HtmlText gives back exactly what was set.
  lines_ = lines;
  setText(MiniHtmlToRichText(lines_));
}

void THtmlLabel::AddHtmlLine(const QString& line) {
  lines_ << line;
  setText(MiniHtmlToRichText(lines_));
}

void RegisterHtmlLabelProperties() {
  // Every label's constructor calls this function; the flag lets only the first call add the
  // entry.
  static bool done = false;
  if (done) return;
  done = true;
  platform::PropertyEntry e;
  e.accepts = [](const QObject* o) { return qobject_cast<const THtmlLabel*>(o) != nullptr; };
  e.name = QStringLiteral("HTMLText");
  e.kind = platform::PropKind::Strings;
  // The accepts test limits these callbacks to THtmlLabel objects, which is what the casts here
  // rely on.
  e.count = [](const QObject* o) { return int(qobject_cast<const THtmlLabel*>(o)->HtmlText().size()); };
  e.getItem = [](const QObject* o, int i) { return qobject_cast<const THtmlLabel*>(o)->HtmlText().value(i); };
  e.setItem = [](QObject* o, int i, const QString& t) {
    auto* l = qobject_cast<THtmlLabel*>(o);
    QStringList lines = l->HtmlText();
    // An index outside the current lines is ignored: setItem never appends a line.
    if (i < 0 || i >= lines.size()) return;
    lines[i] = t;
    l->SetHtmlText(lines);
  };
  platform::AddPropertyEntry(e);
}

}  // namespace common
