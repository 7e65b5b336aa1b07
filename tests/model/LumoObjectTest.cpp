/*
 * Checks the behaviour shared by every model object, using TLumoScaleValue as the concrete class.
 * Constructing an object adds it to the process-wide ObjectRegistry, and destroying it removes it.
 * Objects describe themselves and copy their name and description. A private TGlobalLumoList
 * reports and frees the objects it still holds at exit. Lists find objects by exact name, validate
 * indices, export name strings, and, when typed, reject objects of another class.
 */
#include "model/LumoObject.h"

#include "model/LumoScale.h"

#include <gtest/gtest.h>

#include <memory>

using namespace lumo;

TEST(LumoObject, RegistersWhileAlive) {
    // The count is compared with its value before the test, not with zero, so objects registered
    // elsewhere do not affect it.
    const int before = ObjectRegistry().Count();
    TLumoObject* raw = nullptr;
    {
        auto obj = std::make_unique<TLumoScaleValue>();
        raw = obj.get();
        EXPECT_TRUE(ObjectRegistry().Contains(raw));
        EXPECT_EQ(ObjectRegistry().Count(), before + 1);
    }
    // raw is only a key for Contains once the object is gone; it is never dereferenced.
    EXPECT_FALSE(ObjectRegistry().Contains(raw));
    EXPECT_EQ(ObjectRegistry().Count(), before);
}

TEST(LumoObject, DescribesItselfAndCopiesNameAndDescription) {
    TLumoScaleValue a;
    a.SetName("visoka");
    a.SetDescription("opis");
    // Only the class and the name appear, not the description.
    EXPECT_EQ(a.ObjectString(), "Class=\"TLumoScaleValue\", Name=\"visoka\"");
    TLumoScaleValue b;
    b.AssignObject(&a);
    EXPECT_EQ(b.Name(), "visoka");
    EXPECT_EQ(b.Description(), "opis");
}

TEST(ObjectRegistry, FreesLeftoversAtExitAndNamesTheirNumber) {
    TGlobalLumoList registry;
    EXPECT_EQ(registry.CheckAtExit(), QString());
    // Objects register with the process-wide registry; a private registry sees the same calls.
    auto* a = new TLumoScaleValue;
    auto* b = new TLumoScaleValue;
    registry.Register(a);
    registry.Register(b);
    ObjectRegistry().Unregister(a); // hand both over to the private registry
    ObjectRegistry().Unregister(b);
    ObjectRegistry().Register(a); // ... but keep the global one consistent for their destructors
    ObjectRegistry().Register(b);
    // Both objects are still held by the private registry, so the count is 2.
    EXPECT_EQ(registry.CheckAtExit(), "2 pending objects upon exit");
    // CheckAtExit has taken a and b out of the global registry, which their destruction does; the
    // test therefore deletes neither of them.
    EXPECT_FALSE(ObjectRegistry().Contains(a));
    EXPECT_FALSE(ObjectRegistry().Contains(b));
}

TEST(LumoList, LooksUpByExactNameAndValidatesIndices) {
    TLumoScaleValueList list(true);
    for (const char* name : {"Nizka", "nizka", "visoka"}) {
        auto* v = new TLumoScaleValue;
        v->SetName(QString::fromLatin1(name));
        list.Add(v);
    }
    // Lookup is case-sensitive: "nizka" matches index 1 and not "Nizka" at 0, while "NIZKA"
    // matches nothing.
    EXPECT_EQ(list.ObjectByName("nizka"), list.Objects(1));
    EXPECT_EQ(list.ObjectByName("NIZKA"), nullptr);
    EXPECT_NO_THROW(list.ValidateIndex(2));
    try {
        // Three items give the bounds [0,2], so 3 throws, and the message names both the index and
        // the bounds.
        list.ValidateIndex(3);
        FAIL();
    } catch (const ELumoIndexError& e) {
        EXPECT_EQ(e.Message(), "List index \"3\" is out of bounds [0,2]");
    }
    TStrList names;
    names.Add("old");
    // With false the "old" entry is gone and each name carries its object.
    list.GetNameStrings(names, false);
    EXPECT_EQ(names.Texts(), (QStringList{"Nizka", "nizka", "visoka"}));
    EXPECT_EQ(names.Objects(2), list.Objects(2));
    // With true the three object strings are appended to the three names: 3 + 3 = 6.
    list.GetObjectStrings(names, true);
    EXPECT_EQ(names.Count(), 6);
}

TEST(LumoList, TypedAccessRejectsAnotherClass) {
    TLumoTypedList<TLumoDiscreteScale> scales(true);
    // Add accepts the wrong class; only typed access through Objects throws.
    scales.Add(new TLumoScaleValue);
    EXPECT_THROW(scales.Objects(0), EInvalidCast);
}
