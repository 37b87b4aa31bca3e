/*
 * Tests the outline nodes Rect, Circle and Line without drawing them: creation by class name,
 * properties, setters and saved bytes. Properties are reached by name through the runtime type
 * information, which turns values into text and back. Saving does not go through these properties:
 * the geometry, colour and line settings stay out of the file, so a loaded outline starts from its
 * defaults. Rect and Circle save their links but a Line does not, which also decides which linked
 * objects get into the file.
 */
#include "scene/graphic/Circle.h"
#include "scene/graphic/Line.h"
#include "scene/graphic/Rect.h"

#include "fund/object/ObjectManager.h"
#include "scene/SceneTestSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace tz2;
using scenetest::ByteWriter;

namespace {

TEST(Outlines, ClassesAreNodesCreatedByName)
{
    for (const char* name : {"Rect", "Circle", "Line"}) {
        SCOPED_TRACE(name);
        Ptr created(createObjectByName(name));
        ASSERT_TRUE(created);
        EXPECT_EQ(created->getRtti()->getName(), name);
        // Type descriptions are compared by address, and Node must be the direct base: a class put
        // in between would fail here.
        EXPECT_EQ(created->getRtti()->getBase(), &Node::classRtti());
    }
}

TEST(Outlines, PropertiesAreRegisteredInOrderUnderTheirTags)
{
    // Each row pairs a property name with its tag. These four come first in all three classes,
    // followed by the class's own.
    const std::vector<scenetest::PropertyRow> shared = {{"Color", "PropColor"},
                                                        {"Visible", "PropVisible"},
                                                        {"Width", "PropLineWidth"},
                                                        {"Antialiasing", "PropLineAntialiasing"}};
    // Works on a copy, so each call starts from the same four rows: five in all for Rect, eight
    // for Circle, six for Line.
    auto with = [&](std::vector<scenetest::PropertyRow> own) {
        std::vector<scenetest::PropertyRow> rows = shared;
        rows.insert(rows.end(), own.begin(), own.end());
        return rows;
    };
    scenetest::expectPropertiesAndTags(Rect::classRtti(), with({{"Rect", "PropRect"}}));
    scenetest::expectPropertiesAndTags(Circle::classRtti(), with({{"Center", "PropCenter"},
                                                                  {"Radius", "PropRadius"},
                                                                  {"Smoothness", "PropSmoothness"},
                                                                  {"WithAxis", "PropWithAxis"}}));
    scenetest::expectPropertiesAndTags(Line::classRtti(),
                                       with({{"StartPoint", "PropLineStart"}, {"EndPoint", "PropLineEnd"}}));
}

TEST(Outlines, DefaultsReadThroughTheProperties)
{
    struct Case {
        const char* className;
        const char* property;
        const wchar_t* text;
    };
    // The texts are what the property itself writes: flags as 0 or 1, and whole floats without a
    // decimal point.
    const Case cases[] = {
        {"Rect", "Color", L"255 255 255 255"}, {"Rect", "Visible", L"1"},    {"Rect", "Width", L"1"},
        {"Rect", "Antialiasing", L"0"},        {"Rect", "Rect", L"0 0 0 0"}, {"Circle", "Color", L"255 255 255 255"},
        {"Circle", "Center", L"0 0"},          {"Circle", "Radius", L"0"},   {"Circle", "Smoothness", L"0.05"},
        {"Circle", "WithAxis", L"0"},          {"Line", "Visible", L"1"},    {"Line", "Width", L"1"},
        {"Line", "StartPoint", L"0 0"},        {"Line", "EndPoint", L"0 0"},
    };
    for (const Case& c : cases) {
        Ptr object(createObjectByName(c.className));
        ASSERT_TRUE(object);
        EXPECT_EQ(object->getRtti()->getPropertyAsString(c.property, object.get()), c.text)
            << c.className << "." << c.property;
    }
}

TEST(Outlines, PropertyTextRoundTrips)
{
    struct Case {
        const char* className;
        const char* property;
        const wchar_t* written;
        const wchar_t* readBack;
    };
    // Every written value differs from the default, so a write without effect would be noticed.
    // Only the Line colour reads back differently: a channel holds 8 bits, so 260 becomes 260 -
    // 256 = 4.
    const Case cases[] = {
        {"Rect", "Color", L"10 20 30 40", L"10 20 30 40"},
        {"Rect", "Width", L"2.5", L"2.5"},
        {"Rect", "Antialiasing", L"1", L"1"},
        {"Rect", "Rect", L"1.5 2 300 400.25", L"1.5 2 300 400.25"},
        {"Circle", "Visible", L"0", L"0"},
        {"Circle", "Center", L"-3 7.5", L"-3 7.5"},
        {"Circle", "Radius", L"12", L"12"},
        {"Circle", "Smoothness", L"0.5", L"0.5"},
        {"Circle", "WithAxis", L"1", L"1"},
        {"Line", "Color", L"1 2 3 260", L"1 2 3 4"},
        {"Line", "StartPoint", L"5 6", L"5 6"},
        {"Line", "EndPoint", L"100 -20", L"100 -20"},
    };
    for (const Case& c : cases) {
        Ptr object(createObjectByName(c.className));
        ASSERT_TRUE(object);
        object->getRtti()->setPropertyFromString(c.property, object.get(), c.written);
        EXPECT_EQ(object->getRtti()->getPropertyAsString(c.property, object.get()), c.readBack)
            << c.className << "." << c.property;
    }
}

TEST(Outlines, LineHandsBothPointsStartFirst)
{
    Line line;
    line.setStartPoint(Vector2Float(1.0f, 2.0f));
    line.setEndPoint(Vector2Float(3.0f, 4.0f));
    // One pointer serves for both points, so they must lie next to each other in memory.
    const Vector2Float* points = line.getPoints();
    EXPECT_EQ(points[0], Vector2Float(1.0f, 2.0f));
    EXPECT_EQ(points[1], Vector2Float(3.0f, 4.0f));
}

TEST(Outlines, SmoothnessThatNeverReachesAFullTurnIsRefused)
{
    // Steps of zero or less never add up to a full turn. NaN needs its own case because every
    // ordering comparison with it is false, so a test for "zero or less" alone would let it
    // through.
    const float refused[] = {0.0f, -0.05f, -std::numeric_limits<float>::infinity(),
                             std::numeric_limits<float>::quiet_NaN()};
    for (float smoothness : refused) {
        SCOPED_TRACE(smoothness);
        Circle circle;
        // A valid value other than the default 0.05 comes first, to show that a refused call keeps
        // the previous value instead of resetting it.
        circle.setSmoothness(0.2f);
        circle.setSmoothness(smoothness);
        EXPECT_EQ(circle.getSmoothness(), 0.2f);
        // The refusal must not be silent: an assertion naming the setter is expected.
        EXPECT_TRUE(tz2test::tookAssertionContaining("Circle::setSmoothness"));
    }
    // The property goes through the same setter.
    Circle circle;
    Circle::classRtti().setPropertyFromString("Smoothness", &circle, L"0");
    // This circle was never given another value, so the default remains.
    EXPECT_EQ(circle.getSmoothness(), 0.05f);
    EXPECT_TRUE(tz2test::tookAssertionContaining("Circle::setSmoothness"));
}

// Rect and Circle are stored as bare Nodes (object record and link record),
// a Line as its object record alone: none of them keeps its geometry.
TEST(Outlines, RecordsHoldNoFieldsOfTheirOwn)
{
    Rect rect;
    rect.setName(L"r");
    // Geometry and colour are set away from their defaults so that they would show up in the bytes
    // if they were saved.
    rect.setRect(RectFloat(1, 2, 3, 4));
    rect.setColor(ColorRGBAUChar(1, 2, 3, 4));
    // The name is the only thing set above that appears here. The part from -888 on is the link
    // record, here of a node without links.
    EXPECT_EQ(scenetest::savedBytes(rect),
              ByteWriter().int32(1).objectRecord("Rect", L"r").int32(-888).int32(0).bytes());

    Circle circle;
    circle.setRadius(9.0f);
    EXPECT_EQ(scenetest::savedBytes(circle), ByteWriter().int32(1).objectRecord("Circle").int32(-888).int32(0).bytes());

    Line line;
    line.setName(L"l");
    line.setEndPoint(Vector2Float(5, 5));
    // No -888 follows, because a Line writes no link record.
    EXPECT_EQ(scenetest::savedBytes(line), ByteWriter().int32(1).objectRecord("Line", L"l").bytes());
    // The disk space covers the object record alone, without the leading count of the file.
    EXPECT_EQ(line.getDiskSpace(), static_cast<int>(ByteWriter().objectRecord("Line", L"l").bytes().size()));
}

TEST(Outlines, LoadedOutlinesHaveTheDefaultsAndNodesKeepTheirLinks)
{
    Rect rect;
    rect.setName(L"frame");
    // This and the following settings all differ from the defaults, so the checks after loading
    // can tell a default from a kept value.
    rect.setVisible(false);
    rect.setWidth(3.0f);
    rect.setAntialiasing(true);
    rect.setRect(RectFloat(1, 2, 3, 4));
    rect.addLink(new Node, links::Child());
    Ptr loaded = scenetest::roundTrip(rect);
    ASSERT_TRUE(loaded);
    auto* back = dynamic_cast<Rect*>(loaded.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getName(), L"frame");
    // Saved while invisible, yet visible again after loading.
    EXPECT_TRUE(back->isVisible());
    EXPECT_EQ(back->getWidth(), 1.0f);
    EXPECT_FALSE(back->getAntialiasing());
    EXPECT_EQ(back->getRect(), RectFloat());
    // Besides the name, the link is what a Rect carries through the file.
    EXPECT_EQ(back->getLinkList(links::Child()).size(), 1u);

    Circle circle;
    circle.setSmoothness(1.0f);
    circle.setWithAxis(true);
    circle.setCenter(Vector2Float(4, 4));
    // Reassigning loaded gives up the Rect held so far, so back must not be used from here on.
    loaded = scenetest::roundTrip(circle);
    auto* circleBack = dynamic_cast<Circle*>(loaded.get());
    ASSERT_NE(circleBack, nullptr);
    EXPECT_EQ(circleBack->getSmoothness(), 0.05f);
    EXPECT_FALSE(circleBack->getWithAxis());
    EXPECT_EQ(circleBack->getCenter(), Vector2Float(0, 0));

    Line line;
    line.setName(L"stroke");
    line.setColor(ColorRGBAUChar(0, 0, 0, 255));
    loaded = scenetest::roundTrip(line);
    auto* lineBack = dynamic_cast<Line*>(loaded.get());
    ASSERT_NE(lineBack, nullptr);
    EXPECT_EQ(lineBack->getName(), L"stroke");
    // White is the default; the black set before saving is gone.
    EXPECT_EQ(lineBack->getColor(), ColorRGBAUChar(255, 255, 255, 255));
}

// What hangs under a Line is not saved (a Line saves no links), so it must
// not be collected either: a record that nothing links would load as an
// object nobody holds.
TEST(Outlines, WhatALineLinksStaysOutOfTheFile)
{
    ObjectManager& objects = ObjectManager::instance();
    // Compared as a difference, since other objects may already be alive when the test starts.
    const int liveBefore = objects.getCreatedCount() - objects.getDestroyedCount();
    {
        // Both graphs are held by Ptrs inside this block, so they are released before the objects
        // are counted again.
        Ptr root(new Node);
        root->setName(L"root");
        auto* line = new Line;
        line->setName(L"l");
        static_cast<Node*>(root.get())->addLink(line, links::Child());
        // This node hangs under the Line and is the one that must not reach the file.
        line->addLink(new Node, links::Child());

        // The leading 2 counts the root and the Line; the node below the Line adds neither a
        // record nor to the count. The root's link record follows both object records, and the
        // Line has none.
        const scenetest::Bytes expected = ByteWriter()
                                              .int32(2)
                                              .objectRecord("Node", L"root")
                                              .narrow("Line")
                                              .int32(2)
                                              .wide(L"l")
                                              .int32(1)
                                              .int32(-888)
                                              .int32(1)
                                              .narrow("Child")
                                              .int32(1)
                                              .int32(2)
                                              .bytes();
        EXPECT_EQ(scenetest::savedBytes(*root), expected);

        Ptr loaded = scenetest::roundTrip(*root);
        ASSERT_TRUE(loaded);
        auto* lineBack = dynamic_cast<Line*>(static_cast<Node*>(loaded.get())->getFirstLink(links::Child()));
        ASSERT_NE(lineBack, nullptr);
        // The saved Line had one child, the loaded one has no links at all.
        EXPECT_EQ(lineBack->linksBegin(), lineBack->linksEnd());
        // Saving the loaded graph gives the same bytes although it lacks that child, so the file
        // holds no trace of it.
        EXPECT_EQ(scenetest::savedBytes(*loaded), expected);
    }
    // A loaded object that nobody holds would leave this difference one higher than before.
    EXPECT_EQ(objects.getCreatedCount() - objects.getDestroyedCount(), liveBefore);
}

} // namespace
