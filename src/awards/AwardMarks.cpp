#include "awards/AwardMarks.h"

#include "core/TableSchemas.h"
#include "platform/format/TextFormat.h"
#include "platform/table/Database.h"

#include <QStringBuilder>

namespace {

const QString keyOf(AwardMarks::Which which)
{
    return which == AwardMarks::Which::Waz ? QStringLiteral("Zone") : QStringLiteral("Prefix");
}

AwardCells::Table cellTable(AwardMarks::Which which)
{
    switch (which) {
    case AwardMarks::Which::Dxcc: return AwardCells::Table::Dxcc;
    case AwardMarks::Which::UR: return AwardCells::Table::UR;
    case AwardMarks::Which::Waz: break;
    }
    return AwardCells::Table::Waz;
}

// The extra fields clearing empties besides the 55 mark cells.
QStringList extraFields(AwardMarks::Which which)
{
    switch (which) {
    case AwardMarks::Which::Dxcc:
        return {QStringLiteral("Moon"), QStringLiteral("QslRcvd"), QStringLiteral("QslSend")};
    case AwardMarks::Which::UR: // its QslSend is the region's name
        return {QStringLiteral("Moon"), QStringLiteral("QslRcvd")};
    case AwardMarks::Which::Waz: break;
    }
    return {QStringLiteral("RESUM")};
}

void ensureOpen(Db::Table &t)
{
    if (!t.isActive())
        t.open();
}

} // namespace

AwardMarks::AwardMarks(Db::Database *awards)
    : dxcc_(awards, QStringLiteral("Dxcc")), ur_(awards, QStringLiteral("UR")), waz_(awards, QStringLiteral("Waz"))
{
    dxcc_.setRequiredSchema(TableSchemas::dxcc());
    ur_.setRequiredSchema(TableSchemas::ur());
    waz_.setRequiredSchema(TableSchemas::waz());
}

bool AwardMarks::isRegional(const QString &dxccPrefix)
{
    return dxccPrefix == QLatin1String("UR") || dxccPrefix == QLatin1String("UA1") ||
           dxccPrefix == QLatin1String("UA9");
}

Db::Table &AwardMarks::table(Which which)
{
    switch (which) {
    case Which::Dxcc: return dxcc_;
    case Which::UR: return ur_;
    case Which::Waz: break;
    }
    return waz_;
}

void AwardMarks::open()
{
    for (Db::Table *t : {&dxcc_, &ur_, &waz_})
        ensureOpen(*t);
}

QList<AwardMarks::Which> AwardMarks::mark(const std::optional<PrefixRow> &row, const QString &band,
                                          const QString &mode, bool confirmed, const Qsl *qsl)
{
    QList<Which> written;
    if (!row)
        return written;
    for (const auto &[which, key] : rowsMarked(*row))
        if (markRow(which, key, {{band, mode, confirmed}}, qsl))
            written.append(which);
    return written;
}

std::vector<std::pair<AwardMarks::Which, QString>> AwardMarks::rowsMarked(const PrefixRow &row)
{
    std::vector<std::pair<Which, QString>> rows;
    if (row.dxccPrefix.isEmpty())
        return rows;
    if (isRegional(row.dxccPrefix) && !row.prefix.isEmpty())
        rows.emplace_back(Which::UR, row.prefix);
    rows.emplace_back(Which::Dxcc, row.dxccPrefix);
    // A zone that is not a number, or has no row, marks no Waz row.
    if (const auto zone = TextFormat::parseInteger(row.cqZone))
        rows.emplace_back(Which::Waz, TextFormat::integerText(*zone));
    return rows;
}

QStringList AwardMarks::fieldsMarked(Which which, const std::vector<Contact> &contacts, const Qsl *qsl)
{
    QStringList fields;
    if (qsl && which != Which::Waz) {
        if (!qsl->received.isEmpty())
            fields << QStringLiteral("QslRcvd");
        if (!qsl->sent.isEmpty() && which == Which::Dxcc)
            fields << QStringLiteral("QslSend");
    }
    for (const Contact &c : contacts)
        if (const auto cells = AwardCells::cells(cellTable(which), c.band, c.mode))
            for (const QString &name : {cells->band, cells->mode})
                if (!fields.contains(name))
                    fields << name;
    return fields;
}

std::vector<std::pair<QString, QString>> AwardMarks::changedTexts(Db::Table &t, const QStringList &fields, Which which,
                                                                  const std::vector<Contact> &contacts, const Qsl *qsl)
{
    QList<std::pair<QString, QString>> texts;
    for (const QString &field : fields)
        texts.emplaceBack(field, t.fieldByName(field).asString());
    const auto text = [&texts](const QString &name) -> QString * {
        for (auto &[field, value] : texts)
            if (field == name)
                return &value;
        return nullptr;
    };
    if (qsl) {
        if (QString *received = text(QStringLiteral("QslRcvd")))
            *received = qsl->received;
        if (QString *sent = text(QStringLiteral("QslSend")))
            *sent = qsl->sent;
    }
    // Each contact upgrades the cells as the ones before it left them.
    for (const Contact &c : contacts)
        if (const auto cells = AwardCells::cells(cellTable(which), c.band, c.mode))
            for (const QString &name : {cells->band, cells->mode})
                if (QString *cell = text(name))
                    *cell = AwardCells::upgrade(*cell, c.confirmed);
    std::vector<std::pair<QString, QString>> changed;
    for (const auto &[field, value] : std::as_const(texts))
        if (!t.fieldByName(field).holds(value))
            changed.emplace_back(field, value);
    return changed;
}

bool AwardMarks::markRow(Which which, const QString &key, const std::vector<Contact> &contacts, const Qsl *qsl)
{
    Db::Table &t = table(which);
    ensureOpen(t);
    // Most contacts are with entities already marked for their band and mode.
    // A plain read that finds the row holding every mark needs no write: the
    // contact counts as marked at that read, whatever another copy of the
    // program does next. Only a change takes the file for writing.
    // Only the fields marking reads: an award row has some sixty.
    const QStringList fields = fieldsMarked(which, contacts, qsl);
    const bool found = t.locateReading(keyOf(which), key, fields);
    if (found ? changedTexts(t, fields, which, contacts, qsl).empty() : which == Which::Waz)
        return false;
    // Read again and written in one write transaction: another copy of the
    // program marking (or clearing) the same row in between would otherwise
    // be overwritten, or leave this contact's marks out.
    Db::TableTransaction transaction(t, Db::TableTransaction::Scope::Row);
    try {
        std::vector<std::pair<QString, QString>> changed;
        if (t.locate(keyOf(which), key)) {
            changed = changedTexts(t, fields, which, contacts, qsl);
            if (changed.empty()) {
                transaction.commit(); // nothing written
                return false;
            }
            t.edit();
        } else if (which == Which::Waz) {
            transaction.commit(); // nothing written
            return false;
        } else {
            // Dxcc and UR get a row for an entity or region met for the first time.
            t.append();
            t.fieldByName(keyOf(which)).setAsString(key);
            changed = changedTexts(t, fields, which, contacts, qsl);
        }
        for (const auto &[field, text] : changed)
            t.fieldByName(field).setAsString(text);
        t.post();
        transaction.commit();
        return true;
    } catch (...) {
        t.cancel(); // never a half-written row, never a cursor left in edit
        throw;
    }
}

void AwardMarks::clear(Which which)
{
    Db::Table &t = table(which);
    ensureOpen(t);
    QStringList fields = TableSchemas::awardCells(which == Which::Waz);
    fields += extraFields(which);
    Db::TableTransaction walk(t);
    for (t.first(); !t.eof(); t.next()) {
        t.edit();
        for (const QString &f : std::as_const(fields))
            t.fieldByName(f).clear();
        t.post();
    }
    walk.commit();
    t.first();
}

void AwardMarks::clearAll()
{
    clear(Which::UR);
    clear(Which::Dxcc);
    clear(Which::Waz);
}

void MarkBatch::add(const std::optional<PrefixRow> &row, const QString &band, const QString &mode, bool confirmed)
{
    if (!row || row->dxccPrefix.isEmpty())
        return; // marks nothing
    // The region prefix counts only where a UR row is marked. The first
    // contact of a kind keeps its place, so award rows are added in the order
    // their first contacts came.
    const QChar sep(u'\x1f');
    const QString &region = AwardMarks::isRegional(row->dxccPrefix) ? row->prefix : QString();
    // Built in one allocation: it runs for every contact stored.
    QString key = row->dxccPrefix % sep % region % sep % row->cqZone % sep % band % sep %
                  QString::number(int(AwardCells::modeClass(mode)));
    const auto found = seen_.constFind(key);
    if (found != seen_.constEnd()) {
        kinds_[*found].confirmed = kinds_[*found].confirmed || confirmed;
        return;
    }
    seen_.insert(std::move(key), kinds_.size());
    kinds_.push_back({*row, band, mode, confirmed});
}

void MarkBatch::markAll(AwardMarks &marks, const std::function<void()> &tick) const
{
    // The kinds of each award row, rows in the order their first kinds came.
    struct Row {
        AwardMarks::Which which;
        QString key;
        std::vector<AwardMarks::Contact> contacts;
    };
    std::vector<Row> rows;
    QHash<QString, size_t> rowAt;
    for (const Kind &k : kinds_) {
        for (auto &[which, key] : AwardMarks::rowsMarked(k.row)) {
            const QString id = QString::number(int(which)) + u'\x1f' + key;
            auto found = rowAt.constFind(id);
            if (found == rowAt.constEnd()) {
                found = rowAt.insert(id, rows.size());
                rows.push_back({which, std::move(key), {}});
            }
            rows[*found].contacts.push_back({k.band, k.mode, k.confirmed});
        }
    }
    for (const Row &r : rows) {
        marks.markRow(r.which, r.key, r.contacts);
        if (tick)
            tick();
    }
}
