/*
 * Converts dates (dd.MM.yyyy), times (hh:mm:ss), numbers and integers to and from text, and also
 * cuts text to a width, decodes bytes and blanks control characters. Each parser trims its input
 * and returns std::nullopt unless the whole text has the expected shape, so a partly valid entry
 * is refused rather than read in part. parseDateTime builds on parseDate and parseTime, and
 * fixedColumns uses blankControls to build a single line of placed pieces. Numbers are written and
 * read with a comma as the decimal mark.
 */
#include "platform/format/TextFormat.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <algorithm>
#include <cmath>

namespace TextFormat {

namespace {

// Digits only, no sign, no blanks: QString::toInt would accept "+5" or " 5".
std::optional<int> digits(QStringView text, int minLen, int maxLen)
{
    // With the lengths used in this file (at most four digits), the value stays at or below 9999,
    // far from int overflow.
    if (text.size() < minLen || text.size() > maxLen)
        return std::nullopt;
    int value = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

} // namespace

QString dateText(const QDate &date)
{
    // An invalid date becomes an empty string.
    return date.isValid() ? date.toString(u"dd.MM.yyyy") : QString();
}

// Accepts a day and month of one or two digits and a year of two or four. A two-digit year is read
// as 20yy, so "5.3.24" becomes 2024-03-05, and a three-digit year is refused. Impossible dates
// such as 31.02.2024 fail QDate's validity check.
std::optional<QDate> parseDate(QStringView text)
{
    const auto parts = text.trimmed().split(u'.');
    if (parts.size() != 3)
        return std::nullopt;
    const auto day = digits(parts[0], 1, 2);
    const auto month = digits(parts[1], 1, 2);
    auto year = digits(parts[2], 2, 4);
    if (!day || !month || !year || parts[2].size() == 3)
        return std::nullopt;
    if (parts[2].size() == 2)
        *year += 2000;
    const QDate date(*year, *month, *day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

QString timeText(const QTime &time)
{
    if (!time.isValid())
        return QString();
    // Written digit by digit: a format string is parsed again on every call,
    // and a walk stores a time per row.
    QString text(8, u':');
    // For example, 9:05:07 puts "09", "05" and "07" at positions 0–1, 3–4 and 6–7, leaving the
    // preset colons at positions 2 and 5.
    const int parts[] = {time.hour(), time.minute(), time.second()};
    for (int i = 0; i < 3; ++i) {
        text[3 * i] = QChar(u'0' + parts[i] / 10);
        text[3 * i + 1] = QChar(u'0' + parts[i] % 10);
    }
    return text;
}

// The hour takes one or two digits; minutes and seconds take exactly two, and the seconds may be
// left out. So "7:30" gives 07:30:00, "7:3" is refused, and QTime rejects hours above 23.
std::optional<QTime> parseTime(QStringView text)
{
    const auto parts = text.trimmed().split(u':');
    if (parts.size() != 2 && parts.size() != 3)
        return std::nullopt;
    const auto hour = digits(parts[0], 1, 2);
    const auto minute = digits(parts[1], 2, 2);
    const auto second = parts.size() == 3 ? digits(parts[2], 2, 2) : std::optional<int>(0);
    if (!hour || !minute || !second)
        return std::nullopt;
    const QTime time(*hour, *minute, *second);
    if (!time.isValid())
        return std::nullopt;
    return time;
}

QString dateTimeText(const QDateTime &dateTime)
{
    if (!dateTime.isValid())
        return QString();
    return dateText(dateTime.date()) + u' ' + timeText(dateTime.time());
}

// The first blank splits the date from the time. With no blank the time is midnight, and a time
// that fails to parse fails the whole value.
std::optional<QDateTime> parseDateTime(QStringView text)
{
    const QStringView trimmed = text.trimmed();
    const qsizetype blank = trimmed.indexOf(u' ');
    const auto date = parseDate(blank < 0 ? trimmed : trimmed.left(blank));
    if (!date)
        return std::nullopt;
    QTime time(0, 0, 0);
    if (blank >= 0) {
        const auto parsed = parseTime(trimmed.mid(blank + 1));
        if (!parsed)
            return std::nullopt;
        time = *parsed;
    }
    return QDateTime(*date, time);
}

// Writes up to 15 significant digits with a comma as the point and no trailing zeros. Magnitudes
// of 1e15 and up, or below 1e-5, use an E form: 1.5e-7 gives "1,50000000000000e-07", then
// "1,5E-7".
QString numberText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (value == 0)
        return QStringLiteral("0");
    // The power of ten of the leading digit; for example, 0.00123 gives -3.
    const int exponent = int(std::floor(std::log10(std::fabs(value))));
    QString text;
    if (exponent >= 15 || exponent < -5) {
        // Mantissa with trailing zeros dropped, then "E" and the bare exponent.
        text = QString::number(value, 'e', 14);
        const qsizetype e = text.indexOf(u'e');
        QString mantissa = text.left(e);
        const int exp = text.mid(e + 1).toInt();
        if (mantissa.contains(u'.')) {
            while (mantissa.endsWith(u'0'))
                mantissa.chop(1);
            if (mantissa.endsWith(u'.'))
                mantissa.chop(1);
        }
        text = mantissa + u'E' + QString::number(exp);
    } else {
        text = QString::number(value, 'g', 15);
        // 'g' may still pick an exponent form for small magnitudes; redo in fixed.
        if (text.contains(u'e')) {
            // The number of decimals keeps 15 significant digits; for exponent -5 that is 19
            // places.
            text = QString::number(value, 'f', 15 - exponent - 1);
            while (text.contains(u'.') && text.endsWith(u'0'))
                text.chop(1);
            if (text.endsWith(u'.'))
                text.chop(1);
        }
    }
    text.replace(u'.', u',');
    return text;
}

namespace {

// A sign, digits with a point or comma among or before them, and an
// exponent: read by hand, as the entry reads the station's position on every
// key typed.
bool numberShape(QStringView text)
{
    qsizetype i = 0;
    const auto sign = [&] {
        if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
            ++i;
    };
    const auto digitRun = [&] {
        const qsizetype from = i;
        while (i < text.size() && text[i] >= u'0' && text[i] <= u'9')
            ++i;
        return i - from;
    };
    sign();
    const qsizetype whole = digitRun();
    qsizetype fraction = 0;
    if (i < text.size() && (text[i] == u'.' || text[i] == u','))
        ++i, fraction = digitRun();
    // A lone sign or point, such as "-" or ",", has no digits and is refused.
    if (whole == 0 && fraction == 0)
        return false;
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        sign();
        if (digitRun() == 0)
            return false;
    }
    // Anything left after the number, as in "1,5x", makes the shape fail.
    return i == text.size();
}

} // namespace

std::optional<double> parseNumber(QStringView text)
{
    QString plain = text.trimmed().toString();
    if (!numberShape(plain))
        return std::nullopt;
    plain.replace(u',', u'.');
    bool ok = false;
    const double value = plain.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

QString integerText(qint64 value)
{
    return QString::number(value);
}

std::optional<qint64> parseInteger(QStringView text)
{
    // Static, so the pattern is compiled once. It allows only an optional sign and digits, and
    // toLongLong still refuses values outside qint64.
    static const QRegularExpression pattern(QStringLiteral(R"(^[+-]?\d+$)"));
    const QString plain = text.trimmed().toString();
    if (!pattern.match(plain).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 value = plain.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

// Counts a surrogate pair as one character, so a pair is never split; a negative width means no
// limit.
QString cutToWidth(const QString &text, int width)
{
    if (width < 0 || text.size() <= width)
        return text;
    qsizetype units = 0;
    for (int chars = 0; chars < width && units < text.size(); ++chars)
        units += (text.at(units).isHighSurrogate() && units + 1 < text.size()) ? 2 : 1;
    return text.left(units);
}

// Falls back to Latin-1 when this Qt build has no windows-1251 decoder.
QString decode1251(const QByteArray &bytes)
{
    QStringDecoder decoder("windows-1251");
    return decoder.isValid() ? decoder.decode(bytes) : QString::fromLatin1(bytes);
}

// UTF-8 is tried first; any invalid sequence makes the whole text decode as windows-1251 instead.
QString decodeText(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return decode1251(bytes);
}

// Replaces characters one for one, so length and positions stay the same. Lines::One also blanks
// CR, LF and tab; the other mode keeps those three.
QString blankControls(const QString &text, Lines lines)
{
    const auto isBlanked = [lines](QChar c) {
        const char16_t u = c.unicode();
        if (u < 0x20)
            return lines == Lines::One || (u != u'\r' && u != u'\n' && u != u'\t');
        // C1 controls (U+0085 ends a line for many readers), the line and
        // paragraph separators, the bidirectional embeddings and isolates.
        return (u >= 0x7f && u <= 0x9f) || u == 0x2028 || u == 0x2029 || (u >= 0x202a && u <= 0x202e) ||
               (u >= 0x2066 && u <= 0x2069);
    };
    // Walks write thousands of clean values: those are returned unchanged.
    qsizetype first = 0;
    while (first < text.size() && !isBlanked(text.at(first)))
        ++first;
    if (first == text.size())
        return text;
    QString result = text;
    for (qsizetype i = first; i < result.size(); ++i)
        if (isBlanked(result.at(i)))
            result[i] = u' ';
    return result;
}

// Starts from 30 blanks and inserts each piece at its 1-based column, pushing later text to the
// right; a column past the end appends. Columns count in the line as it stands after the earlier
// pieces, so {"AB",1} then {"C",5} puts C at index 4 of the lengthened line.
QString fixedColumns(std::initializer_list<std::pair<QString, int>> pieces)
{
    QString line(30, u' ');
    for (const auto &[piece, column] : pieces)
        line.insert(std::min<qsizetype>(column - 1, line.size()), blankControls(piece));
    return line;
}

} // namespace TextFormat
