/*
 * Builds a workbook in memory and writes it as a zip package of XML parts. write() appends cells
 * to the current sheet's rows and puts each distinct text into one table shared by the sheets;
 * read() and settledRow() both let the last write to a cell win. Saving to a file name goes
 * through a temporary file to the device form of saveAs(), which opens the zip for writePackage().
 * There an EntryWriter streams each part in turn. The parts refer to one another by name,
 * relationship id and text index, so these must agree.
 */
#include "platform/XlsxDocument.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QXmlStreamWriter>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace QXlsx {

namespace {

// Names laid down by the Office Open XML standard. Readers compare them as plain text, so one
// changed character makes a part unknown to them; nothing is fetched from these addresses.
const char* const kMainNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const char* const kRelNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const char* const kPackageRelNs = "http://schemas.openxmlformats.org/package/2006/relationships";
const char* const kContentTypesNs = "http://schemas.openxmlformats.org/package/2006/content-types";
const char* const kOfficeDocument = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";
const char* const kWorksheetRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet";
const char* const kStylesRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles";
const char* const kSharedStringsRel =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings";
const char* const kTypePrefix = "application/vnd.openxmlformats-officedocument.spreadsheetml.";

// One part of the package: XML written through a buffer into a zip entry.
class EntryWriter
{
public:
    // Writes the XML declaration, so a caller begins with its root element. A failed open is only
    // noted in ok and comes out in finish(), which lets callers write on without checks.
    EntryWriter(QuaZip& zip, const QString& name) : file(&zip)
    {
        ok = file.open(QIODevice::WriteOnly, QuaZipNewInfo(name), nullptr, 0, Z_DEFLATED, Z_DEFAULT_COMPRESSION);
        // Kept allocated across drains (a reserved array keeps its room when emptied).
        buffer.buffer().reserve(kDrainSize + (1 << 16));
        buffer.open(QIODevice::WriteOnly);
        xml.setDevice(&buffer);
        xml.setAutoFormatting(false);
        xml.writeStartDocument(QStringLiteral("1.0"), true);
    }

    QXmlStreamWriter& out() { return xml; }

    // Hands what the buffer holds to the zip entry once it is large.
    void drain(bool always = false)
    {
        // Below the limit the data stays in the buffer, which spares the zip many small writes;
        // always forces out the rest, however small. Once a step has failed, nothing more is
        // handed to the entry.
        if (!ok || (!always && buffer.size() < kDrainSize))
            return;
        const QByteArray& data = buffer.buffer();
        if (file.write(data) != data.size())
            ok = false;
        // Size and position go back together: writing on at the old position would leave a gap at
        // the front.
        buffer.buffer().resize(0);
        buffer.seek(0);
    }

    // Must run before the next EntryWriter is made on the same zip, which takes one open entry at
    // a time. The zip error is asked for after close(), because closing the entry can fail too.
    bool finish()
    {
        xml.writeEndDocument();
        drain(true);
        file.close();
        return ok && !xml.hasError() && file.getZipError() == ZIP_OK;
    }

private:
    // 1 MiB. The buffer reserves 64 KiB more, since drain() is called between rows or texts and
    // the last one may run over the limit.
    static const int kDrainSize = 1 << 20;
    QuaZipFile file;
    // Declared before xml, which writes into it, so that it is destroyed after xml.
    QBuffer buffer;
    QXmlStreamWriter xml;
    bool ok = false;
};

// Letters count from A = 1 with no zero digit, hence the - 1 in both steps. Column 28: 27 % 26 = 1
// gives B, 27 / 26 = 1 is left and gives A, so "AB". Column 26 gives "Z" and leaves 0. A column
// below 1 gives an empty name.
QString columnName(int column)
{
    QString name;
    while (column > 0) {
        const int rest = (column - 1) % 26;
        name.prepend(QChar('A' + rest));
        column = (column - 1) / 26;
    }
    return name;
}

QString cellName(int row, int column)
{
    return columnName(column) + QString::number(row);
}

bool isHexDigit(QChar c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// Characters XML cannot carry become "_xHHHH_"; a text that already holds such a sequence
// has its underscore written as "_x005F_", so readers give back the text as it was.
QString escapedText(const QString& text)
{
    // A first pass looks for a character that may need work, and a text without one is returned as
    // it is. Any underscore counts, since it may open a sequence.
    bool plain = true;
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if ((u < 0x20 && u != '\t' && u != '\n' && u != '\r') || u == 0xFFFE || u == 0xFFFF || u == '_') {
            plain = false;
            break;
        }
    }
    if (plain)
        return text;
    QString out;
    out.reserve(text.size() + 16);
    // Character 0x01 becomes "_x0001_", and the literal text "_x0041_" becomes "_x005F_x0041_". In
    // the second case only the underscore is replaced; the loop goes on with the x. An underscore
    // that opens no full sequence is copied.
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const ushort u = c.unicode();
        if ((u < 0x20 && u != '\t' && u != '\n' && u != '\r') || u == 0xFFFE || u == 0xFFFF) {
            out += QString::asprintf("_x%04X_", u);
        } else if (u == '_' && i + 6 < text.size() && text.at(i + 1) == 'x' && isHexDigit(text.at(i + 2))
                   && isHexDigit(text.at(i + 3)) && isHexDigit(text.at(i + 4)) && isHexDigit(text.at(i + 5))
                   && text.at(i + 6) == '_') {
            out += QStringLiteral("_x005F_");
        } else {
            out += c;
        }
    }
    return out;
}

void writeText(QXmlStreamWriter& xml, const QString& text)
{
    xml.writeStartElement(QStringLiteral("t"));
    // Without this mark a reader may drop white space at the ends of the text.
    if (!text.isEmpty() && (text.front().isSpace() || text.back().isSpace()))
        xml.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
    xml.writeCharacters(escapedText(text));
    xml.writeEndElement();
}

bool validSheetName(const QString& name)
{
    // These are the limits spreadsheet programs put on sheet names; the length counts UTF-16
    // units. Uniqueness is checked in addSheet().
    if (name.isEmpty() || name.size() > 31 || name.startsWith('\'') || name.endsWith('\''))
        return false;
    for (const QChar c : name) {
        if (QStringLiteral("[]:*?/\\").contains(c) || c.unicode() < 0x20)
            return false;
    }
    return true;
}

// The process's file-creation mask, read without changing it (a change would reach every thread).
mode_t currentUmask()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        while (!status.atEnd()) {
            const QByteArray line = status.readLine();
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    return mode_t(mask & 0777);
            }
        }
    }
    // Used when no mask could be read.
    return 022;
}

mode_t userFileMode()
{
    // A mask of 022 gives 0644.
    return 0666 & ~currentUmask();
}

// A rename lives in the folder's own data, so the folder has to be synced besides the file for the
// new name to last through a power loss.
bool syncFolder(const QByteArray& folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

} // namespace

Document::Document() = default;
Document::~Document() = default;

// Adds a sheet and makes it the current one. It fails on an invalid name or one that differs from
// an existing name in case only, and then leaves sheets and selection as they were.
bool Document::addSheet(const QString& name)
{
    QString sheetName = name;
    if (sheetName.isEmpty()) {
        // Counting starts after the number of sheets and skips names in use: with "Data" and
        // "sheet3" present, n = 3 is taken and the result is "Sheet4".
        for (int n = sheets.size() + 1;; ++n) {
            sheetName = QStringLiteral("Sheet%1").arg(n);
            if (!sheetNames().contains(sheetName, Qt::CaseInsensitive))
                break;
        }
    }
    if (!validSheetName(sheetName) || sheetNames().contains(sheetName, Qt::CaseInsensitive))
        return false;
    Sheet sheet;
    sheet.name = sheetName;
    sheets.append(sheet);
    currentSheet = sheets.size() - 1;
    return true;
}

// The match is exact, case included, unlike the duplicate check in addSheet(). When nothing
// matches, the selection stays.
bool Document::selectSheet(const QString& name)
{
    for (int i = 0; i < sheets.size(); ++i) {
        if (sheets.at(i).name == name) {
            currentSheet = i;
            return true;
        }
    }
    return false;
}

QStringList Document::sheetNames() const
{
    QStringList names;
    for (const Sheet& sheet : sheets)
        names.append(sheet.name);
    return names;
}

QString Document::currentSheetName() const
{
    const Sheet* sheet = current();
    return sheet ? sheet->name : QString();
}

// Null until the first sheet exists. The pointer goes into the sheets container, so don't keep it
// across addSheet().
Document::Sheet* Document::current()
{
    return currentSheet >= 0 ? &sheets[currentSheet] : nullptr;
}

const Document::Sheet* Document::current() const
{
    return currentSheet >= 0 ? &sheets.at(currentSheet) : nullptr;
}

// Gives the text's place in the shared table, adding it when new. Cells hold these indexes and the
// saved file uses them too, so entries are never removed or reordered, even when the cells that
// used a text are overwritten.
int Document::sharedText(const QString& text)
{
    const auto found = sharedTextIndex.constFind(text);
    if (found != sharedTextIndex.constEnd())
        return found.value();
    const int index = sharedTexts.size();
    sharedTexts.append(text);
    sharedTextIndex.insert(text, index);
    return index;
}

// Rows and columns count from 1; outside the limits nothing is stored and the result is false. The
// format has no effect on the stored cell.
bool Document::write(int row, int column, const QVariant& value, const Format& format)
{
    Q_UNUSED(format)
    if (row < 1 || row > kMaxRows || column < 1 || column > kMaxColumns)
        return false;
    // The first write to an empty document makes its sheet.
    if (!current() && !addSheet())
        return false;

    // The text index is -1 for cells that hold no text.
    Cell cell{column, Kind::Blank, 0.0, -1};
    // Compared as int because QVariant::Type doesn't name types such as Float and Short, which
    // QMetaType does.
    switch (static_cast<int>(value.type())) {
    case QMetaType::Bool:
        cell.kind = Kind::Boolean;
        cell.number = value.toBool() ? 1 : 0;
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        cell.number = value.toDouble();
        // A cell has no number form for NaN or infinity, so these are stored as their text.
        cell.kind = std::isfinite(cell.number) ? Kind::Number : Kind::Text;
        if (cell.kind == Kind::Text)
            cell.text = sharedText(value.toString());
        break;
    default: {
        // A null value leaves the cell Blank, and so does an empty text below. Types without a
        // case of their own, dates for instance, are stored as the text toString() gives, cut to
        // kMaxTextLength.
        if (value.isNull())
            break;
        const QString text = value.toString().left(kMaxTextLength);
        if (!text.isEmpty()) {
            cell.kind = Kind::Text;
            cell.text = sharedText(text);
        }
        break;
    }
    }
    // Appended without looking for an earlier cell in the same column, which keeps writing cheap.
    // A Blank is stored too, because it has to hide what was written there before.
    current()->rows[row].push_back(cell);
    return true;
}

// Turns a row's writes, in the order they were made, into the cells to save: ascending columns,
// one cell each, no blanks. Writing B = 1, A = 2 and then a null to B sorts to A = 2, B = 1, B
// blank. B = 1 is skipped for the later write, the blank is dropped, and A = 2 is left.
std::vector<Document::Cell> Document::settledRow(const std::vector<Cell>& cells)
{
    std::vector<Cell> sorted = cells;
    // The sort must be stable: it keeps writes to one column in their order, so the last of a run
    // is the newest.
    std::stable_sort(sorted.begin(), sorted.end(), [](const Cell& a, const Cell& b) { return a.column < b.column; });
    std::vector<Cell> settled;
    settled.reserve(sorted.size());
    for (size_t i = 0; i < sorted.size(); ++i) {
        if (i + 1 < sorted.size() && sorted[i + 1].column == sorted[i].column)
            continue;  // a later write to the same cell
        if (sorted[i].kind != Kind::Blank)
            settled.push_back(sorted[i]);
    }
    return settled;
}

// Gives a null QVariant for a cell that was never written or was blanked, and when there is no
// sheet. Numbers come back as double, whatever type was written.
QVariant Document::read(int row, int column) const
{
    const Sheet* sheet = current();
    if (!sheet)
        return QVariant();
    const auto found = sheet->rows.find(row);
    if (found == sheet->rows.end())
        return QVariant();
    // Newest write first, so the first match is the one that counts, as in settledRow().
    for (auto it = found->second.rbegin(); it != found->second.rend(); ++it) {
        if (it->column != column)
            continue;
        switch (it->kind) {
        case Kind::Blank:
            return QVariant();
        case Kind::Text:
            return sharedTexts.at(it->text);
        case Kind::Number:
            return it->number;
        case Kind::Boolean:
            return it->number != 0;
        }
    }
    return QVariant();
}

// Writes the parts one after another and stops at the first that fails. Each block's writer is
// finished, and its buffer freed, before the next begins.
bool Document::writePackage(QuaZip& zip) const
{
    // At least one worksheet: a workbook without one cannot be opened.
    QVector<Sheet> written = sheets;
    // written is a copy, so the stand-by sheet is not added to the document itself.
    if (written.isEmpty()) {
        Sheet empty;
        empty.name = QStringLiteral("Sheet1");
        written.append(empty);
    }
    // Without sheets currentSheet is negative, and the added sheet 0 is the active one.
    const int activeSheet = qMax(0, currentSheet);

    {
        EntryWriter entry(zip, QStringLiteral("[Content_Types].xml"));
        QXmlStreamWriter& xml = entry.out();
        xml.writeStartElement(QStringLiteral("Types"));
        xml.writeDefaultNamespace(kContentTypesNs);
        // writeEmptyElement() leaves its tag open for the attributes that follow. It needs no end
        // call; a later writeEndElement() closes the element around it.
        xml.writeEmptyElement(QStringLiteral("Default"));
        xml.writeAttribute(QStringLiteral("Extension"), QStringLiteral("rels"));
        xml.writeAttribute(QStringLiteral("ContentType"),
                           QStringLiteral("application/vnd.openxmlformats-package.relationships+xml"));
        xml.writeEmptyElement(QStringLiteral("Default"));
        xml.writeAttribute(QStringLiteral("Extension"), QStringLiteral("xml"));
        xml.writeAttribute(QStringLiteral("ContentType"), QStringLiteral("application/xml"));
        // Declares the content type of one part. Parts not named here fall back to the Default for
        // their extension.
        auto part = [&](const QString& name, const QString& type) {
            xml.writeEmptyElement(QStringLiteral("Override"));
            xml.writeAttribute(QStringLiteral("PartName"), name);
            xml.writeAttribute(QStringLiteral("ContentType"), QLatin1String(kTypePrefix) + type);
        };
        part(QStringLiteral("/xl/workbook.xml"), QStringLiteral("sheet.main+xml"));
        // File numbers start at 1. The same i + 1 is used for the relationship targets and the
        // entry names, and the three have to match.
        for (int i = 0; i < written.size(); ++i)
            part(QStringLiteral("/xl/worksheets/sheet%1.xml").arg(i + 1), QStringLiteral("worksheet+xml"));
        part(QStringLiteral("/xl/styles.xml"), QStringLiteral("styles+xml"));
        part(QStringLiteral("/xl/sharedStrings.xml"), QStringLiteral("sharedStrings+xml"));
        xml.writeEndElement();
        if (!entry.finish())
            return false;
    }
    {
        EntryWriter entry(zip, QStringLiteral("_rels/.rels"));
        QXmlStreamWriter& xml = entry.out();
        xml.writeStartElement(QStringLiteral("Relationships"));
        xml.writeDefaultNamespace(kPackageRelNs);
        xml.writeEmptyElement(QStringLiteral("Relationship"));
        xml.writeAttribute(QStringLiteral("Id"), QStringLiteral("rId1"));
        xml.writeAttribute(QStringLiteral("Type"), kOfficeDocument);
        xml.writeAttribute(QStringLiteral("Target"), QStringLiteral("xl/workbook.xml"));
        xml.writeEndElement();
        if (!entry.finish())
            return false;
    }
    {
        EntryWriter entry(zip, QStringLiteral("xl/workbook.xml"));
        QXmlStreamWriter& xml = entry.out();
        xml.writeStartElement(QStringLiteral("workbook"));
        xml.writeDefaultNamespace(kMainNs);
        // Declares the prefix r, which the sheets' r:id attributes need.
        xml.writeNamespace(kRelNs, QStringLiteral("r"));
        xml.writeStartElement(QStringLiteral("bookViews"));
        xml.writeEmptyElement(QStringLiteral("workbookView"));
        xml.writeAttribute(QStringLiteral("activeTab"), QString::number(activeSheet));
        xml.writeEndElement();
        xml.writeStartElement(QStringLiteral("sheets"));
        for (int i = 0; i < written.size(); ++i) {
            xml.writeEmptyElement(QStringLiteral("sheet"));
            xml.writeAttribute(QStringLiteral("name"), written.at(i).name);
            xml.writeAttribute(QStringLiteral("sheetId"), QString::number(i + 1));
            // Points to the relationship with this id in workbook.xml.rels, which leads to the
            // sheet's part.
            xml.writeAttribute(kRelNs, QStringLiteral("id"), QStringLiteral("rId%1").arg(i + 1));
        }
        xml.writeEndElement();
        xml.writeEndElement();
        if (!entry.finish())
            return false;
    }
    {
        EntryWriter entry(zip, QStringLiteral("xl/_rels/workbook.xml.rels"));
        QXmlStreamWriter& xml = entry.out();
        xml.writeStartElement(QStringLiteral("Relationships"));
        xml.writeDefaultNamespace(kPackageRelNs);
        auto relation = [&](int id, const char* type, const QString& target) {
            xml.writeEmptyElement(QStringLiteral("Relationship"));
            xml.writeAttribute(QStringLiteral("Id"), QStringLiteral("rId%1").arg(id));
            xml.writeAttribute(QStringLiteral("Type"), type);
            xml.writeAttribute(QStringLiteral("Target"), target);
        };
        // Sheets take the first ids, as workbook.xml expects, and the two other parts follow: with
        // two sheets, rId1 and rId2 are sheets, rId3 the styles and rId4 the shared strings.
        for (int i = 0; i < written.size(); ++i)
            relation(i + 1, kWorksheetRel, QStringLiteral("worksheets/sheet%1.xml").arg(i + 1));
        relation(written.size() + 1, kStylesRel, QStringLiteral("styles.xml"));
        relation(written.size() + 2, kSharedStringsRel, QStringLiteral("sharedStrings.xml"));
        xml.writeEndElement();
        if (!entry.finish())
            return false;
    }
    {
        EntryWriter entry(zip, QStringLiteral("xl/styles.xml"));
        QXmlStreamWriter& xml = entry.out();
        // The least set of styles a workbook needs: one font, border and cell format, to which the
        // ids of 0 below refer. Each count must equal the number of entries written after it.
        xml.writeStartElement(QStringLiteral("styleSheet"));
        xml.writeDefaultNamespace(kMainNs);
        xml.writeStartElement(QStringLiteral("fonts"));
        xml.writeAttribute(QStringLiteral("count"), QStringLiteral("1"));
        xml.writeStartElement(QStringLiteral("font"));
        xml.writeEmptyElement(QStringLiteral("sz"));
        xml.writeAttribute(QStringLiteral("val"), QStringLiteral("11"));
        xml.writeEmptyElement(QStringLiteral("name"));
        xml.writeAttribute(QStringLiteral("val"), QStringLiteral("Calibri"));
        xml.writeEmptyElement(QStringLiteral("family"));
        xml.writeAttribute(QStringLiteral("val"), QStringLiteral("2"));
        xml.writeEndElement();
        xml.writeEndElement();
        xml.writeStartElement(QStringLiteral("fills"));
        xml.writeAttribute(QStringLiteral("count"), QStringLiteral("2"));
        // Spreadsheet programs reserve the first two fills for these patterns, so both are present
        // although no format uses the second.
        for (const char* pattern : {"none", "gray125"}) {
            xml.writeStartElement(QStringLiteral("fill"));
            xml.writeEmptyElement(QStringLiteral("patternFill"));
            xml.writeAttribute(QStringLiteral("patternType"), QString::fromLatin1(pattern));
            xml.writeEndElement();
        }
        xml.writeEndElement();
        xml.writeStartElement(QStringLiteral("borders"));
        xml.writeAttribute(QStringLiteral("count"), QStringLiteral("1"));
        xml.writeStartElement(QStringLiteral("border"));
        for (const char* side : {"left", "right", "top", "bottom", "diagonal"})
            xml.writeEmptyElement(QString::fromLatin1(side));
        xml.writeEndElement();
        xml.writeEndElement();
        // One format made of the first font, fill and border. Entries of cellXfs also name their
        // parent in cellStyleXfs through xfId, which entries of cellStyleXfs themselves don't
        // have.
        auto defaultXf = [&](const QString& list, bool withStyle) {
            xml.writeStartElement(list);
            xml.writeAttribute(QStringLiteral("count"), QStringLiteral("1"));
            xml.writeEmptyElement(QStringLiteral("xf"));
            xml.writeAttribute(QStringLiteral("numFmtId"), QStringLiteral("0"));
            xml.writeAttribute(QStringLiteral("fontId"), QStringLiteral("0"));
            xml.writeAttribute(QStringLiteral("fillId"), QStringLiteral("0"));
            xml.writeAttribute(QStringLiteral("borderId"), QStringLiteral("0"));
            if (withStyle)
                xml.writeAttribute(QStringLiteral("xfId"), QStringLiteral("0"));
            xml.writeEndElement();
        };
        defaultXf(QStringLiteral("cellStyleXfs"), false);
        // Cells are saved without a style index and so take this first entry.
        defaultXf(QStringLiteral("cellXfs"), true);
        xml.writeStartElement(QStringLiteral("cellStyles"));
        xml.writeAttribute(QStringLiteral("count"), QStringLiteral("1"));
        xml.writeEmptyElement(QStringLiteral("cellStyle"));
        xml.writeAttribute(QStringLiteral("name"), QStringLiteral("Normal"));
        xml.writeAttribute(QStringLiteral("xfId"), QStringLiteral("0"));
        xml.writeAttribute(QStringLiteral("builtinId"), QStringLiteral("0"));
        xml.writeEndElement();
        xml.writeEndElement();
        if (!entry.finish())
            return false;
    }

    // Counted while the sheets are written and needed by the shared strings, which therefore come
    // last.
    qint64 textCells = 0;
    for (int i = 0; i < written.size(); ++i) {
        const Sheet& sheet = written.at(i);
        // The used range, for the dimension element.
        int firstRow = 0, lastRow = 0, firstColumn = 0, lastColumn = 0;
        // Sees each write, not the settled cells, so the range covers at least what is saved.
        // firstRow and lastRow rely on the rows being walked in ascending order; 0 means no cell
        // found yet.
        for (const auto& row : sheet.rows) {
            for (const Cell& cell : row.second) {
                if (cell.kind == Kind::Blank)
                    continue;
                if (firstRow == 0)
                    firstRow = row.first;
                lastRow = row.first;
                firstColumn = firstColumn == 0 ? cell.column : qMin(firstColumn, cell.column);
                lastColumn = qMax(lastColumn, cell.column);
            }
        }

        EntryWriter entry(zip, QStringLiteral("xl/worksheets/sheet%1.xml").arg(i + 1));
        QXmlStreamWriter& xml = entry.out();
        xml.writeStartElement(QStringLiteral("worksheet"));
        xml.writeDefaultNamespace(kMainNs);
        xml.writeNamespace(kRelNs, QStringLiteral("r"));
        xml.writeEmptyElement(QStringLiteral("dimension"));
        // Cells in B2 and D5 give "B2:D5"; a sheet without values gives "A1".
        xml.writeAttribute(QStringLiteral("ref"),
                           firstRow == 0 ? QStringLiteral("A1")
                                         : cellName(firstRow, firstColumn) + ':' + cellName(lastRow, lastColumn));
        xml.writeStartElement(QStringLiteral("sheetViews"));
        xml.writeEmptyElement(QStringLiteral("sheetView"));
        // Has to be the same sheet as activeTab in workbook.xml.
        if (i == activeSheet)
            xml.writeAttribute(QStringLiteral("tabSelected"), QStringLiteral("1"));
        xml.writeAttribute(QStringLiteral("workbookViewId"), QStringLiteral("0"));
        xml.writeEndElement();
        xml.writeEmptyElement(QStringLiteral("sheetFormatPr"));
        xml.writeAttribute(QStringLiteral("defaultRowHeight"), QStringLiteral("15"));

        xml.writeStartElement(QStringLiteral("sheetData"));
        // Column names of the columns in use, worked out once.
        QVector<QString> columnNames(lastColumn + 1);
        // Index 0 stays empty, as columns start at 1. Settled cells are non-blank writes and so
        // were counted in lastColumn, which keeps the lookup below in range.
        for (int c = 1; c <= lastColumn; ++c)
            columnNames[c] = columnName(c);
        for (const auto& row : sheet.rows) {
            const std::vector<Cell> cells = settledRow(row.second);
            // A row whose cells were all blanked again gets no element.
            if (cells.empty())
                continue;
            const QString rowText = QString::number(row.first);
            xml.writeStartElement(QStringLiteral("row"));
            xml.writeAttribute(QStringLiteral("r"), rowText);
            for (const Cell& cell : cells) {
                xml.writeStartElement(QStringLiteral("c"));
                xml.writeAttribute(QStringLiteral("r"), columnNames.at(cell.column) + rowText);
                switch (cell.kind) {
                case Kind::Text:
                    // Type "s" makes the value an index into sharedStrings.xml, not the text.
                    xml.writeAttribute(QStringLiteral("t"), QStringLiteral("s"));
                    xml.writeTextElement(QStringLiteral("v"), QString::number(cell.text));
                    ++textCells;
                    break;
                case Kind::Boolean:
                    xml.writeAttribute(QStringLiteral("t"), QStringLiteral("b"));
                    xml.writeTextElement(QStringLiteral("v"), cell.number != 0 ? QStringLiteral("1")
                                                                                : QStringLiteral("0"));
                    break;
                case Kind::Number:
                    // The fewest digits that read back as the same double, so 0.1 is written as
                    // "0.1". Number is the default type and needs no t attribute.
                    xml.writeTextElement(QStringLiteral("v"),
                                         QString::number(cell.number, 'g', QLocale::FloatingPointShortest));
                    break;
                // settledRow() has dropped these.
                case Kind::Blank:
                    break;
                }
                xml.writeEndElement();
            }
            xml.writeEndElement();
            // Between rows, so a large sheet is never held as XML in full.
            entry.drain();
        }
        xml.writeEndElement();  // sheetData
        xml.writeEmptyElement(QStringLiteral("pageMargins"));
        xml.writeAttribute(QStringLiteral("left"), QStringLiteral("0.7"));
        xml.writeAttribute(QStringLiteral("right"), QStringLiteral("0.7"));
        xml.writeAttribute(QStringLiteral("top"), QStringLiteral("0.75"));
        xml.writeAttribute(QStringLiteral("bottom"), QStringLiteral("0.75"));
        xml.writeAttribute(QStringLiteral("header"), QStringLiteral("0.3"));
        xml.writeAttribute(QStringLiteral("footer"), QStringLiteral("0.3"));
        xml.writeEndElement();  // worksheet
        if (!entry.finish())
            return false;
    }

    {
        EntryWriter entry(zip, QStringLiteral("xl/sharedStrings.xml"));
        QXmlStreamWriter& xml = entry.out();
        xml.writeStartElement(QStringLiteral("sst"));
        xml.writeDefaultNamespace(kMainNs);
        // count is the number of text cells saved, uniqueCount the size of the table: three cells
        // with the same text add 3 to one and 1 to the other.
        xml.writeAttribute(QStringLiteral("count"), QString::number(textCells));
        xml.writeAttribute(QStringLiteral("uniqueCount"), QString::number(sharedTexts.size()));
        // Written in table order, since a text's position here is the index the cells hold.
        for (const QString& text : sharedTexts) {
            xml.writeStartElement(QStringLiteral("si"));
            writeText(xml, text);
            xml.writeEndElement();
            entry.drain();
        }
        xml.writeEndElement();
        if (!entry.finish())
            return false;
    }
    return true;
}

// The device must be open, writable and able to seek; a sequential one such as a socket is
// refused. It stays open afterwards.
bool Document::saveAs(QIODevice* device) const
{
    if (!device || !device->isOpen() || !device->isWritable() || device->isSequential())
        return false;
    QuaZip zip(device);
    // Otherwise closing the zip would close the device, which the caller still needs: the file
    // version flushes and syncs it next.
    zip.setAutoClose(false);
    if (!zip.open(QuaZip::mdCreate))
        return false;
    const bool written = writePackage(zip);
    // Closing writes the zip's directory, so it runs after a failed part too, and its own error is
    // checked last.
    zip.close();
    return written && zip.getZipError() == ZIP_OK;
}

// Writes to a temporary file and renames it over the target, so the old workbook stays whole until
// the new one is complete. An early return leaves the target alone, and temp removes its file.
bool Document::saveAs(const QString& fileName) const
{
    if (fileName.isEmpty())
        return false;
    const QFileInfo target(fileName);
    if (target.isDir())
        return false;
    const QString finalPath = target.absoluteFilePath();
    // In the target's own folder, because a rename can't cross file systems. For "report.xlsx" the
    // name is ".report.xlsx." and six characters that make it unique.
    QTemporaryFile temp(target.absoluteDir().filePath(QStringLiteral(".") + target.fileName() + ".XXXXXX"));
    if (!temp.open())
        return false;
    // On disk before the rename, so a power loss leaves the old workbook or the new one, never an empty file.
    if (!saveAs(&temp) || !temp.flush() || ::fsync(temp.handle()) != 0)
        return false;
    temp.close();
    // A replaced file keeps its permissions; a new one gets the user's usual ones.
    const QByteArray tempName = QFile::encodeName(temp.fileName());
    const QByteArray finalName = QFile::encodeName(finalPath);
    struct stat existing;
    // The mask 07777 keeps the permission bits and drops the file type that st_mode also holds.
    const mode_t mode = ::stat(finalName.constData(), &existing) == 0 ? (existing.st_mode & 07777) : userFileMode();
    // Done before the rename, so the workbook never appears under its final name with the
    // temporary file's narrow permissions.
    if (::chmod(tempName.constData(), mode) != 0)
        return false;
    if (std::rename(tempName.constData(), finalName.constData()) != 0)
        return false;
    // The file now belongs to the target name, and temp must no longer remove it.
    temp.setAutoRemove(false);
    // The result is not used: the new workbook is already in place, and a folder that can't be
    // synced doesn't undo that.
    syncFolder(QFile::encodeName(target.absolutePath()));
    return true;
}

} // namespace QXlsx
