/*
 * Implements two lists with optional sorted order: TObjList holds TObject pointers, and TStrList
 * holds entries of text plus object. A sorted list keeps its order by inserting at the position
 * its binary search (Find) returns. A whole list is ordered by a Hoare quicksort driven by
 * comparison callbacks. An ownership flag decides whether removing an entry deletes its object.
 * TStrList reports changes through OnChange, held back while FUpdateCount is above zero. Every bad
 * index ends in EListError.
 */
#include "base/Lists.h"

#include "base/Errors.h"

namespace lumo {

// Raises EListError with the index in the message, for example "List index out of bounds (-1)" for
// an object that was not found, so no caller continues past a failed check.
void ListIndexError(int index) {
    throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
}

// ---------------------------------------------------------------------------------------------
// TObjList

TObjList::TObjList(bool AOwnObj, bool ASorted, TDuplicates ADuplicates)
    : FOwnObjects(AOwnObj), FDuplicates(ADuplicates), FSorted(ASorted) {}

TObjList::~TObjList() {
    DeleteObjects();
}

void TObjList::CheckIndex(int idx) const {
    if (!ValidIndex(idx))
        ListIndexError(idx);
}

TObject* TObjList::Items(int idx) const {
    CheckIndex(idx);
    return FItems[static_cast<size_t>(idx)];
}

// Sorting is done while FSorted is still false, because Sort does nothing on a list already marked
// sorted; turning sorting off keeps the current order.
void TObjList::SetSorted(bool v) {
    if (v && !FSorted)
        Sort();
    FSorted = v;
}

// A new comparison may not agree with the present order, so a non-empty list stops counting as
// sorted; an empty one stays sorted, and later Adds use the new comparison.
void TObjList::SetOnCompareObj(TOnCompareObj f) {
    if (Count() > 0)
        FSorted = false;
    FOnCompareObj = std::move(f);
}

// An unsorted list appends. A sorted one inserts at the index Find returns, so no re-sort is
// needed. With dupAccept the new object lands before its equals, because Find returns the first
// equal index.
int TObjList::Add(TObject* obj) {
    if (!FSorted) {
        FItems.push_back(obj);
        return Count() - 1;
    }
    int index = 0;
    if (Find(obj, index)) {
        switch (FDuplicates) {
        case dupIgnore:
            return index;
        case dupError:
            throw EListError(QStringLiteral("Object list does not allow duplicates"));
        case dupAccept:
            break;
        }
    }
    FItems.insert(FItems.begin() + index, obj);
    return index;
}

// A placed insert can break the order, so sorting is switched off first, even when the index then
// proves invalid; Count itself is valid and appends.
void TObjList::Insert(int index, TObject* obj) {
    SetSorted(false);
    if (index < 0 || index > Count())
        ListIndexError(index);
    FItems.insert(FItems.begin() + index, obj);
}

void TObjList::Exchange(int index1, int index2) {
    SetSorted(false);
    CheckIndex(index1);
    CheckIndex(index2);
    std::swap(FItems[static_cast<size_t>(index1)], FItems[static_cast<size_t>(index2)]);
}

// An object not in the list gives -1, which CheckIndex rejects with EListError.
void TObjList::Exchange(TObject* obj1, TObject* obj2) {
    Exchange(IndexOf(obj1), IndexOf(obj2));
}

// Both indexes are checked against the full list before the erase. Example: for [a,b,c], Move(0,2)
// erases to give [b,c], then inserts to give [b,c,a].
void TObjList::Move(int curIndex, int newIndex) {
    SetSorted(false);
    if (curIndex == newIndex)
        return;
    CheckIndex(curIndex);
    CheckIndex(newIndex);
    TObject* obj = FItems[static_cast<size_t>(curIndex)];
    FItems.erase(FItems.begin() + curIndex);
    FItems.insert(FItems.begin() + newIndex, obj);
}

void TObjList::Move(TObject* obj, int newIndex) {
    Move(IndexOf(obj), newIndex);
}

int TObjList::IndexOf(const TObject* obj) const {
    for (int i = 0; i < Count(); ++i)
        if (FItems[static_cast<size_t>(i)] == obj)
            return i;
    return -1;
}

void TObjList::Include(TObject* obj) {
    if (!Contains(obj))
        Add(obj);
}

void TObjList::Exclude(TObject* obj) {
    if (Contains(obj))
        Delete(obj);
}

// DeleteObject releases the object (deleting it only when the list owns it) and checks the index,
// so the erase never sees a bad one.
void TObjList::Delete(int idx) {
    DeleteObject(idx);
    FItems.erase(FItems.begin() + idx);
}

void TObjList::Delete(TObject* obj) {
    const int idx = IndexOf(obj);
    if (idx < 0)
        ListIndexError(idx);
    Delete(idx);
}

// FOwnObjects is not copied. Each object goes through Add, so under the copied sorting and
// duplicate settings the entries are placed by binary insertion.
void TObjList::Assign(const TObjList& list) {
    Clear();
    FDuplicates = list.FDuplicates;
    FSorted = list.FSorted;
    FOnCompareObj = list.FOnCompareObj;
    FItems.reserve(list.FItems.capacity());
    for (TObject* obj : list.FItems)
        Add(obj);
}

// The scans stop at elements equal to the pivot, which keeps them within [L, R]. The left part is
// sorted by recursion and the right part by the outer loop.
void TObjList::QuickSort(int L, int R) {
    // Partition around the middle element, recurse left, loop right.
    do {
        int i = L;
        int j = R;
        const TObject* p = FItems[static_cast<size_t>((L + R) / 2)];
        do {
            while (CompareObj(FItems[static_cast<size_t>(i)], p) < 0)
                ++i;
            while (CompareObj(FItems[static_cast<size_t>(j)], p) > 0)
                --j;
            if (i <= j) {
                std::swap(FItems[static_cast<size_t>(i)], FItems[static_cast<size_t>(j)]);
                ++i;
                --j;
            }
        } while (i <= j);
        if (L < j)
            QuickSort(L, j);
        L = i;
    } while (L < R);
}

TObject* TObjList::GetObjects(int idx) const {
    return Items(idx);
}

// The old object is released as Delete would release it, then replaced; DeleteObject's index check
// guards the write.
void TObjList::SetObjects(int idx, TObject* obj) {
    DeleteObject(idx);
    FItems[static_cast<size_t>(idx)] = obj;
}

int TObjList::CompareObj(const TObject* o1, const TObject* o2) const {
    if (!FOnCompareObj)
        throw EListError(QStringLiteral("%1: undefined CompareObj method").arg(ClassName()));
    return FOnCompareObj(o1, o2);
}

// Ends with index at the first position whose object is not less than obj, which is the insertion
// point. Example on [1,3,3,5]: searching 3 gives index 1 and true, and searching 4 gives index 3
// and false.
bool TObjList::Find(const TObject* obj, int& index) const {
    bool found = false;
    int lo = 0;
    int hi = Count() - 1;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        const int c = CompareObj(FItems[static_cast<size_t>(mid)], obj);
        if (c < 0) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
            if (c == 0) {
                found = true;
                // With duplicates accepted, keep going left to the first equal object.
                if (FDuplicates != dupAccept)
                    lo = mid;
            }
        }
    }
    index = lo;
    return found;
}

// Does nothing on a list already marked sorted or shorter than two, and leaves FSorted unchanged;
// only SetSorted marks a list sorted.
void TObjList::Sort() {
    if (!FSorted && Count() > 1)
        QuickSort(0, Count() - 1);
}

// Deletes the object whatever the ownership flag says; the slot stays, holding null.
void TObjList::FreeObject(int idx) {
    CheckIndex(idx);
    TObject*& slot = FItems[static_cast<size_t>(idx)];
    delete slot;
    slot = nullptr;
}

void TObjList::FreeObject(TObject* obj) {
    const int idx = IndexOf(obj);
    if (idx >= 0)
        FreeObject(idx);
}

void TObjList::FreeObjects() {
    for (int i = 0; i < Count(); ++i)
        FreeObject(i);
}

// Without ownership the slot is only cleared, and the object lives on with whoever else holds it.
void TObjList::DeleteObject(int idx) {
    if (FOwnObjects)
        FreeObject(idx);
    else {
        CheckIndex(idx);
        FItems[static_cast<size_t>(idx)] = nullptr;
    }
}

void TObjList::DeleteObject(TObject* obj) {
    const int idx = IndexOf(obj);
    if (idx >= 0)
        DeleteObject(idx);
}

void TObjList::DeleteObjects() {
    for (int i = 0; i < Count(); ++i)
        DeleteObject(i);
}

// Takes the object out of the list's care without deleting it. The slot stays as null, so the
// other indexes do not move; PullOut also removes the slot.
TObject* TObjList::Pull(int idx) {
    CheckIndex(idx);
    TObject* obj = FItems[static_cast<size_t>(idx)];
    FItems[static_cast<size_t>(idx)] = nullptr;
    return obj;
}

TObject* TObjList::Pull(TObject* obj) {
    const int idx = IndexOf(obj);
    return idx >= 0 ? Pull(idx) : nullptr;
}

TObject* TObjList::PullOut(int idx) {
    TObject* obj = Pull(idx);
    FItems.erase(FItems.begin() + idx);
    return obj;
}

TObject* TObjList::PullOut(TObject* obj) {
    const int idx = IndexOf(obj);
    return idx >= 0 ? PullOut(idx) : nullptr;
}

void TObjList::Clear() {
    DeleteObjects();
    FItems.clear();
}

// ---------------------------------------------------------------------------------------------
// TStrList

TStrList::TStrList(bool AOwnObj, bool ASorted, TDuplicates ADuplicates)
    : FOwnObjects(AOwnObj), FSorted(ASorted), FDuplicates(ADuplicates) {}

// OnChange is cleared first, so releasing the objects, which reports changes, calls back into no
// one during destruction.
TStrList::~TStrList() {
    OnChange = nullptr;
    DeleteObjects();
}

void TStrList::CheckIndex(int idx) const {
    if (!ValidIndex(idx))
        ListIndexError(idx);
}

// While FUpdateCount is above zero a change is only recorded, and EndUpdate later sends one
// OnChange for all of them.
void TStrList::Changed() {
    if (FUpdateCount > 0)
        FChangedDuringUpdate = true;
    else if (OnChange)
        OnChange();
}

// Only the EndUpdate that brings the count to zero notifies, and only if something changed; with
// no open update it does nothing.
void TStrList::EndUpdate() {
    if (FUpdateCount > 0 && --FUpdateCount == 0 && FChangedDuringUpdate) {
        FChangedDuringUpdate = false;
        if (OnChange)
            OnChange();
    }
}

const QString& TStrList::Strings(int idx) const {
    CheckIndex(idx);
    return FItems[static_cast<size_t>(idx)].Text;
}

void TStrList::SetStrings(int idx, const QString& s) {
    CheckIndex(idx);
    FItems[static_cast<size_t>(idx)].Text = s;
    Changed();
}

TObject* TStrList::Objects(int idx) const {
    CheckIndex(idx);
    return FItems[static_cast<size_t>(idx)].Object;
}

void TStrList::SetObjects(int idx, TObject* obj) {
    CheckIndex(idx);
    FItems[static_cast<size_t>(idx)].Object = obj;
    Changed();
}

void TStrList::SetSorted(bool v) {
    if (v == FSorted)
        return;
    if (v)
        Sort();
    FSorted = v;
}

void TStrList::SetOnCompareText(TOnCompareText f) {
    if (Count() > 0)
        FSorted = false;
    FOnCompareText = std::move(f);
}

void TStrList::SetOnCompareObj(TOnCompareObj f) {
    if (Count() > 0)
        FSorted = false;
    FOnCompareObj = std::move(f);
}

// index starts at Count, so an unsorted list appends and a sorted one inserts where Find says.
// With dupIgnore the existing index is returned, nothing is added and OnChange is not fired.
int TStrList::AddObject(const QString& s, TObject* obj) {
    int index = Count();
    if (FSorted && Find(s, index)) {
        switch (FDuplicates) {
        case dupIgnore:
            return index;
        case dupError:
            throw EListError(QStringLiteral("String list does not allow duplicates"));
        case dupAccept:
            break;
        }
    }
    FItems.insert(FItems.begin() + index, Entry{s, obj});
    Changed();
    return index;
}

// Unlike TObjList::Insert, a sorted list refuses a placed insert instead of dropping its sorting.
void TStrList::InsertObject(int index, const QString& s, TObject* obj) {
    if (FSorted)
        throw EListError(QStringLiteral("Operation not allowed on sorted list"));
    if (index < 0 || index > Count())
        ListIndexError(index);
    FItems.insert(FItems.begin() + index, Entry{s, obj});
    Changed();
}

void TStrList::AddStrings(const TStrList& source) {
    TStrListUpdate update(*this);
    for (const Entry& e : source.FItems)
        AddObject(e.Text, e.Object);
}

void TStrList::AddStrings(const QStringList& source) {
    TStrListUpdate update(*this);
    for (const QString& s : source)
        Add(s);
}

void TStrList::Exchange(int index1, int index2) {
    CheckIndex(index1);
    CheckIndex(index2);
    std::swap(FItems[static_cast<size_t>(index1)], FItems[static_cast<size_t>(index2)]);
    Changed();
}

int TStrList::IndexOfObject(const TObject* obj) const {
    for (int i = 0; i < Count(); ++i)
        if (FItems[static_cast<size_t>(i)].Object == obj)
            return i;
    return -1;
}

// Entries are copied, object pointers included. FOwnObjects is cleared so this list never deletes
// the shared objects. The comparison callbacks are not copied.
void TStrList::Assign(const TStrList& source) {
    TStrListUpdate update(*this);
    Clear();
    // The objects are now shared with the source, which keeps owning them.
    FOwnObjects = false;
    FSorted = source.FSorted;
    FDuplicates = source.FDuplicates;
    FItems = source.FItems;
    Changed();
}

// An empty list returns at once, so clearing it never fires OnChange.
void TStrList::Clear() {
    if (FItems.empty())
        return;
    TStrListUpdate update(*this);
    DeleteObjects();
    FItems.clear();
    Changed();
}

void TStrList::Delete(int idx) {
    TStrListUpdate update(*this);
    DeleteObject(idx);
    FItems.erase(FItems.begin() + idx);
    Changed();
}

// Both paths compare by CompareText, which by default ignores case, so "abc" finds "ABC".
int TStrList::IndexOf(const QString& s) const {
    if (FSorted) {
        int index = 0;
        return Find(s, index) ? index : -1;
    }
    for (int i = 0; i < Count(); ++i)
        if (CompareText(FItems[static_cast<size_t>(i)].Text, s) == 0)
            return i;
    return -1;
}

// DeleteString removes the entry without freeing its object, and InsertObject puts it back.
// FSorted is lowered for that call because InsertObject refuses sorted lists, then restored.
// newIndex was checked against the old count, and after the removal it is at most Count, which is
// still valid.
void TStrList::Move(int curIndex, int newIndex) {
    if (curIndex == newIndex)
        return;
    TStrListUpdate update(*this);
    CheckIndex(curIndex);
    CheckIndex(newIndex);
    const QString text = FItems[static_cast<size_t>(curIndex)].Text;
    TObject* obj = DeleteString(curIndex);
    const bool wasSorted = FSorted;
    FSorted = false;
    InsertObject(newIndex, text, obj);
    FSorted = wasSorted;
}

bool TStrList::Find(const QString& s, int& index) const {
    bool found = false;
    int lo = 0;
    int hi = Count() - 1;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        const int c = CompareText(FItems[static_cast<size_t>(mid)].Text, s);
        if (c < 0) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
            if (c == 0) {
                found = true;
                if (FDuplicates != dupAccept)
                    lo = mid;
            }
        }
    }
    index = lo;
    return found;
}

void TStrList::Sort() {
    if (FSorted || Count() < 2)
        return;
    TStrListUpdate update(*this);
    QuickSortText(0, Count() - 1);
    Changed();
}

// An order by object need not match text order, so the list stops counting as sorted.
void TStrList::SortObjects() {
    if (Count() < 2)
        return;
    TStrListUpdate update(*this);
    FSorted = false;
    QuickSortObj(0, Count() - 1);
    Changed();
}

void TStrList::QuickSortText(int L, int R) {
    do {
        int i = L;
        int j = R;
        // The pivot text is copied because the swaps move entries, and the middle entry's text
        // would change under the scans.
        const QString p = FItems[static_cast<size_t>((L + R) / 2)].Text;
        do {
            while (CompareText(FItems[static_cast<size_t>(i)].Text, p) < 0)
                ++i;
            while (CompareText(FItems[static_cast<size_t>(j)].Text, p) > 0)
                --j;
            if (i <= j) {
                std::swap(FItems[static_cast<size_t>(i)], FItems[static_cast<size_t>(j)]);
                ++i;
                --j;
            }
        } while (i <= j);
        if (L < j)
            QuickSortText(L, j);
        L = i;
    } while (L < R);
}

void TStrList::QuickSortObj(int L, int R) {
    do {
        int i = L;
        int j = R;
        const TObject* p = FItems[static_cast<size_t>((L + R) / 2)].Object;
        do {
            while (CompareObj(FItems[static_cast<size_t>(i)].Object, p) < 0)
                ++i;
            while (CompareObj(FItems[static_cast<size_t>(j)].Object, p) > 0)
                --j;
            if (i <= j) {
                std::swap(FItems[static_cast<size_t>(i)], FItems[static_cast<size_t>(j)]);
                ++i;
                --j;
            }
        } while (i <= j);
        if (L < j)
            QuickSortObj(L, j);
        L = i;
    } while (L < R);
}

int TStrList::CompareText(const QString& s1, const QString& s2) const {
    if (FOnCompareText)
        return FOnCompareText(s1, s2);
    return QString::compare(s1, s2, Qt::CaseInsensitive);
}

// Ordering by object has no default; without a callback it raises EListError.
int TStrList::CompareObj(const TObject* o1, const TObject* o2) const {
    if (!FOnCompareObj)
        throw EListError(QStringLiteral("%1: undefined CompareObj method").arg(ClassName()));
    return FOnCompareObj(o1, o2);
}

// Assign leaves FOwnObjects false, so DeleteObjects only clears the pointers. The result holds the
// source's strings with no objects, and the source's objects are untouched.
void TStrList::AssignStrings(const TStrList& source) {
    TStrListUpdate update(*this);
    Assign(source);
    DeleteObjects();
}

// Deletes the object even when the list does not own it; the entry and its text stay.
void TStrList::FreeObject(int idx) {
    TStrListUpdate update(*this);
    CheckIndex(idx);
    Entry& e = FItems[static_cast<size_t>(idx)];
    delete e.Object;
    e.Object = nullptr;
    Changed();
}

void TStrList::FreeObject(TObject* obj) {
    const int idx = IndexOfObject(obj);
    if (idx >= 0)
        FreeObject(idx);
}

void TStrList::FreeObjects() {
    TStrListUpdate update(*this);
    for (int i = 0; i < Count(); ++i)
        FreeObject(i);
}

// Only the object is released, deleted just when the list owns it; the entry stays.
void TStrList::DeleteObject(int idx) {
    TStrListUpdate update(*this);
    CheckIndex(idx);
    Entry& e = FItems[static_cast<size_t>(idx)];
    if (FOwnObjects)
        delete e.Object;
    e.Object = nullptr;
    Changed();
}

void TStrList::DeleteObject(TObject* obj) {
    const int idx = IndexOfObject(obj);
    if (idx >= 0)
        DeleteObject(idx);
}

void TStrList::DeleteObjects() {
    TStrListUpdate update(*this);
    for (int i = 0; i < Count(); ++i)
        DeleteObject(i);
}

// Removes the entry but returns its object undeleted, and the caller takes it over.
TObject* TStrList::DeleteString(int idx) {
    TStrListUpdate update(*this);
    CheckIndex(idx);
    TObject* obj = FItems[static_cast<size_t>(idx)].Object;
    FItems.erase(FItems.begin() + idx);
    Changed();
    return obj;
}

QStringList TStrList::Texts() const {
    QStringList lines;
    lines.reserve(Count());
    for (const Entry& e : FItems)
        lines << e.Text;
    return lines;
}

// Appends in the given order with null objects, without Find or the duplicate check, whatever
// FSorted says.
void TStrList::SetTexts(const QStringList& lines) {
    TStrListUpdate update(*this);
    Clear();
    FItems.reserve(static_cast<size_t>(lines.size()));
    for (const QString& s : lines)
        FItems.push_back(Entry{s, nullptr});
    Changed();
}

// Every line, the last included, is followed by lineEnd, so ["a","b"] with CR LF gives
// "a\r\nb\r\n"; an empty list gives an empty text.
QString TStrList::Text(const QString& lineEnd) const {
    QString all;
    for (const Entry& e : FItems)
        all += e.Text + lineEnd;
    return all;
}

} // namespace lumo
