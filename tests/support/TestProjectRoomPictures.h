#pragma once

// Room pictures of the shared test project: picture rows and stored marker positions, as the
// 3D view manager would leave them. Needs addTestLights and addTestClimate first.
//
//   Living Room  picture "3d_view_02"
//     lights:  1 (100,100)  2 (300,100)  3 (500,100)  4 (700,100)  5 (720,120), overlapping 4
//              6 none stored (a view stores the first start place)
//     climate: AC 0 (100,300)  AC 1 none stored  FH 2 (300,300)
//   Bedroom      picture "photo_3dView_3" (a user picture, see writeTestRoomPhoto)
//     climate: AC 0 (600,300)  FH 2 (100,400)  FH 3 (200,400)
//   Kitchen      no picture row; light 7 at (40,40)

#include <QColor>
#include <QPoint>

#include "support/TestProject.h"

// Writes the rows above, replacing earlier picture and position rows.
void addTestRoomPictures(TestProject& project);

// The stored position of a light or a climate device (room, air_conditioner_no); (-1, -1)
// when the table above stores none.
QPoint testLightPosition(int lightId);
QPoint testClimatePosition(int roomId, int airConditionerNo);

// Writes the bedroom's user picture "photo_3dView_3.png" into the project folder: one
// colour, size w x h. Returns its path.
QString writeTestRoomPhoto(TestProject& project, const QColor& color, int w = 240, int h = 120);
