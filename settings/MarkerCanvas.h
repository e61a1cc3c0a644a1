#pragma once

#include "settings/PlacementCanvas.h"

#include <QList>

#include <cstdint>
#include <cstring>

// A placement canvas whose markers are records of one type, owned here; Id is the record's
// device field.
template <typename Record, int32_t Record::*Id>
class MarkerCanvas : public PlacementCanvas
{
public:
    ~MarkerCanvas() override { clearMarkers(); }

    const QList<Record*>& markers() const { return m_markers; }

protected:
    using PlacementCanvas::PlacementCanvas;

    void clearMarkers() override
    {
        qDeleteAll(m_markers);
        m_markers.clear();
    }

    int count() const override { return m_markers.size(); }

    Marker marker(int index) const override
    {
        Record* p = m_markers.at(index);
        return {&p->selected, &(p->*Id), &p->room_id, &p->xp1, &p->yp1};
    }

    // Appends a zeroed record.
    Record* newMarker()
    {
        auto* p = new Record;
        std::memset(p, 0, sizeof(*p));
        m_markers.append(p);
        return p;
    }

    QList<Record*> m_markers;
};
