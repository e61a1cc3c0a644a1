#pragma once

#include <QRect>
#include <QString>

class QPainter;
class QWidget;

// Painting shared by the choice tiles.
namespace ChoiceTilePainting {

// Whole image scaled into the rectangle; nothing when it does not load.
void drawPicture(QPainter& painter, const QRect& rect, const QString& path);

// White FontBody1 caption elided to the band width, centred at the bottom of the band.
void drawCaption(QPainter& painter, const QRect& band, const QString& caption);

// The list-row scheme: left picture, optional "selected" mark, text, light grey bottom line.
void paintRow(QWidget* row, const QString& picture, bool selected, const QString& text);

// Light grey line along the bottom edge.
void drawBottomLine(QPainter& painter, const QWidget* row);

} // namespace ChoiceTilePainting
