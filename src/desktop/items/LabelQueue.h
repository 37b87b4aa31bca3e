// Icons whose labels wait to be drawn. A listing of a large desktop folder
// makes its icons without their labels (`Icon::isLabelPending`), so that the
// first frame comes soon; the frames after it draw the labels for a bounded
// time each, the icons in view first, so that no frame holds up input and
// what the user looks at gets its labels first.
//
// The queue holds a reference to each icon; icons taken away meanwhile
// (removed) or whose labels were drawn otherwise are dropped unseen. Main
// thread only.
#pragma once

#include "fund/object/Ptr.h"

#include <cstddef>
#include <vector>

class Icon;

class LabelQueue {
public:
    // Queues an icon whose label is pending; any other icon is ignored.
    void add(Icon* icon);
    bool isEmpty() const { return m_Icons.empty(); }
    size_t size() const { return m_Icons.size(); }

    // Draws waiting labels, those of icons in view first, then in the order
    // they came, until `budgetMilliseconds` have passed (one label at least
    // while any waits). Answers how many it drew.
    int drawSome(double budgetMilliseconds);
    // Draws every waiting label.
    int drawAll();

private:
    std::vector<tz2::PtrOf<Icon>> m_Icons;
};
