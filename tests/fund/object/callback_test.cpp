/*
 * Tests two families of callbacks: those bound to a receiver object through text properties and
 * owned by Ptr, and light ones with parameters, which wrap a function or method and are owned by
 * CallbackPtr. Binding by name takes two writes, first the receiver's id and then the method name,
 * which is looked up among the actions that the receiver's class registered. Such a callback does
 * not keep its receiver alive and becomes unset when the receiver goes. Invoking an unset callback
 * does nothing.
 */
#include "fund/object/Callback.h"

#include "fund/object/ClassBuilder.h"
#include "fund/object/Object.h"
#include "fund/object/PropertyTags.h"
#include "fund/object/Ptr.h"
#include "fund/object/Rtti.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using tz2::Object;
using tz2::Ptr;

// A receiver with actions bound in each way a class can register them.
class Receiver : public Object {
    TZ2_DECLARE_CLASS(Receiver)

public:
    // Each counter belongs to one action, so a test can tell from them which action ran.
    int refreshed = 0;
    int reset = 0;
    int both = 0;

    void refresh() { ++refreshed; }
    void doReset() { ++reset; }
    void bothAsGetter() { both += 1; }
    // Adds 100 where the getter half adds 1, so the total shows which half ran: 1 for the getter,
    // 100 for the setter, 101 for both.
    void bothAsSetter() { both += 100; }
    int getCount() const { return refreshed; }
};

TZ2_DEFINE_CLASS(Receiver, "CallbackTestReceiver", Object)

void Receiver::describeClass(tz2::ClassBuilder<Receiver>& c)
{
    c.setFactory();
    // An action has a getter slot and a setter slot, either of which may be null. The three
    // actions cover getter only, setter only and both, and the tests reach them by name.
    c.addAction("Refresh", tz2::tags::PropLoaded(), &Receiver::refresh, nullptr);
    c.addAction("Reset", tz2::tags::PropEnabled(), nullptr, &Receiver::doReset);
    c.addAction("Both", tz2::tags::PropOver(), &Receiver::bothAsGetter, &Receiver::bothAsSetter);
    // A property with a value, registered to show that a callback does not accept it as an action.
    c.addProperty("Count", tz2::tags::PropNrFrames(), &Receiver::getCount);
}

// Adds nothing to Receiver; it serves as an object whose class is derived from the expected one
// without being the same.
class SubReceiver : public Receiver {
    TZ2_DECLARE_CLASS(SubReceiver)
};

TZ2_DEFINE_CLASS(SubReceiver, "CallbackTestSubReceiver", Receiver)

void SubReceiver::describeClass(tz2::ClassBuilder<SubReceiver>&) {}

using ReceiverCallback = tz2::MethodCallback<Receiver>;

// Goes through the callback's runtime record rather than its C++ methods, with values as text: a
// flag reads as 0 or 1, the receiver as its object id.
std::wstring readProperty(Object* callback, const char* name)
{
    return callback->getRtti()->getPropertyAsString(name, callback);
}

void writeProperty(Object* callback, const char* name, const std::wstring& text)
{
    callback->getRtti()->setPropertyFromString(name, callback, text);
}

// Binds in the order the callback requires. Writing the receiver clears the bound method, and a
// name is bound only when it is written after the receiver, so swapping the two lines would leave
// the callback unset.
void bindByName(Object* callback, const Object* receiver, const std::string& method)
{
    writeProperty(callback, "Receiver", std::to_wstring(receiver->getId()));
    // Widens character by character, which is enough for the plain ASCII names used here.
    writeProperty(callback, "MethodName", std::wstring(method.begin(), method.end()));
}

TEST(Callback, NewMethodCallbackIsNotSet)
{
    Ptr callback(new ReceiverCallback);
    EXPECT_EQ(readProperty(callback.get(), "Set"), L"0");
    // 2147483647, the largest 32-bit signed int, stands for no receiver.
    EXPECT_EQ(readProperty(callback.get(), "Receiver"), L"2147483647");
    EXPECT_EQ(readProperty(callback.get(), "MethodName"), L"");
    static_cast<ReceiverCallback*>(callback.get())->invoke(); // nothing to call
    EXPECT_EQ(callback->getDiskSpace(), 0);
}

TEST(Callback, BindingByNameTakesOnlyActionsOfTheReceiverClass)
{
    struct Case {
        const char* method;
        bool set;
        int refreshed, reset, both;
    };
    const std::vector<Case> cases = {
        {"Refresh", true, 1, 0, 0},  {"Reset", true, 0, 1, 0},    // an action held as setter only
        {"Both", true, 0, 0, 1},                                  // the getter's action is preferred
        {"Count", false, 0, 0, 0},                                // a value property, not an action
        {"Name", false, 0, 0, 0},                                 // a property of the base record
        {"Missing", false, 0, 0, 0}, {"refresh", false, 0, 0, 0}, // names are case-sensitive
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        Ptr receiverHolder(new Receiver);
        auto* receiver = static_cast<Receiver*>(receiverHolder.get());
        Ptr callback(new ReceiverCallback);
        // The receiver is accepted for all rows; only the method name decides whether the callback
        // becomes set.
        bindByName(callback.get(), receiver, c.method);

        EXPECT_EQ(readProperty(callback.get(), "Set"), c.set ? L"1" : L"0");
        EXPECT_EQ(readProperty(callback.get(), "Receiver"), std::to_wstring(receiver->getId()));
        // A name that cannot be bound is still stored and read back unchanged.
        EXPECT_EQ(readProperty(callback.get(), "MethodName"), std::wstring(c.method, c.method + strlen(c.method)));
        // Called in the unset rows too, where all three counters must stay 0.
        static_cast<ReceiverCallback*>(callback.get())->invoke();
        EXPECT_EQ(receiver->refreshed, c.refreshed);
        EXPECT_EQ(receiver->reset, c.reset);
        EXPECT_EQ(receiver->both, c.both);
    }
}

TEST(Callback, ReceiverWritesThatDoNotNameAReceiverAreIgnored)
{
    Ptr receiverHolder(new Receiver);
    auto* receiver = static_cast<Receiver*>(receiverHolder.get());
    Ptr callbackHolder(new ReceiverCallback);
    auto* callback = static_cast<ReceiverCallback*>(callbackHolder.get());
    bindByName(callback, receiver, "Refresh");
    ASSERT_TRUE(callback->isSet());

    // Keeps the id of an object that is gone after the block, so that the id names nothing any
    // more.
    unsigned goneId;
    {
        Ptr gone(new Receiver);
        goneId = gone->getId();
    }
    Ptr sub(new SubReceiver);
    Ptr plain(new Object);
    // Four ids that must be refused: a destroyed object, an object of a derived class, a plain
    // Object, and a number above the signed 32-bit range. The derived one shows that the
    // receiver's class has to match exactly.
    for (const std::wstring& id : {std::to_wstring(goneId), std::to_wstring(sub->getId()),
                                   std::to_wstring(plain->getId()), std::wstring(L"4000000000")}) {
        SCOPED_TRACE(std::string(id.begin(), id.end()));
        writeProperty(callback, "Receiver", id);
        EXPECT_EQ(callback->getReceiver(), receiver);
        // A refused write changes nothing, so the method stays bound. An accepted one clears it,
        // even when it names the same receiver again, as the lines after the loop show.
        EXPECT_TRUE(callback->isSet());
    }

    // Writing the receiver again clears the method, the name stays.
    writeProperty(callback, "Receiver", std::to_wstring(receiver->getId()));
    EXPECT_FALSE(callback->isSet());
    EXPECT_EQ(callback->getMethodName(), "Refresh");
    writeProperty(callback, "MethodName", L"Refresh");
    EXPECT_TRUE(callback->isSet());
}

TEST(Callback, MethodNameWithoutReceiverIsKeptButNotBound)
{
    Ptr callbackHolder(new ReceiverCallback);
    auto* callback = static_cast<ReceiverCallback*>(callbackHolder.get());
    // The reverse of the order in bindByName.
    writeProperty(callback, "MethodName", L"Refresh");
    EXPECT_EQ(callback->getMethodName(), "Refresh");
    EXPECT_FALSE(callback->isSet());

    Ptr receiverHolder(new Receiver);
    writeProperty(callback, "Receiver", std::to_wstring(receiverHolder->getId()));
    EXPECT_FALSE(callback->isSet()); // the name is bound only when written after the receiver
}

TEST(Callback, DestroyedReceiverIsNoLongerCalled)
{
    Ptr callbackHolder(new ReceiverCallback);
    auto* callback = static_cast<ReceiverCallback*>(callbackHolder.get());
    {
        Ptr receiver(new Receiver);
        // Binding takes no counted reference, so the receiver dies at the end of this block
        // although the callback still refers to it.
        bindByName(callback, receiver.get(), "Refresh");
        callback->invoke();
        EXPECT_EQ(static_cast<Receiver*>(receiver.get())->refreshed, 1);
    }
    EXPECT_FALSE(callback->isSet());
    EXPECT_EQ(callback->getReceiver(), nullptr);
    EXPECT_EQ(readProperty(callback, "Receiver"), L"2147483647");
    callback->invoke(); // must not touch the destroyed receiver
}

TEST(Callback, MethodCallbacksMadeInCodeInvokeAndCompare)
{
    Ptr a(new Receiver);
    Ptr b(new Receiver);
    auto* ra = static_cast<Receiver*>(a.get());
    auto* rb = static_cast<Receiver*>(b.get());
    // Built from a receiver and a method pointer, a callback is set at once and needs no
    // registered action name.
    Ptr refreshA(new ReceiverCallback(ra, &Receiver::refresh));
    Ptr refreshA2(new ReceiverCallback(ra, &Receiver::refresh));
    Ptr resetA(new ReceiverCallback(ra, &Receiver::doReset));
    Ptr refreshB(new ReceiverCallback(rb, &Receiver::refresh));
    auto cb = [](const Ptr& p) { return static_cast<ReceiverCallback*>(p.get()); };

    cb(refreshA)->invoke();
    EXPECT_EQ(ra->refreshed, 1);
    EXPECT_EQ(rb->refreshed, 0);
    EXPECT_EQ(readProperty(refreshA.get(), "Set"), L"1");
    // Two separate callback objects are equal when both receiver and method agree. The next two
    // checks change one of these at a time.
    EXPECT_TRUE(cb(refreshA)->equals(*cb(refreshA2)));
    EXPECT_FALSE(cb(refreshA)->equals(*cb(resetA)));
    EXPECT_FALSE(cb(refreshA)->equals(*cb(refreshB)));
}

TEST(Callback, RecordsAreNamedAfterTheTemplateAndItsTypes)
{
    const tz2::Rtti& callbackRecord = tz2::Callback<void>::classRtti();
    EXPECT_EQ(callbackRecord.getName(), "Callback<void>");
    EXPECT_EQ(callbackRecord.getBase(), &Object::classRtti());
    EXPECT_EQ(tz2::findRtti("Callback<void>"), &callbackRecord);

    const tz2::Rtti& methodRecord = ReceiverCallback::classRtti();
    // rfind with position 0 matches only at the start, so this tests for a prefix.
    EXPECT_EQ(methodRecord.getName().rfind("MethodCallback<", 0), 0u);
    // The middle of the name is left open because Receiver lies in an unnamed namespace, which
    // compilers spell differently.
    EXPECT_NE(methodRecord.getName().find("Receiver,void>"), std::string::npos);
    EXPECT_EQ(methodRecord.getBase(), &callbackRecord);
    EXPECT_NE(dynamic_cast<const tz2::MethodCallbackRtti*>(&methodRecord), nullptr);
    // The three are Set, Receiver and MethodName.
    EXPECT_EQ(methodRecord.getPropertyCount(), 3);
    // Whether a callback is set follows from its binding, so it can be read but not written.
    EXPECT_FALSE(methodRecord.isPropertyWritable("Set"));
    EXPECT_TRUE(methodRecord.isPropertyWritable("Receiver"));
    EXPECT_TRUE(methodRecord.isPropertyWritable("MethodName"));
    EXPECT_EQ(methodRecord.findPropertyByTag(tz2::tags::PropCallbackReceiver()), methodRecord.findProperty("Receiver"));

    using Listener = tz2::FunctionCallback1Param<void, Object*>;
    using ListenerBase = tz2::Callback1Param<void, Object*>;
    using EventListener = tz2::Callback2Param<void, int, Object*>;
    // The record name lists the types with their namespace and pointer sign, and without a space
    // after the comma.
    EXPECT_EQ(ListenerBase::classRtti().getName(), "Callback1Param<void,tz2::Object*>");
    EXPECT_EQ(ListenerBase::classRtti().getBase(), &Object::classRtti());
    EXPECT_EQ(Listener::classRtti().getName(), "FunctionCallback1Param<void,tz2::Object*>");
    EXPECT_EQ(Listener::classRtti().getBase(), &ListenerBase::classRtti());
    EXPECT_EQ(EventListener::classRtti().getName(), "Callback2Param<void,int,tz2::Object*>");
    // Unlike the one-parameter family, whose record derives from Object's, this one has no base
    // record.
    EXPECT_EQ(EventListener::classRtti().getBase(), nullptr);
}

// Globals, because the callback takes a plain function pointer, which cannot carry any state of
// the test.
int g_calls = 0;
Object* g_lastArgument = nullptr;
void listen(Object* object)
{
    ++g_calls;
    g_lastArgument = object;
}
// A second function of the same signature, needed only as a different address for the comparison.
void otherListen(Object*) {}

// Counts its destruction, which the last handle causes through the base.
class CountedListener : public tz2::FunctionCallback1Param<void, Object*> {
public:
    // Keeps the address of the caller's counter, which therefore has to outlive the callback.
    CountedListener(int* destroyed) : FunctionCallback1Param(&listen), m_pDestroyed(destroyed) {}
    ~CountedListener() override { ++*m_pDestroyed; }

private:
    int* m_pDestroyed;
};

TEST(Callback, LastHandleDeletesALightCallbackThroughItsBase)
{
    using Handle = tz2::CallbackPtr<tz2::Callback1Param<void, Object*>>;
    int destroyed = 0;
    {
        // The handle knows only the base type, so the count rises only if deleting through that
        // base reaches the derived destructor.
        Handle first(new CountedListener(&destroyed));
        EXPECT_EQ(first->getReferenceCount(), 1);
        {
            Handle copy = first;
            EXPECT_EQ(first->getReferenceCount(), 2);
        }
        EXPECT_EQ(destroyed, 0);
        Ptr argument(new Object);
        // The counter is global and may hold calls from elsewhere.
        g_calls = 0;
        first->invoke(argument.get());
        EXPECT_EQ(g_calls, 1);
        EXPECT_EQ(g_lastArgument, argument.get());
        EXPECT_TRUE(first->isKindOf(tz2::Callback1Param<void, Object*>::classRtti()));
        // CountedListener declares no record of its own and so reports that of the class it
        // derives from.
        EXPECT_TRUE(first->isExactly(tz2::FunctionCallback1Param<void, Object*>::classRtti()));
    }
    EXPECT_EQ(destroyed, 1);

    // Reassigning a handle lets the old callback go.
    Handle handle(new CountedListener(&destroyed));
    // The first callback loses its only handle here and is deleted, which brings the count from 1
    // to 2. Assigning nullptr then frees the second and makes it 3.
    handle = Handle(new CountedListener(&destroyed));
    EXPECT_EQ(destroyed, 2);
    handle = nullptr;
    EXPECT_EQ(destroyed, 3);
}

TEST(Callback, LightCallbacksCompareByRecordReceiverAndFunction)
{
    using Function = tz2::FunctionCallback1Param<void, Object*>;
    tz2::CallbackPtr<Function> f1(new Function(&listen));
    tz2::CallbackPtr<Function> f2(new Function(&listen));
    tz2::CallbackPtr<Function> f3(new Function(&otherListen));
    EXPECT_TRUE(f1->equals(*f2));
    EXPECT_FALSE(f1->equals(*f3));

    // Not derived from Object: a light method callback accepts an ordinary class as receiver.
    struct Handler {
        int sum = 0;
        void onEvent(int id, Object*) { sum += id; }
        void onOther(int, Object*) {}
    };
    using Method = tz2::MethodCallback2Param<Handler, void, int, Object*>;
    Handler h1, h2;
    tz2::CallbackPtr<Method> m1(new Method(&h1, &Handler::onEvent));
    tz2::CallbackPtr<Method> m1Again(new Method(&h1, &Handler::onEvent));
    tz2::CallbackPtr<Method> m2(new Method(&h2, &Handler::onEvent));
    tz2::CallbackPtr<Method> m1Other(new Method(&h1, &Handler::onOther));
    EXPECT_TRUE(m1->equals(*m1Again));
    EXPECT_FALSE(m1->equals(*m2));
    EXPECT_FALSE(m1->equals(*m1Other));

    // Converting to a handle of the base type shares the same callback, hence the count of 2
    // below, and the call through the base still reaches onEvent on h1, adding 7 to a sum of 0.
    tz2::CallbackPtr<tz2::Callback2Param<void, int, Object*>> asBase = m1;
    asBase->invoke(7, nullptr);
    EXPECT_EQ(h1.sum, 7);
    EXPECT_EQ(m1->getReferenceCount(), 2);
}

} // namespace
