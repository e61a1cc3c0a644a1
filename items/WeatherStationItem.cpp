/*
 * Asks a weather station for its readings and paints them in six columns. Each refresh runs in two
 * steps: sendQuery asks for the wind speed unit until handleReply has it, then for the readings,
 * whose arrival finishes the cycle and writes the log. A station of type 1 is reached through a
 * relay server, which resolveServer must first turn into an address; its replies arrive wrapped,
 * and parseReply unwraps them so that handleReply treats both routes alike. Until the cycle is
 * finished the painting shows placeholders.
 */
#include "WeatherStationItem.h"

#include <QFontMetrics>
#include <QHostInfo>
#include <QPainter>

#include <cstring>

#include "items/ReadingText.h"
#include "link/BroadcastSocket.h"
#include "link/Opcodes.h"
#include "link/WeatherStationCommands.h"
#include "store/EventLog.h"

namespace
{
constexpr quint16 kWeatherReply = Opcode::reply(Opcode::readWeatherStation);
constexpr int kReadingsBytes = 24; // content bytes 0..23

// Four bytes, highest first, are assembled by shifts, so the result doesn't depend on the host's
// byte order, and the bits are then copied into a float: 41 A4 00 00 gives 20.5. The caller checks
// beforehand that the reply is long enough.
float readFloat(const ReplyFrame& reply, int at)
{
    const quint32 bits = (quint32(reply.at(at)) << 24) | (quint32(reply.at(at + 1)) << 16)
                         | (quint32(reply.at(at + 2)) << 8) | quint32(reply.at(at + 3));
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// When several bits are set the lowest wins: 0x06 gives 1. With none of the low eight set the
// result is -1, which callers must not use as an index.
int lowestBit(int bits)
{
    for (int i = 0; i < 8; ++i) {
        if (bits & (1 << i))
            return i;
    }
    return -1;
}
} // namespace

WeatherStationItem::WeatherStationItem(weatherStation station_, QColor color, QWidget* parent)
    : DeviceItem(parent), station(station_), panelColor(color)
{
    setFixedHeight(320);
}

// A lookupId of zero or more marks a lookup still under way, which is cancelled because its answer
// is addressed to this object.
WeatherStationItem::~WeatherStationItem()
{
    if (lookupId >= 0)
        QHostInfo::abortHostLookup(lookupId);
}

// Behind a relay the station is known by the server-side ids. Replies are matched, and logs and
// the lost connection text written, with whichever pair applies here.
int WeatherStationItem::stationSubnet() const { return station.type == 1 ? station.server_subnet_id : station.subnet_id; }
int WeatherStationItem::stationDevice() const { return station.type == 1 ? station.server_device_id : station.device_id; }

void WeatherStationItem::clearReadings()
{
    windSpeedUnit = 0;
    windDirection = 0;
    humidity = 0;
    rainLevel = 0;
    uvIndex = 0;
    outdoorTemperature = 0;
    windSpeed = 0;
    // Forgetting the unit is what sends the next cycle back to its first step, the unit query.
    unitKnown = false;
}

void WeatherStationItem::getStatus(int ms)
{
    // The old readings go and the address is looked for before the base class takes over, so a
    // numeric server address is already in place by then.
    clearReadings();
    update();
    resolveServer();
    DeviceItem::getStatus(ms);
}

void WeatherStationItem::stopRefresh()
{
    clearReadings();
    update();
    DeviceItem::stopRefresh();
}

void WeatherStationItem::resolveServer()
{
    // Does nothing for a direct station, once an address is held, or while a lookup is pending, so
    // repeated refreshes don't pile up lookups. A lookup that failed leaves the address null and
    // the id at -1, and the next getStatus tries again.
    if (station.type != 1 || !server.isNull() || lookupId >= 0)
        return;
    const QString name = fieldText(station.server_ip).trimmed();
    if (name.isEmpty())
        return;
    QHostAddress literal;
    // A numeric address parses at once and needs no lookup.
    if (literal.setAddress(name)) {
        server = literal;
        return;
    }
    // The lookup runs in the background; until it answers the ticks send nothing.
    lookupId = QHostInfo::lookupHost(name, this, SLOT(slotsHostFound(QHostInfo)));
}

void WeatherStationItem::slotsHostFound(const QHostInfo& info)
{
    // An answer to some other lookup must not set the server.
    if (info.lookupId() != lookupId)
        return;
    // Cleared before the addresses are searched, so that a result without an IPv4 address still
    // permits a new attempt.
    lookupId = -1;
    // The link speaks IPv4.
    for (const QHostAddress& address : info.addresses()) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol) {
            server = address;
            return;
        }
    }
}

void WeatherStationItem::sendQuery()
{
    // A repeat of this call resends the query of the current step, because unitKnown alone decides
    // which one it is.
    if (!unitKnown)
        fn_weather_station_getWindSpeedUnit(station, server);
    else
        fn_weather_station_getStatus(station, server);
}

void WeatherStationItem::sendReadingsQuery() { fn_weather_station_getStatus(station, server); }

QString WeatherStationItem::lostConnectionText() const
{
    return QString::asprintf("%d-%d lost connection", stationSubnet(), stationDevice());
}

// The sender is compared through the socket's lastSender, so the answer only holds while the frame
// just received is being handled. The tolerant comparison also matches an IPv4 address given in
// its IPv6-mapped form.
bool WeatherStationItem::isRelayReply(const quint8* buffer, qlonglong length) const
{
    // Up to the result code (byte 15) and the CRC; an error reply carries no frame behind it.
    if (station.type != 1 || length < 18 || !gl_socket.checkRecvBuff_0xCCCC(buffer, length))
        return false;
    if (((buffer[4] << 8) | buffer[5]) != Frame::kRelayCommandReply)
        return false;
    // Only the relay server in use may answer.
    return !server.isNull() && gl_socket.lastSender().isEqual(server, QHostAddress::TolerantConversion);
}

bool WeatherStationItem::acceptsFrame(const quint8* buffer, qlonglong length) const
{
    return isRelayReply(buffer, length) || DeviceItem::acceptsFrame(buffer, length);
}

// The relay's result code decides: 0 carries a station frame, while the other codes report a
// message and yield no reply. The unwrapped bytes go into the member relayed rather than a local,
// so they outlive this call until the next successful relay reply replaces them.
bool WeatherStationItem::parseReply(const quint8* buffer, qlonglong length, ReplyFrame& out) const
{
    if (!isRelayReply(buffer, length))
        return DeviceItem::parseReply(buffer, length, out);

    const QString mac = fieldText(station.ip_port_mac);
    switch (buffer[15]) {
    case 0:
        // Sixteen bytes precede the inner frame and a two-byte CRC follows the whole, so a 60-byte
        // reply holds a 42-byte frame.
        relayed = QByteArray(reinterpret_cast<const char*>(buffer) + 16, int(length - 18));
        break;
    case 1:
        emit gl_socket.signalsInformation(QString("MAC(%1) error").arg(mac));
        return false;
    case 2:
        emit gl_socket.signalsInformation(QString("IPPORT(%1) offline").arg(mac));
        return false;
    case 3:
        // The gateway password is never shown.
        emit gl_socket.signalsInformation(QString("Password(%1) error").arg("****"));
        return false;
    case 4:
        emit gl_socket.signalsInformation(QString("IPPORT(%1) firmware version too low").arg(mac));
        return false;
    default:
        emit gl_socket.signalsInformation(tr("Failed to connect cloud server"));
        return false;
    }
    const auto* frame = reinterpret_cast<const quint8*>(relayed.constData());
    // The inner frame has its own framing, checked separately from the relay's wrapper.
    if (!gl_socket.checkRecvBuff_0xAAAA(frame, relayed.size()))
        return false;
    return ReplyFrame::parse(frame, relayed.size(), out);
}

// The first content byte tells the two steps apart: 0x10 is the unit, 0x04 the readings. Replies
// with another opcode or from another station are dropped first.
void WeatherStationItem::handleReply(const ReplyFrame& reply)
{
    if (reply.opcode != kWeatherReply || !reply.isFrom(stationSubnet(), stationDevice()))
        return;
    if (reply.at(0) == 0x10) {
        if (!reply.has(3) || reply.at(1) != 0xF8)
            return;
        windSpeedUnit = reply.at(2);
        const bool known = unitKnown;
        // Set before the readings query goes out, so that a later sendQuery repeats that query and
        // not the unit's. The earlier value is kept in known to recognise the first unit reply.
        unitKnown = true;
        // The readings query gets its own ten sends; a repeated unit reply asks nothing.
        if (!known && beginNextStep())
            sendReadingsQuery();
        return;
    }
    if (reply.at(0) == 0x04) {
        // Without the unit the wind speed cannot be read (a reply to a query of an earlier cycle).
        if (!unitKnown || !reply.has(kReadingsBytes) || reply.at(1) != 0x00 || reply.at(2) != 0xF8)
            return;
        windDirection = reply.at(3);
        outdoorTemperature = readFloat(reply, 4);
        humidity = reply.at(8);
        windSpeed = readFloat(reply, 9);
        // Two bytes, high one first: 01 and 2C give 300. The last byte used is 23, which is why
        // the length check asks for 24.
        rainLevel = (reply.at(17) << 8) | reply.at(18);
        uvIndex = reply.at(23);
        // Set before the repaint is scheduled, as paintEvent shows values only when the cycle is
        // finished.
        finished = true;
        update();
        generateLog();
    }
}

// Each of the eight low bits is one compass point, clockwise from north. With several set the
// lowest is named, so 0x0C reads as East; with none set the text is question marks.
QString WeatherStationItem::directionText(int bits)
{
    switch (lowestBit(bits)) {
    case 0:
        return tr("North");
    case 1:
        return tr("North East");
    case 2:
        return tr("East");
    case 3:
        return tr("South East");
    case 4:
        return tr("South");
    case 5:
        return tr("South West");
    case 6:
        return tr("West");
    case 7:
        return tr("North West");
    default:
        return tr("???");
    }
}

// Unit 3 is labelled mph and every other value km/h; the number itself is not converted.
QString WeatherStationItem::windSpeedText() const
{
    return QString::asprintf("%.1f%s", double(windSpeed), windSpeedUnit == 3 ? "mph" : "km/h");
}

void WeatherStationItem::generateLog()
{
    // The order must follow the bits as in directionText, since lowestBit supplies the index. The
    // -1 for no direction is caught before the table is read.
    static const char* const directions[8] = {",wind direction north",      ",wind direction north east",
                                              ",wind direction east",       ",wind direction south east",
                                              ",wind direction south",      ",wind direction south west",
                                              ",wind direction west",       ",wind direction north west"};
    const int bit = lowestBit(windDirection);
    QString text = QString::asprintf("temp %.1f°C", double(outdoorTemperature));
    text += bit >= 0 ? tr(directions[bit]) : tr(",wind direction ???");
    text += QString::asprintf(",uv index %d", uvIndex);
    text += ",wind speed " + windSpeedText();
    text += QString::asprintf(",humidity %d%%", humidity);
    text += QString::asprintf(",rain level %dmm", rainLevel);
    const QString source = QString::asprintf("weather station(%d-%d)", stationSubnet(), stationDevice());
    commitLog(source, text, station.room_id, 0);
}

// The order is the column order: paintEvent pairs these texts by index with its icons and values.
// The rain column has its own caption and is not in the list.
QStringList WeatherStationItem::captions()
{
    return {tr("Temperature"), tr("Wind Direction"), tr("UV Index"), tr("Wind Speed"), tr("Humidity")};
}

// Indexes 0 to 4 are the text columns, each a sixth of the width, and 5 is the rain picture, which
// also takes the remainder of the division. At width 1200 a column is 200 wide and the rain
// picture is 192 square at x 1004.
WeatherStationItem::ReadingPlace WeatherStationItem::readingPlace(int i) const
{
    const int W = width();
    const int H = height();
    const int tw = W / 6;
    ReadingPlace place;
    if (i == 5) {
        // The rain picture shrinks to the last column's width on a narrow item.
        const int side = qMin(192, W - 5 * tw - 8);
        const int x = 5 * tw + (W - 5 * tw - side) / 2;
        place.caption = QRect(5 * tw, 24, W - 5 * tw, 30);
        place.icon = QRect(x, (H - side) / 2, side, side);
        place.value = place.icon;
        return place;
    }
    const int x = i * tw;
    // The widest translated caption decides for all five columns, so they share one layout and
    // don't mix the two.
    const QFontMetrics metrics(QtMaterialStyle::instance().themeFont(Material::FontBody1));
    int widest = 0;
    for (const QString& caption : captions())
        widest = qMax(widest, metrics.horizontalAdvance(caption));
    // The 80 pixels are the 64 of the icon and a gap of 16. A 200-pixel column therefore keeps its
    // texts beside the icon while the widest caption needs no more than 120.
    if (tw - 80 >= widest) {
        place.icon = QRect(x, (H - 64) / 2, 64, 64);
        place.caption = QRect(x + 80, 118, tw - 80, 30);
        place.value = QRect(x + 80, 148, tw - 80, 30);
    } else {
        // Under the icon a caption may take two lines.
        const int captionHeight = 2 * metrics.height() + 4;
        // Icon, gap of 8, caption and value are centred as one stack. With a font height of 20 the
        // caption gets 44, so at height 320 the top is 87, the caption starts at 159 and the value
        // at 203.
        const int top = (H - 64 - 8 - captionHeight - 30) / 2;
        place.icon = QRect(x + (tw - 64) / 2, top, 64, 64);
        place.caption = QRect(x + 4, top + 72, tw - 8, captionHeight);
        place.value = QRect(x + 4, top + 72 + captionHeight, tw - 8, 30);
    }
    return place;
}

// The 12 pixels held back are the backing's margin of 6 on either side, so a 192-pixel picture
// leaves 180 for the text. The smallest font is returned without measuring, even when the text is
// wider.
Material::FontType WeatherStationItem::rainLevelFont(const QString& level) const
{
    // The largest headline font that leaves room for the backing inside the picture.
    const int room = readingPlace(5).icon.width() - 12;
    for (Material::FontType type : {Material::FontH4, Material::FontH5})
        if (QFontMetrics(QtMaterialStyle::instance().themeFont(type)).horizontalAdvance(level) <= room)
            return type;
    return Material::FontH6;
}

void WeatherStationItem::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    paintItemPanel(painter, this, panelColor);
    painter.setBrush(Qt::NoBrush);

    const QColor caption(227, 81, 81);
    const QString none = tr("...");

    const QString icons[5] = {tr(":/myImages/png/weather/icon-weather-temp.png"),
                              tr(":/myImages/png/weather/icon-weather-winddirection.png"),
                              tr(":/myImages/png/weather/icon-weather-uvindex.png"),
                              tr(":/myImages/png/weather/icon-weather-windspeed.png"),
                              tr(":/myImages/png/weather/icon-weather-humidity.png")};
    const QStringList captionTexts = captions();
    const QString values[5] = {QString::asprintf("%.1f°C", double(outdoorTemperature)), directionText(windDirection),
                               QString::asprintf("%d", uvIndex), windSpeedText(),
                               QString::asprintf("%d%%", humidity)};
    for (int i = 0; i < 5; ++i) {
        const ReadingPlace place = readingPlace(i);
        // Beside the icon the texts start at its right; under it they are centred.
        const int align = (place.caption.left() > place.icon.right() ? Qt::AlignLeft : Qt::AlignHCenter) |
                          Qt::AlignVCenter;
        painter.drawImage(place.icon, QImage(icons[i]));
        // The centred caption is wrapped into the two lines readingPlace reserved and starts at
        // the top, so a one-line caption stays close to its icon.
        if (align & Qt::AlignHCenter) {
            painter.setFont(QtMaterialStyle::instance().themeFont(Material::FontBody1));
            painter.setPen(caption);
            painter.drawText(place.caption, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, captionTexts[i]);
        } else {
            drawReadingText(painter, place.caption, align, captionTexts[i], Material::FontBody1, caption);
        }
        // Cleared readings are zeros and would look like real measurements, so the placeholder
        // stands in until the cycle is finished.
        drawReadingText(painter, place.value, align, finished ? values[i] : none, Material::FontBody1, Qt::white);
    }

    const ReadingPlace rain = readingPlace(5);
    const QRect picture = rain.icon;
    drawReadingText(painter, rain.caption, Qt::AlignCenter, tr("Rain Level"), Material::FontBody1, caption);
    painter.drawImage(picture, QImage(tr(":/myImages/png/weather/icon-weather-rain-level.png")));
    // The level over the white umbrella, on a dark backing.
    const QString level = finished ? QString::asprintf("%dmm", rainLevel) : none;
    const Material::FontType levelFont = rainLevelFont(level);
    // The text's bounds are cut to the picture, so a level too wide even for the smallest font
    // doesn't stretch the backing far past it.
    const QRect levelBounds = QFontMetrics(QtMaterialStyle::instance().themeFont(levelFont))
                                  .boundingRect(picture, Qt::AlignCenter, level)
                                  .intersected(picture);
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 150));
    painter.drawRoundedRect(levelBounds.adjusted(-6, -2, 6, 2), 4, 4);
    painter.restore();
    drawReadingText(painter, picture, Qt::AlignCenter, level, levelFont, Qt::white);
    // Qt allows one active painter on a widget at a time, so this one is closed before the base
    // class gets its turn to paint.
    painter.end();
    DeviceItem::paintEvent(event);
}
