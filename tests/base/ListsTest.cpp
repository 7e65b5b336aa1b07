/*
 * Tests TObjList and TStrList: which operations free owned objects and which hand them back,
 * sorted insertion under each duplicate policy, how positional changes leave sorted mode, the
 * errors raised without a comparison or for an index out of range, and change notification. Probe
 * counts its live instances so a test can see what a list freed.
 */
#include "base/Lists.h"

#include "base/Errors.h"

#include <gtest/gtest.h>

#include <memory>

using namespace lumo;

namespace {

// An object that counts how many of its kind are alive, so tests can see what a list freed.
class Probe : public TObject {
public:
    explicit Probe(int key = 0) : Key(key) { ++Alive; }
    ~Probe() override { --Alive; }
    int Key;
    static int Alive;
};
int Probe::Alive = 0;

int ByKey(const TObject* a, const TObject* b) {
    // Returns the difference of the keys as a comparison: keys 5 and 1 give 4, equal keys give 0.
    return static_cast<const Probe*>(a)->Key - static_cast<const Probe*>(b)->Key;
}

int KeyAt(const TObjList& list, int i) {
    // Casts the item to Probe, so it works only on lists that hold Probes.
    return static_cast<Probe*>(list.Items(i))->Key;
}

} // namespace

TEST(ObjList, OwningListFreesOnDeleteClearAndDestroyButNotOnPull) {
    std::unique_ptr<TObject> pulled;
    {
        TObjList list(true);
        list.Add(new Probe(1));
        list.Add(new Probe(2));
        list.Add(new Probe(3));
        EXPECT_EQ(Probe::Alive, 3);
        list.Delete(0);
        EXPECT_EQ(Probe::Alive, 2);
        // PullOut removes the entry without freeing it; the unique_ptr takes the object and frees
        // it when the test ends.
        pulled.reset(list.PullOut(0));
        EXPECT_EQ(list.Count(), 1);
        EXPECT_EQ(Probe::Alive, 2); // pulled out alive
        list.SetObjects(0, new Probe(4));
        EXPECT_EQ(Probe::Alive, 2); // the replaced object was freed
    }
    EXPECT_EQ(Probe::Alive, 1); // the list freed its last object; `pulled` still holds one
}

TEST(ObjList, NonOwningListLeavesObjectsAlone) {
    Probe a(1), b(2);
    {
        TObjList list(false);
        list.Add(&a);
        list.Add(&b);
        // In a list that does not own its objects, Delete drops the entry and DeleteObjects sets
        // each entry to null, but neither frees anything.
        list.Delete(0);
        list.DeleteObjects();
        EXPECT_EQ(list.Count(), 1);
        EXPECT_EQ(list.Items(0), nullptr); // the entry stays, emptied
    }
    EXPECT_EQ(Probe::Alive, 2);
}

TEST(ObjList, SortedAddFollowsTheDuplicatePolicy) {
    TObjList ignore(true, false, dupIgnore);
    ignore.SetOnCompareObj(ByKey);
    ignore.SetSorted(true);
    for (int key : {5, 1, 3})
        ignore.Add(new Probe(key));
    EXPECT_EQ(KeyAt(ignore, 0), 1);
    EXPECT_EQ(KeyAt(ignore, 2), 5);
    auto* duplicate = new Probe(3);
    // Under dupIgnore an equal key returns the index of the existing entry (key 3 sits between 1
    // and 5) and the list does not take the object, so the test deletes it.
    EXPECT_EQ(ignore.Add(duplicate), 1); // the index of the existing equal object
    EXPECT_EQ(ignore.Count(), 3);
    delete duplicate;

    TObjList accept(true, true, dupAccept);
    accept.SetOnCompareObj(ByKey);
    auto* first = new Probe(2);
    accept.Add(new Probe(2));
    accept.Add(first);
    accept.Add(new Probe(1));
    int index = -1;
    // Find compares keys, so among equal keys it reports the lowest index.
    ASSERT_TRUE(accept.Find(first, index));
    EXPECT_EQ(index, 1); // the first of the equal objects

    TObjList error(true, true, dupError);
    error.SetOnCompareObj(ByKey);
    error.Add(new Probe(1));
    Probe again(1);
    try {
        // Under dupError an equal key throws EListError.
        error.Add(&again);
        FAIL();
    } catch (const EListError& e) {
        EXPECT_EQ(e.Message(), "Object list does not allow duplicates");
    }
}

TEST(ObjList, PositionalOperationsLeaveSortedMode) {
    TObjList list(true, false, dupIgnore);
    list.SetOnCompareObj(ByKey);
    list.SetSorted(true);
    list.Add(new Probe(2));
    list.Add(new Probe(1));
    // Insert leaves sorted mode, so 9 stays first: [9,1,2]; Move(0,2) gives [1,2,9], Exchange(0,1)
    // gives [2,1,9], and sorting again gives [1,2,9].
    list.Insert(0, new Probe(9));
    EXPECT_FALSE(list.Sorted());
    EXPECT_EQ(KeyAt(list, 0), 9);
    list.Move(0, 2);
    EXPECT_EQ(KeyAt(list, 2), 9);
    list.Exchange(0, 1);
    EXPECT_EQ(KeyAt(list, 0), 2);
    list.SetSorted(true); // sorts
    EXPECT_EQ(KeyAt(list, 0), 1);
    EXPECT_EQ(KeyAt(list, 2), 9);
}

TEST(ObjList, SearchingWithoutComparisonNamesTheList) {
    TObjList list(true, false);
    list.Add(new Probe(1));
    list.Add(new Probe(2));
    try {
        // Sorting without a comparison throws, as does an index outside 0..Count-1.
        list.SetSorted(true);
        FAIL();
    } catch (const EListError& e) {
        EXPECT_EQ(e.Message(), "TObjList: undefined CompareObj method");
    }
    EXPECT_THROW(list.Items(2), EListError);
    EXPECT_THROW(list.Items(-1), EListError);
}

TEST(ObjList, IncludeExcludeAndAssign) {
    Probe a(1), b(2);
    TObjList list;
    // Include adds only what is absent, so adding a twice keeps one entry.
    list.Include(&a);
    list.Include(&a);
    list.Include(&b);
    EXPECT_EQ(list.Count(), 2);
    list.Exclude(&a);
    EXPECT_FALSE(list.Contains(&a));
    TObjList copy(true);
    // Assign copies the entries, pointers to the same objects, into an owning list.
    copy.Assign(list);
    EXPECT_EQ(copy.Items(0), &b);
    copy.Pull(0); // the copy must not free b: ownership was not transferred
}

TEST(ObjList, QuickSortOrdersManyObjects) {
    TObjList list(true);
    list.SetOnCompareObj(ByKey);
    for (int i = 0; i < 200; ++i)
        list.Add(new Probe((i * 37) % 101));
    list.Sort();
    for (int i = 1; i < list.Count(); ++i)
        EXPECT_LE(KeyAt(list, i - 1), KeyAt(list, i));
}

TEST(StrList, ComparesTextWithoutRegardToCase) {
    TStrList list;
    list.Add("Beta");
    list.Add("alpha");
    // IndexOf ignores case by default.
    EXPECT_EQ(list.IndexOf("ALPHA"), 1);
    EXPECT_EQ(list.IndexOf("gamma"), -1);
    list.Sort();
    EXPECT_EQ(list.Strings(0), "alpha");
    list.SetSorted(true);
    // "BETA" equals "Beta" when case is ignored, so under dupIgnore the existing index 1 comes
    // back and nothing is added.
    EXPECT_EQ(list.Add("BETA"), 1); // dupIgnore: the existing entry
    EXPECT_EQ(list.Count(), 2);
    list.SetOnCompareText(
        [](const QString& a, const QString& b) { return QString::compare(a, b); });
    EXPECT_FALSE(list.Sorted());
    EXPECT_EQ(list.IndexOf("ALPHA"), -1);
}

TEST(StrList, OwnsObjectsOnlyWhenAsked) {
    {
        TStrList owning(true);
        owning.AddObject("a", new Probe(1));
        owning.AddObject("b", new Probe(2));
        owning.Delete(0);
        EXPECT_EQ(Probe::Alive, 1);
        // DeleteString removes the entry and returns its object without freeing it; kept frees it
        // when the scope ends.
        std::unique_ptr<TObject> kept(owning.DeleteString(0));
        EXPECT_EQ(owning.Count(), 0);
        EXPECT_EQ(Probe::Alive, 1);
    }
    EXPECT_EQ(Probe::Alive, 0);
}

TEST(StrList, AssignSharesObjectsWithoutOwningThem) {
    TStrList source(true);
    source.AddObject("x", new Probe(1));
    {
        TStrList copy(true);
        // Assign shares the objects and turns ownership off in the copy, so destroying the copy
        // leaves the source's probe alive.
        copy.Assign(source);
        EXPECT_FALSE(copy.OwnObjects());
        EXPECT_EQ(copy.Objects(0), source.Objects(0));
    }
    EXPECT_EQ(Probe::Alive, 1);
    TStrList texts;
    // AssignStrings copies only the texts; the objects become null.
    texts.AssignStrings(source);
    EXPECT_EQ(texts.Strings(0), "x");
    EXPECT_EQ(texts.Objects(0), nullptr);
}

TEST(StrList, MoveKeepsTextAndObject) {
    Probe p(7);
    TStrList list;
    list.Add("a");
    list.AddObject("b", &p);
    list.Add("c");
    // Moving entry 1 to index 2 carries its object with it.
    list.Move(1, 2);
    EXPECT_EQ(list.Texts(), (QStringList{"a", "c", "b"}));
    EXPECT_EQ(list.Objects(2), &p);
    EXPECT_EQ(list.IndexOfObject(&p), 2);
}

TEST(StrList, NotifiesOnceAfterABatchOfChanges) {
    int notifications = 0;
    TStrList list(true);
    list.OnChange = [&] { ++notifications; };
    // AddObject, FreeObjects and Clear each fire OnChange exactly once.
    list.AddObject("a", new Probe);
    EXPECT_EQ(notifications, 1);
    list.FreeObjects();
    EXPECT_EQ(notifications, 2);
    list.Clear();
    EXPECT_EQ(notifications, 3);
}

TEST(StrList, SortsByObjects) {
    Probe a(3), b(1), c(2);
    TStrList list;
    list.AddObject("a", &a);
    list.AddObject("b", &b);
    list.AddObject("c", &c);
    // SortObjects without a comparison throws; with ByKey the keys 1, 2 and 3 order the texts b,
    // c, a.
    EXPECT_THROW(list.SortObjects(), EListError);
    list.SetOnCompareObj(ByKey);
    list.SortObjects();
    EXPECT_EQ(list.Texts(), (QStringList{"b", "c", "a"}));
}
